/*
 * Converts an exercise to and from its 16000-byte record. The 101 bar entries come first, then
 * fixed fields at the header's offsets. schreiben and lesen walk the same fields in the same
 * order, and alsBytes and ausBytes wrap them for QByteArray. TaktanzahlZaehlen and fehlerGrund
 * look only at the leading used entries from 1, which the loaders use to recount and check a
 * record.
 */
#include "core/spieldaten.h"

#include <utility>

using namespace satzbytes;

int SpielDaten::TaktanzahlZaehlen() const
{
    int n = 0;
    // Entry 0 is skipped and counting stops at the first zero id, so ids at entries 1, 2 and 4
    // give 2. Entry 100 is never read.
    while (n < MaxTakte && Takt[static_cast<size_t>(n + 1)].Kennung != 0)
        ++n;
    return n;
}

void SpielDaten::schreiben(char* z) const
{
    // All 101 entries, entry 0 included, are written, so the record's bytes round-trip unchanged.
    for (int i = 0; i < AnzahlEintraege; ++i)
        Takt[static_cast<size_t>(i)].schreiben(z + i * SpielTakt::Groesse);
    std::memcpy(z + OffsetReserve1, Reserve1.data(), BreiteReserve1);
    std::memcpy(z + OffsetBeschreibung, Beschreibung.data(), BreiteBeschreibung);
    schreibeLong(z + OffsetTaktanzahl, Taktanzahl);
    schreibeLong(z + OffsetReihenfolge, Reihenfolge);
    std::memcpy(z + OffsetName, Name.data(), BreiteName);
    std::memcpy(z + OffsetReserve2, Reserve2.data(), BreiteReserve2);
}

void SpielDaten::lesen(const char* q)
{
    for (int i = 0; i < AnzahlEintraege; ++i)
        Takt[static_cast<size_t>(i)].lesen(q + i * SpielTakt::Groesse);
    std::memcpy(Reserve1.data(), q + OffsetReserve1, BreiteReserve1);
    std::memcpy(Beschreibung.data(), q + OffsetBeschreibung, BreiteBeschreibung);
    Taktanzahl = leseLong(q + OffsetTaktanzahl);
    Reihenfolge = leseLong(q + OffsetReihenfolge);
    std::memcpy(Name.data(), q + OffsetName, BreiteName);
    std::memcpy(Reserve2.data(), q + OffsetReserve2, BreiteReserve2);
}

QByteArray SpielDaten::alsBytes() const
{
    // The static_asserts make the fields tile all Groesse bytes, so schreiben sets every byte of
    // the buffer.
    QByteArray b(Groesse, '\0');
    schreiben(b.data());
    return b;
}

bool SpielDaten::ausBytes(const QByteArray& bytes)
{
    // A short or long buffer leaves every field as it was.
    if (bytes.size() != Groesse)
        return false;
    lesen(bytes.constData());
    return true;
}

QString SpielDaten::fehlerGrund() const
{
    // Only the counted bars are checked, and the first bad field is reported, for example "Eintrag
    // 3: Nenner 0".
    const int n = TaktanzahlZaehlen();
    for (int i = 1; i <= n; ++i) {
        const SpielTakt& t = Takt[static_cast<size_t>(i)];
        auto grund = [i](const char* was, int32_t wert) {
            return QStringLiteral("Eintrag %1: %2 %3").arg(i).arg(QLatin1String(was)).arg(wert);
        };
        if (t.Kennung < 0)
            return grund("Taktkennung", t.Kennung);
        if (t.Laenge < 1 || t.Laenge > 960)
            return grund("Laenge", t.Laenge);
        if (t.Zaehler < 1 || t.Zaehler > 99)
            return grund("Zaehler", t.Zaehler);
        if (t.Nenner < 1 || t.Nenner > 64)
            return grund("Nenner", t.Nenner);
        if (t.TempoVon < 1 || t.TempoVon > 1000)
            return grund("Tempo von", t.TempoVon);
        if (t.TempoBis < 1 || t.TempoBis > 1000)
            return grund("Tempo bis", t.TempoBis);
        // The bar choice by difficulty works on these values; the composer copies them from
        // bars rated 0..100 per category and 0..200 overall.
        const std::pair<const char*, int32_t> kategorien[] = {
            {"Notenschwierigkeit", t.NotenSchwierigkeit},
            {"Triolenschwierigkeit", t.TriolenSchwierigkeit},
            {"Synkopenschwierigkeit", t.SynkopenSchwierigkeit},
            {"Pausenschwierigkeit", t.PausenSchwierigkeit}};
        for (const auto& [was, wert] : kategorien)
            if (wert < 0 || wert > 100)
                return grund(was, wert);
        // The overall rating allows up to 200, twice the per-category bound.
        if (t.GesamtSchwierigkeit < 0 || t.GesamtSchwierigkeit > 200)
            return grund("Gesamtschwierigkeit", t.GesamtSchwierigkeit);
    }
    return QString();
}
