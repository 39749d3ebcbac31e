/*
 * Checks the level-1 high-score list that the pupil store builds from pupil records and result
 * records read from the files, merged with ten computer entries numbered 500 to 509. Each test
 * fills the files through the schueler helper, which loads a fresh store. It then compares
 * HighscoreListe, Platz, BesterSchueler and Ergebniss with expected numbers, and erwarte checks
 * one whole list place by place. In these tests a pupil whose result is 0 takes no place, while
 * computer entries are listed even when they score 0.
 */
#include "ergebnisse_testumgebung.h"

#include "core/pfade.h"
#include "core/programmmodus.h"
#include "core/spieldateien.h"

#include <vector>

namespace {

// One expected place: the entry number at that place and, when that number is not 0, its level-1
// result.
struct Platzierung { int nummer; int32_t wert; };

} // namespace

class RanglisteTest : public ErgebnisTest {
protected:
    // Pupils with their level-1 results, loaded through the files.
    void schueler(const std::vector<std::pair<QByteArray, int32_t>>& liste_)
    {
        // Each pair gives a name record and a result record dated Heute, with 0 at level 0 and the
        // value at level 1; records go in list order, so the nth pair becomes pupil n.
        QByteArray namen, ergebnisse;
        for (const auto& [name, wert] : liste_) {
            namen += schuelerSatz(name);
            ergebnisse += ergebnisSatz(Heute, {0, wert});
        }
        schreiben(liste(), namen);
        schreiben(hda(), ergebnisse);
        // A new store is made before loading, so nothing read by an earlier call carries over.
        neuerSpeicher();
        speicher->SchuelerLaden();
    }
    void erwarte(const std::vector<Platzierung>& plaetze, int16_t ordnung = -1)
    {
        const auto r = speicher->HighscoreListe(1, ordnung);
        for (size_t k = 0; k < plaetze.size(); ++k) {
            // The answer is indexed from 1, so the expectation at vector index k is compared with
            // r[k + 1].
            EXPECT_EQ(r[k + 1], plaetze[k].nummer) << "position " << k + 1;
            if (plaetze[k].nummer) {
                EXPECT_EQ(speicher->Ergebniss(r[k + 1], 1), plaetze[k].wert) << "position " << k + 1;
            }
        }
        // Every place after the expected ones, up to 500, must be empty, so an extra entry fails
        // here.
        for (size_t k = plaetze.size() + 1; k <= 500; ++k)
            ASSERT_EQ(r[k], 0) << "position " << k;
    }
};

TEST_F(RanglisteTest, NoPupilsGivesTheComputerEntries)
{
    g = 4;
    schueler({});
    // With g 4 the expected computer values step by 40, from 40 at entry 500 to 400 at entry 509.
    erwarte({{509, 400}, {508, 360}, {507, 320}, {506, 280}, {505, 240},
             {504, 200}, {503, 160}, {502, 120}, {501, 80}, {500, 40}});
}

TEST_F(RanglisteTest, WorkedExample)
{
    g = 2;
    schueler({{"Anna", 250}, {"Bert", 50}, {"Cleo", 0}});
    // Bert's 50 falls between entry 502 at 60 and entry 501 at 40, and Cleo's 0 is not listed, so
    // twelve places are filled.
    erwarte({{1, 250}, {509, 200}, {508, 180}, {507, 160}, {506, 140}, {505, 120}, {504, 100},
             {503, 80}, {502, 60}, {2, 50}, {501, 40}, {500, 20}});
    // Bert is tenth: Anna's 250 comes first, then the eight computer entries from 200 down to 60,
    // then Bert.
    EXPECT_EQ(speicher->Platz(2, 1), 10);
    // Cleo is left out for her 0 and is answered with 501, one past the last place.
    EXPECT_EQ(speicher->Platz(3, 1), 501);
    EXPECT_EQ(speicher->BesterSchueler(1, 1, -1), 1);
    // Place 13 lies past the twelve filled places and answers 0.
    EXPECT_EQ(speicher->BesterSchueler(1, 13, -1), 0);
    // Rising order, and any other flag leaves the order of placing.
    erwarte({{0, 0}, {500, 20}, {501, 40}, {2, 50}, {502, 60}, {503, 80}, {504, 100}, {505, 120},
             {506, 140}, {507, 160}, {508, 180}, {509, 200}, {1, 250}}, 0);
    // With flag 1 the pupils stay in number order, Cleo's slot shows 0, and the computer entries
    // follow from 500 to 509.
    erwarte({{1, 250}, {2, 50}, {0, 0}, {500, 20}, {501, 40}, {502, 60}, {503, 80}, {504, 100},
             {505, 120}, {506, 140}, {507, 160}, {508, 180}, {509, 200}}, 1);
}

TEST_F(RanglisteTest, ComputerResultsAndEqualValues)
{
    g = 10;
    schueler({});
    // Entry 505 scores 600 at level 3, while numbers 499 and 510 are no computer entries and score
    // 0.
    EXPECT_EQ(speicher->Ergebniss(505, 3), 600);
    EXPECT_EQ(speicher->Ergebniss(499, 3), 0);
    EXPECT_EQ(speicher->Ergebniss(510, 3), 0);
    g = 0; // no bars: every computer entry scores 0 and keeps its order
    schueler({{"Anna", 100}, {"Bert", 100}});
    // Anna and Bert tie at 100 and keep number order, ahead of computer entries that all score 0.
    erwarte({{1, 100}, {2, 100}, {500, 0}, {501, 0}, {502, 0}, {503, 0}, {504, 0}, {505, 0},
             {506, 0}, {507, 0}, {508, 0}, {509, 0}});
}

TEST_F(RanglisteTest, RemovedPupilsTakeNoPlace)
{
    g = 1;
    // With g 1 the computer entries score only 10 to 100, so every named pupil ranks above them.
    schueler({{"Anna", 1000}, {"zzx7", 3000}, {"Bert", 500}, {"ZZtop", 700}});
    EXPECT_EQ(speicher->LetzterSchueler(), 4); // the run goes on past the removed pupil
    // zzx7 is removed and answers 501, yet the pupil after it still counts.
    EXPECT_EQ(speicher->Platz(2, 1), 501);
    // The other three rank by result: Anna 1000, ZZtop 700, Bert 500.
    EXPECT_EQ(speicher->Platz(1, 1), 1);
    EXPECT_EQ(speicher->Platz(4, 1), 2); // only lower-case "zz" marks a removed pupil
    EXPECT_EQ(speicher->Platz(3, 1), 3);
}

TEST_F(RanglisteTest, ManyPupilsNeverPassThe500Places)
{
    struct Fall { int anzahl; int computerEintraege; };
    // Computer entries expected: 500 minus the pupils in the list, at most ten. So 490 leaves 10,
    // 491 leaves 9, and 500 leaves none although only 499 are ranked.
    for (const Fall f : {Fall{490, 10}, Fall{491, 9}, Fall{500, 0}}) {
        SCOPED_TRACE(f.anzahl);
        g = 1;
        std::vector<std::pair<QByteArray, int32_t>> l;
        for (int n = 1; n <= f.anzahl; ++n)
            l.push_back({QByteArray("S") + QByteArray::number(n), 1000 + n});
        schueler(l);
        // Cleared after loading, so only lines written while this list is built are counted.
        log.clear();
        const auto r = speicher->HighscoreListe(1, -1);
        // Pupil 500 has no result record (a result file holds 499), so it is not ranked.
        const int gewertet = std::min(f.anzahl, 499);
        EXPECT_EQ(r[1], gewertet); // best result first
        int computer = 0;
        for (int k = 1; k <= 500; ++k)
            computer += r[size_t(k)] >= 500 ? 1 : 0;
        EXPECT_EQ(computer, f.computerEintraege);
        // The full-list line is expected exactly once when fewer than ten computer entries fit,
        // and not at all otherwise.
        EXPECT_EQ(log.filter(QStringLiteral("Rangliste voll")).size(), f.computerEintraege < 10 ? 1 : 0);
        // Computer entries score at most 100 here, below pupil 1's 1001, so pupil 1's place equals
        // the number of ranked pupils.
        EXPECT_EQ(speicher->Platz(1, 1), gewertet); // the weakest pupil is behind the others
    }
}

TEST_F(RanglisteTest, DifficultyFigureFromASeparatelyLoadedExercise)
{
    Spieleordner = spiele;
    ProgrammPfad = programm;
    SpielLadenVergessen();
    SpielDaten satz;
    // The three figures sum to 55; the expected 18 is 55 / 3 with the fraction dropped.
    const int32_t werte[] = {10, 20, 25};
    for (int i = 0; i < 3; ++i) {
        satz.Takt[size_t(i + 1)].Kennung = 10001 + i;
        SpielTakt& t = satz.Takt[size_t(i + 1)];
        t.GesamtSchwierigkeit = werte[i];
        t.Laenge = 48;
        t.Zaehler = 4;
        t.Nenner = 4;
        t.TempoVon = t.TempoBis = 100;
    }
    ASSERT_TRUE(SpielSpeichern(satz, spiele + QStringLiteral("Drei.VL1")));
    ASSERT_TRUE(SpielSpeichern(SpielDaten{}, spiele + QStringLiteral("Leer.VL1")));
    EXPECT_EQ(results::GesamtProblemLaden(QStringLiteral("Drei.VL1"), 1), 18); // Int(55 / 3)
    // An exercise saved with no data and an empty file name both answer 0.
    EXPECT_EQ(results::GesamtProblemLaden(QStringLiteral("Leer.VL1"), 1), 0);
    EXPECT_EQ(results::GesamtProblemLaden(QString(), 1), 0);
    // The folder globals are cleared so later tests do not see this test's folders.
    Spieleordner.clear();
    ProgrammPfad.clear();
}

TEST_F(RanglisteTest, RepeatedQueriesFollowEveryChange)
{
    g = 2;
    schueler({{"Anna", 250}, {"Bert", 50}, {"Cleo", 0}});
    EXPECT_EQ(speicher->Platz(2, 1), 10);
    // Cleo's 300 now beats Anna's 250, which pushes Bert down one place to 11.
    EXPECT_TRUE(speicher->Ergebniss(3, 1, 300)); // a stored result
    EXPECT_EQ(speicher->Platz(3, 1), 1);
    EXPECT_EQ(speicher->Platz(2, 1), 11);
    g = 100; // another level's or exercise's difficulty
    // Now the ten computer entries all score above Bert's 50, so Bert falls behind them, Cleo and
    // Anna to place 13.
    EXPECT_EQ(speicher->Platz(2, 1), 13);
    EXPECT_EQ(speicher->BesterSchueler(1, 1, -1), 509);
    EXPECT_TRUE(speicher->NameVonSchueler(2, QStringLiteral("zzx7"))); // removed in the grid
    // The new name takes effect at the next query, without reloading.
    EXPECT_EQ(speicher->Platz(2, 1), 501);
}
