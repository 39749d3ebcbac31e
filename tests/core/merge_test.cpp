/*
 * Tests the merge of a template settings file from the program folder into the user's settings
 * file, using the KernTest fixture's folders. Each case writes a template and a user file, runs
 * IniDateiAbgleichen, reads keys back and expects the template to be gone. Further tests cover a
 * missing user file, a missing template, an unwritable settings folder and the write helper that
 * skips empty values.
 */
#include "kern_testumgebung.h"

#include "core/iniabgleich.h"
#include "platform/inidatei.h"

#include <QDir>

namespace {
// One expected key: reading sektion and schluessel from the merged file must give erwartet.
struct Wert { const char* sektion; const char* schluessel; const char* erwartet; };
struct Fall {
    const char* name;
    const char* vorlage;
    const char* nutzer;  // nullptr: no user file yet
    std::vector<Wert> werte;
};
} // namespace

TEST_F(KernTest, TemplateMerge)
{
    // Rules shown by the first case: keys before any marker keep the user's value (x stays 5),
    // keys after Replace take the template's value (y becomes 2), and after User a key the user
    // left empty takes the template's value (z becomes 3). Later cases show that lower-case
    // replace is no marker (x stays 5) and that b= 7 reads back as 7.
    const Fall faelle[] = {
        {"example", "[A]\r\nx=1\r\nReplace\r\ny=2\r\nUser\r\nz=3\r\n", "[A]\r\nx=5\r\ny=6\r\nz=\r\n",
         {{"A", "x", "5"}, {"A", "y", "2"}, {"A", "z", "3"}}},
        {"empty template value changes nothing", "Replace\r\n[A]\r\nx=\r\n", "[A]\r\nx=5\r\n", {{"A", "x", "5"}}},
        {"missing keys and sections are added", "[A]\r\nneu=1\r\n[B]\r\nb= 7\r\n", "[A]\r\nx=5\r\n",
         {{"A", "x", "5"}, {"A", "neu", "1"}, {"B", "b", "7"}}},
        {"values keep their commas", "[A]\r\nliste=a, b,c\r\n", "[A]\r\n", {{"A", "liste", "a, b,c"}}},
        {"comments and stray lines do nothing", "; x=9\r\n[A]\r\nGerede\r\nreplace\r\nx=2\r\n", "[A]\r\nx=5\r\n",
         {{"A", "x", "5"}, {"A", "; x", ""}}},
        {"LF lines", "[A]\nReplace\ny=2\n", "[A]\ny=6\n", {{"A", "y", "2"}}},
    };
    QDir().mkpath(programm);
    QDir().mkpath(einstellungen);
    // Each case starts without a user file, so nothing from the previous case leaks into the
    // merge.
    for (const Fall& f : faelle) {
        QFile::remove(HauptIni());
        schreiben(programm + QStringLiteral("Velmarind.Ini"), f.vorlage);
        if (f.nutzer)
            schreiben(HauptIni(), f.nutzer);
        IniDateiAbgleichen();
        for (const Wert& w : f.werte)
            EXPECT_EQ(platform::IniDatei::lesen(HauptIni(), QString::fromLatin1(w.sektion), QString::fromLatin1(w.schluessel)),
                      QString::fromLatin1(w.erwartet))
                << f.name << ": " << w.schluessel;
        // A successful merge consumes the template.
        EXPECT_FALSE(QFile::exists(programm + QStringLiteral("Velmarind.Ini"))) << f.name;
    }
}

TEST_F(KernTest, TemplateIsCopiedWholeWhenThereIsNoUserFile)
{
    QDir().mkpath(programm);
    const QByteArray vorlage = "[A]\r\nx=1\r\nReplace\r\ny=2\r\n";
    schreiben(programm + QStringLiteral("velmarind.ini"), vorlage);  // found in any case
    int gespeichert = 0;
    // The callback counts saves, and copying the whole template must count as exactly one.
    IniDateiAbgleichen([&] { ++gespeichert; });
    EXPECT_EQ(lesen(HauptIni()), vorlage);
    EXPECT_EQ(gespeichert, 1);
    EXPECT_FALSE(QFile::exists(programm + QStringLiteral("velmarind.ini")));
}

TEST_F(KernTest, WithoutTemplateNothingHappens)
{
    QDir().mkpath(einstellungen);
    schreiben(HauptIni(), "[A]\r\nx=5\r\n");
    IniDateiAbgleichen();
    EXPECT_EQ(lesen(HauptIni()), QByteArray("[A]\r\nx=5\r\n"));
}

TEST_F(KernTest, TemplateStaysWhenTheUserFileCannotBeWritten)
{
    QDir().mkpath(programm);
    // A plain file named keinordner keeps the settings folder from being created, so the user file
    // cannot be written and the template must stay for a later try.
    schreiben(tmp.path() + QStringLiteral("/keinordner"), "x");
    platform::setSettingsFolder(tmp.path() + QStringLiteral("/keinordner/"));
    schreiben(programm + QStringLiteral("Velmarind.Ini"), "[A]\r\nx=1\r\n");
    IniDateiAbgleichen();
    EXPECT_TRUE(QFile::exists(programm + QStringLiteral("Velmarind.Ini")));
}

TEST_F(KernTest, IniSchreibenWennWertSkipsEmptyValues)
{
    // An empty value writes nothing, not even an empty settings file.
    IniSchreibenWennWert(QStringLiteral("Netzwerk"), QStringLiteral("a"), QString());
    EXPECT_FALSE(QFile::exists(HauptIni()));
    IniSchreibenWennWert(QStringLiteral("Netzwerk"), QStringLiteral("a"), QStringLiteral("1"));
    EXPECT_EQ(api->IniLesen(QString(), QStringLiteral("Netzwerk"), QStringLiteral("a")), QStringLiteral("1"));
}
