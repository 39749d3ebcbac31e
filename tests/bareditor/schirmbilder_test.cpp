// Pictures of the bar editor for a person to look at, with the shipped catalogue and pictures:
// written only when VELMARIND_SCHIRMBILDER names a folder (run under Xvfb with
// QT_QPA_PLATFORM=xcb for the real look). Otherwise skipped.
#include "bareditor/takthersteller.h"
#include "core/pfade.h"
#include "localisation/translation_class.h"
#include "platform/paths.h"
#include "platform/units.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Runs the Qt event loop for at least ms milliseconds, in slices of at most 10 ms, so that layout
// and painting happen before a grab. The test thread stays blocked for the whole time.
void warten(int ms)
{
    QElapsedTimer uhr;
    uhr.start();
    while (uhr.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Builds a temporary program folder holding copies of the data files, points the global paths and
// the translations at it, shows an MDI area and opens the bar editor inside it. TearDown undoes
// the global settings.
class Schirmbilder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ziel = qEnvironmentVariable("VELMARIND_SCHIRMBILDER");
        // Without a target folder the whole test is skipped, so normal runs write no pictures.
        if (ziel.isEmpty())
            GTEST_SKIP() << "VELMARIND_SCHIRMBILDER not set";
        QDir().mkpath(ziel);
        const QString programm = tmp.path() + QStringLiteral("/");
        QDir().mkpath(programm + QStringLiteral("Daten"));
        const QDir quelle(QStringLiteral(VELMARIND_SOURCE_DATA "/Daten"));
        // Only plain files are copied; subfolders of the data folder are left out.
        for (const QString& name : quelle.entryList(QDir::Files))
            QFile::copy(quelle.filePath(name), programm + QStringLiteral("Daten/") + name);
        platform::setProgramFolder(programm);
        ProgrammPfad = programm;
        NotentabellePfad.clear();
        // The translations load from the copied folder. setTCall installs them globally, and
        // TearDown removes them again.
        texte.setPfad(programm + QStringLiteral("Daten/"));
        texte.setProjectNummer(2);
        texte.Neu_laden();
        setTCall(&texte);
        bereich.resize(640, 420);
        bereich.show();
        // The editor's callback hands back the MDI area as its neighbour environment.
        editor = std::make_unique<Takthersteller>([this] { return NachbarUmgebung{&bereich, nullptr}; });
        editor->zeigen();
        editor->reset_Click();
        f = editor->fenster();
        // Gives the shown window time to lay out and paint before the first picture.
        warten(300);
    }
    void TearDown() override
    {
        // The editor is destroyed first, before the translations and the paths it may use are
        // cleared.
        editor.reset();
        setTCall(nullptr);
        ProgrammPfad.clear();
        NotentabellePfad.clear();
        platform::setProgramFolder(QString());
    }

    // Puts an element into the window's own model the same way a grid click does.
    void setzen(int typ, int art, int pos, int laenge)
    {
        TaktherstellerModell& m = f->modell();
        m.AktTyp = typ;
        m.GewaehlteArt = art;
        m.AktLaenge = laenge;
        m.EinfuegePos = pos;
        m.ElementSetzen();
    }
    // Waits briefly so pending paints land, then grabs the whole MDI area and expects the PNG to
    // be written.
    void speichern(const char* name)
    {
        warten(50);
        EXPECT_TRUE(bereich.grab().save(ziel + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")));
    }

    QString ziel;
    QTemporaryDir tmp;
    Translation_Class texte;
    QMdiArea bereich;
    std::unique_ptr<Takthersteller> editor;
    TaktherstellerFenster* f = nullptr;
};

TEST_F(Schirmbilder, EditorStates)
{
    f->modell().KindListe.clear();
    speichern("takt-leer-4-4");

    // Beamed eighths, a quarter tied to the next, a triplet.
    setzen(0, 7, 0, 6);
    setzen(0, 8, 6, 6);
    setzen(3, 3006, 0, 6);
    setzen(0, 4, 12, 12);
    setzen(0, 4, 24, 12);
    setzen(6, 6001, 12, 12);
    setzen(0, 15, 36, 4);
    setzen(0, 16, 40, 4);
    setzen(0, 17, 44, 4);
    setzen(3, 3004, 36, 4);
    setzen(3, 3004, 40, 4);
    setzen(5, 5301, 36, 8);
    // The model was changed directly, so the list is redrawn before checking that the insertions
    // fill the bar.
    f->ListeZeichnen();
    EXPECT_TRUE(f->modell().VollBelegt);
    speichern("takt-voll-4-4");

    // Drag the first head up two steps and look while the letter shows.
    const taktzeichnung::Eintrag* kopf = nullptr;
    // Takes the first picture entry of the grid list; the loop keeps the first match and ignores
    // later ones.
    for (const auto& e : f->bild().gitter.eintraege)
        if (e.art == taktzeichnung::Eintrag::Bild && !kopf)
            kopf = &e;
    ASSERT_TRUE(kopf);
    // The grab point lies 100 twips right of and 400 twips below the picture's top-left, converted
    // to pixels.
    const QPoint griff(platform::twipsToPixels(kopf->ort.left() + 100), platform::twipsToPixels(kopf->ort.top() + 400));
    QWidget* a = f->Anzeige();
    QMouseEvent an(QEvent::MouseButtonPress, QPointF(griff), a->mapToGlobal(QPointF(griff)), Qt::LeftButton,
                   Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(a, &an);
    // A move of 10 pixels up with the left button held, sent between the press and the release,
    // makes it a drag; the picture in between shows the drag still running.
    const QPoint weiter = griff - QPoint(0, 10);
    QMouseEvent zug(QEvent::MouseMove, QPointF(weiter), a->mapToGlobal(QPointF(weiter)), Qt::NoButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(a, &zug);
    speichern("takt-tonhoehe-ziehen");
    QMouseEvent ab(QEvent::MouseButtonRelease, QPointF(weiter), a->mapToGlobal(QPointF(weiter)), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(a, &ab);
    speichern("takt-nach-ziehen");

    // Opens the palette for its picture, then clicks length button 14.
    f->drop()->click();
    speichern("takt-palette");
    f->tonlang(14)->click();

    // A two-bar 6/8 of eighths.
    f->reset_Click();
    f->HScroll3()->setValue(2);
    f->HScroll2()->setValue(6);
    f->ZweiTakte()->click();
    // Six eighths at ticks 0, 6, ..., 30 fill the 36 ticks of the bar.
    for (int t = 0; t < 36; t += 6)
        setzen(0, 6, t, 6);
    f->ListeZeichnen();
    speichern("takt-zweitakte-6-8");
}

} // namespace
