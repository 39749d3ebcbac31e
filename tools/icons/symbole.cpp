// Draws the short notice's eleven stock icons ("Hinweis00.png" .. "Hinweis10.png") and the two
// key pictures of the input box ("Schluessel0.png", "Schluessel1.png") in the style of 32 x 32
// desktop icons, at 64 x 64 pixels so they stay sharp at twice the size.
// With "--splash" it draws the splash pictures "Spiel.png" (491 x 267, the background) and
// "Metronom.png" (154 x 249) instead; they ship as GIF:
//   convert Spiel.png data/Daten/Spiel.gif && convert Metronom.png data/Daten/Metronom.Gif
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cstdio>
#include <functional>

namespace {

// Side length in pixels of every icon image; the motif functions lay out all their coordinates on
// this 64 x 64 grid, and splashMetronom scales up from it.
constexpr int N = 64;
// Outline colour shared by umriss and by the bicycle's wheels, saddle and handlebar.
const QColor kUmriss(40, 40, 40);

// Round caps and joins keep corners soft where outlined shapes meet at angles; the default width
// of 2 is in pixels of the 64 grid.
QPen umriss(double breite = 2.0) { return QPen(kUmriss, breite, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// The body path cuts the top right corner from (50,6) to (58,14); shutter, write-protect slot and
// label are then drawn on top in that order, so each covers the one before it.
void diskette(QPainter& p)
{
    p.setPen(umriss());
    p.setBrush(QColor(40, 70, 160));
    QPainterPath k;
    k.moveTo(8, 6); k.lineTo(50, 6); k.lineTo(58, 14); k.lineTo(58, 58); k.lineTo(8, 58); k.closeSubpath();
    p.drawPath(k);
    p.setBrush(QColor(200, 200, 210));
    p.drawRect(18, 6, 28, 18);
    p.setBrush(QColor(40, 70, 160));
    p.drawRect(36, 9, 6, 12);
    p.setBrush(Qt::white);
    p.drawRect(14, 32, 38, 26);
    p.setPen(QPen(QColor(150, 150, 150), 1.5));
    // Label lines fall at y = 38, 43 and 48; the next step, 53, is past 52, so there are three.
    for (int y = 38; y <= 52; y += 5)
        p.drawLine(18, y, 48, y);
}

void briefschreiben(QPainter& p)
{
    p.setPen(umriss());
    p.setBrush(QColor(250, 250, 240));
    p.drawRect(6, 8, 40, 50);
    p.setPen(QPen(QColor(60, 60, 140), 1.5));
    // Writing lines at y = 18, 24, 30, 36, 42 and 48; those above 44 run to x = 40, while the last
    // stops at 28 like the short last line of a paragraph.
    for (int y = 18; y <= 48; y += 6)
        p.drawLine(12, y, y < 44 ? 40 : 28, y);
    // The hand with its pen.
    p.save();
    // The translate and rotate are undone by the restore at the end, so the hand's coordinates are
    // relative to (44,40), tilted 35 degrees anticlockwise.
    p.translate(44, 40);
    p.rotate(-35);
    p.setPen(umriss(1.5));
    p.setBrush(QColor(240, 190, 150));
    p.drawRoundedRect(-6, -4, 18, 22, 6, 6);
    p.setBrush(QColor(200, 30, 30));
    p.drawRect(-1, -22, 4, 20);
    p.setBrush(QColor(30, 30, 30));
    QPolygonF spitze;
    // The nib is a triangle on the barrel's upper end, its tip 6 units beyond it at (1,-28).
    spitze << QPointF(-1, -22) << QPointF(3, -22) << QPointF(1, -28);
    p.drawPolygon(spitze);
    p.restore();
}

void stoppschild(QPainter& p)
{
    QPolygonF acht;
    // Corners start at 22.5 degrees and step by 45, so the octagon has a flat top, bottom and
    // sides rather than a point at the top; radius 28 around (32,32) leaves a 4 pixel margin.
    for (int i = 0; i < 8; ++i) {
        const double w = qDegreesToRadians(22.5 + 45.0 * i);
        acht << QPointF(32 + 28 * std::cos(w), 32 + 28 * std::sin(w));
    }
    // The 3 pixel white stroke forms the rim; the second pass with the thin dark pen and no brush
    // lays a fine outline along the middle of that rim.
    p.setPen(QPen(Qt::white, 3));
    p.setBrush(QColor(200, 20, 20));
    p.drawPolygon(acht);
    p.setPen(umriss(1));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(acht);
    // The family is requested by name; if it is not installed, Qt's font matching picks another
    // one.
    QFont f(QStringLiteral("Liberation Sans"));
    f.setBold(true);
    f.setPixelSize(17);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, N, N), Qt::AlignCenter, QStringLiteral("STOP"));
}

void telefon(QPainter& p)
{
    p.setPen(umriss());
    p.setBrush(QColor(30, 30, 30));
    // The receiver is one closed outline of curves: earpiece at the upper left, mouthpiece at the
    // lower right, joined by the handle.
    QPainterPath hoerer;
    hoerer.moveTo(10, 20);
    hoerer.cubicTo(6, 6, 22, 2, 24, 8);
    hoerer.lineTo(26, 16);
    hoerer.cubicTo(22, 20, 20, 24, 26, 30);
    hoerer.lineTo(34, 38);
    hoerer.cubicTo(40, 44, 44, 42, 48, 38);
    hoerer.lineTo(56, 40);
    hoerer.cubicTo(62, 42, 58, 58, 44, 54);
    hoerer.cubicTo(30, 50, 14, 34, 10, 20);
    p.drawPath(hoerer);
    // The curly cord.
    p.setPen(QPen(QColor(30, 30, 30), 2));
    p.setBrush(Qt::NoBrush);
    QPainterPath schnur;
    schnur.moveTo(12, 24);
    // Each of the six loops is shifted 2 pixels right and 4 down, so the cord coils from (12,24)
    // down to (16,50) before the straight end to (16,60).
    for (int i = 0; i < 6; ++i)
        schnur.cubicTo(8 + i * 2, 34 + i * 4, 2 + i * 2, 36 + i * 4, 6 + i * 2, 30 + i * 4);
    schnur.lineTo(16, 60);
    p.drawPath(schnur);
}

void steckdose(QPainter& p)
{
    p.setPen(umriss());
    p.setBrush(QColor(235, 235, 230));
    p.drawRoundedRect(6, 6, 40, 40, 6, 6);
    p.setBrush(QColor(215, 215, 210));
    p.drawEllipse(12, 12, 28, 28);
    p.setBrush(QColor(30, 30, 30));
    p.drawEllipse(18, 23, 5, 5);
    p.drawEllipse(29, 23, 5, 5);
    // Coloured wires leading out.
    const QColor farben[3] = {QColor(160, 100, 30), QColor(40, 90, 200), QColor(220, 200, 30)};
    // Three wires in different colours start 2 pixels apart at the plate's lower corner and spread
    // further apart towards the right edge, ending at y = 50, 54 and 58.
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(farben[i], 4, Qt::SolidLine, Qt::RoundCap));
        QPainterPath d;
        d.moveTo(40, 44 + i * 2);
        d.cubicTo(50, 48 + i * 3, 46, 58, 58, 50 + i * 4);
        p.drawPath(d);
    }
}

void fahrrad(QPainter& p)
{
    p.setPen(QPen(kUmriss, 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(16, 42), 12, 12);
    p.drawEllipse(QPointF(48, 42), 12, 12);
    p.setPen(QPen(QColor(200, 40, 40), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPolygonF rahmen;
    // Rear hub (16,42), seat top (28,22), head (44,22), crank (32,42) and back; the two lines that
    // follow add the seat tube and the fork down to the front hub (48,42).
    rahmen << QPointF(16, 42) << QPointF(28, 22) << QPointF(44, 22) << QPointF(32, 42) << QPointF(16, 42);
    p.drawPolyline(rahmen);
    p.drawLine(QPointF(32, 42), QPointF(28, 22));
    p.drawLine(QPointF(44, 22), QPointF(48, 42));
    p.setPen(QPen(kUmriss, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(24, 18), QPointF(32, 18));   // saddle
    p.drawLine(QPointF(42, 14), QPointF(44, 22));   // handlebar stem
    p.drawLine(QPointF(38, 14), QPointF(48, 14));
}

void raumfaehre(QPainter& p)
{
    p.save();
    // The shuttle is drawn upright around the origin with its nose at y = -28, then turned 45
    // degrees anticlockwise about the icon centre, so the nose points to the upper left.
    p.translate(32, 32);
    p.rotate(-45);
    p.setPen(umriss(1.5));
    // Wings.
    p.setBrush(QColor(60, 60, 60));
    QPolygonF fluegel;
    fluegel << QPointF(-4, -2) << QPointF(-20, 20) << QPointF(20, 20) << QPointF(4, -2);
    p.drawPolygon(fluegel);
    // Body.
    p.setBrush(QColor(245, 245, 245));
    QPainterPath rumpf;
    rumpf.moveTo(0, -28);
    rumpf.cubicTo(8, -20, 8, -10, 8, 0);
    rumpf.lineTo(8, 22);
    rumpf.lineTo(-8, 22);
    rumpf.lineTo(-8, 0);
    rumpf.cubicTo(-8, -10, -8, -20, 0, -28);
    p.drawPath(rumpf);
    p.setBrush(QColor(40, 40, 40));
    // A dark window strip across the nose.
    p.drawRect(QRectF(-4, -18, 8, 4));
    // Tail fin and flames.
    p.setBrush(QColor(220, 220, 220));
    QPolygonF leitwerk;
    leitwerk << QPointF(-1, 8) << QPointF(-1, 22) << QPointF(1, 22) << QPointF(1, 8);
    p.drawPolygon(leitwerk);
    // The flame has no outline and extends from the body's end at y = 22 down to y = 32.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 140, 0));
    QPolygonF flamme;
    flamme << QPointF(-6, 22) << QPointF(0, 32) << QPointF(6, 22);
    p.drawPolygon(flamme);
    p.restore();
}

void auge(QPainter& p)
{
    p.setPen(umriss());
    p.setBrush(Qt::white);
    QPainterPath form;
    // Two quadratic curves meet at (4,32) and (60,32); with their control points at y = 4 and 60,
    // the almond bulges to y = 18 and 46 at its middle.
    form.moveTo(4, 32);
    form.quadTo(32, 4, 60, 32);
    form.quadTo(32, 60, 4, 32);
    p.drawPath(form);
    p.setBrush(QColor(50, 120, 200));
    p.drawEllipse(QPointF(32, 32), 12, 12);
    p.setBrush(Qt::black);
    // Pupil and highlight have no outline; the highlight sits up and to the left of the centre.
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(32, 32), 5, 5);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(28, 28), 2.5, 2.5);
}

void leitkegel(QPainter& p)
{
    p.setPen(umriss());
    p.setBrush(QColor(30, 30, 30));
    p.drawRect(8, 52, 48, 6);
    p.setBrush(QColor(255, 110, 0));
    QPolygonF kegel;
    kegel << QPointF(26, 6) << QPointF(38, 6) << QPointF(50, 52) << QPointF(14, 52);
    p.drawPolygon(kegel);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    QPolygonF streifen1, streifen2;
    // The stripe corners follow the cone's slanted sides, which move out about 2 pixels per side
    // over each stripe's 8 pixel height, so each stripe is a trapezoid that widens downwards.
    streifen1 << QPointF(23, 18) << QPointF(41, 18) << QPointF(43, 26) << QPointF(21, 26);
    streifen2 << QPointF(19, 34) << QPointF(45, 34) << QPointF(47, 42) << QPointF(17, 42);
    p.drawPolygon(streifen1);
    p.drawPolygon(streifen2);
}

void metronom(QPainter& p)
{
    p.setPen(umriss());
    p.setBrush(QColor(140, 80, 40));
    QPolygonF koerper;
    koerper << QPointF(24, 4) << QPointF(40, 4) << QPointF(54, 60) << QPointF(10, 60);
    p.drawPolygon(koerper);
    p.setBrush(QColor(240, 225, 190));
    QPolygonF skala;
    skala << QPointF(27, 10) << QPointF(37, 10) << QPointF(44, 44) << QPointF(20, 44);
    p.drawPolygon(skala);
    p.setPen(QPen(QColor(90, 90, 90), 3, Qt::SolidLine, Qt::RoundCap));
    // The pendulum rod leans right from the pivot near the base, (32,50); the weight drawn next
    // sits on it between y = 22 and 28.
    p.drawLine(QPointF(32, 50), QPointF(42, 12));
    p.setPen(umriss(1));
    p.setBrush(QColor(200, 170, 60));
    p.drawRect(QRectF(36, 22, 8, 6));
    p.setBrush(QColor(110, 60, 30));
    // The plinth is drawn last, so it covers the lower ends of the body and the rod.
    p.drawRect(10, 50, 44, 10);
}

void ohr(QPainter& p)
{
    p.setPen(umriss());
    p.setBrush(QColor(240, 190, 150));
    QPainterPath aussen;
    aussen.moveTo(22, 56);
    aussen.cubicTo(10, 50, 12, 36, 16, 28);
    aussen.cubicTo(10, 12, 24, 2, 36, 4);
    aussen.cubicTo(52, 6, 56, 22, 50, 34);
    aussen.cubicTo(44, 44, 40, 46, 40, 52);
    aussen.cubicTo(40, 60, 30, 62, 22, 56);
    p.drawPath(aussen);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(170, 110, 80), 2.5, Qt::SolidLine, Qt::RoundCap));
    QPainterPath innen;
    innen.moveTo(24, 24);
    innen.cubicTo(24, 12, 44, 10, 42, 26);
    innen.cubicTo(40, 34, 32, 34, 32, 42);
    p.drawPath(innen);
    // Sound waves.
    p.setPen(QPen(QColor(50, 120, 200), 2));
    // Angles are in sixteenths of a degree: a start of -60 with a span of 120 draws the right
    // third of each ellipse, so both arcs open towards the ear.
    p.drawArc(QRectF(52, 18, 10, 20), -60 * 16, 120 * 16);
    p.drawArc(QRectF(46, 12, 18, 32), -60 * 16, 120 * 16);
}

void schluessel(QPainter& p, const QColor& farbe)
{
    p.save();
    p.translate(32, 32);
    p.rotate(-40);
    p.setPen(umriss());
    p.setBrush(farbe);
    QPainterPath k;
    k.addEllipse(QPointF(-16, 0), 12, 12);
    k.addRect(QRectF(-6, -4, 34, 8));
    k.addRect(QRectF(16, 4, 4, 8));
    k.addRect(QRectF(24, 4, 4, 6));
    // simplified() merges ring, shaft and both teeth into one outline, so the pen strokes only the
    // outer edge and no seams where the shapes overlap.
    k = k.simplified();
    p.drawPath(k);
    p.setBrush(Qt::white);
    // The hole is painted white rather than cut out, so it stays opaque on the transparent ground.
    p.drawEllipse(QPointF(-19, 0), 4, 4);
    p.restore();
}

void splashHintergrund(QPainter& p, int b, int h)
{
    QLinearGradient verlauf(0, 0, 0, h);
    verlauf.setColorAt(0, QColor(255, 150, 30));
    verlauf.setColorAt(1, QColor(240, 110, 0));
    p.fillRect(0, 0, b, h, verlauf);
    // A faint staff with a few notes across the window.
    const QColor hell(255, 190, 110);
    p.setPen(QPen(hell, 1.5));
    // The five staff lines start 30 pixels above the bottom and lie 6 apart, so for h = 267 the
    // staff spans y = 237 to 261.
    const int oben = h - 30;
    for (int i = 0; i < 5; ++i)
        p.drawLine(0, oben + i * 6, b, oben + i * 6);
    p.setBrush(hell);
    const int xs[] = {180, 230, 280, 330, 380, 430};
    const int stufen[] = {3, 1, 2, 0, 2, 4};
    for (int i = 0; i < 6; ++i) {
        // Each step is half a line gap, 3 pixels, plus 3: step 0 puts a head at oben + 3, between
        // the first two lines, and step 4 at oben + 15.
        const double y = oben + stufen[i] * 3 + 3;
        p.save();
        p.translate(xs[i], y);
        p.rotate(-20);
        p.drawEllipse(QPointF(0, 0), 4.5, 3);
        p.restore();
        // Each stem rises 17 pixels from the right side of its head.
        p.drawLine(QPointF(xs[i] + 4, y - 1), QPointF(xs[i] + 4, y - 18));
    }
}

void splashMetronom(QPainter& p, int b, int h)
{
    // Scales the 64 x 64 metronome to fill the whole image without keeping its proportions: for
    // 154 x 249, x grows by about 2.41 and y by about 3.89.
    p.scale(b / 64.0, h / 64.0);
    metronom(p);
}

bool speichernGross(const QString& ordner, const QString& name, int b, int h,
                    const std::function<void(QPainter&, int, int)>& malen)
{
    // Renders one b x h picture on a transparent ground and writes it as PNG into ordner; the
    // result is false when the save fails.
    QImage bild(b, h, QImage::Format_ARGB32);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    malen(p, b, h);
    p.end();
    return bild.save(ordner + QLatin1Char('/') + name, "PNG");
}

bool speichern(const QString& ordner, const QString& name, const std::function<void(QPainter&)>& malen)
{
    // Same as speichernGross at the fixed size N, with text antialiasing also switched on for the
    // STOP lettering.
    QImage bild(N, N, QImage::Format_ARGB32);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    malen(p);
    p.end();
    return bild.save(ordner + QLatin1Char('/') + name, "PNG");
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // Without a folder the usage goes to stderr and the exit code is 2, distinct from 1 for a
    // failed write.
    if (argc < 2) {
        std::fprintf(stderr, "usage: velmarind_symbole <folder> | --splash <folder>\n");
        return 2;
    }
    if (QString::fromLocal8Bit(argv[1]) == QLatin1String("--splash") && argc > 2) {
        const QString ordner = QString::fromLocal8Bit(argv[2]);
        QDir().mkpath(ordner);
        // && stops at the first failure, so Metronom.png is not drawn when Spiel.png cannot be
        // saved.
        const bool ok = speichernGross(ordner, QStringLiteral("Spiel.png"), 491, 267, splashHintergrund)
                        && speichernGross(ordner, QStringLiteral("Metronom.png"), 154, 249, splashMetronom);
        return ok ? 0 : 1;
    }
    const QString ordner = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(ordner);
    // The array order fixes the file numbers: diskette becomes Hinweis00.png and ohr becomes
    // Hinweis10.png.
    const std::function<void(QPainter&)> motive[11] = {diskette, briefschreiben, stoppschild, telefon, steckdose,
                                                        fahrrad, raumfaehre, auge, leitkegel, metronom, ohr};
    bool ok = true;
    for (int i = 0; i < 11; ++i)
        ok &= speichern(ordner, QStringLiteral("Hinweis%1.png").arg(i, 2, 10, QLatin1Char('0')), motive[i]);
    // The two keys differ only in colour: yellow for Schluessel0, grey for Schluessel1.
    ok &= speichern(ordner, QStringLiteral("Schluessel0.png"), [](QPainter& p) { schluessel(p, QColor(220, 180, 40)); });
    ok &= speichern(ordner, QStringLiteral("Schluessel1.png"), [](QPainter& p) { schluessel(p, QColor(190, 190, 200)); });
    return ok ? 0 : 1;
}
