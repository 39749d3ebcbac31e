// Offscreen renders of the notation picture, checked by pixels at the note positions. The
// renders are written as PNG to <temp>/velmarind-notation/ for a look by eye.
#include "core/pfade.h"
#include "exercise/bilder.h"
#include "exercise/notationview.h"
#include "notation_fixtures.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using namespace notation_fixtures;

QString ablage(const QString& datei)
{
    QDir ordner(QDir::temp().filePath(QStringLiteral("velmarind-notation")));
    ordner.mkpath(QStringLiteral("."));
    return ordner.filePath(datei);
}

bool dunkel(const QImage& bild, int x, int y)
{
    const QColor c = bild.pixelColor(x, y);
    return c.lightness() < 110;
}

// Whether any pixel of the rectangle is dark.
bool dunkelIn(const QImage& bild, const QRect& r)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (dunkel(bild, x, y))
                return true;
    return false;
}

class NotationRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        bilder.laden(QStringLiteral(VELMARIND_SOURCE_DATA) + QStringLiteral("/Daten"));
        ASSERT_GT(bilder.anzahl(), 0) << "no notation pictures in data/Daten";
        // The shipped catalogue names the pictures.
        altKatalog = NotentabellePfad;
        NotentabellePfad = QStringLiteral(VELMARIND_SOURCE_DATA) + QStringLiteral("/Daten/Notentabelle.Ini");
    }
    void TearDown() override { NotentabellePfad = altKatalog; }

    QImage malen(NotationView& view, const TaktDaten& takt, int zaehlhilfe, const QString& datei)
    {
        NotenAbstandsListe liste;
        NotenAbstaendeBerechnen(takt, liste, takt.ZweiTakte, 9000);
        view.TaktAufBildschirmMalen(takt, liste, zaehlhilfe);
        QImage bild = view.alsBild();
        bild.save(ablage(datei));
        return bild;
    }

    // Centre of the note head of a picture note at tick with pitch step stufe (pixels).
    static QPoint kopfMitte(const NotationView& view, int tick, int stufe)
    {
        return QPoint(NotationView::px(900 + view.NotenX(tick)) + 10, 114 - 8 * stufe);
    }

    Bilder bilder;
    QString altKatalog;
};

TEST_F(NotationRender, VierVierteltaktMitSilbenStehtAufDenNoten)
{
    NotationView view(nullptr, &bilder);
    view.layout() = NotationLayout(&NotationLayout::artAusKatalog, testSilben());
    const TaktDaten takt = vierVierteltakt();
    const QImage bild = malen(view, takt, 2, QStringLiteral("notation_4_4.png"));
    ASSERT_EQ(bild.width(), 480); // 7200 twips
    ASSERT_EQ(bild.height(), NotationView::px(NotationView::BildHoehe));

    // Staff lines at 34..98, white between them away from the notes.
    for (int y : {34, 50, 66, 82, 98})
        EXPECT_TRUE(dunkel(bild, 300, y)) << y;
    EXPECT_FALSE(dunkel(bild, 300, 42));

    // Heads of the picture notes on their steps (dotted C on the ledger line, eighth E,
    // beamed E and G); the rest is drawn around the middle line.
    for (auto [tick, stufe] : {std::pair{0, 0}, {18, 2}, {24, 2}, {30, 4}}) {
        const QPoint k = kopfMitte(view, tick, stufe);
        EXPECT_TRUE(dunkelIn(bild, QRect(k.x() - 2, k.y() - 2, 5, 5))) << "head at tick " << tick;
        // Nothing left of the head on a free space row (the ledger line aside).
        EXPECT_FALSE(dunkel(bild, k.x() - 14, 58)) << "tick " << tick;
    }
    const QPoint pause = kopfMitte(view, 36, 2);
    EXPECT_TRUE(dunkelIn(bild, QRect(pause.x() - 6, 56, 14, 20)));

    // Ledger line under the C reaches left of the head; none under the E.
    const QPoint c = kopfMitte(view, 0, 0);
    EXPECT_TRUE(dunkelIn(bild, QRect(c.x() - 14, 113, 3, 2)));
    const QPoint e = kopfMitte(view, 18, 2);
    EXPECT_FALSE(dunkelIn(bild, QRect(e.x() - 14, 110, 3, 8)));

    // Stem of the first note above its head, beam between the beamed stems at row 38.
    EXPECT_TRUE(dunkelIn(bild, QRect(c.x() + 6, 70, 4, 2)));
    const int stiel1 = NotationView::px(1170 + view.NotenX(24));
    const int stiel2 = NotationView::px(1170 + view.NotenX(30));
    EXPECT_TRUE(dunkel(bild, (stiel1 + stiel2) / 2, 39));
    EXPECT_FALSE(dunkel(bild, (stiel1 + stiel2) / 2, 58));
    // The single eighth carries a flag right of its stem; the beamed ones do not.
    const int stielAchtel = NotationView::px(1170 + view.NotenX(18));
    EXPECT_TRUE(dunkelIn(bild, QRect(stielAchtel + 3, 56 - 16 + 4, 6, 24)));

    // Dot right of the dotted note's head.
    EXPECT_TRUE(dunkelIn(bild, QRect(c.x() + 12, c.y() - 6, 6, 6)));

    // One syllable under each picture note, starting at its head.
    ASSERT_EQ(view.layout().SilbenZahl(), 5);
    for (int tick : {0, 18, 24, 30, 36}) {
        const int x = NotationView::px(930 + view.NotenX(tick));
        EXPECT_TRUE(dunkelIn(bild, QRect(x, 126, 10, 12))) << "syllable at tick " << tick;
    }
    // Time signature 4 over 4 in front of the notes.
    EXPECT_TRUE(dunkelIn(bild, QRect(70, 38, 20, 24)));
    EXPECT_TRUE(dunkelIn(bild, QRect(70, 70, 20, 24)));
    // Repeat sign at the bar end.
    const int wdh = NotationView::px(view.layout().wiederholungLinks());
    EXPECT_TRUE(dunkelIn(bild, QRect(wdh + 16, 60, 6, 12)));
    EXPECT_FALSE(view.layout().mittelstrichSichtbar());
}

TEST_F(NotationRender, OhneZaehlhilfeKeineSilben)
{
    NotationView view(nullptr, &bilder);
    view.layout() = NotationLayout(&NotationLayout::artAusKatalog, testSilben());
    const QImage bild = malen(view, vierVierteltakt(), 1, QStringLiteral("notation_4_4_ohne.png"));
    EXPECT_EQ(view.layout().SilbenZahl(), 0);
    EXPECT_FALSE(dunkelIn(bild, QRect(100, 124, 300, 20)));
}

TEST_F(NotationRender, SechsAchtelUndZweiTakte)
{
    NotationView view(nullptr, &bilder);
    view.layout() = NotationLayout(&NotationLayout::artAusKatalog, testSilben());
    const QImage sechs = malen(view, sechsAchteltakt(), 2, QStringLiteral("notation_6_8.png"));
    EXPECT_EQ(view.layout().taktOben(), QStringLiteral("6"));
    EXPECT_EQ(view.layout().taktUnten(), QStringLiteral("8"));
    for (int tick : {0, 6, 12, 18, 24, 30}) {
        const QPoint k = kopfMitte(view, tick, 2);
        EXPECT_TRUE(dunkelIn(sechs, QRect(k.x() - 2, k.y() - 2, 5, 5))) << tick;
    }
    // Beam over the first three eighths, a gap before the second group.
    const int a = NotationView::px(1170 + view.NotenX(0));
    const int b = NotationView::px(1170 + view.NotenX(12));
    const int c = NotationView::px(1170 + view.NotenX(18));
    EXPECT_TRUE(dunkel(sechs, (a + b) / 2, 39));
    EXPECT_FALSE(dunkel(sechs, (b + c) / 2, 39));

    const QImage zwei = malen(view, zweiTakte(), 2, QStringLiteral("notation_zwei_takte.png"));
    EXPECT_EQ(view.layout().taktOben(), QStringLiteral("4"));
    ASSERT_TRUE(view.layout().mittelstrichSichtbar());
    const int mitte = NotationView::px(view.layout().mittelstrichLinks());
    EXPECT_TRUE(dunkel(zwei, mitte, 58));
    EXPECT_TRUE(dunkel(zwei, mitte + 1, 90));
    // Both halves count alike: the first note of each half is "1".
    ASSERT_GE(view.layout().SilbenZahl(), 2);
    EXPECT_EQ(view.layout().silben().front().text, QStringLiteral("1"));
}

TEST_F(NotationRender, MarkerUndEinserLiegenUeberDerNote)
{
    NotationView view(nullptr, &bilder);
    view.layout() = NotationLayout(&NotationLayout::artAusKatalog, testSilben());
    malen(view, vierVierteltakt(), 2, QStringLiteral("notation_marker_leer.png"));
    // A perfect hit on the note at tick 24 (48 on the hit grid) on the first marker line.
    view.setTreffer(0, 60 + view.XPosition(48), 2250, QColor(0, 255, 0));
    view.EinserZeigen(view.XPosition(0));
    const QImage bild = view.alsBild();
    bild.save(ablage(QStringLiteral("notation_marker.png")));
    const QPoint kopf = kopfMitte(view, 24, 2);
    const QColor mitte = bild.pixelColor(kopf.x(), 150 + 4);
    EXPECT_EQ(mitte, QColor(0, 255, 0)) << "marker centred under the head";
    EXPECT_NE(bild.pixelColor(NotationView::px(view.XPosition(0)) + 10, 40), QColor(Qt::white));

    view.alle_treffer_loeschen();
    view.EinserVerbergen();
    const QImage leer = view.alsBild();
    EXPECT_EQ(leer.pixelColor(kopf.x(), 154), QColor(Qt::white));
}

TEST_F(NotationRender, DasFensterZeigtDasselbeWieDasBildUndNimmtDieBildbreite)
{
    NotationView view(nullptr, &bilder);
    view.layout() = NotationLayout(&NotationLayout::artAusKatalog, testSilben());
    const QImage bild = malen(view, zweiTakte(), 2, QStringLiteral("notation_fenster.png"));
    EXPECT_EQ(view.size(), QSize(NotationView::px(view.bildBreite()), NotationView::px(NotationView::BildHoehe)));
    EXPECT_GT(view.bildBreite(), 7200);
    const QImage fenster = view.grab().toImage().convertToFormat(bild.format());
    ASSERT_EQ(fenster.size(), bild.size());
    EXPECT_EQ(fenster, bild);
}

TEST_F(NotationRender, VorschauEinesTaktes)
{
    const QImage v = NotationView::vorschau(vierVierteltakt(), bilder);
    v.save(ablage(QStringLiteral("notation_vorschau.png")));
    ASSERT_EQ(v.size(), QSize(179, 49));
    for (int y : {12, 17, 22, 27, 32})
        EXPECT_EQ(v.pixelColor(100, y), QColor(Qt::black)) << y;
    EXPECT_EQ(v.pixelColor(100, 40), QColor(Qt::white));
    // The notes lie between the clef and the repeat sign, not beyond the picture.
    EXPECT_TRUE(dunkelIn(v, QRect(35, 24, 110, 20)));
    EXPECT_FALSE(dunkelIn(v, QRect(170, 0, 9, 11)));
}

} // namespace
