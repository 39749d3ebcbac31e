/*
 * Exercises ApiClass through the KernTest fixture. The static helpers parse version strings and
 * split file names, and the instance methods write whole text files, replace ini keys, search and
 * replace with a backup copy, copy screen areas and open documents. Screen grabbing and URL
 * opening go through the replaceable members bildschirmQuelle and urlOeffnen, so the tests see
 * exactly which rectangles and URLs the class asks for. NurDateirechte lets a test running as root
 * meet a file it really cannot read. The protokoll log file is counted to check which failures and
 * stretch modes get written to it.
 */
#include "kern_testumgebung.h"

#include "core/fehlende.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QUrl>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <functional>

namespace {

// While it lives, this thread reads files by their permission bits: root's right to read and
// search everything is left out of its effective set (kept permitted, restored at the end).
class NurDateirechte {
public:
    // When the effective user is not root, the permission bits already decide, so nothing is
    // lowered and the guard counts as effective at once. As root, the current sets are read and
    // both bits that bypass read and search checks are cleared from the effective set only. The
    // guard is effective only when capset succeeds; on any failure wirksam() stays false and the
    // caller skips.
    NurDateirechte()
    {
        if (::geteuid() != 0) {
            m_wirksam = true;
            return;
        }
        // With the version 3 header, capget fills two data words; both bits cleared below have
        // numbers under 32, so they lie in the first word.
        if (::syscall(SYS_capget, &m_kopf, m_alt) != 0)
            return;
        // The permitted set is copied unchanged, which lets the destructor raise the two bits
        // again without any further privilege.
        __user_cap_data_struct neu[2] = {m_alt[0], m_alt[1]};
        neu[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_wirksam = m_gesenkt = ::syscall(SYS_capset, &m_kopf, neu) == 0;
    }
    // Writes the saved sets back only when this object lowered them, so nothing is written when
    // the constructor returned early or capset failed.
    ~NurDateirechte()
    {
        if (m_gesenkt)
            ::syscall(SYS_capset, &m_kopf, m_alt);
    }
    // Copying is refused because a copy would write the saved sets back a second time when it is
    // destroyed.
    NurDateirechte(const NurDateirechte&) = delete;
    NurDateirechte& operator=(const NurDateirechte&) = delete;
    bool wirksam() const { return m_wirksam; }

private:
    // Pid 0 in the header addresses the calling thread, which is why the effect stays with the
    // thread that runs the test.
    __user_cap_header_struct m_kopf{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_alt[2]{};
    bool m_gesenkt = false;
    bool m_wirksam = false;
};

} // namespace

TEST(ApiClassNamen, VersionValue)
{
    struct Fall { const char* text; int32_t wert; };
    // Only three dot-separated parts give a value: major times one million, plus minor times one
    // thousand, plus the last part. So 3.2.17 gives 3000000 + 2000 + 17 = 3002017. A non-numeric
    // part counts 0 and trailing letters are dropped (3.x.5b gives 3000005). In 1.20.3456 the last
    // part counts only as 345, giving 1020345.
    const Fall faelle[] = {{"5.2", 0}, {"7", 0}, {"", 0}, {"1.2.3", 1002003}, {"1.20.3456", 1020345},
                           {"3.2.17", 3002017}, {"3.2.9", 3002009}, {"3.x.5b", 3000005}};
    for (const Fall& f : faelle)
        EXPECT_EQ(ApiClass::VersionValue(QString::fromLatin1(f.text)), f.wert) << f.text;
    ApiClass api;
    // The instance reports the version from protokoll, and that string must itself parse to a
    // positive value, so it has to keep three parts.
    EXPECT_EQ(api.Version(), protokoll::programmVersion());
    EXPECT_GT(ApiClass::VersionValue(api.Version()), 0);
}

TEST(ApiClassNamen, FileNameParts)
{
    struct Fall { const char* name; const char* endung; const char* ohne; const char* pfad; };
    // Extension is the upper-cased text after the last dot, or the whole name upper-cased when
    // there is none. PathOfFile keeps the trailing slash or backslash and is empty for a bare
    // name. The last case shows the dot is searched over the whole string, so a dot in a folder
    // name yields D/NAME.
    const Fall faelle[] = {
        {"a.b.txt", "TXT", "a.b", ""},
        {"README", "README", "README", ""},
        {"Lied 2.lid", "LID", "Lied 2", ""},
        {"Spiel", "SPIEL", "Spiel", ""},
        {"D:\\x\\y.txt", "TXT", "D:\\x\\y", "D:\\x\\"},
        {"/home/p/Start.VL1", "VL1", "Start", "/home/p/"},
        {"dir.d/name", "D/NAME", "name", "dir.d/"},
    };
    for (const Fall& f : faelle) {
        const QString n = QString::fromLatin1(f.name);
        EXPECT_EQ(ApiClass::Extension(n), QString::fromLatin1(f.endung)) << f.name;
        EXPECT_EQ(ApiClass::NameOhneExtension(n), QString::fromLatin1(f.ohne)) << f.name;
        EXPECT_EQ(ApiClass::PathOfFile(n), QString::fromLatin1(f.pfad)) << f.name;
    }
    // A 200-character name without a dot yields an extension cut to 99 characters.
    EXPECT_EQ(ApiClass::Extension(QString(200, QLatin1Char('a'))).size(), 99);
}

TEST_F(KernTest, ApplicationPath)
{
    EXPECT_EQ(api->ApplicationPath(), tmp.path() + QStringLiteral("/prog"));
    api->ApplicationPath(QStringLiteral("/opt/Prog/"));
    EXPECT_EQ(api->ApplicationPath(), QStringLiteral("/opt/Prog"));
    api->ApplicationPath(QStringLiteral("D:\\Prog\\"));
    EXPECT_EQ(api->ApplicationPath(), QStringLiteral("D:/Prog"));
    EXPECT_EQ(api->WinSysDir(), einstellungen);
    EXPECT_EQ(api->winDir(), einstellungen);
}

TEST_F(KernTest, WholeTextFiles)
{
    QDir().mkpath(programm);
    const QString f = programm + QStringLiteral("t.txt");
    // A file that does not exist yet reads as an empty string.
    EXPECT_EQ(api->TextDatei(f), QString());
    // Writing trims the blanks at both ends before storing.
    api->TextDatei(f, QStringLiteral("  abc  "));
    EXPECT_EQ(lesen(f), QByteArray("abc"));
    api->TextDatei(f, QString::fromUtf8(" Grüße\r\nZeile 2 "));
    // Each of the two non-ASCII characters is stored as one byte, not the two of UTF-8, and the
    // CRLF inside the text is kept; reading decodes the bytes back to the same trimmed string.
    EXPECT_EQ(lesen(f), QByteArray("Gr\xfc\xdf" "e\r\nZeile 2"));
    EXPECT_EQ(api->TextDatei(f), QString::fromUtf8("Grüße\r\nZeile 2"));

    const QString a = programm + QStringLiteral("a.txt");
    // Each append trims its text and ends it with CRLF, so the two calls give abc, CRLF, def,
    // CRLF.
    api->AppendTextDatei(a, QStringLiteral("  abc "));
    api->AppendTextDatei(a, QStringLiteral("def"));
    EXPECT_EQ(lesen(a), QByteArray("abc\r\ndef\r\n"));
}

TEST_F(KernTest, UpdateHistory)
{
    QDir().mkpath(programm);
    api->ApplicationPath(programm);
    // With no history file, the text is just the opening line, an empty line and the closing line.
    EXPECT_EQ(api->UpdateHistory(), QStringLiteral("Update History Anfang\r\n\r\nUpdate History Ende"));
    // Each call appends one line with CRLF to UpdateHistory.Txt in the application path set above;
    // reading wraps the whole file between the same opening and closing lines.
    api->UpdateHistory(QStringLiteral("12.12.2026: 1.0.0"));
    api->UpdateHistory(QStringLiteral("16.12.2026: 1.0.1"));
    EXPECT_EQ(lesen(programm + QStringLiteral("UpdateHistory.Txt")), QByteArray("12.12.2026: 1.0.0\r\n16.12.2026: 1.0.1\r\n"));
    EXPECT_EQ(api->UpdateHistory(),
              QStringLiteral("Update History Anfang\r\n12.12.2026: 1.0.0\r\n16.12.2026: 1.0.1\r\n\r\nUpdate History Ende"));
}

TEST_F(KernTest, ExchangeIniDatei)
{
    struct Fall { const char* name; const char* vorher; const char* schluessel; const char* wert; const char* nachher; };
    // Only the whole key matches, not a key ending in its letters. A missing key is appended at
    // the end. No line end is added when the file had none. A key in another case with blanks
    // before = is rewritten in the given spelling, and the file's LF endings stay. A missing file
    // is created holding just the new line.
    const Fall faelle[] = {
        {"the line of the key", "[Default]\r\nAbsGate=2\r\nRelGate=3\r\n", "AbsGate", "5",
         "[Default]\r\nAbsGate=5\r\nRelGate=3\r\n"},
        {"a whole key, not letters inside another", "[Default]\r\nAbsGate=2\r\nGate=3\r\n", "Gate", "7",
         "[Default]\r\nAbsGate=2\r\nGate=7\r\n"},
        {"a missing key is appended", "[Default]\r\nAbsGate=2\r\n", "Selectivity", "9",
         "[Default]\r\nAbsGate=2\r\nSelectivity=9\r\n"},
        {"no line end after the key", "[Default]\r\nSharpness=1", "Sharpness", "40", "[Default]\r\nSharpness=40"},
        {"key in another case, blanks before =", "[Default]\nrelgate = 3\nX=1\n", "RelGate", "4",
         "[Default]\nRelGate=4\nX=1\n"},
        {"a missing file is created", nullptr, "AbsGate", "5", "AbsGate=5\r\n"},
    };
    QDir().mkpath(programm);
    const QString f = programm + QStringLiteral("now.a2m");
    for (const Fall& c : faelle) {
        // Each case starts from its own file; a null vorher leaves the file absent.
        QFile::remove(f);
        if (c.vorher)
            schreiben(f, c.vorher);
        api->ExchangeIniDatei(f, QString::fromLatin1(c.schluessel), QString::fromLatin1(c.wert));
        EXPECT_EQ(lesen(f), QByteArray(c.nachher)) << c.name;
    }
}

TEST_F(KernTest, SearchAndReplace)
{
    QDir().mkpath(programm);
    const QString f = programm + QStringLiteral("Urkunde.Txt");
    struct Fall { const char* name; const char* vorher; bool spanne; const char* such; const char* ersatz; const char* nachher; };
    // A plain replace changes only the first hit, found without regard to case, and rewrites the
    // file trimmed even with no hit. A span pattern is start mark, bar, end mark: the text from
    // the start mark through the next end mark after it is replaced. An end mark before the start
    // is ignored, and without an end mark or a bar the text stays.
    const Fall faelle[] = {
        {"no hit: rewritten trimmed", "  Hallo Welt  ", false, "xyz", "q", "Hallo Welt"},
        {"first hit, any case", "a NAME b name", false, "name", "Anna", "a Anna b name"},
        {"span", "Kopf <<alt>> Fuss", true, "<<|>>", "neu", "Kopf neu Fuss"},
        {"end mark before the start mark", ">> Kopf <<alt>> Fuss", true, "<<|>>", "neu", ">> Kopf neu Fuss"},
        {"no end mark", "Kopf <<alt", true, "<<|>>", "neu", "Kopf <<alt"},
        {"no bar: nothing", "Kopf <<alt>>", true, "<<>>", "neu", "Kopf <<alt>>"},
    };
    for (const Fall& c : faelle) {
        schreiben(f, c.vorher);
        // The backup from the previous case is removed, so the check below sees only what this
        // call wrote.
        QFile::remove(f + QStringLiteral("bac"));
        if (c.spanne)
            api->SucheUndErsetzeVonBis(f, QString::fromLatin1(c.such), QString::fromLatin1(c.ersatz));
        else
            api->SucheUndErsetze(f, QString::fromLatin1(c.such), QString::fromLatin1(c.ersatz));
        EXPECT_EQ(lesen(f), QByteArray(c.nachher)) << c.name;
        // The backup, named as the file with bac appended, must hold the text as it was before the
        // call; it is not checked for a span pattern without a bar.
        if (QString::fromLatin1(c.such).contains(QLatin1Char('|')) || !c.spanne)
            EXPECT_EQ(lesen(f + QStringLiteral("bac")), QByteArray(c.vorher)) << c.name;
    }
    const QString fehlt = programm + QStringLiteral("fehlt.txt");
    // A missing file is neither created nor backed up.
    api->SucheUndErsetze(fehlt, QStringLiteral("a"), QStringLiteral("b"));
    EXPECT_FALSE(QFile::exists(fehlt));
    EXPECT_FALSE(QFile::exists(fehlt + QStringLiteral("bac")));
}

// A file that exists but cannot be read is not an empty file: the edits leave it alone and log.
TEST_F(KernTest, TextEditsLeaveAnUnreadableFileAlone)
{
    QDir().mkpath(programm);
    const QString f = programm + QStringLiteral("now.a2m");
    const QByteArray vorher("[Default]\r\nAbsGate=2\r\n<<alt>>\r\n");
    struct Fall {
        const char* name;
        std::function<void(ApiClass&)> aendern;
    };
    const Fall faelle[] = {
        {"ExchangeIniDatei", [&](ApiClass& a) { a.ExchangeIniDatei(f, QStringLiteral("AbsGate"), QStringLiteral("5")); }},
        {"SucheUndErsetzeVonBis", [&](ApiClass& a) { a.SucheUndErsetzeVonBis(f, QStringLiteral("<<|>>"), QStringLiteral("neu")); }},
        {"SucheUndErsetze", [&](ApiClass& a) { a.SucheUndErsetze(f, QStringLiteral("alt"), QStringLiteral("neu")); }},
    };
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.name);
        QFile::remove(f);
        schreiben(f, vorher);
        // Only the owner's write bit is left, so the file exists but cannot be opened for reading.
        ASSERT_TRUE(QFile::setPermissions(f, QFileDevice::WriteOwner));
        {
            // As root, the permission bits alone would not stop reading; lowering the capabilities
            // makes this thread meet the missing read bit.
            NurDateirechte rechte;
            // When the capabilities cannot be lowered, the test is skipped; leaving the block runs
            // the destructor first, which raises them again.
            if (!rechte.wirksam())
                GTEST_SKIP() << "this thread cannot give up reading every file";
            c.aendern(*api);
        }
        // Read permission is given back before checking, since lesen could not open the file
        // otherwise.
        QFile::setPermissions(f, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        EXPECT_EQ(lesen(f), vorher);
        // None of the three edits may leave a backup of a file it could not read.
        EXPECT_FALSE(QFile::exists(f + QStringLiteral("bac")));
    }
    // One log line is expected for each of the three edits.
    EXPECT_EQ(lesen(protokoll::datei()).count("Datei kann nicht gelesen werden, bleibt unver"), 3);
}

TEST_F(KernTest, ScreenCopies)
{
    QDir().mkpath(programm);
    QList<QRect> gefragt;
    // Every rectangle asked for is recorded and answered with a red pixmap of its size, so red
    // pixels in the target show where the copy landed.
    api->bildschirmQuelle = [&](const QRect& r) {
        gefragt.append(r);
        QPixmap p(r.size());
        p.fill(Qt::red);
        return p;
    };
    QImage ziel(20, 20, QImage::Format_ARGB32);
    struct Fall { const char* name; std::function<void()> kopie; QRect quelle; QRect gefuellt; };
    // ScreenCopy halves the size with integer division, so 7 by 5 lands as 3 by 2 at the origin.
    // ScreenCopyII copies at full size. ScreenCopyFrei stretches the 4 by 4 source to 10 by 8 at
    // (5, 5). Each grabs the screen exactly once.
    const Fall faelle[] = {
        {"half size", [&] { api->ScreenCopy(10, 20, 7, 5, &ziel); }, QRect(10, 20, 7, 5), QRect(0, 0, 3, 2)},
        {"same size", [&] { api->ScreenCopyII(1, 2, 4, 6, &ziel); }, QRect(1, 2, 4, 6), QRect(0, 0, 4, 6)},
        {"stretched", [&] { api->ScreenCopyFrei(0, 0, 4, 4, 5, 5, 10, 8, &ziel); }, QRect(0, 0, 4, 4), QRect(5, 5, 10, 8)},
    };
    for (const Fall& f : faelle) {
        ziel.fill(Qt::white);
        gefragt.clear();
        f.kopie();
        ASSERT_EQ(gefragt.size(), 1) << f.name;
        EXPECT_EQ(gefragt[0], f.quelle) << f.name;
        // Every pixel of the 20 by 20 target is checked, so red outside the expected rectangle
        // fails just as white inside it does.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                ASSERT_EQ(ziel.pixelColor(x, y) == QColor(Qt::red), f.gefuellt.contains(x, y))
                    << f.name << " at " << x << "," << y;
    }
    // Each of the three screen copies logs its stretch mode once.
    EXPECT_EQ(lesen(protokoll::datei()).count("Stretchmode:"), 3);

    QImage quelle(8, 8, QImage::Format_ARGB32);
    quelle.fill(Qt::blue);
    ziel.fill(Qt::white);
    // Copies the 3 by 3 block at (2, 2) of an image to (10, 10), so pixels 10 to 12 turn blue and
    // 13 stays white. No screen is grabbed, and since the count stays at 3, no stretch mode is
    // logged.
    api->HandleCopyFrei(2, 2, 3, 3, &quelle, 10, 10, &ziel);
    EXPECT_EQ(ziel.pixelColor(10, 10), QColor(Qt::blue));
    EXPECT_EQ(ziel.pixelColor(12, 12), QColor(Qt::blue));
    EXPECT_EQ(ziel.pixelColor(13, 13), QColor(Qt::white));
    EXPECT_EQ(lesen(protokoll::datei()).count("Stretchmode:"), 3);
}

TEST_F(KernTest, ExecuteOpensDocumentsAndAddressesButNoPrograms)
{
    QDir().mkpath(programm);
    api->ApplicationPath(programm);
    schreiben(programm + QStringLiteral("index.htm"), "<html/>");
    schreiben(programm + QStringLiteral("Update.Exe"), "MZ");
    schreiben(programm + QStringLiteral("skript"), "#!/bin/sh\necho x\n");
    QFile::setPermissions(programm + QStringLiteral("skript"), QFile::ReadOwner | QFile::ExeOwner);
    QList<QUrl> geoeffnet;
    // Opening is replaced by a recorder that reports success, so every URL the class passes on is
    // seen here and nothing is really opened.
    api->urlOeffnen = [&](const QUrl& u) { geoeffnet.append(u); return true; };
    struct Fall { QString dokument; QUrl erwartet; };
    const Fall faelle[] = {
        {QStringLiteral("https://example.org/hilfe"), QUrl(QStringLiteral("https://example.org/hilfe"))},
        {QStringLiteral("www.example.org"), QUrl(QStringLiteral("http://www.example.org"))},
        {QStringLiteral("mailto:a@b.c"), QUrl(QStringLiteral("mailto:a@b.c"))},
        {programm + QStringLiteral("index.htm"), QUrl::fromLocalFile(programm + QStringLiteral("index.htm"))},
        {QStringLiteral("INDEX.HTM"), QUrl::fromLocalFile(programm + QStringLiteral("index.htm"))},
        {programm + QStringLiteral("Update.Exe"), QUrl()},
        {programm + QStringLiteral("skript"), QUrl()},
        {QStringLiteral("javascript:alert(1)"), QUrl()},
        {programm + QStringLiteral("fehlt.htm"), QUrl()},
        {QString(), QUrl()},
    };
    for (const Fall& f : faelle) {
        geoeffnet.clear();
        api->Execute(nullptr, f.dokument, 1);
        if (f.erwartet.isEmpty())
            EXPECT_TRUE(geoeffnet.isEmpty()) << qPrintable(f.dokument);
        else
            EXPECT_EQ(geoeffnet, QList<QUrl>{f.erwartet}) << qPrintable(f.dokument);
    }
}

TEST_F(KernTest, SmallPieces)
{
    // Zero, negative and fractional waits must all return.
    api->wait(0);
    api->wait(-1);
    api->wait(0.001);
    EXPECT_FALSE(api->IsItDebug());
    // LaufwerkDa is true for an existing folder and false for the path A:.
    EXPECT_TRUE(LaufwerkDa(tmp.path()));
    EXPECT_FALSE(LaufwerkDa(QStringLiteral("A:")));
    // HilfeAnzeigen gives an invalid result for this topic.
    EXPECT_FALSE(HilfeAnzeigen(QStringLiteral("060000")).isValid());
    // The empty procedures only have to accept their argument lists.
    LeereProzedur();
    LeereProzedur1(1);
    LeereProzedur2(1, QStringLiteral("x"));
}
