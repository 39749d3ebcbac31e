/*
 * Decides whether this computer runs stand-alone, as a pupil station or as the teacher station,
 * from the network path and participant number in the settings and the Master.Ini in that folder.
 * StationsrolleErmitteln holds the pure rule; StationsrolleBestimmen reads the settings and sets
 * the three globals, keeping the current Spieleordner when stand-alone, so it belongs after that
 * folder has been set.
 */
#include "core/programmmodus.h"

#include "core/pfade.h"
#include "platform/inidatei.h"
#include "platform/paths.h"
#include "platform/vb.h"

#include <QFileInfo>

int ProgrammModus = 2;
QString NetzwerkOrdner;
QString Spieleordner;

namespace {

QString mitTrenner(QString pfad)
{
    pfad = platform::toSlashes(pfad);
    if (!pfad.isEmpty() && !pfad.endsWith(QLatin1Char('/')))
        pfad += QLatin1Char('/');
    return pfad;
}

} // namespace

Stationsrolle StationsrolleErmitteln(const QString& netzwerkPfad, int teilnehmerNr,
                                     const QString& programmPfad, const QString& spieleordner)
{
    Stationsrolle rolle;
    const QString ordner = mitTrenner(netzwerkPfad.trimmed());
    // Master.Ini is looked up without regard to case, and a directory of that name does not count.
    const QString master =
        ordner.isEmpty() ? QString() : platform::resolveCi(ordner, QStringLiteral("Master.Ini"));
    if (ordner.isEmpty() || !QFileInfo(master).isFile()) {
        rolle.modus = 2;
        rolle.netzwerkOrdner = programmPfad;
        rolle.spieleordner = spieleordner;
        return rolle;
    }
    rolle.netzwerkOrdner = ordner;
    // A network station always takes its exercises from the Spiele folder inside the network
    // folder.
    rolle.spieleordner = ordner + QStringLiteral("Spiele/");
    const int masterNr = static_cast<int>(platform::roundHalfEven(platform::val(
        platform::IniDatei::lesen(master, QStringLiteral("Konfiguration"), QStringLiteral("Master")))));
    // Master 0 means that no teacher station has been chosen yet.
    rolle.modus = (masterNr != 0 && masterNr == teilnehmerNr) ? 4 : 3;
    return rolle;
}

void StationsrolleBestimmen()
{
    const QString hauptIni = platform::settingsFile();
    const QString netz = platform::IniDatei::lesen(hauptIni, QStringLiteral("ProgrammParameter"),
                                                   QStringLiteral("NetzwerkPfad"));
    const int nr = static_cast<int>(platform::roundHalfEven(platform::val(
        platform::IniDatei::lesen(hauptIni, QStringLiteral("Netzwerk"), QStringLiteral("TeilnehmerNr")))));
    const Stationsrolle rolle = StationsrolleErmitteln(netz, nr, ProgrammPfad, Spieleordner);
    ProgrammModus = rolle.modus;
    NetzwerkOrdner = rolle.netzwerkOrdner;
    Spieleordner = rolle.spieleordner;
}
