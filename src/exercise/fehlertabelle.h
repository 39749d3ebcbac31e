#pragma once
// The error table of the current bar: for every tick of the bar (96 per whole note) the error a
// hit there earns and the note it is assigned to. Built before the bar is played from the notes
// and rests of the bar record; a hit looks its tick up after folding.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

struct TaktDaten;

struct FehlerEintrag {
    int32_t Fehler = 199;  // 0 at a note, up to 20 away from it; 199 = not set
    int32_t Note = 199;    // table index of the note a hit here counts for; 199 = not set
    int32_t Vornote = 0;   // table index of the note before that note
};

class Fehlertabelle {
public:
    static constexpr int32_t kNichtGesetzt = 199;
    static constexpr int32_t kMaxFehler = 20;
    // Longest bar record (12 ticks per quarter) the table is built for: 16/4.
    static constexpr int kMaxLaenge = 192;
    // Room for the bar, the virtual note one bar later and the gap up to it: 4L + 2 indices.
    static constexpr int kGroesse = 4 * kMaxLaenge + 2;

    Fehlertabelle();

    // `FehlertabelleReset`: the entries up to twice a 4/4 bar (and up to 4L of a longer bar) are
    // not set; `LetzteNote` = 0. laenge: bar length in ticks of 12 per quarter (for the range).
    void FehlertabelleReset(int laenge = 48);
    // `FehlertabelleEintragen`: a note or rest at position p (12 per quarter).
    void FehlertabelleEintragen(int p);
    // `FehlertabelleVervollstaendigen`: fills the gaps. laenge L of the bar, f the strictness
    // factor, rests: the rest positions in element order.
    void FehlertabelleVervollstaendigen(int laenge, float f, const std::vector<int>& pausen);

    // All of the above for a bar record: reset, every note and rest in element order, complete.
    // Returns false (table reset and empty) when the bar length is unusable.
    bool ausTakt(const TaktDaten& takt, float f);

    // Entry i; indices outside the table read as "not set".
    FehlerEintrag eintrag(int i) const;
    // The entry a hit at a (folded) tick looks up: (tick + 2L) mod 2L, never negative.
    FehlerEintrag nachschlagen(int tick) const;
    int index(int tick) const;

    int Toleranz = 0;
    int LetzteNote = 0;
    int Laenge = 0;  // L of the table as completed (12 per quarter)

private:
    FehlerEintrag& at(int i) { return m_e[std::size_t(i)]; }
    int obergrenze(int laenge) const;

    std::array<FehlerEintrag, kGroesse> m_e{};
};

// `AnzahlDerNotenImTakt`: note elements (type 0) of slots 1..120 up to the first number 0.
int AnzahlDerNotenImTakt(const TaktDaten& takt);
