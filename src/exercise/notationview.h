#pragma once
// The exercise field's notation picture: draws the layout of the current bar (pictures from the
// picture cache, syllables, time signature, middle bar line, repeat sign) with the downbeat
// marker and the hit markers on top. Positions are twips of the picture (15 twips = 1 pixel).
#include "exercise/notationlayout.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <vector>

class Bilder;
class QPainter;

class NotationView : public QWidget {
    Q_OBJECT
public:
    // Height of the picture: room for the staff, the syllables and five lines of hit markers.
    static constexpr int32_t BildHoehe = 3450;
    static constexpr int32_t MarkerGroesse = 135;
    static constexpr int AnzahlMarker = 150;

    // bilder: the picture cache to draw from; nullptr takes BilderDienst().
    explicit NotationView(QWidget* parent = nullptr, Bilder* bilder = nullptr);

    NotationLayout& layout() { return m_layout; }
    const NotationLayout& layout() const { return m_layout; }

    // `bildschirm_loeschen`: the pictures and syllables of the bar disappear.
    void bildschirm_loeschen();
    // `TaktAufBildschirmMalen` without the error table: lays out and draws the bar, then takes
    // the picture width (the caller sets its window width to fensterBreite()).
    void TaktAufBildschirmMalen(const TaktDaten& takt, const NotenAbstandsListe& liste, int32_t zaehlhilfe);
    int32_t NotenX(int32_t tick) const { return m_layout.NotenX(tick); }
    int32_t XPosition(int32_t tick96) const { return m_layout.XPosition(tick96); }
    int32_t bildBreite() const { return m_layout.bildBreite(); }
    int32_t fensterBreite() const { return m_layout.fensterBreite(); }

    // Hit marker i (0..149): a filled circle of 135 twips at (links, oben) in the given colour.
    void setTreffer(int i, int32_t links, int32_t oben, const QColor& farbe);
    // Hit marker i with its own width (twips, 135 high): a rectangle for the bar of a held note,
    // otherwise an ellipse of that width.
    void setTreffer(int i, int32_t links, int32_t oben, int32_t breite, bool rechteck, const QColor& farbe);
    void trefferFarbe(int i, const QColor& farbe);
    void trefferVerbergen(int i);
    // `alle_treffer_loeschen`: hides markers 0..20.
    void alle_treffer_loeschen();
    // Hides every marker (forgetting the hits of a bar).
    void alleTrefferVerbergen();
    bool trefferSichtbar(int i) const;
    int32_t trefferBreite(int i) const;
    bool trefferRechteck(int i) const;

    // Downbeat and half-bar marker (`EinserShape`) at a left position in twips.
    void EinserZeigen(int32_t links);
    void EinserVerbergen();
    bool einserSichtbar() const { return m_einserSichtbar; }

    // Draws everything at 1 pixel per 15 twips into p (the widget's paint and offscreen renders).
    void zeichnen(QPainter& p) const;
    // The whole picture as an image.
    QImage alsBild() const;

    // Preview of a bar as the bar files carry it beside them: 179 x 49 pixels, the notation at
    // reduced size without syllables, five black staff lines at y 12, 17, 22, 27, 32.
    static QImage vorschau(const TaktDaten& takt, const Bilder& bilder);

    QSize sizeHint() const override;

    // Pixel of a twips value (15 twips per pixel, halves to even).
    static int px(int32_t twips);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Marker {
        bool sichtbar = false;
        int32_t links = 0;
        int32_t oben = 0;
        int32_t breite = MarkerGroesse;
        bool rechteck = false;
        QColor farbe;
    };

    void groesseAnpassen();
    void zeichnenOhneMarker(QPainter& p, bool mitHintergrund) const;

    Bilder* m_bilder = nullptr;
    NotationLayout m_layout;
    std::vector<Marker> m_marker = std::vector<Marker>(AnzahlMarker);
    bool m_einserSichtbar = false;
    int32_t m_einserLinks = 0;
};
