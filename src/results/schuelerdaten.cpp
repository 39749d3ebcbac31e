/*
 * Reads and writes the known fields of both record types in their kept bytes and leaves every
 * other byte as it was read; tagesnummer gives the day numbers both records store.
 */
#include "results/schuelerdaten.h"

#include "core/spieltakt.h"
#include "platform/codepage.h"
#include "platform/vb.h"

namespace results {

// Counted from 30 December 1899, so 31 December 1899 gives 1 and earlier dates give negative
// numbers.
int32_t tagesnummer(const QDate& datum) { return int32_t(QDate(1899, 12, 30).daysTo(datum)); }

bool SchuelerDaten::benannt() const
{
    // On the bytes: every walk over the list asks this for each pupil.
    if (bytes.at(0) == '\0')
        return false;
    // The scan ends at 30 bytes or at the first NUL, so a field of only blanks, or of blanks
    // followed by NUL, counts as unnamed.
    for (int i = 0; i < BreiteName && bytes.at(i) != '\0'; ++i)
        if (bytes.at(i) != ' ')
            return true;
    return false;
}

bool SchuelerDaten::beginntMit(const char* anfang) const
{
    int i = 0;
    while (i < BreiteName && bytes.at(i) == ' ')
        ++i;
    // An empty prefix always matches, and a prefix that runs past the 30-byte field fails.
    for (; *anfang; ++anfang, ++i)
        if (i >= BreiteName || bytes.at(i) != *anfang)
            return false;
    return true;
}

QString SchuelerDaten::name() const
{
    QByteArray feld = bytes.left(BreiteName);
    const qsizetype nul = feld.indexOf('\0');
    if (nul >= 0)
        feld.truncate(nul);
    return platform::trimBlanks(platform::fromCodePage(feld));
}

void SchuelerDaten::setName(const QString& text)
{
    // Composed form first, so a typed "ü" is one character of the code page.
    QByteArray feld = platform::toCodePage(text.normalized(QString::NormalizationForm_C)).left(BreiteName);
    // Only the first 30 bytes are replaced, and a shorter encoding is padded with blanks, so a
    // name stored here never contains NUL.
    feld.append(QByteArray(BreiteName - feld.size(), ' '));
    bytes.replace(0, BreiteName, feld);
}

int32_t SchuelerDaten::datum() const { return satzbytes::leseLong(bytes.constData() + OffsetDatum); }

void SchuelerDaten::setDatum(int32_t tag) { satzbytes::schreibeLong(bytes.data() + OffsetDatum, tag); }

int32_t ErgebnisDaten::datum() const { return satzbytes::leseLong(bytes.constData()); }

void ErgebnisDaten::setDatum(int32_t tag) { satzbytes::schreibeLong(bytes.data(), tag); }

int32_t ErgebnisDaten::ergebnis(int stufe) const
{
    if (stufe < 0 || stufe >= Stufen)
        return 0;
    // Level 20 takes bytes 84 to 87, and the reserved text follows at 88.
    return satzbytes::leseLong(bytes.constData() + 4 + 4 * stufe);
}

void ErgebnisDaten::setErgebnis(int stufe, int32_t wert)
{
    if (stufe >= 0 && stufe < Stufen)
        satzbytes::schreibeLong(bytes.data() + 4 + 4 * stufe, wert);
}

} // namespace results
