/*
 * Turns bar-editor element data into display text: a fixed-width type name, a length named by the
 * first note unit that divides it, a beat position and a padded name field. The functions keep no
 * state and do not depend on each other.
 */
#include "bareditor/textformen.h"

#include "platform/vb.h"

QString TypName(int32_t typ)
{
    switch (typ) {
    case 0:
        return QStringLiteral("Ton     ");
    case 1:
        return QStringLiteral("Pause   ");
    case 2:
        return QStringLiteral("Bildnote");
    case 3:
        return QStringLiteral("Balken  ");
    case 4:
    case 5:
    case 6:
        return QStringLiteral("free    ");
    default:
        return QString();
    }
}

QString LaengeAusgabe(int32_t laenge)
{
    struct Einheit {
        int32_t teiler;
        const char* text;
    };
    // Order matters: plain units are tried from whole note down before any triplet, so 36 gives 3
    // with "/4" and 16, which no plain unit divides, gives 1 with "/2-Triole".
    static constexpr Einheit einheiten[] = {
        {48, "/1"}, {24, "/2"}, {12, "/4"}, {6, "/8"}, {3, "/16"},
        {16, "/2-Triole"}, {8, "/4-Triole"}, {4, "/8-Triole"}, {2, "/16-Triole"},
    };
    for (const Einheit& e : einheiten)
        if (laenge % e.teiler == 0)
            return platform::strNumber(laenge / e.teiler) + QLatin1String(e.text);
    return platform::strNumber(laenge);
}

QString PositionsText(int32_t tick)
{
    // Tick 18 gives beat Int(1.5)+1 = 2 and 6 in the beat, hence "+.", and 0 left over modulo 6,
    // hence "--". Adding the modulus before the second % keeps negative ticks in 0..11 and 0..5.
    const int32_t schlag = platform::vbInt(tick / 12.0) + 1;
    const int32_t imSchlag = ((tick % 12) + 12) % 12;
    const int32_t sechzehntel = ((tick % 6) + 6) % 6;
    return platform::strNumber(schlag) + QLatin1Char('.')
        + (imSchlag >= 6 ? QStringLiteral("+.") : QStringLiteral("--."))
        + (sechzehntel > 0 ? QString::number(sechzehntel) : QStringLiteral("--"));
}

QString NamensFeld(const QString& name)
{
    if (name.size() > 25)
        return name.left(25);
    if (name.size() > 20)
        return name.leftJustified(25, QLatin1Char(' '));
    return name.leftJustified(30, QLatin1Char(' '));
}
