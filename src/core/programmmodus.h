#pragma once
// The station role of this computer in a classroom (decided once at start-up).
#include <QString>

extern int ProgrammModus;        // 2 stand-alone, 3 pupil station, 4 teacher station
extern QString NetzwerkOrdner;   // classroom network folder (or ProgrammPfad), ends with '/'
extern QString Spieleordner;     // exercises folder, ends with '/'

struct Stationsrolle {
    int modus = 2;
    QString netzwerkOrdner;
    QString spieleordner;
};

// The role rule: stand-alone when NetzwerkPfad is empty or its "Master.Ini" is missing;
// otherwise teacher when [Konfiguration] Master equals [Netzwerk] TeilnehmerNr (and is not 0,
// which means no teacher has been chosen yet), else pupil. spieleordner is the folder the main
// window set; it is kept on a stand-alone station.
Stationsrolle StationsrolleErmitteln(const QString& netzwerkPfad, int teilnehmerNr,
                                     const QString& programmPfad, const QString& spieleordner);

// Reads the settings, applies the rule and sets ProgrammModus, NetzwerkOrdner, Spieleordner.
void StationsrolleBestimmen();
