#pragma once
// One element of a library bar (120 bytes on disk): a note, rest, picture note, beam or symbol.
#include "core/spieltakt.h"

#include <array>
#include <cstdint>

struct TaktElement {
    static constexpr int Groesse = 120;
    static constexpr int OffsetReserve2 = 44;
    static constexpr int BreiteReserve2 = 76;
    static_assert(11 * 4 == OffsetReserve2, "11 numbers precede the reserved tail");
    static_assert(OffsetReserve2 + BreiteReserve2 == Groesse);

    // Element types (`Typ`).
    enum : int32_t { Ton = 0, Pause = 1, Bildnote = 2, Balken = 3, Bogen = 6 };

    int32_t Nr = 0;       // 0: element number; 0 = no element (ends the list)
    int32_t Typ = 0;      // 4: 0 note, 1 rest, 2 picture note, 3 beam, 4..9 picture symbols (6 tie)
    int32_t Untertyp = 0; // 8: note-kind id = catalogue section
    int32_t Pos = 0;      // 12: start in ticks from the bar's beginning (12 per quarter)
    int32_t Lang = 0;     // 16: length in ticks
    int32_t NoteG = 0;    // 20: note difficulty weight
    int32_t TrioG = 0;    // 24: triplet difficulty weight
    int32_t SyncG = 0;    // 28: syncopation difficulty weight
    int32_t PauseG = 0;   // 32: rest difficulty weight
    int32_t Reserve1 = 0; // 36
    int32_t Tonhoehe = 0; // 40: pitch step 0..4 (C, D, E, F, G)
    std::array<char, BreiteReserve2> Reserve2{}; // 44

    void schreiben(char* ziel) const; // exactly Groesse bytes
    void lesen(const char* quelle);

    bool operator==(const TaktElement&) const = default;
};
