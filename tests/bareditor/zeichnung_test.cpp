// The display lists of the bar editor: grid reset, length bars and their colours, the placement
// tables of picture elements on grid and staff, ledger lines, the slot limit, the pointer and
// pitch-drag arithmetic and the meter helpers.
#include "bareditor/taktzeichnung.h"
#include "takthersteller_testumgebung.h"

#include <QSet>

namespace {

using namespace taktzeichnung;

class Zeichnung : public TaktherstellerTest {
protected:
    void SetUp() override { einrichten(QStringLiteral("fenster.ini")); }

    // The list is written before drawing. The size reader reports an empty size for names in
    // fehlend and 240 x 300 for every other picture.
    Bild malen(bool zweiTakte = false)
    {
        modell->ListeSchreiben();
        return ListeMalen(*modell, zweiTakte, [this](const QString& name) {
            return fehlend.contains(name) ? QSize() : QSize(240, 300);
        });
    }

    // Places an element directly, as a loaded bar has it.
    void element(int typ, int art, int pos, int laenge, int stufe = 2)
    {
        // The element goes straight into the next free slot of the working bar and raises
        // ElementZaehler, without ElementSetzen; tests then call TaktBestaetigen themselves.
        const int i = anzahl() + 1;
        TaktElement& e = modell->ArbeitsTakt.Element[size_t(i)];
        e.Nr = i;
        e.Typ = typ;
        e.Untertyp = art;
        e.Pos = pos;
        e.Lang = laenge;
        e.Tonhoehe = stufe;
        modell->ElementZaehler = i;
    }
    void bestaetigen() { modell->TaktBestaetigen(); }

    // Returns the first entry with that tag and kind, or null when none has both.
    static const Eintrag* mitTag(const std::vector<Eintrag>& l, int tag, Eintrag::Art art)
    {
        for (const Eintrag& e : l)
            if (e.tag == tag && e.art == art)
                return &e;
        return nullptr;
    }

    QSet<QString> fehlend;
};

// A quarter at tick 12, 12 ticks long, with 120 twips per tick: its bar runs from 12 * 120 + 15 =
// 1455 to 24 * 120 - 30 = 2850. The colour then follows the kind (note, rest), a preview, and a
// selection, which shows even on the preview.
TEST_F(Zeichnung, LengthBarsTakeTheirColourByKindAndState)
{
    setzen(0, 4, 12, 12);
    Bild b = malen();
    const Eintrag* balken = mitTag(b.gitter.eintraege, 1, Eintrag::Laengenbalken);
    ASSERT_TRUE(balken);
    EXPECT_EQ(balken->ort, QRect(1455, 1300, 1395, 90));   // 1455 .. 2850
    EXPECT_EQ(balken->ort.left() + balken->ort.width(), 2850);
    EXPECT_EQ(balken->farbe, FarbeNote);

    modell->Leeren();
    setzen(1, 1004, 12, 12);
    EXPECT_EQ(mitTag(malen().gitter.eintraege, 1, Eintrag::Laengenbalken)->farbe, FarbePause);

    modell->Leeren();
    modell->AktTyp = 0;
    modell->GewaehlteArt = 4;
    modell->AktLaenge = 12;
    modell->EinfuegePos = 12;
    modell->ElementVorschau();
    EXPECT_EQ(mitTag(malen().gitter.eintraege, 1, Eintrag::Laengenbalken)->farbe, FarbeVorlaeufig);

    modell->AuswahlNr = 1;
    EXPECT_EQ(mitTag(malen().gitter.eintraege, 1, Eintrag::Laengenbalken)->farbe, FarbeAusgewaehlt);
}

// One grid placement case: element type, kind, tick and length, and the expected place and whether
// the picture is stretched.
struct Platzierung {
    const char* name;
    int typ, art, pos, laenge;
    QRect ort;   // width -1: the picture's own width (240)
    bool gestreckt;
};

class GitterTabelle : public Zeichnung, public ::testing::WithParamInterface<Platzierung> {};

TEST_P(GitterTabelle, PlacesTheGridPicture)
{
    const Platzierung& f = GetParam();
    element(f.typ, f.art, f.pos, f.laenge);
    bestaetigen();
    const Eintrag* e = mitTag(malen().gitter.eintraege, 1, Eintrag::Bild);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->ort.topLeft(), f.ort.topLeft());
    // A width of -1 in the table stands for the picture's own width of 240.
    EXPECT_EQ(e->ort.width(), f.ort.width() < 0 ? 240 : f.ort.width());
    EXPECT_EQ(e->gestreckt, f.gestreckt);
}

// Stretched pictures span their ticks: the beam over 24 ticks is 2880 wide, and the bracket and
// the tie over 12 ticks are 1440.
INSTANTIATE_TEST_SUITE_P(
    Tabelle, GitterTabelle,
    ::testing::Values(Platzierung{"Balken", 3, 3006, 0, 24, QRect(165, 500, 2880, 0), true},
                      Platzierung{"Triolenziffer", 5, 5301, 24, 12, QRect(3690, 30, -1, 0), false},
                      Platzierung{"Punkt", 5, 5201, 24, 12, QRect(2970, 200, -1, 0), false},
                      Platzierung{"Klammer", 5, 5002, 24, 12, QRect(2970, 200, 1440, 0), true},
                      Platzierung{"Bogen", 6, 6001, 12, 12, QRect(1530, 1100, 1440, 0), true},
                      Platzierung{"BildnoteE", 2, 2004, 12, 12, QRect(1440, 650 - 150, -1, 0), false},
                      Platzierung{"KopfJeStufe", 2, 2006, 12, 6, QRect(1440, 500, -1, 0), false}),
    [](const auto& info) { return std::string(info.param.name); });

// The staff shows pictures only once the bar is full. A whole note (kind 1, 48 ticks) fills it; a
// half note (24 ticks) leaves it unfilled, and then the picture appears on the grid alone.
TEST_F(Zeichnung, StaffShowsPicturesOnlyOnceTheBarIsFull)
{
    element(2, 2004, 0, 12, 0);
    element(0, 1, 0, 48);
    modell->TaktBestaetigen();
    Bild voll = malen();
    ASSERT_TRUE(modell->VollBelegt);
    const Eintrag* note = mitTag(voll.staff, 1, Eintrag::Bild);
    ASSERT_TRUE(note);
    const int a = NotenX(modell->List3, 0);
    // The staff picture sits 900 twips right of its tick's x from NotenX, at top 665 for step 0.
    EXPECT_EQ(note->ort.topLeft(), QPoint(a + 900, 665));   // step 0: S = 0
    // The ledger line follows its note, 75 twips left of it, at 1170.
    bool linie = false;
    for (const Eintrag& e : voll.staff)
        if (e.text == QStringLiteral("Hilfslinie klein.gif")) {
            linie = true;
            EXPECT_EQ(e.ort.topLeft(), QPoint(a + 900 - 75, 1170));
        }
    EXPECT_TRUE(linie);
    // The note and its ledger line each take one slot.
    EXPECT_EQ(voll.bildPlaetze, 2);

    modell->Leeren();
    element(2, 2004, 0, 12, 0);
    element(0, 2, 0, 24);
    modell->TaktBestaetigen();
    Bild halb = malen();
    EXPECT_FALSE(modell->VollBelegt);
    EXPECT_FALSE(mitTag(halb.staff, 1, Eintrag::Bild));
    EXPECT_TRUE(mitTag(halb.gitter.eintraege, 1, Eintrag::Bild));
}

TEST_F(Zeichnung, RedOnlyOnTheGrid)
{
    element(2, 2004, 0, 12, 1);
    element(0, 1, 0, 48);
    modell->TaktBestaetigen();
    modell->AuswahlNr = 1;
    Bild b = malen();
    EXPECT_EQ(mitTag(b.gitter.eintraege, 1, Eintrag::Bild)->text, QStringLiteral("Viertel rot.gif"));
    EXPECT_EQ(mitTag(b.staff, 1, Eintrag::Bild)->text, QStringLiteral("Viertel klein.gif"));
    EXPECT_EQ(BildName(2006, TaktherstellerModell::Vorlaeufig, 3), QStringLiteral("Kopf 3 klein grau.gif"));
}

TEST_F(Zeichnung, MissingPictureShowsTheErrorPictureThenABox)
{
    element(2, 2004, 0, 12);
    bestaetigen();
    fehlend = {QStringLiteral("Viertel klein.gif")};
    EXPECT_EQ(mitTag(malen().gitter.eintraege, 1, Eintrag::Bild)->text, QStringLiteral("Error klein.gif"));
    fehlend.insert(QStringLiteral("Error klein.gif"));
    const Eintrag* box = mitTag(malen().gitter.eintraege, 1, Eintrag::Bild);
    EXPECT_TRUE(box->text.isEmpty());
    EXPECT_EQ(box->ort.size(), QSize(240, 240));
}

// 98 step-0 pictures would need 196 slots. The count stops at 100, plaetzeVoll is set, and the
// staff holds exactly 100 picture entries.
TEST_F(Zeichnung, AHundredSlotsAtMostThenTheRestIsLeftOut)
{
    element(0, 1, 0, 48);
    for (int i = 0; i < 98; ++i)
        element(2, 2004, 0, 12, 0);   // each takes a note slot and a ledger slot
    modell->TaktBestaetigen();
    Bild b = malen();
    EXPECT_TRUE(b.plaetzeVoll);
    EXPECT_EQ(b.bildPlaetze, 100);
    int staffBilder = 0;
    for (const Eintrag& e : b.staff)
        staffBilder += e.art == Eintrag::Bild;
    EXPECT_EQ(staffBilder, 100);
}

// In a two-bar drawing the middle bar line stands at 24 * 120 - 45 = 2835 on the grid.
TEST_F(Zeichnung, TwoBarMarksStandAtTheMiddle)
{
    Bild b = malen(true);
    bool mitte = false;
    for (const Eintrag& e : b.gitter.eintraege)
        mitte |= e.art == Eintrag::Strich && e.ort.left() == 24 * 120 - 45;
    EXPECT_TRUE(mitte);
}

TEST(GitterReset, LineColoursFiguresFramesAndScrollSteps)
{
    Gitter g = AnzeigeReset(48);
    int linien = 0;
    for (const Eintrag& e : g.eintraege) {
        if (e.art != Eintrag::Linie)
            continue;
        const int t = e.ort.left() / 120;
        EXPECT_EQ(e.farbe, t % 12 == 0 ? 0x000000u : t % 6 == 0 ? 0xA0A0A0u : 0xD0D0D0u) << t;
        ++linien;
    }
    EXPECT_EQ(linien, 49);
    QStringList schrift;
    for (const Eintrag& e : g.eintraege)
        if (e.art == Eintrag::Schrift)
            schrift << QStringLiteral("%1@%2").arg(e.text).arg(e.ort.left());
    EXPECT_EQ(schrift, QStringList({" 1@0", "+@750", " 2@1440", "+@2190", " 3@2880", "+@3630", " 4@4320", "+@5070"}));
    EXPECT_EQ(g.rahmenBreite, 6060);
    EXPECT_FALSE(g.scrollAn);

    struct Fall {
        int laenge, rahmen, schritte;
    };
    // Up to 48 ticks there is no scrolling, and each further 12 ticks adds one step: 60 gives 1,
    // 72 gives 2, 96 gives 4. AnzeigeLinks(2) shifts by two steps of 1440 from 105.
    for (const Fall f : {Fall{24, 3180, 0}, Fall{96, 6060, 4}, Fall{60, 6060, 1}, Fall{72, 6060, 2}}) {
        const Gitter r = AnzeigeReset(f.laenge);
        EXPECT_EQ(r.rahmenBreite, f.rahmen) << f.laenge;
        EXPECT_EQ(r.scrollMax, f.schritte) << f.laenge;
        EXPECT_EQ(r.scrollAn, f.schritte > 0) << f.laenge;
    }
    EXPECT_EQ(AnzeigeLinks(2), 105 - 2880);
}

// A click at 1500 puts the pointer's left edge 90 twips lower, at 1410, on tick 12. Dragging and
// releasing clamp it to -30..5730. On release it snaps to a tick: 1400 and 1460 give 12, 1470
// gives 13.
TEST(Zeiger, ClickDragAndRelease)
{
    EXPECT_EQ(ZeigerTick(ZeigerLinksBeiKlick(1500)), 12);
    EXPECT_EQ(ZeigerLinksBeiKlick(1500), 1410);
    EXPECT_EQ(ZeigerZiehen(0, 9000), 5730);
    EXPECT_EQ(ZeigerZiehen(0, -500), -30);
    EXPECT_EQ(ZeigerLoslassen(9000), 5730);
    EXPECT_EQ(ZeigerLoslassen(-500), -30);
    EXPECT_EQ(ZeigerTick(ZeigerLoslassen(1400)), 12);   // the nearest tick
    EXPECT_EQ(ZeigerTick(ZeigerLoslassen(1460)), 12);
    EXPECT_EQ(ZeigerTick(ZeigerLoslassen(1470)), 13);
}

// Steps for a picture dragged from the start point: 15 twips up gives 3, 60 down keeps 2, 75 down
// gives 1, 80 up gives 3 and 90 up gives 4. The letter for step 3 is F.
TEST(TonZiehen, UpFifteenGivesThreeDownSixtyKeepsTwoDownSeventyFiveGivesOne)
{
    // A picture of step 2 at top 500 (drawn per step: base 150; moved by the step: base 150 too).
    const int oben = 500, y = 100;
    const int32_t start = y + 1000;
    struct Fall {
        int d, stufe;
    };
    for (const Fall f : {Fall{0, 2}, Fall{-15, 3}, Fall{60, 2}, Fall{75, 1}, Fall{-80, 3}, Fall{-90, 4}})
        EXPECT_EQ(TonZiehStufe(oben + y + f.d, start, 150), f.stufe) << f.d;
    EXPECT_EQ(StufenBuchstabe(3), QLatin1Char('F'));
}

// Bar lengths: 4 quarters give 48 ticks, 10 eighths 60 and 12 eighths 72. Numerator 12 moves the
// figure 60 left, and 4 leaves it at 0. Halbieren rounds down, 9 to 4 and 1 to 0; palette entry 14
// has tag 0.
TEST(Takt, MeterHelpers)
{
    EXPECT_EQ(Taktlaenge(4, 1), 48);
    EXPECT_EQ(Taktlaenge(10, 2), 60);
    EXPECT_EQ(Taktlaenge(12, 2), 72);
    EXPECT_EQ(ZaehlerX(12), -60);
    EXPECT_EQ(ZaehlerX(4), 0);
    for (auto [n, h] : {std::pair{9, 4}, {3, 2}, {1, 0}, {24, 12}, {6, 3}})
        EXPECT_EQ(Halbieren(n), h) << n;
    EXPECT_EQ(PalettenTag(8), 18);
    EXPECT_EQ(PalettenOrt(8), QPoint(600, 900));
    EXPECT_EQ(PalettenTag(14), 0);
}

// At size 12 the upper figure sits at (360, 288) and the lower one at top 528, and the font size
// is 15. At size 15 the upper figure moves to (450, 360), which is 30 and 24 times the size in
// both cases.
TEST(Takt, LargeFontScalesTheMeterFiguresAndTheStaffPicture)
{
    const Grossschrift g = GrossschriftLage(12);
    EXPECT_EQ(g.taktOben.topLeft(), QPoint(360, 288));
    EXPECT_EQ(g.taktUnten.topLeft(), QPoint(360, 528));
    EXPECT_EQ(g.hintergrund, QRect(180, -336, 4608, 1896));
    EXPECT_EQ(g.schriftGroesse, 15);
    EXPECT_EQ(GrossschriftLage(15).taktOben.topLeft(), QPoint(450, 360));
}

// TonhoeheSetzen reports true only when the step changes, and then sets the picture and the note
// on the same tick. A note inserted later at tick 12 keeps the default step 2.
TEST_F(Zeichnung, PitchStepStaysAfterTheNextInsertion)
{
    setzen(2, 2004, 0, 12);
    setzen(0, 4, 0, 12);
    EXPECT_TRUE(modell->TonhoeheSetzen(1, 4));
    EXPECT_FALSE(modell->TonhoeheSetzen(1, 4));
    setzen(0, 4, 12, 12);
    EXPECT_EQ(el(1).Tonhoehe, 4);
    EXPECT_EQ(el(2).Tonhoehe, 4);   // the note on the same tick
    EXPECT_EQ(el(3).Tonhoehe, 2);
}

} // namespace
