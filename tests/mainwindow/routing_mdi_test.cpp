// The routing inside the real main window: toolbar clicks, start and stop states, the start
// menus and the current selection as the window keeps it.
#include "mdi_testumgebung.h"

#include "core/kurzbox.h"
#include "localisation/translation_class.h"
#include "mainwindow/werkzeugleistenanbindung.h"

#include <QAction>
#include <QToolButton>

namespace {

using RoutingMdiTest = MdiTest;

TEST_F(RoutingMdiTest, StartAndStopSetTheButtonsInTheExercise)
{
    mdi& w = neuesFenster();
    // TopIst(2) puts the window on window number 2, the number that routing_test.cpp treats as the
    // exercise, so buttons 5, 6 and 8 follow the exercise's start and stop rules.
    w.TopIst(2);
    w.ToolButton_Click(5);
    // After start, button 5 is disabled, and stop (6) and listen (8) are enabled. Stop reverses
    // all three, so only start can be pressed again.
    EXPECT_FALSE(w.ToolButton(5)->isEnabled());
    EXPECT_TRUE(w.ToolButton(6)->isEnabled());
    EXPECT_TRUE(w.ToolButton(8)->isEnabled());
    w.ToolButton_Click(6);
    EXPECT_TRUE(w.ToolButton(5)->isEnabled());
    EXPECT_FALSE(w.ToolButton(6)->isEnabled());
    EXPECT_FALSE(w.ToolButton(8)->isEnabled());
}

// Listen (button 8) latches. The first click sets its status to 1, the second back to 0. The fakes
// in routing_test.cpp show the same toggle, logged before each call to hoeren.
TEST_F(RoutingMdiTest, ListenTwiceLeavesTheButtonUp)
{
    mdi& w = neuesFenster();
    w.TopIst(2);
    w.ToolButton_Click(8);
    EXPECT_EQ(w.ToolButtonStatus(8), 1);
    w.ToolButton_Click(8);
    EXPECT_EQ(w.ToolButtonStatus(8), 0);
}

// Buttons 3 and 13 to 19 do not depend on the active window. Each one only emits menueBefehl with
// a command name. The list is compared in click order, so a missing, extra or reordered emission
// fails the test.
TEST_F(RoutingMdiTest, FixedButtonsBecomeMenuCommands)
{
    mdi& w = neuesFenster();
    QStringList befehle;
    // The lambda captures befehle by reference. Both live until the end of the test, as long as w.
    QObject::connect(&w, &mdi::menueBefehl, [&](const QString& name) { befehle << name; });
    for (int k : {3, 13, 14, 15, 16, 17, 18, 19})
        w.ToolButton_Click(k);
    EXPECT_EQ(befehle, (QStringList{"drummer", "cloose", "MidiPauseUmschalten", "TaktEditorOeffnen",
                                    "LektionErstellen", "param_anders", "hilfe", "highscore"}));
}

TEST_F(RoutingMdiTest, SelectionIsKeptWrittenAndCaptioned)
{
    mdi& w = neuesFenster();
    // The stored name is kept, written under MdiParameter/AktSpielDatei and shown as the
    // "abfragen" caption with the ampersand doubled. In a Qt action text a single & marks a
    // mnemonic and && shows a literal &.
    w.setAktSpielDatei(QStringLiteral("A&B.VL1"));
    EXPECT_EQ(w.AktSpielDatei(), "A&B.VL1");
    EXPECT_EQ(ini("MdiParameter", "AktSpielDatei"), "A&B.VL1");
    EXPECT_EQ(w.menue("abfragen")->text(), "A&&B.VL1");
    // JetztWirklichLaden with a .VLL name sets the current collection, not the current exercise
    // file.
    w.JetztWirklichLaden(QStringLiteral("Kurs.VLL"));
    EXPECT_EQ(w.AktSpielListe(), "Kurs.VLL");
    EXPECT_EQ(ini("MdiParameter", "AktSpielListe"), "Kurs.VLL");
}

// The collection file has a [Sammlung] section with "Spiel N=file" keys and CRLF line ends. Level
// 14 has to pick the key "Spiel 14" and not "Spiel 1", which shares its prefix.
TEST_F(RoutingMdiTest, LevelOfACollectionSelectsItsExercise)
{
    QDir().mkpath(programm + "Spiele");
    QFile f(programm + "Spiele/Kurs.VLL");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Sammlung]\r\nSpiel 1=Eins.VL1\r\nSpiel 14=Vierzehn.VL1\r\n");
    f.close();
    mdi& w = neuesFenster();
    w.setAktSpielListe(QStringLiteral("Kurs.VLL"));
    w.setAktSpielStufe(14);
    EXPECT_EQ(w.AktSpielStufe(), 14);
    EXPECT_EQ(w.AktSpielDatei(), "Vierzehn.VL1");
}

TEST_F(RoutingMdiTest, AutomaticExerciseIsFoundInAnyLetterCase)
{
    // The file on disk is spelled ERROR.vl1, which differs in case from the name the "fehler"
    // command asks for.
    QDir().mkpath(programm + "Spiele");
    QFile f(programm + "Spiele/ERROR.vl1");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    mdi& w = neuesFenster();
    // BiboAktuell refreshes the menus. "fehler" is enabled only because the file was found despite
    // the different case.
    w.BiboAktuell();
    EXPECT_TRUE(w.menue("fehler")->isEnabled());
    // Emitting menueBefehl runs whatever the window has connected to it. The chosen exercise keeps
    // the spelling of the file on disk.
    emit w.menueBefehl(QStringLiteral("fehler"));
    EXPECT_EQ(w.AktSpielDatei(), "ERROR.vl1");
}

} // namespace

namespace {

TEST_F(RoutingMdiTest, PlayModeNoticeOnlyAfterStartUp)
{
    // During start-up the stored mode is applied without opening the notice.
    mdi& w = neuesFenster();   // loading read the stored mode while the program starts
    EXPECT_FALSE(Kurzbox().offen());
    // ProgrammStart is cleared so the clicks below count as changes made after start-up, which do
    // show the notice.
    ProgrammStart = false;
    w.ToolButton_Click(2);
    EXPECT_EQ(w.Spielmodus(), 2);
    EXPECT_TRUE(Kurzbox().offen());
    // Button 2 gives mode 2 with title 52502, text 52503, symbol 10 and a 3000 ms interval. Button
    // 1 gives mode 3 with title 52500 and symbol 9.
    EXPECT_EQ(Kurzbox().titel(), t_call().translation(52502));
    EXPECT_EQ(Kurzbox().text(), t_call().translation(52503));
    EXPECT_EQ(Kurzbox().symbol(), 10);
    EXPECT_EQ(Kurzbox().intervall(), 3000);
    w.ToolButton_Click(1);
    EXPECT_EQ(w.Spielmodus(), 3);
    EXPECT_EQ(Kurzbox().titel(), t_call().translation(52500));
    EXPECT_EQ(Kurzbox().symbol(), 9);
    // Kurzbox() returns the same box on every call, so it is closed here so that the next test
    // starts with it shut.
    Kurzbox().CloseNow();
}

} // namespace
