/*
 * Writes and reads one 120-byte bar element: eleven little-endian 32-bit fields in declaration
 * order, then the 76 reserved bytes copied unchanged.
 */
#include "core/taktelement.h"

using namespace satzbytes;

void TaktElement::schreiben(char* z) const
{
    // This list and the one in lesen must keep the same order; changing one alone shifts every
    // later field.
    const int32_t zahlen[11] = {Nr, Typ, Untertyp, Pos, Lang, NoteG, TrioG, SyncG, PauseG, Reserve1, Tonhoehe};
    for (int i = 0; i < 11; ++i)
        schreibeLong(z + 4 * i, zahlen[i]);
    std::memcpy(z + OffsetReserve2, Reserve2.data(), BreiteReserve2);
}

void TaktElement::lesen(const char* q)
{
    int32_t* felder[11] = {&Nr, &Typ, &Untertyp, &Pos, &Lang, &NoteG, &TrioG, &SyncG, &PauseG, &Reserve1, &Tonhoehe};
    for (int i = 0; i < 11; ++i)
        *felder[i] = leseLong(q + 4 * i);
    std::memcpy(Reserve2.data(), q + OffsetReserve2, BreiteReserve2);
}
