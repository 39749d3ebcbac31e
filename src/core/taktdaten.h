#pragma once
// One library bar (16000 bytes on disk, record 1 of a ".tkt" bar file).
#include "core/taktelement.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

struct TaktDaten {
    static constexpr int Groesse = 16000;
    static constexpr int AnzahlArten = 52;
    static constexpr int AnzahlElemente = 121;  // slots 0..120; slot 0 is not used
    static constexpr int MaxElemente = 99;      // readers use slots 1..99
    static constexpr int OffsetArten = 48;
    static constexpr int OffsetElemente = OffsetArten + AnzahlArten * 2; // 152
    static constexpr int OffsetReserve = OffsetElemente + AnzahlElemente * TaktElement::Groesse; // 14672
    static constexpr int BreiteReserve = 1328;
    static_assert(12 * 4 == OffsetArten, "12 numbers precede the kind list");
    static_assert(OffsetElemente == 152);
    static_assert(OffsetReserve == 14672);
    static_assert(OffsetReserve + BreiteReserve == Groesse);

    int32_t Kennung = 0;               // 0: bar id = author code * 10000 + bar number
    int32_t Laenge = 0;                // 4: ticks = numerator * 48 / denominator
    int32_t Zaehler = 0;               // 8: numerator (2..12 in the bar editor)
    int32_t Nenner = 0;                // 12: denominator (4 or 8 in the bar editor)
    int32_t NotenSchwierigkeit = 0;    // 16: 0..100
    int32_t TriolenSchwierigkeit = 0;  // 20: 0..100
    int32_t SynkopenSchwierigkeit = 0; // 24: 0..100
    int32_t PausenSchwierigkeit = 0;   // 28: 0..100
    int32_t GesamtSchwierigkeit = 0;   // 32: 0..200, set by the author
    int32_t ElementAnzahl = 0;         // 36: number of elements used
    int32_t KuerzesteNote = 0;         // 40: shortest note or rest in ticks
    int32_t ZweiTakte = 0;             // 44: 1 when laid out as two bars
    std::array<int16_t, AnzahlArten> Arten{};           // 48: `Untertyp` of notes and rests in order
    std::array<TaktElement, AnzahlElemente> Element{};  // 152: slots 0..120
    std::array<char, BreiteReserve> Reserve{};          // 14672

    // Number of used slots: slots 1..99 up to (not including) the first whose Nr is 0.
    int benutzteElemente() const;

    void leeren() { *this = TaktDaten{}; }

    void schreiben(char* ziel) const; // exactly Groesse bytes
    void lesen(const char* quelle);
    QByteArray alsBytes() const;
    // False (record unchanged) unless bytes holds exactly Groesse bytes.
    bool ausBytes(const QByteArray& bytes);

    // Values that would index out of the editor's and exercise field's tables or divide by
    // zero: length, numerator, denominator, and for the used slots type, kind, start, length
    // and pitch step. Empty when the record is usable, else the reason.
    QString fehlerGrund() const;

    bool operator==(const TaktDaten&) const = default;
};
