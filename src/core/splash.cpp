/*
 * Builds the start-up splash window and steps it through its life. The constructor fixes a
 * frameless, top-most window of the header's twip size that does not take focus. laden() finds the
 * two pictures, sets the shown flag, centres the window and shows it. background() lowers it out
 * of the top layer. The destructor hides it only when laden() ran. The flag m_gezeigt ties these
 * steps together: background() and the destructor do nothing until laden() has set it.
 */
#include "core/splash.h"

#include "core/pfade.h"
#include "core/platzierung.h"
#include "core/protokoll.h"
#include "platform/paths.h"
#include "platform/units.h"

#include <QApplication>
#include <QFileInfo>
#include <QPainter>

namespace {
// Lets all geometry in this file be written in the twip values of the layout.
int px(int twips) { return platform::twipsToPixels(twips); }
}

Splash::Splash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(px(kBreiteTwips), px(kHoeheTwips));
    setWindowTitle(QStringLiteral("Velmarind"));
}

Splash::~Splash()
{
    // Without laden() the window was never shown, so there is nothing to lower or hide.
    if (!m_gezeigt)
        return;
    // Unload: out of the top-most layer, default pointer, messages once, flag cleared.
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    hide();
    // Lets the hide reach the screen before the object goes away.
    QCoreApplication::processEvents();
    m_gezeigt = false;
}

void Splash::laden()
{
    // On a first start (and after an update) the program folder's pictures still wait in
    // "daten.zip": the shipped data beside the executable has the same ones.
    const QString pp = ProgrammPfad.isEmpty() ? platform::programFolder() : ProgrammPfad;
    // The program folder is tried first. The first folder holding Daten/Spiel.gif supplies both
    // pictures, so Metronom.Gif is never taken from the other folder. If neither folder has it,
    // both images stay null and paintEvent draws only colour and text.
    for (const QString& ordner : {pp, platform::shippedDataFolder()}) {
        const QString spiel = platform::resolveCi(ordner, QStringLiteral("Daten/Spiel.gif"));
        if (QFileInfo(spiel).isFile()) {
            m_bild1.load(spiel);
            m_bild2.load(platform::resolveCi(ordner, QStringLiteral("Daten/Metronom.Gif")));
            break;
        }
    }
    m_gezeigt = true;
    FormZentrieren(this);
    show();
    // Handles pending events so the splash is painted before the caller's start-up work goes on.
    QCoreApplication::processEvents();
}

void Splash::background()
{
    if (!m_gezeigt)
        return;
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    show();
    QApplication::restoreOverrideCursor();
    QCoreApplication::processEvents();
    ProtokollSchreiben(QStringLiteral("QZVN1 splash background done"), 0);
}

void Splash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(255, 128, 0));
    // Each picture is drawn only when it loaded: the first fills the whole window, the second a
    // fixed frame at 60,150 twips, 2310 by 3735 twips.
    if (!m_bild1.isNull())
        p.drawImage(rect(), m_bild1);
    if (!m_bild2.isNull())
        p.drawImage(QRect(px(60), px(150), px(2310), px(3735)), m_bild2);

    // The product name in two lines, each drawn twice (dark red, then dark blue 60 twips off).
    QFont titel(QStringLiteral("Liberation Serif"));
    titel.setPointSize(48);
    titel.setBold(true);
    p.setFont(titel);
    const int links = px(2500);
    const QString zeilen[2] = {QStringLiteral("Velmarind"), QStringLiteral("Rhythmus")};
    const int grundlinie[2] = {px(1300), px(2300)};
    // Red is drawn first so the blue copy, 60 twips right and down, lies on top of it.
    for (int i = 0; i < 2; ++i) {
        p.setPen(QColor(128, 0, 0));
        p.drawText(links, grundlinie[i], zeilen[i]);
        p.setPen(QColor(0, 0, 128));
        p.drawText(links + px(60), grundlinie[i] + px(60), zeilen[i]);
    }
    QFont hersteller(QStringLiteral("Liberation Sans"));
    hersteller.setPointSize(18);
    p.setFont(hersteller);
    p.setPen(Qt::black);
    p.drawText(QRect(links, px(2900), width() - links - px(120), px(600)), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Velmarind-Team 2026"));
}
