// The notation window through its public operations, on a fake bar source and a 200 x 280 mm page.
#include "bareditor/notenpreview.h"
#include "notenzeichner_testbars.h"

#include <QCheckBox>
#include <QComboBox>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <memory>

namespace {

class NotenPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The id list is static and outlives every window, so it is cleared before and after each
        // test.
        NotenPreview::Kennungen().fill(0);
        // Spielname returns the member, so a test can change the exercise name between calls.
        NotenPreviewAnbindung an;
        an.TopIst = [this](int n) { aufrufe.push_back(QStringLiteral("TopIst %1").arg(n)); };
        an.TopWar = [this](int n) { aufrufe.push_back(QStringLiteral("TopWar %1").arg(n)); };
        an.Load_Click = [this] { aufrufe.push_back(QStringLiteral("Load_Click")); };
        an.Spielname = [this] { return spielname; };
        an.AktSpielDatei = [] { return QStringLiteral("Meine Übung.VL1"); };
        an.Hinweis = [this](const QString&, const QString& t) { hinweise.push_back(t); };
        fenster = std::make_unique<NotenPreview>(an);
        // The page is set before the drawing is prepared, and all line numbers below follow from
        // 200 x 280 mm.
        fenster->setSeite(200, 280);
        testbars::einrichten(fenster->zeichner(), bars);
    }
    void TearDown() override
    {
        fenster.reset();
        NotenPreview::Kennungen().fill(0);
    }

    void takte(int anzahl, int32_t id = testbars::kVierViertel)
    {
        for (int i = 1; i <= anzahl; ++i)
            fenster->KennungListe(i, id);
        // The 0 after the last bar ends the list.
        fenster->KennungListe(anzahl + 1, 0);
    }

    std::unique_ptr<NotenPreview> fenster;
    std::map<int32_t, TaktDaten> bars;
    QStringList aufrufe;
    QStringList hinweise;
    QString spielname = QStringLiteral("x");
};

} // namespace

TEST_F(NotenPreviewTest, EmptyListGivesOneDisabledPageWithTheTitleOnly)
{
    spielname.clear();
    fenster->Form_Load();
    // The window reports itself as window 6 before loading. With an empty exercise name, the
    // caption is the exercise file's name up to its dot.
    EXPECT_EQ(aufrufe, (QStringList{QStringLiteral("TopIst 6"), QStringLiteral("Load_Click")}));
    EXPECT_TRUE(fenster->IstOffen());
    EXPECT_EQ(fenster->caption(), QStringLiteral("Meine Übung"));
    EXPECT_EQ(fenster->Combo1->currentText(), QStringLiteral("100%"));
    ASSERT_EQ(fenster->Seite->count(), 1);
    EXPECT_EQ(fenster->Seite->itemText(0), QStringLiteral("1"));
    EXPECT_FALSE(fenster->Seite->isEnabled());
    EXPECT_TRUE(fenster->zeilen().empty());
    EXPECT_TRUE(fenster->titelGezeichnet());
}

TEST_F(NotenPreviewTest, At100PercentLinesStartAt40EveryFortyUnitsSixToAPage)
{
    takte(60); // five bars a line, six lines a page
    fenster->Form_Load();
    ASSERT_EQ(fenster->Seite->count(), 2);
    EXPECT_TRUE(fenster->Seite->isEnabled());
    EXPECT_EQ(fenster->Seite->itemText(1), QStringLiteral("2"));
    // Each page entry holds the number of its first bar, 31 on page 2. bis is one past a line's
    // last bar, so the last line of page 1 holds bars 26 to 30.
    EXPECT_EQ(fenster->Seite->itemData(1).toInt(), 31);
    std::vector<double> ys;
    for (const auto& z : fenster->zeilen())
        ys.push_back(z.y);
    EXPECT_EQ(ys, (std::vector<double>{40, 80, 120, 160, 200, 240}));
    EXPECT_EQ(fenster->zeilen().front().erster, 1);
    EXPECT_EQ(fenster->zeilen().back().bis, 31);
    EXPECT_TRUE(fenster->titelGezeichnet());
    // Page 2 starts with bar 31 and has no title.
    fenster->Seite->setCurrentIndex(1);
    EXPECT_EQ(fenster->zeilen().front().erster, 31);
    EXPECT_FALSE(fenster->titelGezeichnet());
}

TEST_F(NotenPreviewTest, LineStartAndStepFollowTheZoom)
{
    takte(99);
    fenster->Form_Load();
    struct Fall { int index; double erste, schritt; };
    // Zoom entries 0, 1, 3 and 4 give first lines at 60, 50, 30 and 20 with steps of 49, 45, 35
    // and 28.
    for (const Fall& f : {Fall{0, 60, 49}, Fall{1, 50, 45}, Fall{3, 30, 35}, Fall{4, 20, 28}}) {
        fenster->Combo1->setCurrentIndex(f.index);
        ASSERT_GE(fenster->zeilen().size(), 2u) << f.index;
        EXPECT_EQ(fenster->zeilen()[0].y, f.erste) << f.index;
        EXPECT_EQ(fenster->zeilen()[1].y - fenster->zeilen()[0].y, f.schritt) << f.index;
    }
}

TEST_F(NotenPreviewTest, EinzelnPutsFewerBarsOnALine)
{
    takte(20);
    fenster->Form_Load();
    EXPECT_EQ(fenster->zeilen().front().bis, 6);
    // einzeln shrinks the first line from bars 1 to 5 to bars 1 to 3.
    fenster->einzeln->setChecked(true);
    EXPECT_EQ(fenster->zeilen().front().bis, 4);
}

TEST_F(NotenPreviewTest, StemsCanOnlyBeClearedWhileSyllablesAreShown)
{
    fenster->Form_Load();
    EXPECT_TRUE(fenster->MitNoten->isChecked());
    // The stem box stays checked and locked until syllables are shown. Hiding the syllables checks
    // and locks it again and turns stems back on.
    EXPECT_FALSE(fenster->MitNoten->isEnabled());
    fenster->MitZaehlen->setChecked(true);
    EXPECT_TRUE(fenster->MitNoten->isEnabled());
    fenster->MitNoten->setChecked(false);
    EXPECT_FALSE(fenster->zeichner().optionen.mitHals);
    fenster->MitZaehlen->setChecked(false);
    EXPECT_TRUE(fenster->MitNoten->isChecked());
    EXPECT_FALSE(fenster->MitNoten->isEnabled());
    EXPECT_TRUE(fenster->zeichner().optionen.mitHals);
}

TEST_F(NotenPreviewTest, NarrowerThan6000TwipsIsWidenedBack)
{
    fenster->show();
    fenster->Form_Load();
    // A 200 px width is widened to 400 px, and the preview always stays 25 px narrower than the
    // window.
    fenster->resize(200, 600);
    EXPECT_EQ(fenster->width(), 400);
    EXPECT_EQ(fenster->Preview->width(), 400 - 25);
}

TEST_F(NotenPreviewTest, ListPositionsOutside0To100AreRefusedAndTheListOutlivesTheWindow)
{
    // Only positions 0 to 100 are accepted.
    EXPECT_FALSE(fenster->KennungListe(101, 5));
    EXPECT_FALSE(fenster->KennungListe(-1, 5));
    takte(3);
    fenster->Form_Load();
    fenster->close();
    EXPECT_FALSE(fenster->IstOffen());
    // Closing reports window 6 as gone. After the window is destroyed, the list still holds bar 3
    // and its ending 0.
    EXPECT_EQ(aufrufe.back(), QStringLiteral("TopWar 6"));
    fenster.reset();
    EXPECT_EQ(NotenPreview::Kennungen()[3], testbars::kVierViertel);
    EXPECT_EQ(NotenPreview::Kennungen()[4], 0);
}

TEST_F(NotenPreviewTest, ABarTooWideStepsTheZoomDownAndAtFiftyPercentStandsAlone)
{
    takte(3);
    // No bar fits a line at 100 %, so Form_Load steps the zoom down to " 75%".
    fenster->setSeite(60, 84); // 100 %: 45 units, too short for one bar; 75 %: 60 units
    fenster->Form_Load();
    EXPECT_EQ(fenster->Combo1->currentText(), QStringLiteral(" 75%"));
    ASSERT_FALSE(fenster->zeilen().empty());
    fenster->setSeite(30, 42); // even " 50%" gives 30 units
    // At " 50%" the line is still too short, and each bar then stands alone on its line.
    fenster->Combo1->setCurrentIndex(2);
    EXPECT_EQ(fenster->Combo1->currentText(), QStringLiteral(" 50%"));
    ASSERT_FALSE(fenster->zeilen().empty());
    EXPECT_EQ(fenster->zeilen().front().bis - fenster->zeilen().front().erster, 1);
}

TEST_F(NotenPreviewTest, SendeNachrichtTakesTheExerciseNameUpToItsDot)
{
    takte(2);
    fenster->Form_Load();
    // The caption is the exercise name up to its dot, trimmed, or the whole trimmed name when it
    // has no dot.
    spielname = QStringLiteral("Lied 4.VL1");
    fenster->SendeNachricht();
    EXPECT_EQ(fenster->caption(), QStringLiteral("Lied 4"));
    spielname = QStringLiteral("  ohne Punkt ");
    fenster->SendeNachricht();
    EXPECT_EQ(fenster->caption(), QStringLiteral("ohne Punkt"));
}

TEST_F(NotenPreviewTest, TestPageDrawsARowOfNotes)
{
    takte(2);
    fenster->Form_Load();
    fenster->ProbeseiteMalen();
    const QImage& b = fenster->Preview->bild;
    // Every second row and column is sampled, and a pixel darker than gray 100 counts as dark.
    // More than 200 such pixels show that notes were drawn.
    int dunkel = 0;
    for (int y = 0; y < b.height(); y += 2)
        for (int x = 0; x < b.width(); x += 2)
            dunkel += qGray(b.pixel(x, y)) < 100;
    EXPECT_GT(dunkel, 200);
}
