/*
 * Draws the bar held in NotationLayout onto a fixed-size widget, turning twips into pixels with
 * px. Layout calls (TaktAufBildschirmMalen, bildschirm_loeschen) change the layout, resize the
 * widget and schedule a repaint, while the marker and downbeat setters only edit their own state
 * and call update. Painting runs zeichnen → zeichnenOhneMarker: background, staff, start picture,
 * time signature, middle bar line, repeat sign, symbols and syllables. The downbeat marker and
 * then the hit markers are drawn on top. alsBild and vorschau reuse the same drawing offscreen,
 * and vorschau lays a bar out in a temporary view and scales the result down.
 */
#include "exercise/notationview.h"

#include "exercise/bilder.h"
#include "platform/units.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
// Staff geometry in pixels: five lines, 16 apart, the top one at 34.
constexpr int kLinieOben = 34;
constexpr int kLinienAbstand = 16;
// Bottom staff line: 34 + 4 × 16 = 98 pixels.
constexpr int kLinieUnten = kLinieOben + 4 * kLinienAbstand;
constexpr int kSystemLinks = 8;
// Horizontal pixel centre shared by both digits of the time signature.
constexpr int kTaktartMitte = 80;
// Names looked up in the picture cache; a missing picture comes back as a null image and is
// handled where it is drawn.
const QString kSystemanfang = QStringLiteral("Systemanfang 48.gif");
const QString kWiederholung = QStringLiteral("Wiederholung 48.gif");

QFont taktartFont()
{
    // Times New Roman 36 bold: the metric-compatible Liberation Serif, 48 pixels.
    QFont f(QStringLiteral("Liberation Serif"));
    f.setStyleHint(QFont::Serif);
    f.setPixelSize(48);
    f.setBold(true);
    return f;
}

QFont silbenFont()
{
    // Arial 12: Liberation Sans, 16 pixels.
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(16);
    return f;
}

// Draws a number centred on a point by its ink, not its line box.
void zifferMittig(QPainter& p, const QString& text, const QPointF& mitte)
{
    // tightBoundingRect is measured from the baseline origin, so shifting the origin by its centre
    // puts the ink centre on mitte. Example: ink centre (14, −17) with mitte (80, 50) draws from
    // (66, 67), which leaves the ink centred at y 50.
    const QFontMetricsF fm(p.font());
    const QRectF ink = fm.tightBoundingRect(text);
    p.drawText(QPointF(mitte.x() - ink.center().x(), mitte.y() - ink.center().y()), text);
}
} // namespace

NotationView::NotationView(QWidget* parent, Bilder* bilder)
    : QWidget(parent), m_bilder(bilder)
{
    // zeichnen fills the whole fixed-size rectangle with white first, so Qt need not erase the
    // background before painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Before any bar, the layout's default width of 7200 twips gives 480 pixels.
    groesseAnpassen();
}

int NotationView::px(int32_t twips)
{
    // Example: 7200 twips → 480 pixels, 3450 → 230.
    return platform::twipsToPixels(twips);
}

QSize NotationView::sizeHint() const
{
    return QSize(px(m_layout.bildBreite()), px(BildHoehe));
}

void NotationView::groesseAnpassen()
{
    // A fixed size makes the widget follow the picture width, which each new bar can change.
    setFixedSize(sizeHint());
}

void NotationView::bildschirm_loeschen()
{
    m_layout.bildschirm_loeschen();
    update();
}

void NotationView::TaktAufBildschirmMalen(const TaktDaten& takt, const NotenAbstandsListe& liste, int32_t zaehlhilfe)
{
    m_layout.TaktAufBildschirmMalen(takt, liste, zaehlhilfe);
    // Resized before update so the repaint already uses the new bar's width.
    groesseAnpassen();
    update();
}

void NotationView::setTreffer(int i, int32_t links, int32_t oben, const QColor& farbe)
{
    // The default width equals the height, so the ellipse drawn in zeichnen is a circle.
    setTreffer(i, links, oben, MarkerGroesse, false, farbe);
}

void NotationView::setTreffer(int i, int32_t links, int32_t oben, int32_t breite, bool rechteck, const QColor& farbe)
{
    // Indices outside 0..149 are ignored without any message; the same holds for the other marker
    // calls.
    if (i < 0 || i >= AnzahlMarker)
        return;
    // A negative width becomes 0, and zeichnen skips markers that are zero pixels wide.
    m_marker[static_cast<size_t>(i)] = Marker{true, links, oben, std::max<int32_t>(breite, 0), rechteck, farbe};
    update();
}

void NotationView::trefferFarbe(int i, const QColor& farbe)
{
    if (i < 0 || i >= AnzahlMarker)
        return;
    m_marker[static_cast<size_t>(i)].farbe = farbe;
    update();
}

void NotationView::trefferVerbergen(int i)
{
    if (i < 0 || i >= AnzahlMarker)
        return;
    m_marker[static_cast<size_t>(i)].sichtbar = false;
    update();
}

void NotationView::alle_treffer_loeschen()
{
    // Only markers 0..20 are hidden; markers 21..149 keep their visibility (alleTrefferVerbergen
    // hides all of them).
    for (int i = 0; i <= 20; ++i)
        m_marker[static_cast<size_t>(i)].sichtbar = false;
    update();
}

void NotationView::alleTrefferVerbergen()
{
    for (Marker& m : m_marker)
        m.sichtbar = false;
    update();
}

bool NotationView::trefferSichtbar(int i) const
{
    // Out-of-range indices answer false here, and 0 or false in the next two getters.
    return i >= 0 && i < AnzahlMarker && m_marker[static_cast<size_t>(i)].sichtbar;
}

int32_t NotationView::trefferBreite(int i) const
{
    return i >= 0 && i < AnzahlMarker ? m_marker[static_cast<size_t>(i)].breite : 0;
}

bool NotationView::trefferRechteck(int i) const
{
    return i >= 0 && i < AnzahlMarker && m_marker[static_cast<size_t>(i)].rechteck;
}

void NotationView::EinserZeigen(int32_t links)
{
    m_einserSichtbar = true;
    m_einserLinks = links;
    update();
}

void NotationView::EinserVerbergen()
{
    m_einserSichtbar = false;
    update();
}

void NotationView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    zeichnen(p);
}

void NotationView::zeichnenOhneMarker(QPainter& p, bool mitHintergrund) const
{
    // Without its own cache the view draws from BilderDienst().
    const Bilder& bilder = m_bilder ? *m_bilder : BilderDienst();
    const int breite = px(m_layout.bildBreite());
    if (mitHintergrund)
        p.fillRect(QRect(0, 0, breite, px(BildHoehe)), Qt::white);

    // Staff from its start picture to the end of the repeat sign.
    const QImage& wdh = bilder.bild(kWiederholung);
    const int wdhLinks = px(m_layout.wiederholungLinks());
    // With a bar, the staff ends at the right edge of the repeat sign (24 pixels are assumed when
    // that picture is missing). Without one, it runs to 8 pixels before the picture's edge.
    // Example: repeat sign at 6000 twips (400 px) and 30 px wide → the lines end at 430.
    const int systemEnde = m_layout.hatTakt() ? wdhLinks + (wdh.isNull() ? 24 : wdh.width()) : breite - kSystemLinks;
    for (int i = 0; i < 5; ++i)
        p.fillRect(QRect(kSystemLinks, kLinieOben + i * kLinienAbstand - 1, systemEnde - kSystemLinks, 2), Qt::black);
    // Drawn after the lines so the start picture covers their left ends.
    p.drawImage(QPoint(kSystemLinks, 0), bilder.bild(kSystemanfang));
    // Without a bar only the empty staff is drawn.
    if (!m_layout.hatTakt())
        return;

    // Time signature.
    p.setPen(Qt::black);
    p.setFont(taktartFont());
    // The top digit is centred on the second line (y 50) and the bottom digit on the fourth (y
    // 82).
    zifferMittig(p, m_layout.taktOben(), QPointF(kTaktartMitte, kLinieOben + 1.0 * kLinienAbstand));
    zifferMittig(p, m_layout.taktUnten(), QPointF(kTaktartMitte, kLinieOben + 3.0 * kLinienAbstand));

    if (m_layout.mittelstrichSichtbar())
        p.fillRect(QRect(px(m_layout.mittelstrichLinks()), kLinieOben - 1, 2, kLinieUnten - kLinieOben + 2), Qt::black);
    p.drawImage(QPoint(wdhLinks, kLinieOben - 1), wdh);

    // Pictures in drawing order: each later one lies on top.
    for (const NotationSymbol& s : m_layout.symbole()) {
        // Ledger lines come from their file, all other symbols from the cache; null pictures are
        // skipped.
        const QImage& bild = s.ausDatei ? bilder.dateiBild(s.bildName) : bilder.bild(s.bildName);
        if (bild.isNull())
            continue;
        const QPoint ort(px(s.links), px(s.oben));
        // A negative width keeps the picture's own size. Otherwise only the width is stretched and
        // the height stays. A width that rounds to 0 pixels (e.g. 7 twips) draws nothing.
        if (s.breite < 0) {
            p.drawImage(ort, bild);
        } else {
            const int b = px(s.breite);
            if (b > 0)
                p.drawImage(QRect(ort, QSize(b, bild.height())), bild);
        }
    }

    // Counting syllables, their top at the label's top.
    p.setFont(silbenFont());
    const QFontMetricsF fm(p.font());
    for (const NotationSilbe& s : m_layout.silben())
        p.drawText(QPointF(px(s.links), px(s.oben) + fm.ascent()), s.text);
}

void NotationView::zeichnen(QPainter& p) const
{
    zeichnenOhneMarker(p, true);

    if (m_einserSichtbar) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 140, 0, 110));
        // Translucent rounded band 20 pixels wide, reaching 8 pixels beyond the outer staff lines
        // (y 26 to 106).
        p.drawRoundedRect(QRectF(px(m_einserLinks), kLinieOben - 8, 20, kLinieUnten - kLinieOben + 16), 4, 4);
    }

    // Every marker is 135 twips (9 pixels) high whatever its width.
    const int h = px(MarkerGroesse);
    for (const Marker& m : m_marker) {
        if (!m.sichtbar)
            continue;
        const int b = px(m.breite);
        if (b <= 0)
            continue;
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(m.farbe);
        if (m.rechteck) {
            // Held-note bars stay crisp so their ends line up with the grid.
            p.setRenderHint(QPainter::Antialiasing, false);
            // Without antialiasing, a 1-pixel outline of a rect w−1 wide covers w pixels, so the
            // bar fills exactly b × h pixels.
            p.drawRect(QRect(px(m.links), px(m.oben), b - 1, h - 1));
        } else {
            p.setRenderHint(QPainter::Antialiasing, true);
            // The half-pixel offset centres the antialiased outline on pixel centres.
            p.drawEllipse(QRectF(px(m.links) + 0.5, px(m.oben) + 0.5, b - 1, h - 1));
        }
    }
    // The painter is left without antialiasing, so drawing that follows on the same painter is not
    // smoothed.
    p.setRenderHint(QPainter::Antialiasing, false);
}

QImage NotationView::alsBild() const
{
    // No fill is needed: zeichnen paints the white background over the whole image.
    QImage bild(sizeHint(), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&bild);
    zeichnen(p);
    p.end();
    return bild;
}

QImage NotationView::vorschau(const TaktDaten& takt, const Bilder& bilder)
{
    NotenAbstandsListe liste;
    // The same spacing width of 9000 is used for the exercise field, but counting aid 1 means no
    // syllables are laid out.
    NotenAbstaendeBerechnen(takt, liste, takt.ZweiTakte, 9000);
    // The view stores a non-const pointer, but the drawing code shown only reads from the cache.
    NotationView view(nullptr, const_cast<Bilder*>(&bilder));
    view.m_layout.TaktAufBildschirmMalen(takt, liste, 1);

    constexpr int breite = 179, hoehe = 49;
    // 5/16 = 0.3125: a 16-pixel staff space becomes 5 pixels.
    constexpr double s = 5.0 / kLinienAbstand; // staff spaces of 5 pixels
    const QImage& wdh = bilder.bild(kWiederholung);
    const double notenEnde = px(view.m_layout.wiederholungLinks()) + (wdh.isNull() ? 24 : wdh.width());
    // Example: a note end at 600 px gives 178/600 ≈ 0.297 < 0.3125, so the bar is narrowed. At 400
    // px the full factor s applies.
    const double sx = std::min(s, (breite - 1) / notenEnde); // long bars are narrowed to fit

    // Drawn at full size first and then reduced as a whole, so thin stems stay visible.
    const int quelleHoehe = static_cast<int>(std::ceil(hoehe / s));
    // 34 − lround(38.4) = −4. The source starts 4 pixels above 0, so the top line (34) lands at 38
    // × 0.3125 ≈ 12 and the bottom line (98) at 102 × 0.3125 ≈ 32.
    const int quelleOben = kLinieOben - static_cast<int>(std::lround(12 / s));
    QImage voll(static_cast<int>(std::ceil(notenEnde)) + 1, quelleHoehe, QImage::Format_RGB32);
    // White fill is needed because zeichnenOhneMarker is called here without its own background.
    voll.fill(Qt::white);
    {
        QPainter q(&voll);
        q.translate(0, -quelleOben);
        view.zeichnenOhneMarker(q, false);
    }
    // Height is forced to 49 while the width uses sx, so the two axes can scale differently.
    const QImage klein = voll.scaled(std::max(1, static_cast<int>(std::lround(voll.width() * sx))), hoehe,
                                     Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    QImage bild(breite, hoehe, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter p(&bild);
    p.drawImage(0, 0, klein);
    // The blurred staff lines of the reduction are overdrawn by crisp 1-pixel lines, as far as the
    // scaled note end reaches.
    const int linienEnde = std::min(breite, static_cast<int>(notenEnde * sx));
    for (int y : {12, 17, 22, 27, 32})
        p.fillRect(QRect(0, y, linienEnde, 1), Qt::black);
    p.end();
    return bild;
}
