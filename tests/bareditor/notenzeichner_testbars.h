/*
 * Builds a fixed map of six bar records keyed by id and wires a Notenzeichner to it. The bar
 * source copies a record out of the map by id and reports false for an id it lacks. The kind
 * reader maps a kind number to a name and a number, and the syllable reader numbers each quarter
 * from 1. einrichten fills the map and installs all three readers; the bar source captures the map
 * by reference, so the map must live as long as the drawer reads from it.
 */
#pragma once
// A small fake bar source and catalogue for the notation drawing and window tests.
#include "bareditor/notenzeichner.h"

#include <initializer_list>
#include <map>

namespace testbars {

constexpr int32_t kVierViertel = 10001;  // four quarter notes at step 2
constexpr int32_t kTiefUndPause = 10002; // quarter at step 0, rest at step 0, stemmed head, quarter
constexpr int32_t kBalken = 10003;       // two beamed heads, three quarters
constexpr int32_t kZweiTakte = 10004;    // two-bar record 8/4 of eight quarters
constexpr int32_t kUnsinn = 10005;       // elements past tick 99, bad steps, unknown kinds, a backward tie
constexpr int32_t kBreit = 10006;        // 4/4 of sixteen sixteenth heads: a wide bar

// One element as written into a record: typ and art go to Typ and Untertyp, pos is the start tick,
// lang the length in ticks and stufe the pitch step.
struct El { int32_t typ, art, pos, lang, stufe; };

// Elements fill Element in list order from index 1, each with Nr equal to its index. Four elements
// give indices 1..4 and ElementAnzahl 4. Nenner is always 4; zwei stays 0 unless the caller passes
// a value.
inline TaktDaten takt(int32_t id, int32_t zaehler, int32_t laenge, std::initializer_list<El> els, int32_t zwei = 0)
{
    TaktDaten t;
    t.Kennung = id;
    t.Zaehler = zaehler;
    t.Nenner = 4;
    t.Laenge = laenge;
    t.ZweiTakte = zwei;
    int i = 1;
    for (const El& e : els) {
        TaktElement& x = t.Element[static_cast<size_t>(i)];
        x.Nr = i;
        x.Typ = e.typ;
        x.Untertyp = e.art;
        x.Pos = e.pos;
        x.Lang = e.lang;
        x.Tonhoehe = e.stufe;
        ++i;
    }
    // i ends one past the last filled index, so the count is i - 1; an empty list gives 0.
    t.ElementAnzahl = i - 1;
    return t;
}

inline std::map<int32_t, TaktDaten> alle()
{
    std::map<int32_t, TaktDaten> m;
    // Quarters are 12 ticks long, so four of them fill the length of 48.
    m[kVierViertel] = takt(kVierViertel, 4, 48, {{2, 2001, 0, 12, 2}, {2, 2001, 12, 12, 2}, {2, 2001, 24, 12, 2},
                                                 {2, 2001, 36, 12, 2}});
    m[kTiefUndPause] = takt(kTiefUndPause, 4, 48, {{2, 2001, 0, 12, 0}, {2, 2010, 12, 12, 0}, {2, 2020, 24, 12, 2},
                                                   {2, 2001, 36, 12, 2}});
    m[kBalken] = takt(kBalken, 4, 48, {{2, 2020, 0, 6, 2}, {2, 2020, 6, 6, 2}, {3, 3001, 0, 6, 0},
                                       {2, 2001, 12, 12, 2}, {2, 2001, 24, 12, 2}, {2, 2001, 36, 12, 2}});
    // Eight quarters fill 96 ticks; the trailing 1 sets ZweiTakte.
    m[kZweiTakte] = takt(kZweiTakte, 8, 96, {{2, 2001, 0, 12, 2}, {2, 2001, 12, 12, 2}, {2, 2001, 24, 12, 2},
                                             {2, 2001, 36, 12, 2}, {2, 2001, 48, 12, 2}, {2, 2001, 60, 12, 2},
                                             {2, 2001, 72, 12, 2}, {2, 2001, 84, 12, 2}}, 1);
    // Kind 2999 and type 9 have no entry in art, the fourth element starts at tick 120, past the
    // length of 48, and the second has step 9.
    m[kUnsinn] = takt(kUnsinn, 4, 48, {{2, 2020, 0, 12, 2}, {2, 2020, 12, 12, 9}, {2, 2999, 24, 12, 2},
                                       {2, 2001, 120, 12, 2}, {9, 9001, 0, 12, 2}, {6, 6001, 12, 5, 2}});
    // Sixteen heads 3 ticks apart fill 48 ticks, with steps cycling 1, 2, 3, 4 within each
    // quarter.
    std::initializer_list<El> sechzehntel = {
        {2, 2020, 0, 3, 1}, {2, 2020, 3, 3, 2}, {2, 2020, 6, 3, 3}, {2, 2020, 9, 3, 4},
        {2, 2020, 12, 3, 1}, {2, 2020, 15, 3, 2}, {2, 2020, 18, 3, 3}, {2, 2020, 21, 3, 4},
        {2, 2020, 24, 3, 1}, {2, 2020, 27, 3, 2}, {2, 2020, 30, 3, 3}, {2, 2020, 33, 3, 4},
        {2, 2020, 36, 3, 1}, {2, 2020, 39, 3, 2}, {2, 2020, 42, 3, 3}, {2, 2020, 45, 3, 4}};
    m[kBreit] = takt(kBreit, 4, 48, sechzehntel);
    return m;
}

// Unknown kinds fall to the default case and return an empty name with 0; only the head kind 2020
// gets -1.
inline std::pair<QString, int32_t> art(int32_t a)
{
    switch (a) {
    case 2001: return {QStringLiteral("Viertel"), 0};
    case 2002: return {QStringLiteral("Halbe"), 0};
    case 2010: return {QStringLiteral("Viertel Pause"), 0};
    case 2020: return {QStringLiteral("Kopf"), -1};
    case 3001: return {QStringLiteral("Balken"), 0};
    case 6001: return {QStringLiteral("Bogen"), 0};
    default: return {};
    }
}

inline void einrichten(Notenzeichner& z, std::map<int32_t, TaktDaten>& bars)
{
    bars = alle();
    z.setTaktQuelle([&bars](TaktDaten& t, int32_t id) {
        auto it = bars.find(id);
        if (it == bars.end())
            return false;
        t = it->second;
        return true;
    });
    z.setArtLeser(&art);
    // The syllable text is the quarter number: tick 0 gives "1", tick 36 gives "4".
    z.setSilbenLeser([](int32_t pos, int32_t, int32_t, int32_t, int32_t) { return QString::number(pos / 12 + 1); });
    z.Seitenbreite = 200;
    z.Seitenhoehe = 280;
    z.Zoomteiler = 4;
}

} // namespace testbars
