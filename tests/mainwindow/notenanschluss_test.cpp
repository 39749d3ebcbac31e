// The main window reaches the real notation window: toolbar button 20 opens it as window 6,
// the close command closes it, and the bar list outlives it.
#include "bareditor/notenpreview.h"
#include "mdi_testumgebung.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>

namespace {

// The real notation child is built before the main window and handed to it through MdiDienste.
class NotenAnschlussTest : public MdiTest {
protected:
    mdi& mitNotenfenster()
    {
        NotenPreviewAnbindung an;
        an.Hinweis = [this](const QString&, const QString& t) { hinweise << t; };
        noten = std::make_unique<NotenPreviewKind>(
            [this]() -> NachbarUmgebung {
                // The child asks for its environment lazily; until the main window exists it gets
                // an empty NachbarUmgebung.
                return fenster ? NachbarUmgebung{fenster->bereich(), fenster.get()} : NachbarUmgebung{};
            },
            an);
        MdiDienste d;
        d.midi = midi.get();
        d.passwortOk = [] { return true; };
        d.netzkom = &netz;
        d.uebungsfeld = &feld;
        d.notenpreview = noten.get();
        fenster = std::make_unique<mdi>(d);
        fenster->laden();
        fenster->show();
        fenster->activateWindow();
        QApplication::setActiveWindow(fenster.get());
        QCoreApplication::processEvents();
        return *fenster;
    }
    void TearDown() override
    {
        noten.reset();
        // Kennungen is a static list, so it is zeroed between tests to keep identifiers from
        // leaking into the next one.
        NotenPreview::Kennungen().fill(0);
        MdiTest::TearDown();
    }

    std::unique_ptr<NotenPreviewKind> noten;
    QStringList hinweise;
};

} // namespace

TEST_F(NotenAnschlussTest, ToolbarButton20OpensTheNotationWindowAsWindow6)
{
    mdi& w = mitNotenfenster();
    // Only entry 1 holds 10001 at this point.
    EXPECT_TRUE(noten->KennungListe(1, 10001));
    EXPECT_FALSE(noten->KennungListe(101, 10001));
    EXPECT_FALSE(noten->IstOffen());

    QToolButton* knopf = w.ToolButton(20);
    ASSERT_NE(knopf, nullptr);
    ASSERT_TRUE(knopf->isEnabled());
    knopf->click();
    QCoreApplication::processEvents();

    ASSERT_NE(noten->fenster(), nullptr);
    EXPECT_EQ(w.bereich()->activeSubWindow(), noten->unterfenster());
    EXPECT_EQ(w.AktivesFenster(), 6);
    EXPECT_TRUE(noten->IstOffen());
    EXPECT_TRUE(noten->sichtbar());

    // The close command of the main window reaches the window; the list stays.
    w.ToolButton_Click(0);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Deleting the window frees the window object, but entry 1 of the static list still holds
    // 10001.
    EXPECT_EQ(noten->fenster(), nullptr);
    EXPECT_FALSE(noten->IstOffen());
    EXPECT_EQ(w.AktivesFenster(), 0);
    EXPECT_EQ(NotenPreview::Kennungen()[1], 10001);
}
