/*
 * Tests Entpacker, which unpacks zip archives through an external unzip program into a target
 * folder, asks an EntpackerFragen whether to replace differing files and reports failure codes to
 * it. Archives come either from the zipErstellen helper or from zipBytes. zipBytes writes stored
 * members byte by byte, so names, the UTF-8 flag, the system and the Unix mode are exactly as
 * chosen. FragenAufzeichnung records every question and report and answers from a queue. The
 * fixture points the settings and program folders into a temporary directory and leaves the target
 * absent, so tests can check that a refused archive never creates it.
 */
#include "core/entpacker.h"

#include "core/protokoll.h"
#include "platform/inidatei.h"
#include "platform/paths.h"
#include "startup_hilfen.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <vector>

using testhilfe::dateiLesen;
using testhilfe::dateiSchreiben;
using testhilfe::zipErstellen;

namespace {

// One member of an archive written byte by byte, so names can be stored exactly as other
// programs store them (stored, not compressed).
struct ZipGlied {
    QByteArray name;            // as stored
    QByteArray inhalt;          // for a link: where it points
    bool utf8 = false;          // flag bit 11: the name is UTF-8
    int system = 0;             // made on: 0 DOS/Windows, 3 Unix
    uint32_t modus = 0;         // Unix file mode (system 3)
    // Flips the lowest bit of the recorded CRC, so the data no longer matches it.
    bool falscheCrc = false;
};

// Computes bitwise reflected CRC-32 as zip records it. 0u - (crc & 1u) is all ones when the low
// bit is set and zero otherwise, so the polynomial is mixed in only for a set bit. Empty data
// gives ~0xffffffff = 0.
uint32_t crc32(const QByteArray& daten)
{
    uint32_t crc = 0xffffffffu;
    for (const char c : daten) {
        crc ^= static_cast<uint8_t>(c);
        for (int i = 0; i < 8; ++i)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Builds the whole archive in memory. Each member's local header and data go to datei, and its
// central directory record, with the offset where its header starts, goes to verzeichnis. The end
// record then holds the member count twice, the directory size and its offset. That offset is
// datei's size, because the directory comes right after the data.
QByteArray zipBytes(const std::vector<ZipGlied>& glieder)
{
    // u16 writes the low byte first, and u32 is two u16 calls with the low half first, so every
    // number is little-endian.
    auto u16 = [](QByteArray& b, uint32_t v) { b.append(char(v & 0xff)).append(char((v >> 8) & 0xff)); };
    auto u32 = [&](QByteArray& b, uint32_t v) { u16(b, v & 0xffff); u16(b, v >> 16); };
    QByteArray datei, verzeichnis;
    for (const ZipGlied& g : glieder) {
        const uint32_t crc = crc32(g.inhalt) ^ (g.falscheCrc ? 1u : 0u);
        const uint32_t flags = g.utf8 ? 0x800 : 0;
        const uint32_t anfang = uint32_t(datei.size());
        u32(datei, 0x04034b50);
        // Method 0 stores the data unchanged, which is why both sizes below are the content
        // length.
        for (uint32_t v : {20u, flags, 0u, 0u, 0x21u})   // version, flags, stored, time, date
            u16(datei, v);
        for (uint32_t v : {crc, uint32_t(g.inhalt.size()), uint32_t(g.inhalt.size())})
            u32(datei, v);
        u16(datei, uint32_t(g.name.size()));
        u16(datei, 0);
        datei += g.name + g.inhalt;

        u32(verzeichnis, 0x02014b50);
        // The first field puts the system in the high byte and version 20 in the low byte, so a
        // Unix member gives 3 << 8 | 20 = 788.
        for (uint32_t v : {uint32_t(g.system << 8 | 20), 20u, flags, 0u, 0u, 0x21u})
            u16(verzeichnis, v);
        for (uint32_t v : {crc, uint32_t(g.inhalt.size()), uint32_t(g.inhalt.size())})
            u32(verzeichnis, v);
        for (uint32_t v : {uint32_t(g.name.size()), 0u, 0u, 0u, 0u})   // name, extra, comment, disk, internal
            u16(verzeichnis, v);
        // For a Unix member the mode goes into the upper 16 bits of the external attributes, which
        // is where a link's file type is carried; other members get 0x20.
        u32(verzeichnis, g.system == 3 ? g.modus << 16 : 0x20u);
        u32(verzeichnis, anfang);
        verzeichnis += g.name;
    }
    QByteArray ende;
    u32(ende, 0x06054b50);
    for (uint32_t v : {0u, 0u, uint32_t(glieder.size()), uint32_t(glieder.size())})
        u16(ende, v);
    u32(ende, uint32_t(verzeichnis.size()));
    u32(ende, uint32_t(datei.size()));
    u16(ende, 0);
    return datei + verzeichnis + ende;
}

class FragenAufzeichnung : public EntpackerFragen {
public:
    // Records only the file name and runs the optional hook before answering, so a test can change
    // the disk while the question is open; with no queued answer, every question gets
    // ErsetzenNein.
    int ersetzen(const QString& datei) override
    {
        gefragt << QFileInfo(datei).fileName();
        if (beimFragen)
            beimFragen(datei);
        return antworten.isEmpty() ? Entpacker::ErsetzenNein : antworten.takeFirst();
    }
    void ergebnisMelden(int code) override { gemeldet << code; }
    QStringList gefragt;
    QList<int> antworten;
    QList<int> gemeldet;
    std::function<void(const QString&)> beimFragen;
};

class EntpackerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // The settings and program folders point into the temporary directory, so the archive
        // password is read from there.
        platform::setSettingsFolder(tmp.filePath(QStringLiteral("config")) + QLatin1Char('/'));
        platform::setProgramFolder(tmp.filePath(QStringLiteral("prog")) + QLatin1Char('/'));
        QDir().mkpath(tmp.filePath(QStringLiteral("prog")));
        ProtokollStufe = 0;
        // The target is only named, not created; several tests check that it never appears.
        ziel = tmp.filePath(QStringLiteral("ziel"));
    }
    void TearDown() override
    {
        // Both folders are reset so later tests keep no paths into the deleted temporary
        // directory.
        platform::setProgramFolder(QString());
        platform::setSettingsFolder(QString());
    }
    void passwortSetzen(const QString& pw)
    {
        // Entpacker takes the archive password from this settings key.
        platform::IniDatei::schreiben(platform::settingsFile(), QStringLiteral("ProgrammParameter"),
                                      QStringLiteral("ArchivPasswort"), pw);
    }
    QString archiv(const QString& name) const { return tmp.filePath(name); }
    QString archiv(const QString& name, const std::vector<ZipGlied>& glieder) const
    {
        const QString pfad = tmp.filePath(name);
        EXPECT_TRUE(dateiSchreiben(pfad, zipBytes(glieder)));
        return pfad;
    }
    // Everything in the target, hidden entries (the scratch folder) included.
    QStringList imZiel() const
    {
        QStringList alle;
        // Hidden entries are listed too, so a leftover scratch folder shows up; sorting makes the
        // comparison independent of directory order.
        QDirIterator it(ziel, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            alle << QDir(ziel).relativeFilePath(it.next());
        alle.sort();
        return alle;
    }

    QTemporaryDir tmp;
    QString ziel;
    FragenAufzeichnung fragen;
};

TEST_F(EntpackerTest, ExtraktKeepsFoldersOfTheArchive)
{
    ASSERT_TRUE(zipErstellen(archiv("a.zip"), {{"sub/tief/x.txt", "x"}, {"T.TXT", "top"}}));
    Entpacker e(&fragen);
    // A successful run returns 0 and reports nothing.
    EXPECT_EQ(e.Extrakt(archiv("a.zip"), ziel), 0);
    EXPECT_EQ(dateiLesen(ziel + "/sub/tief/x.txt"), QByteArray("x"));
    EXPECT_EQ(dateiLesen(ziel + "/T.TXT"), QByteArray("top"));
    EXPECT_TRUE(fragen.gemeldet.isEmpty());
    // Nothing of the scratch folder stays behind.
    EXPECT_EQ(QDir(ziel).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
}

TEST_F(EntpackerTest, PasswordFromTheSettings)
{
    ASSERT_TRUE(zipErstellen(archiv("p.zip"), {{"geheim.txt", "inhalt"}}, "geheim"));
    struct Fall {
        const char* passwort;
        bool entpackt;
    } faelle[] = {{"geheim", true}, {"falsch", false}, {"", false}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.passwort);
        QDir(ziel).removeRecursively();
        passwortSetzen(QString::fromUtf8(f.passwort));
        FragenAufzeichnung fr;
        Entpacker e(&fr);
        const int code = e.Extrakt(archiv("p.zip"), ziel);
        EXPECT_EQ(code == 0, f.entpackt) << code;
        EXPECT_EQ(QFileInfo::exists(ziel + "/geheim.txt"), f.entpackt);
        if (!f.entpackt) {
            EXPECT_EQ(fr.gemeldet, QList<int>{code});
            EXPECT_EQ(code, 82);
            EXPECT_EQ(imZiel(), QStringList());
        }
    }
}

TEST_F(EntpackerTest, PasswordNeverOnTheCommandLine)
{
    ASSERT_TRUE(zipErstellen(archiv("p.zip"), {{"geheim.txt", "inhalt"}}, "geheim"));
    passwortSetzen("geheim");
    // A stand-in for unzip that records its arguments and runs the real one.
    const QString skript = archiv("unzip-aufzeichnung.sh");
    // The script appends each argument on its own line and then runs unzip with the same
    // arguments, so extraction still has to succeed.
    ASSERT_TRUE(dateiSchreiben(skript, ("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + archiv("argumente.txt") + "'\nexec unzip \"$@\"\n").toUtf8()));
    QFile::setPermissions(skript, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Entpacker::setUnzipProgramm(skript);
    Entpacker e(&fragen);
    const int code = e.Extrakt(archiv("p.zip"), ziel);
    // The default program is restored right after the run, before the checks.
    Entpacker::setUnzipProgramm(QString());
    EXPECT_EQ(code, 0);
    EXPECT_EQ(dateiLesen(ziel + "/geheim.txt"), QByteArray("inhalt"));
    const QByteArray argumente = dateiLesen(archiv("argumente.txt"));
    EXPECT_FALSE(argumente.isEmpty());
    // One argument a line: the temporary folder's random name may hold "-P" by chance, an
    // option never starts with it.
    for (const QByteArray& a : argumente.split('\n')) {
        EXPECT_NE(a, QByteArray("geheim")) << argumente.constData();
        EXPECT_FALSE(a.startsWith("-P")) << argumente.constData();
    }
}

TEST_F(EntpackerTest, UnsafeMemberRefusedBeforeAnythingIsWritten)
{
    // The bad member comes after a good one, so passing requires every name to be checked before
    // the first file is written.
    ASSERT_TRUE(zipErstellen(archiv("boese.zip"), {{"gut.txt", "gut"}, {"../x", "boese"}}));
    Entpacker e(&fragen);
    EXPECT_EQ(e.Extrakt(archiv("boese.zip"), ziel), Entpacker::UnsichererEintrag);
    EXPECT_FALSE(QFileInfo::exists(ziel + "/gut.txt"));
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath("x")));
    // Not even the target folder is created.
    EXPECT_FALSE(QFileInfo::exists(ziel));
    EXPECT_EQ(fragen.gemeldet, QList<int>{Entpacker::UnsichererEintrag});
}

TEST_F(EntpackerTest, SafeNames)
{
    EXPECT_TRUE(Entpacker::SichererName("a/b.txt"));
    // A double dot inside a name part is allowed; a parent step with either separator, an absolute
    // path or a drive letter is refused.
    EXPECT_TRUE(Entpacker::SichererName("a..b/c"));
    EXPECT_FALSE(Entpacker::SichererName("../x"));
    EXPECT_FALSE(Entpacker::SichererName("a/../../x"));
    EXPECT_FALSE(Entpacker::SichererName("..\\x"));
    EXPECT_FALSE(Entpacker::SichererName("/etc/passwd"));
    EXPECT_FALSE(Entpacker::SichererName("C:\\x"));
}

TEST_F(EntpackerTest, DamagedOrMissingArchiveWritesNothing)
{
    ASSERT_TRUE(dateiSchreiben(archiv("kaputt.zip"), "das ist kein zip"));
    Entpacker e(&fragen);
    EXPECT_NE(e.Extrakt(archiv("kaputt.zip"), ziel), 0);
    // A missing archive gives 9, a damaged one some nonzero code; each failure is reported, two in
    // all.
    EXPECT_EQ(e.Extrakt(archiv("fehlt.zip"), ziel), 9);
    EXPECT_FALSE(QFileInfo::exists(ziel));
    EXPECT_EQ(fragen.gemeldet.size(), 2);
}

TEST_F(EntpackerTest, MemberLookedUpWithoutRegardToCase)
{
    ASSERT_TRUE(zipErstellen(archiv("l.zip"), {{"Daten/SPIEL.GIF", "g"}, {"klein.txt", "k"}}));
    Entpacker e(&fragen);
    EXPECT_TRUE(e.FileExistInZip(archiv("l.zip"), "daten/spiel.gif"));
    EXPECT_TRUE(e.FileExistInZip(archiv("l.zip"), "KLEIN.TXT"));
    // The whole stored path is compared without regard to case, so spiel.gif without its folder is
    // not found.
    EXPECT_FALSE(e.FileExistInZip(archiv("l.zip"), "spiel.gif"));
    EXPECT_EQ(e.FileInZipName(archiv("l.zip"), 0), QStringLiteral("Daten/SPIEL.GIF"));
    EXPECT_EQ(e.FileInZipName(archiv("l.zip"), 1), QStringLiteral("klein.txt"));
    // An index past the last member gives an empty name.
    EXPECT_EQ(e.FileInZipName(archiv("l.zip"), 2), QString());

    // One member: the name is upper-cased and found without regard to case.
    QString name = QStringLiteral("klein.txt");
    EXPECT_EQ(e.ExtractOneFile(archiv("l.zip"), ziel, name), 0);
    EXPECT_EQ(name, QStringLiteral("KLEIN.TXT"));
    EXPECT_EQ(dateiLesen(ziel + "/klein.txt"), QByteArray("k"));
    // Only the named member is written, so the Daten folder is not created; a name not in the
    // archive gives 11.
    EXPECT_FALSE(QFileInfo::exists(ziel + "/Daten"));
    QString fehlt = QStringLiteral("nichts.txt");
    EXPECT_EQ(e.ExtractOneFile(archiv("l.zip"), ziel, fehlt), 11);
}

TEST_F(EntpackerTest, FoldersMatchedWithoutRegardToCase)
{
    // The target already holds these folders in another case; the member goes into them instead of
    // creating a second takte folder.
    ASSERT_TRUE(QDir().mkpath(ziel + "/Takte/1 Common"));
    ASSERT_TRUE(zipErstellen(archiv("c.zip"), {{"takte/1 common/Takt 00000 0001.tkt", "t"}}));
    Entpacker e(&fragen);
    EXPECT_EQ(e.Extrakt(archiv("c.zip"), ziel), 0);
    EXPECT_EQ(dateiLesen(ziel + "/Takte/1 Common/Takt 00000 0001.tkt"), QByteArray("t"));
    EXPECT_FALSE(QFileInfo::exists(ziel + "/takte"));
}

TEST_F(EntpackerTest, ReplaceQuestionForDifferingFilesOnly)
{
    ASSERT_TRUE(zipErstellen(archiv("r.zip"), {{"gleich.txt", "1"}, {"a.txt", "neu a"}, {"b.txt", "neu b"}, {"c.txt", "neu c"}}));
    ASSERT_TRUE(dateiSchreiben(ziel + "/gleich.txt", "1"));
    ASSERT_TRUE(dateiSchreiben(ziel + "/a.txt", "alt a"));
    ASSERT_TRUE(dateiSchreiben(ziel + "/b.txt", "alt b"));
    ASSERT_TRUE(dateiSchreiben(ziel + "/c.txt", "alt c"));
    // Yes replaces a, Cancel keeps b and every further file without asking again.
    fragen.antworten = {Entpacker::ErsetzenJa, Entpacker::ErsetzenKeine};
    Entpacker e(&fragen);
    EXPECT_EQ(e.Extrakt(archiv("r.zip"), ziel), 0);
    // gleich.txt is not asked about because its content matches, and c.txt is not asked about
    // because ErsetzenKeine ended the questions.
    EXPECT_EQ(fragen.gefragt, (QStringList{"a.txt", "b.txt"}));
    EXPECT_EQ(dateiLesen(ziel + "/a.txt"), QByteArray("neu a"));
    EXPECT_EQ(dateiLesen(ziel + "/b.txt"), QByteArray("alt b"));
    EXPECT_EQ(dateiLesen(ziel + "/c.txt"), QByteArray("alt c"));

    // No keeps the file; the next call asks again.
    fragen.gefragt.clear();
    fragen.antworten = {Entpacker::ErsetzenNein, Entpacker::ErsetzenJa};
    // a.txt now holds the archive's content, so only b.txt and c.txt differ and are asked about:
    // No keeps b and Yes replaces c.
    EXPECT_EQ(e.Extrakt(archiv("r.zip"), ziel), 0);
    EXPECT_EQ(fragen.gefragt, (QStringList{"b.txt", "c.txt"}));
    EXPECT_EQ(dateiLesen(ziel + "/b.txt"), QByteArray("alt b"));
    EXPECT_EQ(dateiLesen(ziel + "/c.txt"), QByteArray("neu c"));
}

// Windows stores names in its DOS code page without the UTF-8 flag; unzip on Linux turns
// them into ISO-8859-1. They unpack under their real names, next to UTF-8 names from Linux.
TEST_F(EntpackerTest, WindowsNamesInTheirCodePageUnpack)
{
    // The first two names are stored without the UTF-8 flag and on system 0; the third has the
    // flag and a Unix regular-file mode 0644.
    const QString a = archiv("win.zip", {{"\x9a" "bung \x84.txt", "u"},
                                         {"Ordner \x94/Datei \xe1.txt", "d"},
                                         {"Gr\xc3\xbc\xc3\x9f" "e.txt", "g", true, 3, S_IFREG | 0644}});
    Entpacker e(&fragen);
    EXPECT_EQ(e.Extrakt(a, ziel), 0) << qPrintable(e.Meldungstext());
    EXPECT_EQ(dateiLesen(ziel + QString::fromUtf8("/Übung ä.txt")), QByteArray("u"));
    EXPECT_EQ(dateiLesen(ziel + QString::fromUtf8("/Ordner ö/Datei ß.txt")), QByteArray("d"));
    EXPECT_EQ(dateiLesen(ziel + QString::fromUtf8("/Grüße.txt")), QByteArray("g"));
    // Exactly these entries are in the target, with no other spellings and no scratch folder.
    EXPECT_EQ(imZiel(), (QStringList{QString::fromUtf8("Grüße.txt"), QString::fromUtf8("Ordner ö"),
                                     QString::fromUtf8("Ordner ö/Datei ß.txt"), QString::fromUtf8("Übung ä.txt")}));
    EXPECT_TRUE(fragen.gemeldet.isEmpty());
    // Listing and lookup decode the names the same way extraction does.
    Entpacker liste(&fragen);
    EXPECT_EQ(liste.FileInZipName(a, 0), QString::fromUtf8("Übung ä.txt"));
    EXPECT_TRUE(liste.FileExistInZip(a, QString::fromUtf8("ORDNER Ö/datei ß.txt")));
}

// A link in the archive would land in the program folder, and a later save through its name
// would write wherever it points: the archive is refused before anything reaches the target.
TEST_F(EntpackerTest, ArchiveWithLinksIsRefused)
{
    // These are the regular-file and symbolic-link modes for the Unix members; a link member's
    // content is the path it points to.
    constexpr uint32_t datei = S_IFREG | 0644, verweis = S_IFLNK | 0777;
    struct Fall {
        const char* name;
        std::vector<ZipGlied> glieder;
    } faelle[] = {
        {"link to a file outside", {{"gut.txt", "gut", false, 3, datei}, {"Velmarind.Ini", "/etc/passwd", false, 3, verweis}}},
        {"link to a folder", {{"Daten", "/tmp", false, 3, verweis}, {"gut.txt", "gut", false, 3, datei}}},
        {"relative link upwards", {{"sub/x.txt", "../../../x.txt", false, 3, verweis}}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        QDir(ziel).removeRecursively();
        FragenAufzeichnung fr;
        Entpacker e(&fr);
        // Whether the link comes first, comes after a good member or points upward relatively, the
        // code is UnsichererEintrag and the target stays empty.
        EXPECT_EQ(e.Extrakt(archiv("link.zip", f.glieder), ziel), Entpacker::UnsichererEintrag);
        EXPECT_EQ(imZiel(), QStringList());
        EXPECT_EQ(fr.gemeldet, QList<int>{Entpacker::UnsichererEintrag});
        EXPECT_TRUE(e.Meldungstext().contains(QLatin1String("archive refused"))) << qPrintable(e.Meldungstext());
    }
    // Each refused archive writes one log line.
    EXPECT_EQ(dateiLesen(protokoll::datei()).count("archive refused"), 3);

    // The same with a link as zip stores it from a real folder.
    const QString quelle = tmp.filePath("quelle");
    ASSERT_TRUE(dateiSchreiben(quelle + "/gut.txt", "gut"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/etc/hostname"), quelle + "/Velmarind.Ini"));
    QProcess zip;
    zip.setWorkingDirectory(quelle);
    // zip -y stores the symbolic link as a link instead of the file it points to, so the archive
    // holds a link member as the zip program writes it.
    zip.start(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-y"), archiv("y.zip"),
                                      QStringLiteral("gut.txt"), QStringLiteral("Velmarind.Ini")});
    ASSERT_TRUE(zip.waitForFinished(30000) && zip.exitCode() == 0);
    QDir(ziel).removeRecursively();
    Entpacker e(&fragen);
    EXPECT_EQ(e.Extrakt(archiv("y.zip"), ziel), Entpacker::UnsichererEintrag);
    EXPECT_EQ(imZiel(), QStringList());
}

// A file is replaced in one step: when moving the new one fails, the old one is still there.
TEST_F(EntpackerTest, FailedReplaceKeepsTheExistingFile)
{
    const QString a = archiv("r.zip", {{"a.txt", "neu"}});
    ASSERT_TRUE(dateiSchreiben(ziel + "/a.txt", "alt"));
    fragen.antworten = {Entpacker::ErsetzenJa};
    // The unpacked copy vanishes between the question and the move.
    fragen.beimFragen = [this](const QString&) {
        // The unpacked copy waits in a hidden .entpacken-* folder inside the target; removing it
        // while the question is open makes the later move fail.
        QDirIterator it(ziel, {QStringLiteral(".entpacken-*")}, QDir::Dirs | QDir::Hidden);
        while (it.hasNext())
            QFile::remove(it.next() + "/a.txt");
    };
    Entpacker e(&fragen);
    // The failed move ends with 50, the old a.txt is untouched and the scratch folder is gone.
    EXPECT_EQ(e.Extrakt(a, ziel), 50);
    EXPECT_EQ(dateiLesen(ziel + "/a.txt"), QByteArray("alt"));
    EXPECT_EQ(imZiel(), QStringList{"a.txt"});
}

// A damaged member is reported with unzip's own code, not as a wrong password, even when a
// name or a message holds that word; no scratch folder stays behind.
TEST_F(EntpackerTest, RealFailureIsReportedAsSuch)
{
    // The member's CRC is wrong and its name holds the word password, which must not turn the
    // result into the wrong-password code 82 seen above.
    const QString a = archiv("crc.zip", {{"password.txt", "hallo welt", false, 0, 0, true}});
    Entpacker e(&fragen);
    // Code 2 is returned and reported once, with nothing left in the target.
    EXPECT_EQ(e.Extrakt(a, ziel), 2) << qPrintable(e.Meldungstext());
    EXPECT_EQ(fragen.gemeldet, QList<int>{2});
    EXPECT_EQ(imZiel(), QStringList());
}

} // namespace
