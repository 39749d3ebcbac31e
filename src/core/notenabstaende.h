#pragma once
// Horizontal layout of the picture notes of a bar: gaps growing with the square root of each
// note's length, scaled to the drawing width and snapped to a grid of 30.
#include "core/taktdaten.h"

#include <cstdint>
#include <optional>
#include <vector>

struct NotenAbstand {
    int32_t tick = 0;
    int32_t wert = 0; // before the layout: the length that follows; after it: the x position
    bool operator==(const NotenAbstand&) const = default;
};

// The caller's spacing list, kept in ascending tick order (an entry with a tick already present
// goes after the existing ones).
class NotenAbstandsListe {
public:
    void leeren() { m_eintraege.clear(); }
    // Inserts in tick order; returns the index of the new entry.
    int hinzufuegen(int32_t tick, int32_t wert);
    int anzahl() const { return static_cast<int>(m_eintraege.size()); }
    const NotenAbstand& operator[](int i) const { return m_eintraege[static_cast<size_t>(i)]; }
    NotenAbstand& operator[](int i) { return m_eintraege[static_cast<size_t>(i)]; }
    const std::vector<NotenAbstand>& eintraege() const { return m_eintraege; }

private:
    std::vector<NotenAbstand> m_eintraege;
};

// `NotenAbstaendeBerechnen`: fills list for bar (type 2 elements, the middle of a two-bar bar,
// the bar end) and lays it out for the drawing width (9000 exercise field, 10000 notation).
void NotenAbstaendeBerechnen(const TaktDaten& bar, NotenAbstandsListe& list, int32_t twoBar, int32_t width);

// `NotenPositionSuchen`: x position of the first entry with that tick; nothing when no entry
// matches or the list holds fewer than two entries.
std::optional<int32_t> NotenPositionSuchen(const NotenAbstandsListe& list, int32_t tick);
