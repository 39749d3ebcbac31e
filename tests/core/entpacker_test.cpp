#include "core/entpacker.h"

#include "platform/inidatei.h"
#include "platform/paths.h"
#include "startup_hilfen.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using testhilfe::dateiLesen;
using testhilfe::dateiSchreiben;
using testhilfe::zipErstellen;

namespace {

class FragenAufzeichnung : public EntpackerFragen {
public:
    int ersetzen(const QString& datei) override
    {
        gefragt << QFileInfo(datei).fileName();
        return antworten.isEmpty() ? Entpacker::ErsetzenNein : antworten.takeFirst();
    }
    void ergebnisMelden(int code) override { gemeldet << code; }
    QStringList gefragt;
    QList<int> antworten;
    QList<int> gemeldet;
};

class EntpackerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        platform::setSettingsFolder(tmp.filePath(QStringLiteral("config")) + QLatin1Char('/'));
        ziel = tmp.filePath(QStringLiteral("ziel"));
    }
    void passwortSetzen(const QString& pw)
    {
        platform::IniDatei::schreiben(platform::settingsFile(), QStringLiteral("ProgrammParameter"),
                                      QStringLiteral("ArchivPasswort"), pw);
    }
    QString archiv(const QString& name) const { return tmp.filePath(name); }

    QTemporaryDir tmp;
    QString ziel;
    FragenAufzeichnung fragen;
};

TEST_F(EntpackerTest, ExtraktKeepsFoldersOfTheArchive)
{
    ASSERT_TRUE(zipErstellen(archiv("a.zip"), {{"sub/tief/x.txt", "x"}, {"T.TXT", "top"}}));
    Entpacker e(&fragen);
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
            EXPECT_NE(code, 0);
        }
    }
}

TEST_F(EntpackerTest, PasswordNeverOnTheCommandLine)
{
    ASSERT_TRUE(zipErstellen(archiv("p.zip"), {{"geheim.txt", "inhalt"}}, "geheim"));
    passwortSetzen("geheim");
    // A stand-in for unzip that records its arguments and runs the real one.
    const QString skript = archiv("unzip-aufzeichnung.sh");
    ASSERT_TRUE(dateiSchreiben(skript, ("#!/bin/sh\necho \"$@\" >> '" + archiv("argumente.txt") + "'\nexec unzip \"$@\"\n").toUtf8()));
    QFile::setPermissions(skript, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Entpacker::setUnzipProgramm(skript);
    Entpacker e(&fragen);
    const int code = e.Extrakt(archiv("p.zip"), ziel);
    Entpacker::setUnzipProgramm(QString());
    EXPECT_EQ(code, 0);
    EXPECT_EQ(dateiLesen(ziel + "/geheim.txt"), QByteArray("inhalt"));
    const QByteArray argumente = dateiLesen(archiv("argumente.txt"));
    EXPECT_FALSE(argumente.isEmpty());
    EXPECT_FALSE(argumente.contains("geheim ")) << argumente.constData();
    EXPECT_FALSE(argumente.contains("-P"));
}

TEST_F(EntpackerTest, UnsafeMemberRefusedBeforeAnythingIsWritten)
{
    ASSERT_TRUE(zipErstellen(archiv("boese.zip"), {{"gut.txt", "gut"}, {"../x", "boese"}}));
    Entpacker e(&fragen);
    EXPECT_EQ(e.Extrakt(archiv("boese.zip"), ziel), Entpacker::UnsichererEintrag);
    EXPECT_FALSE(QFileInfo::exists(ziel + "/gut.txt"));
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath("x")));
    EXPECT_FALSE(QFileInfo::exists(ziel));
    EXPECT_EQ(fragen.gemeldet, QList<int>{Entpacker::UnsichererEintrag});
}

TEST_F(EntpackerTest, SafeNames)
{
    EXPECT_TRUE(Entpacker::SichererName("a/b.txt"));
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
    EXPECT_FALSE(e.FileExistInZip(archiv("l.zip"), "spiel.gif"));
    EXPECT_EQ(e.FileInZipName(archiv("l.zip"), 0), QStringLiteral("Daten/SPIEL.GIF"));
    EXPECT_EQ(e.FileInZipName(archiv("l.zip"), 1), QStringLiteral("klein.txt"));
    EXPECT_EQ(e.FileInZipName(archiv("l.zip"), 2), QString());

    // One member: the name is upper-cased and found without regard to case.
    QString name = QStringLiteral("klein.txt");
    EXPECT_EQ(e.ExtractOneFile(archiv("l.zip"), ziel, name), 0);
    EXPECT_EQ(name, QStringLiteral("KLEIN.TXT"));
    EXPECT_EQ(dateiLesen(ziel + "/klein.txt"), QByteArray("k"));
    EXPECT_FALSE(QFileInfo::exists(ziel + "/Daten"));
    QString fehlt = QStringLiteral("nichts.txt");
    EXPECT_EQ(e.ExtractOneFile(archiv("l.zip"), ziel, fehlt), 11);
}

TEST_F(EntpackerTest, FoldersMatchedWithoutRegardToCase)
{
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
    EXPECT_EQ(fragen.gefragt, (QStringList{"a.txt", "b.txt"}));
    EXPECT_EQ(dateiLesen(ziel + "/a.txt"), QByteArray("neu a"));
    EXPECT_EQ(dateiLesen(ziel + "/b.txt"), QByteArray("alt b"));
    EXPECT_EQ(dateiLesen(ziel + "/c.txt"), QByteArray("alt c"));

    // No keeps the file; the next call asks again.
    fragen.gefragt.clear();
    fragen.antworten = {Entpacker::ErsetzenNein, Entpacker::ErsetzenJa};
    EXPECT_EQ(e.Extrakt(archiv("r.zip"), ziel), 0);
    EXPECT_EQ(fragen.gefragt, (QStringList{"b.txt", "c.txt"}));
    EXPECT_EQ(dateiLesen(ziel + "/b.txt"), QByteArray("alt b"));
    EXPECT_EQ(dateiLesen(ziel + "/c.txt"), QByteArray("neu c"));
}

} // namespace
