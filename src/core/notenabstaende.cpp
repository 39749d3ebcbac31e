/*
 * Lays out the picture notes of a bar: NotenAbstaendeBerechnen collects each note's tick and
 * length into the ordered list, adds the bar end (and the middle of a two-bar bar), then replaces
 * every length by an x position, which NotenPositionSuchen later reads back by tick.
 */
#include "core/notenabstaende.h"

#include "platform/vb.h"

#include <algorithm>
#include <cmath>

int NotenAbstandsListe::hinzufuegen(int32_t tick, int32_t wert)
{
    auto it = std::upper_bound(m_eintraege.begin(), m_eintraege.end(), tick,
                               [](int32_t t, const NotenAbstand& e) { return t < e.tick; });
    it = m_eintraege.insert(it, NotenAbstand{tick, wert});
    return static_cast<int>(it - m_eintraege.begin());
}

void NotenAbstaendeBerechnen(const TaktDaten& bar, NotenAbstandsListe& list, int32_t twoBar, int32_t width)
{
    list.leeren();
    for (int i = 1; i <= TaktDaten::MaxElemente; ++i) {
        const TaktElement& e = bar.Element[static_cast<size_t>(i)];
        if (e.Nr == 0)
            break;
        if (e.Typ == TaktElement::Bildnote)
            list.hinzufuegen(e.Pos, e.Lang);
    }
    if (list.anzahl() > 1 && twoBar == 1) {
        // The bar line between the two halves takes a short gap of its own.
        const int32_t mitte = platform::roundHalfEven(bar.Laenge / 2.0 - 1.0);
        const int k = list.hinzufuegen(mitte, 4);
        if (k > 0)
            list[k - 1].wert = 12;
    }
    list.hinzufuegen(bar.Laenge, 0);

    std::vector<double> x(static_cast<size_t>(list.anzahl()), 0.0);
    // Each x is the previous x plus the root of 15000 times the previous length, rounded: a length
    // of 480 adds 2683.
    for (int k = 1; k < list.anzahl(); ++k) {
        const double vorher = std::max<int32_t>(0, list[k - 1].wert); // a negative length adds no gap
        x[static_cast<size_t>(k)] =
            platform::roundHalfEven(x[static_cast<size_t>(k - 1)] + std::sqrt(vorher * 15000.0));
    }
    double skala = 1.5;
    // Only width 10000 keeps 1.5; otherwise the scale shrinks so the last x fits, e.g. width 9000
    // with a last x of 6000 gives 7950 / 6050, about 1.31.
    if (width != 10000)
        skala = std::min(1.5, (width - 1050.0) / (x.back() + 50.0));
    for (int k = 0; k < list.anzahl(); ++k) {
        const int32_t gerundet = platform::roundHalfEven(x[static_cast<size_t>(k)] * skala);
        // Snaps to a multiple of 30: 4024 gives (4024 + 14) / 30 = 134.6, whole part 134, so 4020.
        list[k].wert = platform::vbInt((gerundet + 14) / 30.0) * 30;
    }
}

std::optional<int32_t> NotenPositionSuchen(const NotenAbstandsListe& list, int32_t tick)
{
    if (list.anzahl() < 2)
        return std::nullopt;
    for (const NotenAbstand& e : list.eintraege())
        if (e.tick == tick)
            return e.wert;
    return std::nullopt;
}
