/*
 * Tests the exercise loaders and the saver with fixture files that ablegen copies into a temporary
 * exercises folder. An exercise is a fixed-size record of SpielDaten::Groesse bytes, and a set
 * file holds such records one after another, so saving one record rewrites only its own bytes. The
 * loaders remember fall-backs: a missing single exercise falls back to the start exercise once per
 * name, and a missing set falls back to Default.Vls. A success clears that memory, so the order of
 * calls within a test matters. A refused load must leave the record exactly as it was, which
 * markiert makes visible.
 */
#include "files_testumgebung.h"

#include "core/protokoll.h"
#include "core/spieldaten.h"
#include "platform/inidatei.h"

namespace {

// A record with a recognisable marker, to see whether a loader touched it.
SpielDaten markiert()
{
    // Bar 1 number 4242 and a name no fixture uses; comparing a record with a fresh markiert()
    // shows whether a refused load changed anything.
    SpielDaten r;
    r.Takt[1].Kennung = 4242;
    r.setName(QStringLiteral("unberuehrt"));
    return r;
}

} // namespace

TEST_F(DateiTest, HandMadeSingleExerciseLoadsSevenBarsWhateverTheStoredCount)
{
    // The file is stored with capitals and loaded in lower case, so the lookup must ignore case;
    // record number 0 is accepted for a single exercise.
    ablegen(QStringLiteral("sieben.VL1"), QStringLiteral("Spiele/Sieben.VL1"));
    SpielDaten r;
    ASSERT_TRUE(SpielLaden(r, 0, QStringLiteral("sieben.vl1")));
    // Seven bars follow from the first empty entry (bar 8, number 0), not from a count stored in
    // the file.
    EXPECT_EQ(r.Taktanzahl, 7);
    EXPECT_EQ(r.name(), QStringLiteral("Sieben Takte"));
    EXPECT_EQ(r.beschreibung(), QStringLiteral("Fixture mit sieben Takten"));
    EXPECT_EQ(r.Reihenfolge, 2);
    EXPECT_EQ(r.Takt[1].Kennung, 10001);
    EXPECT_EQ(r.Takt[7].TempoBis, 107);
    EXPECT_EQ(r.Takt[3].schlagzeugMuster(), QStringLiteral("DEFAULT"));
    EXPECT_EQ(r.Takt[2].schlagzeugMuster(), QString()); // never assigned: zero bytes
    EXPECT_EQ(r.Takt[8].Kennung, 0);
    EXPECT_EQ(r.Takt[9].Kennung, 10009); // read, but behind the end of the exercise
}

// With all entries 0..100 filled there is no empty entry to stop at, and the count tops out at 99.
TEST_F(DateiTest, AllEntriesFilledCountNinetyNine)
{
    SpielDaten voll;
    for (int i = 0; i <= 100; ++i) {
        voll.Takt[i].Kennung = 75;
        voll.Takt[i].Laenge = 48;
        voll.Takt[i].Zaehler = 4;
        voll.Takt[i].Nenner = 4;
        voll.Takt[i].TempoVon = voll.Takt[i].TempoBis = 100;
    }
    ASSERT_TRUE(SpielSpeichern(voll, Spieleordner + QStringLiteral("voll.VL1")));
    SpielDaten r;
    ASSERT_TRUE(SpielLaden(r, 1, QStringLiteral("voll.VL1")));
    EXPECT_EQ(r.Taktanzahl, 99);
}

// A loaded record saved again must give the fixture's bytes, and alsBytes must give the loaded
// file's bytes, so no field is lost or altered on the way.
TEST_F(DateiTest, LoadAndSaveGiveTheSameBytes)
{
    const QString quelle = ablegen(QStringLiteral("rund.VL1"), QStringLiteral("Spiele/rund.VL1"));
    SpielDaten r;
    ASSERT_TRUE(EinzelspielLaden(r, quelle));
    EXPECT_EQ(r.Takt[2].schlagzeugMuster(), QStringLiteral("Samba"));
    EXPECT_EQ(r.beschreibung(), QStringLiteral("Hin und zur\u00fcck"));
    const QString ziel = Spieleordner + QStringLiteral("kopie.VL1");
    ASSERT_TRUE(SpielSpeichern(r, ziel));
    EXPECT_EQ(lesen(ziel), lesen(fixture(QStringLiteral("rund.VL1"))));
    EXPECT_EQ(r.alsBytes(), lesen(quelle));
}

TEST_F(DateiTest, SavingRecordOneOfASetKeepsTheOtherRecords)
{
    const QString set = ablegen(QStringLiteral("drei.VLS"), QStringLiteral("Spiele/drei.VLS"));
    const QByteArray vorher = lesen(set);
    int refresh = 0;
    setBiboAktuell([&refresh] { ++refresh; });

    SpielDaten r;
    // Record 2 is found through a differently cased name; record 1 is then loaded, renamed and
    // saved into the set, and the save calls the refresh hook once.
    ASSERT_TRUE(SpielLaden(r, 2, QStringLiteral("DREI.vls")));
    EXPECT_EQ(r.name(), QStringLiteral("Satz 2"));
    ASSERT_TRUE(SpielAusSetLaden(r, 1, QStringLiteral("drei.VLS")));
    r.setName(QStringLiteral("Neuer Name"));
    ASSERT_TRUE(SpielSpeichern(r, set));
    EXPECT_EQ(refresh, 1);

    const QByteArray nachher = lesen(set);
    // The file keeps its size; the first 16000 bytes are the new record 1 and everything after is
    // untouched, so record 2 still reads Satz 2.
    ASSERT_EQ(nachher.size(), vorher.size());
    EXPECT_EQ(nachher.left(16000), r.alsBytes());
    EXPECT_EQ(nachher.mid(16000), vorher.mid(16000));
    SpielDaten zwei;
    ASSERT_TRUE(SpielAusSetLaden(zwei, 2, QStringLiteral("drei.VLS")));
    EXPECT_EQ(zwei.name(), QStringLiteral("Satz 2"));
}

// Saving to a file that does not exist creates it with just the one record.
TEST_F(DateiTest, SavingRecordOneCreatesAMissingFile)
{
    SpielDaten r;
    r.setName(QStringLiteral("Neu"));
    const QString ziel = Spieleordner + QStringLiteral("neu.VL1");
    ASSERT_TRUE(SpielSpeichern(r, ziel));
    EXPECT_EQ(lesen(ziel).size(), 16000);
}

TEST_F(DateiTest, MissingSingleExerciseFallsBackToStartOncePerName)
{
    // Start.VL1 holds the seven-bar fixture, so a fall-back shows up as bar 1 number 10001.
    ablegen(QStringLiteral("sieben.VL1"), QStringLiteral("Spiele/Start.VL1"));
    SpielDaten r = markiert();
    EXPECT_TRUE(SpielLaden(r, 1, QStringLiteral("fehlt.VL1")));
    EXPECT_EQ(r.Takt[1].Kennung, 10001);

    r = markiert();
    // The same name in other case counts as already tried: there is no second fall-back, the call
    // returns false and the record is untouched.
    EXPECT_FALSE(SpielLaden(r, 1, QStringLiteral("FEHLT.vl1")));
    EXPECT_EQ(r, markiert());

    // Another missing name falls back again.
    EXPECT_TRUE(SpielLaden(r, 1, QStringLiteral("anders.VL1")));
    EXPECT_EQ(r.Takt[1].Kennung, 10001);
}

TEST_F(DateiTest, MissingSetFallsBackToDefaultAtMostTwiceInARow)
{
    SpielDaten r = markiert();
    // Neither the set nor "Default.Vls": two attempts, then the record stays.
    EXPECT_FALSE(SpielLaden(r, 2, QStringLiteral("weg.VLS")));
    EXPECT_EQ(r, markiert());

    // Clears the loaders' memory; otherwise the remembered failure for weg.VLS would block the
    // next fall-back.
    SpielLadenVergessen();
    ablegen(QStringLiteral("drei.VLS"), QStringLiteral("Spiele/Default.Vls"));
    // Record 3 of the missing set comes from record 3 of Default.Vls.
    EXPECT_TRUE(SpielLaden(r, 3, QStringLiteral("weg.VLS")));
    EXPECT_EQ(r.name(), QStringLiteral("Satz 3"));
    // Loading "Default.Vls" succeeded and so cleared the set loader's memory: the same missing
    // set falls back again.
    r = markiert();
    EXPECT_TRUE(SpielLaden(r, 1, QStringLiteral("weg.VLS")));
    EXPECT_EQ(r.name(), QStringLiteral("Satz 1"));
}

// Falls back to Default.Vls first, then loads the real set once it exists; after deleting it,
// record 2 falls back again because the successful loads cleared the memory.
TEST_F(DateiTest, SuccessfulSetLoadLetsTheSameSetFallBackAgain)
{
    ablegen(QStringLiteral("drei.VLS"), QStringLiteral("Spiele/Default.Vls"));
    SpielDaten r;
    EXPECT_TRUE(SpielAusSetLaden(r, 1, QStringLiteral("mal.VLS")));
    const QString set = ablegen(QStringLiteral("drei.VLS"), QStringLiteral("Spiele/mal.VLS"));
    EXPECT_TRUE(SpielAusSetLaden(r, 1, QStringLiteral("mal.VLS")));
    QFile::remove(set);
    r = markiert();
    EXPECT_TRUE(SpielAusSetLaden(r, 2, QStringLiteral("mal.VLS")));
    EXPECT_EQ(r.name(), QStringLiteral("Satz 2"));
}

// A collection's Sammlung section maps Spiel n to a single-exercise file; level 3 loads through a
// lower-case collection name.
TEST_F(DateiTest, CollectionEntryNamesASingleExercise)
{
    ablegen(QStringLiteral("sieben.VL1"), QStringLiteral("Spiele/sieben.VL1"));
    ablegen(QStringLiteral("rund.VL1"), QStringLiteral("Spiele/start.vl1"));
    const QString vll = Spieleordner + QStringLiteral("Kurs.VLL");
    ASSERT_TRUE(platform::IniDatei::schreiben(vll, QStringLiteral("Sammlung"), QStringLiteral("Spiel 3"),
                                              QStringLiteral("sieben.VL1")));
    ASSERT_TRUE(platform::IniDatei::schreiben(vll, QStringLiteral("Sammlung"), QStringLiteral("Spiel 2"),
                                              QStringLiteral("..\\Spiele\\sieben.VL1")));
    ASSERT_TRUE(platform::IniDatei::schreiben(vll, QStringLiteral("Sammlung"), QStringLiteral("Spiel 5"),
                                              QStringLiteral("/etc/passwd")));

    SpielDaten r;
    ASSERT_TRUE(SpielLaden(r, 3, QStringLiteral("kurs.vll")));
    EXPECT_EQ(r.name(), QStringLiteral("Sieben Takte"));

    // Names that leave the exercises folder are refused.
    for (int n : {2, 5}) {
        r = markiert();
        EXPECT_FALSE(SpielAusSammlungLaden(r, n, QStringLiteral("Kurs.VLL"))) << n;
        EXPECT_EQ(r, markiert());
    }
    // An empty entry is a missing file: the single-exercise fall-back, once.
    r = markiert();
    // Level 7 has no entry; start.vl1 holds the rund fixture, which is named Runde.
    EXPECT_TRUE(SpielAusSammlungLaden(r, 7, QStringLiteral("Kurs.VLL")));
    EXPECT_EQ(r.name(), QStringLiteral("Runde"));
}

// A missing collection returns false without trying start.vl1, even though that file exists.
TEST_F(DateiTest, MissingCollectionLeavesTheRecordWithoutFallBack)
{
    ablegen(QStringLiteral("sieben.VL1"), QStringLiteral("Spiele/start.vl1"));
    SpielDaten r = markiert();
    EXPECT_FALSE(SpielLaden(r, 1, QStringLiteral("nichts.VLL")));
    EXPECT_EQ(r, markiert());
}

TEST_F(DateiTest, OtherExtensionsAndOutsideNamesLeaveTheRecord)
{
    // drei.VLS is placed beside the exercises folder, so ../drei.VLS would name a real file; each
    // name here, whether by extension, missing extension, separator or absolute path, must return
    // false and leave the record as it was.
    ablegen(QStringLiteral("drei.VLS"), QStringLiteral("drei.VLS"));
    ablegen(QStringLiteral("sieben.VL1"), QStringLiteral("Spiele/start.vl1"));
    const char* namen[] = {"muster.DRM", "ohne", "../drei.VLS", "..\\drei.VLS", "/tmp/x.VL1", "a/b.VL1"};
    for (const char* n : namen) {
        SpielDaten r = markiert();
        EXPECT_FALSE(SpielLaden(r, 1, QString::fromUtf8(n))) << n;
        EXPECT_EQ(r, markiert()) << n;
    }
}

// start.vl1 exists, so a false result here means the file was refused, not missing. For the set,
// record numbers 0, -1, 4 (one past its three records) and 1000000 are refused.
TEST_F(DateiTest, TruncatedAndGarbageExercisesAreRefused)
{
    ablegen(QStringLiteral("sieben.VL1"), QStringLiteral("Spiele/start.vl1"));
    for (const char* f : {"halb.VL1", "nenner0.VL1", "riesig.VL1"}) {
        ablegen(QString::fromUtf8(f), QStringLiteral("Spiele/") + QString::fromUtf8(f));
        SpielDaten r = markiert();
        EXPECT_FALSE(SpielLaden(r, 1, QString::fromUtf8(f))) << f;
        EXPECT_EQ(r, markiert()) << f;
    }
    ablegen(QStringLiteral("drei.VLS"), QStringLiteral("Spiele/drei.VLS"));
    for (int n : {0, -1, 4, 1000000}) {
        SpielDaten r = markiert();
        EXPECT_FALSE(SpielAusSetLaden(r, n, QStringLiteral("drei.VLS"))) << n;
        EXPECT_EQ(r, markiert()) << n;
    }
}

TEST_F(DateiTest, DifficultiesOutOfRangeAreRefused)
{
    // Offsets in a bar entry: 16..28 the four categories (0..100), 32 the overall (0..200).
    struct Fall { int offset; int32_t wert; bool gut; };
    // 200 and 100 are the highest values accepted; one more, or any negative value, is refused.
    const Fall faelle[] = {
        {32, 200, true}, {32, 201, false}, {32, -1, false}, {32, -1000000, false},
        {16, 100, true}, {16, 101, false}, {20, -5, false}, {24, 1000, false}, {28, INT32_MIN, false},
    };
    const QByteArray sieben = lesen(fixture(QStringLiteral("sieben.VL1")));
    ASSERT_EQ(sieben.size(), SpielDaten::Groesse);
    for (const auto& fall : faelle) {
        QByteArray b = sieben;
        // Entry 3 of the exercise.
        const int an = 3 * SpielTakt::Groesse + fall.offset;
        for (int k = 0; k < 4; ++k)
            b[an + k] = char((uint32_t(fall.wert) >> (8 * k)) & 0xFF);
        // The same file is overwritten for every case.
        QFile f(Spieleordner + QStringLiteral("schwer.VL1"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
        f.close();
        SpielDaten r = markiert();
        EXPECT_EQ(SpielLaden(r, 1, QStringLiteral("schwer.VL1")), fall.gut) << fall.offset << " " << fall.wert;
        // Only a refused load must leave the record untouched; an accepted one loads as usual.
        if (!fall.gut)
            EXPECT_EQ(r, markiert()) << fall.offset << " " << fall.wert;
    }
}

// OhneEndung drops only the last dot part and keeps a name whose only dot is at the start;
// EndungPasst ignores case.
TEST(Dateinamen, OhneEndungEndungPasstEndungInListe)
{
    EXPECT_EQ(OhneEndung(QStringLiteral("a.b.c")), QStringLiteral("a.b"));
    EXPECT_EQ(OhneEndung(QStringLiteral("Start")), QStringLiteral("Start"));
    EXPECT_EQ(OhneEndung(QStringLiteral(".profil")), QStringLiteral(".profil"));
    EXPECT_EQ(OhneEndung(QStringLiteral("x.VL1")), QStringLiteral("x"));

    EXPECT_TRUE(EndungPasst(QStringLiteral("uebung.vl1"), QStringLiteral(".VL1")));
    EXPECT_FALSE(EndungPasst(QStringLiteral("uebung.vl1"), QStringLiteral(".VLS")));

    struct Fall { const char* name; const char* liste; bool passt; };
    // Lists are separated by |; a trailing separator is ignored, and an empty list or one made
    // only of separators matches nothing.
    const Fall faelle[] = {
        {"satz.vls", ".VLL|.VL1|.VLS", true},   {"satz.vls", ".VL1|.VLL|.VLS|", true},
        {"muster.drm", ".VLL|.VL1|.VLS", false}, {"satz.vls", "", false},
        {"satz.vls", "||", false},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(EndungInListe(QString::fromUtf8(f.name), QString::fromUtf8(f.liste)), f.passt)
            << f.name << " " << f.liste;
}

TEST(Spielsatz, TextFieldsArePaddedWithBlanksAndCut)
{
    SpielDaten r;
    r.setName(QStringLiteral("Kurz"));
    const QByteArray b = r.alsBytes();
    // The 50-byte name field is padded with blanks, not zeros.
    EXPECT_EQ(b.mid(SpielDaten::OffsetName, 50), QByteArray("Kurz").leftJustified(50, ' '));
    r.Takt[1].setSchlagzeugMuster(QStringLiteral("Ein sehr langer Mustername"));
    // Cut to 16 bytes; the blank at the cut is trimmed on reading.
    EXPECT_EQ(r.Takt[1].schlagzeugMuster(), QStringLiteral("Ein sehr langer"));
    EXPECT_EQ(QByteArray(r.Takt[1].Schlagzeug.data(), 16), QByteArray("Ein sehr langer "));
}

TEST_F(DateiTest, LoadersTraceTheirStepsInTheLog)
{
    ablegen(QStringLiteral("sieben.VL1"), QStringLiteral("Spiele/start.vl1"));
    ProtokollStufe = 0;
    SpielDaten r;
    // The missing name loads start.vl1 through the fall-back inside the first load, so the log
    // shows a nested start and end pair.
    ASSERT_TRUE(SpielLaden(r, 1, QStringLiteral("fehlt.VL1")));
    QFile f(protokoll::datei());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList texte;
    for (const QByteArray& zeile : f.readAll().split('\n')) {
        const QString z = QString::fromLatin1(zeile).trimmed();
        if (z.size() > 9)
            texte << z.mid(9); // after "hh:mm:ss:"
    }
    const QStringList erwartet = {
        QStringLiteral("vl basics ganzes spiel laden start"),
        QStringLiteral("Pfad: ") + Spieleordner + QStringLiteral("fehlt.VL1"),
        QStringLiteral("nicht gefunden: ") + Spieleordner + QStringLiteral("fehlt.VL1"),
        QStringLiteral("vl basics ganzes spiel laden start"),
        QStringLiteral("Pfad: ") + Spieleordner + QStringLiteral("start.vl1"),
        QStringLiteral("vl basics ganzes spiel laden ende"),
        QStringLiteral("vl basics ganzes spiel laden ende"),
    };
    ASSERT_GE(texte.size(), erwartet.size());
    // Only the last lines are compared, since the log may already hold lines written earlier.
    EXPECT_EQ(texte.mid(texte.size() - erwartet.size()), erwartet);
}

TEST_F(DateiTest, FailedSaveReportsFailureAndSkipsTheRefresh)
{
    int refresh = 0;
    setBiboAktuell([&refresh] { ++refresh; });
    const QString datei = ablegen(QStringLiteral("sieben.VL1"), QStringLiteral("Spiele/sieben.VL1"));
    // A path below a regular file cannot be created, so the save fails, the refresh hook is not
    // called and the file keeps its bytes.
    EXPECT_FALSE(SpielSpeichern(SpielDaten{}, datei + QStringLiteral("/unter.VL1")));
    EXPECT_EQ(refresh, 0);
    EXPECT_EQ(lesen(datei), lesen(fixture(QStringLiteral("sieben.VL1"))));
}
