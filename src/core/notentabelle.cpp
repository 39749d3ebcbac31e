/*
 * Finds the note catalogue and reads single keys from it; every read goes through
 * NotentabelleDatei again, so a changed NotentabellePfad counts from the next call on.
 */
#include "core/notentabelle.h"

#include "core/pfade.h"
#include "core/spieldateien.h"
#include "platform/inidatei.h"
#include "platform/paths.h"
#include "platform/vb.h"

QString NotentabelleDatei()
{
    QString pfad = NotentabellePfad;
    if (pfad.isEmpty()) {
        // ProgrammPfad is used when PfadeSetzen has filled it, otherwise the platform's program
        // folder.
        QString basis = platform::toSlashes(ProgrammPfad);
        if (basis.isEmpty())
            basis = platform::programFolder();
        if (!basis.endsWith(QLatin1Char('/')))
            basis += QLatin1Char('/');
        return platform::resolveCi(basis, QStringLiteral("Daten/Notentabelle.Ini"));
    }
    return PfadAufloesen(pfad);
}

QString NotentabelleLesen(const QString& section, const QString& key)
{
    return platform::IniDatei::lesen(NotentabelleDatei(), section, key);
}

// A kind id becomes its decimal section name: 2001 reads section "2001".
QString NotentabelleLesen(int32_t kind, const QString& key) { return NotentabelleLesen(QString::number(kind), key); }

int32_t NotentabelleLesenVal(const QString& section, const QString& key)
{
    return platform::roundHalfEven(platform::val(NotentabelleLesen(section, key)));
}

int32_t NotentabelleLesenVal(int32_t kind, const QString& key)
{
    return NotentabelleLesenVal(QString::number(kind), key);
}
