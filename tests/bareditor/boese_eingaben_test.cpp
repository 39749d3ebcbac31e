// Catalogue input from outside that must neither index out of the tables nor recurse without
// end: composite parts past tick 99 or outside the kind ids, "Lang" beyond 0..100, composites
// that name themselves.
#include "takthersteller_testumgebung.h"

namespace {

class BoeserKatalog : public TaktherstellerTest {
protected:
    void SetUp() override { einrichten(QStringLiteral("boese.ini")); }
};

TEST_F(BoeserKatalog, PartsPastTickNinetyNineAreCutOrLeftOut)
{
    setzen(0, 30, 0, 12);
    // The note, part 31 cut at tick 99, the eighth; the picture at tick 120 and kind 99999 are out.
    ASSERT_EQ(anzahl(), 3);
    EXPECT_EQ(el(2).Untertyp, 31);
    EXPECT_EQ(el(2).Pos, 95);
    EXPECT_EQ(el(2).Lang, 5);
    EXPECT_EQ(el(3).Untertyp, 6);
    EXPECT_EQ(el(3).Pos, 0);
    for (int t = 95; t < TaktherstellerModell::Ticks; ++t)
        EXPECT_EQ(modell->Belegung[t], 2) << t;
    EXPECT_EQ(modell->EinfuegePos, 12);

    // Removing the part's owner frees the ticks beyond the bar too.
    modell->AuswahlNr = 2;
    modell->ElementEntfernen();
    for (int t = 95; t < TaktherstellerModell::Ticks; ++t)
        EXPECT_EQ(modell->Belegung[t], 0) << t;
}

TEST_F(BoeserKatalog, LengthsOutsideTheTableAreNoLengths)
{
    EXPECT_TRUE(arten.KindVorhanden(60));
    EXPECT_FALSE(arten.KindVorhanden(61));
    for (int32_t l = 0; l <= NotenArten::MaxLaenge; ++l)
        EXPECT_EQ(arten.ErlaubteLaenge(l), l == 6 || l == 12) << l;
    EXPECT_FALSE(arten.ErlaubteLaenge(150));
    EXPECT_FALSE(arten.ErlaubteLaenge(-5));
    EXPECT_TRUE(modell->KindAuswahlFuellen(0, 12));
    EXPECT_EQ(modell->KindListe.size(), 3u); // 4, 30, 31; never 60
}

struct Kreisfall {
    const char* name;
    int32_t art;
    int32_t zweite; // kind of every second slot
};

class Kreis : public BoeserKatalog, public ::testing::WithParamInterface<Kreisfall> {};

TEST_P(Kreis, EndsWhenTheSlotsAreFull)
{
    setzen(2, GetParam().art, 0, 6);
    ASSERT_EQ(anzahl(), TaktDaten::MaxElemente);
    for (int i = 1; i <= TaktDaten::MaxElemente; ++i)
        EXPECT_EQ(el(i).Untertyp, i % 2 ? GetParam().art : GetParam().zweite) << i;
    EXPECT_EQ(modell->ElementZaehler, TaktDaten::MaxElemente);
    EXPECT_EQ(modell->ArbeitsTakt.Element[100], TaktElement{});
}

INSTANTIATE_TEST_SUITE_P(Takthersteller, Kreis,
                         ::testing::Values(Kreisfall{"Itself", 2040, 2040}, Kreisfall{"ThroughAPart", 2041, 2042}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
