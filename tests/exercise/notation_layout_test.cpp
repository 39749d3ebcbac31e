// The layout of the exercise field's notation: widths, placement of every symbol type,
// syllables, the x table and the positions of hits.
#include "exercise/notationlayout.h"
#include "notation_fixtures.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace notation_fixtures;

// A fresh layout over the fixture catalogue and syllables; tests that need other catalogue
// behaviour build NotationLayout with their own reader lambdas instead.
NotationLayout testLayout()
{
    return NotationLayout(testKatalog(), testSilben());
}

// A spacing list given directly: (tick, x) pairs.
NotenAbstandsListe liste(std::initializer_list<std::pair<int32_t, int32_t>> eintraege)
{
    NotenAbstandsListe l;
    // Entries are added in the given order; every call in these tests lists ticks ascending, with
    // the bar end last.
    for (auto [t, x] : eintraege)
        l.hinzufuegen(t, x);
    return l;
}

TEST(NotationLayout, BildbreiteUndFensterbreite)
{
    struct Fall {
        int32_t p;          // x of the bar end in the spacing list
        int32_t notenX;     // NotenX(L)
        int32_t bild;       // picture width
        int32_t fenster;    // window width
    };
    // The cases bracket the widening: p 4038 gives NotenX floor(900 + 1.3 * 4038) = 6149 and keeps
    // the 7200 picture, while p 4039 gives 6150 and widens it to 7800; in every case the window is
    // the picture plus 600.
    const Fall faelle[] = {
        {0, 900, 7200, 7800},
        {3923, 5999, 7200, 7800},
        {4038, 6149, 7200, 7800},
        {4039, 6150, 7800, 8400},
        {7950, 11235, 12885, 13485},
    };
    for (const Fall& f : faelle) {
        // Each case gets a new layout, so the asserted start width of 7800 is never left over from
        // an earlier case.
        NotationLayout l = testLayout();
        ASSERT_EQ(l.Layoutbreite(), 7800);
        // A single quarter lasting the whole bar leaves tick 48 as the only listed tick besides 0,
        // so only p moves between cases.
        const TaktDaten takt = TaktBauer(4, 4).note(Viertel, 0, 48).takt();
        l.TaktAufBildschirmMalen(takt, liste({{0, 0}, {48, f.p}}), 2);
        EXPECT_EQ(l.NotenX(48), f.notenX) << f.p;
        EXPECT_EQ(l.bildBreite(), f.bild) << f.p;
        EXPECT_EQ(l.fensterBreite(), f.fenster) << f.p;
        // The repeat sign always sits 900 to the right of the bar end's NotenX.
        EXPECT_EQ(l.wiederholungLinks(), 900 + f.notenX);
    }
}

TEST(NotationLayout, NotenXEinesNichtGelistetenTicksIst900)
{
    NotationLayout l = testLayout();
    l.TaktAufBildschirmMalen(vierVierteltakt(), liste({{0, 0}, {12, 630}, {48, 1920}}), 2);
    // Listed ticks map to floor(900 + 1.3 * x), here 630 * 1.3 = 819; tick 13 has no entry and
    // falls back to the bare 900 rather than to an interpolated value.
    EXPECT_EQ(l.NotenX(12), 900 + 819);
    EXPECT_EQ(l.NotenX(13), 900);
    // 1.3 * 1920 = 2496, so the bar end lies at 3396.
    EXPECT_EQ(l.NotenX(48), static_cast<int>(std::floor(900 + 1.3 * 1920)));
}

TEST(NotationLayout, ZweiTakteZeigenDenEinzeltaktUndDenMittelstrich)
{
    NotationLayout l = testLayout();
    const TaktDaten takt = zweiTakte();
    NotenAbstandsListe abstand;
    // The third argument 1 matches the fixture's ZweiTakte flag, so the spacing covers two bars.
    NotenAbstaendeBerechnen(takt, abstand, 1, 9000);
    l.TaktAufBildschirmMalen(takt, abstand, 2);
    // The stored 8/4 is shown as a single 4/4 bar with a middle line at tick 47, just before the
    // second half starts at 48.
    EXPECT_EQ(l.taktOben(), QStringLiteral("4"));
    EXPECT_EQ(l.taktUnten(), QStringLiteral("4"));
    ASSERT_TRUE(l.mittelstrichSichtbar());
    EXPECT_EQ(l.mittelstrichLinks(), 900 + l.NotenX(47));
    EXPECT_GT(l.NotenX(47), l.NotenX(24));
    EXPECT_LT(l.NotenX(47), l.NotenX(48));
    EXPECT_EQ(l.wiederholungLinks(), 900 + l.NotenX(96));

    NotationLayout einfach = testLayout();
    const TaktDaten vier = vierVierteltakt();
    // The same list object is recomputed for the single 4/4 bar with the two-bar flag 0, and this
    // layout must hide the middle line.
    NotenAbstaendeBerechnen(vier, abstand, 0, 9000);
    einfach.TaktAufBildschirmMalen(vier, abstand, 2);
    EXPECT_EQ(einfach.taktOben(), QStringLiteral("4"));
    EXPECT_FALSE(einfach.mittelstrichSichtbar());
}

TEST(NotationLayout, UngeraderZaehlerEinesZweitaktsBleibtLesbar)
{
    NotationLayout l = testLayout();
    // 5/8 stored as two bars: half of 5 is shown as "2.5" and is not cut down to 2.
    TaktDaten takt = TaktBauer(5, 8, 1).note(Viertel, 0, 30).takt();
    l.TaktAufBildschirmMalen(takt, liste({{0, 0}, {30, 900}}), 1);
    EXPECT_EQ(l.taktOben(), QStringLiteral("2.5"));
}

TEST(NotationLayout, ZaehlhilfeEinsSchreibtKeineSilbenZweiBisFuenfAlle)
{
    const TaktDaten takt = vierVierteltakt();
    NotenAbstandsListe abstand;
    NotenAbstaendeBerechnen(takt, abstand, 0, 9000);
    std::vector<NotationSilbe> bei2;
    // Count help 1 gives no syllables; levels 2 to 5 must all give exactly the list of level 2.
    for (int hilfe = 1; hilfe <= 5; ++hilfe) {
        NotationLayout l = testLayout();
        l.TaktAufBildschirmMalen(takt, abstand, hilfe);
        if (hilfe == 1) {
            EXPECT_EQ(l.SilbenZahl(), 0);
            continue;
        }
        if (hilfe == 2)
            bei2 = l.silben();
        EXPECT_EQ(l.silben(), bei2) << hilfe;
    }
    ASSERT_EQ(bei2.size(), 5u);
    // The dotted quarter at tick 0 spans beats one and two (18 ticks, with a beat of 12), hence
    // "1,2"; the notes at 18 and 30 fall on half beats and take the "+" that testSilben gives
    // first.
    const QStringList texte{QStringLiteral("1,2"), QStringLiteral("+"), QStringLiteral("3"), QStringLiteral("+"),
                            QStringLiteral("4")};
    NotationLayout l = testLayout();
    l.TaktAufBildschirmMalen(takt, abstand, 2);
    const int32_t ticks[] = {0, 18, 24, 30, 36};
    for (size_t i = 0; i < bei2.size(); ++i) {
        EXPECT_EQ(bei2[i].text, texte[static_cast<int>(i)]);
        // Each syllable starts 30 to the right of its note's picture x (900 + NotenX) and sits at
        // the fixed height 1860.
        EXPECT_EQ(bei2[i].links, 930 + l.NotenX(ticks[i]));
        EXPECT_EQ(bei2[i].oben, 1860);
    }
}

TEST(NotationLayout, PlatzierungJeTyp)
{
    // Kind ids chosen for their placement rules; the catalogue gives every kind a picture.
    NotationLayout l(
        [](int32_t art) {
            if (art == 2500)
                return NotenArtBild{QStringLiteral("Kopf"), -1};
            return NotenArtBild{QStringLiteral("B%1").arg(art), 0};
        },
        testSilben());
    // Picture notes at 0, 12, 24, 36, bar end 48: x 0, 600, 1200, 1800, 2400.
    const NotenAbstandsListe abstand = liste({{0, 0}, {12, 600}, {24, 1200}, {36, 1800}, {48, 2400}});
    // floor(900 + 780) = 1680; w is 3240 - 1680 = 1560, because every case puts one element at
    // tick 12 lasting 24 ticks, so it ends at tick 36.
    const int32_t x0 = static_cast<int32_t>(std::floor(900 + 1.3 * 600)); // NotenX(12) = 1680
    const int32_t w = static_cast<int32_t>(std::floor(900 + 1.3 * 1800)) - x0; // to tick 36

    struct Fall {
        int32_t typ, art, stufe;
        QString bild;
        int32_t links, oben, breite;
    };
    // Types 2, 7, 8 and 9 sit at 840 - 120 * step, but the Kopf kind with its -1 entry lands one
    // step lower (step 3 gives 840 - 240) and carries the step in its picture name; types 3, 4 and
    // 6 stretch to the end tick, type 5 depends on the kind with 5303 centred over the span, and
    // -1 means no stretched width.
    const Fall faelle[] = {
        {2, 2001, 3, QStringLiteral("B2001 48.gif"), 900 + x0, 840 - 360, -1},
        {2, 2500, 3, QStringLiteral("Kopf 3 48.gif"), 900 + x0, 840 - 240, -1},
        {7, 7001, 1, QStringLiteral("B7001 48.gif"), 900 + x0, 840 - 120, -1},
        {8, 8001, 0, QStringLiteral("B8001 48.gif"), 900 + x0, 840, -1},
        {9, 9001, 4, QStringLiteral("B9001 48.gif"), 900 + x0, 840 - 480, -1},
        {3, 3001, 2, QStringLiteral("B3001 48.gif"), 1170 + x0, 540, w + 30},
        {4, 4001, 2, QStringLiteral("B4001 48.gif"), 1170 + x0, 750, w + 30},
        {5, 5201, 2, QStringLiteral("B5201 48.gif"), 1170 + x0, 200, -1},
        {5, 5203, 2, QStringLiteral("B5203 48.gif"), 1170 + x0, 200, -1},
        {5, 5303, 2, QStringLiteral("B5303 48.gif"), 1140 + x0 + w / 2, 120, -1},
        {5, 5002, 2, QStringLiteral("B5002 48.gif"), 1170 + x0, 200, w},
        {6, 6001, 1, QStringLiteral("B6001 48.gif"), 1020 + x0, 1830 - 120, w + 30},
    };
    for (const Fall& f : faelle) {
        // The layout is reused across cases, so each draw must replace the previous case's symbol
        // and never add to it.
        const TaktDaten takt = TaktBauer(4, 4).element(f.typ, f.art, 12, 24, f.stufe).takt();
        l.TaktAufBildschirmMalen(takt, abstand, 1);
        // Count help 1 keeps syllables out, so the single symbol is the element itself.
        ASSERT_EQ(l.BildZahl(), 1) << f.typ << " " << f.art;
        const NotationSymbol& s = l.symbole()[0];
        EXPECT_EQ(s.bildName, f.bild);
        EXPECT_EQ(s.links, f.links) << f.typ << " " << f.art;
        EXPECT_EQ(s.oben, f.oben) << f.typ << " " << f.art;
        EXPECT_EQ(s.breite, f.breite) << f.typ << " " << f.art;
    }
}

TEST(NotationLayout, HilfslinieNurUnterBildnotenAufStufeNull)
{
    NotationLayout l = testLayout();
    const NotenAbstandsListe abstand = liste({{0, 0}, {12, 600}, {48, 2400}});
    // A type-2 note at step 0 sits at 840 and gets a ledger line read from file, 120 to the left
    // of the note and 840 lower.
    l.TaktAufBildschirmMalen(TaktBauer(4, 4).element(2, Viertel, 12, 36, 0).takt(), abstand, 1);
    ASSERT_EQ(l.BildZahl(), 2);
    const NotationSymbol& note = l.symbole()[0];
    const NotationSymbol& linie = l.symbole()[1];
    EXPECT_EQ(note.oben, 840);
    EXPECT_TRUE(linie.ausDatei);
    EXPECT_EQ(linie.bildName, QStringLiteral("Hilfslinie 48.gif"));
    EXPECT_EQ(linie.links, note.links - 120);
    EXPECT_EQ(linie.oben, 1680);

    // A flag (type 7) or a tie at step 0 gets none; nor does a note on step 1.
    for (auto [typ, stufe] : {std::pair{7, 0}, {6, 0}, {2, 1}}) {
        l.TaktAufBildschirmMalen(TaktBauer(4, 4).element(typ, Viertel, 12, 36, stufe).takt(), abstand, 1);
        EXPECT_EQ(l.BildZahl(), 1) << typ << " " << stufe;
    }
}

TEST(NotationLayout, NurBildElementeWerdenGemaltUndListenendeZaehlt)
{
    NotationLayout l = testLayout();
    TaktDaten takt = TaktBauer(4, 4)
                         .element(TaktElement::Ton, 1001, 0, 12)
                         .element(TaktElement::Pause, 1004, 12, 12)
                         .element(2, Viertel, 0, 12)
                         .element(10, 10001, 0, 12) // a type no editor writes: not drawn
                         .takt();
    // A filled slot after the first empty one is not part of the bar.
    takt.Element[6] = takt.Element[3];
    // Slot 5 stays empty, so slot 6, a copy of the picture quarter, lies past the end and must add
    // neither a second picture nor a syllable.
    takt.Element[6].Nr = 6;
    l.TaktAufBildschirmMalen(takt, liste({{0, 0}, {48, 2400}}), 2);
    // Of the four elements only the type-2 picture is drawn; sounding notes, rests and type 10 are
    // skipped, and that one picture gives the one syllable.
    EXPECT_EQ(l.BildZahl(), 1);
    EXPECT_EQ(l.SilbenZahl(), 1);
}

TEST(NotationLayout, EinNeuerTaktErsetztAlleBilderUndSilben)
{
    // A bar with 30 picture notes and their syllables, then a short one: nothing of the first
    // stays behind, neither pictures nor syllables beyond the 25th.
    NotationLayout l = testLayout();
    TaktBauer voll(12, 4);
    // Thirty quarters four ticks apart fill ticks 0 to 116 of the 144-tick 12/4 bar.
    for (int i = 0; i < 30; ++i)
        voll.element(2, Viertel, i * 4, 4, 2);
    NotenAbstandsListe abstand;
    const TaktDaten takt = voll.takt();
    NotenAbstaendeBerechnen(takt, abstand, 0, 9000);
    l.TaktAufBildschirmMalen(takt, abstand, 2);
    EXPECT_EQ(l.BildZahl(), 30);
    EXPECT_EQ(l.SilbenZahl(), 30);

    const TaktDaten kurz = TaktBauer(2, 4).note(Viertel, 0, 12).note(Viertel, 12, 12).takt();
    NotenAbstaendeBerechnen(kurz, abstand, 0, 9000);
    // bildschirm_loeschen empties the symbols; the following draw must then hold only the two
    // quarters and their two syllables.
    l.bildschirm_loeschen();
    EXPECT_EQ(l.BildZahl(), 0);
    l.TaktAufBildschirmMalen(kurz, abstand, 2);
    EXPECT_EQ(l.BildZahl(), 2);
    EXPECT_EQ(l.SilbenZahl(), 2);
}

TEST(NotationLayout, MehrBilderUndSilbenAlsDieAltenFelderFassen)
{
    // 99 picture notes on C: 99 pictures plus 99 ledger lines and 99 syllables, beyond the
    // 121 pictures and 48 syllables of fixed control arrays.
    NotationLayout l = testLayout();
    TaktBauer b(12, 4);
    for (int i = 0; i < TaktDaten::MaxElemente; ++i)
        b.element(2, Viertel, i, 1, 0);
    const TaktDaten takt = b.takt();
    NotenAbstandsListe abstand;
    NotenAbstaendeBerechnen(takt, abstand, 0, 9000);
    l.TaktAufBildschirmMalen(takt, abstand, 2);
    EXPECT_EQ(l.BildZahl(), 2 * TaktDaten::MaxElemente);
    EXPECT_EQ(l.SilbenZahl(), TaktDaten::MaxElemente);
}

TEST(NotationLayout, SymbolOhneGelistetesEndeHatKeineNegativeBreite)
{
    NotationLayout l = testLayout();
    // The beam's end tick 30 is not listed: NotenX(30) is 900, less than NotenX(12).
    l.TaktAufBildschirmMalen(TaktBauer(4, 4).element(3, Balken, 12, 18).takt(),
                             liste({{0, 0}, {12, 600}, {48, 2400}}), 1);
    ASSERT_EQ(l.BildZahl(), 1);
    // The width is clamped to 0 instead of 900 - 1680.
    EXPECT_EQ(l.symbole()[0].breite, 0);
}

TEST(NotationLayout, XTabelleInterpoliertUndStreckt)
{
    NotationLayout l = testLayout();
    // Notes at 0 and 12, bar end 24 (2/4): grid indices 0, 24, 48.
    l.TaktAufBildschirmMalen(TaktBauer(2, 4).note(Viertel, 0, 12).note(Viertel, 12, 12).takt(),
                             liste({{0, 0}, {12, 630}, {24, 1260}}), 1);
    const auto& x = l.XTabelle();
    // The grid has two indices per tick, so ticks 0, 12 and 24 land on 0, 24 and 48; at least 201
    // entries exist even for this 24-tick bar, and entries past the bar end stay 0.
    ASSERT_GE(x.size(), 201u);
    EXPECT_EQ(x[0], 0);
    EXPECT_EQ(x[24], 819);                                      // 630 * 1.3
    EXPECT_EQ(x[48], 1638);                                     // 1260 * 1.3
    EXPECT_EQ(x[1], static_cast<int>(std::nearbyint(std::nearbyint(630.0 / 24) * 1.3))); // nearest(26.25)=26 -> 33.8 -> 34
    // Index 12 lies half-way to tick 12: 315 is scaled by 1.3 and rounded.
    EXPECT_EQ(x[12], static_cast<int>(std::nearbyint(315 * 1.3)));
    // Index 30 lies 6 grid steps past the second note: the interpolated x, 787.5, is rounded
    // before it is scaled.
    EXPECT_EQ(x[30], static_cast<int>(std::nearbyint(std::nearbyint(6 * 630.0 / 24 + 630) * 1.3)));
    EXPECT_EQ(x[49], 0);
}

TEST(NotationLayout, MittelstrichLiegtInDerXTabelleZwischenDenNachbarn)
{
    NotationLayout l = testLayout();
    // Two-bar 2/4 + 2/4 (4/4, L 48): notes at 0 and 24, middle mark at 23, end 48.
    TaktDaten takt = TaktBauer(4, 4, 1).note(Halbe, 0, 24).note(Halbe, 24, 24).takt();
    // Ticks 23 and 24 are both listed; the expectations put the mark's x 600 at index 24 and the
    // note at tick 24 (index 48) at 900.
    l.TaktAufBildschirmMalen(takt, liste({{0, 0}, {23, 600}, {24, 900}, {48, 1800}}), 1);
    const auto& x = l.XTabelle();
    // The mark (index 46) is moved half-way to the next item: nearest((48 + 0) / 2) = 24.
    EXPECT_EQ(x[24], static_cast<int>(std::nearbyint(600 * 1.3)));
    EXPECT_EQ(x[48], static_cast<int>(std::nearbyint(900 * 1.3)));
    EXPECT_EQ(x[96], static_cast<int>(std::nearbyint(1800 * 1.3)));
}

TEST(NotationLayout, XPositionVorInnerhalbUndNachDemTakt)
{
    NotationLayout l = testLayout();
    l.TaktAufBildschirmMalen(TaktBauer(4, 4).note(Viertel, 0, 12).note(Viertel, 12, 36).takt(),
                             liste({{0, 0}, {12, 630}, {48, 1920}}), 1);
    const auto& x = l.XTabelle();
    // Inside the grid XPosition adds 1830 to the table; past index 96, the bar end, it stays at
    // x[96].
    EXPECT_EQ(l.XPosition(0), x[0] + 1830);
    EXPECT_EQ(l.XPosition(24), x[24] + 1830);
    EXPECT_EQ(l.XPosition(95), x[95] + 1830);
    EXPECT_EQ(l.XPosition(96), x[96] + 1830);
    EXPECT_EQ(l.XPosition(150), x[96] + 1830);
    // Three ticks before the downbeat: extrapolated left of the first note, from 1860.
    EXPECT_EQ(l.XPosition(-3), x[0] - 3 * (x[1] - x[0]) + 1860);
    EXPECT_LT(l.XPosition(-3), l.XPosition(0));
}

TEST(NotationLayout, LangeTakteHabenEineVolleXTabelle)
{
    // 12/4 (L 144): the table reaches index 288, every entry is stretched, and positions
    // behind tick 192 are not left at 0.
    NotationLayout l = testLayout();
    TaktBauer b(12, 4);
    for (int i = 0; i < 12; ++i)
        b.note(Viertel, 12 * i, 12);
    const TaktDaten takt = b.takt();
    NotenAbstandsListe abstand;
    NotenAbstaendeBerechnen(takt, abstand, 0, 9000);
    l.TaktAufBildschirmMalen(takt, abstand, 1);
    const auto& x = l.XTabelle();
    // 2 * 144 + 1 entries; the strict increase checked below shows that interpolation and scaling
    // reach every index up to the end.
    ASSERT_EQ(x.size(), 289u);
    // The spacing list is read directly, so the expectation follows whatever spacing
    // NotenAbstaendeBerechnen chose.
    const int32_t ende = NotenPositionSuchen(abstand, 144).value();
    EXPECT_EQ(x[288], static_cast<int>(std::nearbyint(ende * 1.3)));
    const int32_t note10 = NotenPositionSuchen(abstand, 120).value();
    EXPECT_EQ(x[240], static_cast<int>(std::nearbyint(note10 * 1.3)));
    for (int t = 1; t < 288; ++t)
        EXPECT_LT(x[static_cast<size_t>(t - 1)], x[static_cast<size_t>(t)]) << t;
    EXPECT_EQ(l.XPosition(288), x[288] + 1830);
    EXPECT_EQ(l.XPosition(287), x[287] + 1830);
}

TEST(NotationLayout, KatalogWirdJeArtEinmalGelesen)
{
    int lesungen = 0;
    // The reader counts its calls; four elements of one kind must cost a single read, so the
    // layout keeps the result for each kind.
    NotationLayout l(
        [&lesungen](int32_t) {
            ++lesungen;
            return NotenArtBild{QStringLiteral("Viertel"), 0};
        },
        testSilben());
    TaktBauer b(4, 4);
    for (int i = 0; i < 4; ++i)
        b.element(2, Viertel, 12 * i, 12);
    l.TaktAufBildschirmMalen(b.takt(), liste({{0, 0}, {12, 600}, {24, 1200}, {36, 1800}, {48, 2400}}), 1);
    EXPECT_EQ(lesungen, 1);
    EXPECT_EQ(l.BildZahl(), 4);
}

} // namespace
