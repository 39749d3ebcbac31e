#pragma once
// One bar entry of an exercise (150 bytes on disk) and the little-endian helpers that all
// fixed-size records of the exercise and bar files share.
#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <cstring>

// Byte helpers for the fixed-layout records: explicit little-endian, never a struct cast.
namespace satzbytes {

inline void schreibeLong(char* ziel, int32_t wert)
{
    const uint32_t u = static_cast<uint32_t>(wert);
    ziel[0] = static_cast<char>(u & 0xFF);
    ziel[1] = static_cast<char>((u >> 8) & 0xFF);
    ziel[2] = static_cast<char>((u >> 16) & 0xFF);
    ziel[3] = static_cast<char>((u >> 24) & 0xFF);
}

inline int32_t leseLong(const char* quelle)
{
    const auto* b = reinterpret_cast<const unsigned char*>(quelle);
    const uint32_t u = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
    return static_cast<int32_t>(u);
}

inline void schreibeInteger(char* ziel, int16_t wert)
{
    const uint16_t u = static_cast<uint16_t>(wert);
    ziel[0] = static_cast<char>(u & 0xFF);
    ziel[1] = static_cast<char>((u >> 8) & 0xFF);
}

inline int16_t leseInteger(const char* quelle)
{
    const auto* b = reinterpret_cast<const unsigned char*>(quelle);
    return static_cast<int16_t>(uint16_t(b[0]) | (uint16_t(b[1]) << 8));
}

// Text of a fixed 8-bit field: code page decoded, cut at the first zero byte (never assigned),
// trailing and leading blanks trimmed.
QString textAusFeld(const char* feld, int breite);
// Assigns a text to a fixed field: code page encoded, cut to the width, padded with blanks.
void textInFeld(char* feld, int breite, const QString& text);

} // namespace satzbytes

struct SpielTakt {
    // Layout on disk (offsets in bytes).
    static constexpr int Groesse = 150;
    static constexpr int OffsetSchlagzeug = 68;
    static constexpr int BreiteSchlagzeug = 16;
    static constexpr int OffsetReserve2 = 84;
    static constexpr int BreiteReserve2 = 66;
    static_assert(17 * 4 == OffsetSchlagzeug, "17 numbers precede the drum pattern name");
    static_assert(OffsetSchlagzeug + BreiteSchlagzeug == OffsetReserve2);
    static_assert(OffsetReserve2 + BreiteReserve2 == Groesse);

    int32_t Kennung = 0;               // 0: bar id (author code * 10000 + bar number); 0 ends the exercise
    int32_t Laenge = 0;                // 4: ticks, 12 per quarter (copied from the bar)
    int32_t Zaehler = 0;               // 8: time signature numerator
    int32_t Nenner = 0;                // 12: time signature denominator
    int32_t NotenSchwierigkeit = 0;    // 16: 0..100
    int32_t TriolenSchwierigkeit = 0;  // 20: 0..100
    int32_t SynkopenSchwierigkeit = 0; // 24: 0..100
    int32_t PausenSchwierigkeit = 0;   // 28: 0..100
    int32_t GesamtSchwierigkeit = 0;   // 32: 0..200
    int32_t TempoVon = 0;              // 36: beats per minute at the start
    int32_t TempoBis = 0;              // 40: beats per minute at the end
    int32_t Metronom = 0;              // 44: 1 off, 2 quarter notes, 3 eighth notes
    int32_t Mitspielen = 0;            // 48: 0 off, 1 always, 2 once first, 3 three times first
    int32_t Zaehlhilfe = 0;            // 52: 1 none, 2 written, 3 aloud always, 4 aloud 3x, 5 aloud 1x
    int32_t KuerzesteNote = 0;         // 56: shortest note of the bar (copied)
    int32_t ZweiTakte = 0;             // 60: 1 when the bar is written as two bars (copied)
    int32_t Reserve1 = 0;              // 64
    std::array<char, BreiteSchlagzeug> Schlagzeug{}; // 68: drum pattern: "", "DEFAULT" or a file title
    std::array<char, BreiteReserve2> Reserve2{};     // 84

    QString schlagzeugMuster() const { return satzbytes::textAusFeld(Schlagzeug.data(), BreiteSchlagzeug); }
    void setSchlagzeugMuster(const QString& name) { satzbytes::textInFeld(Schlagzeug.data(), BreiteSchlagzeug, name); }

    // Exactly Groesse bytes at ziel / from quelle.
    void schreiben(char* ziel) const;
    void lesen(const char* quelle);

    bool operator==(const SpielTakt&) const = default;
};
