// Bar sequence: play orders, weighted choice with scripted random numbers, booking, quality.
#include "spielfeld_fakes.h"

#include "exercise/taktfolge.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

namespace {

SpielDaten spielMit(int anzahl, int reihenfolge, const std::vector<int>& schwierigkeit = {})
{
    SpielDaten s;
    for (int i = 1; i <= anzahl; ++i) {
        s.Takt[size_t(i)].Kennung = 100 + i;
        s.Takt[size_t(i)].GesamtSchwierigkeit = i <= int(schwierigkeit.size()) ? schwierigkeit[size_t(i - 1)] : 0;
    }
    s.Taktanzahl = anzahl;
    s.Reihenfolge = reihenfolge;
    return s;
}

} // namespace

TEST(BarSequence, InSequenceSixBarsComeRoundAgainWhateverTheResults)
{
    FakeZufall zufall;
    Taktfolge f(zufall);
    const SpielDaten s = spielMit(6, Taktfolge::Sequenz);
    EXPECT_EQ(f.NaechsterTakt(s, 0, -1), 0);
    std::vector<int> folge;
    int akt = 0;
    for (int i = 0; i < 8; ++i) {
        akt = f.NaechsterTakt(s, akt, 0);
        folge.push_back(akt);
        f.spielzufallNachbereiten(akt, 100, (i * 37) % 120);
    }
    EXPECT_EQ(folge, (std::vector<int>{1, 2, 3, 4, 5, 6, 1, 2}));
    // The usage values still change: the first bar had +5 twice and its booking.
    EXPECT_GT(f.TaktNutzung[1], 1 + 10);
}

TEST(BarSequence, UsageValuesByPlayOrder)
{
    FakeZufall zufall;
    Taktfolge f(zufall);
    struct Fall { int reihenfolge; std::vector<int> erwartet; };
    const std::vector<Fall> faelle = {
        {1, {0, 0, 0, 0, 0}},
        {2, {1, 2, 3, 4, 5}},
        {3, {40, 10, 90, 20, 200}},
        {7, {0, 0, 0, 0, 0}},
    };
    for (const auto& fall : faelle) {
        f.SpielZufallVorbereiten(spielMit(5, fall.reihenfolge, {40, 10, 90, 20, 200}));
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(f.TaktNutzung[size_t(i)], fall.erwartet[size_t(i - 1)]) << fall.reihenfolge << " " << i;
        EXPECT_EQ(f.TaktNutzung[6], Taktfolge::kUnbenutzt);
        EXPECT_EQ(f.TaktNutzung[100], Taktfolge::kUnbenutzt);
    }
}

TEST(BarSequence, WeightedChoiceTakesScriptedRandomNumbers)
{
    FakeZufall zufall;
    Taktfolge f(zufall);
    // Random order, all equal: every bar but the current one qualifies.
    const SpielDaten s = spielMit(5, Taktfolge::Zufall);
    f.NaechsterTakt(s, 0, -1);
    zufall.werte = {0.5, 0.1};  // bar 3 is the current one, then bar 1
    EXPECT_EQ(f.NaechsterTakt(s, 3, 0), 1);
    EXPECT_EQ(f.TaktNutzung[1], 5);
    EXPECT_TRUE(zufall.werte.empty());

    // By difficulty: min 10, max 200, threshold 73.3: only bars 2 (50) and 4 (10) qualify.
    const SpielDaten d = spielMit(5, Taktfolge::NachSchwierigkeit, {100, 50, 150, 10, 200});
    f.NaechsterTakt(d, 0, -1);
    zufall.werte = {0.99, 0.0, 0.2, 0.7};  // 5 no, 1 no, 2 yes
    EXPECT_EQ(f.NaechsterTakt(d, 4, 0), 2);
    EXPECT_EQ(f.TaktNutzung[2], 55);
    EXPECT_EQ(zufall.werte.size(), 1u);
    // The current bar is never chosen again, even when it is the easiest.
    zufall.werte = {0.7, 0.7, 0.25};
    EXPECT_EQ(f.NaechsterTakt(d, 4, 0), 2);
}

TEST(BarSequence, ThresholdRisesUntilABarQualifies)
{
    FakeZufall zufall;  // empty script: always 0.5, which is bar 3 of 5
    Taktfolge f(zufall);
    const SpielDaten s = spielMit(5, Taktfolge::Zufall);
    f.NaechsterTakt(s, 0, -1);
    f.TaktNutzung = {};
    f.TaktNutzung[1] = 0;
    for (int i = 2; i <= 5; ++i)
        f.TaktNutzung[size_t(i)] = 100;
    // Threshold 33.3 rises by 1 per 100 failed tries until bar 3's 100 qualifies.
    EXPECT_EQ(f.NaechsterTakt(s, 1, 0), 3);
    EXPECT_EQ(f.TaktNutzung[3], 105);
    // A generator that only ever names the current bar still ends with another bar.
    EXPECT_NE(f.NaechsterTakt(s, 3, 0), 3);
}

// Names the bars 1, 2, 3, ... in turn and gives up (throws) after a budget of draws, so a
// choice that spins fails at once instead of running for minutes.
class ZaehlenderZufall : public SpielfeldZufall {
public:
    int gezogen = 0;
    void saat(double) override {}
    double naechste() override
    {
        if (++gezogen > 100000)
            throw std::runtime_error("zu viele Zufallszahlen");
        return double((gezogen - 1) % 5) / 5.0;
    }
};

TEST(BarSequence, FarOffDifficultiesNeedFewDraws)
{
    // Bar 1 is far below the others and the current one: the threshold would have to rise by
    // 1 per 100 tries from -666,666 to 0 (or from the minimum to 2^31) before another qualified.
    struct Fall { std::vector<int> schwierigkeit; };
    const std::vector<Fall> faelle = {
        {{-1000000, 0, 0, 0, 0}},
        {{-10000000, 5, 7, 0, 9}},
        {{INT32_MIN, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}},
        {{0, INT32_MAX, INT32_MAX - 3, INT32_MAX, INT32_MAX}},
    };
    for (const auto& fall : faelle) {
        ZaehlenderZufall zufall;
        Taktfolge f(zufall);
        const SpielDaten d = spielMit(5, Taktfolge::NachSchwierigkeit, fall.schwierigkeit);
        f.NaechsterTakt(d, 0, -1);
        int takt = 0;
        ASSERT_NO_THROW(takt = f.NaechsterTakt(d, 1, 0)) << fall.schwierigkeit[1];
        EXPECT_GE(takt, 2);
        EXPECT_LE(takt, 5);
        EXPECT_LE(zufall.gezogen, 200) << fall.schwierigkeit[1];
        // The usage value grows without wrapping round.
        EXPECT_GE(f.TaktNutzung[size_t(takt)], fall.schwierigkeit[size_t(takt - 1)]);
    }
}

TEST(BarSequence, FewerThanFiveBarsGiveNoBar)
{
    FakeZufall zufall;
    Taktfolge f(zufall);
    const SpielDaten s = spielMit(4, Taktfolge::Zufall);
    f.NaechsterTakt(s, 0, -1);
    EXPECT_EQ(f.NaechsterTakt(s, 0, 0), 0);
}

TEST(BarBooking, UsageResultsAndQuality)
{
    FakeZufall zufall;
    Taktfolge f(zufall);
    f.SpielZufallVorbereiten(spielMit(6, Taktfolge::Zufall));
    struct Fall { int takt, p, s, nutzung; };
    // S at or above P: +25; 60 %: +9; no points: +0.
    const std::vector<Fall> faelle = {{1, 100, 110, 25}, {2, 100, 60, 9}, {3, 100, 0, 0}};
    for (const auto& fall : faelle) {
        f.spielzufallNachbereiten(fall.takt, fall.p, fall.s);
        EXPECT_EQ(f.TaktNutzung[size_t(fall.takt)], fall.nutzung) << fall.takt;
    }
    // q = 1.1, 0.6 and 0; the bar without points still has its 0 % entry but no round.
    EXPECT_EQ(f.TaktErgebnisse[0], (TaktErgebnis{1, 110}));
    EXPECT_EQ(f.TaktErgebnisse[1], (TaktErgebnis{2, 60}));
    EXPECT_EQ(f.TaktErgebnisse[2], (TaktErgebnis{3, 0}));
    EXPECT_EQ(f.TaktErgebnisse[3].Takt, 0);
    EXPECT_EQ(f.AnzahlRunden, 2);
    EXPECT_DOUBLE_EQ(f.ErgebnisSumme, 1.7);

    // A bar booked again keeps its lowest result and its place.
    f.spielzufallNachbereiten(2, 100, 45);
    f.spielzufallNachbereiten(2, 100, 80);
    EXPECT_EQ(f.TaktErgebnisse[1], (TaktErgebnis{2, 45}));
    EXPECT_EQ(f.ergebnisAnzahl(), 3);

    // No possible points or no bar: nothing is booked.
    const Taktfolge vorher = f;
    f.spielzufallNachbereiten(4, 0, 50);
    f.spielzufallNachbereiten(0, 100, 50);
    EXPECT_EQ(f.TaktErgebnisse, vorher.TaktErgebnisse);
    EXPECT_EQ(f.AnzahlRunden, vorher.AnzahlRunden);
}

TEST(BarBooking, QualityOfTheExample)
{
    FakeZufall zufall;
    Taktfolge f(zufall);
    EXPECT_EQ(f.Spielerqualitaet(), 0);
    f.spielzufallNachbereiten(1, 100, 110);  // q = 1.1
    f.spielzufallNachbereiten(2, 100, 50);   // q = 0.5
    f.spielzufallNachbereiten(3, 100, 0);    // q = 0, no round
    EXPECT_EQ(f.AnzahlRunden, 2);
    EXPECT_EQ(f.Spielerqualitaet(), 80);
    f.statistikLeeren();
    EXPECT_EQ(f.Spielerqualitaet(), 0);
}
