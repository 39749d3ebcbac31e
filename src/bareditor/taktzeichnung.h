#pragma once
// What the bar editor draws, as plain lists: the tick grid `Anzeige` and the staff `Picture2`
// are computed from the model by pure functions and only painted by the window. All places are
// twips inside their surface. Large-font screens (fewer than 15 twips per pixel) are a
// parameter; the window passes 15.
#include "bareditor/taktherstellermodell.h"

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

namespace taktzeichnung {

constexpr int TwipsJeTick = 120;
constexpr int MaxBildPlaetze = 100;   // picture slots of each surface
constexpr int AnzeigeHoehe = 1695;
constexpr int RahmenMax = 6060;       // widest tick grid frame before it scrolls
constexpr int Picture2Hoehe = 1635;
constexpr int NotenlinieOben = 420;   // top staff line; the lines are 150 twips apart
constexpr int NotenlinienAbstand = 150;
constexpr int ErsteHilfslinie = 1170;

// &HBBGGRR colours of the drawing.
constexpr quint32 FarbeAusgewaehlt = 0x0000FF;
constexpr quint32 FarbeVorlaeufig = 0xDDDDDD;
constexpr quint32 FarbeNote = 0x777777;
constexpr quint32 FarbePause = 0xFFFFFF;

// One thing to paint.
struct Eintrag {
    enum Art { Linie, Schrift, Laengenbalken, Bild, Strich };
    Art art = Linie;
    QRect ort;          // Linie: from top-left to bottom-right; Schrift: left, top (baseline row)
    quint32 farbe = 0;  // &HBBGGRR
    QString text;       // Schrift: the text; Bild: the file name in the data folder
    bool gestreckt = false;
    int tag = 0;        // element number for hit tests, 0 none
    bool operator==(const Eintrag&) const = default;
};

// The file name of a picture element in the data folder, "" when the catalogue has no "Bild".
QString BildName(int32_t art, int zustand, int32_t stufe);
// Vertical offset of a picture by its kind: 150 when "Hoch" is not 0, else pitch step × 75.
int BildVersatz(int32_t art, int32_t stufe);

// Size in twips of a picture file of the data folder; an invalid size when the file is missing.
using BildGroesse = std::function<QSize(const QString& name)>;

// Grid reset: lines, beat figures, width and scrolling of a bar of `laenge` ticks.
struct Gitter {
    int anzeigeBreite = 0;
    int rahmenBreite = 0;
    int scrollMax = 0;
    bool scrollAn = false;
    std::vector<Eintrag> eintraege;
};
Gitter AnzeigeReset(int32_t laenge);
quint32 LinienFarbe(int32_t tick);
// Grid left for a scroll position: one quarter per step.
inline int AnzeigeLinks(int wert) { return 105 - wert * 1440; }

// Everything the bar shows, grid and staff.
struct Bild {
    Gitter gitter;
    std::vector<Eintrag> staff;   // picture elements, ledger lines, bar lines
    int staffBreite = 0;          // width of `Picture2`
    int bildPlaetze = 0;          // slots used (`BildZaehler`)
    bool plaetzeVoll = false;     // some pictures were left out
};

// `ListeMalen` of the model's working bar. `twipsJePixel` below 15 means a large-font screen.
Bild ListeMalen(TaktherstellerModell& m, bool zweiTakte, const BildGroesse& groesse, int twipsJePixel = 15);

// `NotenX`: the staff x of a tick from the spacing list, 0 when it has none.
int32_t NotenX(const NotenAbstandsListe& liste, int32_t tick);

// --- pointer ----------------------------------------------------------------------------------
// Left of the insertion pointer for a click at x on the grid (tick = left + 30 over 120).
int ZeigerLinksBeiKlick(int x);
inline int32_t ZeigerTick(int links) { return (links + 30) / TwipsJeTick; }
inline int ZeigerLinksBeiTick(int32_t tick) { return tick * TwipsJeTick - 30; }
// Dragging the pointer: where it stands while moving, and where it lands on release.
int ZeigerZiehen(int altLinks, int neuLinks);
int ZeigerLoslassen(int neuLinks);

// --- pitch drag -------------------------------------------------------------------------------
// The step under the pointer at grid y `zeigerY`, unlimited (callers test 0..4).
int32_t TonZiehStufe(int zeigerY, int32_t ziehStart, int32_t tonZiehBasis);
// The picture top while it is dragged.
int TonZiehOben(int zeigerY, int32_t ziehStart);
// The base of the drag: step × 75 for kinds drawn one picture per step ("Hoch" −1), else 150.
int32_t TonZiehBasis(int32_t art, int32_t stufe);
inline QChar StufenBuchstabe(int32_t stufe) { return QChar(67 + stufe); }

// --- meter ------------------------------------------------------------------------------------
// CLng(numerator × 12 ÷ denominator control): 1 quarter, 2 eighth.
int32_t Taktlaenge(int zaehler, int nenner);
// x of the numerator in the meter display: 12 and up stand 60 twips further left.
inline int ZaehlerX(int zaehler) { return zaehler > 9 ? -60 : 0; }
// Halving the length as CLng does: a half goes to the even neighbour.
int32_t Halbieren(int32_t laenge);

// Places of the time-signature labels and the staff background picture, scaled on large-font
// screens (factor twips per pixel over 15).
struct Grossschrift {
    QRect taktOben{450, 360, 495, 435};
    QRect taktUnten{450, 660, 495, 435};
    QRect hintergrund{180, -420, 5760, 2370};
    int schriftGroesse = 18;
};
Grossschrift GrossschriftLage(int twipsJePixel);

// The palette: tag (length in ticks) of `tonlang(k)`, 0 for the closing button 14.
int PalettenTag(int k);
QPoint PalettenOrt(int k);

} // namespace taktzeichnung
