#pragma once
// The automatic exercises written when a normal exercise ends: "Repeat.VL1" with the bars the
// pupil has just played, in the order they were first played, and "Error.VL1" with the same
// bars from the worst result to the best. Both play in sequence.
#include "exercise/taktfolge.h"

#include <QString>

#include <array>
#include <functional>

struct SpielDaten;

namespace automatikspiele {

// Writes record as record 1 of the file at the full path; false when it failed.
using Schreiber = std::function<bool(const SpielDaten& record, const QString& path)>;

// Whether the exercise is itself an automatic one (name "REPEAT" or "FEHLER", any case, blanks
// around it).
bool istAutomatikSpiel(const SpielDaten& spiel);

// Builds both records into `wiederholung` and `fehler` (cleared first); returns the number of
// bars n. Entry 0 of the results counts when it holds a bar (the first set-up books nothing).
int saetzeBauen(const SpielDaten& gespielt, const std::array<TaktErgebnis, Taktfolge::kEintraege>& ergebnisse,
                SpielDaten& wiederholung, SpielDaten& fehler);

} // namespace automatikspiele

// `AutomatikSpieleSchreiben`: writes `spieleordner` + "Repeat.VL1" and "Error.VL1" from the
// exercise played (taken as a copy first: the library refresh after the first write may load
// other exercises) when it is not an automatic exercise and at least 5 bars were played; then
// the results are cleared in any case, so a later exercise never reads stale bar indexes.
// Returns true when both files were written. schreiber empty: SpielSpeichern.
bool AutomatikSpieleSchreiben(const SpielDaten& gespielt, Taktfolge& folge, const QString& spieleordner,
                              const automatikspiele::Schreiber& schreiber = {},
                              const Taktfolge::Protokoll& protokoll = {});
