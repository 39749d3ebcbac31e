/*
 * Derives the counting syllable from a note's position and length in ticks. The position is folded
 * into one half of a two-bar bar, and both values are doubled in eighth-note bars. The position is
 * then split into beat b and offset f within the 12-tick beat, and the offset picks the rule. The
 * syllable strings come from the settings unless the caller passes them.
 */
#include "core/zaehlsilbe.h"

#include "platform/inidatei.h"
#include "platform/paths.h"
#include "platform/vb.h"

namespace {

QString N(int64_t k) { return QString::number(k); }

// Rounds toward negative infinity: floorDiv(-1, 12) is -1, where plain division gives 0.
int64_t floorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// The result lies in [0, b) for a positive b: mod(-3, 12) is 9, not -3.
int64_t mod(int64_t a, int64_t b)
{
    const int64_t r = a % b;
    return r < 0 ? r + b : r;
}

} // namespace

ZaehlSilben ZaehlSilben::ausEinstellungen()
{
    const QString datei = platform::settingsFile();
    const QString sektion = QStringLiteral("SpielfeldParameter");
    ZaehlSilben s;
    s.Und = platform::IniDatei::lesen(datei, sektion, QStringLiteral("Und"));
    s.Dann = platform::IniDatei::lesen(datei, sektion, QStringLiteral("Dann"));
    s.TaZahl = platform::IniDatei::lesen(datei, sektion, QStringLiteral("TaZahl"));
    s.TaUnd = platform::IniDatei::lesen(datei, sektion, QStringLiteral("TaUnd"));
    s.Ka = platform::IniDatei::lesen(datei, sektion, QStringLiteral("Ka"));
    return s;
}

QString ZaehlSilbe(int32_t position, int32_t length, int32_t denominator, int32_t twoBar, int32_t barLength)
{
    return ZaehlSilbe(position, length, denominator, twoBar, barLength, ZaehlSilben::ausEinstellungen());
}

QString ZaehlSilbe(int32_t position, int32_t length, int32_t denominator, int32_t twoBar, int32_t barLength,
                   const ZaehlSilben& silben)
{
    int64_t pos = position;
    int64_t len = length;
    // Both halves of a two-bar bar count alike.
    if (twoBar == 1) {
        // Half the bar, rounded half to even: barLength 96 gives 48, so position 60 counts as 12.
        // barLength 9 gives 4.
        const int64_t haelfte = platform::roundHalfEven(barLength / 2.0);
        if (haelfte > 0)
            pos = mod(pos, haelfte);
    }
    // In eighths an eighth counts as one beat of 12 ticks.
    if (denominator == 8) {
        pos *= 2;
        len *= 2;
    }
    const int64_t f = mod(pos, 12);
    const int64_t b = floorDiv(pos, 12);

    // On a beat, the loop adds beat i+1 while 12*i+1 <= len. So len 24 at position 0 gives "1,2",
    // and len 8 gives "1" followed by Und.
    if (f == 0) {
        if (len == 3)
            return silben.TaZahl.isEmpty() ? N(b + 1) : silben.TaZahl;
        if (len == 9)
            return N(b + 1) + silben.TaUnd;
        if (len == 12)
            return N(b + 1);
        QString t = N(b + 1);
        for (int64_t i = 1; i < 12 && 12 * i + 1 <= len; ++i)
            t += QLatin1Char(',') + N(b + i + 1);
        if (len == 8)
            t += silben.Und;
        return t;
    }
    // Half beat, e.g. position 18 with len 18: naechster = floorDiv(24, 12) + 1 = 3. The loop
    // needs 24 <= 12, so the result is Und followed by "3".
    if (f == 6) {
        if (len == 3)
            return silben.TaUnd;
        if (len <= 6)
            return silben.Und;
        const int64_t naechster = floorDiv(pos + 6, 12) + 1;
        QString t = silben.Und + N(naechster);
        for (int64_t i = 1; i < 12 && (i + 1) * 12 <= len - 6; ++i)
            t += QLatin1Char(',') + N(naechster + i);
        return t;
    }
    // Second or fourth sixteenth: position 3 with len 9 ends on a beat, giving Ka, then "," and
    // floorDiv(12, 12) = 1.
    if (f == 3 || f == 9) {
        if (len == 3)
            return silben.Ka;
        if (mod(pos + len, 12) == 0)
            return silben.Ka + QLatin1Char(',') + N(floorDiv(pos + len, 12));
        return silben.Ka + QLatin1Char(',') + silben.Und;
    }
    if (f == 4 && len == 4)
        return silben.Und;
    if (f == 8 && len == 4)
        return silben.Dann;
    if (f == 4 && len == 8)
        return silben.Und + silben.Dann;
    if (f == 8 && (len == 8 || len == 16))
        return silben.Dann + N(floorDiv(pos + 4, 12) + 1);
    // Every other offset and length pair has no syllable.
    return QString();
}
