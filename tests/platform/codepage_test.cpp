/*
 * Tests conversion through the global code page setting, which each test that changes it restores
 * with CodePageGuard. It covers the Windows-1252 default and its byte round trip, '?' for
 * characters the page lacks, charset numbers to page names, a Cyrillic and a multi-byte page, and
 * the fallback for unknown names.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>

namespace {
// Saves the page on construction and restores it on destruction, also when an ASSERT leaves the
// test early.
struct CodePageGuard {
    QString before = platform::codePage();
    ~CodePageGuard() { platform::setCodePage(before); }
};
} // namespace

TEST(CodePage, Windows1252IsTheDefaultAndRoundTripsEveryByte)
{
    CodePageGuard guard;
    platform::setCodePage(QString());
    EXPECT_EQ(platform::codePage(), QStringLiteral("WINDOWS-1252"));
    EXPECT_EQ(platform::fromCodePage(QByteArray("sch\xfc" "ler \x80", 9)), QString::fromUtf8("schüler €"));
    EXPECT_EQ(platform::toCodePage(QString::fromUtf8("Straße")), QByteArray("Stra\xdf" "e"));

    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // All 256 byte values must survive decoding and re-encoding unchanged.
    EXPECT_EQ(platform::toCodePage(platform::fromCodePage(all)), all);
}

TEST(CodePage, CharactersThePageLacksBecomeQuestionMarks)
{
    CodePageGuard guard;
    platform::setCodePage(QStringLiteral("WINDOWS-1252"));
    EXPECT_EQ(platform::toCodePage(QString::fromUtf8("a\u0416b")), QByteArray("a?b"));
}

TEST(CodePage, CharsetNumbersChooseThePage)
{
    struct Case { int charset; const char* page; };
    const Case cases[] = {{0, "WINDOWS-1252"}, {1, "WINDOWS-1252"}, {161, "WINDOWS-1253"},
                          {162, "WINDOWS-1254"}, {177, "WINDOWS-1255"}, {178, "WINDOWS-1256"},
                          {186, "WINDOWS-1257"}, {204, "WINDOWS-1251"}, {238, "WINDOWS-1250"},
                          {999, "WINDOWS-1252"}};
    for (const Case& c : cases)
        EXPECT_EQ(platform::codePageForCharset(c.charset), QLatin1String(c.page)) << c.charset;
}

TEST(CodePage, CyrillicAndMultiBytePages)
{
    CodePageGuard guard;
    platform::setCodePage(platform::codePageForCharset(204));
    EXPECT_EQ(platform::fromCodePage(QByteArray("\xc0\xe1", 2)), QString::fromUtf8("Аб"));
    EXPECT_EQ(platform::toCodePage(QString::fromUtf8("Аб")), QByteArray("\xc0\xe1", 2));

    // For charset 128's page only the round trip is checked, not the bytes it produces.
    platform::setCodePage(platform::codePageForCharset(128));
    const QString text = QString::fromUtf8("日本");
    EXPECT_EQ(platform::fromCodePage(platform::toCodePage(text)), text);
}

TEST(CodePage, UnknownPageFallsBackToWindows1252)
{
    CodePageGuard guard;
    platform::setCodePage(QStringLiteral("NO-SUCH-PAGE"));
    EXPECT_EQ(platform::codePage(), QStringLiteral("WINDOWS-1252"));
}
