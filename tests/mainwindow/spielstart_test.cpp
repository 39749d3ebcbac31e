// Starting exercises from the start menu and the toolbar, making files current and the open
// dialog with its copy into the exercises folder.
#include "mainwindow/spielstart.h"
#include "routing_fakes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>

namespace {

// Opening is checked with ASSERT_TRUE. In a void helper that ends only the helper, and the failure
// is still reported against the test.
void schreiben(const QString& pfad, const QByteArray& inhalt)
{
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
}

// A missing file reads as "<fehlt>", so a content comparison fails visibly instead of matching
// empty content.
QByteArray lesen(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

// Each environment hook records a token in the log a, so tests compare the order of calls as one
// string. The plain fields are the answers the hooks return: play mode, role, name answer, dialog
// choice and yes/no.
struct StartStand {
    Aufzeichnung a;
    // a is declared first, so it is already constructed when spielform binds to it. Members are
    // built in declaration order.
    AufzeichnendeSpielform spielform{a};
    QTemporaryDir wurzel;
    QString spiele;
    int modus = 3;
    int rolle = 0;
    QString antwort = QStringLiteral("Mia");
    QString gewaehlt;
    bool ja = true;
    std::map<QString, QString> menues;
    // Only three selection hooks are given: ini writes logged as ini(key=value), a refresh logged
    // as bibo, and level names taken from spielform.AlleSpieleNamen.
    AktuelleAuswahl auswahl{AuswahlUmgebung{
        [this](const QString& k, const QString& w) { a(QStringLiteral("ini(%1=%2)").arg(k, w)); }, nullptr,
        [this] { a("bibo"); }, nullptr, nullptr, [this](int n) { return spielform.AlleSpieleNamen(n); }, nullptr}};
    // The menu-caption hook returns an empty string for a menu not in menues. The exercises folder
    // is read from spiele each time it is asked for.
    Spielstart start{SpielstartUmgebung{
        &auswahl,
        &spielform,
        [this] { return modus; },
        [this] { return rolle; },
        [this](const QString& typ, const QString& text) { a(QStringLiteral("sende(%1,%2)").arg(typ, text)); },
        [this](const QString& prompt, const QString& titel) {
            a(QStringLiteral("frage(%1,%2)").arg(prompt, titel));
            return antwort;
        },
        [this](const QString& m) { return menues.count(m) ? menues.at(m) : QString(); },
        [this] { return spiele; },
        [this] {
            a("dialog");
            return gewaehlt;
        },
        [this](const QString&, const QString&) {
            a(ja ? "ja" : "nein");
            return ja;
        },
        [this](const QString&, const QString& text, int symbol, double) {
            // Only the symbol and whether any text was given are logged, so the expected logs do
            // not depend on translated wording.
            a(QStringLiteral("kurzbox(%1,%2)").arg(symbol).arg(text.isEmpty() ? "" : "text"));
        },
        [this] { a("zu"); },
        [this] { a("auf"); },
        [] {},
        [this] { a("bibo"); },
        nullptr}};

    StartStand()
    {
        // spiele ends in a slash because tests append file names straight to it. Anderswo is a
        // second folder for files that start outside the exercises folder.
        spiele = wurzel.path() + QStringLiteral("/Spiele/");
        QDir().mkpath(spiele);
        QDir().mkpath(wurzel.path() + QStringLiteral("/Anderswo"));
    }
    QString anderswo(const QString& name) const { return wurzel.path() + QStringLiteral("/Anderswo/") + name; }
};

// Mode 3 logs SpielMode. Modes 0, 1 and 2 all log EinerVonVierMode.
TEST(Spielstart, PlayModeThreePlaysBackAnyOtherRecognises)
{
    for (const auto& [modus, soll] : std::map<int, QString>{{3, "SpielMode"}, {2, "EinerVonVierMode"},
                                                            {1, "EinerVonVierMode"}, {0, "EinerVonVierMode"}}) {
        StartStand s;
        s.modus = modus;
        s.start.SpielStarten();
        EXPECT_EQ(s.a.text(), soll) << modus;
    }
}

// Only roles 1 and 2 are asked for a name, which is sent before the exercise starts. Roles 0 and 4
// start at once.
TEST(Spielstart, NameIsAskedOnlyOfAPupilInAClass)
{
    for (int rolle : {0, 1, 2, 4}) {
        StartStand s;
        s.rolle = rolle;
        s.start.SpielStarten();
        const bool gefragt = rolle == 1 || rolle == 2;
        EXPECT_EQ(s.a.text(), gefragt ? "frage(Deinen Name?,Name) sende(Name,Mia) SpielMode" : "SpielMode") << rolle;
    }
    StartStand s;
    s.rolle = 1;
    s.antwort.clear();   // Cancel: the empty answer is sent all the same
    s.start.SpielStarten();
    EXPECT_EQ(s.a.text(), "frage(Deinen Name?,Name) sende(Name,) SpielMode");
}

// With Error.VL1 on disk, "fehler" makes it current but leaves LetztesNormalesSpiel at Walzer.VL1,
// so the next LetztesSpielStarten returns to Walzer. Each of the three starts logs one SpielMode.
TEST(Spielstart, AfterTheErrorExerciseTheLastOrdinaryOneStartsAgain)
{
    StartStand s;
    schreiben(s.spiele + "Error.VL1", "x");
    s.auswahl.setGespeicherteDatei(QStringLiteral("Walzer.VL1"));
    s.start.LetztesSpielStarten();
    EXPECT_EQ(s.auswahl.LetztesNormalesSpiel(), "Walzer.VL1");
    EXPECT_TRUE(s.start.startMenue(QStringLiteral("fehler")));
    // The file on disk is "Error.VL1", asked for as "error.vl1".
    EXPECT_EQ(s.auswahl.AktSpielDatei(), "Error.VL1");
    s.start.LetztesSpielStarten();
    EXPECT_EQ(s.auswahl.AktSpielDatei(), "Walzer.VL1");
    EXPECT_EQ(s.a.text(), "SpielMode SpielMode SpielMode");
}

// The stored name has spaces and lowercase letters. Restarting it straight after start-up leaves
// the current name empty.
TEST(Spielstart, RepeatExerciseAsCurrentRightAfterStartStartsAnEmptyName)
{
    StartStand s;
    s.auswahl.setGespeicherteDatei(QStringLiteral(" repeat.vl1 "));
    s.start.LetztesSpielStarten();
    EXPECT_EQ(s.auswahl.AktSpielDatei(), "");
}

// "whd" with REPEAT.vl1 on disk selects the file's own spelling. Mode 2 gives the EinerVonVierMode
// start.
TEST(Spielstart, ExactRepeatPlaysTheRepeatExerciseItself)
{
    StartStand s;
    schreiben(s.spiele + "REPEAT.vl1", "x");
    s.modus = 2;
    s.start.startMenue(QStringLiteral("whd"));
    EXPECT_EQ(s.auswahl.AktSpielDatei(), "REPEAT.vl1");
    EXPECT_EQ(s.a.text(), "EinerVonVierMode");
}

// With no such files on disk, each automatic command sets its fixed name as written. The log shows
// only the start, with no ini write and no refresh.
TEST(Spielstart, AutomaticExercisesSetTheNameWithoutSideEffects)
{
    const std::map<QString, QString> menue = {{"fehler", "error.vl1"},
                                              {"whd", "repeat.vl1"},
                                              {"Neu1Takt", "NeuerTakt.VL1"},
                                              {"Neu5Takt", "LetzteTakte.VL1"}};
    for (const auto& [name, datei] : menue) {
        StartStand s;
        EXPECT_TRUE(s.start.startMenue(name));
        EXPECT_EQ(s.auswahl.AktSpielDatei(), datei);
        EXPECT_EQ(s.a.text(), "SpielMode") << name.toStdString();
    }
}

// The number in parentheses is the level. A non-blank caption sets level 14, takes Polka.VL1 from
// spielform, writes it, refreshes and starts.
TEST(Spielstart, LevelItemWithACaptionBecomesTheLevelAndStarts)
{
    StartStand s;
    s.spielform.namen[14] = QStringLiteral("Polka.VL1");
    s.menues["s11(14)"] = QStringLiteral("Polka");
    EXPECT_TRUE(s.start.startMenue(QStringLiteral("s11(14)")));
    EXPECT_EQ(s.auswahl.AktSpielStufe(), 14);
    EXPECT_EQ(s.auswahl.AktSpielDatei(), "Polka.VL1");
    EXPECT_EQ(s.a.text(), "ini(AktSpielDatei=Polka.VL1) bibo SpielMode");
}

// A blank caption still counts as handled and returns true, but the level stays at 1 and nothing
// is logged.
TEST(Spielstart, EmptyLevelItemStartsNothing)
{
    StartStand s;
    s.menues["s1(3)"] = QStringLiteral("   ");
    EXPECT_TRUE(s.start.startMenue(QStringLiteral("s1(3)")));
    EXPECT_EQ(s.auswahl.AktSpielStufe(), 1);
    EXPECT_TRUE(s.a.log.isEmpty());
}

// The three velocity entries are handled, in the order ShowAsVelo 3, 1, 2. "hilfe" and a level
// entry without a number return false and log nothing.
TEST(Spielstart, VelocityEntriesAndUnknownMenus)
{
    StartStand s;
    EXPECT_TRUE(s.start.startMenue(QStringLiteral("anzeigeVelo")));
    EXPECT_TRUE(s.start.startMenue(QStringLiteral("pruefung")));
    EXPECT_TRUE(s.start.startMenue(QStringLiteral("hoehle")));
    EXPECT_FALSE(s.start.startMenue(QStringLiteral("hilfe")));
    EXPECT_FALSE(s.start.startMenue(QStringLiteral("s1(x)")));
    EXPECT_EQ(s.a.text(), "ShowAsVelo(3) ShowAsVelo(1) ShowAsVelo(2)");
}

// The extension decides, in either case: .vl1 sets the file, .VLL sets the collection, and .vls or
// an empty name sets neither. Every case ends with the bibo refresh.
TEST(Spielstart, JetztWirklichLadenByExtension)
{
    const std::map<QString, std::pair<QString, QString>> faelle = {
        {"a.vl1", {"a.vl1", ""}}, {"b.VLL", {"", "b.VLL"}}, {"c.vls", {"", ""}}, {"", {"", ""}}};
    for (const auto& [name, soll] : faelle) {
        StartStand s;
        s.start.JetztWirklichLaden(name);
        EXPECT_EQ(s.auswahl.AktSpielDatei(), soll.first) << name.toStdString();
        EXPECT_EQ(s.auswahl.AktSpielListe(), soll.second) << name.toStdString();
        EXPECT_TRUE(s.a.log.endsWith("bibo"));
    }
}

// A file already in the exercises folder goes straight from the notice to the selection. No
// question is asked and nothing is copied.
TEST(Oeffnen, FileAlreadyInTheExercisesFolderIsNeitherCopiedNorAsked)
{
    StartStand s;
    schreiben(s.spiele + "Hier.VL1", "eins");
    s.gewaehlt = s.spiele + "Hier.VL1";
    s.start.SpielDateiOeffnen();
    EXPECT_EQ(s.a.text(), "zu dialog kurzbox(0,text) ini(AktSpielDatei=Hier.VL1) bibo auf");
    EXPECT_EQ(s.auswahl.AktSpielDatei(), "Hier.VL1");
}

// A collection from elsewhere is copied in, then selected. The log shows the refresh twice.
TEST(Oeffnen, FileFromElsewhereIsCopiedIn)
{
    StartStand s;
    schreiben(s.anderswo("Neu.VLL"), "sammlung");
    s.gewaehlt = s.anderswo("Neu.VLL");
    s.start.SpielDateiOeffnen();
    EXPECT_EQ(lesen(s.spiele + "Neu.VLL"), "sammlung");
    EXPECT_EQ(s.auswahl.AktSpielListe(), "Neu.VLL");
    EXPECT_EQ(s.a.text(), "zu dialog kurzbox(0,text) ini(AktSpielListe=Neu.VLL) bibo bibo auf");
}

// The file in the folder differs from the chosen one only in case. Yes overwrites its content, no
// keeps it. Either way its existing name is selected and no second file appears.
TEST(Oeffnen, YesReplacesNoKeepsTheFileAlreadyThere)
{
    for (bool ja : {true, false}) {
        StartStand s;
        schreiben(s.spiele + "gleich.vl1", "alt");
        schreiben(s.anderswo("Gleich.VL1"), "neu");
        s.gewaehlt = s.anderswo("Gleich.VL1");
        s.ja = ja;
        s.start.SpielDateiOeffnen();
        EXPECT_EQ(lesen(s.spiele + "gleich.vl1"), ja ? "neu" : "alt");
        // The file of that name in the exercises folder becomes current either way.
        EXPECT_EQ(s.auswahl.AktSpielDatei(), "gleich.vl1");
        EXPECT_EQ(QDir(s.spiele).entryList(QDir::Files).size(), 1);
    }
}

// The file at the chosen path has gone before the copy. The question is still asked because the
// target exists, the copy fails, the old content stays, the notice has symbol 2 and no text, and
// nothing is selected.
TEST(Oeffnen, FailedCopyKeepsTheOldFileAndSelectsNothing)
{
    StartStand s;
    schreiben(s.spiele + "Wichtig.VL1", "alt");
    s.gewaehlt = s.anderswo("Wichtig.VL1");   // gone by the time it is copied
    s.start.SpielDateiOeffnen();
    EXPECT_EQ(lesen(s.spiele + "Wichtig.VL1"), "alt");
    EXPECT_EQ(QDir(s.spiele).entryList(QDir::Files), QStringList{"Wichtig.VL1"});
    EXPECT_EQ(s.auswahl.AktSpielDatei(), "");
    EXPECT_EQ(s.a.text(), "zu dialog ja kurzbox(2,) auf");
}

// A .VLS set is copied in, announced and refreshed, but it is never made the current file or
// collection.
TEST(Oeffnen, SetIsCopiedAndAnnouncedButNotSelected)
{
    StartStand s;
    schreiben(s.anderswo("Satz.VLS"), "satz");
    s.gewaehlt = s.anderswo("Satz.VLS");
    s.start.SpielDateiOeffnen();
    EXPECT_EQ(lesen(s.spiele + "Satz.VLS"), "satz");
    EXPECT_EQ(s.auswahl.AktSpielDatei(), "");
    EXPECT_EQ(s.auswahl.AktSpielListe(), "");
    EXPECT_EQ(s.a.text(), "zu dialog kurzbox(0,text) bibo auf");
}

TEST(Oeffnen, CancelAndWrongKindEndWithTheNothingLoadedNotice)
{
    // An empty dialog result (cancel) and a .txt file both end in the symbol 2 notice with no
    // text, and nothing is copied in.
    for (const QString& name : {QString(), QStringLiteral("brief.txt")}) {
        StartStand s;
        if (!name.isEmpty()) {
            schreiben(s.anderswo(name), "x");
            s.gewaehlt = s.anderswo(name);
        }
        s.start.SpielDateiOeffnen();
        EXPECT_EQ(s.a.text(), "zu dialog kurzbox(2,) auf");
        EXPECT_EQ(QDir(s.spiele).entryList(QDir::Files).size(), 0);
    }
}

// ersetzenDurchKopie overwrites z with q's content. Exactly two files remain afterwards, so
// nothing temporary is left, and grund holds the reason printed if the call fails.
TEST(Oeffnen, ReplaceLeavesNoTemporaryFileBehind)
{
    QTemporaryDir d;
    schreiben(d.filePath("q"), "neu");
    schreiben(d.filePath("z"), "alt");
    QString grund;
    EXPECT_TRUE(Spielstart::ersetzenDurchKopie(d.filePath("q"), d.filePath("z"), &grund)) << grund.toStdString();
    EXPECT_EQ(lesen(d.filePath("z")), "neu");
    EXPECT_EQ(QDir(d.path()).entryList(QDir::Files).size(), 2);
}

} // namespace
