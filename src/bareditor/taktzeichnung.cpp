/*
 * Turns the bar editor model into drawing lists: the tick grid of the editing surface, the
 * pictures and length bars of each element on the editing surface and on the staff, and the
 * pointer, pitch-drag, meter and palette geometry the window needs. `ListeMalen` reads the working
 * bar, the drawing states from `Zeichenzustaende` and the spacing list `List3`, and returns a
 * `Bild` the window only has to draw. Positions are in twips with `TwipsJeTick` per tick; when
 * `twipsJePixel` is below 15, staff coordinates are scaled by `twipsJePixel / 15`. Picture sizes
 * come from the caller's `BildGroesse`, and a missing picture falls back to the error picture or
 * to a 240 by 240 box with no name.
 */
#include "bareditor/taktzeichnung.h"

#include "core/notentabelle.h"
#include "core/protokoll.h"
#include "platform/vb.h"

#include <algorithm>
#include <cmath>

namespace taktzeichnung {

namespace {

// The kind's "Hoch" value from the note table; `BildName` and `BildVersatz` treat any nonzero
// value as a kind whose picture carries the pitch step.
int32_t hoch(int32_t art) { return NotentabelleLesenVal(art, QStringLiteral("Hoch")); }

Eintrag neu(Eintrag::Art art, QRect ort, quint32 farbe = 0, QString text = {}, bool gestreckt = false, int tag = 0)
{
    Eintrag e;
    e.art = art;
    e.ort = ort;
    e.farbe = farbe;
    e.text = std::move(text);
    e.gestreckt = gestreckt;
    e.tag = tag;
    return e;
}

const QString kFehlerBild = QStringLiteral("Error klein.gif");

// The picture to show: the file when it exists, else the error picture, else none (the
// window draws a box for an empty name).
QString vorhandenOderFehler(const QString& name, const BildGroesse& groesse, QSize& gr)
{
    // An empty name skips the lookup, and an invalid size from `groesse` counts as a missing file.
    gr = name.isEmpty() ? QSize() : groesse(name);
    if (gr.isValid())
        return name;
    gr = groesse(kFehlerBild);
    if (gr.isValid())
        return kFehlerBild;
    // Neither picture exists: the window gets this box size and an empty name.
    gr = QSize(240, 240);
    return QString();
}

// Scales a twips value by `f`, rounding half to even; with 12 twips per pixel f is 0.8, so 665
// becomes 532.
int mal(double f, int wert) { return platform::roundHalfEven(wert * f); }

} // namespace

// A selected element always gets "<Bild> rot.gif" with no step; otherwise kinds with a nonzero
// "Hoch" add the step clamped to 0..4 (step 7 gives "<Bild> 4 klein.gif"), and preliminary
// elements use " klein grau.gif". An empty "Bild" entry gives an empty name, which
// `vorhandenOderFehler` replaces with the error picture.
QString BildName(int32_t art, int zustand, int32_t stufe)
{
    const QString bild = NotentabelleLesen(art, QStringLiteral("Bild"));
    if (bild.isEmpty())
        return QString();
    if (zustand == TaktherstellerModell::Ausgewaehlt)
        return bild + QStringLiteral(" rot.gif");
    const QString basis = hoch(art) != 0 ? bild + QLatin1Char(' ') + QString::number(std::clamp(stufe, 0, 4)) : bild;
    return basis + (zustand == TaktherstellerModell::Vorlaeufig ? QStringLiteral(" klein grau.gif")
                                                                : QStringLiteral(" klein.gif"));
}

// Vertical shift of the picture: 150 twips for kinds with a nonzero "Hoch", else 75 per step.
int BildVersatz(int32_t art, int32_t stufe) { return hoch(art) != 0 ? 150 : stufe * 75; }

quint32 LinienFarbe(int32_t tick)
{
    if (tick % 12 == 0)
        return 0x000000;
    if (tick % 6 == 0)
        return 0xA0A0A0;
    return 0xD0D0D0;
}

// Draws laenge + 1 lines (ticks 0..laenge inclusive), a number at every 12th tick and a "+" six
// ticks after it. Up to 48 ticks the frame fits the whole grid; beyond that it is fixed at
// `RahmenMax` and scrolls, e.g. 96 ticks give scrollMax = round(49 / 12) = 4.
Gitter AnzeigeReset(int32_t laenge)
{
    Gitter g;
    g.anzeigeBreite = laenge * TwipsJeTick + 300;
    for (int32_t t = 0; t <= laenge; ++t)
        g.eintraege.push_back(neu(Eintrag::Linie, QRect(QPoint(t * TwipsJeTick, 0), QPoint(t * TwipsJeTick, AnzeigeHoehe)),
                               LinienFarbe(t)));
    for (int32_t b = 0; b < laenge; ++b) {
        if (b % 12 == 0)
            g.eintraege.push_back(neu(Eintrag::Schrift, QRect(b * TwipsJeTick, AnzeigeHoehe - 180, 0, 0), 0,
                                   platform::strNumber(b / 12 + 1)));
        else if (b % 12 == 6)
            g.eintraege.push_back(
                {Eintrag::Schrift, QRect(b * TwipsJeTick + 30, AnzeigeHoehe - 180, 0, 0), 0, QStringLiteral("+")});
    }
    if (laenge <= 48) {
        g.rahmenBreite = laenge * TwipsJeTick + 300;
        g.scrollMax = 0;
        g.scrollAn = false;
    } else {
        g.rahmenBreite = RahmenMax;
        g.scrollMax = platform::roundHalfEven((laenge - 47) / 12.0);
        g.scrollAn = true;
    }
    return g;
}

int32_t NotenX(const NotenAbstandsListe& liste, int32_t tick)
{
    // A tick missing from the spacing list is placed at x 0.
    return NotenPositionSuchen(liste, tick).value_or(0);
}

Bild ListeMalen(TaktherstellerModell& m, bool zweiTakte, const BildGroesse& groesse, int twipsJePixel)
{
    Bild b;
    const int32_t laenge = m.Taktlaenge();
    b.gitter = AnzeigeReset(laenge);
    const bool gross = twipsJePixel < 15;
    const double f = twipsJePixel / 15.0;
    const std::vector<int> zustaende = m.Zeichenzustaende();
    auto& gitter = b.gitter.eintraege;
    int k = 0;          // length bars
    int& slot = b.bildPlaetze;
    const auto x = [&](int32_t t) { return NotenX(m.List3, t); };

    // Its return value is discarded.
    m.ZeileSelected();
    for (int32_t i = 1; i <= TaktDaten::MaxElemente; ++i) {
        const TaktElement& e = m.ArbeitsTakt.Element[static_cast<size_t>(i)];
        // Elements fill slots from 1 on; the first empty slot ends the bar.
        if (e.Nr == 0)
            break;
        const int s = zustaende[static_cast<size_t>(i)];
        // Types 0 and 1 only get a length bar on the grid, counted by `k`; once `MaxBildPlaetze`
        // bars exist the rest are skipped and `plaetzeVoll` is set.
        if (e.Typ == 0 || e.Typ == 1) {
            if (k >= MaxBildPlaetze) {
                b.plaetzeVoll = true;
                continue;
            }
            quint32 farbe = e.Typ == 1 ? FarbePause : FarbeNote;
            if (s == TaktherstellerModell::Ausgewaehlt)
                farbe = FarbeAusgewaehlt;
            else if (s == TaktherstellerModell::Vorlaeufig)
                farbe = FarbeVorlaeufig;
            // The bar starts 15 twips into the element and is 45 shorter, so neighbouring bars
            // leave a gap; the tag carries the element number.
            gitter.push_back(neu(Eintrag::Laengenbalken,
                              QRect(e.Pos * TwipsJeTick + 15, 1300, e.Lang * TwipsJeTick - 45, 90), farbe, QString(),
                              false, e.Nr));
            ++k;
            continue;
        }
        // `ElementMalen`: one slot on each surface, a ledger line one more on the staff.
        const int noetig = (m.VollBelegt && e.Typ == 2 && e.Tonhoehe == 0) ? 2 : 1;
        if (slot + noetig > MaxBildPlaetze) {
            b.plaetzeVoll = true;
            continue;
        }
        const int32_t p = e.Pos, L = e.Lang, art = e.Untertyp, h = e.Tonhoehe;
        const int S = BildVersatz(art, h);
        QSize gr;
        const QString datei = vorhandenOderFehler(BildName(art, s, h), groesse, gr);
        Eintrag g = neu(Eintrag::Bild, QRect(), 0, datei, false, e.Nr);
        // Default placement: at the tick, 650 minus the pitch shift from the top, at the picture's
        // own width; the types below override this.
        int links = p * TwipsJeTick, oben = 650 - S, breite = gr.width();
        // Kinds 5201 and 5203 keep their own width, kinds 5300..5399 sit at the middle of the
        // element, other type-5 kinds stretch over its length.
        const bool kurz = art == 5201 || art == 5203;
        const bool mitte = art >= 5300 && art <= 5399;
        switch (e.Typ) {
        case 3:
        case 4:
            links = p * TwipsJeTick + (gross ? 135 : 165);
            oben = e.Typ == 3 ? 500 : 600;
            breite = L * TwipsJeTick;
            g.gestreckt = true;
            break;
        case 5:
            if (kurz) {
                links = p * TwipsJeTick + 90;
                oben = 200;
            } else if (mitte) {
                links = (L / 2 + p) * TwipsJeTick + 90;
                oben = 30;
            } else {
                links = p * TwipsJeTick + 90;
                oben = 200;
                breite = L * TwipsJeTick;
                g.gestreckt = true;
            }
            break;
        case 6:
            links = p * TwipsJeTick + 90;
            oben = 1100;
            breite = L * TwipsJeTick;
            g.gestreckt = true;
            break;
        default:
            break;
        }
        g.ort = QRect(links, oben, breite, gr.height());
        gitter.push_back(g);

        // The staff is only drawn for a full bar, and its x positions come from the spacing list,
        // not from ticks.
        if (m.VollBelegt) {
            // The staff shows no red: a selected element keeps its plain picture.
            Eintrag n = neu(Eintrag::Bild, QRect(), 0, datei, false, e.Nr);
            QSize ngr = gr;
            if (s == TaktherstellerModell::Ausgewaehlt)
                n.text = vorhandenOderFehler(BildName(art, TaktherstellerModell::Bestaetigt, h), groesse, ngr);
            const int a = x(p), bx = x(p + L);
            int nl = a + 900, no = 665 - S, nb = ngr.width();
            switch (e.Typ) {
            case 3:
                nl = a + 1065, no = 480, nb = bx - a + 15, n.gestreckt = true;
                break;
            case 4:
                nl = a + 1080, no = 570, nb = bx - a, n.gestreckt = true;
                break;
            case 5:
                if (kurz)
                    nl = a + 1050, no = 200;
                else if (mitte)
                    nl = (bx - a) / 2 + a + 1020, no = 150;
                else
                    nl = a + 1050, no = 200, nb = bx - a, n.gestreckt = true;
                break;
            case 6:
                nl = a + 990, no = 1250 - S, nb = bx - a, n.gestreckt = true;
                break;
            default:
                break;
            }
            // With the large font, notes (type 2 and 7..9) take their top from the scaled pitch
            // position plus 15, every other type scales the top chosen above.
            if (gross) {
                const bool bildnote = e.Typ == 2 || (e.Typ >= 7 && e.Typ <= 9);
                no = bildnote ? mal(f, 665 - S) + 15 : mal(f, no);
                nl = mal(f, nl);
                nb = mal(f, nb);
            }
            n.ort = QRect(nl, no, nb, ngr.height());
            // A type-2 note on step 0 gets a ledger line, which uses the second picture place
            // reserved for it above.
            if (e.Typ == 2 && h == 0) {
                // `HilfslinieMalen` at a + 900: the note first, the ledger line over it.
                b.staff.push_back(n);
                QSize lg;
                const QString linie = vorhandenOderFehler(QStringLiteral("Hilfslinie klein.gif"), groesse, lg);
                b.staff.push_back(neu(Eintrag::Bild, QRect(mal(f, a + 900 - 75), mal(f, ErsteHilfslinie), lg.width(), lg.height()),
                                   0, linie, false, 0));
                ++slot;
            } else {
                b.staff.push_back(n);
            }
        }
        ++slot;
    }
    if (b.plaetzeVoll)
        ProtokollSchreiben(QStringLiteral("takthersteller: mehr als 100 bilder, der rest wird nicht gezeigt"), 0);

    // Staff frame and bar lines.
    b.staffBreite = twipsJePixel * (x(laenge) + 1050) / 15;
    b.staff.push_back(neu(Eintrag::Strich, QRect(b.staffBreite - 60, NotenlinieOben, 30, twipsJePixel * 600 / 15), 0));
    // Two bars in one: a blue divider at half the length on the grid and a bar line on the staff
    // after the tick before the middle.
    if (zweiTakte) {
        gitter.push_back(neu(Eintrag::Strich, QRect(laenge / 2 * TwipsJeTick - 45, 0, 90, AnzeigeHoehe - 250), 0x0000FF));
        b.staff.push_back(neu(Eintrag::Strich, QRect(x(laenge / 2 - 1) + 900, NotenlinieOben, 15, 600), 0));
    }
    return b;
}

// Snaps a click to the start of its tick; the pointer's left edge sits 30 twips before it.
int ZeigerLinksBeiKlick(int x) { return platform::vbInt(x / double(TwipsJeTick)) * TwipsJeTick - 30; }

int ZeigerZiehen(int altLinks, int neuLinks)
{
    // The snapped position is only used for the bounds; inside them the pointer follows the mouse
    // unsnapped.
    const int g = platform::vbInt((neuLinks + 40) / double(TwipsJeTick)) * TwipsJeTick - 30;
    if (g > 5650)
        return 5730;
    if (g < 30)
        return -30;
    (void)altLinks;
    return neuLinks;
}

int ZeigerLoslassen(int neuLinks)
{
    const int g = platform::vbInt((neuLinks + 40) / double(TwipsJeTick)) * TwipsJeTick - 30;
    if (g > 5730)
        return 5730;
    if (g < -30)
        return -30;
    // On release the pointer snaps with a 90-twip offset and stays within -30..5730.
    return std::clamp(platform::vbInt((neuLinks + 90) / double(TwipsJeTick)) * TwipsJeTick - 30, -30, 5730);
}

int32_t TonZiehStufe(int zeigerY, int32_t ziehStart, int32_t tonZiehBasis)
{
    // One step per 75 twips of pointer travel, rounded half to even; an offset sum of 250 gives 7
    // − 3.33 = 3.67, so step 4.
    return platform::roundHalfEven(7 - (zeigerY + 1000 - ziehStart - tonZiehBasis) / 75.0);
}

int TonZiehOben(int zeigerY, int32_t ziehStart)
{
    // The dragged picture's top snaps to 75-twip rows.
    return platform::vbInt((zeigerY + 1035 - ziehStart) / 75.0) * 75 - 35;
}

// Kinds whose "Hoch" is -1 move with the step, all others use the fixed 150.
int32_t TonZiehBasis(int32_t art, int32_t stufe) { return hoch(art) == -1 ? stufe * 75 : 150; }

int32_t Taktlaenge(int zaehler, int nenner)
{
    // Ticks are round(zaehler × 12 / nenner); 3/8 gives 4.5, which rounds to 4, and a denominator
    // of zero or less gives 0.
    return nenner <= 0 ? 0 : platform::roundHalfEven(zaehler * 12.0 / nenner);
}

// Rounds half to even, so 5 ticks halve to 2.
int32_t Halbieren(int32_t laenge) { return platform::roundHalfEven(laenge / 2.0); }

Grossschrift GrossschriftLage(int twipsJePixel)
{
    Grossschrift g;
    // At 15 twips per pixel or more the default layout stays.
    if (twipsJePixel >= 15)
        return g;
    const double f = twipsJePixel / 15.0;
    const auto skaliertOrt = [&](QRect r) { return QRect(mal(f, r.left()), mal(f, r.top()), r.width(), r.height()); };
    g.taktOben = skaliertOrt(g.taktOben);
    g.taktUnten = skaliertOrt(g.taktUnten);
    // The background keeps its left edge but scales its top and size; the bar fields move but keep
    // their size.
    g.hintergrund = QRect(g.hintergrund.left(), mal(f, g.hintergrund.top()), mal(f, g.hintergrund.width()),
                          mal(f, g.hintergrund.height()));
    g.schriftGroesse = 15;
    return g;
}

int PalettenTag(int k)
{
    static constexpr int tags[15] = {48, 32, 72, 24, 16, 36, 12, 8, 18, 6, 4, 9, 3, 2, 0};
    // Indexes outside 0..14 get tag 0.
    return k >= 0 && k < 15 ? tags[k] : 0;
}

// Three columns 300 wide, rows 450 high; entry 4 lands at (300, 450).
QPoint PalettenOrt(int k) { return QPoint((k % 3) * 300, (k / 3) * 450); }

} // namespace taktzeichnung
