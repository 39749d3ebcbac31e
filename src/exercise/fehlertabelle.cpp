#include "exercise/fehlertabelle.h"

#include "core/taktdaten.h"
#include "platform/vb.h"

#include <algorithm>
#include <cmath>

Fehlertabelle::Fehlertabelle()
{
    FehlertabelleReset();
}

int Fehlertabelle::obergrenze(int laenge) const
{
    // A 4/4 bar uses indices up to 192 (two bars); longer bars need up to 4L so that the gap to
    // the virtual note and the copy before the first note never read stale entries.
    return std::min(kGroesse - 1, std::max(192, 4 * std::clamp(laenge, 0, kMaxLaenge)));
}

void Fehlertabelle::FehlertabelleReset(int laenge)
{
    const int bis = obergrenze(laenge);
    for (int i = 0; i < kGroesse; ++i)
        m_e[size_t(i)] = i <= bis ? FehlerEintrag{kNichtGesetzt, kNichtGesetzt, 0} : FehlerEintrag{};
    LetzteNote = 0;
}

void Fehlertabelle::FehlertabelleEintragen(int p)
{
    const int i = 2 * p;
    if (i < 0 || i >= kGroesse)
        return;
    at(i).Fehler = 0;
    at(i).Note = i;
    if (p > LetzteNote)
        LetzteNote = p;
}

void Fehlertabelle::FehlertabelleVervollstaendigen(int laenge, float f, const std::vector<int>& pausen)
{
    const int L = std::clamp(laenge, 1, kMaxLaenge);
    Laenge = L;
    Toleranz = std::min(12, platform::roundHalfEven(double(L - LetzteNote) * 2.0 / 3.0));

    // The first note (or rest) within the first L indices.
    int erste = L + 1;
    for (int i = 0; i <= L; ++i) {
        if (at(i).Fehler == 0) {
            erste = i;
            break;
        }
    }
    // A virtual note one bar after the first: hits there count for the first note of the next pass.
    FehlertabelleEintragen(platform::roundHalfEven(L + erste / 2.0));
    if (2 * L + erste < kGroesse)
        at(2 * L + erste).Note = erste;

    const int bis = obergrenze(L);
    int d = 0;
    int b = 0;
    for (int j = 0; j <= bis; j += 2) {
        if (at(j).Fehler != 0)
            continue;
        at(j).Vornote = j == 0 ? b : d;
        const int n = (j - d) / 2;
        if (n > 0) {
            const float c = float(4.0 / std::sqrt(double(n)) * double(f));
            const int32_t noteLinks = at(d).Note;
            const int32_t noteRechts = at(j).Note;
            // Right side first: the middle entry keeps the values of the left note.
            for (int k = 1; k <= n; ++k) {
                const int e = std::min<int>(kMaxFehler, platform::roundHalfEven(double(c) * k));
                at(j - k) = {e, noteRechts, d};
            }
            for (int k = 1; k <= n; ++k) {
                const int e = std::min<int>(kMaxFehler, platform::roundHalfEven(double(c) * k));
                at(d + k) = {e, noteLinks, b};
            }
        }
        if (j != 0)
            b = d;
        d = j;
    }

    // No note at the downbeat: the entries before the first note count as in the next bar.
    // The copy runs up to the first note itself: a mild factor rounds the error next to a note
    // down to 0, and stopping there would leave the rest of the gap assigned to no note.
    if (at(0).Fehler == kNichtGesetzt) {
        for (int j = 0; j < erste && j + 2 * L < kGroesse; ++j) {
            at(j).Fehler = at(j + 2 * L).Fehler;
            at(j).Note = at(j + 2 * L).Note;
            at(j).Vornote = 0;
        }
    }

    // Rests: a hit near a rest earns the full error and is charged to the note before it.
    for (int pos : pausen) {
        const int r = 2 * pos;
        int a = 0;
        for (int j = 0; j <= 2 * L; ++j) {
            if (at(j).Note == r) {
                at(j).Fehler = kMaxFehler;
                at(j).Note = at(j).Vornote;
                a = at(j).Vornote;
            }
            if (at(j).Vornote == r)
                at(j).Vornote = a;
        }
    }
}

bool Fehlertabelle::ausTakt(const TaktDaten& takt, float f)
{
    const int L = takt.Laenge;
    FehlertabelleReset(std::clamp(L, 0, kMaxLaenge));
    Laenge = 0;
    Toleranz = 0;
    if (L < 1 || L > kMaxLaenge)
        return false;
    std::vector<int> pausen;
    for (int k = 1; k < TaktDaten::AnzahlElemente; ++k) {
        const TaktElement& el = takt.Element[size_t(k)];
        if (el.Nr == 0)
            break;
        if (el.Typ != TaktElement::Ton && el.Typ != TaktElement::Pause)
            continue;
        // Positions outside the bar would index beyond the table.
        if (el.Pos < 0 || el.Pos > L)
            continue;
        FehlertabelleEintragen(el.Pos);
        if (el.Typ == TaktElement::Pause)
            pausen.push_back(el.Pos);
    }
    FehlertabelleVervollstaendigen(L, f, pausen);
    return true;
}

FehlerEintrag Fehlertabelle::eintrag(int i) const
{
    if (i < 0 || i >= kGroesse)
        return {};
    return m_e[size_t(i)];
}

int Fehlertabelle::index(int tick) const
{
    const int zweiL = 2 * std::max(1, Laenge);
    const int r = tick % zweiL;
    return r < 0 ? r + zweiL : r;
}

FehlerEintrag Fehlertabelle::nachschlagen(int tick) const
{
    if (Laenge <= 0)
        return {};
    return eintrag(index(tick));
}

int AnzahlDerNotenImTakt(const TaktDaten& takt)
{
    int n = 0;
    for (int k = 1; k < TaktDaten::AnzahlElemente; ++k) {
        const TaktElement& el = takt.Element[size_t(k)];
        if (el.Nr == 0)
            break;
        if (el.Typ == TaktElement::Ton)
            ++n;
    }
    return n;
}
