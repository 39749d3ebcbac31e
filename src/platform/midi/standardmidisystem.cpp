/*
 * Gives access to the machine's MIDI devices: the FluidSynth port as device -1 plus ALSA sequencer
 * output and input ports, cached by port name. Name lists are read from ALSA at most once a
 * second, each list call may trigger that refresh, and port lookups index into the current list.
 * Messages from the synthesiser and about a missing sequencer collect until meldungenAbholen hands
 * them over.
 */
#include "platform/midi/standardmidisystem.h"

#include "platform/midi/alsamidiin.h"
#include "platform/midi/alsamidiout.h"
#include "platform/midi/fluidsynthport.h"

#include <QFileInfo>

namespace platform::midi {

// The synthesiser is built at construction in audio mode, and its startup messages join the
// pending list.
StandardMidiSystem::StandardMidiSystem(const QString& soundfont) : m_soundfont(soundfont)
{
    m_synth = std::make_unique<FluidSynthPort>(m_soundfont, FluidSynthPort::Betrieb::Audio);
    m_meldungen << m_synth->meldungenAbholen();
}

StandardMidiSystem::~StandardMidiSystem() = default;

// Within one second of the last reading, the cached lists stay unchanged. A missing /dev/snd/seq
// empties both lists; only the output listing reports an error, and the message is queued once per
// object however often the sequencer stays missing.
void StandardMidiSystem::aktualisieren()
{
    const auto jetzt = std::chrono::steady_clock::now();
    if (m_gelesenJe && jetzt - m_gelesen < std::chrono::seconds(1))
        return;
    m_gelesenJe = true;
    m_gelesen = jetzt;
    QString fehler;
    if (!QFileInfo::exists(QStringLiteral("/dev/snd/seq"))) {
        fehler = QStringLiteral("/dev/snd/seq fehlt");
        m_outNamen.clear();
        m_inNamen.clear();
    } else {
        m_outNamen = AlsaMidiOut::portNamen(&fehler);
        m_inNamen = AlsaMidiIn::portNamen();
    }
    if (!fehler.isEmpty() && !m_seqGemeldet) {
        m_meldungen << QStringLiteral("midi: kein ALSA-Sequencer, nur der eingebaute Synthesizer (")
                           + fehler + QStringLiteral(")");
        m_seqGemeldet = true;
    }
}

QStringList StandardMidiSystem::outputNames()
{
    aktualisieren();
    return m_outNamen;
}

QStringList StandardMidiSystem::inputNames()
{
    aktualisieren();
    return m_inNamen;
}

QString StandardMidiSystem::mapperName()
{
    return FluidSynthPort::standardName();
}

int StandardMidiSystem::outputKind(int device)
{
    return device == -1 ? ArtSoftwareSynth : ArtPort;
}

// The list is refreshed first, so an index refers to the current name order. Ports are kept by
// name, so a device that moves in the list keeps its port object; entries are never erased.
MidiOutPort* StandardMidiSystem::outputPort(int device)
{
    if (device == -1)
        return m_synth.get();
    const QStringList n = outputNames();
    if (device < 0 || device >= n.size())
        return nullptr;
    auto& p = m_outs[n.at(device)];
    if (!p)
        p = std::make_unique<AlsaMidiOut>(n.at(device));
    return p.get();
}

MidiInPort* StandardMidiSystem::inputPort(int device)
{
    const QStringList n = inputNames();
    if (device < 0 || device >= n.size())
        return nullptr;
    auto& p = m_ins[n.at(device)];
    if (!p)
        p = std::make_unique<AlsaMidiIn>(n.at(device));
    return p.get();
}

// Calling outputNames first lets a pending refresh add its sequencer message before the list is
// swapped out empty.
QStringList StandardMidiSystem::meldungenAbholen()
{
    outputNames();
    QStringList m;
    m.swap(m_meldungen);
    return m;
}

bool StandardMidiSystem::tonAusgabe()
{
    return m_synth && m_synth->hatAudio();
}

std::unique_ptr<MidiSystem> createDefaultMidiSystem(const QString& soundfontSetting)
{
    return std::make_unique<StandardMidiSystem>(soundfontSetting);
}

} // namespace platform::midi
