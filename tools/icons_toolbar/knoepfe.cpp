// Draws the main window's toolbar pictures and its background picture.
//
// The buttons are 36 pixels square and show their picture at 28 pixels, so every picture is a
// single bold shape with a dark outline on a transparent ground, drawn at 64 x 64 and scaled
// down by the button. One palette for all of them. The background picture is drawn in the
// shades of the window's background colour (#A05020), with that colour at its edges, so that it
// merges into the area around it.
#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtMath>

#include <functional>

namespace {

// Side length of every button picture; all motif coordinates are laid out on this 64 x 64 grid.
constexpr int N = 64;

// The palette.
const QColor kLinie(35, 35, 45);
const QColor kRot(200, 45, 40);
const QColor kGruen(40, 150, 60);
const QColor kBlau(40, 90, 180);
const QColor kGelb(240, 190, 50);
const QColor kOrange(230, 130, 40);
const QColor kGrau(150, 150, 160);
const QColor kHell(250, 250, 245);
const QColor kHolz(170, 110, 60);

// Default pen for the button pictures: width 3 in the outline colour with round caps and joins;
// callers pass a width or colour for accents.
QPen stift(double breite = 3.0, const QColor& farbe = kLinie)
{
    return QPen(farbe, breite, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QTextStream& aus()
{
    // A single stream on stdout, created on first use and shared by every message in main and
    // gifSchreiben.
    static QTextStream s(stdout);
    return s;
}

// A quarter note with its head at (x, y).
void viertel(QPainter& p, double x, double y, double s = 1.0, const QColor& farbe = kLinie)
{
    // Everything is drawn relative to the head's centre and scaled by s, so at s = 0.45 a note
    // about 40 units tall shrinks to about 18 pixels; the outer save and restore undo both
    // transforms.
    p.save();
    p.translate(x, y);
    p.scale(s, s);
    p.setPen(Qt::NoPen);
    p.setBrush(farbe);
    // The inner save and restore confine the -25 degree tilt to the head, so the stem stays
    // vertical.
    p.save();
    p.rotate(-25);
    p.drawEllipse(QRectF(-8, -5.5, 16, 11));
    p.restore();
    p.setPen(stift(3.5, farbe));
    // The stem stands on the head's right side and rises 32 units.
    p.drawLine(QPointF(6.5, -2), QPointF(6.5, -34));
    p.restore();
}

void notenlinien(QPainter& p, const QRectF& r, int zahl, double breite = 2.0)
{
    p.setPen(stift(breite));
    for (int i = 0; i < zahl; ++i) {
        // The lines are spaced evenly, with the first on r.top() and the last on r.bottom(); for a
        // height of 28 and zahl = 5, the gap is 7.
        const double y = r.top() + i * r.height() / (zahl - 1);
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
}

void schliessen(QPainter& p)
{
    // Bold strokes are drawn twice, first wide and dark, then the same lines narrower in colour,
    // leaving a dark rim of (16 - 10) / 2 = 3 pixels on each side as the outline.
    p.setPen(QPen(kLinie, 16, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(16, 16, 48, 48);
    p.drawLine(48, 16, 16, 48);
    p.setPen(QPen(kRot, 10, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(16, 16, 48, 48);
    p.drawLine(48, 16, 16, 48);
}

void nachspielen(QPainter& p)
{
    viertel(p, 24, 50, 1.2);
    // The tap: a stick striking beside the note.
    p.setPen(QPen(kHolz.darker(130), 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(58, 12, 42, 40);
    p.setPen(QPen(kHolz, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(58, 12, 42, 40);
    // Two short orange strokes near the note mark the impact.
    p.setPen(stift(3, kOrange));
    p.drawLine(46, 50, 56, 54);
    p.drawLine(44, 56, 50, 62);
}

void erkennen(QPainter& p)
{
    viertel(p, 16, 52, 1.0);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(46);
    p.setFont(f);
    QPainterPath pfad;
    // addText puts the start of the baseline at (26,50); turning the glyph into a path lets the
    // brush fill it blue while the pen outlines it.
    pfad.addText(26, 50, f, QStringLiteral("?"));
    p.setPen(stift(3));
    p.setBrush(kBlau);
    p.drawPath(pfad);
}

void trommel(QPainter& p)
{
    p.setPen(stift(3));
    p.setBrush(kRot);
    // Shell, then top head, then bottom ellipse; the borderless rectangle that follows hides the
    // upper arc of the bottom ellipse and the inner lines, so only its lower curve shows as the
    // rim, and the side lines are redrawn over it.
    p.drawRect(QRectF(10, 30, 44, 22));
    p.setBrush(kHell);
    p.drawEllipse(QRectF(10, 22, 44, 16));
    p.setBrush(kRot.darker(120));
    p.drawEllipse(QRectF(10, 44, 44, 16));
    p.setBrush(kRot);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(11.5, 36, 41, 14));
    p.setPen(stift(3));
    p.drawLine(QPointF(10, 30), QPointF(10, 52));
    p.drawLine(QPointF(54, 30), QPointF(54, 52));
    p.setPen(stift(2, kGelb));
    // x = 18, 32 and 46 give three slanted yellow cords across the shell.
    for (int x = 18; x <= 46; x += 14)
        p.drawLine(QPointF(x, 38), QPointF(x + 7, 50));
    // Sticks.
    p.setPen(QPen(kHolz.darker(130), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(8, 6, 28, 28);
    p.drawLine(56, 6, 36, 28);
    p.setPen(QPen(kHolz, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(8, 6, 28, 28);
    p.drawLine(56, 6, 36, 28);
}

void diskette(QPainter& p)
{
    p.setPen(stift(3));
    p.setBrush(kBlau);
    QPainterPath k;
    k.moveTo(8, 8);
    k.lineTo(48, 8);
    k.lineTo(56, 16);
    k.lineTo(56, 56);
    k.lineTo(8, 56);
    k.closeSubpath();
    p.drawPath(k);
    p.setBrush(kGrau.lighter(130));
    p.drawRect(18, 8, 26, 16);
    p.setBrush(kBlau);
    p.drawRect(35, 11, 5, 10);
    p.setBrush(kHell);
    p.drawRect(15, 32, 34, 24);
}

void dreieck(QPainter& p, const QColor& farbe, double links = 14, double rechts = 54)
{
    // A right-pointing triangle spanning y = 10 to 54 with its tip at (rechts, 32); links and
    // rechts let weiter shift it left to make room for its bar.
    QPainterPath d;
    d.moveTo(links, 10);
    d.lineTo(rechts, 32);
    d.lineTo(links, 54);
    d.closeSubpath();
    p.setPen(stift(3.5));
    p.setBrush(farbe);
    p.drawPath(d);
}

void starten(QPainter& p) { dreieck(p, kGruen); }

void stoppen(QPainter& p)
{
    p.setPen(stift(3.5));
    p.setBrush(kRot);
    p.drawRoundedRect(QRectF(13, 13, 38, 38), 4, 4);
}

void weiter(QPainter& p)
{
    // The triangle ends at x = 44 and the bar follows from 46 to 55, giving a skip-forward sign.
    dreieck(p, kBlau, 8, 44);
    p.setPen(stift(3.5));
    p.setBrush(kBlau);
    p.drawRect(QRectF(46, 10, 9, 44));
}

void hoeren(QPainter& p)
{
    // A speaker: a box from x = 8 to 20, with a cone widening to x = 34.
    QPainterPath l;
    l.moveTo(8, 24);
    l.lineTo(20, 24);
    l.lineTo(34, 10);
    l.lineTo(34, 54);
    l.lineTo(20, 40);
    l.lineTo(8, 40);
    l.closeSubpath();
    p.setPen(stift(3));
    p.setBrush(kGrau);
    p.drawPath(l);
    p.setBrush(Qt::NoBrush);
    p.setPen(stift(4, kBlau));
    // Each arc spans 110 degrees centred on the right, from -55 to +55, given in sixteenths of a
    // degree.
    p.drawArc(QRectF(26, 18, 20, 28), -55 * 16, 110 * 16);
    p.drawArc(QRectF(22, 8, 36, 48), -55 * 16, 110 * 16);
}

void metronom(QPainter& p)
{
    QPainterPath k;
    k.moveTo(24, 6);
    k.lineTo(40, 6);
    k.lineTo(54, 58);
    k.lineTo(10, 58);
    k.closeSubpath();
    p.setPen(stift(3));
    p.setBrush(kHolz);
    p.drawPath(k);
    p.setBrush(kHell);
    p.drawRect(QRectF(16, 44, 32, 9));
    p.setPen(QPen(kLinie, 4, Qt::SolidLine, Qt::RoundCap));
    // The rod leans right from the pivot at (32,46); the yellow weight drawn next sits on it
    // between y = 20 and 27.
    p.drawLine(QPointF(32, 46), QPointF(46, 12));
    p.setPen(stift(2));
    p.setBrush(kGelb);
    p.drawRect(QRectF(39, 20, 8, 7));
}

void ordner(QPainter& p)
{
    p.setPen(stift(3));
    p.setBrush(kGelb.darker(115));
    // The back part with its tab comes first; the front flap is drawn over it with its top edge
    // shifted right of its bottom edge, so the folder looks open.
    QPainterPath h;
    h.moveTo(6, 14);
    h.lineTo(24, 14);
    h.lineTo(29, 20);
    h.lineTo(54, 20);
    h.lineTo(54, 52);
    h.lineTo(6, 52);
    h.closeSubpath();
    p.drawPath(h);
    p.setBrush(kGelb);
    QPainterPath v;
    v.moveTo(6, 52);
    v.lineTo(14, 28);
    v.lineTo(60, 28);
    v.lineTo(54, 52);
    v.closeSubpath();
    p.drawPath(v);
}

void plus(QPainter& p)
{
    // Same rim technique as schliessen: 17 pixels dark under 11 pixels green, leaving a 3 pixel
    // outline.
    p.setPen(QPen(kLinie, 17, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(32, 12, 32, 52);
    p.drawLine(12, 32, 52, 32);
    p.setPen(QPen(kGruen, 11, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(32, 12, 32, 52);
    p.drawLine(12, 32, 52, 32);
}

void blatt(QPainter& p)
{
    QPainterPath b;
    b.moveTo(12, 6);
    b.lineTo(40, 6);
    b.lineTo(52, 18);
    b.lineTo(52, 58);
    b.lineTo(12, 58);
    b.closeSubpath();
    p.setPen(stift(3));
    p.setBrush(kHell);
    p.drawPath(b);
    // The fold path is left open; the brush still fills the triangle it encloses, while the pen
    // strokes only its two inner edges.
    QPainterPath e;
    e.moveTo(40, 6);
    e.lineTo(40, 18);
    e.lineTo(52, 18);
    p.setBrush(kGrau.lighter(120));
    p.drawPath(e);
    // The spark of something new.
    p.setPen(stift(3, kOrange));
    // An orange plus on the sheet.
    p.drawLine(22, 30, 22, 46);
    p.drawLine(14, 38, 30, 38);
}

void schloss(QPainter& p)
{
    // The shackle is the upper half of the ellipse (18,6,28,36), 0 to 180 degrees; the grey 4
    // pixel stroke over the dark 9 pixel one gives it an outline, and the short dark legs carry it
    // down into the body.
    p.setPen(QPen(kLinie, 9, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(18, 6, 28, 36), 0, 180 * 16);
    p.drawLine(18, 24, 18, 30);
    p.drawLine(46, 24, 46, 30);
    p.setPen(QPen(kGrau, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(18, 6, 28, 36), 0, 180 * 16);
    p.setPen(stift(3));
    p.setBrush(kGelb);
    p.drawRoundedRect(QRectF(10, 28, 44, 30), 4, 4);
    p.setBrush(kLinie);
    // The keyhole: a round opening with a slot below it.
    p.drawEllipse(QRectF(28, 36, 8, 8));
    p.drawRect(QRectF(30.5, 42, 3, 8));
}

void midiPause(QPainter& p)
{
    p.setPen(stift(3));
    p.setBrush(kGrau.lighter(120));
    p.drawEllipse(QRectF(4, 12, 40, 40));
    p.setBrush(kLinie);
    const QPointF mitte(24, 32);
    // Five holes lie on a half circle of radius 12 from 180 to 0 degrees; the sine is negated
    // because screen y grows downward, and the +4 lowers the arch, so 90 degrees gives (24,24) and
    // 0 degrees gives (36,36).
    for (int w : {180, 135, 90, 45, 0}) {
        const double r = qDegreesToRadians(double(w));
        p.drawEllipse(mitte + QPointF(12 * std::cos(r), -12 * std::sin(r) + 4), 3, 3);
    }
    p.setPen(stift(3));
    p.setBrush(kOrange);
    // Two orange bars beside the socket form a pause sign.
    p.drawRect(QRectF(44, 14, 7, 36));
    p.drawRect(QRectF(54, 14, 7, 36));
}

void taktEditor(QPainter& p)
{
    // Five staff lines from y = 14 to 42, 7 apart.
    notenlinien(p, QRectF(4, 14, 56, 28), 5);
    viertel(p, 16, 38, 0.8);
    // Pencil.
    p.save();
    // The pencil is drawn upright around the origin, with the red end at the top and the wooden
    // tip at y = 4 to 14, then turned 40 degrees clockwise so the tip points down and to the left.
    p.translate(44, 36);
    p.rotate(40);
    p.setPen(stift(3));
    p.setBrush(kGelb);
    p.drawRect(QRectF(-5, -26, 10, 30));
    p.setBrush(kRot);
    p.drawRect(QRectF(-5, -32, 10, 6));
    QPainterPath s;
    s.moveTo(-5, 4);
    s.lineTo(5, 4);
    s.lineTo(0, 14);
    s.closeSubpath();
    p.setBrush(kHolz.lighter(130));
    p.drawPath(s);
    p.restore();
}

void komponist(QPainter& p)
{
    for (int i = 0; i < 3; ++i) {
        // Three staves, each shifted 6 right and 16 down; at 18 high they overlap by 2, and each
        // later one covers the one before it.
        const QRectF r(6 + i * 6, 6 + i * 16, 44, 18);
        p.setPen(stift(3));
        // i = 0 gets darker(108), i = 1 darker(104) and i = 2 plain kHell, so the front staff is
        // the lightest.
        p.setBrush(i == 2 ? kHell : kHell.darker(108 - i * 4));
        p.drawRect(r);
        p.setPen(stift(2, kBlau));
        p.drawLine(QPointF(r.left() + 4, r.center().y()), QPointF(r.right() - 4, r.center().y()));
        p.setPen(Qt::NoPen);
        p.setBrush(kLinie);
        for (int k = 0; k < 3; ++k)
            p.drawEllipse(QPointF(r.left() + 12 + k * 12, r.center().y() + (k % 2 ? -3 : 2)), 3.5, 3);
    }
}

void zahnrad(QPainter& p)
{
    QPainterPath z;
    const QPointF m(32, 32);
    const int zaehne = 8;
    // 32 points at 11.25 degree steps, four per tooth: two on radius 27 form the tooth top and two
    // on radius 20 form the valley, with sloped flanks between them.
    for (int i = 0; i < zaehne * 4; ++i) {
        const double w = 2 * M_PI * i / (zaehne * 4);
        const double r = (i % 4 == 0 || i % 4 == 1) ? 27 : 20;
        const QPointF pt = m + QPointF(r * std::cos(w), r * std::sin(w));
        if (i == 0)
            z.moveTo(pt);
        else
            z.lineTo(pt);
    }
    z.closeSubpath();
    QPainterPath loch;
    loch.addEllipse(m, 8, 8);
    p.setPen(stift(3));
    p.setBrush(kGrau);
    // subtracted cuts out the hole of radius 8, so the transparent ground shows through it.
    p.drawPath(z.subtracted(loch));
}

void hilfe(QPainter& p)
{
    p.setPen(stift(3));
    p.setBrush(kBlau);
    p.drawEllipse(QRectF(6, 6, 52, 52));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(42);
    p.setPen(kHell);
    p.setFont(f);
    // The text rectangle is 2 pixels taller than the circle, which lowers the centred question
    // mark by 1 pixel.
    p.drawText(QRectF(6, 6, 52, 54), Qt::AlignCenter, QStringLiteral("?"));
}

void pokal(QPainter& p)
{
    p.setPen(stift(3));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kLinie, 8));
    // The handles are half ellipses, the left from 90 through 180 to 270 degrees and the right
    // from -90 to 90; a darker yellow 4 pixel stroke over a dark 8 pixel stroke gives them an
    // outline.
    p.drawArc(QRectF(4, 12, 20, 22), 90 * 16, 180 * 16);
    p.drawArc(QRectF(40, 12, 20, 22), -90 * 16, 180 * 16);
    p.setPen(QPen(kGelb.darker(120), 4));
    p.drawArc(QRectF(4, 12, 20, 22), 90 * 16, 180 * 16);
    p.drawArc(QRectF(40, 12, 20, 22), -90 * 16, 180 * 16);
    // The bowl has a straight rim from (14,8) to (50,8) and two curves meeting at (32,40); stem
    // and base then use the same pen and brush.
    QPainterPath k;
    k.moveTo(14, 8);
    k.lineTo(50, 8);
    k.cubicTo(50, 34, 40, 40, 32, 40);
    k.cubicTo(24, 40, 14, 34, 14, 8);
    p.setPen(stift(3));
    p.setBrush(kGelb);
    p.drawPath(k);
    p.drawRect(QRectF(28, 40, 8, 10));
    p.drawRect(QRectF(18, 50, 28, 8));
}

void notenblatt(QPainter& p)
{
    p.setPen(stift(3));
    p.setBrush(kHell);
    p.drawRect(QRectF(10, 4, 44, 56));
    // Two systems of three lines, each with a gap of 5.
    notenlinien(p, QRectF(15, 14, 34, 10), 3, 1.6);
    notenlinien(p, QRectF(15, 38, 34, 10), 3, 1.6);
    // Notes at scale 0.45, two per system, the second head of each pair sitting 5 higher.
    viertel(p, 22, 24, 0.45);
    viertel(p, 38, 19, 0.45);
    viertel(p, 26, 48, 0.45);
    viertel(p, 42, 43, 0.45);
}

void hoehle(QPainter& p)
{
    p.setPen(stift(3));
    p.setBrush(kHolz.darker(110));
    // A jagged rock ceiling and floor leave a passage for the flyer.
    QPainterPath oben;
    oben.moveTo(2, 2);
    oben.lineTo(62, 2);
    oben.lineTo(62, 14);
    oben.lineTo(50, 20);
    oben.lineTo(38, 10);
    oben.lineTo(24, 22);
    oben.lineTo(12, 12);
    oben.lineTo(2, 18);
    oben.closeSubpath();
    p.drawPath(oben);
    QPainterPath unten;
    unten.moveTo(2, 62);
    unten.lineTo(62, 62);
    unten.lineTo(62, 48);
    unten.lineTo(48, 54);
    unten.lineTo(34, 44);
    unten.lineTo(20, 54);
    unten.lineTo(2, 46);
    unten.closeSubpath();
    p.drawPath(unten);
    // The flyer.
    QPainterPath f;
    // The flyer is a dart pointing right, with its notch at (22,33).
    f.moveTo(14, 28);
    f.lineTo(50, 33);
    f.lineTo(14, 40);
    f.lineTo(22, 33);
    f.closeSubpath();
    p.setBrush(kOrange);
    p.drawPath(f);
}

void balken(QPainter& p)
{
    p.setPen(stift(3));
    const QColor farben[] = {kGruen, kGelb, kOrange, kRot};
    for (int i = 0; i < 4; ++i) {
        // Bars grow 12 pixels at a time from 12 to 48, all standing on y = 58 and spaced 14 apart,
        // coloured from green to red.
        const double h = 12 + i * 12;
        p.setBrush(farben[i]);
        p.drawRect(QRectF(6 + i * 14, 58 - h, 11, h));
    }
}

void zielscheibe(QPainter& p)
{
    p.setPen(stift(3));
    const QColor ringe[] = {kHell, kRot, kHell, kRot};
    for (int i = 0; i < 4; ++i) {
        // Radii 27, 20, 13 and 6 are drawn largest first, so each smaller disc covers the middle
        // of the one before it.
        const double r = 27 - i * 7;
        p.setBrush(ringe[i]);
        p.drawEllipse(QPointF(32, 32), r, r);
    }
    // The arrow shaft ends at (34,30) near the centre, and the fletching triangle sits at its
    // outer end.
    p.setPen(QPen(kLinie, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(52, 12, 34, 30);
    p.setPen(stift(2));
    p.setBrush(kBlau);
    QPainterPath feder;
    feder.moveTo(52, 12);
    feder.lineTo(60, 6);
    feder.lineTo(58, 14);
    feder.closeSubpath();
    p.drawPath(feder);
}

QImage knopf(const std::function<void(QPainter&)>& malen)
{
    QImage bild(N, N, QImage::Format_ARGB32_Premultiplied);
    // The transparent fill leaves every pixel the motif does not touch fully transparent.
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    malen(p);
    return bild;
}

// The background picture: a staff with notes and a drum in darker and lighter shades of the
// window colour, fading into that colour at its edges.
QImage hintergrund()
{
    // grund is the window colour; dunkel and hell are the darker and lighter shades used for all
    // drawing.
    const QColor grund(0xA0, 0x50, 0x20);
    const QColor dunkel = grund.darker(135);
    const QColor hell = grund.lighter(125);
    // RGB32 has no alpha, so the picture is opaque, starting out filled with the window colour.
    QImage bild(640, 400, QImage::Format_RGB32);
    bild.fill(grund);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);

    // Staff sweeping across the picture.
    for (int i = 0; i < 5; ++i) {
        QPainterPath linie;
        // Five curves 16 pixels apart, each using the same control points shifted by y, so they
        // stay parallel as they sweep across.
        const double y = 150 + i * 16;
        linie.moveTo(40, y + 30);
        linie.cubicTo(220, y - 40, 420, y + 60, 600, y - 10);
        p.setPen(QPen(dunkel, 3, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(linie);
    }
    // Notes along the staff.
    const QPointF noten[] = {{120, 178}, {190, 160}, {260, 170}, {330, 190}, {400, 196}, {470, 182}, {540, 160}};
    for (int i = 0; i < 7; ++i) {
        p.save();
        p.translate(noten[i]);
        p.rotate(-22);
        p.setPen(Qt::NoPen);
        // Notes 1 and 4 are light and the rest dark; each stem rises 66 pixels from the right side
        // of its head.
        p.setBrush(i % 3 == 1 ? hell : dunkel);
        p.drawEllipse(QRectF(-13, -9, 26, 18));
        p.restore();
        p.setPen(QPen(i % 3 == 1 ? hell : dunkel, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(noten[i] + QPointF(11, -4), noten[i] + QPointF(11, -70));
    }
    // Beam over the middle pair.
    p.setPen(Qt::NoPen);
    p.setBrush(dunkel);
    // A slanted band joins the stem tops of the notes at x = 330 and 400, whose stems end at y =
    // 120 and 126.
    QPainterPath b;
    b.moveTo(338, 114);
    b.lineTo(411, 120);
    b.lineTo(411, 132);
    b.lineTo(338, 126);
    b.closeSubpath();
    p.drawPath(b);

    // A drum at the lower left and one at the upper right.
    auto drum = [&](QPointF m, double s) {
        // A drum in outlines only, centred on m and scaled by s: shell, top head, lower half arc,
        // cords and two light sticks.
        p.save();
        p.translate(m);
        p.scale(s, s);
        p.setPen(QPen(dunkel, 4));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(-50, -10, 100, 50));
        p.drawEllipse(QRectF(-50, -28, 100, 36));
        p.drawArc(QRectF(-50, 22, 100, 36), 180 * 16, 180 * 16);
        // x = -40, -17, 6 and 29 give four cords; the next step, 52, is past 30.
        for (int x = -40; x <= 30; x += 23)
            p.drawLine(QPointF(x, 2), QPointF(x + 14, 36));
        p.setPen(QPen(hell, 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(-70, -70), QPointF(-14, -12));
        p.drawLine(QPointF(70, -70), QPointF(14, -12));
        p.restore();
    };
    drum(QPointF(110, 320), 1.0);
    drum(QPointF(470, 62), 0.7);

    // Beat marks.
    p.setPen(Qt::NoPen);
    p.setBrush(hell);
    // Eight dots 40 apart from x = 250; dots 0 and 4 have radius 9, marking accented beats.
    for (int i = 0; i < 8; ++i)
        p.drawEllipse(QPointF(250 + i * 40, 330), i % 4 == 0 ? 9 : 5, i % 4 == 0 ? 9 : 5);
    p.end();

    // Fade into the window colour towards the edges.
    for (int y = 0; y < bild.height(); ++y) {
        // Each row of an RGB32 image holds one QRgb per pixel, so the scan line can be indexed by
        // x.
        auto* zeile = reinterpret_cast<QRgb*>(bild.scanLine(y));
        for (int x = 0; x < bild.width(); ++x) {
            const double rand = std::min({x, y, bild.width() - 1 - x, bild.height() - 1 - y});
            const double a = std::clamp(rand / 60.0, 0.0, 1.0);
            const QColor c(zeile[x]);
            zeile[x] = qRgb(qRound(grund.red() + (c.red() - grund.red()) * a),
                            qRound(grund.green() + (c.green() - grund.green()) * a),
                            qRound(grund.blue() + (c.blue() - grund.blue()) * a));
        }
    }
    return bild;
}

bool gifSchreiben(const QImage& bild, const QString& ziel, const QString& tmp)
{
    // The picture is first saved as PNG in tmp and then converted by ImageMagick's convert to a 64
    // colour GIF at ziel; the function returns false after a failed save, a failed conversion or a
    // changed edge colour, printing a message for the last two.
    const QString png = tmp + QStringLiteral("/hinter.png");
    if (!bild.save(png, "PNG"))
        return false;
    // QProcess::execute returns convert's exit code; +dither turns dithering off, so flat areas
    // keep a single colour instead of being mixed from nearby palette entries.
    const int rc = QProcess::execute(QStringLiteral("convert"),
                                     {png, QStringLiteral("+dither"), QStringLiteral("-colors"),
                                      QStringLiteral("64"), QStringLiteral("GIF:") + ziel});
    if (rc != 0) {
        aus() << "convert fehlgeschlagen (" << rc << "): " << ziel << Qt::endl;
        return false;
    }
    // The edges must keep the window colour exactly, or a seam shows around the picture.
    const QImage zurueck(ziel);
    // The corner pixel (0,0) is left exactly at the window colour by the fade; a file that cannot
    // be read as an image also fails this check.
    if (zurueck.isNull() || QColor(zurueck.pixel(0, 0)) != QColor(0xA0, 0x50, 0x20)) {
        aus() << "Randfarbe verändert: " << ziel << Qt::endl;
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    // Each option takes a folder; either, both or neither may be given, and with neither nothing
    // is written and the exit code is 0.
    parser.addOption({QStringLiteral("symbole"), QStringLiteral("folder of the button pictures"), QStringLiteral("ordner")});
    parser.addOption({QStringLiteral("daten"), QStringLiteral("folder of the background picture"), QStringLiteral("ordner")});
    parser.process(app);

    // The array order fixes the file numbers: schliessen becomes Knopf00.png and zielscheibe
    // becomes Knopf23.png.
    const std::function<void(QPainter&)> malen[24] = {
        schliessen, nachspielen, erkennen,  trommel, diskette,   starten, stoppen,    weiter,
        hoeren,     metronom,    ordner,    plus,    blatt,      schloss, midiPause,  taktEditor,
        komponist,  zahnrad,     hilfe,     pokal,   notenblatt, hoehle,  balken,     zielscheibe,
    };
    int fehler = 0;
    if (parser.isSet(QStringLiteral("symbole"))) {
        const QString ordner = parser.value(QStringLiteral("symbole"));
        QDir().mkpath(ordner);
        for (int i = 0; i < 24; ++i) {
            const QString ziel = ordner + QStringLiteral("/Knopf%1.png").arg(i, 2, 10, QLatin1Char('0'));
            // A failed save is reported and counted, but the loop goes on with the remaining
            // pictures.
            if (!knopf(malen[i]).save(ziel, "PNG")) {
                aus() << "nicht geschrieben: " << ziel << Qt::endl;
                ++fehler;
            }
        }
    }
    if (parser.isSet(QStringLiteral("daten"))) {
        // The temporary directory and the PNG in it are removed when tmp leaves this block, after
        // the GIF has been written and checked.
        QTemporaryDir tmp;
        const QString ordner = parser.value(QStringLiteral("daten"));
        QDir().mkpath(ordner);
        fehler += gifSchreiben(hintergrund(), ordner + QStringLiteral("/hinter.gif"), tmp.path()) ? 0 : 1;
    }
    // Any failed picture makes the exit code 1.
    return fehler == 0 ? 0 : 1;
}
