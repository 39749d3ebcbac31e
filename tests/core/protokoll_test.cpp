/*
 * Tests the run log: rotation at a start word, the level filter and the object-level log of
 * ApiClass, all in the KernTest fixture's program folder. Starting a run keeps the previous log
 * unchanged as alteDatei. It then rewrites the current log as the last earlier run marked LAST,
 * the new start line and the new entry. The helpers below build the expected start line and
 * recognise timestamped entries.
 */
#include "kern_testumgebung.h"

#include <QDate>
#include <QDir>
#include <QRegularExpression>

namespace {
// The expected start line for today: START:, the date as month-day-year, a colon and
// programmVersion().
QByteArray startZeile()
{
    return "START: " + QDate::currentDate().toString(QStringLiteral("MM-dd-yyyy")).toLatin1() + ":"
        + protokoll::programmVersion().toLatin1();
}

// Matches entries shaped hh:mm:ss:text; for 10:00:00:x the nine-character prefix is dropped and x
// is compared with text.
bool istZeitZeile(const QByteArray& zeile, const QByteArray& text)
{
    static const QRegularExpression muster(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d:"));
    return muster.match(QString::fromLatin1(zeile)).hasMatch() && zeile.mid(9) == text;
}
} // namespace

TEST_F(KernTest, LogRotation)
{
    struct Fall {
        const char* name;
        const char* vorher;  // nullptr: no log yet
        QList<QByteArray> kopf;  // lines before the new start line
        int stufe;
    };
    // A run counts as clean only when an entry reads exactly ENDE: after the time (LEGENDE.VL1
    // does not); otherwise the level rises to 1. Only the last START line and what follows it are
    // kept, and without any start line the last line alone stands in.
    const Fall faelle[] = {
        {"first start", nullptr, {}, 0},
        {"clean previous run",
         "LAST START: 12-14-2026:1.0.0\r\n09:00:00:alt\r\nSTART: 12-15-2026:1.0.0\r\n10:00:00:a, \"b\"\r\n16:20:45:ENDE:\r\n",
         {"LAST START: 12-15-2026:1.0.0", "10:00:00:a, \"b\"", "16:20:45:ENDE:"}, 0},
        {"unclean previous run", "START: 12-15-2026:1.0.0\r\n10:00:00:Set Classes\r\n",
         {"LAST START: 12-15-2026:1.0.0", "10:00:00:Set Classes"}, 1},
        {"lines before the first start line are dropped", "old trace\nmore\nSTART: 1\n10:00:00:ENDE:\n",
         {"LAST START: 1", "10:00:00:ENDE:"}, 0},
        {"a name holding ENDE is no clean end", "START: 1\r\n10:00:00:LEGENDE.VL1\r\n",
         {"LAST START: 1", "10:00:00:LEGENDE.VL1"}, 1},
        {"no start line: the last line stands in", "a\r\nb\r\n", {"LAST b"}, 1},
        {"empty previous log", "", {"LAST "}, 1},
    };
    for (const Fall& f : faelle) {
        QDir(programm).removeRecursively();
        QDir().mkpath(programm);
        // Reset so that the level checked below comes only from this case's rotation.
        ProtokollStufe = 0;
        if (f.vorher)
            schreiben(protokoll::datei(), f.vorher);
        ProtokollSchreiben(QStringLiteral("Start"), 0);

        QList<QByteArray> z = zeilen(protokoll::datei());
        // Besides the kept lines, the log holds exactly the new start line and the timestamped
        // Start entry.
        ASSERT_EQ(z.size(), f.kopf.size() + 2) << f.name;
        for (qsizetype i = 0; i < f.kopf.size(); ++i)
            EXPECT_EQ(z[i], f.kopf[i]) << f.name;
        EXPECT_EQ(z[f.kopf.size()], startZeile()) << f.name;
        EXPECT_TRUE(istZeitZeile(z.last(), "Start")) << f.name << ": " << z.last().constData();
        EXPECT_EQ(ProtokollStufe, f.stufe) << f.name;
        if (f.vorher)
            EXPECT_EQ(lesen(protokoll::alteDatei()), QByteArray(f.vorher)) << f.name;
        else
            EXPECT_FALSE(QFile::exists(protokoll::alteDatei())) << f.name;
    }
}

// Three starts, but the first run is dropped: only the second run, marked LAST, and the third
// start remain, six lines in all.
TEST_F(KernTest, EachLogHoldsThePreviousRunAndTheCurrentOne)
{
    QDir().mkpath(programm);
    ProtokollSchreiben(QStringLiteral("Start"), 0);
    ProtokollSchreiben(QStringLiteral("erster Lauf"), 0);
    ProtokollSchreiben(QStringLiteral("ENDE:"), 0);
    ProtokollSchreiben(QStringLiteral("Start"), 0);
    ProtokollSchreiben(QStringLiteral("zweiter Lauf"), 0);
    ProtokollSchreiben(QStringLiteral("ENDE:"), 0);
    ProtokollSchreiben(QStringLiteral("START"), 0);
    const QList<QByteArray> z = zeilen(protokoll::datei());
    ASSERT_EQ(z.size(), 6);
    // The earlier runs were written today, so their start line equals today's startZeile().
    EXPECT_EQ(z[0], "LAST " + startZeile());
    EXPECT_TRUE(istZeitZeile(z[1], "Start"));
    EXPECT_TRUE(istZeitZeile(z[2], "zweiter Lauf"));
    EXPECT_TRUE(istZeitZeile(z[3], "ENDE:"));
    EXPECT_EQ(z[4], startZeile());
    EXPECT_TRUE(istZeitZeile(z[5], "START"));
    // The second run ended with ENDE:, so the level stays 0.
    EXPECT_EQ(ProtokollStufe, 0);
}

TEST_F(KernTest, LevelsAndStartWords)
{
    QDir().mkpath(programm);
    struct Fall { const char* text; int wichtigkeit; int stufe; int neueZeilen; };
    // An entry is written when its wichtigkeit is at most the current stufe: 1 at level 0 is
    // dropped, 1 at level 1 and -1 at level 0 are kept, and 0 at level -1 is dropped.
    const Fall faelle[] = {
        {"Detail", 1, 0, 0},     // above the level: nothing
        {"Wichtig", 0, 0, 1},
        {"Detail", 1, 1, 1},
        {"Alles", -1, 0, 1},
        {"nie", 0, -1, 0},
        {"Starter", 0, 0, 1},    // longer than START: an ordinary line
        {"start", 1, 0, 0},      // above the level: no new run either
    };
    for (const Fall& f : faelle) {
        ProtokollStufe = f.stufe;
        const qsizetype vorher = zeilen(protokoll::datei()).size();
        ProtokollSchreiben(QString::fromLatin1(f.text), f.wichtigkeit);
        EXPECT_EQ(zeilen(protokoll::datei()).size() - vorher, f.neueZeilen) << f.text;
    }
    ProtokollStufe = 0;
    ProtokollSchreiben(QStringLiteral("start"), 0);  // lower case begins a run
    const QList<QByteArray> z = zeilen(protokoll::datei());
    // The earlier entries count as a run, so the new log opens with them under LAST.
    EXPECT_TRUE(z.first().startsWith("LAST "));
    EXPECT_TRUE(istZeitZeile(z.last(), "start"));
}

TEST_F(KernTest, UtilityObjectLogWritesTheUpdateHistoryAndRaisesOnlyItsOwnLevel)
{
    QDir().mkpath(programm);
    api->ApplicationPath(programm);
    schreiben(protokoll::datei(), "START: 1\r\n10:00:00:x\r\n");
    schreiben(programm + QStringLiteral("UpdateHistory.Txt"), "12.12.2026: 1.0.0\r\n");
    // The previous log has no ENDE:, so the object's own level rises to 1 while the global
    // ProtokollStufe stays 0. The update history file is copied between two marker lines after the
    // new start line.
    api->protokoll(QStringLiteral("START"), 0);
    EXPECT_EQ(api->protokollLevel(), 1);
    EXPECT_EQ(ProtokollStufe, 0);
    const QList<QByteArray> z = zeilen(protokoll::datei());
    const QList<QByteArray> erwartet = {"LAST START: 1", "10:00:00:x", startZeile(), "Update History Anfang",
                                        "12.12.2026: 1.0.0", "", "Update History Ende"};
    EXPECT_EQ(z, erwartet);

    api->protokoll(QStringLiteral("Detail"), 1);
    EXPECT_TRUE(istZeitZeile(zeilen(protokoll::datei()).last(), "Detail"));
    // At level 0 the importance-1 entry is dropped, so the last line still reads Detail and not
    // Detail 2.
    api->protokollLevel(0);
    api->protokoll(QStringLiteral("Detail 2"), 1);
    EXPECT_TRUE(istZeitZeile(zeilen(protokoll::datei()).last(), "Detail"));
}

TEST_F(KernTest, ALogThatCannotBeWrittenIsNoCrash)
{
    // The program folder is a plain file: nothing can be created below it.
    schreiben(tmp.path() + QStringLiteral("/datei"), "x");
    platform::setProgramFolder(tmp.path() + QStringLiteral("/datei/"));
    ProtokollSchreiben(QStringLiteral("Start"), 0);
    ProtokollSchreiben(QStringLiteral("Zeile"), 0);
    api->protokoll(QStringLiteral("START"), 0);
    // Neither the start nor later entries may write through the plain file, so its content stays
    // x.
    EXPECT_EQ(lesen(tmp.path() + QStringLiteral("/datei")), QByteArray("x"));
}
