/*
 * Draws the bars of an exercise as music notation with a QPainter, taking symbols as outlines from
 * raw fonts read at 100 pixels and scaled into notation units. A line is drawn by ZeileMalen:
 * ZeileEinteilen chooses how many bars fit and how far to stretch them, NotenzeileVorbereiten
 * opens the painter and draws the staff and header, and TaktMalen draws each bar through
 * GlyphMalen, ZaehlenSchreiben2 and TaktNummerMalen while XCursor moves right. All drawing shares
 * the painter pointer set by Malbeginn; with no painter, drawing calls do nothing. ZeileBeenden
 * restores the painter. Loaded bars, note kinds and font outlines are cached.
 */
#include "bareditor/notenzeichner.h"

#include "core/notentabelle.h"
#include "core/protokoll.h"
#include "core/taktdateien.h"
#include "core/zaehlsilbe.h"
#include "platform/vb.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QRawFont>

#include <algorithm>
#include <cmath>

namespace {

const QString kMusikFamilie = QStringLiteral("Noto Music");
const QString kZiffernFamilie = QStringLiteral("Liberation Serif");
const QString kTextFamilie = QStringLiteral("Liberation Sans");
// Each outline is read at this pixel size and scaled by em / kRohGroesse, so an em of 5 units
// gives a factor of 0.05.
constexpr double kRohGroesse = 100.0; // outlines are read at this pixel size and scaled down

// Sizes in notation units (they do not depend on the scale: points grow with it).
constexpr double kNotenEm = Notenzeichner::NotengroessePt * Notenzeichner::PunktInMm;
constexpr double kKlammerEm = Notenzeichner::KlammergroessePt * Notenzeichner::PunktInMm;
constexpr double kKopfZuZelle = 13.62;  // head centre below the text cell top
constexpr double kHalsRechts = 2.92;    // right edge of stem and head from the cell's x
constexpr double kZiffernHoehe = 4.8;   // ink height of a time-signature digit

// Code point of each drawn code.
char32_t codepunkt(int code)
{
    // Codes not listed here yield 0. The triplet numeral is never looked up here because
    // GlyphUmriss takes it from the digit font.
    switch (code) {
    case glyphcode::Schluessel: return 0x1D11E;
    case glyphcode::Punkt: return 0x1D16D;
    case glyphcode::Halbe: return 0x1D15E;
    case glyphcode::Faehnchen: return 0x1D16E;
    case glyphcode::Faehnchen2: return 0x1D16F;
    case glyphcode::Taktstrich: return 0x1D100;
    case glyphcode::Viertel: return 0x1D15F;
    case glyphcode::Ganze: return 0x1D15D;
    case glyphcode::HalbePause: return 0x1D13C;
    case glyphcode::SechzehntelPause: return 0x1D13F;
    case glyphcode::ViertelPause: return 0x1D13D;
    case glyphcode::Kopf:
    case glyphcode::KopfOhneHals: return 0x1D158;
    case glyphcode::AchtelPause: return 0x1D13E;
    default: return 0;
    }
}

QRawFont rohFont(const QString& familie, bool fett)
{
    QFont f(familie);
    f.setBold(fett);
    f.setPixelSize(static_cast<int>(kRohGroesse));
    // Without hinting the outlines are not snapped to the 100-pixel grid, so they scale down in
    // proportion.
    f.setHintingPreference(QFont::PreferNoHinting);
    return QRawFont::fromFont(f);
}

// Outline of one character at an em of `em` units, origin on its baseline.
QPainterPath umrissVon(const QRawFont& font, char32_t cp, double em)
{
    // A missing font gives an empty path, so the symbol is not drawn and nothing else fails.
    if (!font.isValid())
        return {};
    const QString s = QString::fromUcs4(&cp, 1);
    const QList<quint32> g = font.glyphIndexesForString(s);
    // Glyph index 0 is the font's missing-glyph box, so a character the font lacks also gives an
    // empty path.
    if (g.isEmpty() || g.first() == 0)
        return {};
    QPainterPath pfad = font.pathForGlyph(g.first());
    QTransform t;
    t.scale(em / kRohGroesse, em / kRohGroesse);
    return t.map(pfad);
}

const QRawFont& musikFont()
{
    // Built once. If the music family is absent the font stays invalid, and every music outline is
    // empty.
    static const QRawFont font = Notenzeichner::musikFontDa() ? rohFont(kMusikFamilie, false) : QRawFont();
    return font;
}

const QRawFont& ziffernFont()
{
    static const QRawFont font = rohFont(kZiffernFamilie, true);
    return font;
}

QPainterPath musikUmriss(int code, double em = kNotenEm)
{
    // The cache keeps each outline at an em of 1, so one entry serves every size; each call scales
    // a copy by `em`.
    static std::map<int, QPainterPath> cache;
    auto it = cache.find(code);
    if (it == cache.end())
        it = cache.emplace(code, umrissVon(musikFont(), codepunkt(code), 1.0)).first;
    QTransform t;
    t.scale(em, em);
    return t.map(it->second);
}

// A text of digits from the serif font, scaled so that a digit is kZiffernHoehe high.
QPainterPath ziffernUmriss(const QString& text, double hoehe)
{
    const QRawFont& f = ziffernFont();
    if (!f.isValid())
        return {};
    // The ink height of "0" at an em of 1 sets the scale, so any digit comes out `hoehe` tall. For
    // example, a height of 0.7 and hoehe 4.8 give an em of about 6.86.
    const double nullHoehe = umrissVon(f, U'0', 1.0).boundingRect().height();
    if (nullHoehe <= 0)
        return {};
    const double em = hoehe / nullHoehe;
    QPainterPath pfad;
    double x = 0;
    // Characters are placed one after another, each moved right by the previous glyph's advance,
    // which is read at 100 pixels and scaled by em / kRohGroesse.
    for (const QChar c : text) {
        const char32_t cp = c.unicode();
        QPainterPath z = umrissVon(f, cp, em);
        z.translate(x, 0);
        pfad.addPath(z);
        const QList<quint32> g = f.glyphIndexesForString(QString(c));
        if (!g.isEmpty()) {
            const QList<QPointF> vor = f.advancesForGlyphIndexes(g);
            if (!vor.isEmpty())
                x += vor.first().x() * em / kRohGroesse;
        }
    }
    return pfad;
}

// Moves a path so that its bounding box has the given left edge and vertical centre.
QPainterPath setzen(QPainterPath pfad, double links, double mitteY)
{
    const QRectF r = pfad.boundingRect();
    // Only the bounding box counts, so the placement ignores the font's own origin and side
    // bearings.
    pfad.translate(links - r.left(), mitteY - r.center().y());
    return pfad;
}

double kopfHoehe()
{
    // Measured once. GlyphUmriss uses it to put the head of a stemmed note on the line's centre.
    static const double h = musikUmriss(glyphcode::Kopf).boundingRect().height();
    return h;
}

} // namespace

std::function<void()> Notenzeichner::fontFehltMelden;

bool Notenzeichner::musikFontDa()
{
    // The check runs once per process, so the log entry and the fontFehltMelden callback happen at
    // most once. A callback set after the first check is never called.
    static const bool da = [] {
        const bool ok = QFontDatabase::families().contains(kMusikFamilie);
        if (!ok) {
            ProtokollSchreiben(QStringLiteral("Notenschrift \"Noto Music\" fehlt: Noten ohne Zeichen"), 1);
            if (fontFehltMelden)
                fontFehltMelden();
        }
        return ok;
    }();
    return da;
}

// Default sources: bars from the bar files, note kinds from the note table's "Bild" and "Hoch"
// fields, and counting syllables.
Notenzeichner::Notenzeichner()
    : m_quelle([](TaktDaten& takt, int32_t kennung) { return TaktLaden(takt, kennung); })
    , m_artLeser([](int32_t art) {
        return std::pair<QString, int32_t>(NotentabelleLesen(art, QStringLiteral("Bild")),
                                           NotentabelleLesenVal(art, QStringLiteral("Hoch")));
    })
    , m_silben([](int32_t pos, int32_t len, int32_t nenner, int32_t zwei, int32_t laenge) {
        // The syllable settings are read on the first call and kept for every later one.
        static const ZaehlSilben silben = ZaehlSilben::ausEinstellungen();
        return ZaehlSilbe(pos, len, nenner, zwei, laenge, silben);
    })
{
}

int32_t Notenzeichner::Kennung(int index) const
{
    // Index 0 and indices past MaxKennung read as 0. A 0 stops the bar loops in ZeileMalen.
    if (index < 1 || index > MaxKennung)
        return 0;
    return Kennungen[static_cast<size_t>(index)];
}

bool Notenzeichner::KennungListe(int position, int32_t kennung)
{
    // Positions 0 to MaxKennung are accepted; anything else is logged and refused without changing
    // the list.
    if (position < 0 || position > MaxKennung) {
        ProtokollSchreiben(QStringLiteral("NotenPreview: KennungListe Position %1 außerhalb 0-100 abgewiesen")
                               .arg(position), 1);
        return false;
    }
    Kennungen[static_cast<size_t>(position)] = kennung;
    return true;
}

void Notenzeichner::TaktHolen(int32_t kennung)
{
    if (kennung == 0)
        return;
    // Failed loads are cached too (as an empty optional), so each bar ID is read from its source
    // at most once until vergessen.
    auto it = m_takte.find(kennung);
    if (it == m_takte.end()) {
        TaktDaten takt;
        std::optional<TaktDaten> gelesen;
        // A bar that loads with length 0 counts as missing.
        if (m_quelle && m_quelle(takt, kennung) && takt.Laenge > 0)
            gelesen = takt;
        it = m_takte.emplace(kennung, std::move(gelesen)).first;
    }
    if (it->second) {
        Zeichentakt = *it->second;
        m_fehlt = false;
        return;
    }
    // A missing bar is drawn empty and marked, never as the bar before.
    Zeichentakt = TaktDaten{};
    // The placeholder is a 48-tick 4/4 bar with no elements, so the line keeps its layout.
    Zeichentakt.Kennung = kennung;
    Zeichentakt.Laenge = 48;
    Zeichentakt.Zaehler = 4;
    Zeichentakt.Nenner = 4;
    m_fehlt = true;
    m_fehltKennung = kennung;
    // The set keeps each ID's warning to one log line. vergessen does not clear it.
    if (m_gemeldet.insert(kennung).second)
        ProtokollSchreiben(QStringLiteral("NotenPreview: Takt %1 nicht gefunden, leer gezeichnet").arg(kennung), 1);
}

void Notenzeichner::vergessen()
{
    // Only the caches are cleared. The reported IDs stay, so a bar missing again is not logged
    // twice.
    m_takte.clear();
    m_arten.clear();
}

double Notenzeichner::TickPosition(int32_t tick) const
{
    // d is the spaced position of the tick in List3, or 0 if it is not found. With d 100 and
    // Abstandsprozent 100 this gives (150 + 130) / 10000 * 100 = 2.8 units.
    const double d = NotenPositionSuchen(List3, tick).value_or(0);
    return (150.0 + 1.3 * d) / 10000.0 * Abstandsprozent;
}

void Notenzeichner::ZeileEinteilen(int a)
{
    // Bars are added one at a time and measured at 100 %. p is the free width as a percentage of
    // the bars' width. Adding goes on while p is at least 120. If the last count leaves p below
    // 95, one bar is taken back. For example, with 180 units of room and widths 60, 120 and 190, p
    // is 300, then 150, then about 94.7, so two bars are kept and stretched by 150 %.
    Seitenrand = 15;
    Zeilenende = ZeilenendeBerechnen();
    auto raum = [this](int letzter) {
        // With a header per bar, each bar costs 22 units of room; otherwise the single header
        // takes 18.
        return optionen.einzeln ? Zeilenende - 15 + 10 - 22.0 * (letzter + 1) : Zeilenende - 15 - 3;
    };
    auto messen = [this, a](int letzter) {
        // Measuring must be done at 100 % because TickPosition scales by Abstandsprozent.
        Abstandsprozent = 100;
        double w = 0;
        for (int i = 0; i <= letzter; ++i) {
            TaktHolen(Kennung(a + i));
            NotenAbstaendeBerechnen(Zeichentakt, List3, Zeichentakt.ZweiTakte, 10000);
            w += TickPosition(Zeichentakt.Laenge);
        }
        return w;
    };
    LetzterZeilenTakt = -1;
    double p = 0;
    do {
        ++LetzterZeilenTakt;
        const double w = messen(LetzterZeilenTakt);
        p = w != 0 ? raum(LetzterZeilenTakt) * 100.0 / w : 0;
    } while (p >= 120 && LetzterZeilenTakt < MaxKennung);
    // If even the first bar gives p below 95, LetzterZeilenTakt ends at -1 and the line draws
    // nothing.
    if (p < 95)
        --LetzterZeilenTakt;
    const double w = messen(LetzterZeilenTakt);
    Abstandsprozent = w != 0 ? raum(LetzterZeilenTakt) * 100.0 / w : 100;
}

void Notenzeichner::ZeileMalen(QPainter& p, double s, int& index)
{
    ZeileEinteilen(index);
    // A bar too wide for an empty line is still drawn at natural width when einzelnErzwingen is
    // set, so the page moves on instead of stopping at it.
    if (LetzterZeilenTakt == -1 && einzelnErzwingen && Kennung(index) != 0) {
        ProtokollSchreiben(QStringLiteral("NotenPreview: Takt %1 zu breit für eine Zeile, abgeschnitten")
                               .arg(Kennung(index)), 1);
        LetzterZeilenTakt = 0;
        Abstandsprozent = 100;
    }
    // Nothing is drawn and `index` does not move, so the caller can see that no bar fitted.
    if (LetzterZeilenTakt == -1)
        return;
    // The stretch chosen for the line is put back after the line is prepared, so the bars use it.
    const double prozent = Abstandsprozent;
    NotenzeileVorbereiten(p, s, Kennung(index));
    Abstandsprozent = prozent;
    int gezeichnet = 0;
    for (int i = 0; i <= LetzterZeilenTakt; ++i) {
        const int32_t k = Kennung(index + i);
        // An ID of 0 ends the list early. `gezeichnet` counts only drawn bars, so `index` moves
        // past exactly those.
        if (k == 0)
            break;
        TaktMalen(k);
        ++gezeichnet;
    }
    // A white box from just past the last bar line to 200 units further hides the staff lines that
    // run on to Zeilenende.
    Kasten(XCursor + 0.2, Systemoben - pixelInEinheiten(), XCursor + 200, Systemoben + 10, true);
    index += gezeichnet;
    ZeileBeenden();
}

void Notenzeichner::Malbeginn(QPainter& p, double s)
{
    // A line left open is closed first, so each painter save has its matching restore.
    if (m_p)
        ZeileBeenden();
    m_p = &p;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Qt::black);
    Skalierung = s;
    // After this scaling every coordinate is in notation units, and pixelInEinheiten uses the
    // scale to find one device pixel.
    p.scale(s, s);
}

void Notenzeichner::ZeileBeenden()
{
    if (m_p)
        m_p->restore();
    m_p = nullptr;
}

QString Notenzeichner::ZaehlerText(const TaktDaten& takt)
{
    if (takt.ZweiTakte != 1)
        return QString::number(takt.Zaehler);
    // In two-bar mode the numerator is halved: 8 shows as "4", 7 as "3.5".
    return takt.Zaehler % 2 == 0 ? QString::number(takt.Zaehler / 2) : QString::number(takt.Zaehler / 2.0);
}

void Notenzeichner::NotenzeileVorbereiten(QPainter& p, double s, int32_t ersterTakt)
{
    Malbeginn(p, s);
    Seitenrand = 15;
    Zeilenende = ZeilenendeBerechnen();
    XCursor = 5;
    Linienabstand = 2.5;
    for (int i = 0; i <= 4; ++i)
        Kasten(5, Systemoben + 2.5 * i, Zeilenende, Systemoben + 2.5 * i);
    // Starting at -5 puts the header's cursor at 5, where the staff begins, after ZeilenkopfMalen
    // adds 10.
    XCursor = -5;
    if (!optionen.einzeln)
        ZeilenkopfMalen(ersterTakt);
}

void Notenzeichner::ZeilenkopfMalen(int32_t kennung)
{
    TaktHolen(kennung);
    XCursor += 10;
    GlyphSetzen(glyphcode::Schluessel, 1, 3);
    const QString oben = ZaehlerText(Zeichentakt);
    // By ZeichenSetzen's digit formula, p 11 centres the numerator at Systemoben + 2.5, the second
    // line, and p 6.8 centres the denominator at Systemoben + 7.5, the fourth line.
    ZeichenSetzen(QString::number(Zeichentakt.Nenner), 8, 6.8);
    ZeichenSetzen(oben, 8, 11);
    // Blanks the staff in the 9.5 units before the new cursor, from top line to bottom line,
    // before the bar line is drawn at the cursor.
    Kasten(XCursor - 9.7, Systemoben, XCursor - 0.2, Systemoben + 10, true);
    GlyphSetzen(glyphcode::Taktstrich, 0, 3);
    XCursor += 12;
}

void Notenzeichner::TaktMalen(int32_t kennung)
{
    TaktHolen(kennung);
    if (optionen.einzeln)
        ZeilenkopfMalen(kennung);
    // List3 is recomputed for each bar because TickPosition reads the current bar's spacing from
    // it.
    NotenAbstaendeBerechnen(Zeichentakt, List3, Zeichentakt.ZweiTakte, 10000);
    // Elements start at index 1. The first one with Nr 0 ends the bar.
    for (int i = 1; i <= TaktDaten::MaxElemente; ++i) {
        const TaktElement& e = Zeichentakt.Element[static_cast<size_t>(i)];
        if (e.Nr == 0)
            break;
        // Pitch is limited to 0 to 4 and then shifted, so p runs from 1 to 5.
        const double p = std::clamp(e.Tonhoehe, 0, 4) + 1;
        // With stems off, only types 2 and 6 are drawn; beams, brackets and flags are left out.
        if (e.Typ >= 2 && (optionen.mitHals || e.Typ == 2 || e.Typ == 6))
            GlyphMalen(e.Pos, e.Untertyp, e.Typ, e.Lang, p);
        if (e.Typ == 2)
            ZaehlenSchreiben2(e.Pos, e.Lang, Zeichentakt.Nenner);
    }
    GlyphSetzen(glyphcode::Taktstrich, TickPosition(Zeichentakt.Laenge), 3);
    if (Zeichentakt.ZweiTakte == 1)
        GlyphSetzen(glyphcode::Taktstrich, TickPosition(platform::roundHalfEven(Zeichentakt.Laenge / 2.0 - 1)), 3);
    if (optionen.taktNummern)
        TaktNummerMalen(kennung);
    // A bar that could not be loaded is labelled in red with its ID and " ?".
    if (m_fehlt && m_p) {
        // Label size grows with the square root of Zoomteiler.
        const double groesse = std::sqrt(double(Zoomteiler)) * NotengroessePt / 8 * PunktInMm;
        m_p->save();
        m_p->setPen(Qt::red);
        TextSchreiben(QString::number(m_fehltKennung) + QStringLiteral(" ?"), kTextFamilie, groesse, XCursor + 0.5,
                      Systemoben + 3);
        m_p->restore();
    }
    // The cursor moves by the bar's stretched width, so the next bar starts at this bar's end
    // line.
    XCursor += TickPosition(Zeichentakt.Laenge);
}

void Notenzeichner::GlyphMalen(int32_t start, int32_t art, int32_t typ, int32_t laenge, double p)
{
    // Elements outside the bar's 100 ticks draw nothing.
    if (start < 0 || start > 99 || laenge < 0 || start + laenge > 100)
        return;
    // Only element types 2 to 7 have a drawing.
    if (typ < 2 || typ > 7)
        return;
    // Note kinds are cached, so the note table is read once per kind.
    const auto [bild, hoch] = artHolen(art);
    const double x = TickPosition(start);
    const double e = TickPosition(start + laenge);
    switch (typ) {
    case 2: {
        int code = 0;
        double pp = p;
        // A kind whose Hoch is -1 goes through ZeichenSetzen's "b" case, which draws a head at
        // pitch p, with a stem when stems are on.
        if (hoch == -1) {
            ZeichenSetzen(QStringLiteral("b"), x, p);
            break;
        }
        if (bild == QLatin1String("Viertel"))
            code = glyphcode::Viertel;
        else if (bild == QLatin1String("Halbe"))
            code = glyphcode::Halbe;
        else if (bild == QLatin1String("Ganze Note"))
            code = glyphcode::Ganze;
        else if (bild == QLatin1String("Viertel Pause"))
            code = glyphcode::ViertelPause, pp = 7;
        else if (bild == QLatin1String("Halbe Pause"))
            code = glyphcode::HalbePause, pp = 5.8;
        else if (bild == QLatin1String("Achtel Pause"))
            code = glyphcode::AchtelPause, pp = 8;
        else if (bild == QLatin1String("Sechs Pause"))
            code = glyphcode::SechzehntelPause, pp = 8;
        else if (bild == QLatin1String("Sechs Rechts")) {
            // A sixteenth gets a 2-unit beam stub to the right or left of its stem at y 2, 1 unit
            // thick.
            BalkenMalen(x, x + 2, 2, 1);
            code = glyphcode::Viertel;
        } else if (bild == QLatin1String("Sechs Links")) {
            BalkenMalen(x, x - 2, 2, 1);
            code = glyphcode::Viertel;
        }
        // With stems off, stemmed quarters and halves become plain heads.
        if (!optionen.mitHals && (code == glyphcode::Viertel || code == glyphcode::Halbe))
            code = glyphcode::KopfOhneHals;
        if (code != 0)
            GlyphSetzen(code, x, pp);
        if (pp == 1)
            BalkenMalen(x - 3.5, x + 0.7, 12.5, 0.2);
        break;
    }
    // Types 3 and 4 are beams across the element's length, 0.5 units thick at y 0.5 and 1 unit
    // thick at y 2.
    case 3: BalkenMalen(x, e, 0.5, 1); break;
    case 4: BalkenMalen(x, e, 2, 1); break;
    case 5:
        // Only kinds 5002 to 5005 draw a bracket: two short ends and a top line above the staff,
        // with the numeral centred on it.
        if (art >= 5002 && art <= 5005) {
            Kasten(XCursor + x + 3, Systemoben - 5, XCursor + x + 3, Systemoben - 3);
            Kasten(XCursor + e + 3, Systemoben - 5, XCursor + e + 3, Systemoben - 3);
            Kasten(XCursor + x + 3, Systemoben - 5, XCursor + e + 3, Systemoben - 5);
            GlyphSetzen(glyphcode::Triole, x + (e - x) / 2 + 2, 9);
        }
        break;
    case 6: BogenMalen(x, e, p); break;
    case 7:
        if (bild == QStringLiteral("Fähnchen"))
            GlyphSetzen(glyphcode::Faehnchen, x, p);
        else if (bild == QStringLiteral("2 Fähnchen"))
            GlyphSetzen(glyphcode::Faehnchen2, x, p);
        else if (bild == QLatin1String("Punkt"))
            GlyphSetzen(glyphcode::Punkt, x + 3.5, p);
        break;
    default: break;
    }
}

void Notenzeichner::TaktNummerMalen(int32_t kennung)
{
    // The size and box below depend on a painter, so nothing is drawn without one.
    if (!m_p)
        return;
    const double groesse = std::sqrt(double(Zoomteiler)) * NotengroessePt / 8 * PunktInMm;
    const QRectF r = TextSchreiben(QString::number(kennung), kTextFamilie, groesse, XCursor, ZellenOben(3));
    const double x1 = XCursor, x2 = XCursor + r.width();
    const double y1 = Systemoben - 1, y2 = Systemoben - 1 - r.height();
    // Four zero-thickness boxes, each grown to one pixel, frame the number from the text's width
    // and height upward from one unit above the staff.
    Kasten(x1, y1, x2, y1);
    Kasten(x1, y2, x2, y2);
    Kasten(x1, y2, x1, y1);
    Kasten(x2, y2, x2, y1);
}

void Notenzeichner::ZaehlenSchreiben2(int32_t start, int32_t laenge, int32_t nenner)
{
    // Skipped when counting is off, when there is no painter, when the denominator is not
    // positive, or when no syllable source is set.
    if (!optionen.mitZaehlen || !m_p || nenner <= 0 || !m_silben)
        return;
    const QString text = m_silben(start, laenge, nenner, Zeichentakt.ZweiTakte, Zeichentakt.Laenge);
    if (text.isEmpty())
        return;
    // Syllables use a fifth of the note size where bar numbers use an eighth, so at the same zoom
    // they are 1.6 times larger.
    const double groesse = std::sqrt(double(Zoomteiler)) * NotengroessePt / 5 * PunktInMm;
    TextSchreiben(text, kTextFamilie, groesse, XCursor + TickPosition(start), ZellenOben(-11));
}

void Notenzeichner::ZeichenSetzen(const QString& text, double dx, double p)
{
    const double y = ZellenOben(p);
    const double x = XCursor + dx;
    // "b" is the code for a note head; it is drawn even without a painter check here because
    // HalsNoteMalen checks for itself.
    if (text == QLatin1String("b")) {
        HalsNoteMalen(x, y);
        return;
    }
    if (!m_p || text.isEmpty())
        return;
    bool zahl = false;
    // Any text that parses as a number, such as "3.5", is drawn as digit outlines rather than as
    // font text.
    text.toDouble(&zahl);
    if (zahl) {
        // Time-signature digits: numerator centred on the second line, denominator on the fourth.
        const double mitte = Systemoben + 2.5 + (11.0 - p) * 5.0 / 4.2;
        m_p->fillPath(setzen(ziffernUmriss(text, kZiffernHoehe), x, mitte), Qt::black);
        return;
    }
    TextSchreiben(text, kTextFamilie, kNotenEm, x, y);
}

void Notenzeichner::GlyphSetzen(int code, double dx, double p)
{
    if (!m_p)
        return;
    if (code == glyphcode::Taktstrich) {
        const double x = XCursor + dx;
        // The bar line is a 0.2-wide box rising 10 units from the head centre at p 3.
        const double unten = ZellenOben(p) + kKopfZuZelle;
        Kasten(x, unten - 10, x + 0.2, unten);
        return;
    }
    if (code == glyphcode::Triole) {
        // The numeral covers the bracket line behind it.
        const QPainterPath pfad = GlyphUmriss(code, XCursor + dx, p);
        // The white area is 0.3 units larger than the numeral on every side, so the bracket line
        // stops short of it.
        const QRectF r = pfad.boundingRect().adjusted(-0.3, -0.3, 0.3, 0.3);
        if (!r.isEmpty())
            m_p->fillRect(r, Qt::white);
        m_p->fillPath(pfad, Qt::black);
        return;
    }
    m_p->fillPath(GlyphUmriss(code, XCursor + dx, p), Qt::black);
}

QPointF Notenzeichner::GlyphAnker(int code, double x, double p) const
{
    // Each symbol's reference point, measured from the head centre yc at position p.
    const double yc = ZellenOben(p) + kKopfZuZelle;
    switch (code) {
    case glyphcode::Schluessel: return {x + 3, yc - 2.5};
    case glyphcode::Punkt: return {x + 0.5, yc};
    case glyphcode::Faehnchen:
    case glyphcode::Faehnchen2: return {x + kHalsRechts, yc - 8.6};
    case glyphcode::Taktstrich: return {x + 0.1, yc - 5};
    case glyphcode::ViertelPause: return {x + 1.2, yc};
    case glyphcode::HalbePause: return {x + 1.5, yc - 1.6};
    case glyphcode::AchtelPause:
    case glyphcode::SechzehntelPause: return {x + 1.2, yc + 1.25};
    case glyphcode::Triole: return {x + 1, yc - 7.5};
    default: return {x + 1.5, yc}; // note heads
    }
}

QPainterPath Notenzeichner::GlyphUmriss(int code, double x, double p) const
{
    // Each symbol is aligned by a different edge of its box, so different fonts' metrics place it
    // the same way.
    const double yc = ZellenOben(p) + kKopfZuZelle;
    switch (code) {
    case glyphcode::Schluessel: {
        QPainterPath pfad = musikUmriss(code);
        pfad.translate(x - pfad.boundingRect().left(), yc); // origin on the bottom line
        return pfad;
    }
    case glyphcode::Viertel:
    case glyphcode::Halbe: {
        QPainterPath pfad = musikUmriss(code);
        const QRectF r = pfad.boundingRect();
        // The outline's bottom goes half a head height below yc, so the head of a stemmed note is
        // centred on the line like a plain head.
        pfad.translate(x - r.left(), yc + kopfHoehe() / 2 - r.bottom());
        return pfad;
    }
    case glyphcode::Kopf:
    case glyphcode::KopfOhneHals: {
        QPainterPath pfad = musikUmriss(code);
        const QRectF r = pfad.boundingRect();
        // The head's right edge goes to x + 2.92, the right edge of the stem that HalsNoteMalen
        // and BalkenMalen draw.
        pfad.translate(x + kHalsRechts - r.right(), yc - r.center().y());
        return pfad;
    }
    case glyphcode::Ganze: return setzen(musikUmriss(code), x, yc);
    case glyphcode::Taktstrich: {
        QPainterPath pfad;
        pfad.addRect(QRectF(x, yc - 10, 0.2, 10));
        return pfad;
    }
    case glyphcode::ViertelPause: return setzen(musikUmriss(code), x + 0.3, yc);
    case glyphcode::HalbePause: {
        QPainterPath pfad = musikUmriss(code);
        const QRectF r = pfad.boundingRect();
        pfad.translate(x + 0.3 - r.left(), yc - 1.5 - r.bottom()); // sits on the middle line
        return pfad;
    }
    case glyphcode::AchtelPause:
    case glyphcode::SechzehntelPause: return setzen(musikUmriss(code), x + 0.3, yc + 1.25);
    case glyphcode::Faehnchen:
    case glyphcode::Faehnchen2: {
        QPainterPath pfad = musikUmriss(code);
        const QRectF r = pfad.boundingRect();
        // The flag's left edge sits 0.2 inside the stem's right edge and its top 8.75 above the
        // head centre.
        pfad.translate(x + kHalsRechts - 0.2 - r.left(), yc - 8.75 - r.top());
        return pfad;
    }
    case glyphcode::Punkt: {
        QPainterPath pfad = musikUmriss(code);
        const QRectF r = pfad.boundingRect();
        pfad.translate(x + 0.5 - r.center().x(), yc - r.center().y());
        return pfad;
    }
    case glyphcode::Triole: {
        // The triplet numeral comes from the digit font at 0.66 of the bracket em.
        QPainterPath pfad = ziffernUmriss(QStringLiteral("3"), kKlammerEm * 0.66);
        const QRectF r = pfad.boundingRect();
        pfad.translate(x + 1 - r.center().x(), yc - 7.5 - r.center().y());
        return pfad;
    }
    default: return {};
    }
}

void Notenzeichner::HalsNoteMalen(double x, double y)
{
    if (!m_p)
        return;
    // Converts the cell top y back into a position value at 1.25 units per step for GlyphUmriss.
    const double p = (Systemoben + 0.13 - y) / 1.25;
    if (!optionen.mitHals) {
        m_p->fillPath(GlyphUmriss(glyphcode::KopfOhneHals, x, p), Qt::black);
        return;
    }
    m_p->fillPath(GlyphUmriss(glyphcode::Kopf, x, p), Qt::black);
    // The stem is 0.2 wide, from x + 2.72 to x + 2.92, running from half a unit below the top line
    // down to y + 13, near the head centre.
    Kasten(x + 2.72, Systemoben + 0.5, x + kHalsRechts, y + 13);
}

void Notenzeichner::BalkenMalen(double x1, double x2, double y1, double hoehe)
{
    // Ends are taken from the stem edges, so a beam reaches from the left side of its first stem
    // to the right side of its last.
    Kasten(XCursor + x1 + 2.72, Systemoben + y1, XCursor + x2 + 2.92, Systemoben + y1 + hoehe);
}

void Notenzeichner::BogenMalen(double x1, double x2, double p)
{
    const double d = x2 - x1;
    if (!m_p || d <= 0) // a tie ending left of its start has no arc
        return;
    // The arc is part of a circle of radius d, the tie's width, whose centre is d above the tie's
    // end height, so longer ties sag deeper.
    const QPointF mitte(XCursor + x1 + d / 2 + 2, Systemoben + 17 - 1.25 * p - d);
    QPen stift(Qt::black);
    // The pen is at least 0.2 units wide, or one device pixel if that is wider.
    stift.setWidthF(std::max(0.2, pixelInEinheiten()));
    m_p->save();
    m_p->setPen(stift);
    m_p->setBrush(Qt::NoBrush);
    const double grad = 180.0 / M_PI;
    // Angles in radians go to QPainter's sixteenths of a degree: a start at 4.2 rad (about 241°)
    // and a span of 1.05 rad (about 60°) cover the bottom of the circle.
    m_p->drawArc(QRectF(mitte.x() - d, mitte.y() - d, 2 * d, 2 * d), static_cast<int>(std::lround(4.2 * grad * 16)),
                 static_cast<int>(std::lround(1.05 * grad * 16)));
    m_p->restore();
}

double Notenzeichner::pixelInEinheiten() const
{
    // Without a painter there is no scale, and 0 keeps Kasten from growing boxes.
    if (!m_p)
        return 0;
    const QTransform t = m_p->combinedTransform();
    // The length of the transform's x axis is device pixels per unit, so at a scale of 4 one pixel
    // is 0.25 units.
    const double k = std::hypot(t.m11(), t.m12());
    return k > 0 ? 1.0 / k : 0;
}

void Notenzeichner::Kasten(double x1, double y1, double x2, double y2, bool weiss)
{
    if (!m_p)
        return;
    // Corners are put in order first, so callers may pass them either way round.
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    // One device pixel at least, grown to the left and upward so that right and lower edges
    // (stems against heads, the last bar line before the white end) stay where they are.
    const double px = pixelInEinheiten();
    if (x2 - x1 < px)
        x1 = x2 - px;
    if (y2 - y1 < px)
        y1 = y2 - px;
    // Crisp boxes; a painter save and restore per box would cost more than the box.
    m_p->setRenderHint(QPainter::Antialiasing, false);
    m_p->fillRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)), weiss ? Qt::white : Qt::black);
    m_p->setRenderHint(QPainter::Antialiasing, true);
}

QRectF Notenzeichner::TextSchreiben(const QString& text, const QString& familie, double groesse, double x, double y,
                                   bool fett)
{
    // Text is laid out at 100 pixels and scaled by groesse / 100, like the outlines.
    if (!m_p || groesse <= 0)
        return {};
    QFont f(familie);
    f.setBold(fett);
    f.setPixelSize(static_cast<int>(kRohGroesse));
    f.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF fm(f);
    const double k = groesse / kRohGroesse;
    m_p->save();
    m_p->translate(x, y);
    m_p->scale(k, k);
    m_p->setFont(f);
    // Drawing at the ascent makes y the top of the text, not its baseline.
    m_p->drawText(QPointF(0, fm.ascent()), text);
    m_p->restore();
    // The returned box is in notation units, at the scaled advance and line height, for callers
    // that frame or place next to the text.
    return QRectF(x, y, fm.horizontalAdvance(text) * k, fm.height() * k);
}

std::pair<QString, int32_t> Notenzeichner::artHolen(int32_t art)
{
    auto it = m_arten.find(art);
    if (it == m_arten.end())
        it = m_arten.emplace(art, m_artLeser ? m_artLeser(art) : std::pair<QString, int32_t>{}).first;
    return it->second;
}
