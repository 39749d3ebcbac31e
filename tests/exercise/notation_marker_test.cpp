// Hit markers on the notation picture: circles of one size, wide circles and the rectangles of
// held notes, checked by pixels of offscreen renders (written as PNG to <temp>/velmarind-notation/).
#include "spielfeld_fakes.h"

#include "exercise/notationview.h"
#include "exercise/spielform.h"
#include "notation_fixtures.h"
#include "platform/units.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

namespace {

QString ablage(const QString& datei)
{
    QDir ordner(QDir::temp().filePath(QStringLiteral("velmarind-notation")));
    ordner.mkpath(QStringLiteral("."));
    return ordner.filePath(datei);
}

bool gleich(const QImage& bild, int x, int y, const QColor& farbe)
{
    return bild.pixelColor(x, y).rgb() == farbe.rgb();
}

// Markers are drawn below the staff; this line has nothing else on it.
constexpr int32_t kZeile = 2490;
const QColor kGruen(0, 255, 0);

} // namespace

TEST(NotationMarker, WidthAndShapeAsGiven)
{
    struct Fall {
        const char* name;
        int32_t breite;
        bool rechteck;
        bool eckeGefuellt;  // the corners belong to the marker only for a rectangle
    };
    const Fall faelle[] = {
        {"kreis", 135, false, false},
        {"balken", 900, true, true},
        {"breiter_kreis", 900, false, false},
        {"kurzer_balken", 150, true, true},
    };
    for (const Fall& f : faelle) {
        NotationView view;
        const int32_t links = 1500;
        view.setTreffer(3, links, kZeile, f.breite, f.rechteck, kGruen);
        EXPECT_TRUE(view.trefferSichtbar(3));
        EXPECT_EQ(view.trefferBreite(3), f.breite) << f.name;
        EXPECT_EQ(view.trefferRechteck(3), f.rechteck) << f.name;

        const QImage bild = view.alsBild();
        bild.save(ablage(QStringLiteral("marker_%1.png").arg(QString::fromLatin1(f.name))));
        const int x0 = NotationView::px(links);
        const int b = NotationView::px(f.breite);
        const int h = NotationView::px(NotationView::MarkerGroesse);
        const int y0 = NotationView::px(kZeile);
        const int mitteY = y0 + h / 2;

        // The fill runs across the whole width on the middle row.
        for (int x = x0 + 2; x <= x0 + b - 3; ++x)
            ASSERT_TRUE(gleich(bild, x, mitteY, kGruen)) << f.name << " x " << x;
        // Outside the width the picture stays white.
        EXPECT_TRUE(gleich(bild, x0 - 2, mitteY, Qt::white)) << f.name;
        EXPECT_TRUE(gleich(bild, x0 + b + 1, mitteY, Qt::white)) << f.name;
        // Inner corner pixel: filled for a rectangle, outside the ellipse otherwise.
        EXPECT_EQ(gleich(bild, x0 + 1, y0 + 1, kGruen), f.eckeGefuellt) << f.name;
        EXPECT_EQ(gleich(bild, x0 + b - 2, y0 + h - 2, kGruen), f.eckeGefuellt) << f.name;
    }
}

TEST(NotationMarker, OldCallStillDrawsTheCircle)
{
    NotationView view;
    view.setTreffer(0, 900, kZeile, 900, true, kGruen);
    view.setTreffer(0, 900, kZeile, kGruen);  // a new hit on the same marker is a circle again
    EXPECT_EQ(view.trefferBreite(0), NotationView::MarkerGroesse);
    EXPECT_FALSE(view.trefferRechteck(0));
    const QImage bild = view.alsBild();
    const int x0 = NotationView::px(900);
    EXPECT_TRUE(gleich(bild, x0 + NotationView::px(NotationView::MarkerGroesse) + 1,
                       NotationView::px(kZeile) + 4, Qt::white));
}

TEST(NotationMarker, ZeroWidthAndBadIndexDrawNothing)
{
    NotationView view;
    view.setTreffer(-1, 900, kZeile, 900, true, kGruen);
    view.setTreffer(NotationView::AnzahlMarker, 900, kZeile, 900, true, kGruen);
    view.setTreffer(1, 900, kZeile, 0, true, kGruen);
    const QImage bild = view.alsBild();
    const int y = NotationView::px(kZeile) + 4;
    for (int x = NotationView::px(900) - 1; x <= NotationView::px(1800); ++x)
        ASSERT_TRUE(gleich(bild, x, y, Qt::white)) << x;
}

TEST(NotationMarker, HeldMidiNoteDrawsTheBarOfTheModel)
{
    Prueffeld p;
    p.umgebung.setze("SpielfeldParameter", "MitLänge", "1");
    p.fuenfTakte();
    Spielform form(p.dienste());
    form.SpielMode();
    // The marker grid comes from the laid-out bar.
    const TaktDaten takt = notation_fixtures::vierVierteltakt();
    NotenAbstandsListe liste;
    NotenAbstaendeBerechnen(takt, liste, takt.ZweiTakte, 9000);
    form.notation().layout() = NotationLayout(notation_fixtures::testKatalog(), notation_fixtures::testSilben());
    form.notation().TaktAufBildschirmMalen(takt, liste, 1);
    // A lead-in pass, then the first pass of the cycle on a visible line.
    form.Taktende(2, p.uhr.steady(2200));
    form.MidiSchuss(0, 60, 100, p.uhr.steady(2205));
    form.MidiSchuss(0, 60, 0, p.uhr.steady(2265));
    form.Taktende(1, p.uhr.steady(3700));
    form.Taktende(2, p.uhr.steady(4200));

    form.MidiSchuss(0, 60, 100, p.uhr.steady(4205));
    EXPECT_EQ(form.notation().trefferBreite(0), NotationView::MarkerGroesse);
    EXPECT_FALSE(form.notation().trefferRechteck(0));
    form.MidiSchuss(0, 60, 0, p.uhr.steady(4605));  // held for 400 ms

    const Treffermarker& m = form.feld().trefferMarker(0);
    ASSERT_EQ(m.form, int(Treffermarker::Rechteck));
    ASSERT_GT(m.breite, 600);
    EXPECT_TRUE(form.notation().trefferSichtbar(0));
    EXPECT_TRUE(form.notation().trefferRechteck(0));
    EXPECT_EQ(form.notation().trefferBreite(0), m.breite);

    const QImage bild = form.notation().alsBild();
    bild.save(ablage(QStringLiteral("marker_gehaltene_note.png")));
    ASSERT_LE(NotationView::px(m.oben + NotationView::MarkerGroesse), bild.height());
    ASSERT_LE(NotationView::px(m.links + m.breite), bild.width());
    const QColor farbe = bild.pixelColor(NotationView::px(m.links) + 2, NotationView::px(m.oben) + 4);
    EXPECT_EQ(farbe.rgb(), platform::bgrToColor(m.farbe).rgb());
    const int y = NotationView::px(m.oben) + 4;
    for (int x = NotationView::px(m.links) + 1; x <= NotationView::px(m.links + m.breite) - 2; ++x)
        ASSERT_EQ(bild.pixelColor(x, y).rgb(), farbe.rgb()) << x;
}
