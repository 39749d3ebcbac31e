// The bar editor window offscreen, through its controls: keys, grid clicks, the pointer drag,
// the kind list's click and double click, meter changes, the palette and the save state.
#include "bareditor/takthersteller.h"
#include "mainwindow/fensterberichte.h"
#include "platform/units.h"
#include "takthersteller_testumgebung.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolButton>

namespace {

// Mouse, keys and waiting without the Qt test library.
void maus(QWidget* w, QEvent::Type typ, QPoint p, Qt::MouseButtons gedrueckt)
{
    // Moves carry NoButton as the event's own button, while presses and releases carry LeftButton.
    // The held-button state comes from the caller, so a move during a drag reports the left button
    // still down.
    QMouseEvent e(typ, QPointF(p), w->mapToGlobal(QPointF(p)), typ == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  gedrueckt, Qt::NoModifier);
    // sendEvent delivers the event synchronously, so the widget has handled it before maus returns
    // and no event loop has to run.
    QApplication::sendEvent(w, &e);
}
// A press holds the left button, a move keeps it held so that it counts as a drag, and a release
// reports no button held.
void druecken(QWidget* w, QPoint p) { maus(w, QEvent::MouseButtonPress, p, Qt::LeftButton); }
void ziehen(QWidget* w, QPoint p) { maus(w, QEvent::MouseMove, p, Qt::LeftButton); }
void loslassen(QWidget* w, QPoint p) { maus(w, QEvent::MouseButtonRelease, p, Qt::NoButton); }
void mausKlick(QWidget* w, QPoint p)
{
    druecken(w, p);
    loslassen(w, p);
}
// Press, release, double click, release is the order in which Qt delivers a real double click, so
// the widget first sees an ordinary single click.
void doppelKlick(QWidget* w, QPoint p)
{
    mausKlick(w, p);
    maus(w, QEvent::MouseButtonDblClick, p, Qt::LeftButton);
    loslassen(w, p);
}
// Spins the event loop for ms milliseconds, at most 10 ms per round, so that timers in the window,
// such as the delayed preview, can fire.
void warten(int ms)
{
    QElapsedTimer uhr;
    uhr.start();
    while (uhr.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}
// Press and release go straight to w, whatever widget has the focus.
void tasteAn(QWidget* w, int key, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QKeyEvent an(QEvent::KeyPress, key, mod);
    QApplication::sendEvent(w, &an);
    QKeyEvent ab(QEvent::KeyRelease, key, mod);
    QApplication::sendEvent(w, &ab);
}

class Fenster : public TaktherstellerTest {
protected:
    void SetUp() override
    {
        einrichten(QStringLiteral("fenster.ini"));
        // The window's save switch is routed into sichern, so the tests can read the last state
        // the window reported.
        f = std::make_unique<TaktherstellerFenster>();
        f->SichernFreigeben = [this](bool an) { sichern = an; };
        f->reset_Click();
        f->show();
        // The second reset_Click runs after the loading preview has appeared, and the first test
        // expects an empty bar, so each test starts from that cleared state.
        warten(250);   // the preview of the first kind, from loading
        f->reset_Click();
    }
    void TearDown() override
    {
        // The window is destroyed before the base fixture tears down what einrichten set up.
        f.reset();
        TaktherstellerTest::TearDown();
    }

    TaktherstellerModell& m() { return f->modell(); }
    // Test coordinates are written in twips, and the widgets receive pixels.
    static QPoint px(int x, int y) { return QPoint(platform::twipsToPixels(x), platform::twipsToPixels(y)); }
    void klick(int x, int y) { mausKlick(f->Anzeige(), px(x, y)); }
    // Keys go to the kind list, and the window handles them there.
    void taste(int key, Qt::KeyboardModifiers mod = Qt::NoModifier) { tasteAn(f->List2(), key, mod); }
    // Counts only the confirmed bar. A preview changes ArbeitsTakt but not this count.
    int belegt() const { return f->modell().BestaetigterTakt.benutzteElemente(); }

    std::unique_ptr<TaktherstellerFenster> f;
};

TEST_F(Fenster, LoadsAsAnEmptyFourFourBarWithQuarterLengthAndPitchE)
{
    // A 4/4 bar is 48 ticks, so a quarter is 12 ticks.
    EXPECT_EQ(m().Taktlaenge(), 48);
    EXPECT_EQ(f->HScroll1(), 12);
    EXPECT_EQ(f->TonHoehe()->currentText(), QStringLiteral("E"));
    EXPECT_EQ(m().Tonhoehenstufe, 2);
    EXPECT_EQ(f->zeigerLinks(), -30);
    EXPECT_EQ(f->cmbTypWahl()->count(), 7);
    EXPECT_EQ(f->size(), QSize(605, 348));
    EXPECT_FALSE(sichern);
}

TEST_F(Fenster, LengthKeysAndKeypad)
{
    struct Fall {
        int key;
        Qt::KeyboardModifiers mod;
        int laenge;
    };
    // Each row starts from the length the row before it left. For example, keypad plus after
    // keypad asterisk's 12 gives 24, and keypad slash then gives 12.
    const Fall faelle[] = {{Qt::Key_G, {}, 48},        {Qt::Key_H, {}, 24},
                           {Qt::Key_V, {}, 12},        {Qt::Key_A, {}, 6},
                           {Qt::Key_V, {}, 12},        {Qt::Key_S, {}, 6},
                           {Qt::Key_Asterisk, Qt::KeypadModifier, 12},
                           {Qt::Key_Plus, Qt::KeypadModifier, 24},
                           {Qt::Key_Slash, Qt::KeypadModifier, 12},
                           {Qt::Key_Minus, Qt::KeypadModifier, 6}};
    for (const Fall& c : faelle) {
        taste(c.key, c.mod);
        EXPECT_EQ(f->HScroll1(), c.laenge) << c.key;
        EXPECT_EQ(m().AktLaenge, c.laenge) << c.key;
    }
    // The final length of 6 is shown with a leading space.
    EXPECT_EQ(f->LaengenDarstellung()->text(), QStringLiteral(" 1/8"));
}

TEST_F(Fenster, TypeKeysSwitchTheListAndTheKindsFollow)
{
    // P selects entry 1 of the type list, whose only kind is 1004. N returns to entry 0, where
    // kind 4 comes first. Entry 6 disables both the kind list and the palette button.
    taste(Qt::Key_P);
    EXPECT_EQ(f->cmbTypWahl()->currentIndex(), 1);
    ASSERT_EQ(f->List2()->count(), 1);
    EXPECT_EQ(m().GewaehlteArt, 1004);
    taste(Qt::Key_N);
    EXPECT_EQ(f->cmbTypWahl()->currentIndex(), 0);
    EXPECT_EQ(m().KindListe.front().id, 4);
    f->cmbTypWahl()->setCurrentIndex(6);
    EXPECT_FALSE(f->List2()->isEnabled());
    EXPECT_FALSE(f->drop()->isEnabled());
}

TEST_F(Fenster, UpDownAndDeleteKeys)
{
    ASSERT_GE(f->List2()->count(), 2);   // two quarter kinds
    // Up and Down sent to the focused scroll bar still move the kind list's current row.
    f->HScroll2()->setFocus();
    tasteAn(f->HScroll2(), Qt::Key_Down);
    EXPECT_EQ(f->List2()->currentRow(), 1);
    tasteAn(f->HScroll2(), Qt::Key_Up);
    EXPECT_EQ(f->List2()->currentRow(), 0);

    // 1500 twips at 120 twips a tick is tick 12.5, so the note lands at tick 12.
    klick(1500, 500);
    ASSERT_EQ(belegt(), 1);
    // The element is selected directly through the model before Delete is pressed.
    m().AuswahlNr = 1;
    taste(Qt::Key_Delete);
    EXPECT_EQ(belegt(), 0);
}

TEST_F(Fenster, ClickInTheUpperGridInsertsInTheStripOnlyMovesTheCursor)
{
    // y 500 lies in the upper grid. There a click inserts at the clicked tick with the current
    // length, here 12, and leaves the cursor at 0.
    klick(1500, 500);
    ASSERT_EQ(belegt(), 1);
    const TaktElement& e = m().BestaetigterTakt.Element[1];
    EXPECT_EQ(e.Pos, 12);
    EXPECT_EQ(e.Lang, 12);
    EXPECT_EQ(f->pos(), 0);
    EXPECT_EQ(f->zeigerLinks(), -30);

    f->reset_Click();
    // y 1500 lies in the cursor strip. There the click moves the cursor to tick 12 and inserts
    // nothing. The pointer's left edge becomes 12 * 120 - 30 = 1410 twips.
    klick(1500, 1500);
    EXPECT_EQ(belegt(), 0);
    EXPECT_EQ(f->pos(), 12);
    EXPECT_EQ(f->zeigerLinks(), 1410);
}

TEST_F(Fenster, PointerDragStopsAtTickFortyEight)
{
    QWidget* a = f->Anzeige();
    // The drag runs 8000 twips to the right, far past the bar's end. The pointer stops at 48 * 120
    // - 30 = 5730 twips, and on release the cursor and the insertion point are tick 48.
    druecken(a, px(90, 1600));
    ziehen(a, px(90 + 8000, 1600));
    EXPECT_EQ(f->zeigerLinks(), 5730);
    loslassen(a, px(90 + 8000, 1600));
    EXPECT_EQ(f->pos(), 48);
    EXPECT_EQ(m().EinfuegePos, 48);
}

TEST_F(Fenster, SingleClickPreviewsAfterAFifthDoubleClickInsertsOnce)
{
    QListWidget* l = f->List2();
    const QPoint mitte = l->visualItemRect(l->item(0)).center();
    // A single click only starts a delay. The preview reaches ArbeitsTakt some time within 350 ms
    // and never reaches the confirmed bar.
    mausKlick(l->viewport(), mitte);
    EXPECT_EQ(m().ArbeitsTakt.benutzteElemente(), 0);   // not yet
    warten(350);
    EXPECT_EQ(m().ArbeitsTakt.benutzteElemente(), 1);   // previewed
    EXPECT_EQ(belegt(), 0);

    f->reset_Click();
    // A double click inserts once. The preview still pending from its first click must not fire
    // afterward, so both bars stay equal with one element.
    doppelKlick(l->viewport(), mitte);
    EXPECT_EQ(belegt(), 1);
    warten(350);
    EXPECT_EQ(belegt(), 1);
    EXPECT_EQ(m().ArbeitsTakt, m().BestaetigterTakt);   // no preview after it
    EXPECT_EQ(m().ArbeitsTakt.benutzteElemente(), 1);
}

TEST_F(Fenster, ThreeFourTrimsEveryKindOfElement)
{
    // t * 120 + 60 is the middle of tick t's 120-twip cell. The four quarters fill the whole 4/4
    // bar.
    for (int t : {0, 12, 24, 36})
        klick(t * 120 + 60, 500);
    ASSERT_EQ(belegt(), 4);
    // A type-2 kind is set through the model at tick 40, inside the last quarter, which makes five
    // elements.
    m().AktTyp = 2;
    m().GewaehlteArt = 2004;
    m().EinfuegePos = 40;
    m().ElementSetzen();
    ASSERT_EQ(belegt(), 5);
    EXPECT_TRUE(sichern);
    // A numerator of 3 cuts the bar to 36 ticks. The elements at ticks 36 and 40 are removed, the
    // remaining three are numbered 1 to 3, and the cursor is moved to 36.
    f->HScroll2()->setValue(3);
    EXPECT_EQ(m().Taktlaenge(), 36);
    ASSERT_EQ(belegt(), 3);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(m().BestaetigterTakt.Element[size_t(i)].Nr, i);
    EXPECT_EQ(f->pos(), 36);
    EXPECT_TRUE(m().VollBelegt);
}

TEST_F(Fenster, DenominatorSwitchKeepsTheNumerator)
{
    // A denominator value of 2 means eighths of 6 ticks, so 4/8 is 24 ticks and 10/8 is 60 ticks.
    f->HScroll3()->setValue(2);
    EXPECT_EQ(m().Taktlaenge(), 24);   // 4/8
    f->HScroll2()->setValue(10);
    EXPECT_EQ(m().Taktlaenge(), 60);
    // Switching to quarters pulls the numerator from 10 down to the new maximum of 8, giving 8 *
    // 12 = 96 ticks. Switching back to eighths keeps 8, giving 48 ticks.
    f->HScroll3()->setValue(1);
    EXPECT_EQ(f->HScroll2()->value(), 8);
    EXPECT_EQ(f->HScroll2()->maximum(), 8);
    EXPECT_EQ(m().Taktlaenge(), 96);
    f->HScroll3()->setValue(2);
    EXPECT_EQ(f->HScroll2()->value(), 8);
    EXPECT_EQ(m().Taktlaenge(), 48);
    EXPECT_EQ(f->taktUnten(), QStringLiteral("8"));
}

TEST_F(Fenster, TwoBarOptionOnlyForEvenNumerators)
{
    // An odd numerator leaves the two-bar option unchecked and disabled.
    f->HScroll2()->setValue(5);
    EXPECT_FALSE(f->ZweiTakte()->isEnabled());
    EXPECT_FALSE(f->ZweiTakte()->isChecked());
    EXPECT_EQ(f->FensterScroll()->maximum(), 1);

    f->HScroll3()->setValue(2);
    f->HScroll2()->setValue(6);
    ASSERT_TRUE(f->ZweiTakte()->isEnabled());
    // A checked 6/8 is shown as 3/8 over the same 36 ticks.
    f->ZweiTakte()->click();
    EXPECT_TRUE(f->ZweiTakte()->isChecked());
    EXPECT_EQ(f->taktOben(), QStringLiteral("3"));
    EXPECT_EQ(f->taktUnten(), QStringLiteral("8"));
    EXPECT_EQ(m().Taktlaenge(), 36);

    // zaehlerX is 0 for 8/4 and -60 for 12/8.
    f->HScroll3()->setValue(1);
    f->HScroll2()->setValue(8);
    EXPECT_EQ(f->zaehlerX(), 0);
    f->HScroll3()->setValue(2);
    f->HScroll2()->setValue(12);
    EXPECT_EQ(f->zaehlerX(), -60);
}

TEST_F(Fenster, PaletteAndHalvingSnapToExistingLengths)
{
    f->drop()->click();
    EXPECT_TRUE(f->wahlbox()->isVisible());
    // 18 is not offered here and is taken as 24. Halving goes 24, 12, 6 and then stays at 6, and
    // doubling 6 gives 12.
    f->tonlang(8)->click();   // dotted quarter, 18
    EXPECT_FALSE(f->wahlbox()->isVisible());
    EXPECT_EQ(f->HScroll1(), 24);
    f->durch2()->click();
    EXPECT_EQ(f->HScroll1(), 12);
    f->durch2()->click();
    EXPECT_EQ(f->HScroll1(), 6);
    f->durch2()->click();
    EXPECT_EQ(f->HScroll1(), 6);
    f->mal2()->click();
    EXPECT_EQ(f->HScroll1(), 12);
    f->drop()->click();
    // Palette entry 14 leaves the length at 12 and still closes the palette.
    f->tonlang(14)->click();
    EXPECT_EQ(f->HScroll1(), 12);
    EXPECT_FALSE(f->wahlbox()->isVisible());
}

TEST_F(Fenster, PitchBoxKeepsTheLastStepForUnknownText)
{
    f->TonHoehe()->setCurrentIndex(4);
    EXPECT_EQ(m().Tonhoehenstufe, 4);
    // Text that is not a pitch name leaves the step unchanged. Lowercase "d" is read as step 1,
    // one below E's step 2.
    f->TonHoehe()->setEditText(QStringLiteral("X"));
    EXPECT_EQ(m().Tonhoehenstufe, 4);
    f->TonHoehe()->setEditText(QStringLiteral("d"));
    EXPECT_EQ(m().Tonhoehenstufe, 1);
}

TEST_F(Fenster, PitchDragChangesTheStepAndTheNextInsertionKeepsIt)
{
    f->cmbTypWahl()->setCurrentIndex(2);
    // Entry 2 is the picture type. The wait lets the preview of its first kind finish before the
    // click.
    warten(250);
    klick(60, 500);   // picture note at tick 0, step E
    ASSERT_EQ(belegt(), 1);
    const taktzeichnung::Eintrag* bild = nullptr;
    // The drawing tags each element's picture with its number. Its place is in twips, which is why
    // px is applied below.
    for (const auto& e : f->bild().gitter.eintraege)
        if (e.tag == 1)
            bild = &e;
    ASSERT_TRUE(bild);
    const QPoint griff = bild->ort.topLeft() + QPoint(60, 150);
    QWidget* a = f->Anzeige();
    druecken(a, px(griff.x(), griff.y()));
    EXPECT_TRUE(f->mausNoteSichtbar());
    // 150 twips up is two steps here, from E to G.
    const QPoint ziel = px(griff.x(), griff.y() - 150);   // two steps up
    ziehen(a, ziel);
    EXPECT_EQ(f->mausNote(), QLatin1Char('G'));
    loslassen(a, ziel);
    EXPECT_FALSE(f->mausNoteSichtbar());
    EXPECT_EQ(m().ArbeitsTakt.Element[1].Tonhoehe, 4);
    EXPECT_EQ(m().AuswahlNr, 0);   // a drag that changed the step does not select

    f->cmbTypWahl()->setCurrentIndex(0);
    // After the drag, an insertion of another type uses step 4.
    klick(1500, 500);
    EXPECT_EQ(m().BestaetigterTakt.Element[1].Tonhoehe, 4);
}

TEST_F(Fenster, ClickOnAPictureOrLengthBarSelectsIt)
{
    klick(1500, 500);
    // 1530 twips lies inside the note at tick 12, and y 1320 is on its length bar, so this click
    // selects element 1.
    klick(1500 + 30, 1320);   // its length bar
    EXPECT_EQ(m().AuswahlNr, 1);
}

TEST_F(Fenster, ActivationWithGapsDisablesSave)
{
    sichern = true;
    // On activation the save switch is recomputed from the bar. It is off while the bar has gaps
    // and on once four quarters fill it.
    f->aktiviert();
    EXPECT_FALSE(sichern);
    for (int t : {0, 12, 24, 36})
        klick(t * 120 + 60, 500);
    f->aktiviert();
    EXPECT_TRUE(sichern);
}

} // namespace

namespace {

// The main window's side: what the editor reports and when the save command changes.
class Berichte final : public Fensterberichte {
public:
    // Both reports are recorded in the order they arrive, so the test can compare their positions.
    void TopIst(int fenster) override { log << QStringLiteral("TopIst %1").arg(fenster); }
    void TopWar(int fenster) override { log << QStringLiteral("TopWar %1").arg(fenster); }
    QStringList log;
};

TEST_F(TaktherstellerTest, MdiChildReportsItselfAndDisablesSaveAfterItsActivation)
{
    QMdiArea bereich;
    bereich.resize(700, 450);
    bereich.show();
    Berichte berichte;
    // The editor asks for the MDI area and the report receiver only when it needs them. Its save
    // callback writes into the same log as the reports.
    Takthersteller editor([&] { return NachbarUmgebung{&bereich, &berichte}; },
                          [&](bool an) { berichte.log << QStringLiteral("Sichern %1").arg(an); });
    editor.zeigen();
    editor.reset_Click();
    ASSERT_TRUE(editor.unterfenster());
    EXPECT_EQ(editor.unterfenster()->size(), editor.unterfenster()->minimumSize());
    EXPECT_FALSE(editor.unterfenster()->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(editor.unterfenster()->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    const int ist = int(berichte.log.indexOf(QStringLiteral("TopIst 3")));
    ASSERT_GE(ist, 0);
    // The save command must be switched off after the editor reports itself as window 3, not only
    // before.
    EXPECT_EQ(berichte.log.indexOf(QStringLiteral("Sichern 0"), ist) > ist, true) << berichte.log.join(u", ").toStdString();

    editor.entladen();
    // entladen leaves the subwindow for deferred deletion. Flushing DeferredDelete destroys it,
    // which must produce TopWar 3 and leave no window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(berichte.log.contains(QStringLiteral("TopWar 3")));
    EXPECT_FALSE(editor.fenster());
}

} // namespace
