#pragma once
// Bar files: writing and reading ".tkt" files, the difficulty proposal of a bar and the
// zero-filled numbers of bar file names.
#include "core/taktdaten.h"

#include <QString>

// `TaktSpeichern`: writes bar as record 1 of program folder + folder + prefix +
// NullenAuffuellen(number, 4) + ".tkt" (folder like "Takte\2 Personal\", prefix like
// "Takt 00042 "). On a teacher station (mode 4) the file is also copied to the network folder
// + folder + the same name. Refuses numbers outside 0..9999 and names that would leave the
// folder. Missing folders are created. False when anything failed (log says what).
bool TaktSpeichern(const TaktDaten& bar, int number, const QString& folder, const QString& prefix);

// `TaktLaden`: reads record 1 of RichtigeTaktDatei(barId) into bar. A missing file, a short
// file or a record with unusable values leaves bar unchanged and returns false.
bool TaktLaden(TaktDaten& bar, int32_t barId);
// The same for a bar file given by its full path (composer's table, import, tests).
bool TaktDateiLaden(TaktDaten& bar, const QString& path);

// 42 with width 4 -> "0042"; more digits than width keep the last ones.
QString NullenAuffuellen(int64_t number, int width);

// The four category difficulties of bar (elements 1..99 up to the first Nr 0, types 0 and 1),
// in the order note, rest, triplet, syncopation; each 1..100 (a category without elements
// rates 1).
void SchwierigkeitenBerechnen(int32_t& noteDifficulty, int32_t& restDifficulty,
                              int32_t& tripletDifficulty, int32_t& syncopationDifficulty,
                              const TaktDaten& bar);
