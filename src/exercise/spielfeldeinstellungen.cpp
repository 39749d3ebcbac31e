/*
 * Clamps a setting into its range; a value outside it is logged only when the range asks for that.
 */
#include "exercise/spielfeldeinstellungen.h"

#include <algorithm>

int einstellungImBereich(const Einstellungsbereich& bereich, int wert,
                         const std::function<void(const QString& text, int wichtigkeit)>& protokoll)
{
    if (wert >= bereich.unten && wert <= bereich.oben)
        return wert;
    // Example: Spielstufe 25 becomes 20 with a log line; AnzahlVersuche 7 becomes 5 silently.
    const int neu = std::clamp(wert, bereich.unten, bereich.oben);
    if (bereich.melden && protokoll)
        protokoll(QStringLiteral("spielform einstellung ausserhalb: %1 %2 -> %3")
                      .arg(QLatin1String(bereich.schluessel)).arg(wert).arg(neu),
                  0);
    return neu;
}
