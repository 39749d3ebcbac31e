// Editing the bar: inserting, the room test, picture notes, composites, ties, removal with
// compaction, the slot limit, the shortest note and what the drawing reads.
#include "takthersteller_testumgebung.h"

namespace {

using M = TaktherstellerModell;

TEST_F(TaktherstellerTest, FourQuartersFillTheBarAndRemovingOneReopensIt)
{
    // Each quarter goes at the cursor, which moves to the end of the new note: 0, 12, 24, 36, then
    // 48.
    for (int i = 0; i < 4; ++i)
        setzen(0, 4, modell->EinfuegePos, 12);
    EXPECT_EQ(anzahl(), 4);
    EXPECT_EQ(modell->EinfuegePos, 48);
    EXPECT_TRUE(modell->VollBelegt);
    EXPECT_TRUE(sichern);
    // Belegung gives each tick the number of the element on it: ticks 0..11 belong to element 1
    // and 36..47 to element 4.
    for (int t = 0; t < 48; ++t)
        EXPECT_EQ(modell->Belegung[t], t / 12 + 1) << t;

    // With AuswahlNr 0 the element at the cursor goes, here the third quarter. Its ticks are
    // freed, the cursor stays at 24, the bar is no longer full and the committed copies follow the
    // working bar.
    modell->AuswahlNr = 0;
    modell->EinfuegePos = 24;
    modell->ElementEntfernen();
    EXPECT_EQ(anzahl(), 3);
    EXPECT_EQ(modell->EinfuegePos, 24);
    EXPECT_FALSE(modell->VollBelegt);
    EXPECT_FALSE(sichern);
    for (int t = 24; t < 36; ++t)
        EXPECT_EQ(modell->Belegung[t], 0) << t;
    EXPECT_EQ(modell->BestaetigterTakt, modell->ArbeitsTakt);
    EXPECT_EQ(modell->BestaetigteBelegung, modell->Belegung);
}

struct Platzfall {
    // Start tick, length, kind and whether the insertion should succeed.
    int32_t pos;
    int32_t laenge;
    int32_t art;
    bool passt;
};

class Platz : public TaktherstellerTest, public ::testing::WithParamInterface<Platzfall> {};

TEST_P(Platz, NoteAtTheCursorFitsOnlyInsideTheBar)
{
    const Platzfall f = GetParam();
    setzen(0, f.art, f.pos, f.laenge);
    EXPECT_EQ(anzahl(), f.passt ? 1 : 0);
    if (f.passt) {
        EXPECT_EQ(el(1).Pos, f.pos);
        EXPECT_EQ(el(1).Lang, f.laenge);
    }
}

INSTANTIATE_TEST_SUITE_P(Takthersteller, Platz,
                         ::testing::Values(Platzfall{40, 12, 4, false}, Platzfall{42, 6, 6, true},
                                           Platzfall{36, 12, 4, true}, Platzfall{48, 6, 6, false}),
                         [](const auto& info) {
                             return QStringLiteral("Tick%1Length%2").arg(info.param.pos).arg(info.param.laenge).toStdString();
                         });

TEST_F(TaktherstellerTest, TakenTicksRefuseANoteAndAFullBarRefusesEverything)
{
    // The half note takes ticks 0..23, so the quarter at 12 is refused. A second half fills the
    // bar, and the rest at tick 0 is refused as well.
    setzen(0, 2, 0, 24);
    setzen(0, 4, 12, 12);  // ticks 12..23 belong to the half note
    EXPECT_EQ(anzahl(), 1);
    setzen(0, 2, 24, 24);
    EXPECT_TRUE(modell->VollBelegt);
    setzen(1, 1006, 0, 6);
    EXPECT_EQ(anzahl(), 2);
}

TEST_F(TaktherstellerTest, PictureNotesOccupyNothingAndGoWhereNotesAre)
{
    // A picture over the quarter becomes element 2 with NoteG 0, takes no ticks and leaves the
    // cursor at 12.
    setzen(0, 4, 0, 12);
    const auto belegung = modell->Belegung;
    setzen(2, 2004, 0, 12);
    ASSERT_EQ(anzahl(), 2);
    EXPECT_EQ(el(2).Typ, 2);
    EXPECT_EQ(el(2).Pos, 0);
    EXPECT_EQ(el(2).NoteG, 0);
    EXPECT_EQ(modell->Belegung, belegung);
    EXPECT_EQ(modell->EinfuegePos, 12);
}

TEST_F(TaktherstellerTest, CompositeInsertsItsPictureAndIsRemovedAsOne)
{
    // Kind 5 adds the note with SyncG 30 and a picture 2004 at the same tick and length, pitched
    // at Tonhoehenstufe 3. Removing the note takes the picture too, but ElementZaehler stays 2.
    modell->Tonhoehenstufe = 3;
    setzen(0, 5, 0, 12);
    ASSERT_EQ(anzahl(), 2);
    EXPECT_EQ(el(1).Untertyp, 5);
    EXPECT_EQ(el(1).SyncG, 30);
    EXPECT_EQ(el(2).Typ, 2);
    EXPECT_EQ(el(2).Untertyp, 2004);
    EXPECT_EQ(el(2).Pos, 0);
    EXPECT_EQ(el(2).Lang, 12);
    EXPECT_EQ(el(2).Tonhoehe, 3);
    EXPECT_EQ(modell->ElementZaehler, 2);

    modell->AuswahlNr = 0;
    modell->EinfuegePos = 0;
    modell->ElementEntfernen();
    EXPECT_EQ(anzahl(), 0);
    EXPECT_EQ(modell->EinfuegePos, 0);
    EXPECT_EQ(modell->ElementZaehler, 2);
}

TEST_F(TaktherstellerTest, TieOnAQuarterAndUntieGiveBackBothNotes)
{
    // The tie at cursor 0 joins the quarter and the eighth. Note 1 grows to 18 with SyncG 50, and
    // slot 2 becomes marker 6001 at tick 0 with the old length 12 and NoteG 25. AktLaenge is left
    // at 24.
    setzen(0, 4, 0, 12);
    setzen(0, 6, 12, 6);
    modell->AktLaenge = 24;
    modell->AktTyp = 6;
    modell->EinfuegePos = 0;
    modell->ElementSetzen();
    EXPECT_EQ(modell->AktLaenge, 24);
    EXPECT_EQ(el(1).Lang, 18);
    EXPECT_EQ(el(1).SyncG, 50);
    EXPECT_EQ(el(2).Typ, 6);
    EXPECT_EQ(el(2).Untertyp, 6001);
    EXPECT_EQ(el(2).Pos, 0);
    EXPECT_EQ(el(2).Lang, 12);
    EXPECT_EQ(el(2).NoteG, 25);
    for (int t = 0; t < 18; ++t)
        EXPECT_EQ(modell->Belegung[t], 1) << t;

    // Removing the marker restores the quarter at 0 with SyncG 0 and the eighth at 12, with
    // Reserve1 cleared.
    modell->AuswahlNr = 2;
    modell->ElementEntfernen();
    EXPECT_EQ(el(1).Pos, 0);
    EXPECT_EQ(el(1).Lang, 12);
    EXPECT_EQ(el(1).SyncG, 0);
    EXPECT_EQ(el(2).Typ, 0);
    EXPECT_EQ(el(2).Untertyp, 6);
    EXPECT_EQ(el(2).Pos, 12);
    EXPECT_EQ(el(2).Lang, 6);
    EXPECT_EQ(el(2).Reserve1, 0);
}

TEST_F(TaktherstellerTest, NoteTiedToARestUntiesBackToTheRest)
{
    setzen(0, 4, 0, 12);
    // When the tied element was a rest, untying brings back type 1, kind 1006 and PauseG 35 at its
    // old tick and length.
    setzen(1, 1006, 12, 6);
    modell->AktTyp = 6;
    modell->EinfuegePos = 0;
    modell->ElementSetzen();
    ASSERT_EQ(el(2).Typ, 6);
    modell->AuswahlNr = 2;
    modell->ElementEntfernen();
    EXPECT_EQ(el(2).Typ, 1);
    EXPECT_EQ(el(2).Untertyp, 1006);
    EXPECT_EQ(el(2).PauseG, 35);
    EXPECT_EQ(el(2).Pos, 12);
    EXPECT_EQ(el(2).Lang, 6);
}

TEST_F(TaktherstellerTest, MarkerOfAnOlderBarUntiesAsWritten)
{
    setzen(0, 4, 0, 12);
    setzen(0, 6, 12, 6);
    modell->AktTyp = 6;
    modell->EinfuegePos = 0;
    modell->ElementSetzen();
    TaktDaten alt = modell->ArbeitsTakt;
    // Clearing Reserve1 in a bar of 48 leaves the marker without its stored data. Untying keeps
    // kind 6001 as a plain note at tick 12, and note 1 keeps SyncG 50 with length 12.
    alt.Laenge = 48;
    alt.Element[2].Reserve1 = 0;
    modell->TaktUebernehmen(alt);
    modell->AuswahlNr = 2;
    modell->ElementEntfernen();
    EXPECT_EQ(el(2).Typ, 0);
    EXPECT_EQ(el(2).Untertyp, 6001);
    EXPECT_EQ(el(2).Pos, 12);
    EXPECT_EQ(el(2).Lang, 6);
    EXPECT_EQ(el(1).Lang, 12);
    EXPECT_EQ(el(1).SyncG, 50);
}

struct Bogenfall {
    const char* name;
    // Elements to insert, followed by the cursor tick for the tie.
    std::vector<std::pair<int32_t, int32_t>> noten; // start, length (kinds by length)
    int32_t cursor;
};

class BogenNicht : public TaktherstellerTest, public ::testing::WithParamInterface<Bogenfall> {};

TEST_P(BogenNicht, ChangesNothing)
{
    for (const auto& [pos, lang] : GetParam().noten)
        setzen(0, lang == 12 ? 4 : 6, pos, lang);
    const TaktDaten vorher = modell->ArbeitsTakt;
    modell->AktTyp = 6;
    modell->EinfuegePos = GetParam().cursor;
    int32_t r = 0;
    EXPECT_TRUE(modell->BogenUnmoeglich(GetParam().cursor, r));
    modell->ElementSetzen();
    EXPECT_EQ(modell->ArbeitsTakt, vorher);
}

INSTANTIATE_TEST_SUITE_P(Takthersteller, BogenNicht,
                         ::testing::Values(Bogenfall{"MiddleOfANote", {{0, 12}, {12, 6}}, 6},
                                           Bogenfall{"LastElement", {{0, 12}, {12, 12}, {24, 12}, {36, 12}}, 36},
                                           Bogenfall{"BeforeAGap", {{0, 12}, {18, 6}}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaktherstellerTest, RemovingSlotThreeOfFiveMovesTheRestDown)
{
    // Five eighths at 0, 6, 12, 18 and 24. Removing slot 3 moves slots 4 and 5 down with new
    // numbers, empties slot 5 and puts the cursor at 12, where the removed note began.
    for (int i = 0; i < 5; ++i)
        setzen(0, 6, i * 6, 6);
    const TaktElement vier = el(4), fuenf = el(5);
    modell->AuswahlNr = 3;
    modell->ElementEntfernen();
    ASSERT_EQ(anzahl(), 4);
    EXPECT_EQ(el(3).Nr, 3);
    EXPECT_EQ(el(3).Pos, vier.Pos);
    EXPECT_EQ(el(4).Nr, 4);
    EXPECT_EQ(el(4).Pos, fuenf.Pos);
    EXPECT_EQ(el(5), TaktElement{});
    EXPECT_EQ(modell->EinfuegePos, 12);
}

TEST_F(TaktherstellerTest, NothingAtTheCursorRemovesNothing)
{
    for (int i = 0; i < 4; ++i)
        setzen(0, 4, modell->EinfuegePos, 12);
    // The cursor at 48 is past every note, so the bar and AuswahlNr stay as they were.
    ASSERT_EQ(modell->EinfuegePos, 48);
    const TaktDaten vorher = modell->ArbeitsTakt;
    modell->AuswahlNr = 0;
    modell->ElementEntfernen();
    EXPECT_EQ(modell->ArbeitsTakt, vorher);
    EXPECT_EQ(modell->AuswahlNr, 0);
}

TEST_F(TaktherstellerTest, ShorterBarDropsWhatEndsPastIt)
{
    for (int i = 0; i < 4; ++i)
        setzen(0, 4, modell->EinfuegePos, 12);
    setzen(2, 2004, 36, 12);
    setzen(2, 2006, 24, 6);
    // At 36 ticks the quarter at 36 and the picture at 36 end past the bar and are dropped.
    // Picture 2006 moves down to slot 4, the bar counts as full and the cursor sits at 36.
    modell->TaktlaengeAendern(36);
    EXPECT_EQ(modell->Taktlaenge(), 36);
    ASSERT_EQ(anzahl(), 4);
    EXPECT_EQ(el(4).Untertyp, 2006);
    EXPECT_EQ(el(4).Nr, 4);
    EXPECT_TRUE(modell->VollBelegt);
    EXPECT_EQ(modell->EinfuegePos, 36);
    EXPECT_EQ(modell->BestaetigterTakt, modell->ArbeitsTakt);
}

TEST_F(TaktherstellerTest, HundredthInsertionHasNoEffect)
{
    // Pictures take no ticks, so 99 of them fit at tick 0. NaechsteLeere then gives 100, and later
    // picture and note insertions change nothing.
    for (int i = 0; i < 99; ++i)
        setzen(2, 2006, 0, 6);
    ASSERT_EQ(anzahl(), 99);
    EXPECT_EQ(modell->NaechsteLeere(), 100);
    const TaktDaten vorher = modell->ArbeitsTakt;
    setzen(2, 2006, 0, 6);
    setzen(0, 4, 0, 12);
    EXPECT_EQ(modell->ArbeitsTakt, vorher);
    EXPECT_EQ(modell->ElementZaehler, 99);
    EXPECT_EQ(modell->ArbeitsTakt.Element[100], TaktElement{});
}

TEST_F(TaktherstellerTest, ShortestNoteIgnoresPicturesAndTheChosenType)
{
    // The eighths give 6, though pictures are listed and a picture is also 6 long. An empty bar
    // reports 99.
    setzen(0, 4, 0, 12);
    setzen(0, 6, 12, 6);
    setzen(0, 6, 18, 6);
    setzen(2, 2006, 0, 6);
    modell->AktTyp = 2;
    modell->ListeSchreiben();
    EXPECT_EQ(modell->KuerzesteLaenge, 6);
    modell->Leeren();
    modell->ListeSchreiben();
    EXPECT_EQ(modell->KuerzesteLaenge, 99);
}

TEST_F(TaktherstellerTest, PreviewLivesUntilTheNextRestoreAndIsDrawnTentative)
{
    // The preview of kind 5 adds a note and its picture only to the working bar. Zeichenzustaende
    // has one entry more than the bar has elements, and the selected slot reads Ausgewaehlt.
    setzen(0, 4, 0, 12);
    modell->AktTyp = 0;
    modell->GewaehlteArt = 5;
    modell->AktLaenge = 12;
    modell->ElementVorschau();
    ASSERT_EQ(anzahl(), 3);
    EXPECT_EQ(modell->BestaetigterTakt.benutzteElemente(), 1);
    EXPECT_EQ(modell->Zeichenzustaende(), (std::vector<int>{M::Bestaetigt, M::Bestaetigt, M::Vorlaeufig, M::Vorlaeufig}));
    modell->AuswahlNr = 3;
    EXPECT_EQ(modell->Zeichenzustaende(), (std::vector<int>{M::Bestaetigt, M::Bestaetigt, M::Vorlaeufig, M::Ausgewaehlt}));
    modell->AuswahlNr = 1;
    EXPECT_EQ(modell->Zeichenzustaende(), (std::vector<int>{M::Bestaetigt, M::Ausgewaehlt, M::Vorlaeufig, M::Vorlaeufig}));

    // The next insertion starts from the committed bar: the preview is gone.
    setzen(0, 6, 12, 6);
    ASSERT_EQ(anzahl(), 2);
    EXPECT_EQ(el(2).Untertyp, 6);
    EXPECT_EQ(modell->Zeichenzustaende(), (std::vector<int>{M::Bestaetigt, M::Ausgewaehlt, M::Bestaetigt}));
}

TEST_F(TaktherstellerTest, SelectedPictureDoesNotColourThePicturesAfterIt)
{
    // Selecting picture 2 marks only that picture, and picture 3 stays confirmed.
    setzen(0, 4, 0, 12);
    setzen(2, 2004, 0, 12);
    setzen(2, 2006, 0, 6);
    modell->AuswahlNr = 2;
    EXPECT_EQ(modell->Zeichenzustaende(), (std::vector<int>{M::Bestaetigt, M::Bestaetigt, M::Ausgewaehlt, M::Bestaetigt}));
}

TEST_F(TaktherstellerTest, WithoutASelectedKindNothingIsInserted)
{
    // With KeineArt neither a note nor a picture is inserted.
    setzen(0, M::KeineArt, 0, 12);
    setzen(2, M::KeineArt, 0, 12);
    EXPECT_EQ(anzahl(), 0);
}

} // namespace
