/*
 * Converts a library bar between its fields and the 16000-byte record, and checks a loaded record
 * before use. schreiben and lesen walk the same layout in the same order: twelve 32-bit numbers,
 * the 52 two-byte kinds, all 121 element slots through TaktElement, then the reserve copied as it
 * is. alsBytes and ausBytes wrap them for QByteArray. fehlerGrund relies on benutzteElemente, so
 * only slots up to the first empty one are checked.
 */
#include "core/taktdaten.h"

using namespace satzbytes;

int TaktDaten::benutzteElemente() const
{
    int n = 0;
    // Slot 0 is skipped. n counts slots 1, 2, ... and stops at the first Nr of 0 or after slot 99,
    // so a full list gives 99 whatever slots 100..120 hold.
    while (n < MaxElemente && Element[static_cast<size_t>(n + 1)].Nr != 0)
        ++n;
    return n;
}

void TaktDaten::schreiben(char* z) const
{
    // This order must match the field list in lesen and the header offsets; ElementAnzahl sits at
    // 36, between GesamtSchwierigkeit and KuerzesteNote.
    const int32_t zahlen[12] = {Kennung, Laenge, Zaehler, Nenner, NotenSchwierigkeit, TriolenSchwierigkeit,
                                SynkopenSchwierigkeit, PausenSchwierigkeit, GesamtSchwierigkeit, ElementAnzahl,
                                KuerzesteNote, ZweiTakte};
    for (int i = 0; i < 12; ++i)
        schreibeLong(z + 4 * i, zahlen[i]);
    for (int i = 0; i < AnzahlArten; ++i)
        schreibeInteger(z + OffsetArten + 2 * i, Arten[static_cast<size_t>(i)]);
    // All 121 slots are written, slot 0 and those past 99 included, so a record that is read and
    // written again keeps them.
    for (int i = 0; i < AnzahlElemente; ++i)
        Element[static_cast<size_t>(i)].schreiben(z + OffsetElemente + i * TaktElement::Groesse);
    // The reserve bytes pass through unchanged, keeping whatever they held when read.
    std::memcpy(z + OffsetReserve, Reserve.data(), BreiteReserve);
}

void TaktDaten::lesen(const char* q)
{
    int32_t* felder[12] = {&Kennung, &Laenge, &Zaehler, &Nenner, &NotenSchwierigkeit, &TriolenSchwierigkeit,
                           &SynkopenSchwierigkeit, &PausenSchwierigkeit, &GesamtSchwierigkeit, &ElementAnzahl,
                           &KuerzesteNote, &ZweiTakte};
    for (int i = 0; i < 12; ++i)
        *felder[i] = leseLong(q + 4 * i);
    for (int i = 0; i < AnzahlArten; ++i)
        Arten[static_cast<size_t>(i)] = leseInteger(q + OffsetArten + 2 * i);
    for (int i = 0; i < AnzahlElemente; ++i)
        Element[static_cast<size_t>(i)].lesen(q + OffsetElemente + i * TaktElement::Groesse);
    std::memcpy(Reserve.data(), q + OffsetReserve, BreiteReserve);
}

QByteArray TaktDaten::alsBytes() const
{
    QByteArray b(Groesse, '\0');
    schreiben(b.data());
    return b;
}

bool TaktDaten::ausBytes(const QByteArray& bytes)
{
    if (bytes.size() != Groesse)
        return false;
    lesen(bytes.constData());
    return true;
}

QString TaktDaten::fehlerGrund() const
{
    auto grund = [](const QString& was, int32_t wert) { return was + QLatin1Char(' ') + QString::number(wert); };
    // Two bars of 8/4 are the longest the editor makes (96 ticks each).
    if (Laenge < 1 || Laenge > 192)
        return grund(QStringLiteral("Laenge"), Laenge);
    if (Zaehler < 1 || Zaehler > 24)
        return grund(QStringLiteral("Zaehler"), Zaehler);
    if (Nenner != 1 && Nenner != 2 && Nenner != 4 && Nenner != 8 && Nenner != 16)
        return grund(QStringLiteral("Nenner"), Nenner);
    // Only the used slots are checked. Their limits on Pos, Lang and end depend on Laenge, which
    // is why the bar fields are tested first.
    const int n = benutzteElemente();
    for (int i = 1; i <= n; ++i) {
        const TaktElement& e = Element[static_cast<size_t>(i)];
        const QString vor = QStringLiteral("Element %1: ").arg(i);
        if (e.Typ < 0 || e.Typ > 9)
            return grund(vor + QStringLiteral("Typ"), e.Typ);
        if (e.Untertyp < 0 || e.Untertyp > 10000)
            return grund(vor + QStringLiteral("Untertyp"), e.Untertyp);
        if (e.Pos < 0 || e.Pos > Laenge)
            return grund(vor + QStringLiteral("Pos"), e.Pos);
        if (e.Lang < 0 || e.Lang > Laenge)
            return grund(vor + QStringLiteral("Lang"), e.Lang);
        // Notes and rests carry the timing and must lie inside the bar; symbols may reach a
        // little past it but never beyond the tables of 200 ticks.
        const int32_t ende = e.Pos + e.Lang;
        // Example: in a bar of 48 ticks, a note at Pos 40 with Lang 12 ends at 52 and is refused.
        // A tie (Typ 6) at the same place passes, since only an end past 200 refuses a symbol.
        if ((e.Typ <= 1 && ende > Laenge) || ende > 200)
            return grund(vor + QStringLiteral("Ende"), ende);
        if (e.Tonhoehe < 0 || e.Tonhoehe > 4)
            return grund(vor + QStringLiteral("Tonhoehe"), e.Tonhoehe);
    }
    return QString();
}
