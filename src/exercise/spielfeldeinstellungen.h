#pragma once
// The ranges of the exercise field's settings read from [SpielfeldParameter]. A value outside
// what the settings window writes is brought into range, so that no click is refused by the
// MIDI layer (its tag would then ride on another note).
#include "exercise/zeitmodell.h"

#include <QString>

#include <array>
#include <functional>

struct Einstellungsbereich {
    const char* schluessel;
    int unten;
    int oben;
    // A value brought into range is logged; false: silently (the count of tries).
    bool melden;
};

namespace einstellungsbereiche {

inline constexpr Einstellungsbereich ZeitFehler{"ZeitFehler", 0, 300, true};
inline constexpr Einstellungsbereich Metronom1{"Metronom1", 0, 127, true};
inline constexpr Einstellungsbereich Metronom2{"Metronom2", 0, 127, true};
inline constexpr Einstellungsbereich MetronomKanal{"MetronomKanal", 0, 15, true};
inline constexpr Einstellungsbereich MetronomLaut{"MetronomLaut", 0, 127, true};
inline constexpr Einstellungsbereich MusikLaut{"MusikLaut", 0, 127, true};
inline constexpr Einstellungsbereich MusikKanal{"MusikKanal", 0, 15, true};
inline constexpr Einstellungsbereich Spielstufe{"Spielstufe", 1, 20, true};
// Applies to a stretch that is set: a missing one (0) means the normal tempo.
inline constexpr Einstellungsbereich Zeitdehnung{"Zeitdehnung", zeitmodell::kDehnungMin, zeitmodell::kDehnungMax,
                                                 true};
inline constexpr Einstellungsbereich Bewertung{"Bewertung", -50, 50, true};
inline constexpr Einstellungsbereich AnzahlVersuche{"AnzahlVersuche", 2, 5, false};
inline constexpr Einstellungsbereich AnzahlVersucheMin{"AnzahlVersucheMin", 2, 5, false};

// In the order the field reads them.
inline constexpr std::array alle{ZeitFehler, Metronom1,   Metronom2, MetronomKanal, MetronomLaut,   MusikLaut,
                                 MusikKanal, Spielstufe, Zeitdehnung, Bewertung,   AnzahlVersuche, AnzahlVersucheMin};

} // namespace einstellungsbereiche

// `wert` brought into the range of `bereich`; a log line when it was outside and is reported.
int einstellungImBereich(const Einstellungsbereich& bereich, int wert,
                         const std::function<void(const QString& text, int wichtigkeit)>& protokoll);
