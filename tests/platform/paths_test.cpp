/*
 * Tests the path helpers: case-insensitive resolution of backslash paths against a real folder,
 * the check for a plain single file name, and folder overrides that gain a trailing slash.
 */
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Paths, ResolveCiFindsExistingSpellingAndKeepsGivenSpellingForNewParts)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(QDir(tmp.path()).mkpath(QStringLiteral("Takte/1 Common")));
    QFile f(tmp.path() + QStringLiteral("/Takte/1 Common/Takt 00000 0075.tkt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    const QString base = tmp.path() + QLatin1Char('/');
    // Backslashes become '/', and each existing part takes its spelling on disk, so "takte"
    // becomes "Takte".
    EXPECT_EQ(platform::resolveCi(base, QStringLiteral("takte\\1 common\\TAKT 00000 0075.TKT")),
              base + QStringLiteral("Takte/1 Common/Takt 00000 0075.tkt"));
    // "2 Personal" does not exist, so it and what follows keep the given spelling, while "takte"
    // still resolves.
    EXPECT_EQ(platform::resolveCi(base, QStringLiteral("takte/2 Personal/x.tkt")),
              base + QStringLiteral("Takte/2 Personal/x.tkt"));
    // A trailing backslash comes back as a trailing '/'.
    EXPECT_EQ(platform::resolveCi(base, QStringLiteral("Daten\\")), base + QStringLiteral("Daten/"));
}

TEST(Paths, PlainNamesOnly)
{
    struct Case { const char* name; bool plain; };
    // Refused: empty, "." and "..", any slash or backslash, and a colon as in "C:x".
    const Case cases[] = {
        {"Start.VL1", true}, {"Meine Sammlung.VLL", true}, {"", false}, {".", false},
        {"..", false}, {"../x", false}, {"a/b", false}, {"a\\b", false}, {"C:x", false},
        {"/etc/passwd", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::isPlainName(QString::fromUtf8(c.name)), c.plain) << c.name;
}

TEST(Paths, OverridesCarryATrailingSlash)
{
    platform::setProgramFolder(QStringLiteral("/tmp/vm"));
    EXPECT_EQ(platform::programFolder(), QStringLiteral("/tmp/vm/"));
    platform::setSettingsFolder(QStringLiteral("/tmp/cfg/"));
    EXPECT_EQ(platform::settingsFile(), QStringLiteral("/tmp/cfg/Velmarind.Ini"));
    // Empty strings clear the overrides so later tests see none.
    platform::setProgramFolder(QString());
    platform::setSettingsFolder(QString());
}
