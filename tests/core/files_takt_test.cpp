/*
 * Checks the bar-file layer against fixtures in a throw-away program folder. Ids become file names
 * built from zero-padded digit groups, and lookup searches the bar subfolders with a remembered
 * folder tried first. Loading refuses bad files and leaves its target untouched, while saving
 * checks its number, folder and prefix. Later cases compute difficulty ratings from a bar's
 * elements and read values from the note catalogue ini file. Each TEST_F starts from DateiTest's
 * fresh globals, so remembered folders, mode and network folder never carry over between tests.
 */
#include "files_testumgebung.h"

#include "core/notentabelle.h"
#include "core/taktdateien.h"

namespace {

// Returns a bar with a non-default id and length, so a test can tell whether a failed load wrote
// into its target; two calls build equal values, which makes the comparison meaningful.
TaktDaten markierterTakt()
{
    TaktDaten t;
    t.Kennung = 4242;
    t.Laenge = 24;
    return t;
}

// Builds element number nr with subtype 4 and the given position, length, note weight and type;
// the difficulty cases use type 1 for the rest and type 2 for the picture element that must be
// skipped.
TaktElement note(int nr, int32_t pos, int32_t lang, int32_t noteG, int32_t typ = 0)
{
    TaktElement e;
    e.Nr = nr;
    e.Typ = typ;
    e.Untertyp = 4;
    e.Pos = pos;
    e.Lang = lang;
    e.NoteG = noteG;
    return e;
}

} // namespace

TEST_F(DateiTest, BarFileLoadsByIdFromItsFolderAndSavesTheSameBytes)
{
    // The fixture lies under lower-case folder names and an upper-case file name, while the
    // generated name is Takt 00000 0075, so loading by id only succeeds if lookup ignores case;
    // RichtigeTaktDatei must then return this exact path.
    const QString datei = ablegen(QStringLiteral("vier.tkt"), QStringLiteral("takte/1 common/TAKT 00000 0075.TKT"));
    TaktDaten t;
    ASSERT_TRUE(TaktLaden(t, 75));
    EXPECT_EQ(t.Kennung, 75);
    EXPECT_EQ(t.Laenge, 48);
    EXPECT_EQ(t.Zaehler, 4);
    EXPECT_EQ(t.Nenner, 4);
    EXPECT_EQ(t.ElementAnzahl, 4);
    // For this fixture the count of used elements equals the stored ElementAnzahl of 4.
    EXPECT_EQ(t.benutzteElemente(), 4);
    EXPECT_EQ(t.Element[3].Pos, 24);
    EXPECT_EQ(t.Element[3].Lang, 12);
    EXPECT_EQ(t.Element[3].Tonhoehe, 2);
    EXPECT_EQ(t.Arten[0], 4);
    EXPECT_EQ(t.Arten[4], 0);
    // Serialising the loaded bar must reproduce the fixture byte for byte, so no field is lost or
    // altered between load and save.
    EXPECT_EQ(t.alsBytes(), lesen(datei));
    EXPECT_EQ(RichtigeTaktDatei(75), datei);
}

TEST(Taktnamen, NameFromId)
{
    // The id splits into id / 10000 padded to five digits and id % 10000 padded to four: 420001
    // gives 00042 and 0001, and 999999999 gives 99999 and 9999.
    EXPECT_EQ(RichtigerTaktName(75), QStringLiteral("Takt 00000 0075"));
    EXPECT_EQ(RichtigerTaktName(420001), QStringLiteral("Takt 00042 0001"));
    EXPECT_EQ(RichtigerTaktName(10000), QStringLiteral("Takt 00001 0000"));
    EXPECT_EQ(RichtigerTaktName(999999999), QStringLiteral("Takt 99999 9999"));
}

TEST_F(DateiTest, LookupTriesTheRememberedFolderFirstThenTheListInOrder)
{
    // Bar 1 exists in two folders, so which one a lookup returns depends on the list order and on
    // the remembered folder.
    ablegen(QStringLiteral("vier.tkt"), QStringLiteral("Takte/1 Common/Takt 00000 0001.tkt"));
    ablegen(QStringLiteral("vier.tkt"), QStringLiteral("Takte/2 Personal/Takt 00000 0001.tkt"));
    ablegen(QStringLiteral("vier.tkt"), QStringLiteral("Takte/2 Personal/Takt 00042 0002.tkt"));
    ablegen(QStringLiteral("vier.tkt"), QStringLiteral("Takte/3 IMPORT/Takt 00000 0003.tkt"));
    // An empty subfolder still appears in the folder list, and every entry ends with a slash.
    QDir().mkpath(programm + QStringLiteral("Takte/ohne"));

    const QString takte = programm + QStringLiteral("Takte/");
    EXPECT_EQ(TaktOrdnerListe(), (QStringList{takte + QStringLiteral("1 Common/"), takte + QStringLiteral("2 Personal/"),
                                              takte + QStringLiteral("3 IMPORT/"), takte + QStringLiteral("ohne/")}));
    EXPECT_EQ(RichtigerTaktPfad(1), takte + QStringLiteral("1 Common/"));
    // This lookup finds 420002 in 2 Personal, which becomes the remembered folder for the next
    // call.
    EXPECT_EQ(RichtigerTaktPfad(420002), takte + QStringLiteral("2 Personal/"));
    // The remembered folder wins over the list order.
    EXPECT_EQ(RichtigerTaktPfad(1), takte + QStringLiteral("2 Personal/"));
    EXPECT_EQ(RichtigerTaktPfad(3), takte + QStringLiteral("3 IMPORT/"));
    // The picture path uses the same folder and name with a .Bmp extension.
    EXPECT_EQ(RichtigeTaktBild(3), takte + QStringLiteral("3 IMPORT/Takt 00000 0003.Bmp"));

    // An id found in no folder, and a negative id, yield the text Error instead of a path, and the
    // file name then starts with it.
    EXPECT_EQ(RichtigerTaktPfad(9), QStringLiteral("Error"));
    EXPECT_TRUE(RichtigeTaktDatei(9).startsWith(QStringLiteral("Error")));
    EXPECT_EQ(RichtigerTaktPfad(-1), QStringLiteral("Error"));

    TaktDaten t = markierterTakt();
    // A failed load returns false and leaves the marked bar equal to a fresh one.
    EXPECT_FALSE(TaktLaden(t, 9));
    EXPECT_EQ(t, markierterTakt());
}

TEST_F(DateiTest, NetworkStationsLookInTheNetworkFolder)
{
    QTemporaryDir netz;
    // With mode 3 the program folder holds no bars at all, so a successful load proves that lookup
    // searched the network folder's Takte subfolders.
    NetzwerkOrdner = netz.path() + QStringLiteral("/");
    ProgrammModus = 3;
    QDir().mkpath(netz.path() + QStringLiteral("/Takte/1 Common"));
    QFile::copy(fixture(QStringLiteral("vier.tkt")), netz.path() + QStringLiteral("/Takte/1 Common/Takt 00000 0075.tkt"));
    TaktDaten t;
    EXPECT_TRUE(TaktLaden(t, 75));
    EXPECT_TRUE(RichtigeTaktDatei(75).startsWith(netz.path()));
}

TEST_F(DateiTest, SavingABarWritesTheNamedFileAndKeepsTheRestOfAnExistingFile)
{
    TaktDaten t;
    t.Kennung = 420007;
    t.Laenge = 48;
    t.Zaehler = 4;
    t.Nenner = 4;
    // The folder is given with backslashes and the prefix carries the upper id group; number 7
    // fills the last four digits, giving Takt 00042 0007.tkt under Takte/2 Personal.
    ASSERT_TRUE(TaktSpeichern(t, 7, QStringLiteral("Takte\\2 Personal\\"), QStringLiteral("Takt 00042 ")));
    const QString datei = programm + QStringLiteral("Takte/2 Personal/Takt 00042 0007.tkt");
    EXPECT_EQ(lesen(datei), t.alsBytes());

    QFile f(datei);
    // Bytes appended after the bar data must survive a second save, so saving overwrites only the
    // bar's own bytes and does not truncate the file.
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("Anhang");
    f.close();
    t.Laenge = 36;
    t.Zaehler = 3;
    ASSERT_TRUE(TaktSpeichern(t, 7, QStringLiteral("Takte\\2 Personal\\"), QStringLiteral("Takt 00042 ")));
    EXPECT_EQ(lesen(datei), t.alsBytes() + "Anhang");

    TaktDaten geladen;
    // Loading by the full id 420007 must return the changed length and numerator.
    ASSERT_TRUE(TaktLaden(geladen, 420007));
    EXPECT_EQ(geladen, t);
}

TEST_F(DateiTest, SavingABarRefusesNumbersAndNamesThatWouldHitAnotherFile)
{
    const TaktDaten t = markierterTakt();
    const QString ordner = QStringLiteral("Takte\\2 Personal\\");
    const QString prefix = QStringLiteral("Takt 00042 ");
    EXPECT_FALSE(TaktSpeichern(t, 10042, ordner, prefix)); // would overwrite bar 42
    // Negative numbers, a prefix that steps up a folder, a folder that climbs out of the program
    // folder and an absolute folder are all refused.
    EXPECT_FALSE(TaktSpeichern(t, -1, ordner, prefix));
    EXPECT_FALSE(TaktSpeichern(t, 1, ordner, QStringLiteral("../Takt 00042 ")));
    EXPECT_FALSE(TaktSpeichern(t, 1, QStringLiteral("..\\..\\"), prefix));
    EXPECT_FALSE(TaktSpeichern(t, 1, QStringLiteral("/tmp/"), prefix));
    // None of the refused calls may have left a file behind.
    EXPECT_TRUE(QDir(programm + QStringLiteral("Takte/2 Personal")).entryList(QDir::Files).isEmpty());
}

TEST_F(DateiTest, TeacherStationAlsoWritesTheBarIntoTheNetworkFolder)
{
    QTemporaryDir netz;
    NetzwerkOrdner = netz.path() + QStringLiteral("/");
    // In mode 4 a save writes identical bytes below the program folder and below the network
    // folder, under the same relative name.
    ProgrammModus = 4;
    TaktDaten t;
    t.Kennung = 420001;
    ASSERT_TRUE(TaktSpeichern(t, 1, QStringLiteral("Takte\\2 Personal\\"), QStringLiteral("Takt 00042 ")));
    const QString name = QStringLiteral("Takte/2 Personal/Takt 00042 0001.tkt");
    EXPECT_EQ(lesen(programm + name), t.alsBytes());
    EXPECT_EQ(lesen(netz.path() + QLatin1Char('/') + name), t.alsBytes());
}

TEST_F(DateiTest, TruncatedAndGarbageBarsAreRefused)
{
    // Each fixture must be refused, and the marked target must stay unchanged, so the loader has
    // to check the file before it writes anything into the bar.
    for (const char* f : {"halb.tkt", "nenner0.tkt", "zulang.tkt", "negativ.tkt", "riesig.tkt"}) {
        const QString pfad = ablegen(QString::fromUtf8(f), QStringLiteral("Takte/1 Common/") + QString::fromUtf8(f));
        TaktDaten t = markierterTakt();
        EXPECT_FALSE(TaktDateiLaden(t, pfad)) << f;
        EXPECT_EQ(t, markierterTakt()) << f;
    }
}

TEST(Taktdateien, NullenAuffuellen)
{
    struct Fall { int64_t zahl; int breite; const char* text; };
    // Numbers are padded and also cut to their last digits: 10042 at width 4 gives 0042, and 12345
    // at width 5 stays whole.
    const Fall faelle[] = {{7, 5, "00007"}, {42, 4, "0042"}, {10042, 4, "0042"}, {0, 4, "0000"}, {12345, 5, "12345"}};
    for (const Fall& f : faelle)
        EXPECT_EQ(NullenAuffuellen(f.zahl, f.breite), QString::fromUtf8(f.text)) << f.zahl;
}

TEST(Schwierigkeit, CategoryValuesOfSmallBars)
{
    struct Fall {
        const char* was;
        std::vector<TaktElement> elemente;
        int32_t note, pause, trio, sync;
    };
    // The rest is a type-1 element with note weight 0, and its PauseG weight drives the rest
    // rating.
    TaktElement pause = note(2, 12, 12, 0, 1);
    pause.PauseG = 40;
    TaktElement triole = note(1, 0, 4, 20);
    triole.TrioG = 50;
    std::vector<TaktElement> schwer;
    // Twenty notes of weight 200 push the note rating above the cap, so it is limited to 100.
    for (int i = 1; i <= 20; ++i)
        schwer.push_back(note(i, 0, 3, 200));
    // Each row gives the expected note, rest, triplet and syncopation ratings; a category with
    // nothing to count rates 1.
    const Fall faelle[] = {
        {"two notes of weight 30", {note(1, 0, 12, 30), note(2, 12, 12, 30)}, 16, 1, 1, 1},
        {"one note of weight 8 counts nothing", {note(1, 0, 12, 8)}, 1, 1, 1, 1},
        {"empty bar rates 1", {}, 1, 1, 1, 1},
        {"picture elements are skipped", {note(1, 0, 12, 30), note(2, 0, 12, 90, 2), note(3, 12, 12, 30)}, 16, 1, 1, 1},
        // w(40) = 2, P = 1.08: Int(1.08 * 40 / 2) = 21
        {"a rest", {note(1, 0, 12, 0), pause}, 1, 21, 1, 1},
        // note: w(20) = 1, P = 1.04: Int(1.04 * 20 / 2) = 10; triplet: w(50) = 3, P = 1.1: 27
        {"a triplet", {triole}, 10, 1, 27, 1},
        {"capped at 100", schwer, 100, 1, 1, 1},
    };
    for (const Fall& f : faelle) {
        TaktDaten t;
        // Elements fill slots from 1 upward, and the ratings start at -1 so that a value left
        // unset would show.
        for (size_t i = 0; i < f.elemente.size(); ++i)
            t.Element[i + 1] = f.elemente[i];
        int32_t n = -1, p = -1, tr = -1, s = -1;
        SchwierigkeitenBerechnen(n, p, tr, s, t);
        EXPECT_EQ(n, f.note) << f.was;
        EXPECT_EQ(p, f.pause) << f.was;
        EXPECT_EQ(tr, f.trio) << f.was;
        EXPECT_EQ(s, f.sync) << f.was;
    }
}

TEST(Schwierigkeit, ElementsAfterTheFirstEmptyNumberAreIgnored)
{
    TaktDaten t;
    t.Element[1] = note(1, 0, 12, 30);
    t.Element[2] = note(2, 12, 12, 30);
    t.Element[4] = note(4, 24, 12, 90); // behind the empty slot 3
    int32_t n, p, tr, s;
    SchwierigkeitenBerechnen(n, p, tr, s, t);
    // Only slots 1 and 2 count, so the result equals the two-notes-of-weight-30 case above.
    EXPECT_EQ(n, 16);
}

TEST_F(DateiTest, CatalogueKeysReadAsTextAndRoundedNumbers)
{
    QDir().mkpath(programm + QStringLiteral("daten"));
    QFile f(programm + QStringLiteral("daten/notentabelle.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Sections are keyed by element number; the key bild below matches Bild, so key lookup ignores
    // case.
    f.write("[4]\r\nTyp=0\r\nLang=12\r\nName=Viertelnote\r\n[2004]\r\nBild=Viertel\r\nHoch=2.5\r\nNoteG=3.5 Punkte\r\n");
    f.close();
    EXPECT_EQ(NotentabelleLesen(QStringLiteral("4"), QStringLiteral("Name")), QStringLiteral("Viertelnote"));
    EXPECT_EQ(NotentabelleLesen(2004, QStringLiteral("bild")), QStringLiteral("Viertel"));
    EXPECT_EQ(NotentabelleLesenVal(4, QStringLiteral("Lang")), 12);
    // Numeric reads round half to even: Hoch 2.5 gives 2, and NoteG 3.5 Punkte reads its leading
    // number 3.5 and gives 4.
    EXPECT_EQ(NotentabelleLesenVal(2004, QStringLiteral("Hoch")), 2);
    EXPECT_EQ(NotentabelleLesenVal(2004, QStringLiteral("NoteG")), 4);
    // A missing key reads as 0, and a missing section reads as an empty string.
    EXPECT_EQ(NotentabelleLesenVal(2004, QStringLiteral("Kind1")), 0);
    EXPECT_EQ(NotentabelleLesen(9999, QStringLiteral("Bild")), QString());
}
