#include "platform/midi/alsaportnamen.h"

#include <QRegularExpression>

namespace platform::midi {

QString stabilerPortName(const QString& rtmidiName)
{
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
        for (int i = 2; out.contains(n); ++i)
            n = basis + QStringLiteral(" (%1)").arg(i);
        out << n;
    }
    return out;
}

} // namespace platform::midi
