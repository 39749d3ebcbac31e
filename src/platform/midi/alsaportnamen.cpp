/*
 * Turns RtMidi's ALSA port names into names without the client:port numbers and maps such a name
 * back to RtMidi's port number. Both angebotenePortNamen and portNummer build on rohePortNamen,
 * which lists the ports in RtMidi's order.
 */
#include "platform/midi/alsaportnamen.h"

#include <QRegularExpression>

#include <rtmidi/RtMidi.h>

#include <algorithm>

namespace platform::midi {

namespace {
void stumm(RtMidiError::Type, const std::string&, void*) {}
} // namespace

QString stabilerPortName(const QString& rtmidiName)
{
    // Removes trailing whitespace followed by "digits:digits", such as " 20:0".
    static const QRegularExpression nummern(QStringLiteral("\\s+\\d+:\\d+\\s*$"));
    QString n = rtmidiName;
    n.remove(nummern);
    return n.trimmed();
}

QStringList stabilePortNamen(const QStringList& rtmidiNames)
{
    QStringList out;
    for (const QString& r : rtmidiNames) {
        const QString basis = stabilerPortName(r);
        QString n = basis;
        // Duplicates get numbers from 2 up: two "Synth" entries become "Synth" and "Synth (2)".
        for (int i = 2; out.contains(n); ++i)
            n = basis + QStringLiteral(" (%1)").arg(i);
        out << n;
    }
    return out;
}

QStringList rohePortNamen(RtMidi& rt)
{
    QStringList n;
    const unsigned int zahl = rt.getPortCount();
    for (unsigned int i = 0; i < zahl; ++i)
        n << QString::fromStdString(rt.getPortName(i));
    return n;
}

QStringList angebotenePortNamen(RtMidi& rt)
{
    // Errors then reach the caller only as thrown RtMidiError.
    rt.setErrorCallback(&stumm);
    QStringList alle = rohePortNamen(rt);
    // Our own ports (the other direction, when open) are no device for us.
    alle.erase(std::remove_if(alle.begin(), alle.end(),
                              [](const QString& n) { return n.startsWith(QLatin1String("Velmarind:")); }),
               alle.end());
    return stabilePortNamen(alle);
}

int portNummer(RtMidi& rt, const QString& stabilerName)
{
    // The raw list keeps RtMidi's order, so the index is the port number; indexOf gives -1 when
    // the name is absent.
    return int(stabilePortNamen(rohePortNamen(rt)).indexOf(stabilerName));
}

} // namespace platform::midi
