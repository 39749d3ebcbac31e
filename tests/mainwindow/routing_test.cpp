// The toolbar commands against every window number: which window gets the command, what the
// buttons do around start and stop, and the latching buttons.
#include "routing_fakes.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// Window numbers 0 to 9 plus 99 and 10. In the table, 99 shares window 0's close command and 10
// always gets the default log.
const int kFenster[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 99, 10};

// One table row holds a command's label, how to fire it, the expected call log for some windows
// and the default log for every other window.
struct Zeile {
    const char* befehl;
    std::function<void(Befehlsrouter&)> ausfuehren;
    std::map<int, QString> erwartet;   // window -> call log
    QString sonst;                     // every other window
};

// In windows without their own handler, save and load close the ports, show the chooser with
// spielwahl(3,1) and reopen the ports.
const QString kWaehler = QStringLiteral("zu spielwahl(3,1) auf");
// The same chooser path when the fake chooser returns a name: Gewaehlt.VL1 is loaded before the
// ports reopen.
const QString kWaehlerOeffnen = QStringLiteral("zu spielwahl(3,1) JetztWirklichLaden(Gewaehlt.VL1) auf");

std::vector<Zeile> tabelle()
{
    // Start enables stop (6) and disables start (5) in every window. Window 2 enables listen (8)
    // first, and window 1 runs drum.Test first.
    const QString start = QStringLiteral("frei(6,1) frei(5,0)");
    // Stop also disables listen (8). The button changes come before the window's own action, for
    // example drum.stop in window 1, stopknopf in window 2 and cmdExit in window 9.
    const QString stopp = QStringLiteral("frei(5,1) frei(6,0) frei(8,0)");
    return {
        {"close (button 0)", [](Befehlsrouter& r) { r.ToolButton_Click(0); },
         {{0, "mdi.entladen"}, {99, "mdi.entladen"}, {1, "drum.entladen"}, {2, "cmdExit"}, {7, "cmdExit"},
          {9, "cmdExit"}, {3, "takt.entladen"}, {4, "sort.entladen"}, {5, "sort.entladen"}, {6, "noten.entladen"},
          {8, "high.entladen"}},
         ""},
        {"save (button 4)", [](Befehlsrouter& r) { r.ToolButton_Click(4); },
         {{1, "drum.Save"}, {3, "takt.Speichern"}, {4, "sort.speichern"}, {5, "sort.SammlungSave"}},
         kWaehler},
        {"start (button 5)", [](Befehlsrouter& r) { r.ToolButton_Click(5); },
         {{1, "drum.Test " + start}, {2, "startknopf frei(8,1) " + start}},
         start},
        {"stop (button 6)", [](Befehlsrouter& r) { r.ToolButton_Click(6); },
         {{1, stopp + " drum.stop"}, {2, stopp + " stopknopf"}, {9, stopp + " cmdExit"}},
         stopp},
        {"next bar (button 7)", [](Befehlsrouter& r) { r.ToolButton_Click(7); }, {{2, "Testen"}}, ""},
        {"listen (button 8)", [](Befehlsrouter& r) { r.ToolButton_Click(8); }, {{2, "status(8,1) hoeren"}},
         "status(8,1)"},
        {"metronome (button 9)", [](Befehlsrouter& r) { r.ToolButton_Click(9); },
         {{1, "status(9,1) drum.MetroAn"}, {2, "status(9,1) MetroKlick"}, {7, "status(9,1) MetroKlick"}},
         "status(9,1)"},
        {"load (button 10)", [](Befehlsrouter& r) { r.ToolButton_Click(10); },
         {{1, "drum.RhythmChange"}, {3, "sort.ShowAsDir takt.Laden(7)"},
          {4, "zu spielwahl(1,1) auf sort.Laden2"}, {5, "sort.cmdLoad"},
          {6, "zu spielwahl(1,1) auf sort.Laden2 noten.ScreenMalen(0) noten.Caption(Akt.VL1)"}},
         kWaehler},
        {"add (button 11)", [](Befehlsrouter& r) { r.ToolButton_Click(11); },
         {{4, "sort.einfuegen"}, {5, "sort.cmdAdd"}}, ""},
        {"new (button 12)", [](Befehlsrouter& r) { r.ToolButton_Click(12); },
         {{1, "drum.GridChange(-1)"}, {3, "takt.reset"}, {4, "sort.Muell"}, {5, "sort.BiblioMuell"}}, ""},
        {"notation (button 20)", [](Befehlsrouter& r) { r.ToolButton_Click(20); }, {}, "noten.zeigen"},
        {"menu wechselspiel", [](Befehlsrouter& r) { r.SpieleWechseln(); },
         {{1, "drum.RhythmChange"}, {4, "zu spielwahl(1,1) auf sort.Laden2"}, {5, "sort.cmdLoad"}},
         kWaehlerOeffnen},
        {"menu laden", [](Befehlsrouter& r) { r.LadenMenue(); },
         {{1, "drum.Load"}, {3, "sort.ShowAsDir takt.Laden(7)"},
          {6, "noten.ScreenMalen(0) noten.Caption(Walzer)"}},
         "oeffnen"},
    };
}

// Each row runs in every window number on a fresh RoutingStand, so no button state or log carries
// from one case to the next. The expected log comes from the row's map or else from its default.
TEST(Routing, EveryCommandInEveryWindowNumber)
{
    for (const Zeile& z : tabelle()) {
        for (int fenster : kFenster) {
            RoutingStand s;
            s.fenster = fenster;
            z.ausfuehren(s.router);
            const auto it = z.erwartet.find(fenster);
            const QString soll = it != z.erwartet.end() ? it->second : z.sonst;
            EXPECT_EQ(s.a.text(), soll) << z.befehl << " in window " << fenster;
        }
    }
}

// These buttons give the same log in every window number. 1 and 2 set play mode 3 and 2 and then
// start the last exercise, 21 to 23 map to ShowAsVelo 2, 3 and 1, and the rest become menu
// commands.
TEST(Routing, FixedButtonsIgnoreTheActiveWindow)
{
    const std::map<int, QString> fest = {
        {1, "Spielmodus(3) LetztesSpielStarten"}, {2, "Spielmodus(2) LetztesSpielStarten"},
        {3, "menue(drummer)"},        {13, "menue(cloose)"},
        {14, "menue(MidiPauseUmschalten)"},      {15, "menue(TaktEditorOeffnen)"},
        {16, "menue(LektionErstellen)"},         {17, "menue(param_anders)"},
        {18, "menue(hilfe)"},          {19, "menue(highscore)"},
        {21, "ShowAsVelo(2)"},         {22, "ShowAsVelo(3)"},
        {23, "ShowAsVelo(1)"},
    };
    for (const auto& [knopf, soll] : fest)
        for (int fenster : kFenster) {
            RoutingStand s;
            s.fenster = fenster;
            s.router.ToolButton_Click(knopf);
            EXPECT_EQ(s.a.text(), soll) << "button " << knopf << " in window " << fenster;
        }
}

// -1 and 24 lie just outside the buttons 0 to 23 that the tests use. 100 is far past them. None of
// them may log anything.
TEST(Routing, IndexOutsideTheToolbarDoesNothing)
{
    for (int index : {-1, 24, 100}) {
        RoutingStand s;
        s.fenster = 2;
        s.router.ToolButton_Click(index);
        EXPECT_TRUE(s.a.log.isEmpty()) << index;
    }
}

// The same start and stop sequence as in the main-window test, checked on the fake's frei flags
// instead of the real buttons.
TEST(Routing, StartThenStopInTheExercise)
{
    RoutingStand s;
    s.fenster = 2;
    s.router.ToolButton_Click(5);
    EXPECT_FALSE(s.haupt.frei[5]);
    EXPECT_TRUE(s.haupt.frei[6]);
    EXPECT_TRUE(s.haupt.frei[8]);
    s.router.ToolButton_Click(6);
    EXPECT_TRUE(s.haupt.frei[5]);
    EXPECT_FALSE(s.haupt.frei[6]);
    EXPECT_FALSE(s.haupt.frei[8]);
}

// In the drum editor, start leaves listen alone. Its table log has no frei(8,1), unlike window 2.
TEST(Routing, StartInTheDrumEditorLeavesStopEnabled)
{
    RoutingStand s;
    s.fenster = 1;
    s.router.ToolButton_Click(5);
    EXPECT_FALSE(s.haupt.frei[5]);
    EXPECT_TRUE(s.haupt.frei[6]);
}

// Each click toggles the status and then calls hoeren, so two presses leave the button up and call
// hoeren twice.
TEST(Routing, ListenPressedTwiceIsUpAndCalledTwice)
{
    RoutingStand s;
    s.fenster = 2;
    s.router.ToolButton_Click(8);
    EXPECT_EQ(s.haupt.status[8], 1);
    s.router.ToolButton_Click(8);
    EXPECT_EQ(s.haupt.status[8], 0);
    EXPECT_EQ(s.a.text(), "status(8,1) hoeren status(8,0) hoeren");
}

// nachUmschalten is for a control that already toggled itself. It leaves the status as found and
// logs only the window's action, with no status entry.
TEST(Routing, LatchingButtonToggledByTheControlIsNotToggledAgain)
{
    RoutingStand s;
    s.fenster = 2;
    s.haupt.status[9] = 1;   // the click already pressed it
    s.router.nachUmschalten(9);
    EXPECT_EQ(s.haupt.status[9], 1);
    EXPECT_EQ(s.a.text(), "MetroKlick");
}

// With the chooser cancelled, JetztWirklichLaden is still called, with an empty name, between the
// chooser and reopening the ports.
TEST(Routing, CancelledChangeOfExerciseStillRefreshesWithAnEmptyName)
{
    RoutingStand s;
    s.fenster = 0;
    s.haupt.wahl.clear();
    s.router.SpieleWechseln();
    EXPECT_EQ(s.a.text(), "zu spielwahl(3,1) JetztWirklichLaden() auf");
}

// In window 6 a cancelled chooser skips sort.Laden2 and the notation redraw, so only closing,
// choosing and reopening the ports remain.
TEST(Routing, CancelledChooserInTheNotationWindowReopensThePorts)
{
    RoutingStand s;
    s.fenster = 6;
    s.haupt.wahl.clear();
    s.router.Load_Click();
    EXPECT_EQ(s.a.text(), "zu spielwahl(1,1) auf");
}

// A game name with no dot is not cut at an extension. It is only trimmed of surrounding spaces
// before it becomes the caption.
TEST(Routing, NotationMenuLoadCaptionWithoutDotIsTrimmed)
{
    RoutingStand s;
    s.fenster = 6;
    s.sort.spielname = QStringLiteral("  Ohne Punkt  ");
    s.router.LadenMenue();
    EXPECT_EQ(s.a.text(), "noten.ScreenMalen(0) noten.Caption(Ohne Punkt)");
}

} // namespace
