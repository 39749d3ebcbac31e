#pragma once
// The settings template: an installation places "Velmarind.Ini" in the program folder
// (VorlageIni); the next start merges it into the user settings file (HauptIni) and deletes it.
#include <QString>

#include <functional>

// Full paths of the two files.
QString HauptIni();
QString VorlageIni();

// The merge. `mainParameterSpeichern` runs after a first copy of the template (no user file
// yet). The template is kept when it could not be applied completely, so the next start tries
// again. Template lines: "Replace" (overwrite from here on), "User" (fill only empty values,
// the mode at the start), "[section]", "key=value"; ';' lines and other lines are ignored.
void IniDateiAbgleichen(const std::function<void()>& mainParameterSpeichern = {});

// A user settings file that exists but is no settings text (it cannot be read, holds zero
// bytes or not a single section line) is set aside as HauptIni + ".defekt" (numbered when that
// exists) and replaced by the template: the one an installation left in the program folder
// (the merge then copies it) or else the shipped one, followed by `mainParameterSpeichern`.
// Returns the name of the kept copy when that happened, else "".
QString EinstellungsdateiPruefen(const std::function<void()>& mainParameterSpeichern = {});

// IniSchreiben into HauptIni when value is not empty.
void IniSchreibenWennWert(const QString& sektion, const QString& schluessel, const QString& wert);
