// Reward films of the end window, one per verdict, 300 x 200 pixels per frame:
//   Film 4 (too many errors): a snail on its way, the sun comes out.
//   Film 5 (stopped early): a metronome ticking, waiting for the next try.
//   Film 6 (too few bars): a seedling growing into a flower.
//   Film 7 (very good): a smiling star jumping under fireworks and confetti.
//   Film 8 (good): a smiling ball bouncing with dancing notes.
// Each film has its script (frame numbers, times in ms, a loop and the running time) and its tune
// in the fixed-column format: LIED time(6-9) note(11-13) velocity(15-17) duration(19-21)
// channel(23-24) type(26-27), with a CODE TEMP line. The tunes play on channel index 2, which
// the exercise field never uses, so a tune's instrument does not stay on an exercise channel.
// Also "Gewonnen.bmp" (201 x 81), the reward picture of the recognise mode.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QtMath>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Every film frame is 300 × 200; the painters place their shapes in these coordinates.
constexpr int W = 300;
constexpr int H = 200;
// The shared outline and feature colour for faces, bodies and outlines.
const QColor kUmriss(50, 40, 40);

// The output folder, set in main before anything is written; each file name is appended to it with
// "/".
QString g_ziel;

// The image is converted to 24-bit RGB before saving as BMP. A failed save is only reported, and
// the run continues.
void speichern(const QImage& bild, const QString& name)
{
    const QString pfad = g_ziel + "/" + name;
    if (!bild.convertToFormat(QImage::Format_RGB888).save(pfad, "BMP"))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(pfad));
}

// Line ends become CRLF, and the text is written as Latin-1, so scripts and tunes must stay within
// that range. A file that cannot be opened is reported and skipped.
void textDatei(const QString& name, const QString& text)
{
    QFile f(g_ziel + "/" + name);
    if (!f.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
        return;
    }
    QString crlf = text;
    crlf.replace("\n", "\r\n");
    f.write(crlf.toLatin1());
}

// A vertical gradient over the whole frame. Every film painter calls it first, because new frames
// start uninitialised.
void himmel(QPainter& p, QColor oben, QColor unten)
{
    QLinearGradient g(0, 0, 0, H);
    g.setColorAt(0, oben);
    g.setColorAt(1, unten);
    p.fillRect(0, 0, W, H, g);
}

// Fills from a curved edge starting at height y down to the bottom of the frame. The edge dips and
// rises and ends 6 pixels above y on the right.
void wiese(QPainter& p, int y, QColor farbe)
{
    p.setPen(Qt::NoPen);
    p.setBrush(farbe);
    QPainterPath k;
    k.moveTo(0, y);
    k.cubicTo(80, y - 12, 200, y + 10, W, y - 6);
    k.lineTo(W, H);
    k.lineTo(0, H);
    k.closeSubpath();
    p.drawPath(k);
}

// Draws 12 rays, 30 degrees apart, offset by drehung degrees, so passing a value that grows per
// frame makes the rays turn. The save/restore pair keeps the translation local to the sun.
void sonne(QPainter& p, QPointF m, double r, double drehung, bool gesicht)
{
    p.save();
    p.translate(m);
    p.setPen(QPen(QColor(255, 190, 40), 4, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 12; ++i) {
        const double a = qDegreesToRadians(drehung + i * 30.0);
        p.drawLine(QPointF(std::cos(a) * (r + 5), std::sin(a) * (r + 5)),
                   QPointF(std::cos(a) * (r + 14), std::sin(a) * (r + 14)));
    }
    // The gradient centre is moved toward the upper left to give a highlight.
    QRadialGradient g(QPointF(-r / 3, -r / 3), r * 1.6);
    g.setColorAt(0, QColor(255, 250, 170));
    g.setColorAt(1, QColor(255, 200, 40));
    p.setBrush(g);
    p.setPen(QPen(QColor(230, 160, 20), 2));
    p.drawEllipse(QPointF(0, 0), r, r);
    if (gesicht) {
        p.setBrush(kUmriss);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(-r / 3, -r / 5), r / 9, r / 7);
        p.drawEllipse(QPointF(r / 3, -r / 5), r / 9, r / 7);
        p.setPen(QPen(kUmriss, 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Arc angles are in 1/16 degree: 200 to 340 degrees is the lower part of the ellipse,
        // which reads as a smile.
        p.drawArc(QRectF(-r / 2, -r / 4, r, r * 0.75), 200 * 16, 140 * 16);
    }
    p.restore();
}

// Three overlapping ellipses on a rounded base, all scaled by s around m.
void wolke(QPainter& p, QPointF m, double s, QColor farbe)
{
    p.setPen(Qt::NoPen);
    p.setBrush(farbe);
    p.drawEllipse(m + QPointF(-22 * s, 0), 18 * s, 13 * s);
    p.drawEllipse(m + QPointF(0, -8 * s), 22 * s, 17 * s);
    p.drawEllipse(m + QPointF(22 * s, 0), 18 * s, 13 * s);
    p.drawRoundedRect(QRectF(m.x() - 36 * s, m.y() - 2 * s, 72 * s, 15 * s), 7 * s, 7 * s);
}

// Eyes, mouth and cheeks are placed relative to m and scaled by r. breit gives an open red mouth,
// otherwise a thin arc. The cheeks use alpha 110 so the face colour shows through.
void lachen(QPainter& p, QPointF m, double r, bool breit)
{
    p.setBrush(kUmriss);
    p.setPen(Qt::NoPen);
    p.drawEllipse(m + QPointF(-r * 0.35, -r * 0.2), r * 0.1, r * 0.14);
    p.drawEllipse(m + QPointF(r * 0.35, -r * 0.2), r * 0.1, r * 0.14);
    if (breit) {
        p.setBrush(QColor(200, 60, 60));
        QPainterPath mund;
        mund.moveTo(m + QPointF(-r * 0.4, r * 0.1));
        mund.quadTo(m + QPointF(0, r * 0.75), m + QPointF(r * 0.4, r * 0.1));
        mund.closeSubpath();
        p.setPen(QPen(kUmriss, 2));
        p.drawPath(mund);
    } else {
        p.setPen(QPen(kUmriss, 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(m.x() - r * 0.4, m.y() - r * 0.2, r * 0.8, r * 0.6), 200 * 16, 140 * 16);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 120, 120, 110));
    p.drawEllipse(m + QPointF(-r * 0.6, r * 0.15), r * 0.14, r * 0.09);
    p.drawEllipse(m + QPointF(r * 0.6, r * 0.15), r * 0.14, r * 0.09);
}

// The head is tilted by −20 degrees through a local rotation, and the stem rises 28 × s from its
// right side. doppelt adds a second note 20 × s to the right and 4 × s higher, joined by a thick
// flat beam; otherwise a single curved flag is drawn.
void note(QPainter& p, QPointF m, double s, QColor farbe, bool doppelt)
{
    p.setPen(QPen(farbe, 2.5 * s, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(farbe);
    p.save();
    p.translate(m);
    p.rotate(-20);
    p.drawEllipse(QPointF(0, 0), 7 * s, 5 * s);
    p.restore();
    const QPointF hals = m + QPointF(6 * s, -2 * s);
    p.drawLine(hals, hals + QPointF(0, -28 * s));
    if (doppelt) {
        const QPointF m2 = m + QPointF(20 * s, -4 * s);
        p.save();
        p.translate(m2);
        p.rotate(-20);
        p.drawEllipse(QPointF(0, 0), 7 * s, 5 * s);
        p.restore();
        const QPointF hals2 = m2 + QPointF(6 * s, -2 * s);
        p.drawLine(hals2, hals2 + QPointF(0, -28 * s));
        p.setPen(QPen(farbe, 5 * s, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(hals + QPointF(0, -28 * s), hals2 + QPointF(0, -28 * s));
    } else {
        QPainterPath fahne;
        fahne.moveTo(hals + QPointF(0, -28 * s));
        fahne.cubicTo(hals + QPointF(10 * s, -20 * s), hals + QPointF(12 * s, -14 * s), hals + QPointF(6 * s, -6 * s));
        p.setBrush(Qt::NoBrush);
        p.drawPath(fahne);
    }
}

// The path alternates outer and inner radius every 36 degrees, giving five tips. Because y grows
// downward, the default −90 puts the first tip straight up.
QPainterPath stern(QPointF m, double aussen, double innen, double drehung = -90)
{
    QPainterPath k;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? innen : aussen;
        const double a = qDegreesToRadians(drehung + i * 36.0);
        const QPointF q = m + QPointF(std::cos(a) * r, std::sin(a) * r);
        if (i == 0)
            k.moveTo(q);
        else
            k.lineTo(q);
    }
    k.closeSubpath();
    return k;
}

using Maler = std::function<void(QPainter&, int bild)>;

// Frames are numbered from 1 and saved as "Film n i.bmp". The border is painted after the scene,
// so every frame gets it on top.
void film(int n, int bilder, const Maler& malen)
{
    for (int i = 1; i <= bilder; ++i) {
        // The RGB32 image starts uninitialised, so each painter must cover the whole frame; all of
        // them begin with himmel.
        QImage bild(W, H, QImage::Format_RGB32);
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing);
        malen(p, i);
        p.setPen(QPen(QColor(80, 60, 40), 3));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(1.5, 1.5, W - 3, H - 3), 6, 6);
        // Painting must end before the image is converted and saved.
        p.end();
        speichern(bild, QStringLiteral("Film %1 %2.bmp").arg(n).arg(i));
    }
}

// --- Film 4: the snail ----------------------------------------------------------------------------

void schnecke(QPainter& p, int bild)
{
    // Frame 1 gives t = 0 and frame 5 gives t = 1. The sun climbs from y 70 to 40, and its face
    // appears from frame 3 (t = 0.5) on.
    const double t = (bild - 1) / 4.0;  // 0 .. 1 over five frames
    himmel(p, QColor(150 + int(60 * t), 180 + int(40 * t), 220), QColor(225, 235, 245));
    sonne(p, QPointF(250, 40 + 30 * (1 - t)), 22, bild * 8, t > 0.4);
    wolke(p, QPointF(200 - 40 * t, 50), 1.0, QColor(255, 255, 255, 230));
    wiese(p, 150, QColor(120, 190, 90));
    // Flowers along the way.
    for (int i = 0; i < 6; ++i) {
        // Six flowers, 52 pixels apart, alternating between two heights and two colours.
        const QPointF f(20 + i * 52, 172 + (i % 2) * 10);
        p.setPen(QPen(QColor(60, 140, 60), 2));
        p.drawLine(f, f + QPointF(0, 14));
        p.setPen(Qt::NoPen);
        p.setBrush(i % 2 ? QColor(250, 120, 160) : QColor(255, 220, 80));
        for (int k = 0; k < 5; ++k) {
            const double a = qDegreesToRadians(k * 72.0);
            p.drawEllipse(f + QPointF(std::cos(a) * 4, std::sin(a) * 4), 3.5, 3.5);
        }
        p.setBrush(QColor(255, 250, 220));
        p.drawEllipse(f, 2.5, 2.5);
    }
    // The snail crawls to the right.
    const double x = 40 + 170 * t;
    const double y = 150;
    p.setPen(QPen(kUmriss, 2));
    p.setBrush(QColor(190, 220, 120));
    QPainterPath koerper;
    koerper.moveTo(x - 30, y + 12);
    koerper.quadTo(x + 10, y + 18, x + 40, y + 10);
    koerper.quadTo(x + 48, y - 10, x + 38, y - 18);
    koerper.quadTo(x + 30, y - 6, x + 20, y + 2);
    koerper.lineTo(x - 30, y + 2);
    koerper.closeSubpath();
    p.drawPath(koerper);
    // Feelers.
    p.drawLine(QPointF(x + 36, y - 16), QPointF(x + 32, y - 32 + (bild % 2) * 3));
    p.drawLine(QPointF(x + 41, y - 14), QPointF(x + 46, y - 30 - (bild % 2) * 3));
    p.setBrush(kUmriss);
    p.drawEllipse(QPointF(x + 32, y - 33 + (bild % 2) * 3), 2.5, 2.5);
    p.drawEllipse(QPointF(x + 46, y - 31 - (bild % 2) * 3), 2.5, 2.5);
    // House with a spiral.
    QRadialGradient g(QPointF(x - 8, y - 24), 30);
    g.setColorAt(0, QColor(250, 190, 110));
    g.setColorAt(1, QColor(200, 110, 50));
    p.setBrush(g);
    p.drawEllipse(QPointF(x, y - 12), 25, 23);
    QPainterPath spirale;
    // 61 points, with the angle advancing 0.3 radians and the radius growing from 2 to 21.2,
    // giving about three turns inside the shell.
    for (int k = 0; k <= 60; ++k) {
        const double a = k * 0.3;
        const double r = 2 + k * 0.32;
        const QPointF q(x + std::cos(a) * r, y - 12 + std::sin(a) * r);
        if (k == 0)
            spirale.moveTo(q);
        else
            spirale.lineTo(q);
    }
    p.setBrush(Qt::NoBrush);
    p.drawPath(spirale);
    // Smile.
    p.setPen(QPen(kUmriss, 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(x + 34, y - 8, 10, 7), 200 * 16, 140 * 16);
    // A little trail of hearts: each step counts.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 90, 110, 160));
    // Hearts are spaced 30 pixels apart behind the snail, down to x = 10. Frame 1 (x = 40) draws
    // none; frame 5 (x = 210) draws hearts at 160, 130, 100, 70 and 40.
    for (double hx = x - 50; hx > 10; hx -= 30) {
        QPainterPath herz;
        const QPointF h(hx, y + 8);
        herz.moveTo(h + QPointF(0, 5));
        herz.cubicTo(h + QPointF(-9, -2), h + QPointF(-4, -9), h + QPointF(0, -3));
        herz.cubicTo(h + QPointF(4, -9), h + QPointF(9, -2), h + QPointF(0, 5));
        p.drawPath(herz);
    }
}

// --- Film 5: the metronome ------------------------------------------------------------------------

void metronom(QPainter& p, int bild)
{
    // The metronome scene has no moving background; only the pendulum and the tick marks change
    // between frames.
    himmel(p, QColor(245, 225, 190), QColor(250, 240, 220));
    // Table.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(170, 120, 80));
    p.drawRect(0, 165, W, 35);
    p.setBrush(QColor(150, 100, 65));
    p.drawRect(0, 165, W, 5);
    // Body.
    const QPointF fuss(150, 165);
    QPainterPath koerper;
    koerper.moveTo(fuss + QPointF(-45, 0));
    koerper.lineTo(fuss + QPointF(-16, -130));
    koerper.lineTo(fuss + QPointF(16, -130));
    koerper.lineTo(fuss + QPointF(45, 0));
    koerper.closeSubpath();
    QLinearGradient g(fuss.x() - 45, 0, fuss.x() + 45, 0);
    g.setColorAt(0, QColor(120, 60, 30));
    g.setColorAt(0.5, QColor(180, 100, 50));
    g.setColorAt(1, QColor(110, 55, 25));
    p.setPen(QPen(kUmriss, 2));
    p.setBrush(g);
    p.drawPath(koerper);
    p.setBrush(QColor(245, 235, 210));
    // The pale dial, over which the scale marks are drawn.
    p.drawRect(QRectF(fuss.x() - 12, fuss.y() - 118, 24, 90));
    // Scale marks.
    p.setPen(QPen(QColor(120, 90, 60), 1));
    for (int k = 0; k < 8; ++k)
        p.drawLine(QPointF(fuss.x() - 6, fuss.y() - 110 + k * 10), QPointF(fuss.x() + 6, fuss.y() - 110 + k * 10));
    // Pendulum: left, middle, right, middle.
    const double winkel[] = {-28, 0, 28, 0};
    // Four-frame cycle: frame n takes angle (n − 1) % 4, so frames 1 to 4 give −28, 0, 28 and 0
    // degrees.
    const double a = qDegreesToRadians(winkel[(bild - 1) % 4]);
    const QPointF achse = fuss + QPointF(0, -22);
    // The angle is measured from vertical: sine gives x and minus cosine gives y, so 0 points
    // straight up from the axle.
    const QPointF spitze = achse + QPointF(std::sin(a) * 115, -std::cos(a) * 115);
    p.setPen(QPen(QColor(90, 90, 100), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(achse, spitze);
    p.setPen(QPen(kUmriss, 1.5));
    p.setBrush(QColor(220, 180, 60));
    const QPointF gewicht = achse + QPointF(std::sin(a) * 70, -std::cos(a) * 70);
    p.drawRoundedRect(QRectF(gewicht.x() - 9, gewicht.y() - 7, 18, 14), 3, 3);
    // Tick marks in the air when the pendulum is out.
    if (bild % 2) {
        p.setPen(QPen(QColor(200, 80, 60), 3, Qt::SolidLine, Qt::RoundCap));
        const double seite = winkel[(bild - 1) % 4] < 0 ? -1 : 1;
        const QPointF c = fuss + QPointF(seite * 95, -120);
        p.drawLine(c + QPointF(-8 * seite, -8), c + QPointF(-14 * seite, -14));
        p.drawLine(c, c + QPointF(10 * seite, 0));
        p.drawLine(c + QPointF(-8 * seite, 8), c + QPointF(-14 * seite, 14));
    }
    // Notes resting beside it.
    note(p, QPointF(48, 140), 1.0, QColor(70, 90, 160), false);
    note(p, QPointF(230, 145), 0.9, QColor(160, 80, 140), true);
}

// --- Film 6: the seedling -------------------------------------------------------------------------

void pflanze(QPainter& p, int bild)
{
    himmel(p, QColor(140, 200, 250), QColor(220, 240, 255));
    sonne(p, QPointF(50, 45), 20, bild * 10, true);
    wolke(p, QPointF(220, 40), 0.8, QColor(255, 255, 255, 240));
    // Only frame 2 has the rain cloud and drops.
    if (bild == 2) {
        // A little rain cloud waters the seed.
        wolke(p, QPointF(170, 60), 0.7, QColor(200, 210, 230));
        p.setPen(QPen(QColor(80, 140, 230), 2, Qt::SolidLine, Qt::RoundCap));
        for (int k = 0; k < 5; ++k)
            p.drawLine(QPointF(150 + k * 10, 80 + (k % 2) * 8), QPointF(147 + k * 10, 90 + (k % 2) * 8));
    }
    wiese(p, 160, QColor(130, 195, 95));
    // Pot.
    p.setPen(QPen(kUmriss, 2));
    p.setBrush(QColor(210, 110, 70));
    QPainterPath topf;
    topf.moveTo(125, 150);
    topf.lineTo(175, 150);
    topf.lineTo(168, 190);
    topf.lineTo(132, 190);
    topf.closeSubpath();
    p.drawPath(topf);
    p.drawRect(QRectF(120, 143, 60, 10));
    // Stem height per frame. The std::min keeps frame numbers above 5 on the last entry.
    const double hoehe[] = {6, 20, 45, 70, 80};
    const double h = hoehe[std::min(bild, 5) - 1];
    p.setPen(QPen(QColor(60, 150, 60), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(150, 143), QPointF(150, 143 - h));
    p.setBrush(QColor(90, 190, 80));
    p.setPen(QPen(QColor(50, 120, 50), 1.5));
    // The first pair of leaves appears at height 20 (frame 2) and the second at 45 (frame 3).
    if (h >= 20) {
        p.drawEllipse(QPointF(138, 143 - h * 0.5), 11, 5);
        p.drawEllipse(QPointF(162, 143 - h * 0.6), 11, 5);
    }
    if (h >= 45) {
        p.drawEllipse(QPointF(136, 143 - h * 0.8), 10, 5);
        p.drawEllipse(QPointF(164, 143 - h * 0.85), 10, 5);
    }
    const QPointF kopf(150, 143 - h);
    // Frame 4 shows a small flower (r = 10) with a thin smile and frame 5 a larger one (r = 15)
    // with an open mouth. Frames 2 and 3 show a bud, and frame 1 only the shoot.
    if (bild >= 4) {
        // The flower opens and smiles.
        const double r = bild == 4 ? 10 : 15;
        p.setPen(QPen(QColor(200, 80, 120), 1.5));
        p.setBrush(QColor(250, 130, 170));
        for (int k = 0; k < 8; ++k) {
            // The petals turn 5 degrees per frame.
            const double a = qDegreesToRadians(k * 45.0 + bild * 5);
            p.drawEllipse(kopf + QPointF(std::cos(a) * r, std::sin(a) * r), r * 0.6, r * 0.6);
        }
        p.setBrush(QColor(255, 215, 70));
        p.drawEllipse(kopf, r * 0.8, r * 0.8);
        lachen(p, kopf, r * 0.8, bild == 5);
    } else if (bild >= 2) {
        p.setBrush(QColor(120, 200, 90));
        p.drawEllipse(kopf, 5, 7);
    }
    if (bild == 5) {
        note(p, QPointF(200, 100), 0.9, QColor(80, 80, 180), false);
        note(p, QPointF(80, 95), 0.8, QColor(180, 80, 80), true);
    }
}

// --- Film 7: the star and the fireworks -----------------------------------------------------------

void feuerwerk(QPainter& p, QPointF m, double r, QColor farbe)
{
    // Twelve rays run from 35 % of the radius out to the full radius, with lighter dots between
    // them at 80 %.
    p.setPen(QPen(farbe, 2.5, Qt::SolidLine, Qt::RoundCap));
    for (int k = 0; k < 12; ++k) {
        const double a = qDegreesToRadians(k * 30.0);
        p.drawLine(m + QPointF(std::cos(a) * r * 0.35, std::sin(a) * r * 0.35), m + QPointF(std::cos(a) * r, std::sin(a) * r));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(farbe.lighter(130));
    for (int k = 0; k < 12; ++k) {
        const double a = qDegreesToRadians(k * 30.0 + 15);
        p.drawEllipse(m + QPointF(std::cos(a) * r * 0.8, std::sin(a) * r * 0.8), 2, 2);
    }
}

void starFilm(QPainter& p, int bild)
{
    himmel(p, QColor(30, 30, 90), QColor(90, 60, 150));
    // Seeded by the frame number, so the confetti and little stars look the same on every run but
    // differ from frame to frame.
    QRandomGenerator zufall(700 + bild);
    // Fireworks in turn.
    const QColor farben[] = {QColor(255, 90, 90), QColor(90, 220, 255), QColor(255, 220, 60), QColor(140, 255, 120), QColor(255, 120, 230)};
    for (int k = 0; k < 3; ++k) {
        // Each burst's colour, position and size shift with the frame. For example, frame 2 moves
        // the bursts right by 2 × 17 % 30 = 4.
        const int f = (bild + k) % 5;
        feuerwerk(p, QPointF(40 + k * 110 + (bild * 17 % 30), 40 + ((bild + k) % 3) * 15), 18 + ((bild + k) % 3) * 8, farben[f]);
    }
    // Confetti.
    p.setPen(Qt::NoPen);
    for (int k = 0; k < 40; ++k) {
        p.setBrush(farben[k % 5]);
        const QPointF c(zufall.bounded(W), zufall.bounded(H));
        p.save();
        p.translate(c);
        p.rotate(zufall.bounded(180));
        p.drawRect(QRectF(-3, -1.5, 6, 3));
        p.restore();
    }
    // Stage.
    p.setBrush(QColor(120, 60, 140));
    p.drawRect(0, 175, W, 25);
    // The star jumps: low, high, higher, high, low, landing.
    const double spruenge[] = {0, 35, 55, 35, 0, -4};
    // Frame 6's −4 puts the star below its rest height, a small dip on landing.
    const double y = 140 - spruenge[(bild - 1) % 6];
    const QPointF m(150, y);
    p.setPen(QPen(QColor(200, 140, 20), 2.5));
    QRadialGradient g(m + QPointF(-8, -10), 45);
    g.setColorAt(0, QColor(255, 250, 170));
    g.setColorAt(1, QColor(255, 190, 30));
    p.setBrush(g);
    // The star tilts ±6 degrees on alternate frames.
    p.drawPath(stern(m, 38, 17, -90 + (bild % 2 ? 6 : -6)));
    lachen(p, m + QPointF(0, 2), 16, true);
    // Arms up when high.
    if (spruenge[(bild - 1) % 6] > 20) {
        p.setPen(QPen(QColor(255, 255, 255), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(m + QPointF(-44, -20), m + QPointF(-54, -28));
        p.drawLine(m + QPointF(44, -20), m + QPointF(54, -28));
    }
    // Shadow on the stage.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 20, 70, 140));
    // The shadow shrinks with height: frame 3 (jump 55) gives s = 0.45.
    const double s = 1.0 - spruenge[(bild - 1) % 6] / 100.0;
    p.drawEllipse(QPointF(150, 182), 30 * s, 5 * s);
    // Little stars around.
    p.setBrush(QColor(255, 255, 200));
    // These positions continue the same generator after the confetti, so changing the confetti
    // count moves them.
    for (int k = 0; k < 6; ++k)
        p.drawPath(stern(QPointF(zufall.bounded(W), 20 + zufall.bounded(140)), 5, 2));
}

// --- Film 8: the bouncing ball ---------------------------------------------------------------------

void ballFilm(QPainter& p, int bild)
{
    himmel(p, QColor(120, 200, 255), QColor(210, 240, 255));
    sonne(p, QPointF(255, 40), 20, bild * 12, true);
    wolke(p, QPointF(70 + bild * 6, 40), 0.9, QColor(255, 255, 255, 240));
    wiese(p, 165, QColor(110, 200, 90));
    // Ball positions: up and down across the meadow.
    const double xs[] = {60, 105, 150, 195, 240};
    const double ys[] = {150, 90, 150, 90, 150};
    // Five positions alternating low and high from left to right; the script plays them forward
    // and back.
    const int i = (bild - 1) % 5;
    const QPointF m(xs[i], ys[i]);
    // On the ground (y 150) the ball is squashed to 1.15 × 0.87. In the air it shows an open
    // mouth.
    const bool unten = ys[i] > 120;
    p.save();
    p.translate(m);
    if (unten)
        p.scale(1.15, 0.87);
    QRadialGradient g(QPointF(-8, -8), 32);
    g.setColorAt(0, QColor(255, 160, 160));
    g.setColorAt(1, QColor(220, 40, 60));
    p.setPen(QPen(kUmriss, 2));
    p.setBrush(g);
    p.drawEllipse(QPointF(0, 0), 22, 22);
    p.setPen(QPen(QColor(255, 255, 255, 200), 3));
    p.drawArc(QRectF(-22, -22, 44, 44), 60 * 16, 60 * 16);
    lachen(p, QPointF(0, 0), 20, !unten);
    p.restore();
    // Dancing notes.
    const QColor farben[] = {QColor(60, 70, 170), QColor(170, 60, 120), QColor(40, 140, 90)};
    for (int k = 0; k < 3; ++k) {
        // The three notes bob 8 pixels, and neighbouring notes move in opposite directions.
        const double tanz = ((bild + k) % 2) ? -8 : 8;
        note(p, QPointF(40 + k * 95, 70 + tanz + k * 8), 0.9, farben[k], k == 1);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 120, 50, 110));
    // The ground shadow follows the ball's x and is wider when the ball is down.
    p.drawEllipse(QPointF(m.x(), 172), unten ? 24 : 14, 4);
}

// --- tunes ----------------------------------------------------------------------------------------

struct Ton {
    // One tune note, written as one LIED line of type 1 on channel 2.
    int zeit, note, laut, dauer;
};

// Times in tune units: a quarter note is 96 units, at CODE TEMP 110 about half a second.
void lied(int n, int programm, const std::vector<Ton>& toene)
{
    // The header and tempo line come before the note lines.
    QString t = QStringLiteral("Velmarind Lied %1\nCODE TEMP 110\n").arg(n);
    // Right-aligned widths 4, 3, 3 and 3 and zero-padded two-digit channel and type fill the fixed
    // columns. For example, (96, 67, 80, 48, 2, 1) gives "LIED   96  67  80  48 02 01". A time
    // above 9999 would shift every column.
    auto zeile = [](int zeit, int note, int laut, int dauer, int kanal, int typ) {
        return QStringLiteral("LIED %1 %2 %3 %4 %5 %6\n")
            .arg(zeit, 4)
            .arg(note, 3)
            .arg(laut, 3)
            .arg(dauer, 3)
            .arg(kanal, 2, 10, QLatin1Char('0'))
            .arg(typ, 2, 10, QLatin1Char('0'));
    };
    // At time 1 a type-2 line carries programm in the note column, before any note.
    t += zeile(1, programm, 100, 1, 2, 2);
    for (const Ton& ton : toene)
        t += zeile(ton.zeit, ton.note, ton.laut, ton.dauer, 2, 1);
    // The closing type-9 line comes one unit after the last listed tone ends. The last entry must
    // therefore end latest and the list must not be empty. For tune 4: 480 + 184 + 1 = 665.
    const Ton& letzter = toene.back();
    t += zeile(letzter.zeit + letzter.dauer + 1, 1, 1, 1, 2, 9);
    textDatei(QStringLiteral("Lied %1.lid").arg(n), t);
}

void lieder()
{
    // Times are multiples of these values, offset by one quarter so that no note starts at the
    // programm line's time.
    constexpr int V = 96;  // quarter
    constexpr int A = 48;  // eighth
    // 4: flute, gentle and rising at the end: "try again".
    lied(4, 73, {{V, 67, 80, A}, {V + A, 65, 75, A}, {2 * V, 64, 75, V}, {3 * V, 62, 75, V},
                 {4 * V, 64, 80, A}, {4 * V + A, 65, 80, A}, {5 * V, 67, 85, 2 * V - 8}});
    // 5: marimba, a short friendly call.
    lied(5, 12, {{V, 72, 90, A}, {V + A, 67, 85, A}, {2 * V, 72, 90, V}, {3 * V + A, 79, 95, V}});
    // 6: vibraphone, a bright phrase.
    lied(6, 11, {{V, 64, 90, A}, {V + A, 67, 90, A}, {2 * V, 69, 95, V}, {3 * V, 67, 90, A},
                 {3 * V + A, 64, 85, A}, {4 * V, 67, 95, 2 * V - 8}});
    // 7: trumpet fanfare with a closing chord.
    lied(7, 56, {{V, 67, 100, A / 2}, {V + A / 2, 67, 100, A / 2}, {V + A, 67, 100, A / 2},
                 {2 * V, 72, 110, V}, {3 * V, 67, 100, A}, {3 * V + A, 72, 110, A},
                 {4 * V, 76, 115, V}, {5 * V, 72, 100, A}, {5 * V + A, 76, 110, A},
                 {6 * V, 79, 120, 2 * V}, {6 * V + 2, 76, 100, 2 * V - 2}, {6 * V + 4, 72, 100, 2 * V - 4}});
    // 8: marimba, a happy bouncing tune.
    lied(8, 12, {{V, 60, 95, A}, {V + A, 64, 95, A}, {2 * V, 67, 100, A}, {2 * V + A, 72, 105, A},
                 {3 * V, 67, 95, A}, {3 * V + A, 72, 105, A}, {4 * V, 76, 110, V}, {5 * V, 72, 100, V}});
}

// --- scripts --------------------------------------------------------------------------------------

void skripte()
{
    // Snail: five frames of 900 ms, the last one stays.
    textDatei("Film 4.flm",
              "FILM: B1 Z900 X0 Y0 G0\nFILM: B2 Z900\nFILM: B3 Z900\nFILM: B4 Z900\nFILM: B5 Z1500\nLANG: Z5500\n");
    // Metronome: four positions every 450 ms, three times round.
    textDatei("Film 5.flm", "TEMP: Z450\nFILM: B1\nFILM: B2\nFILM: B3\nFILM: B4\nGOTO: Z1 R2\nLANG: Z5400\n");
    // Seedling: growing slowly, then the flower nods.
    textDatei("Film 6.flm",
              "FILM: B1 Z800\nFILM: B2 Z1000\nFILM: B3 Z800\nFILM: B4 Z800\nFILM: B5 Z500\nFILM: B4 Z300\nGOTO: Z4 R2\nLANG: Z5600\n");
    // Star: jumping six frames of 250 ms, five times round.
    textDatei("Film 7.flm",
              "TEMP: Z250\nFILM: B1\nFILM: B2\nFILM: B3\nFILM: B4\nFILM: B5\nFILM: B6\nGOTO: Z1 R4\nLANG: Z6000\n");
    // Ball: bouncing across and back.
    textDatei("Film 8.flm",
              "FILM: B1 Z300\nFILM: B2\nFILM: B3\nFILM: B4\nFILM: B5\nFILM: B4\nFILM: B3\nFILM: B2\nGOTO: Z0 R3\nLANG: Z5400\n");
}

// --- recognise reward -----------------------------------------------------------------------------

void gewonnen()
{
    // The recognise-mode reward is a fixed 201 × 81 picture with no animation.
    QImage bild(201, 81, QImage::Format_RGB32);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 81);
    g.setColorAt(0, QColor(255, 250, 215));
    g.setColorAt(1, QColor(255, 230, 160));
    p.fillRect(bild.rect(), g);
    // A big green tick in a circle, stars on both sides.
    p.setPen(QPen(QColor(40, 130, 50), 3));
    p.setBrush(QColor(120, 210, 110));
    p.drawEllipse(QPointF(100, 40), 30, 30);
    p.setPen(QPen(Qt::white, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath haken;
    // The tick runs down to the lower middle and up to the upper right, inside the green circle.
    haken.moveTo(84, 41);
    haken.lineTo(96, 53);
    haken.lineTo(118, 28);
    p.setBrush(Qt::NoBrush);
    p.drawPath(haken);
    p.setPen(QPen(QColor(200, 140, 20), 2));
    p.setBrush(QColor(255, 210, 50));
    p.drawPath(stern(QPointF(40, 40), 22, 10));
    p.drawPath(stern(QPointF(162, 40), 22, 10));
    p.setBrush(QColor(255, 150, 200));
    p.drawPath(stern(QPointF(15, 15), 8, 3.5));
    p.drawPath(stern(QPointF(186, 66), 8, 3.5));
    p.setBrush(QColor(120, 200, 255));
    p.drawPath(stern(QPointF(186, 14), 7, 3));
    p.drawPath(stern(QPointF(15, 66), 7, 3));
    p.setPen(QPen(QColor(200, 150, 60), 2));
    p.setBrush(Qt::NoBrush);
    // Drawn last, so the border lies over the stars near the edges.
    p.drawRect(QRectF(1, 1, 199, 79));
    p.end();
    speichern(bild, "Gewonnen.bmp");
}

} // namespace

int main(int argc, char** argv)
{
    // Unlike the test program, this sets the offscreen platform unconditionally, so the tool never
    // needs a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The argument check comes after the application is built, so a missing folder still returns 2
    // without writing anything.
    if (argc < 2) {
        std::fprintf(stderr, "usage: velmarind_filme <Daten folder>\n");
        return 2;
    }
    g_ziel = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_ziel);
    // The frame counts must match the B numbers in the scripts written by skripte. Film 5 uses B1
    // to B4, and film 7 uses B1 to B6.
    film(4, 5, schnecke);
    film(5, 4, metronom);
    film(6, 5, pflanze);
    film(7, 6, starFilm);
    film(8, 5, ballFilm);
    skripte();
    lieder();
    gewonnen();
    return 0;
}
