// The exercise field window draws the bar it prepares: the default exercise of a new
// installation (one 4/4 bar of four quarters) from the shipped data, laid out on the notation
// picture, the window as wide as the layout asks, and the hit markers along the bar.
#include "../neue_installation.h"
#include "spielfeld_fakes.h"

#include "core/notenabstaende.h"
#include "core/pfade.h"
#include "exercise/bilder.h"
#include "exercise/notationview.h"
#include "exercise/spielfelddienste.h"
#include "exercise/spielform.h"
#include "localisation/translation_class.h"
#include "platform/paths.h"

#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace {

class SpielformNotation : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        altesProgramm = platform::programFolder();
        altesPfad = ProgrammPfad;
        altesNotentabelle = NotentabellePfad;
        const QString programm = neueinstallation::einrichten(tmp.path());
        ProgrammPfad = programm;
        NotentabellePfad = platform::resolveCi(programm, QStringLiteral("Daten/Notentabelle.Ini"));
        bilder.ladenAusProgrammOrdner();
        setBilderDienst(&bilder);
        texte.setPfad(platform::resolveCi(programm, QStringLiteral("Daten")) + QLatin1Char('/'));
        texte.setProjectNummer(2);
        texte.Neu_laden();
        setTCall(&texte);

        p.haupt.setAktSpielDatei(QStringLiteral("Start.VL1"));
        Spielfeld::Dienste d = p.dienste();
        d.umgebung = &umgebung;
        form = std::make_unique<Spielform>(d);
    }

    void TearDown() override
    {
        form.reset();
        setTCall(nullptr);
        setBilderDienst(nullptr);
        ProgrammPfad = altesPfad;
        NotentabellePfad = altesNotentabelle;
        platform::setProgramFolder(altesProgramm);
    }

    // The x positions (twips) of the bar's four quarters.
    std::vector<int> viertelX() const
    {
        std::vector<int> x;
        for (int tick = 0; tick < 48; tick += 12)
            x.push_back(form->notation().NotenX(tick));
        return x;
    }

    QTemporaryDir tmp;
    QString altesProgramm, altesPfad, altesNotentabelle;
    Bilder bilder;
    Translation_Class texte;
    KernUmgebung umgebung;
    Prueffeld p;
    std::unique_ptr<Spielform> form;
};

// Darkest pixel of a column band of the notation picture between two rows.
int dunkelstes(const QImage& bild, int x, int von, int bis)
{
    int minimum = 255;
    for (int dx = -3; dx <= 3; ++dx)
        for (int y = von; y < bis; ++y)
            if (x + dx >= 0 && x + dx < bild.width() && y >= 0 && y < bild.height())
                minimum = std::min(minimum, qGray(bild.pixel(x + dx, y)));
    return minimum;
}

} // namespace

TEST_F(SpielformNotation, TheDefaultExerciseShowsItsBarLaidOut)
{
    form->SpielMode();
    ASSERT_EQ(form->feld().AktuellerSpielMode, ModusNachspielen);
    ASSERT_EQ(form->feld().AktTaktDaten.Kennung, 75);

    NotationView& n = form->notation();
    const std::vector<int> x = viertelX();
    for (size_t i = 1; i < x.size(); ++i)
        EXPECT_GT(x[i], x[i - 1]) << "quarter " << i;
    EXPECT_GT(n.XPosition(24), n.XPosition(0));
    EXPECT_GT(n.XPosition(72), n.XPosition(48));
    // A short bar keeps the fixed picture width; the window follows it.
    EXPECT_EQ(n.bildBreite(), 7200);
    EXPECT_EQ(n.fensterBreite(), 7800);
    EXPECT_EQ(form->width(), NotationView::px(7800));
    // Nothing of the window lies outside it.
    EXPECT_LE(form->frmErgebnisse().geometry().right(), form->width());
    EXPECT_LE(form->frmErgebnisse().geometry().bottom(), form->height());
    EXPECT_LE(n.geometry().right(), form->width());

    // The grab of the window shows a dark notehead at every quarter (noteheads sit between the
    // staff lines, at the picture's own x plus the notation's left edge).
    const QImage bild = form->grab().toImage();
    const QString datei = QDir::temp().filePath(QStringLiteral("velmarind_spielform_notation.png"));
    bild.save(datei);
    for (int xi : x) {
        const int spalte = n.x() + NotationView::px(900 + xi + 120);
        EXPECT_LT(dunkelstes(bild, spalte, n.y() + 34, n.y() + 34 + 64), 80) << "x " << xi;
    }
}

TEST_F(SpielformNotation, HitMarkersSpreadAlongTheBar)
{
    form->SpielMode();
    NotationView& n = form->notation();
    Spielfeld& f = form->feld();
    // A lead-in pass (drawn below the picture), then the first scored pass, both on the quarters.
    int64_t beginn = 200;
    for (int durchgang = 0; durchgang < 2; ++durchgang) {
        f.Message(MeldungTaktbeginn, beginn);
        for (int t : {0, 500, 1000, 1500}) {
            f.Form_KeyDown('F', beginn + t);
            f.Form_KeyUp('F', beginn + t + 60);
        }
        f.Message(MeldungNaechsterDurchgang, beginn + 1500);
        beginn += 2000;
    }
    std::set<int> links;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(n.trefferSichtbar(i)) << i;
        const Treffermarker& m = f.trefferMarker(i);
        links.insert(m.links);
        // On a line inside the picture, under its note.
        EXPECT_LT(m.oben + NotationView::MarkerGroesse, NotationView::BildHoehe) << i;
        EXPECT_NEAR(m.links, 900 + n.NotenX(12 * i), 200) << i;
    }
    EXPECT_EQ(links.size(), 4u);

    const QImage bild = form->grab().toImage();
    bild.save(QDir::temp().filePath(QStringLiteral("velmarind_spielform_marker.png")));
    const int y = n.y() + NotationView::px(f.trefferMarker(0).oben + NotationView::MarkerGroesse / 2);
    for (int i = 0; i < 4; ++i) {
        const int x = n.x() + NotationView::px(f.trefferMarker(i).links + NotationView::MarkerGroesse / 2);
        EXPECT_NE(bild.pixel(x, y), qRgb(255, 255, 255)) << "marker " << i;
    }
}

TEST_F(SpielformNotation, StretchBarAndResultBoxesStayInsideTheWindow)
{
    umgebung.iniSchreiben(QStringLiteral("SpielfeldParameter"), QStringLiteral("ZeitFenster"), QStringLiteral("1"));
    form->SpielMode();
    ASSERT_FALSE(form->scrZeitdehnung().isHidden());
    const QRect fenster = form->rect();
    for (QWidget* w : {static_cast<QWidget*>(&form->scrZeitdehnung()), static_cast<QWidget*>(&form->lblTempo()),
                       static_cast<QWidget*>(&form->frmErgebnisse())})
        EXPECT_TRUE(fenster.contains(w->geometry())) << w->objectName().toStdString();
    EXPECT_FALSE(form->scrZeitdehnung().geometry().intersects(form->frmErgebnisse().geometry()));
    EXPECT_FALSE(form->scrZeitdehnung().geometry().intersects(form->notation().geometry()));
    form->grab().save(QDir::temp().filePath(QStringLiteral("velmarind_spielform_dehnung.png")));
}

TEST_F(SpielformNotation, EveryNextBarIsDrawnWithItsOwnLayout)
{
    form->SpielMode();
    for (int runde = 0; runde < 3; ++runde) {
        form->feld().Testen_Click();
        const TaktDaten& takt = form->feld().AktTaktDaten;
        NotenAbstandsListe liste;
        NotenAbstaendeBerechnen(takt, liste, takt.ZweiTakte, 9000);
        NotationLayout erwartet;
        erwartet.TaktAufBildschirmMalen(takt, liste, 1);
        const NotationView& n = form->notation();
        ASSERT_TRUE(n.layout().hatTakt());
        for (int tick = 0; tick <= takt.Laenge; ++tick)
            EXPECT_EQ(n.NotenX(tick), erwartet.NotenX(tick)) << "bar " << takt.Kennung << " tick " << tick;
        EXPECT_EQ(form->width(), NotationView::px(n.fensterBreite()));
    }
}
