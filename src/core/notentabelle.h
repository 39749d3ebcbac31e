#pragma once
// Read access to the note-kind catalogue "Daten\Notentabelle.Ini": one section per kind id
// (type * 1000 + n) with the keys Typ, Lang, Name, Trans, Bild, Hoch, NoteG, TrioG, SyncG,
// PauseG, Kind1..Kind10, Pos1..Pos10.
#include <QString>

#include <cstdint>

// The catalogue file: the global `NotentabellePfad` (core/pfade.h) resolved without regard to
// case; when it is empty, program folder + "Daten/Notentabelle.Ini".
QString NotentabelleDatei();

// The key's text, "" when missing.
QString NotentabelleLesen(const QString& section, const QString& key);
QString NotentabelleLesen(int32_t kind, const QString& key);
// The leading number of the text, to the nearest whole number (halves to even); 0 when missing.
int32_t NotentabelleLesenVal(const QString& section, const QString& key);
int32_t NotentabelleLesenVal(int32_t kind, const QString& key);
