// The main window offscreen: enabling on the widgets, shortcuts, layout rule, program modes,
// window parameters, MIDI forwarding and closing.
#include "mdi_testumgebung.h"

#include "localisation/translation_class.h"
#include "mainwindow/platzhalternachbarn.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolButton>

// The shortcut step of key delivery, as Qt's own test tools drive it (exported by Qt GUI).
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace {

// These are the menu actions whose "Tag" property is matched against the enabling table. The same
// list is checked for being fully disabled in window 99.
const char* const kTagMenues[] = {"datei",    "wechselspiel", "laden",       "Sichernohne", "Sichern",
                                  "bibo(0)",  "bibo(1)",      "bibo(2)",     "bibo(3)",     "lehrerspiel",
                                  "ende",     "start",        "info",        "optionen",    "ml"};

// Ctrl + a key as a user presses it: the shortcut map sees it first.
bool tastenkuerzel(QWidget& w, Qt::Key taste, const QString& text)
{
    // Timestamp 0, no auto-repeat, count 1. Callers ignore the result; what matters is whether
    // menueBefehl fires.
    return qt_sendShortcutOverrideEvent(&w, 0, taste, Qt::ControlModifier, text, false, 1);
}

// Shortcuts only fire in an active window. processEvents lets the activation arrive before any key
// is sent.
void aktivieren(QWidget& w)
{
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    QCoreApplication::processEvents();
}

// The height is fixed at 600. processEvents runs the resize and the layout. The ASSERT aborts the
// test if the platform would not take the width, because the row checks would then be meaningless.
void breiteSetzen(QWidget& w, int breite)
{
    w.resize(breite, 600);
    QCoreApplication::processEvents();
    ASSERT_EQ(w.width(), breite);
}

} // namespace

// Each window number, 99 included, must enable every button as knopfFrei says and each menu whose
// Tag matches a table row as menueFrei says. Menus without a matching Tag are not checked. The
// final 0 checks the way back from 99.
TEST_F(MdiTest, WidgetsFollowTheListsOfEveryWindowNumber)
{
    mdi& w = neuesFenster();
    for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 99, 0}) {
        w.TopIst(n);
        EXPECT_EQ(w.AktivesFenster(), n);
        for (int k = 0; k < mdi::kKnoepfe; ++k)
            EXPECT_EQ(w.ToolButton(k)->isEnabled(), w.freigabe().knopfFrei(k)) << "window " << n << " button " << k;
        for (int i = 0; i < w.freigabe().menueZahl(); ++i) {
            // Rows are matched to actions by the numeric value of the tag, not by its text.
            const int tag = w.freigabe().menueTag(i).toInt();
            for (const char* name : kTagMenues) {
                QAction* a = w.menue(QString::fromLatin1(name));
                if (a->property("Tag").toInt() == tag) {
                    EXPECT_EQ(a->isEnabled(), w.freigabe().menueFrei(i)) << "window " << n << " menu " << name;
                }
            }
        }
    }
    // Window 2 as a spot check against the table itself.
    w.TopIst(2);
    for (int k = 0; k < mdi::kKnoepfe; ++k)
        EXPECT_EQ(w.ToolButton(k)->isEnabled(), k == 0 || (k >= 5 && k <= 9) || k == 20) << k;
    EXPECT_TRUE(w.menue("ende")->isEnabled());
    EXPECT_FALSE(w.menue("start")->isEnabled());
}

// Ctrl shortcuts are delivered through the shortcut-override step, so disabled actions must not
// emit menueBefehl either.
TEST_F(MdiTest, Window99LeavesNothingEnabledAndTheShortcutsDead)
{
    mdi& w = neuesFenster();
    aktivieren(w);
    QStringList befehle;
    QObject::connect(&w, &mdi::menueBefehl, [&](const QString& name) { befehle << name; });

    w.TopIst(0);
    tastenkuerzel(w, Qt::Key_W, QStringLiteral("w"));
    tastenkuerzel(w, Qt::Key_Q, QStringLiteral("q"));
    // This baseline shows that delivery works in window 0, so the silence after switching to 99
    // comes from disabling.
    ASSERT_EQ(befehle, (QStringList{"wechselspiel", "quiz"})) << "shortcuts must work before the test means anything";

    w.TopIst(99);
    for (int k = 0; k < mdi::kKnoepfe; ++k)
        EXPECT_FALSE(w.ToolButton(k)->isEnabled()) << k;
    for (const char* name : kTagMenues)
        EXPECT_FALSE(w.menue(QString::fromLatin1(name))->isEnabled()) << name;
    befehle.clear();
    // Seven Ctrl combinations; none may emit a command, and none may end the window.
    for (auto [taste, text] : {std::pair{Qt::Key_W, "w"}, {Qt::Key_L, "l"}, {Qt::Key_Q, "q"}, {Qt::Key_G, "g"},
                               {Qt::Key_M, "m"}, {Qt::Key_X, "x"}, {Qt::Key_H, "h"}})
        tastenkuerzel(w, taste, QString::fromLatin1(text));
    EXPECT_TRUE(befehle.isEmpty()) << befehle.join(',').toStdString();
    EXPECT_FALSE(w.beendet());
}

// The row rule is checked at the limit: at 930 pixels two 40-pixel rows make picture1 80 high with
// profi at (0,40); at 931 one row of 40 leaves profi at x 542 in the first row.
TEST_F(MdiTest, TwoToolbarRowsUpTo930PixelsAndOneFrom931)
{
    mdi& w = neuesFenster();
    // Without this, a maximised window would ignore the resize.
    w.setWindowState(Qt::WindowNoState);
    breiteSetzen(w, 930);
    EXPECT_EQ(w.picture1()->height(), 80);
    EXPECT_EQ(w.profi()->pos(), QPoint(0, 40));
    breiteSetzen(w, 931);
    EXPECT_EQ(w.picture1()->height(), 40);
    EXPECT_EQ(w.profi()->pos(), QPoint(542, 0));
    // The first row ends with button 18 just left of the second row.
    EXPECT_EQ(w.ToolButton(18)->geometry().right() + 1, 542);
    // Button 11 lies below both rows.
    EXPECT_GE(w.ToolButton(11)->y(), 80);
}

TEST_F(MdiTest, PupilStationShowsOneRowWithoutItsSecondRowAndHidesThePupilsMenus)
{
    mdi& w = neuesFenster();
    // The global mode is set before SchaltaufVersion(3); TearDown restores 2.
    ProgrammModus = 3;
    w.SchaltaufVersion(3);
    breiteSetzen(w, 800);
    EXPECT_EQ(w.picture1()->height(), 40);
    EXPECT_TRUE(w.profi()->isHidden());
    for (const char* name : {"spielein", "intjik", "laden", "Sichernohne", "ml", "lehrmach", "pass", "manipu", "popo",
                             "urkdruck", "pause", "sonst", "woche", "urkmdi", "urkwahl", "lehrles"})
        EXPECT_FALSE(w.menue(QString::fromLatin1(name))->isVisible()) << name;
    for (const char* name : {"datei", "start", "info", "optionen", "highscore", "hilfinternet"})
        EXPECT_TRUE(w.menue(QString::fromLatin1(name))->isVisible()) << name;
    // Switching to the pupil station reports "LaeuftIn V" and hides the network window.
    EXPECT_TRUE(netz.aufrufe.contains("LaeuftIn V"));
    EXPECT_TRUE(netz.aufrufe.contains("verstecken"));
    // The title joins a fixed name, translation 30218 and the API version, each separated by one
    // space.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Kormelando Velmarind ") + t_call().translation(30218) + " "
                                   + api->Version());
}

// Mode 4 shows Monitor, ml and the profi row and reports to the network. aufrufe is cleared before
// switching to 2, so the later check covers only that switch.
TEST_F(MdiTest, StandAloneAndTeacherModes)
{
    mdi& w = neuesFenster();
    w.SchaltaufVersion(4);
    EXPECT_TRUE(w.menue("Monitor")->isVisible());
    EXPECT_TRUE(w.menue("ml")->isVisible());
    EXPECT_FALSE(w.profi()->isHidden());
    EXPECT_TRUE(netz.aufrufe.contains("LaeuftIn V"));
    netz.aufrufe.clear();
    w.SchaltaufVersion(2);
    EXPECT_FALSE(w.menue("Monitor")->isVisible());
    EXPECT_FALSE(netz.aufrufe.contains("LaeuftIn V"));
    for (const char* name : {"woche", "urkmdi", "urkdruck", "urkwahl", "lehrles", "popo"})
        EXPECT_FALSE(w.menue(QString::fromLatin1(name))->isVisible()) << name;
    EXPECT_TRUE(w.menue("highscore")->isEnabled());
    // In mode 2, highscore stays enabled while bib1 is disabled.
    EXPECT_FALSE(w.menue("bib1")->isEnabled());
}

TEST_F(MdiTest, StartUpEndsWithTheEnablingOfWindow0)
{
    // Before SchaltaufVersion no window number has applied its enabling yet.
    mdi& w = neuesFenster();
    // Loading enabled every control.
    EXPECT_TRUE(w.ToolButton(0)->isEnabled());
    w.SchaltaufVersion(2);
    EXPECT_EQ(w.AktivesFenster(), 0);
    EXPECT_FALSE(w.ToolButton(0)->isEnabled());   // closing is not offered without a child
    EXPECT_FALSE(w.ToolButton(4)->isEnabled());
    EXPECT_TRUE(w.ToolButton(1)->isEnabled());
    EXPECT_FALSE(w.menue("Sichern")->isEnabled());
    EXPECT_TRUE(w.menue("laden")->isEnabled());
}

// Only the section "Translate 2" with the blank sets tooltips, and only from a numeric value
// translated by number. Key 6 in "Translate2" and the non-numeric "Hallo" leave the tooltips
// captured before the switch.
TEST_F(MdiTest, TranslateSectionGivesTooltipsOnlyWithTheBlankInItsName)
{
    iniSchreiben("Translate 2", "5", "40001");
    iniSchreiben("Translate2", "6", "40002");
    iniSchreiben("Translate 2", "7", "Hallo");
    mdi& w = neuesFenster();
    const QString tipp6 = w.ToolButton(6)->toolTip();
    const QString tipp7 = w.ToolButton(7)->toolTip();
    w.TopIst(2);
    EXPECT_EQ(w.ToolButton(5)->toolTip(), t_call().translation(40001));
    EXPECT_EQ(w.ToolButton(6)->toolTip(), tipp6);
    EXPECT_EQ(w.ToolButton(7)->toolTip(), tipp7);
    // The text stays after the window changes.
    w.TopIst(0);
    EXPECT_EQ(w.ToolButton(5)->toolTip(), t_call().translation(40001));
}

// With no stored parameters, the exercise folder is the program folder plus "Spiele/", and the
// window gets at least 540 by 480 pixels and is not maximised.
TEST_F(MdiTest, MissingParametersGiveTheSmallestWindowAndTheProgramsExerciseFolder)
{
    mdi& w = neuesFenster();
    EXPECT_EQ(Spieleordner, programm + "Spiele/");
    EXPECT_GE(w.width(), 540);
    EXPECT_GE(w.height(), 480);
    EXPECT_EQ(w.windowState() & Qt::WindowMaximized, 0);
}

TEST_F(MdiTest, StoredParametersAreReadInTwips)
{
    iniSchreiben("MdiParameter", "FensterLeft", "1500");
    iniSchreiben("MdiParameter", "FensterTop", "900");
    iniSchreiben("MdiParameter", "FensterWidth", "15000");
    iniSchreiben("MdiParameter", "FensterHeight", "9000");
    iniSchreiben("MdiParameter", "Spielepfad", "/daten/spiele");
    iniSchreiben("MdiParameter", "Bibo0", "Kurs & Co.VLL");
    mdi& w = neuesFenster();
    // The conversion is 15 twips per pixel: 15000 / 15 = 1000 and 9000 / 15 = 600.
    EXPECT_EQ(w.size(), QSize(1000, 600));
    // A trailing slash is added to the stored path.
    EXPECT_EQ(Spieleordner, "/daten/spiele/");
    // The ampersand is doubled so the menu shows it literally instead of taking it as a mnemonic
    // marker.
    EXPECT_EQ(w.menue("bibo(0)")->text(), "Kurs && Co.VLL");
}

TEST_F(MdiTest, MidiEventsGoToTheExerciseFieldUnlessTheSettingsTestRuns)
{
    neuesFenster();
    const MidiZeit jetzt = std::chrono::steady_clock::now();
    // Status 0x93 is forwarded with channel 3, its low four bits, as "MidiSchuss 3 60 100".
    emit midi->MidiInEvent(0x93, 60, 100, jetzt);
    emit midi->Taktende(2, jetzt);
    // After this call the note 0x90 reaches the field no more, but the bar end 1 still does, which
    // gives three entries in total.
    midi->AlleEventsZeigen(true);
    emit midi->MidiInEvent(0x90, 61, 90, jetzt);
    emit midi->Taktende(1, jetzt);
    EXPECT_EQ(feld.aufrufe, (QStringList{"MidiSchuss 3 60 100", "Message 2", "Message 1"}));
}

TEST_F(MdiTest, RefusedCloseKeepsRunningWithThePortsOpen)
{
    // The scripted password is refused, so the close must be undone completely.
    passwortRichtig = false;
    mdi& w = neuesFenster();
    w.SchaltaufVersion(2);
    ASSERT_TRUE(midi->OutOpen());
    EXPECT_FALSE(w.close());
    EXPECT_EQ(passwortFragen, 1);
    // portsOffenBeiFrage was recorded inside the password callback; OutOpen true afterwards shows
    // the ports were reopened.
    EXPECT_FALSE(portsOffenBeiFrage);   // asked with the ports closed
    EXPECT_TRUE(midi->OutOpen());
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.beendet());
    EXPECT_EQ(zaehleLog(":ENDE:"), 0);
    // No WindowState is written, so the setting reads back empty.
    EXPECT_EQ(ini("MdiParameter", "WindowState"), "");
    // The events still arrive.
    emit midi->Taktende(2, std::chrono::steady_clock::now());
    EXPECT_TRUE(feld.aufrufe.contains("Message 2"));
}

// At the pupil station only netz.EndeOK decides; the password callback is never called.
TEST_F(MdiTest, PupilStationEndsOnlyWithTheNetworkWindowsPermission)
{
    mdi& w = neuesFenster();
    ProgrammModus = 3;
    w.SchaltaufVersion(3);
    netz.endeOk = false;
    EXPECT_FALSE(w.close());
    EXPECT_EQ(passwortFragen, 0);
    netz.endeOk = true;
    EXPECT_TRUE(w.close());
    EXPECT_EQ(passwortFragen, 0);
}

TEST_F(MdiTest, AcceptedCloseSavesTheParametersAndEndsTheLog)
{
    mdi& w = neuesFenster();
    // A normal window state, so the geometry below is the one stored.
    w.setWindowState(Qt::WindowNoState);
    w.move(20, 30);
    w.resize(800, 600);
    QCoreApplication::processEvents();
    w.SpielmodusSetzen(3);
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(w.beendet());
    EXPECT_EQ(ini("MdiParameter", "WindowState"), "0");
    // 800 by 600 pixels are stored as 12000 by 9000 twips (times 15); WindowState "0" stands for
    // the normal state.
    EXPECT_EQ(ini("MdiParameter", "FensterWidth"), "12000");
    EXPECT_EQ(ini("MdiParameter", "FensterHeight"), "9000");
    EXPECT_EQ(ini("MdiParameter", "Spielmode"), "3");
    EXPECT_EQ(zaehleLog(":ENDE:"), 1);
    EXPECT_FALSE(midi->OutOpen());
    EXPECT_TRUE(netz.aufrufe.contains("entladen"));
    EXPECT_TRUE(feld.aufrufe.contains("programmEndet"));
    // Reports after the end change nothing.
    w.TopIst(2);
    EXPECT_EQ(w.AktivesFenster(), 0);
}

// Closing while minimised stores state 0 and leaves FensterLeft at the value read, 1500, instead
// of the minimised position.
TEST_F(MdiTest, ClosingMinimisedStoresState0AndKeepsTheGeometry)
{
    iniSchreiben("MdiParameter", "FensterLeft", "1500");
    mdi& w = neuesFenster();
    w.setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(w.close());
    EXPECT_EQ(ini("MdiParameter", "WindowState"), "0");
    EXPECT_EQ(ini("MdiParameter", "FensterLeft"), "1500");
}

TEST_F(MdiTest, ClosingWhileWindow99IsActiveEndsOnce)
{
    mdi& w = neuesFenster();
    w.SchaltaufVersion(2);
    PlatzhalterFrmParam einstellungen(NachbarUmgebung{w.bereich(), &w});
    einstellungen.AlsKlassikStarten();
    QCoreApplication::processEvents();
    w.TopIst(99);   // the settings window, also where activation comes late offscreen
    ASSERT_EQ(w.AktivesFenster(), 99);

    // The close command of window 99 is the program's end: one close, one password, one end.
    w.ToolButton_Click(0);
    EXPECT_TRUE(w.beendet());
    EXPECT_EQ(passwortFragen, 1);
    EXPECT_EQ(zaehleLog(":ENDE:"), 1);
    EXPECT_FALSE(w.isVisible());
    // A further request changes nothing.
    EXPECT_TRUE(w.close());
    EXPECT_EQ(zaehleLog(":ENDE:"), 1);
}

TEST_F(MdiTest, TitleBarCloseWithWindow99AsksOnceAndEndsOnce)
{
    mdi& w = neuesFenster();
    // Closing from the title bar with window 99 active must also ask once and end once.
    w.TopIst(99);
    EXPECT_TRUE(w.close());
    EXPECT_EQ(passwortFragen, 1);
    EXPECT_EQ(zaehleLog(":ENDE:"), 1);
}

// With a child active, the close first reaches the field's cmdExit_Click; the refused password
// then keeps the main window open.
TEST_F(MdiTest, ClosingWithAChildActiveClosesTheChildFirst)
{
    passwortRichtig = false;
    mdi& w = neuesFenster();
    w.TopIst(2);
    EXPECT_FALSE(w.close());
    EXPECT_EQ(feld.aufrufe.first(), "cmdExit_Click");
}

// The active number follows the activation of child windows: editor 3, notes 6, back to 3 when the
// notes close, and 0 when none is left.
TEST_F(MdiTest, ChildWindowsReportByActivation)
{
    mdi& w = neuesFenster();
    aktivieren(w);
    w.SchaltaufVersion(2);
    PlatzhalterTakthersteller editor(NachbarUmgebung{w.bereich(), &w});
    PlatzhalterNotenPreview noten(NachbarUmgebung{w.bereich(), &w});
    editor.zeigen();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.AktivesFenster(), 3);
    noten.zeigen();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.AktivesFenster(), 6);
    noten.entladen();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.AktivesFenster(), 3);
    editor.entladen();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.AktivesFenster(), 0);
}

TEST_F(MdiTest, LatchingButtonsToggleOnceAndOtherIndexesDoNothing)
{
    mdi& w = neuesFenster();
    std::vector<int> weg;
    // The route only records the index and reports success, so the test sees exactly which clicks
    // got through.
    w.setBefehlsweg([&](int i) {
        weg.push_back(i);
        return true;
    });
    // Button 8 latches: a programmatic click sets its status to 1.
    w.ToolButton_Click(8);
    EXPECT_EQ(w.ToolButtonStatus(8), 1);
    w.ToolButton(8)->click();   // a click by the user toggles once as well
    EXPECT_EQ(w.ToolButtonStatus(8), 0);
    // Indexes -1 and 24 neither reach the route nor change any status, so weg holds only the two
    // clicks on 8.
    w.ToolButton_Click(-1);
    w.ToolButton_Click(24);
    EXPECT_EQ(weg, (std::vector<int>{8, 8}));
}
