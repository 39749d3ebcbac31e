// The event plan of one pass: clicks and their tags, drum notes, bar notes, a full list.
#include "exercise/durchgangsplan.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// M1 sounds on every downbeat click and M2 on the other clicks in all the expected lists below;
// every click lasts 20 ms on channel 9.
constexpr int M1 = 76;
constexpr int M2 = 77;

// With 10 ms per tick, a bar of l2 = 96 and interval 24 clicks at ticks 24, 48, 72 and 96, that is
// at 240, 480, 720 and 960 ms.
Durchgangsplan grundplan(int l2, int abstand)
{
    Durchgangsplan p;
    p.l2 = l2;
    p.msProTick = 10;
    p.metronomAbstand = abstand;
    p.nenner = 4;
    p.metronom1 = M1;
    p.metronom2 = M2;
    p.metronomKanal = 9;
    p.klickLaut = 100;
    p.musikLaut = 90;
    return p;
}

// The list has one place more than it may fill, so N = 6 leaves five usable places.
template <size_t N>
std::vector<MusikEreignis> erstellen(const Durchgangsplan& p, DurchgangsplanErgebnis* erg = nullptr)
{
    std::array<MusikEreignis, N> liste{};
    const DurchgangsplanErgebnis e = durchgangsplanErstellen(p, liste);
    // The plan marks its end with start -1 in the place after the last event, so that place must
    // exist and hold it.
    EXPECT_EQ(liste[size_t(e.anzahl)].start, -1);
    if (erg)
        *erg = e;
    // Returns only the filled events, so comparisons ignore the end marker and the untouched
    // places.
    return {liste.begin(), liste.begin() + e.anzahl};
}

// In a 48-tick bar the entries at 48 and -1 fall outside it, and {12, 0, 0} is the empty note, so
// the later {6, 44, 60} never appears even though tick 6 lies inside.
const std::vector<BeatEreignis> kMuster{{0, 36, 90}, {24, 38, 80}, {48, 42, 70}, {-1, 40, 70}, {12, 0, 0}, {6, 44, 60}};

// In the expected lists, element 1 plays note 52 from 15 ms and element 3 plays 48 from 255 ms;
// the rest gives no note.
TaktDaten taktMitNoten()
{
    TaktDaten t;
    t.Element[1] = TaktElement{};
    t.Element[1].Nr = 1;
    t.Element[1].Typ = TaktElement::Ton;
    t.Element[1].Pos = 0;
    t.Element[1].Lang = 12;
    t.Element[1].Tonhoehe = 2;
    t.Element[2].Nr = 2;
    t.Element[2].Typ = TaktElement::Pause;
    t.Element[2].Pos = 6;
    t.Element[2].Lang = 6;
    t.Element[3].Nr = 3;
    t.Element[3].Typ = TaktElement::Ton;
    t.Element[3].Pos = 12;
    t.Element[3].Lang = 0;   // too short for a note-off of its own
    t.Element[3].Tonhoehe = 9; // no step: the base note
    return t;
}

} // namespace

TEST(PassPlan, Table)
{
    const TaktDaten takt = taktMitNoten();
    struct Fall {
        const char* name;
        Durchgangsplan plan;
        std::vector<MusikEreignis> erwartet;
    };
    auto mit = [](Durchgangsplan p, auto aendern) { aendern(p); return p; };
    // The fourth field is the tag: 0 a plain click, 1 queues the next pass, 2 a downbeat, 3 the
    // middle downbeat of a two-bar bar. Silent carriers have volume 1.
    const Fall faelle[] = {
        {"clicks of a 4/4 bar, the last one before the end queues the next pass", grundplan(96, 24),
         {{240, M2, 260, 0, 9, 100}, {480, M2, 500, 0, 9, 100}, {720, M2, 740, 1, 9, 100}, {960, M1, 980, 2, 9, 100}}},
        {"the first pass after a start opens with a downbeat at 0",
         mit(grundplan(96, 24), [](Durchgangsplan& p) { p.ersterSchlag = true; }),
         {{0, M1, 20, 2, 9, 100}, {240, M2, 260, 0, 9, 100}, {480, M2, 500, 0, 9, 100}, {720, M2, 740, 1, 9, 100},
          {960, M1, 980, 2, 9, 100}}},
        {"no clicks per beat: silent carriers on the beats of the denominator",
         mit(grundplan(24, 0), [](Durchgangsplan& p) { p.nenner = 8; }),
         {{120, M2, 140, 1, 9, 1}, {240, M1, 260, 2, 9, 1}}},
        {"length no multiple of the interval: the last click before the end carries the next pass",
         grundplan(60, 24), {{240, M2, 260, 0, 9, 100}, {480, M2, 500, 1, 9, 100}, {600, M1, 620, 2, 9, 100}}},
        {"bar shorter than the interval: a silent carrier at the start", grundplan(12, 24),
         {{0, M2, 20, 1, 9, 1}, {120, M1, 140, 2, 9, 100}}},
        {"two-bar bar: the middle click is a downbeat with its own tag",
         mit(grundplan(96, 24), [](Durchgangsplan& p) { p.zweiTakte = true; }),
         {{240, M2, 260, 0, 9, 100}, {480, M1, 500, 3, 9, 100}, {720, M2, 740, 1, 9, 100}, {960, M1, 980, 2, 9, 100}}},
        {"drum notes inside the bar up to the first empty note, sorted in",
         mit(grundplan(48, 24), [](Durchgangsplan& p) { p.beat = &kMuster; }),
         {{1, 36, 11, 0, 9, 90}, {240, M2, 260, 1, 9, 100}, {241, 38, 251, 0, 9, 80}, {480, M1, 500, 2, 9, 100}}},
        {"bar notes on a melodic channel: pitch steps, note-off before the next note",
         mit(grundplan(48, 24), [&](Durchgangsplan& p) { p.takt = &takt; }),
         {{15, 52, 225, 0, 0, 90}, {240, M2, 260, 1, 9, 100}, {255, 48, 265, 0, 0, 90}, {480, M1, 500, 2, 9, 100}}},
        {"bar notes on the drum channel: one snare hit each",
         mit(grundplan(48, 24), [&](Durchgangsplan& p) { p.takt = &takt; p.musikKanal = 9; }),
         {{15, 38, 35, 0, 9, 90}, {240, M2, 260, 1, 9, 100}, {255, 38, 275, 0, 9, 90}, {480, M1, 500, 2, 9, 100}}},
    };
    for (const Fall& f : faelle) {
        DurchgangsplanErgebnis erg;
        // 251 places leave room for 250 events, enough that no case is cut.
        EXPECT_EQ(erstellen<251>(f.plan, &erg), f.erwartet) << f.name;
        EXPECT_FALSE(erg.gekuerzt) << f.name;
    }
}

TEST(PassPlan, AFullListKeepsTheTagCarriersAndCutsTheNotes)
{
    DurchgangsplanErgebnis erg;
    // Five places: the four clicks fit, one drum note, the rest is cut.
    auto p = grundplan(96, 24);
    // The four clicks take four of the five places, so only the drum note at 1 ms fits.
    p.beat = &kMuster;
    auto liste = erstellen<6>(p, &erg);
    EXPECT_TRUE(erg.gekuerzt);
    ASSERT_EQ(liste.size(), 5u);
    EXPECT_EQ(liste[0], (MusikEreignis{1, 36, 11, 0, 9, 90}));

    // Three places: the clicks thin out to the carriers of the next pass and of the downbeat.
    liste = erstellen<4>(grundplan(96, 24), &erg);
    // With three places only two events survive: a silent carrier at 0 that queues the next pass,
    // and the downbeat at 960.
    EXPECT_EQ(liste, (std::vector<MusikEreignis>{{0, M2, 20, 1, 9, 1}, {960, M1, 980, 2, 9, 100}}));
}
