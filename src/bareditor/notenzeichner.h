#pragma once
// Drawing of whole exercises in music notation: one staff line after the other, each bar laid
// out from its spacing list, glyphs of the Noto Music font placed by their anchors on the staff.
// Everything is drawn in notation units through a QPainter whose transform the caller sets to
// millimetres of its surface (a widget's picture, a QImage or a printer page); a line then
// scales by `Skalierung` millimetres per unit.
//
// Vertical geometry relative to `Systemoben` (y downward): staff lines 0, 2.5, 5, 7.5, 10;
// a glyph printed at pitch position p has its text cell top at Systemoben - 1.25 p + 0.13 and,
// for note heads, its head centre 13.62 below that (step 0 -> 12.5, on the ledger line).
#include "core/notenabstaende.h"
#include "core/taktdaten.h"

#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>

class QPainter;

// The four check boxes of the notation window.
struct NotenOptionen {
    bool einzeln = false;     // a header before every bar
    bool mitHals = true;      // stems and everything beside notes and ties
    bool taktNummern = false; // boxed bar ids above the staff
    bool mitZaehlen = false;  // counting syllables below the staff
};

// Codes of the glyphs as the drawing names them (the roles of the classic music font).
namespace glyphcode {
constexpr int Schluessel = 38;    // '&' treble clef
constexpr int Punkt = 46;         // '.' augmentation dot
constexpr int Halbe = 104;        // 'h' half note with stem
constexpr int Faehnchen = 106;    // 'j' flag
constexpr int Faehnchen2 = 107;   // 'k' double flag
constexpr int Taktstrich = 108;   // 'l' bar line
constexpr int Viertel = 113;      // 'q' quarter note with stem
constexpr int Ganze = 119;        // 'w' whole note
constexpr int Triole = 163;       // the triplet numeral
constexpr int HalbePause = 183;
constexpr int SechzehntelPause = 197;
constexpr int ViertelPause = 206;
constexpr int Kopf = 207;         // black note head (stem drawn apart)
constexpr int AchtelPause = 228;
constexpr int KopfOhneHals = 250;
} // namespace glyphcode

class Notenzeichner {
public:
    // Reads a bar by its id; false when there is none (the default reads the bar files).
    using TaktQuelle = std::function<bool(TaktDaten& takt, int32_t kennung)>;
    // "Bild" and "Hoch" of a kind's catalogue section.
    using ArtLeser = std::function<std::pair<QString, int32_t>(int32_t art)>;
    // The counting syllable of a note (position, length, denominator, two-bar flag, bar length).
    using SilbenLeser = std::function<QString(int32_t, int32_t, int32_t, int32_t, int32_t)>;

    static constexpr int MaxKennung = 100;
    // Font sizes in points at one millimetre per unit.
    static constexpr double NotengroessePt = 28;
    static constexpr double KlammergroessePt = 18;
    static constexpr double TaktartgroessePt = 32;
    static constexpr double PunktInMm = 25.4 / 72.0;

    Notenzeichner();

    void setTaktQuelle(TaktQuelle quelle) { m_quelle = std::move(quelle); m_takte.clear(); }
    void setArtLeser(ArtLeser leser) { m_artLeser = std::move(leser); m_arten.clear(); }
    void setSilbenLeser(SilbenLeser leser) { m_silben = std::move(leser); }

    // Bar ids at 1..100; an entry 0 ends the list. Indexes outside 1..100 read as 0.
    std::array<int32_t, MaxKennung + 1> Kennungen{};
    int32_t Kennung(int index) const;
    // `KennungListe`: refuses (false, logged) positions outside 0..100.
    bool KennungListe(int position, int32_t kennung);

    NotenOptionen optionen;
    int Zoomteiler = 4;
    // Printable page of the printer in millimetres (the line length follows its width).
    double Seitenbreite = 190;
    double Seitenhoehe = 277;

    // Drawing state.
    double Skalierung = 1;
    double XCursor = 0;
    double Systemoben = 0;
    double Linienabstand = 2.5;
    double Seitenrand = 15;
    double Zeilenende = 0;
    double Abstandsprozent = 100;
    int32_t LetzterZeilenTakt = -1;
    // At the smallest zoom a bar too wide for a line is drawn alone at 100 %, cut at the edge.
    bool einzelnErzwingen = false;
    TaktDaten Zeichentakt;
    NotenAbstandsListe List3;

    // `Zoomteiler` * printable width / 4 - `Seitenrand`.
    double ZeilenendeBerechnen() const { return Zoomteiler * Seitenbreite / 4.0 - 15.0; }

    // Loads a bar into `Zeichentakt`: id 0 loads nothing (the bar before stays); an id without
    // a bar gives an empty 4/4 bar marked as missing, logged once per id.
    void TaktHolen(int32_t kennung);
    bool taktFehlt() const { return m_fehlt; }
    // Bars and kinds are read once per drawing of the window: forget them before the next.
    void vergessen();

    double TickPosition(int32_t tick) const;
    // Line fitting from index a of `Kennungen`: sets `LetzterZeilenTakt` and `Abstandsprozent`.
    void ZeileEinteilen(int a);

    // One line on a painter in millimetres of its surface, scaled by s: the line's bars from
    // index on (index moves past the bars drawn). Nothing when not even one bar fits.
    void ZeileMalen(QPainter& p, double s, int& index);

    // Starts drawing on p, scaled by s units per millimetre of the painter; ZeileBeenden
    // restores the painter. NotenzeileVorbereiten starts by itself.
    void Malbeginn(QPainter& p, double s);
    void ZeileBeenden();
    // The numerator shown in the header: halved for a two-bar record.
    static QString ZaehlerText(const TaktDaten& takt);

    // The drawing operations, in the order a line uses them.
    void NotenzeileVorbereiten(QPainter& p, double s, int32_t ersterTakt);
    void ZeilenkopfMalen(int32_t kennung);
    void TaktMalen(int32_t kennung);
    void GlyphMalen(int32_t start, int32_t art, int32_t typ, int32_t laenge, double p);
    void TaktNummerMalen(int32_t kennung);
    void ZaehlenSchreiben2(int32_t start, int32_t laenge, int32_t nenner);
    void ZeichenSetzen(const QString& text, double dx, double p);
    void GlyphSetzen(int code, double dx, double p);
    void HalsNoteMalen(double x, double y);
    void BalkenMalen(double x1, double x2, double y1, double hoehe);
    void BogenMalen(double x1, double x2, double p);
    // A filled box, at least one device pixel wide and high.
    void Kasten(double x1, double y1, double x2, double y2, bool weiss = false);
    // Text by its cell's top-left corner, font size in units.
    QRectF TextSchreiben(const QString& text, const QString& familie, double groesse, double x, double y,
                         bool fett = false);

    // The point a glyph is placed by (head centre, clef's G line, ...) for code at cell x and
    // pitch position p, and the outline as drawn there. Empty outline when the font is missing.
    QPointF GlyphAnker(int code, double x, double p) const;
    QPainterPath GlyphUmriss(int code, double x, double p) const;

    // Noto Music present? Missing: one notice per run (through `fontFehltMelden`) and a log line.
    static bool musikFontDa();
    static std::function<void()> fontFehltMelden;

    // Cell top of a pitch position.
    double ZellenOben(double p) const { return Systemoben - 1.25 * p + 0.28 - 0.15; }

private:
    std::pair<QString, int32_t> artHolen(int32_t art);
    double pixelInEinheiten() const;

    TaktQuelle m_quelle;
    ArtLeser m_artLeser;
    SilbenLeser m_silben;
    std::map<int32_t, std::pair<QString, int32_t>> m_arten;
    std::set<int32_t> m_gemeldet;
    std::map<int32_t, std::optional<TaktDaten>> m_takte;
    bool m_fehlt = false;
    int32_t m_fehltKennung = 0;
    QPainter* m_p = nullptr;
};
