/*
 * Exercises ApiClass's ini services inside KernTest's temporary program and settings folders. The
 * cases cover how a file name resolves to a path, how numbers and long values are stored and read
 * back, how FindParameter searches the settings file, that failed writes are logged on every
 * failure but reported to the user once, and that a scrambled value differs on disk yet reads back
 * intact. An empty file name stands for the settings file in the settings folder, and other
 * relative names resolve against the folder set by ApplicationPath.
 */
#include "kern_testumgebung.h"

#include "platform/inidatei.h"

#include <QDir>

TEST_F(KernTest, FileNameRule)
{
    // Relative file names resolve against the folder given here, while the settings file stays in
    // the separate settings folder.
    api->ApplicationPath(programm);
    QDir().mkpath(programm);
    schreiben(programm + QStringLiteral("sprache.id"), "[Internet]\r\nEmail=a@b.c\r\n");
    struct Case { QString datei; QString pfad; };
    // A relative name that matches an existing file in another case resolves to that file's own
    // spelling, a new name keeps its spelling, an absolute path is used unchanged, and backslashes
    // become slashes.
    const Case cases[] = {
        {QString(), einstellungen + QStringLiteral("Velmarind.Ini")},
        {QStringLiteral("Sprache.Id"), programm + QStringLiteral("sprache.id")},  // any case
        {QStringLiteral("Neu.Ini"), programm + QStringLiteral("Neu.Ini")},
        {tmp.path() + QStringLiteral("/x/y.ini"), tmp.path() + QStringLiteral("/x/y.ini")},
        {QStringLiteral("Daten\\Notentabelle.Ini"), programm + QStringLiteral("Daten/Notentabelle.Ini")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(api->IniDateiPfad(c.datei), c.pfad) << qPrintable(c.datei);
    // Section and key names also match regardless of case.
    EXPECT_EQ(api->IniLesen(QStringLiteral("Sprache.Id"), QStringLiteral("internet"), QStringLiteral("EMAIL")),
              QStringLiteral("a@b.c"));
}

TEST_F(KernTest, NumbersAreWrittenWithALeadingBlankAndReadRoundedHalfToEven)
{
    struct Case { double zahl; const char* gespeichert; int gelesen; };
    // Non-negative numbers are stored with a leading blank, and reading rounds half to even: 2.5
    // reads as 2 and 3.5 as 4.
    const Case cases[] = {{7, " 7", 7}, {-7, "-7", -7}, {2.5, " 2.5", 2}, {3.5, " 3.5", 4}, {0, " 0", 0}};
    for (const Case& c : cases) {
        api->IniSchreibenVal(QString(), QStringLiteral("ProgrammParameter"), QStringLiteral("Zahl"), c.zahl);
        EXPECT_EQ(api->IniLesen(QString(), QStringLiteral("ProgrammParameter"), QStringLiteral("Zahl")),
                  QString::fromLatin1(c.gespeichert).trimmed());  // reading trims the blank
        // The file itself uses CR LF line ends.
        EXPECT_TRUE(lesen(platform::settingsFile()).contains(QByteArray("Zahl=") + c.gespeichert + "\r\n"));
        EXPECT_EQ(api->IniLesenVal(QString(), QStringLiteral("ProgrammParameter"), QStringLiteral("Zahl")), c.gelesen);
    }
    // A missing key reads as 0.
    EXPECT_EQ(api->IniLesenVal(QString(), QStringLiteral("ProgrammParameter"), QStringLiteral("fehlt")), 0);
}

TEST_F(KernTest, LongValueReadsBackAs254Characters)
{
    const QString wert(300, QLatin1Char('x'));
    api->IniSchreiben(QString(), QStringLiteral("A"), QStringLiteral("lang"), wert);
    // A 300-character value reads back as its first 254 characters only.
    EXPECT_EQ(api->IniLesen(QString(), QStringLiteral("A"), QStringLiteral("lang")), wert.left(254));
}

TEST_F(KernTest, FindParameter)
{
    struct Case { const char* datei; const char* schluessel; const char* ergebnis; };
    // FindParameter searches every section for the key regardless of case and returns the value up
    // to the first comma; when two sections hold the key, the first one in the file wins.
    const Case cases[] = {
        {"[ProgrammParameter]\r\nprotokoll=1\r\n", "Protokoll", "1"},
        {"[A]\r\nx=1\r\n", "Protokoll", ""},
        {"[A]\r\nProtokoll = 1\r\n", "Protokoll", "= 1"},          // a blank shifts the value
        {"[A]\r\nGmSoundAn=1, 2\r\n", "GmSoundAn", "1"},           // items end at commas
        {"[Z]\r\nUrkundeNutzen=0\r\n[B]\r\nUrkundeNutzen=1\r\n", "urkundenutzen", "0"},
    };
    QDir().mkpath(einstellungen);
    for (const Case& c : cases) {
        schreiben(platform::settingsFile(), c.datei);
        EXPECT_EQ(api->FindParameter(QString::fromLatin1(c.schluessel)), QString::fromLatin1(c.ergebnis)) << c.datei;
    }
    schreiben(platform::settingsFile(), "[A]\r\nprotokoll=1\r\n");
    EXPECT_EQ(api->FindValParameter(QStringLiteral("Protokoll")), 1);
    // Without a settings file the search returns an empty string.
    QFile::remove(platform::settingsFile());
    EXPECT_EQ(api->FindParameter(QStringLiteral("Protokoll")), QString());
}

TEST_F(KernTest, FindParameterLogsNoValues)
{
    QDir().mkpath(einstellungen);
    // The log names the key that was searched for but never the values read from the file, so the
    // Passwort value must not appear in it.
    schreiben(platform::settingsFile(), "[EingabeBox]\r\nPasswort=geheim\r\n");
    api->FindParameter(QStringLiteral("Protokoll"));
    const QByteArray log = lesen(protokoll::datei());
    EXPECT_TRUE(log.contains("api find parameter start: Protokoll"));
    EXPECT_TRUE(log.contains("api find parameter ende :Protokoll nicht gefunden"));
    EXPECT_FALSE(log.contains("geheim"));
}

TEST_F(KernTest, FailedSettingsWritesAreLoggedAndToldOnce)
{
    QDir().mkpath(programm);
    // A plain file named blockiert prevents creating a folder of that name, so both writes fail;
    // the hint callback must fire only once, while each failure is logged.
    schreiben(tmp.path() + QStringLiteral("/blockiert"), "x");
    int hinweise = 0;
    api->schreibfehlerHinweis = [&](const QString&) { ++hinweise; };
    const QString datei = tmp.path() + QStringLiteral("/blockiert/a.ini");
    api->IniSchreiben(datei, QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("1"));
    api->IniSchreiben(datei, QStringLiteral("A"), QStringLiteral("y"), QStringLiteral("2"));
    EXPECT_EQ(hinweise, 1);
    EXPECT_EQ(lesen(protokoll::datei()).count("Einstellungen nicht gespeichert: "), 2);
}

TEST_F(KernTest, ScrambledSettingReadsBack)
{
    const QString text = QStringLiteral("Lehrer 1 \"Kennwort\" = 42");
    // With a value, Ini_Verschluesselt stores the text scrambled, and with three arguments it
    // reads the text and restores it; quotes, blanks and an equals sign in the text must survive.
    api->Ini_Verschluesselt(QString(), QStringLiteral("A"), QStringLiteral("v"), text);
    EXPECT_NE(api->IniLesen(QString(), QStringLiteral("A"), QStringLiteral("v")), text);
    EXPECT_EQ(api->Ini_Verschluesselt(QString(), QStringLiteral("A"), QStringLiteral("v")), text);
}
