/*
 * Tests the pupil store's two files byte for byte: a list of 155-byte name records and, for each
 * exercise, a result file of 499 records of 118 bytes. Most tests write the files with the
 * fixture's schuelerSatz and ergebnisSatz, call SchuelerLaden, and then check lookups, results and
 * what was written back. They cover name encoding, the creation of the result file, ageing of old
 * results, torn or oversized files and a full list. They also cover files changed or held by
 * another station, where a save must answer failure and leave the file as it was.
 */
#include "ergebnisse_testumgebung.h"

#include "core/spieltakt.h"
#include "platform/geteiltedatei.h"

using results::ErgebnisDaten;
using results::SchuelerDaten;
using results::SchuelerSpeicher;

TEST(SchuelerDaten, DayNumbersCountFrom30December1899)
{
    EXPECT_EQ(results::tagesnummer(QDate(1899, 12, 30)), 0);
    EXPECT_EQ(results::tagesnummer(QDate(1900, 1, 1)), 2);
    EXPECT_EQ(results::tagesnummer(QDate(2026, 12, 16)), 46372);
}

TEST(SchuelerDaten, NamesAreCutAndPaddedInTheCodePage)
{
    struct Fall { const char* name; QByteArray feld; };
    // Each name becomes a 30-byte field in a single-byte code page, padded with spaces. ü and ë
    // take one byte each, a character the page lacks becomes ?, and a name longer than 30 is cut
    // with no padding.
    const Fall faelle[] = {
        {"Jürgen", QByteArray("J\xFCrgen").leftJustified(30, ' ')},
        {"Zoë Ω", QByteArray("Zo\xEB ?").leftJustified(30, ' ')},
        {"Abcdefghijklmnopqrstuvwxyz0123456789", QByteArray("Abcdefghijklmnopqrstuvwxyz0123")},
    };
    for (const Fall& f : faelle) {
        SchuelerDaten s;
        s.setName(QString::fromUtf8(f.name));
        EXPECT_EQ(s.bytes.left(30), f.feld) << f.name;
        // The 125 bytes after the name stay zero, filling out the 155-byte record.
        EXPECT_EQ(s.bytes.mid(30), QByteArray(125, '\0')) << f.name;
    }
    SchuelerDaten zerlegt;
    zerlegt.setName(QStringLiteral("Ju\u0308rgen")); // decomposed ü as a keyboard may give it
    // The u and its combining mark are joined before encoding, so both spellings store the same
    // name.
    EXPECT_EQ(zerlegt.bytes.left(6), QByteArray("J\xFCrgen"));
}

TEST_F(ErgebnisTest, GoldenBytesOfThreeEnteredPupils)
{
    // The test expects these values to appear as 1234 at level 2 in a new pupil's result record.
    punkte = 1234;
    stufe = 2;
    speicher->SchuelerLaden(); // no list yet; creates the empty result file
    for (const char* name : {"Jürgen", "Anna", "Bo"})
        EXPECT_EQ(speicher->SchuelerNeuEintragen(QString::fromUtf8(name)).ergebnis, SchuelerSpeicher::Eintrag::Neu);
    EXPECT_TRUE(speicher->NameVonSchueler(5, QStringLiteral(" Eva "))); // leaves a never filled entry 4
    const QByteArray datei = lesen(liste());
    // Five records: the three entered pupils, the untouched record 4, and Eva's record, stored
    // trimmed.
    ASSERT_EQ(datei.size(), 5 * 155);
    // Record 1 is the name field, 37 zero bytes up to the 4-byte field at offset 67, then 84 zero
    // bytes: 30 + 37 + 4 + 84 = 155.
    QByteArray erwartet = QByteArray("J\xFCrgen").leftJustified(30, ' ') + QByteArray(37, '\0');
    erwartet += QByteArray("\xB0\xB3\x00\x00", 4) + QByteArray(84, '\0'); // 46000 little-endian at 67
    EXPECT_EQ(satz(datei, 1, 155), erwartet);
    EXPECT_EQ(satz(datei, 3, 155).left(30), QByteArray("Bo").leftJustified(30, ' '));
    EXPECT_EQ(satz(datei, 4, 155), QByteArray(155, '\0'));
    EXPECT_EQ(satz(datei, 5, 155).left(30), QByteArray("Eva").leftJustified(30, ' '));
    EXPECT_EQ(speicher->LetzterSchueler(), 3); // entry 4 ends the run
    const QByteArray ergebnisse = lesen(hda());
    // The result file holds 499 records, however few pupils there are.
    ASSERT_EQ(ergebnisse.size(), 499 * 118);
    results::ErgebnisDaten e;
    // Record 2 belongs to Anna, the second pupil entered.
    e.bytes = satz(ergebnisse, 2, 118);
    EXPECT_EQ(e.ergebnis(2), 1234);
    EXPECT_EQ(e.datum(), 0); // a new pupil's result keeps the date it had in memory
}

TEST_F(ErgebnisTest, NewResultFileForThreePupils)
{
    schreiben(liste(), schuelerSatz("Anna", 40000) + schuelerSatz("Bert") + schuelerSatz("Cleo"));
    speicher->SchuelerLaden();
    EXPECT_EQ(speicher->LetzterSchueler(), 3);
    const QByteArray datei = lesen(hda());
    ASSERT_EQ(datei.size(), 499 * 118);
    for (int n = 1; n <= 499; ++n)
        EXPECT_EQ(satz(datei, n, 118), n <= 3 ? ergebnisSatz(Heute, {}) : QByteArray(118, '\0')) << n;
    EXPECT_EQ(speicher->ergebnisPfad(), hda());
}

TEST_F(ErgebnisTest, ReservedBytesRoundTrip)
{
    // The third argument varies the record's bytes; the later whole-record comparison requires
    // that a write keeps every byte it read.
    const QByteArray s2 = schuelerSatz("Bert", 41000, '\x5A');
    schreiben(liste(), schuelerSatz("Anna") + s2);
    // Five days old: the later check of 8 shows this record is not aged on loading.
    const QByteArray e2 = ergebnisSatz(Heute - 5, {7, 8, 9}, '\x33');
    schreiben(hda(), ergebnisSatz(Heute, {}) + e2);
    speicher->SchuelerLaden();
    ASSERT_EQ(speicher->Ergebniss(2, 1), 8);
    EXPECT_TRUE(speicher->Ergebniss(2, 1, 99));
    EXPECT_EQ(satz(lesen(liste()), 2, 155), s2);
    QByteArray erwartet = e2;
    // The expected record differs only in the level-1 field at offset 8, now 99.
    satzbytes::schreibeLong(erwartet.data() + 8, 99);
    EXPECT_EQ(satz(lesen(hda()), 2, 118), erwartet);
}

TEST_F(ErgebnisTest, Ageing)
{
    struct Fall { int32_t alter; int32_t alterDanach; int32_t alterZweiteLadung; int32_t plus; int32_t plusZweite; };
    // Each case gives the age in days before loading, the age after the first and second load, and
    // what levels 1 and 4 gain on each load; at 10 days nothing changes.
    const Fall faelle[] = {
        {45, 15, 15, 1, 1},   // one 30-day step, a second load changes it no more
        {400, 0, 0, 0, 0},    // dated today, results unchanged
        {100, 70, 40, 1, 2},  // one step per load
        {10, 10, 10, 0, 0},
    };
    QByteArray namen, ergebnisse;
    for (int i = 0; i < 4; ++i) {
        namen += schuelerSatz(QByteArray("P") + QByteArray::number(i));
        // Levels 0 to 4 hold 5, 10, 0, -1 and 20, and only levels 1 and 4 are expected to grow.
        ergebnisse += ergebnisSatz(Heute - faelle[i].alter, {5, 10, 0, -1, 20});
    }
    schreiben(liste(), namen);
    schreiben(hda(), ergebnisse);
    for (int ladung = 1; ladung <= 2; ++ladung) {
        // The file stays unchanged, yet the 100-day case steps again on the second load, so the
        // second step starts from the aged state in memory.
        speicher->SchuelerLaden();
        for (int i = 0; i < 4; ++i) {
            const Fall& f = faelle[i];
            const int n = i + 1;
            const int32_t plus = ladung == 1 ? f.plus : f.plusZweite;
            SCOPED_TRACE(testing::Message() << "pupil " << n << " load " << ladung);
            EXPECT_EQ(speicher->ergebnisEintrag(n).datum(), Heute - (ladung == 1 ? f.alterDanach : f.alterZweiteLadung));
            EXPECT_EQ(speicher->Ergebniss(n, 0), 5); // level 0 is never aged
            EXPECT_EQ(speicher->Ergebniss(n, 1), 10 + plus);
            EXPECT_EQ(speicher->Ergebniss(n, 2), 0);
            EXPECT_EQ(speicher->Ergebniss(n, 3), -1);
            EXPECT_EQ(speicher->Ergebniss(n, 4), 20 + plus);
        }
    }
    EXPECT_EQ(lesen(hda()), ergebnisse); // ageing stays in memory
}

TEST_F(ErgebnisTest, LookupAndTheRunOfNamedPupils)
{
    // Pupil 2's name is only spaces, which ends the run of named pupils after pupil 1.
    schreiben(liste(), schuelerSatz("Anna", 41000) + schuelerSatz("  ") + schuelerSatz("Cleo"));
    speicher->SchuelerLaden();
    EXPECT_EQ(speicher->LetzterSchueler(), 1);
    // Lookup ignores surrounding spaces and letter case, but not inner spaces.
    EXPECT_EQ(speicher->NummerVonSchueler(QStringLiteral("  aNNa ")), 1);
    EXPECT_EQ(speicher->NummerVonSchueler(QStringLiteral("Cleo")), 0); // hidden behind pupil 2
    EXPECT_EQ(speicher->NummerVonSchueler(QStringLiteral("An na")), 0);
    EXPECT_EQ(speicher->NameVonSchueler(1), QStringLiteral("Anna"));
    EXPECT_EQ(speicher->SchuelerDatum(1), 41000);
    EXPECT_EQ(speicher->SchuelerDatum(499), 0);
    EXPECT_EQ(speicher->SchuelerDatum(500), 0);
    // Numbers 500 to 509 answer no name.
    for (int n = 500; n <= 509; ++n)
        EXPECT_EQ(speicher->NameVonSchueler(n), QString()) << n;
}

TEST_F(ErgebnisTest, SecondLoadKeepsTheListButReadsAChangedResultFile)
{
    schreiben(liste(), schuelerSatz("Anna"));
    schreiben(hda(), ergebnisSatz(Heute, {0, 10}));
    speicher->SchuelerLaden();
    schreiben(liste(), schuelerSatz("Otto"));
    schreiben(hda(), ergebnisSatz(Heute, {0, 20}));
    // The list read first is kept, so Otto does not replace Anna, while the changed result file is
    // read again.
    speicher->SchuelerLaden();
    EXPECT_EQ(speicher->NameVonSchueler(1), QStringLiteral("Anna"));
    EXPECT_EQ(speicher->Ergebniss(1, 1), 20);
}

TEST_F(ErgebnisTest, ResultsOfOneExerciseNeverReachAnother)
{
    // Two result files with the same time stamp, as copied exercise sets have.
    schreiben(liste(), schuelerSatz("Anna") + schuelerSatz("Bert"));
    schreiben(hda(QStringLiteral("A.VL1")), ergebnisSatz(Heute, {0, 111}) + ergebnisSatz(Heute, {0, 112}));
    schreiben(hda(QStringLiteral("B.VL1")), ergebnisSatz(Heute, {0, 221}));
    // Both files get the same modification time, so only their names tell them apart.
    const QDateTime zeit = QFileInfo(hda(QStringLiteral("A.VL1"))).lastModified();
    for (const QString& p : {hda(QStringLiteral("A.VL1")), hda(QStringLiteral("B.VL1"))}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(zeit, QFileDevice::FileModificationTime));
    }
    spielDatei = QStringLiteral("A.VL1");
    speicher->SchuelerLaden();
    spielDatei = QStringLiteral("B.VL1");
    speicher->SchuelerLaden();
    EXPECT_EQ(speicher->Ergebniss(1, 1), 221);
    EXPECT_EQ(speicher->Ergebniss(2, 1), 0); // B holds no record 2: not A's 112
    // Storing level 2 for pupil 2 adds record 2 to B itself.
    EXPECT_TRUE(speicher->Ergebniss(2, 2, 5));
    const QByteArray b = lesen(hda(QStringLiteral("B.VL1")));
    EXPECT_EQ(satz(b, 1, 118), ergebnisSatz(Heute, {0, 221}));
    EXPECT_EQ(satz(b, 2, 118), ergebnisSatz(Heute, {0, 0, 5})); // aged to today on loading
}

TEST_F(ErgebnisTest, ResultsOfAnUnreadFileAreNotSaved)
{
    schreiben(liste(), schuelerSatz("Anna"));
    schreiben(hda(QStringLiteral("A.VL1")), ergebnisSatz(Heute, {0, 111}));
    schreiben(hda(QStringLiteral("B.VL1")), ergebnisSatz(Heute, {0, 221}));
    spielDatei = QStringLiteral("A.VL1");
    speicher->SchuelerLaden();
    platform::GeteilteDatei andereStation; // holds B for longer than the copy retries
    ASSERT_TRUE(andereStation.versuchen(hda(QStringLiteral("B.VL1")), platform::GeteilteDatei::Modus::Random));
    spielDatei = QStringLiteral("B.VL1");
    speicher->SchuelerLaden();
    // B could not be read, so the store keeps no result path.
    EXPECT_TRUE(speicher->ergebnisPfad().isEmpty());
    andereStation.schliessen();
    // Nothing of B was read, so the save fails even once B is free, and B stays unchanged.
    EXPECT_FALSE(speicher->Ergebniss(1, 2, 7));
    EXPECT_EQ(lesen(hda(QStringLiteral("B.VL1"))), ergebnisSatz(Heute, {0, 221}));
    speicher->SchuelerLaden(); // free again: read now, saves work
    EXPECT_EQ(speicher->Ergebniss(1, 1), 221);
    EXPECT_TRUE(speicher->Ergebniss(1, 2, 7));
}

TEST_F(ErgebnisTest, BadFilesReadOnlyWholeRecords)
{
    // Each case gives the name records, the result records, and the expected run of names.
    struct Fall { const char* name; int schueler; int ergebnisse; int namenErwartet; };
    const Fall faelle[] = {
        {"truncated list, short result file", 2, 10, 2},
        {"oversized list", 503, 499, 500},
        {"oversized result file", 3, 520, 3},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QByteArray namen, ergebnisse;
        for (int n = 1; n <= f.schueler; ++n)
            namen += schuelerSatz(QByteArray("S") + QByteArray::number(n));
        // The 70-byte tail of the list and the 50-byte tail of the result file are partial records
        // and must be ignored.
        namen += QByteArray(70, 'x'); // a torn last record
        for (int n = 1; n <= f.ergebnisse; ++n)
            ergebnisse += ergebnisSatz(Heute, {0, n});
        ergebnisse += QByteArray(50, '\x01');
        schreiben(liste(), namen);
        schreiben(hda(), ergebnisse);
        neuerSpeicher();
        speicher->SchuelerLaden();
        // In the oversized case, 503 names are cut to 500.
        EXPECT_EQ(speicher->LetzterSchueler(), f.namenErwartet);
        const int gelesen = std::min(f.ergebnisse, 499);
        // Result record n holds n at level 1, so the last pupil with a record read must answer its
        // own number; an oversized result file counts only 499 records.
        EXPECT_EQ(speicher->Ergebniss(std::min(gelesen, f.namenErwartet), 1), std::min(gelesen, f.namenErwartet));
        if (f.ergebnisse < 499) {
            // A pupil past the last result record answers 0.
            EXPECT_EQ(speicher->Ergebniss(f.ergebnisse + 1, 1), 0);
        }
    }
}

TEST_F(ErgebnisTest, FullListRefusesANewPupil)
{
    QByteArray namen;
    for (int n = 1; n <= 500; ++n)
        namen += schuelerSatz(QByteArray("S") + QByteArray::number(n));
    schreiben(liste(), namen);
    speicher->SchuelerLaden();
    EXPECT_EQ(speicher->LetzterSchueler(), 500);
    const auto r = speicher->SchuelerNeuEintragen(QStringLiteral("Neu"));
    // With 500 names the list is full, so the new name is refused and nothing is written.
    EXPECT_EQ(r.ergebnis, SchuelerSpeicher::Eintrag::Voll);
    EXPECT_FALSE(r.gespeichert);
    EXPECT_EQ(lesen(liste()), namen);
    // A name already present is still found when the list is full, with letter case ignored.
    EXPECT_EQ(speicher->SchuelerNeuEintragen(QStringLiteral("s500")).ergebnis, SchuelerSpeicher::Eintrag::SchonDa);
}

TEST_F(ErgebnisTest, AnotherStationsPupilIsFoundNotEnteredTwice)
{
    schreiben(liste(), schuelerSatz("Anna"));
    speicher->SchuelerLaden();
    // Another station enters "Bert" after this one read the list.
    schreiben(liste(), schuelerSatz("Anna") + schuelerSatz("Bert"));
    // Entering reads the list again, finds Bert as number 2 despite the case and the trailing
    // space, and raises the run to 2.
    const auto r = speicher->SchuelerNeuEintragen(QStringLiteral("bert "));
    EXPECT_EQ(r.ergebnis, SchuelerSpeicher::Eintrag::SchonDa);
    EXPECT_EQ(r.nummer, 2);
    EXPECT_EQ(speicher->LetzterSchueler(), 2);
    // The next new pupil follows as 3 and is written, so the list grows to three records.
    const auto c = speicher->SchuelerNeuEintragen(QStringLiteral("Cleo"));
    EXPECT_EQ(c.nummer, 3);
    EXPECT_TRUE(c.gespeichert);
    EXPECT_EQ(lesen(liste()).size(), 3 * 155);
}

TEST_F(ErgebnisTest, MissingDataFolderKeepsResultsInMemory)
{
    QDir(spiele + QStringLiteral("Daten")).removeRecursively();
    punkte = 300;
    speicher->SchuelerLaden();
    EXPECT_FALSE(QFile::exists(hda()));
    const auto r = speicher->SchuelerNeuEintragen(QStringLiteral("Anna"));
    // Without the data folder the list cannot be opened, results cannot be stored, and the retries
    // leave log lines.
    EXPECT_EQ(r.ergebnis, SchuelerSpeicher::Eintrag::NichtGeoeffnet);
    EXPECT_FALSE(speicher->Ergebniss(1, 1, 5));
    EXPECT_FALSE(retryZeilen.isEmpty());
}

TEST_F(ErgebnisTest, SavingWhileAnotherStationHoldsTheFileAnswersFailure)
{
    schreiben(liste(), schuelerSatz("Anna"));
    schreiben(hda(), ergebnisSatz(Heute, {0, 10}));
    speicher->SchuelerLaden();
    platform::GeteilteDatei andereStation;
    ASSERT_TRUE(andereStation.versuchen(hda(), platform::GeteilteDatei::Modus::Random));
    EXPECT_FALSE(speicher->Ergebniss(1, 1, 50));
    // The failed save leaves one retry-error line with the mode and path, and the file keeps its
    // 10.
    EXPECT_EQ(retryZeilen, QStringList{QStringLiteral("retry-error RANDOM ") + hda()});
    EXPECT_EQ(lesen(hda()), ergebnisSatz(Heute, {0, 10}));
    andereStation.schliessen();
    // Once the file is free, the same save succeeds.
    EXPECT_TRUE(speicher->Ergebniss(1, 1, 50));
}
