#pragma once
// One exercise: up to 99 library bars with their play settings, a description, a play order
// and a name. 16000 bytes on disk; record 1 of a ".VL1", record n of a ".VLS".
#include "core/spieltakt.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

struct SpielDaten {
    static constexpr int Groesse = 16000;
    static constexpr int AnzahlEintraege = 101; // entries 0..100; entry 0 is not used
    static constexpr int MaxTakte = 99;         // readers use entries 1..99
    static constexpr int OffsetReserve1 = 0 + AnzahlEintraege * SpielTakt::Groesse; // 15150
    static constexpr int BreiteReserve1 = 30;
    static constexpr int OffsetBeschreibung = 15180;
    static constexpr int BreiteBeschreibung = 255;
    static constexpr int OffsetTaktanzahl = 15435;
    static constexpr int OffsetReihenfolge = 15439;
    static constexpr int OffsetName = 15443;
    static constexpr int BreiteName = 50;
    static constexpr int OffsetReserve2 = 15493;
    static constexpr int BreiteReserve2 = 507;
    static_assert(OffsetReserve1 == 15150);
    static_assert(OffsetReserve1 + BreiteReserve1 == OffsetBeschreibung);
    static_assert(OffsetBeschreibung + BreiteBeschreibung == OffsetTaktanzahl);
    static_assert(OffsetTaktanzahl + 4 == OffsetReihenfolge);
    static_assert(OffsetReihenfolge + 4 == OffsetName);
    static_assert(OffsetName + BreiteName == OffsetReserve2);
    static_assert(OffsetReserve2 + BreiteReserve2 == Groesse);

    std::array<SpielTakt, AnzahlEintraege> Takt{};
    std::array<char, BreiteReserve1> Reserve1{};
    std::array<char, BreiteBeschreibung> Beschreibung{};
    int32_t Taktanzahl = 0;  // number of bars (recounted by the loaders)
    int32_t Reihenfolge = 0; // 1 random, 2 in sequence, 3 by difficulty
    std::array<char, BreiteName> Name{};
    std::array<char, BreiteReserve2> Reserve2{};

    QString beschreibung() const { return satzbytes::textAusFeld(Beschreibung.data(), BreiteBeschreibung); }
    void setBeschreibung(const QString& t) { satzbytes::textInFeld(Beschreibung.data(), BreiteBeschreibung, t); }
    QString name() const { return satzbytes::textAusFeld(Name.data(), BreiteName); }
    void setName(const QString& t) { satzbytes::textInFeld(Name.data(), BreiteName, t); }

    // Number of leading entries 1..99 whose bar id is not 0.
    int TaktanzahlZaehlen() const;

    // Empty record (all zero bytes), as a fresh exercise.
    void leeren() { *this = SpielDaten{}; }

    void schreiben(char* ziel) const; // exactly Groesse bytes
    void lesen(const char* quelle);
    QByteArray alsBytes() const;
    // False (record unchanged) unless bytes holds exactly Groesse bytes.
    bool ausBytes(const QByteArray& bytes);

    // Values that would make later steps divide by zero or index out of range (bars 1..count:
    // negative id, length, numerator, denominator or tempo outside sane bounds). Returns an
    // empty text when the record is usable, else the reason.
    QString fehlerGrund() const;

    bool operator==(const SpielDaten&) const = default;
};
