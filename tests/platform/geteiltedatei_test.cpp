/*
 * Tests the shared-file helpers under a virtual clock: opening with retries, copying, change
 * stamps, fixed-length records, appending, publishing and list reading. The fixture installs a
 * WiederholUmgebung whose clock is the jetzt field, and each wait adds its milliseconds to jetzt,
 * so a retry loop takes no real time. A second GeteilteDatei holds a file to force retries. A
 * scheduled action can release that hold at a chosen virtual moment. Log lines gather in zeilen,
 * and TearDown puts the default environment back.
 */
#include "platform/geteiltedatei.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using platform::GeteilteDatei;

namespace {

// Virtual time: waiting advances the clock, and a scheduled action (releasing a lock) runs
// once the clock reaches its moment.
class GeteilteDateiVirtuell : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        platform::WiederholUmgebung u;
        u.jetztMs = [this] { return jetzt; };
        // Records each wait, advances the clock, then runs the scheduled action once the clock
        // reaches aktionUm; clearing it afterwards makes it run only once.
        u.warten = [this](int ms) {
            wartezeiten.push_back(ms);
            jetzt += ms;
            if (aktion && jetzt >= aktionUm) {
                aktion();
                aktion = nullptr;
            }
        };
        u.protokoll = [this](const QString& z) { zeilen << z; };
        platform::setWiederholUmgebung(u);
    }
    void TearDown() override { platform::wiederholUmgebungZuruecksetzen(); }

    QString pfad(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    static void schreiben(const QString& p, const QByteArray& inhalt)
    {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    }
    static QByteArray lesen(const QString& p)
    {
        QFile f(p);
        // A file that cannot be opened reads as <fehlt>, so a comparison fails visibly instead of
        // matching an empty content.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
    }

    QTemporaryDir dir;
    int64_t jetzt = 0;
    std::vector<int> wartezeiten;
    QStringList zeilen;
    std::function<void()> aktion;
    int64_t aktionUm = 0;
};

} // namespace

// Each row sets whether the file exists and how another open holds it: -1 free, -2 a shared read
// kept during the open, otherwise an exclusive Random hold released after that many virtual ms. A
// 2000 ms hold thus succeeds at exactly 2000, while a 10000 ms hold gives up after just over 5000
// ms with one log line.
TEST_F(GeteilteDateiVirtuell, RetryTable)
{
    struct Fall {
        const char* name;
        const char* modus;
        bool vorhanden;     // file exists before the open
        int gehaltenMs;     // -1 free, else another open holds it exclusively this long
        bool offen;
        int64_t zeitMin, zeitMax;
        int logZeilen;
    };
    const Fall faelle[] = {
        {"free", "RANDOM", true, -1, true, 0, 0, 0},
        {"released after 2 s", "APPEND", true, 2000, true, 2000, 2000, 0},
        {"held 10 s", "APPEND", true, 10000, false, 5001, 5100, 1},
        {"INPUT of a missing file", "INPUT", false, -1, false, 5001, 5100, 1},
        {"APPEND creates it", "APPEND", false, -1, true, 0, 0, 0},
        {"RANDOM creates it", "RANDOM", false, -1, true, 0, 0, 0},
        {"shared read beside a shared read", "INPUT", true, -2, true, 0, 0, 0},
    };
    int nr = 0;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // A fresh file per row, so earlier rows leave nothing behind.
        const QString p = dir.filePath(QStringLiteral("datei%1.txt").arg(++nr));
        if (f.vorhanden)
            schreiben(p, "abc\r\n");
        jetzt = 0;
        zeilen.clear();
        GeteilteDatei halter;
        if (f.gehaltenMs >= 0) {
            ASSERT_TRUE(halter.versuchen(p, GeteilteDatei::Modus::Random));
            aktionUm = f.gehaltenMs;
            // halter is captured by reference; the reset of aktion at the end of the row keeps
            // this lambda from running after halter is gone.
            aktion = [&halter] { halter.schliessen(); };
        } else if (f.gehaltenMs == -2) {
            ASSERT_TRUE(halter.versuchen(p, GeteilteDatei::Modus::Input));
        }
        GeteilteDatei d;
        EXPECT_EQ(platform::DateiOeffnenWiederholt(p, d, QString::fromLatin1(f.modus), 10), f.offen);
        EXPECT_EQ(d.offen(), f.offen);
        EXPECT_GE(jetzt, f.zeitMin);
        EXPECT_LE(jetzt, f.zeitMax);
        ASSERT_EQ(zeilen.size(), f.logZeilen);
        if (f.logZeilen) {
            EXPECT_EQ(zeilen[0], QStringLiteral("retry-error ") + QLatin1String(f.modus) + QLatin1Char(' ') + p);
        }
        // Opening creates a missing file for APPEND and RANDOM, while a failed INPUT leaves none.
        EXPECT_EQ(QFile::exists(p), f.vorhanden || f.offen);
        aktion = nullptr;
    }
}

// Against a shared-read holder a RANDOM open retries every 100 virtual ms until it fails; the
// lowercase mode is not recognised and fails at once, with no wait and no log line.
TEST_F(GeteilteDateiVirtuell, RetriesEveryTenthOfASecondAndUnknownModeFailsAtOnce)
{
    const QString p = pfad("a.dat");
    schreiben(p, "x");
    GeteilteDatei halter;
    ASSERT_TRUE(halter.versuchen(p, GeteilteDatei::Modus::Input));
    GeteilteDatei d;
    EXPECT_FALSE(platform::DateiOeffnenWiederholt(p, d, QStringLiteral("RANDOM"), 1));
    ASSERT_FALSE(wartezeiten.empty());
    for (int w : wartezeiten)
        EXPECT_EQ(w, 100);
    wartezeiten.clear();
    zeilen.clear();
    EXPECT_FALSE(platform::DateiOeffnenWiederholt(p, d, QStringLiteral("random"), 1));
    EXPECT_TRUE(wartezeiten.empty());
    EXPECT_TRUE(zeilen.isEmpty());
}

// With 0.5 the copy waits 500 ms between tries and gives up after 5001 to 5500 ms against a holder
// of the target, logging nothing and leaving the target as it was. A reader on the source does not
// delay it, and a missing source fails without touching the target.
TEST_F(GeteilteDateiVirtuell, CopyAnswersWhetherItSucceeded)
{
    const QString q = pfad("quelle.hda"), z = pfad("ziel.hda");
    schreiben(q, "neu");
    schreiben(z, "alt");
    {
        GeteilteDatei halter;
        ASSERT_TRUE(halter.versuchen(z, GeteilteDatei::Modus::Random));
        EXPECT_FALSE(platform::DateiKopierenWiederholt(q, z, 0.5));
        EXPECT_GE(jetzt, 5001);
        EXPECT_LE(jetzt, 5500);
        for (int w : wartezeiten)
            EXPECT_EQ(w, 500);
        EXPECT_TRUE(zeilen.isEmpty());
        EXPECT_EQ(lesen(z), QByteArray("alt"));
    }
    // A source held for reading by another station can still be copied.
    GeteilteDatei leser;
    ASSERT_TRUE(leser.versuchen(q, GeteilteDatei::Modus::Input));
    jetzt = 0;
    EXPECT_TRUE(platform::DateiKopierenWiederholt(q, z, 0.5));
    EXPECT_EQ(jetzt, 0);
    EXPECT_EQ(lesen(z), QByteArray("neu"));
    EXPECT_FALSE(platform::DateiKopierenWiederholt(pfad("fehlt.hda"), z, 0.5));
    EXPECT_EQ(lesen(z), QByteArray("neu"));
}

// With true the stamp follows the size: the empty file matches the unset 0, so no change is
// reported; five bytes give 5; removal gives -1. With false the test only asks for a change and a
// positive stamp once the file is back.
TEST_F(GeteilteDateiVirtuell, ChangeStamps)
{
    const QString p = pfad("stempel.msg");
    schreiben(p, "");
    int64_t stempel = 0; // unset
    EXPECT_FALSE(platform::DateiGeaendertSeit(stempel, p, true));
    EXPECT_EQ(stempel, 0);
    schreiben(p, "12345");
    EXPECT_TRUE(platform::DateiGeaendertSeit(stempel, p, true));
    EXPECT_EQ(stempel, 5);
    EXPECT_FALSE(platform::DateiGeaendertSeit(stempel, p, true));
    ASSERT_TRUE(QFile::remove(p));
    EXPECT_TRUE(platform::DateiGeaendertSeit(stempel, p, true));
    EXPECT_EQ(stempel, -1);
    EXPECT_FALSE(platform::DateiGeaendertSeit(stempel, p, false));
    schreiben(p, "x");
    EXPECT_TRUE(platform::DateiGeaendertSeit(stempel, p, false));
    EXPECT_GT(stempel, 0);
    EXPECT_FALSE(platform::DateiGeaendertSeit(stempel, p, false));
}

// Records are four bytes and numbered from 1: writing record 2 to an empty file makes record 1
// four zero bytes, record 3 lies past the end, and a write shorter than a record is refused.
TEST_F(GeteilteDateiVirtuell, RecordsAreReadAndWrittenWhole)
{
    const QString p = pfad("saetze.dat");
    GeteilteDatei d;
    ASSERT_TRUE(d.versuchen(p, GeteilteDatei::Modus::Random, 4));
    EXPECT_TRUE(d.satzSchreiben(2, "BBBB"));
    EXPECT_FALSE(d.satzSchreiben(3, "CC")); // not a whole record
    QByteArray satz;
    EXPECT_TRUE(d.satzLesen(1, satz));
    EXPECT_EQ(satz, QByteArray(4, '\0'));
    EXPECT_TRUE(d.satzLesen(2, satz));
    EXPECT_EQ(satz, QByteArray("BBBB"));
    EXPECT_FALSE(d.satzLesen(3, satz));
    d.schliessen();
    schreiben(p, "AAAABB"); // a short last record is not read
    ASSERT_TRUE(d.versuchen(p, GeteilteDatei::Modus::Random, 4, true));
    EXPECT_TRUE(d.satzLesen(1, satz));
    EXPECT_FALSE(d.satzLesen(2, satz));
}

// The line must land after the other writer's bytes, with CRLF added.
TEST_F(GeteilteDateiVirtuell, AppendGoesToTheRealEnd)
{
    const QString p = pfad("Message 3.Msg");
    GeteilteDatei d;
    ASSERT_TRUE(platform::DateiOeffnenWiederholt(p, d, QStringLiteral("APPEND")));
    {
        QFile anderer(p); // a writer that ignores the lock grows the file meanwhile
        ASSERT_TRUE(anderer.open(QIODevice::Append));
        anderer.write("fremd\r\n");
    }
    EXPECT_TRUE(d.zeileAnhaengen("eigen"));
    d.schliessen();
    EXPECT_EQ(lesen(p), QByteArray("fremd\r\neigen\r\n"));
}

// The first publish creates the file, a second without the flag leaves it as it is, and with true
// it is replaced; in a missing folder publishing reports Fehler.
TEST_F(GeteilteDateiVirtuell, PublishingANewFileKeepsTheFirstStationsFile)
{
    const QString p = pfad("neu.hda");
    EXPECT_EQ(platform::DateiVeroeffentlichen(p, "erste"), platform::Veroeffentlicht::Neu);
    EXPECT_EQ(platform::DateiVeroeffentlichen(p, "zweite"), platform::Veroeffentlicht::SchonDa);
    EXPECT_EQ(lesen(p), QByteArray("erste"));
    EXPECT_EQ(platform::DateiVeroeffentlichen(p, "ersetzt", true), platform::Veroeffentlicht::Neu);
    EXPECT_EQ(lesen(p), QByteArray("ersetzt"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1); // no temporary file left
    EXPECT_EQ(platform::DateiVeroeffentlichen(pfad("fehlt/neu.hda"), "x"), platform::Veroeffentlicht::Fehler);
}

TEST_F(GeteilteDateiVirtuell, ZeilenLesen)
{
    // Items split at commas and line ends, leading blanks go and quotes are removed with their
    // inner commas kept; the call replaces the list's old content and returns the item count.
    struct Fall { const char* inhalt; QStringList items; };
    const Fall faelle[] = {
        {"a,b\r\nc", {"a", "b", "c"}},
        {"  [Netz], key=1\nx", {"[Netz]", "key=1", "x"}},
        {"\"a,b\",c\r\n\"d\"", {"a,b", "c", "d"}},
        {"", {}},
    };
    for (const Fall& f : faelle) {
        const QString p = pfad("liste.lst");
        schreiben(p, f.inhalt);
        QStringList items{"alt"};
        EXPECT_EQ(platform::ZeilenLesen(p, items), f.items.size()) << f.inhalt;
        EXPECT_EQ(items, f.items) << f.inhalt;
    }
    QByteArray viele;
    for (int i = 1; i <= 1001; ++i)
        viele += QByteArray::number(i) + (i % 10 ? "," : "\r\n");
    schreiben(pfad("viele.lst"), viele);
    QStringList items;
    EXPECT_EQ(platform::ZeilenLesen(pfad("viele.lst"), items), 1000);
    EXPECT_EQ(items.last(), QStringLiteral("1000"));
    EXPECT_EQ(platform::ZeilenLesen(pfad("fehlt.lst"), items), 0);
    EXPECT_TRUE(items.isEmpty());
}
