// The difficulty rating: the overall formula, Min, the change rule of the five values and the
// proposal for empty, picture-only and ordinary bars.
#include "bareditor/schwierigkeit.h"
#include "core/taktdateien.h"
#include "takthersteller_testumgebung.h"

namespace {

// Four category values and the overall value expected for them.
struct Gesamtfall {
    int32_t a, b, c, d, gesamt;
};

class Gesamt : public ::testing::TestWithParam<Gesamtfall> {};

// Each case is also checked with the arguments reversed.
TEST_P(Gesamt, WorkedValues)
{
    const Gesamtfall f = GetParam();
    EXPECT_EQ(GesamtProblemBerechnen(f.a, f.b, f.c, f.d), f.gesamt);
    // The order of the categories does not matter.
    EXPECT_EQ(GesamtProblemBerechnen(f.d, f.c, f.b, f.a), f.gesamt);
}

// Worked values: one category at 20 gives 10, all four at 10 give 22. All four at 62 already reach
// the top of 200, and all at 100 stay at 200. Case names read like "Of20_0_0_0".
INSTANTIATE_TEST_SUITE_P(Schwierigkeit, Gesamt,
                         ::testing::Values(Gesamtfall{0, 0, 0, 0, 0}, Gesamtfall{20, 0, 0, 0, 10},
                                           Gesamtfall{10, 10, 10, 10, 22}, Gesamtfall{30, 10, 0, 50, 54},
                                           Gesamtfall{100, 0, 0, 0, 59}, Gesamtfall{100, 100, 0, 0, 141},
                                           Gesamtfall{50, 50, 50, 50, 150}, Gesamtfall{60, 60, 60, 60, 192},
                                           Gesamtfall{62, 62, 62, 62, 200}, Gesamtfall{100, 100, 100, 100, 200}),
                         [](const auto& info) {
                             const Gesamtfall& f = info.param;
                             return QStringLiteral("Of%1_%2_%3_%4").arg(f.a).arg(f.b).arg(f.c).arg(f.d).toStdString();
                         });

// Min returns the first argument only when both are positive, else the second: Min(0, 5) is 5,
// Min(-1, 4) is 4.
TEST(Schwierigkeit, MinTakesTheFirstOnlyWhenBothArePositive)
{
    EXPECT_EQ(Min(3, 5), 3);
    EXPECT_EQ(Min(0, 5), 5);
    EXPECT_EQ(Min(5, 3), 3);
    EXPECT_EQ(Min(-1, 4), 4);
}

// Setting a category to the value it already has leaves a hand-set overall alone: after the
// overall is set to 120, note 100 again keeps 120. A real change in the other categories
// recomputes it, and out-of-range values are clamped, note 250 to 100 and overall 300 to 200.
TEST_F(TaktherstellerTest, CategoryChangeRecomputesTheOverallAndAnEqualValueDoesNothing)
{
    modell->setNoteSchwer(100);
    EXPECT_EQ(modell->GesamtSchwer(), 59);
    modell->setGesamtSchwer(120);
    modell->setNoteSchwer(100);
    EXPECT_EQ(modell->GesamtSchwer(), 120);
    modell->setPauseSchwer(100);
    modell->setTrioleSchwer(100);
    modell->setSyncopeschwer(100);
    EXPECT_EQ(modell->GesamtSchwer(), 200);
    // The sliders' ranges.
    modell->setNoteSchwer(250);
    EXPECT_EQ(modell->NoteSchwer(), 100);
    modell->setGesamtSchwer(300);
    EXPECT_EQ(modell->GesamtSchwer(), 200);
}

// Inserting picture kind 2004 changes neither the note value nor the hand-set 120. Inserting an
// eighth changes the note value, and the overall then follows the formula again.
TEST_F(TaktherstellerTest, HandSetOverallSurvivesAPictureUntilACategoryChanges)
{
    setzen(0, 4, 0, 12);
    const int32_t note = modell->NoteSchwer();
    modell->setGesamtSchwer(120);
    setzen(2, 2004, 0, 12);
    EXPECT_EQ(modell->NoteSchwer(), note);
    EXPECT_EQ(modell->GesamtSchwer(), 120);
    setzen(0, 6, 12, 6);
    EXPECT_NE(modell->NoteSchwer(), note);
    EXPECT_EQ(modell->GesamtSchwer(),
              GesamtProblemBerechnen(modell->TrioleSchwer(), modell->NoteSchwer(), modell->PauseSchwer(),
                                     modell->Syncopeschwer()));
}

// After emptying, rewriting the list proposes 0 for all five values, even though the eighth had
// given a positive note value before.
TEST_F(TaktherstellerTest, EmptyBarProposesZeroEverywhere)
{
    setzen(0, 6, 0, 6);
    ASSERT_GT(modell->NoteSchwer(), 0);
    modell->Leeren();
    modell->ListeSchreiben();
    EXPECT_EQ(modell->NoteSchwer(), 0);
    EXPECT_EQ(modell->PauseSchwer(), 0);
    EXPECT_EQ(modell->TrioleSchwer(), 0);
    EXPECT_EQ(modell->Syncopeschwer(), 0);
    EXPECT_EQ(modell->GesamtSchwer(), 0);
}

// A bar holding only a picture gets 1 in every category and an overall of 2. A mixed bar gets
// exactly what SchwierigkeitenBerechnen gives for the working bar.
TEST_F(TaktherstellerTest, EveryOtherBarGetsTheCoresRating)
{
    // Computes the expected four values straight from the working bar, in the same order as werte.
    auto erwartet = [this] {
        int32_t n = 0, p = 0, t = 0, s = 0;
        SchwierigkeitenBerechnen(n, p, t, s, modell->ArbeitsTakt);
        return std::vector<int32_t>{n, p, t, s};
    };
    auto werte = [this] {
        return std::vector<int32_t>{modell->NoteSchwer(), modell->PauseSchwer(), modell->TrioleSchwer(),
                                    modell->Syncopeschwer()};
    };
    setzen(2, 2004, 0, 12);
    EXPECT_EQ(werte(), (std::vector<int32_t>{1, 1, 1, 1}));
    EXPECT_EQ(werte(), erwartet());
    EXPECT_EQ(modell->GesamtSchwer(), 2);

    modell->Leeren();
    setzen(0, 5, 0, 12);
    setzen(1, 1006, 12, 6);
    setzen(0, 6, 18, 6);
    EXPECT_EQ(werte(), erwartet());
    EXPECT_EQ(modell->GesamtSchwer(),
              GesamtProblemBerechnen(modell->TrioleSchwer(), modell->NoteSchwer(), modell->PauseSchwer(),
                                     modell->Syncopeschwer()));
}

} // namespace
