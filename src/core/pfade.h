#pragma once
// Program paths and the small settings operations of the start-up.
// Paths end with '/'; every program folder hangs on ProgrammPfad ("Daten/", "Spiele/", ...).
#include <QString>

extern QString ProgrammPfad;       // the program folder + "/"
extern QString NotentabellePfad;   // ProgrammPfad + "Daten/Notentabelle.Ini"
extern QString AktuelleSammlung;   // [MainParameter] "Aktuelle Sammlung"
extern bool ProgrammStart;         // true while the start-up runs (suppresses notices)

// AktuelleSammlung from the settings; ProgrammPfad from the platform's program folder.
void PfadeSetzen();

// The value of key in section of the user settings file; an empty section means "MainParameter".
QString MainParameterLesen(const QString& key, const QString& section = QString());
// Writes key = value into section "MainParameter" of the user settings file.
void MainParameterSchreiben(const QString& key, const QString& value);
// Writes "Aktuelle Sammlung" and "Pfad".
void MainParameterSichern();
void MainParameterSpeichern();

// True when ProgrammPfad + "Update.txt" existed; the marker is deleted before answering.
bool UpdateGemacht();

// lower when value < lower, upper when value > upper, else value.
int Begrenzen(int lower, int upper, int value);
