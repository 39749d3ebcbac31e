// Placeholders of the neighbouring windows: their reports and their duties towards the ports.
#include "mdi_testumgebung.h"

#include "mainwindow/platzhalternachbarn.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>

TEST_F(MdiTest, HighScorePlaceholderReopensThePortsWhenItCloses)
{
    mdi& w = neuesFenster();
    w.show();
    PlatzhalterHighscore liste(NachbarUmgebung{w.bereich(), &w}, [this] { midi->Midiport_Auf(); });
    midi->Midiport_Zu();
    liste.zeigen();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.AktivesFenster(), 8);
    EXPECT_FALSE(midi->OutOpen());
    liste.entladen();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(midi->OutOpen());
    EXPECT_EQ(w.AktivesFenster(), 0);
}

TEST_F(MdiTest, ComposerPlaceholderReportsItsRoleAndStaysLoaded)
{
    mdi& w = neuesFenster();
    w.show();
    PlatzhalterTaktsortierer komponist(NachbarUmgebung{w.bereich(), &w});
    komponist.ShowAsSammlungen();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.AktivesFenster(), 5);
    EXPECT_TRUE(w.ToolButton(11)->isEnabled());
    komponist.entladen();
    EXPECT_EQ(w.AktivesFenster(), 0);
    EXPECT_EQ(w.bereich()->subWindowList().size(), 1);
    // The picker finds nothing to pick and returns to the bar editor's number.
    EXPECT_EQ(komponist.ShowAsDir(), 0);
    EXPECT_EQ(w.AktivesFenster(), 3);
}

TEST_F(MdiTest, TheWindowsOwnPlaceholdersStandInForEveryNeighbour)
{
    mdi& w = neuesFenster();
    const MdiDienste& d = w.dienste();
    EXPECT_NE(d.takthersteller, nullptr);
    EXPECT_NE(d.notenpreview, nullptr);
    EXPECT_NE(d.einstellungen, nullptr);
    EXPECT_NE(d.drumeditor, nullptr);
    EXPECT_NE(d.taktsortierer, nullptr);
    EXPECT_NE(d.highscore, nullptr);
    // The notation command shows the notation window whatever window is active.
    w.show();
    w.TopIst(2);
    w.ToolButton_Click(20);
    QCoreApplication::processEvents();
    EXPECT_TRUE(d.notenpreview->sichtbar());
}
