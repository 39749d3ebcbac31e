// The error table, the hit records with folding and the second-hit rule, the pass evaluation and
// the pass decision, as tables of cases; scripted runs of whole passes.
#include "exercise/fehlertabelle.h"
#include "exercise/rundenauswertung.h"
#include "platform/units.h"
#include "scoring_lauf.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct TabellenFall {
    int index;
    int fehler;
    int note;
    int vornote;
};

void pruefeTabelle(const Fehlertabelle& t, const std::vector<TabellenFall>& faelle, const char* name)
{
    for (const auto& f : faelle) {
        const FehlerEintrag e = t.eintrag(f.index);
        EXPECT_EQ(e.Fehler, f.fehler) << name << " index " << f.index;
        EXPECT_EQ(e.Note, f.note) << name << " index " << f.index;
        if (f.vornote >= 0) {
            EXPECT_EQ(e.Vornote, f.vornote) << name << " index " << f.index;
        }
    }
}

} // namespace

TEST(ErrorTable, FourQuartersToleranceAndQuarterGap)
{
    Fehlertabelle t;
    t.FehlertabelleReset();
    for (int p : {0, 12, 24, 36})
        t.FehlertabelleEintragen(p);
    EXPECT_EQ(t.LetzteNote, 36);
    t.FehlertabelleVervollstaendigen(48, 1.0f, {});
    EXPECT_EQ(t.Toleranz, 8);  // nearest((48 - 36) * 2 / 3)
    // Quarter gap (n = 12): nearest(4 / sqrt(12) * k), the middle (13.9) with the left note.
    pruefeTabelle(t,
                  {
                      {0, 0, 0, 0},
                      {1, 1, 0, 0},
                      {2, 2, 0, -1},
                      {4, 5, 0, -1},
                      {10, 12, 0, -1},
                      {12, 14, 0, -1},   // middle: left note
                      {13, 13, 24, 0},   // right half counts for the next note, Vornote = left note
                      {23, 1, 24, 0},
                      {24, 0, 24, 0},
                      {48, 0, 48, 24},
                      {60, 14, 48, 24},  // middle of the third gap, Vornote b
                      {72, 0, 72, 48},
                      {94, 2, 0, 72},    // before the next downbeat: the first note, one bar on
                      {96, 0, 0, 72},    // the virtual note stands for index 0
                  },
                  "quarters");
    EXPECT_EQ(t.nachschlagen(-2).Note, 0);
    EXPECT_EQ(t.nachschlagen(-2).Fehler, 2);
    EXPECT_EQ(t.index(-2), 94);
    EXPECT_EQ(t.index(96 + 5), 5);
}

TEST(ErrorTable, EighthGapsAreSteeper)
{
    // Eight eighths: n = 6, the middle reaches nearest(4 * sqrt(6)) = 10 (9.8 f).
    std::vector<std::pair<int, int>> el;
    for (int p = 0; p < 48; p += 6)
        el.push_back({p, 0});
    Fehlertabelle t;
    ASSERT_TRUE(t.ausTakt(taktMit(48, el), 1.0f));
    EXPECT_EQ(t.Toleranz, 4);  // nearest((48 - 42) * 2 / 3)
    pruefeTabelle(t, {{1, 2, 0, -1}, {3, 5, 0, -1}, {6, 10, 0, -1}, {7, 8, 12, -1}, {12, 0, 12, 0}}, "eighths");

    // The strictness factor scales the slope; the error stops at 20.
    Fehlertabelle streng;
    ASSERT_TRUE(streng.ausTakt(vierViertel(), 1.5f));
    EXPECT_EQ(streng.eintrag(12).Fehler, 20);  // nearest(20.78) capped
    EXPECT_EQ(streng.eintrag(1).Fehler, 2);    // nearest(1.73)
    Fehlertabelle mild;
    ASSERT_TRUE(mild.ausTakt(vierViertel(), 0.5f));
    EXPECT_EQ(mild.eintrag(12).Fehler, 7);     // nearest(6.93)
}

TEST(ErrorTable, RestsAreChargedToTheNoteBefore)
{
    // Note 0, rest 12, notes 24 and 36: everything assigned to the rest earns 20 and counts for
    // note 0; the note after the rest takes note 0 as the one before it.
    Fehlertabelle t;
    ASSERT_TRUE(t.ausTakt(taktMit(48, {{0, 0}, {12, 1}, {24, 0}, {36, 0}}), 1.0f));
    pruefeTabelle(t,
                  {
                      {11, 13, 0, -1},
                      {13, 20, 0, -1},
                      {24, 20, 0, -1},
                      {36, 20, 0, -1},
                      {37, 13, 48, 0},
                      {48, 0, 48, 0},
                  },
                  "rest");

    // A bar beginning with a rest: nothing is copied from one bar later; hits there earn 20.
    Fehlertabelle r;
    ASSERT_TRUE(r.ausTakt(taktMit(48, {{0, 1}, {12, 0}, {24, 0}, {36, 0}}), 1.0f));
    EXPECT_EQ(r.eintrag(0).Fehler, 20);
    EXPECT_EQ(r.eintrag(5).Fehler, 20);
    EXPECT_EQ(r.eintrag(94).Fehler, 20);
}

TEST(ErrorTable, NoNoteAtTheDownbeatCopiesFromOneBarLater)
{
    // Notes at 12, 24, 36: the first note is index 24, the virtual note lies at 120 (position 60).
    Fehlertabelle t;
    ASSERT_TRUE(t.ausTakt(taktMit(48, {{12, 0}, {24, 0}, {36, 0}}), 1.0f));
    EXPECT_EQ(t.eintrag(120).Fehler, 0);
    EXPECT_EQ(t.eintrag(120).Note, 24);
    pruefeTabelle(t,
                  {
                      {0, 20, 72, 0},   // the middle of the long gap: the last note of the bar
                      {22, 2, 24, 0},   // just before the first note: that note
                      {24, 0, 24, 0},
                  },
                  "upbeat");
}

TEST(ErrorTable, EveryEntryOfTheBarIsSetWhateverTheFactor)
{
    // Bars without a note at the downbeat: a mild factor rounds the error next to a note down
    // to 0, which must not end the copy from one bar later early.
    struct Fall {
        const char* name;
        std::vector<std::pair<int, int>> elemente;
    };
    const Fall faelle[] = {
        {"half-bar upbeat", {{24, 0}, {36, 0}}},
        {"one late note", {{36, 0}}},
        {"quarter upbeat", {{12, 0}, {24, 0}, {36, 0}}},
        {"rest first", {{0, 1}, {24, 0}, {36, 0}}},
    };
    for (const auto& fall : faelle) {
        const TaktDaten takt = taktMit(48, fall.elemente);
        for (float f : {0.5f, 0.75f, 1.0f, 1.5f}) {
            Fehlertabelle t;
            ASSERT_TRUE(t.ausTakt(takt, f));
            for (int i = 0; i < 96; ++i) {
                const FehlerEintrag e = t.eintrag(i);
                EXPECT_NE(e.Fehler, Fehlertabelle::kNichtGesetzt) << fall.name << " f " << f << " index " << i;
                EXPECT_NE(e.Note, Fehlertabelle::kNichtGesetzt) << fall.name << " f " << f << " index " << i;
            }
        }
    }
    // Half-bar upbeat at the mildest factor: just after the downbeat the hit counts for the
    // first note as one bar later (the middle of the long gap belongs to the last note).
    Fehlertabelle t;
    ASSERT_TRUE(t.ausTakt(taktMit(48, {{24, 0}, {36, 0}}), 0.5f));
    EXPECT_EQ(t.eintrag(1).Note, t.eintrag(97).Note);
    EXPECT_EQ(t.eintrag(1).Fehler, t.eintrag(97).Fehler);
    EXPECT_EQ(t.eintrag(47).Note, 48);
    EXPECT_EQ(t.eintrag(47).Fehler, 0);  // nearest(0.41): the mild slope
}

TEST(ErrorTable, UnusableLengthAndLongBars)
{
    Fehlertabelle t;
    TaktDaten leer = vierViertel();
    leer.Laenge = 0;
    EXPECT_FALSE(t.ausTakt(leer, 1.0f));
    EXPECT_EQ(t.nachschlagen(10).Fehler, Fehlertabelle::kNichtGesetzt);

    // 12/4 (L 144): indices beyond 192 are part of the bar and must be filled.
    std::vector<std::pair<int, int>> el;
    for (int p = 0; p < 144; p += 12)
        el.push_back({p, 0});
    ASSERT_TRUE(t.ausTakt(taktMit(144, el), 1.0f));
    EXPECT_EQ(t.eintrag(264).Fehler, 0);
    EXPECT_EQ(t.eintrag(265).Fehler, 1);
    EXPECT_EQ(t.eintrag(287).Fehler, 1);
    EXPECT_EQ(t.eintrag(287).Note, 0);
}

TEST(Scoring, MarkerColours)
{
    struct Fall { int fehler; uint32_t bgr; };
    const Fall faelle[] = {
        {0, 0x00FF00}, {1, 0x00FF00}, {2, 0x00FFAA}, {3, 0x00FFAA}, {4, 0x00AAAA}, {5, 0x00AAAA},
        {6, 0x00AAFF}, {7, 0x00AAFF}, {8, 0x007788}, {9, 0x007788}, {10, 0x0055BB}, {12, 0x0055BB},
        {13, 0x0033DD}, {15, 0x0033DD}, {16, 0x0000FF}, {20, 0x0000FF}, {199, 0x0000FF}, {-1, 0x0000FF},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(Rundenauswertung::markerFarbe(f.fehler), f.bgr) << f.fehler;
    // Blue in the high byte: red is &H0000FF.
    EXPECT_EQ(platform::bgrToColor(Rundenauswertung::markerFarbe(20)), QColor(255, 0, 0));
    EXPECT_EQ(platform::bgrToColor(Rundenauswertung::markerFarbe(2)), QColor(170, 255, 0));
}

namespace {

// A model on a 4/4 quarter bar with pass 0 open (as after the start of a cycle).
struct Modell {
    Passzustand z;
    int naechste = 0;
    Rundenauswertung w{z, [this] {
                           Rundenauswertung::Umfeld u;
                           u.Testen_Click = [this] { ++naechste; };
                           return u;
                       }()};
    explicit Modell(TaktDaten takt = vierViertel(), float f = 1.0f)
    {
        z.Bewertungsfaktor = f;
        z.AnzahlVersuche = 3;
        z.AnzahlVersucheMin = 2;
        w.taktGeladen(takt);
        w.maxPunkteNeuerTakt(takt.GesamtSchwierigkeit);
        z.RundeNr = 0;
        z.SchussInRunde = -1;
        w.LetzteRundeMitSchuss = 0;
    }
};

} // namespace

TEST(Scoring, FoldingOfHitTicks)
{
    struct Fall {
        int letzter;  // tick of the previous hit of the pass
        int tick;
        int gefaltet;
        bool neuerDurchgang;
    };
    // T 96, Toleranz 8.
    const Fall faelle[] = {
        {0, 24, 24, false},
        {40, 30, 30, true},    // earlier than the previous hit: a new pass
        {0, 88, 88, false},    // T - a is still this pass
        {0, 89, -7, true},     // early hit of the next pass
        {0, 94, -2, true},
        {50, -17, 79, false},  // below -2a: a late hit of the bar that just ended
        {0, -16, -16, true},   // -16 is not below -2a but below the previous hit
    };
    for (const auto& f : faelle) {
        Modell m;
        m.w.LetzterSchuss = f.letzter;
        m.w.SchussEintragen(f.tick);
        EXPECT_EQ(m.w.satz(0).Tick, f.gefaltet) << f.tick;
        EXPECT_EQ(m.z.RundeNr, f.neuerDurchgang ? 1 : 0) << f.tick;
        EXPECT_EQ(m.w.LetzterSchuss, f.gefaltet);
    }
}

TEST(Scoring, SecondHitRule)
{
    // Two hits on the same note: the worse one turns red with 20; equal: the new one.
    {
        Modell m;
        m.w.SchussEintragen(2);
        m.w.SchussEintragen(3);
        EXPECT_EQ(m.w.satz(0).Fehler, 2);
        EXPECT_EQ(m.w.satz(1).Fehler, 20);
        EXPECT_EQ(m.w.marker(1).farbe, 0x0000FFu);
        EXPECT_EQ(m.w.marker(0).farbe, 0x00FFAAu);
    }
    {
        Modell m;
        m.w.SchussEintragen(5);  // error 6
        m.w.SchussEintragen(6);  // error 7, the same note: the worse one
        EXPECT_EQ(m.w.satz(0).Fehler, 6);
        EXPECT_EQ(m.w.satz(1).Fehler, 20);
    }
    {
        Modell m;
        m.w.SchussEintragen(8);  // error 9
        m.w.SchussEintragen(9);  // error 10
        EXPECT_EQ(m.w.satz(0).Fehler, 9);
        EXPECT_EQ(m.w.satz(1).Fehler, 20);
        Modell n;
        n.w.SchussEintragen(4);  // error 5
        n.w.SchussEintragen(4);  // equal: the new one
        EXPECT_EQ(n.w.satz(0).Fehler, 5);
        EXPECT_EQ(n.w.satz(1).Fehler, 20);
        Modell o;
        o.w.SchussEintragen(3);  // error 3
        o.w.SchussEintragen(1);  // earlier than the previous: a new pass, no rule
        EXPECT_EQ(o.w.satz(1).Fehler, 1);
    }
    // A skipped note: the hit after the gap gets 20.
    {
        Modell m;
        m.w.SchussEintragen(0);
        m.w.SchussEintragen(49);  // note 48, Vornote 24 > 0
        EXPECT_EQ(m.w.satz(1).Note, 48);
        EXPECT_EQ(m.w.satz(1).Fehler, 20);
        Modell n;
        n.w.SchussEintragen(0);
        n.w.SchussEintragen(25);  // the next note: no penalty
        EXPECT_EQ(n.w.satz(1).Fehler, 1);
    }
}

TEST(Scoring, PassEvaluation)
{
    struct Fall {
        const char* name;
        std::vector<int> ticks;  // hits of pass 0
        float f;
        int summe;
        uint32_t farbe;  // colour of the sum box afterwards
    };
    // MaxPunkte 200 at f 1 (difficulty 40), P 170, N 4. The box colour changes only at or below
    // two thirds of P: light red above a third, white below.
    const uint32_t vorher = 0x123456;
    const Fall faelle[] = {
        {"perfect", {0, 24, 48, 72}, 1.0f, 200, vorher},
        {"three ticks late", {3, 27, 51, 75}, 1.0f, 140, vorher},  // E 12, v 0.3
        {"missed note", {0, 24, 48}, 1.0f, 150, vorher},           // E 10, v 0.25
        {"two missed", {0, 24}, 1.0f, 100, 0x7777FF},              // E 20, v 0.5
        {"extra hit", {0, 24, 48, 72, 73}, 1.0f, 50, 0xFFFFFF},    // second hit 20 + 10 repeat
        {"empty", {}, 1.0f, 0, 0xFFFFFF},
        {"empty mild", {}, 0.5f, 35, 0xFFFFFF},  // (1 - 0.75) * floor(sqrt(0.5) * 200)
    };
    for (const auto& f : faelle) {
        Modell m(vierViertel(), f.f);
        m.z.SummenfensterFarbe = vorher;
        for (int t : f.ticks)
            m.w.SchussEintragen(t);
        const Passergebnis e = m.w.RundeAuswerten(1);
        EXPECT_EQ(e.Summe, f.summe) << f.name;
        EXPECT_EQ(m.z.Summenfenster, QString::number(f.summe)) << f.name;
        EXPECT_EQ(m.z.SummenfensterFarbe, f.farbe) << f.name;
    }
}

TEST(Scoring, AnExtraHitNeverRaisesThePoints)
{
    // All notes hit exactly, then the same pass with one extra hit at every tick of the pass:
    // never more points than without it, never more than the maximum.
    struct Fall {
        const char* name;
        std::vector<std::pair<int, int>> elemente;
    };
    const Fall faelle[] = {
        {"half-bar upbeat", {{24, 0}, {36, 0}}},
        {"quarter upbeat", {{12, 0}, {24, 0}, {36, 0}}},
        {"rest first", {{0, 1}, {24, 0}, {36, 0}}},
        {"four quarters", {{0, 0}, {12, 0}, {24, 0}, {36, 0}}},
    };
    for (const auto& fall : faelle) {
        const TaktDaten takt = taktMit(48, fall.elemente, 18);
        std::vector<int> noten;
        for (const auto& [pos, typ] : fall.elemente)
            if (typ == 0)
                noten.push_back(2 * pos);
        for (float f : {0.5f, 1.0f, 1.5f}) {
            Modell genau(takt, f);
            for (int t : noten)
                genau.w.SchussEintragen(t);
            const int ohne = genau.w.RundeAuswerten(1).Summe;
            EXPECT_EQ(ohne, genau.z.MaxPunkte) << fall.name << " f " << f;
            const int bis = 96 - genau.w.tabelle().Toleranz;  // later ticks open the next pass
            for (int extra = 0; extra <= bis; ++extra) {
                Modell m(takt, f);
                std::vector<int> ticks = noten;
                ticks.insert(std::upper_bound(ticks.begin(), ticks.end(), extra), extra);
                for (int t : ticks)
                    m.w.SchussEintragen(t);
                ASSERT_EQ(m.z.RundeNr, 0);
                const Passergebnis e = m.w.RundeAuswerten(1);
                // The penalty adds to the errors of the hits, never takes from them.
                int fehler = 0;
                for (int i = 0; i < m.w.satzAnzahl(); ++i)
                    fehler += m.w.satz(i).Fehler;
                EXPECT_GE(e.Fehlersumme[0], fehler) << fall.name << " f " << f << " extra " << extra;
                EXPECT_LE(e.Punkte[0], double(m.z.MaxPunkte)) << fall.name << " f " << f << " extra " << extra;
                EXPECT_LE(e.Summe, ohne) << fall.name << " f " << f << " extra " << extra;
            }
        }
    }
}

TEST(Scoring, WeightedMeanOfPasses)
{
    Modell m;
    for (int t : {0, 24, 48, 72})
        m.w.SchussEintragen(t);  // pass 0: 200
    m.w.SchussEintragen(0);      // earlier than the previous hit: pass 1
    EXPECT_EQ(m.z.RundeNr, 1);
    const Passergebnis e = m.w.RundeAuswerten(2);
    // Pass 1 has one hit: E = 0 + 30 (three notes missed) -> v 0.75 -> 50.
    EXPECT_DOUBLE_EQ(e.Punkte[0], 200.0);
    EXPECT_DOUBLE_EQ(e.Punkte[1], 50.0);
    // Weights 5 and 6: M = 1300 / 11 = 118.2.
    EXPECT_EQ(e.Summe, 118);
    EXPECT_EQ(m.z.Summenfenster, "118");
}

TEST(Scoring, EarlyPassAndEndOfCycle)
{
    struct Fall {
        int rundeNr;              // passes evaluated at the first hit of the next pass
        bool kalibrierung;
        std::array<int, 4> spaet; // ticks late per note in every pass (MaxPunkte 200, P 170)
        bool naechsterTakt;
    };
    // Versuche 3, VersucheMin 2: after 2 passes 86 % of P (146.2), after 3 passes 65 % (110.5).
    // A pass scores 200 - 5 E.
    const Fall faelle[] = {
        {1, false, {0, 0, 0, 0}, false},  // below the minimum number of passes
        {2, false, {3, 3, 2, 2}, true},   // E 10: 150 > 146.2
        {2, false, {3, 3, 3, 3}, false},  // E 12: 140
        {2, true, {0, 0, 0, 0}, false},   // calibration: never early
        {3, false, {3, 3, 3, 3}, true},   // end of cycle: 140 > 110.5
        {3, false, {4, 4, 4, 4}, false},  // E 20: 100
        {3, true, {0, 0, 0, 0}, true},
    };
    for (const auto& f : faelle) {
        Modell m;
        m.z.Kalibrierung = f.kalibrierung;
        for (int p = 0; p < f.rundeNr; ++p) {
            m.z.RundeNr = p;
            m.z.SchussInRunde = -1;
            m.w.LetzterSchuss = 0;
            for (int k = 0; k < 4; ++k)
                m.w.SchussEintragen(24 * k + f.spaet[size_t(k)]);
        }
        m.z.RundeNr = f.rundeNr - 1;
        m.w.NeueZeile();
        EXPECT_EQ(m.naechste, f.naechsterTakt ? 1 : 0) << f.rundeNr << " " << m.z.Summenfenster.toStdString();
        if (f.rundeNr >= 3) {
            EXPECT_EQ(m.w.TaktGeschafft, 1);
        }
    }
}

TEST(Scoring, CycleStartClearsAndLowersTheMaximum)
{
    Modell m;
    m.w.SchussEintragen(0);
    m.w.TaktGeschafft = 1;
    m.z.RundeNr = 4;
    m.w.NeueZeile();
    EXPECT_EQ(m.w.TaktGeschafft, 0);
    EXPECT_EQ(m.z.RundeNr, 0);
    EXPECT_EQ(m.w.SchussZahl, 0);
    EXPECT_FALSE(m.w.marker(0).sichtbar);
    EXPECT_EQ(m.z.MaxPunkte, 180);
    EXPECT_EQ(m.z.Punkte, "153");
    EXPECT_EQ(m.z.ZeilenY, 2250 + (0 - 3 + 5) * 240);
}

TEST(Scoring, MarkerLinesOfThePasses)
{
    // With 5 passes the lines of passes 0..4 lie at 2250..3210; with fewer they start lower, so
    // the last pass always uses the line at 3210.
    struct Fall { int versuche; int runde; int y; };
    const Fall faelle[] = {
        {5, 0, 2250}, {5, 1, 2490}, {5, 4, 3210}, {3, 0, 2730}, {3, 2, 3210}, {2, 1, 3210},
        {3, 4, 3690},  // the lead-in pass: below the picture
    };
    for (const auto& f : faelle) {
        Modell m;
        m.z.AnzahlVersuche = f.versuche;
        m.z.AnzahlVersucheMin = f.versuche;
        m.z.RundeNr = f.runde - 1;
        m.w.NeueZeile();
        EXPECT_EQ(m.z.RundeNr, f.runde);
        EXPECT_EQ(m.z.ZeilenY, f.y) << f.versuche << " " << f.runde;
        m.w.SchussEintragen(0);
        EXPECT_EQ(m.w.marker(m.w.AktSchuss).oben, m.z.ZeilenY);
    }
}

TEST(Scoring, HitRecordsBeyondTheLastOverwriteRecord149)
{
    Modell m;
    for (int i = 0; i < 160; ++i) {
        m.z.SchussInRunde = -1;
        m.w.LetzterSchuss = 0;
        m.w.SchussEintragen(i % 2 ? 24 : 0);
    }
    EXPECT_EQ(m.w.SchussZahl, 149);
    EXPECT_TRUE(m.w.ListeVoll);
    EXPECT_EQ(m.w.satzAnzahl(), 150);
    EXPECT_EQ(m.w.satz(149).Tick, 24);
    EXPECT_TRUE(m.w.marker(149).sichtbar);
    m.w.RundeVergessen();
    EXPECT_EQ(m.w.satzAnzahl(), 0);
    EXPECT_EQ(m.z.Punkte, "");
}

TEST(Scoring, BarWithoutNotesHasAScore)
{
    // Only rests: nothing to play. Silence scores the maximum, any hit costs.
    Modell m(taktMit(48, {{0, 1}, {24, 1}}));
    EXPECT_EQ(m.w.NotenZahl, 0);
    Passergebnis e = m.w.RundeAuswerten(1);
    EXPECT_EQ(e.Summe, 200);
    m.w.SchussEintragen(12);
    e = m.w.RundeAuswerten(1);
    EXPECT_EQ(e.Summe, 0);
    // And a record without any element at all.
    Modell leer(taktMit(48, {}));
    leer.w.SchussEintragen(30);
    EXPECT_NO_FATAL_FAILURE(leer.w.RundeAuswerten(2));
}

TEST(Scoring, MaximumPointsNeverReachZero)
{
    EXPECT_EQ(Rundenauswertung::maxPunkte(1.0f, 40), 200);
    EXPECT_EQ(Rundenauswertung::maxPunkte(1.5f, 40), 244);  // floor(244.9)
    EXPECT_EQ(Rundenauswertung::maxPunkte(1.0f, 0), Rundenauswertung::kMinMaxPunkte);
    // A bar of difficulty 0 failed again and again stays passable.
    Modell m(vierViertel(0));
    for (int zyklus = 0; zyklus < 10; ++zyklus) {
        m.w.TaktGeschafft = 1;
        m.w.NeueZeile();
    }
    EXPECT_GE(m.z.MaxPunkte, Rundenauswertung::kMinMaxPunkte);
    EXPECT_GE(m.z.Punkte.toInt(), 1);
    for (int p = 0; p < 3; ++p) {
        m.z.RundeNr = p;
        m.z.SchussInRunde = -1;
        m.w.LetzterSchuss = 0;
        for (int t : {0, 24, 48, 72})
            m.w.SchussEintragen(t);
    }
    m.z.RundeNr = 2;
    m.w.NeueZeile();
    EXPECT_EQ(m.naechste, 1);
}

TEST(Scoring, HeldNoteBar)
{
    Modell m;
    m.w.HalteNoteZeichnen(10);  // before the first hit: nothing
    EXPECT_FALSE(m.w.marker(0).sichtbar);
    m.w.SchussEintragen(24);
    const int links = m.w.marker(0).links;
    EXPECT_EQ(links, 60 + 24 * 75);
    m.w.HalteNoteZeichnen(30);
    EXPECT_EQ(m.w.marker(0).form, int(Treffermarker::Rechteck));
    EXPECT_EQ(m.w.marker(0).breite, 30 * 75 - links + 150);
    m.w.HalteNoteZeichnen(20);  // before the hit: nothing
    EXPECT_EQ(m.w.marker(0).breite, 30 * 75 - links + 150);
    m.w.HalteNoteZeichnen(95);  // a jump of more than 1000 twips: not drawn
    EXPECT_EQ(m.w.marker(0).breite, 30 * 75 - links + 150);
}

// --- scripted runs --------------------------------------------------------------------------

TEST(ScoringRun, TapsOnTheNotesPassTheBarEarly)
{
    ScoringLauf lauf;  // Versuche 3, VersucheMin 2, MaxPunkte 200
    const std::vector<int> genau = {0, 500, 1000, 1500};
    lauf.durchgang(genau);  // lead-in: an empty cycle, no pass
    EXPECT_EQ(lauf.takteGewechselt, 0);
    EXPECT_EQ(lauf.wertung->TaktGeschafft, 1);
    lauf.durchgang(genau);  // cycle start: pass 0 at 90 %
    EXPECT_EQ(lauf.z.MaxPunkte, 180);
    EXPECT_EQ(lauf.z.Punkte, "153");
    EXPECT_EQ(lauf.wertung->satz(0).Runde, 0);
    lauf.durchgang(genau);  // pass 1 (pass 0 evaluated: too early to leave)
    EXPECT_EQ(lauf.takteGewechselt, 0);
    EXPECT_EQ(lauf.z.Summenfenster, "180");
    lauf.durchgang(genau);  // the first hit evaluates passes 0 and 1: 180 > 86 % of 153
    EXPECT_EQ(lauf.takteGewechselt, 1);
    EXPECT_EQ(lauf.summen.back(), 180);
    for (int tick : lauf.ticks)
        EXPECT_TRUE(tick == 0 || tick == 24 || tick == 48 || tick == 72) << tick;
}

TEST(ScoringRun, TapsSixtyMillisecondsLateScoreLower)
{
    // 60 ms at 20.83 ms per tick is 3 ticks: error 3 per note, E 12 per pass, v 0.3; the pass
    // scores 0.7 x 180, which in binary fractions is just below 126, and the box shows the floor.
    ScoringLauf lauf;
    const std::vector<int> spaet = {60, 560, 1060, 1560};
    for (int i = 0; i < 4; ++i)
        lauf.durchgang(spaet);
    EXPECT_EQ(lauf.takteGewechselt, 0);  // 125 is not above 86 % of 153
    EXPECT_EQ(lauf.z.Summenfenster, "125");
    EXPECT_EQ(lauf.wertung->satz(0).Tick, 3);
    EXPECT_EQ(lauf.wertung->satz(0).Fehler, 3);
    lauf.durchgang(spaet);  // after 3 passes: 125 > 65 % of 153
    EXPECT_EQ(lauf.takteGewechselt, 1);
    EXPECT_EQ(lauf.summen.back(), 125);
}

TEST(ScoringRun, AMissingNoteIsCharged)
{
    // The third note is left out: 10 for the missed note, and the hit after the gap skipped a
    // note (20): E 30, v 0.75, 45 of 180 per pass. The cycle ends without a pass and the bar
    // starts again at 90 % of its maximum.
    ScoringLauf lauf;
    const std::vector<int> ohneDritte = {0, 500, 1500};
    for (int i = 0; i < 5; ++i)
        lauf.durchgang(ohneDritte);
    EXPECT_EQ(lauf.takteGewechselt, 0);
    EXPECT_EQ(lauf.z.Summenfenster, "45");
    EXPECT_EQ(lauf.wertung->letztesErgebnis().Fehlersumme[0], 30);
    EXPECT_EQ(lauf.wertung->TaktGeschafft, 1);
    lauf.durchgang(ohneDritte);  // a new cycle of the same bar
    EXPECT_EQ(lauf.z.MaxPunkte, 162);
    EXPECT_EQ(lauf.z.RundeNr, 0);
}
