// The short notice as an overlay that never changes the active child window, and the
// placement rules.
#include "core/kurzbox.h"
#include "core/platzierung.h"
#include "platform/paths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// True while an application-wide wait cursor is set; the tests expect it while the notice is open
// and gone after it closes.
bool sanduhr()
{
    return QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
}

// Lets events run until the condition holds (a generous bound, never a timing assertion).
template <typename F>
bool warteBis(F bedingung)
{
    // Polls for up to ten seconds, processing events in 10 ms slices, and returns the final check,
    // so a timeout fails the caller's expectation.
    QElapsedTimer t;
    t.start();
    while (!bedingung() && t.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return bedingung();
}

class KurzboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Points the shipped data folder at the source tree before any notice is built.
        platform::setShippedDataFolder(QStringLiteral(VELMARIND_SOURCE_DATA "/"));
        fenster.resize(900, 600);
        mdi = new QMdiArea(&fenster);
        fenster.setCentralWidget(mdi);
        eins = mdi->addSubWindow(new QTextEdit);
        zwei = mdi->addSubWindow(new QTextEdit);
        fenster.show();
        eins->show();
        zwei->show();
        // eins is made active before the notice is attached, so the tests can check that it stays
        // active.
        mdi->setActiveSubWindow(eins);
        QApplication::processEvents();
        // setBereich attaches the notice to the MDI area, which becomes its parent widget.
        box.setBereich(mdi);
    }
    // CloseNow also runs when a test left the notice open.
    void TearDown() override { box.CloseNow(); }

    QMainWindow fenster;
    QMdiArea* mdi = nullptr;
    QMdiSubWindow* eins = nullptr;
    QMdiSubWindow* zwei = nullptr;
    kurzbox box;
};

TEST_F(KurzboxTest, OverlayLeavesTheActiveChildAlone)
{
    ASSERT_EQ(mdi->activeSubWindow(), eins);
    int aktivierungen = 0;
    // Counts activation signals; showing and closing the notice must cause none.
    QObject::connect(mdi, &QMdiArea::subWindowActivated, [&](QMdiSubWindow*) { ++aktivierungen; });
    box.start("Gespeichert", "Takt 00001 0001.tkt", 0, 3);
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.parentWidget(), mdi);
    EXPECT_EQ(mdi->activeSubWindow(), eins);
    EXPECT_EQ(mdi->subWindowList().size(), 2);
    EXPECT_EQ(aktivierungen, 0);
    EXPECT_FALSE(box.hasFocus());
    // Centred in the area.
    const QRect g = box.geometry();
    // The centre must lie within two pixels of the viewport's centre.
    EXPECT_NEAR(g.center().x(), mdi->viewport()->width() / 2, 2);
    EXPECT_NEAR(g.center().y(), mdi->viewport()->height() / 2, 2);
    box.CloseNow();
    EXPECT_EQ(mdi->activeSubWindow(), eins);
}

TEST_F(KurzboxTest, ChildWindowShownLaterStaysBelowTheNotice)
{
    // The notice is shown first, so the child that is raised and activated afterwards is the case
    // under test.
    box.start("Takte nachspielen", "Hör dir den Takt an", 9, 3);
    // The exercise field opens after its notice, raised and active.
    zwei->hide();
    zwei->setGeometry(mdi->viewport()->rect());
    zwei->show();
    zwei->raise();
    mdi->setActiveSubWindow(zwei);
    QApplication::processEvents();
    const QPoint mitte = box.geometry().center();
    // The widget at the notice's centre must be the notice or one of its children, which proves
    // the notice stays above the raised child.
    QWidget* oben = mdi->childAt(mitte);
    ASSERT_NE(oben, nullptr);
    EXPECT_TRUE(oben == &box || box.isAncestorOf(oben)) << oben->metaObject()->className();
}

TEST_F(KurzboxTest, StartTable)
{
    struct Fall {
        double sekunden;
        int ms;
        bool laeuft;
    } faelle[] = {{3, 3000, true}, {1.5, 1500, true}, {0, 0, false}, {0.0015, 2, true}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.sekunden);
        // Each start reuses the same open box without closing it first.
        box.start("T", "x", 1, f.sekunden);
        EXPECT_EQ(box.intervall(), f.ms);
        EXPECT_EQ(box.timerLaeuft(), f.laeuft);
        EXPECT_TRUE(box.offen());
        EXPECT_TRUE(sanduhr());
    }
    box.CloseNow();
    EXPECT_FALSE(box.offen());
    EXPECT_FALSE(box.isVisible());
    EXPECT_FALSE(sanduhr());
}

TEST_F(KurzboxTest, SecondStartReplacesTextsAndRestartsTheCountdown)
{
    box.start("erst", "eins", 2, 3);
    box.start("dann", "zwei", 9, 5);
    EXPECT_EQ(box.titel(), "dann");
    EXPECT_EQ(box.text(), "zwei");
    EXPECT_EQ(box.symbol(), 9);
    EXPECT_EQ(box.intervall(), 5000);
    EXPECT_TRUE(box.timerLaeuft());
    // StartAndWait with 10 s sets a 10000 ms interval but returns at once.
    box.StartAndWait("warten", "bitte", 10);
    EXPECT_EQ(box.intervall(), 10000);
    EXPECT_TRUE(box.offen());   // returned at once
}

TEST_F(KurzboxTest, ClosesByItselfAndRestoresThePointer)
{
    // A 0.02 s countdown lets the timer close the notice inside the wait loop.
    box.start("kurz", "weg", 7, 0.02);
    EXPECT_TRUE(sanduhr());
    EXPECT_TRUE(warteBis([&] { return !box.offen(); }));
    EXPECT_FALSE(box.isVisible());
    EXPECT_FALSE(sanduhr());
    // A later start loads it again.
    box.start("wieder", "da", 7, 3);
    EXPECT_TRUE(box.isVisible());
}

TEST_F(KurzboxTest, IconsAndAnIndexOutOfRange)
{
    // Each index below kAnzahlSymbole has a picture, while 11 and -1 give null pictures and a
    // start with 11 still shows the notice.
    for (int i = 0; i < kurzbox::kAnzahlSymbole; ++i)
        EXPECT_FALSE(kurzbox::Symbol(i).isNull()) << i;
    EXPECT_TRUE(kurzbox::Symbol(11).isNull());
    EXPECT_TRUE(kurzbox::Symbol(-1).isNull());
    box.start("ohne", "Symbol", 11, 3);   // no crash, no picture
    EXPECT_TRUE(box.isVisible());
}

TEST(Platzierung, Rules)
{
    // A parent 1000 twips wide and a child 1400 wide: x = 0.
    EXPECT_EQ(InFormZentrierenTwips(1000, 600, 1400, 200), QPoint(0, 200));
    // Halves go to the even neighbour: 0.5 -> 0, 1.5 -> 2.
    EXPECT_EQ(InFormZentrierenTwips(1, 3, 0, 0), QPoint(0, 2));
    // Owner at left 100, width 5000, dialog 3000 wide: x = 1100.
    EXPECT_EQ(UeberFormZentrierenTwips(100, 50, 5000, 2000, 3000, 1000), QPoint(1100, 550));
    // Owner width 1000 and dialog width 3000 give x = (1000 - 3000) / 2 = -1000, limited to 0; y =
    // (1000 - 999) / 2 = 0.5, which rounds to the even 0.
    EXPECT_EQ(UeberFormZentrierenTwips(0, 0, 1000, 1000, 3000, 999), QPoint(0, 0));
    // On the screen: neither rounded nor limited.
    EXPECT_EQ(FormZentrierenTwips(1001, 500, 0, 1000), QPointF(500.5, -250));
}

TEST(Platzierung, Widgets)
{
    QMainWindow haupt;
    auto* mdi = new QMdiArea(&haupt);
    haupt.setCentralWidget(mdi);
    haupt.resize(800, 600);
    haupt.show();
    QApplication::processEvents();
    QWidget kind(mdi->viewport());
    kind.resize(200, 100);
    // Centring happens inside the MDI viewport of the main window, not inside the window itself.
    InFormZentrieren(&haupt, &kind);
    EXPECT_NEAR(kind.x(), (mdi->viewport()->width() - 200) / 2, 1);
    EXPECT_NEAR(kind.y(), (mdi->viewport()->height() - 100) / 2, 1);
    QWidget gross(mdi->viewport());
    gross.resize(2000, 2000);
    InFormZentrieren(&haupt, &gross);
    // A child larger than the viewport is placed at the origin.
    EXPECT_EQ(gross.pos(), QPoint(0, 0));
}

} // namespace
