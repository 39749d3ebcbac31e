/*
 * Holds the shared program paths and reads and writes the MainParameter section of the user
 * settings file; PfadeSetzen fills the globals at start-up and MainParameterSichern writes two of
 * them back.
 */
#include "core/pfade.h"

#include "platform/inidatei.h"
#include "platform/paths.h"

#include <QFile>

QString ProgrammPfad;
QString NotentabellePfad;
QString AktuelleSammlung;
bool ProgrammStart = false;

namespace {
const QString kMainParameter = QStringLiteral("MainParameter");
}

void PfadeSetzen()
{
    AktuelleSammlung = MainParameterLesen(QStringLiteral("Aktuelle Sammlung"));
    ProgrammPfad = platform::programFolder();
    // The trailing slash lets callers append relative names such as "Daten/" directly.
    if (!ProgrammPfad.endsWith(QLatin1Char('/')))
        ProgrammPfad += QLatin1Char('/');
}

QString MainParameterLesen(const QString& key, const QString& section)
{
    return platform::IniDatei::lesen(platform::settingsFile(),
                                     section.isEmpty() ? kMainParameter : section, key);
}

void MainParameterSchreiben(const QString& key, const QString& value)
{
    platform::IniDatei::schreiben(platform::settingsFile(), kMainParameter, key, value);
}

void MainParameterSichern()
{
    MainParameterSchreiben(QStringLiteral("Aktuelle Sammlung"), AktuelleSammlung);
    MainParameterSchreiben(QStringLiteral("Pfad"), ProgrammPfad);
}

void MainParameterSpeichern()
{
    MainParameterSichern();
}

bool UpdateGemacht()
{
    const QString marker = platform::resolveCi(ProgrammPfad, QStringLiteral("Update.txt"));
    if (!QFile::exists(marker))
        return false;
    // Deleting the marker makes the answer true only once after each update.
    QFile::remove(marker);
    return true;
}

int Begrenzen(int lower, int upper, int value)
{
    // Lower is tested first, so with lower above upper a small value still gets lower:
    // Begrenzen(10, 5, 3) is 10.
    if (value < lower)
        return lower;
    if (value > upper)
        return upper;
    return value;
}
