/*
 * Converts bar entries and text fields to and from their fixed-width bytes. The text helpers
 * convert fixed-width fields through the platform code page. SpielTakt writes 17 32-bit values at
 * 4-byte steps, then two raw byte blocks; lesen reads them back in the same order.
 */
#include "core/spieltakt.h"

#include "platform/codepage.h"

namespace satzbytes {

// Reads up to the first NUL or the full width, converts from the code page, then trims only
// spaces. Tabs and other whitespace stay.
QString textAusFeld(const char* feld, int breite)
{
    int n = 0;
    while (n < breite && feld[n] != '\0')
        ++n;
    QString t = platform::fromCodePage(QByteArray(feld, n));
    int anfang = 0;
    int ende = t.size();
    while (anfang < ende && t[anfang] == QLatin1Char(' '))
        ++anfang;
    while (ende > anfang && t[ende - 1] == QLatin1Char(' '))
        --ende;
    return t.mid(anfang, ende - anfang);
}

// The encoded bytes are cut at breite, and the rest is padded with spaces, not NULs. "Abc" in a
// 50-byte field gives 3 bytes and 47 spaces.
void textInFeld(char* feld, int breite, const QString& text)
{
    const QByteArray b = platform::toCodePage(text);
    const int n = std::min<int>(breite, static_cast<int>(b.size()));
    std::memcpy(feld, b.constData(), static_cast<size_t>(n));
    std::memset(feld + n, ' ', static_cast<size_t>(breite - n));
}

} // namespace satzbytes

using namespace satzbytes;

void SpielTakt::schreiben(char* z) const
{
    // This order must match the pointer list in lesen. The 17 values fill bytes 0..67 of the
    // entry.
    const int32_t zahlen[17] = {Kennung, Laenge, Zaehler, Nenner, NotenSchwierigkeit, TriolenSchwierigkeit,
                                SynkopenSchwierigkeit, PausenSchwierigkeit, GesamtSchwierigkeit, TempoVon,
                                TempoBis, Metronom, Mitspielen, Zaehlhilfe, KuerzesteNote, ZweiTakte, Reserve1};
    for (int i = 0; i < 17; ++i)
        schreibeLong(z + 4 * i, zahlen[i]);
    std::memcpy(z + OffsetSchlagzeug, Schlagzeug.data(), BreiteSchlagzeug);
    std::memcpy(z + OffsetReserve2, Reserve2.data(), BreiteReserve2);
}

void SpielTakt::lesen(const char* q)
{
    int32_t* felder[17] = {&Kennung, &Laenge, &Zaehler, &Nenner, &NotenSchwierigkeit, &TriolenSchwierigkeit,
                           &SynkopenSchwierigkeit, &PausenSchwierigkeit, &GesamtSchwierigkeit, &TempoVon,
                           &TempoBis, &Metronom, &Mitspielen, &Zaehlhilfe, &KuerzesteNote, &ZweiTakte, &Reserve1};
    for (int i = 0; i < 17; ++i)
        *felder[i] = leseLong(q + 4 * i);
    std::memcpy(Schlagzeug.data(), q + OffsetSchlagzeug, BreiteSchlagzeug);
    std::memcpy(Reserve2.data(), q + OffsetReserve2, BreiteReserve2);
}
