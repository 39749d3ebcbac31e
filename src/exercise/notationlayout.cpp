#include "exercise/notationlayout.h"

#include "core/notentabelle.h"
#include "platform/vb.h"

#include <algorithm>
#include <cmath>

namespace {
int32_t nearest(double v) { return platform::roundHalfEven(v); }

// A stretched picture cannot have a negative width; a symbol whose end tick is not in the
// spacing list would otherwise get one.
int32_t breiteOderNull(int32_t breite) { return std::max<int32_t>(0, breite); }
} // namespace

NotenArtBild NotationLayout::artAusKatalog(int32_t art)
{
    return NotenArtBild{NotentabelleLesen(art, QStringLiteral("Bild")),
                        NotentabelleLesenVal(art, QStringLiteral("Hoch"))};
}

NotationLayout::NotationLayout()
    : NotationLayout(&NotationLayout::artAusKatalog, &ZaehlSilben::ausEinstellungen)
{
}

NotationLayout::NotationLayout(KatalogLeser katalog, SilbenLeser silben)
    : m_katalog(std::move(katalog)), m_silbenLeser(std::move(silben))
{
}

const NotenArtBild& NotationLayout::artBild(int32_t art)
{
    for (const auto& [gelesen, bild] : m_artenGelesen)
        if (gelesen == art)
            return bild;
    m_artenGelesen.emplace_back(art, m_katalog ? m_katalog(art) : NotenArtBild{});
    return m_artenGelesen.back().second;
}

void NotationLayout::bildschirm_loeschen()
{
    m_symbole.clear();
    m_silben.clear();
}

void NotationLayout::TaktAufBildschirmMalen(const TaktDaten& takt, const NotenAbstandsListe& liste,
                                            int32_t zaehlhilfe)
{
    m_liste = liste;
    m_laenge = takt.Laenge;
    m_zweiTakte = takt.ZweiTakte;
    m_zaehlhilfe = zaehlhilfe;
    m_hatTakt = true;
    m_artenGelesen.clear();
    // The syllables are read once per bar; they cannot change while it is drawn.
    if (m_zaehlhilfe >= 2 && m_silbenLeser)
        m_silbenText = m_silbenLeser();

    // 1. A new drawing replaces everything of the previous bar, however many pictures and
    //    syllables it had.
    m_symbole.clear();
    ZaehlenSchreiben(-1, 0, 0, 0);

    // 2. One picture per drawable element, one syllable per picture note.
    for (int i = 1; i <= TaktDaten::MaxElemente; ++i) {
        const TaktElement& e = takt.Element[static_cast<size_t>(i)];
        if (e.Nr == 0)
            break;
        if (e.Typ > 1)
            SymbolMalen(e.Pos, e.Untertyp, e.Typ, e.Lang, e.Tonhoehe);
        if (e.Typ == TaktElement::Bildnote)
            ZaehlenSchreiben(0, e.Pos, e.Lang, takt.Nenner);
    }

    // 4. Short bars get the fixed width, long ones their own.
    const int32_t ende = NotenX(m_laenge);
    m_bildBreite = (1050 + ende < m_layoutbreite - 600) ? m_layoutbreite - 600 : 1650 + ende;

    // 5. Time signature and middle bar line.
    m_taktUnten = QString::number(takt.Nenner);
    if (m_zweiTakte == 1) {
        m_taktOben = (takt.Zaehler % 2 == 0) ? QString::number(takt.Zaehler / 2)
                                             : QString::number(takt.Zaehler / 2.0);
        m_mittelstrichLinks = NotenLinks + NotenX(nearest(m_laenge / 2.0 - 1));
        m_mittelstrichSichtbar = true;
    } else {
        m_taktOben = QString::number(takt.Zaehler);
        m_mittelstrichSichtbar = false;
    }
    // 6. Repeat sign at the bar end.
    m_wiederholungLinks = NotenLinks + ende;

    XTabelleBerechnen();
}

void NotationLayout::SymbolMalen(int32_t position, int32_t art, int32_t typ, int32_t laenge, int32_t stufe)
{
    const NotenArtBild& ab = artBild(art);
    NotationSymbol s;
    int32_t a = 0;
    if (ab.hoch != 0) {
        s.bildName = ab.bild + QLatin1Char(' ') + QString::number(stufe) + QLatin1String(" 48.gif");
        a = 240;
    } else {
        s.bildName = ab.bild + QLatin1String(" 48.gif");
        a = stufe * 120;
    }
    s.typ = typ;
    s.art = art;
    const int32_t x0 = NotenX(position);
    const int32_t w = NotenX(position + laenge) - x0;

    switch (typ) {
    case 2:
    case 7:
    case 8:
    case 9:
        s.links = 900 + x0;
        s.oben = 840 - a;
        break;
    case 3:
        s.links = 1170 + x0;
        s.oben = 540;
        s.breite = breiteOderNull(w + 30);
        break;
    case 4:
        s.links = 1170 + x0;
        s.oben = 750;
        s.breite = breiteOderNull(w + 30);
        break;
    case 5:
        if (art == 5201 || art == 5203) {
            s.links = 1170 + x0;
            s.oben = 200;
        } else if (art >= 5300 && art <= 5399) {
            s.links = nearest(1140 + x0 + w / 2.0);
            s.oben = 120;
        } else {
            s.links = 1170 + x0;
            s.oben = 200;
            s.breite = breiteOderNull(w);
        }
        break;
    case 6:
        s.links = 1020 + x0;
        s.oben = 1830 - a;
        s.breite = breiteOderNull(w + 30);
        break;
    default:
        // Types the bar editor never writes have no place in the notation; they are not drawn.
        return;
    }
    m_symbole.push_back(s);

    if (typ == 2 && stufe == 0)
        HilfslinieMalen(900 + x0);
}

void NotationLayout::HilfslinieMalen(int32_t x)
{
    NotationSymbol s;
    s.bildName = QStringLiteral("Hilfslinie 48.gif");
    s.ausDatei = true;
    s.typ = -1;
    s.links = x - 120;
    s.oben = HilfslinieOben;
    m_symbole.push_back(s);
}

void NotationLayout::ZaehlenSchreiben(int32_t flag, int32_t tick, int32_t laenge, int32_t nenner)
{
    if (flag == -1) {
        // Always start the syllables afresh, so none of the previous bar stays behind.
        m_silben.clear();
        return;
    }
    if (m_zaehlhilfe < 2)
        return;
    NotationSilbe silbe;
    silbe.text = ZaehlSilbe(tick, laenge, nenner, m_zweiTakte, m_laenge, m_silbenText);
    silbe.links = 930 + NotenX(tick);
    silbe.oben = SilbenOben;
    m_silben.push_back(silbe);
}

int32_t NotationLayout::NotenX(int32_t tick) const
{
    const int32_t p = NotenPositionSuchen(m_liste, tick).value_or(0);
    return static_cast<int32_t>(std::floor(900.0 + 1.3 * p));
}

void NotationLayout::XTabelleBerechnen()
{
    // One entry per tick of the whole bar (2L), however long the bar is.
    const size_t groesse = std::max<size_t>(XTabelleMindestGroesse, static_cast<size_t>(std::max(0, 2 * m_laenge)) + 1);
    m_xTabelle.assign(groesse, 0);
    int32_t j0 = 0;
    const auto& eintraege = m_liste.eintraege();
    for (size_t k = 0; k < eintraege.size(); ++k) {
        const NotenAbstand& item = eintraege[k];
        int32_t j = nearest(2.0 * item.tick);
        if (m_laenge == j + 2 && m_zweiTakte == 1 && k + 1 < eintraege.size()) {
            // The middle bar line lies half-way between its neighbours on the 96 grid.
            j = nearest((2.0 * eintraege[k + 1].tick + j0) / 2.0);
        }
        if (j < 0 || static_cast<size_t>(j) >= groesse)
            continue;
        m_xTabelle[static_cast<size_t>(j)] = item.wert;
        if (j > j0 + 1) {
            const double basis = m_xTabelle[static_cast<size_t>(j0)];
            const double c = (item.wert - basis) / static_cast<double>(j - j0);
            for (int32_t i = 1; i <= j - j0 - 1; ++i)
                m_xTabelle[static_cast<size_t>(j0 + i)] = nearest(i * c + basis);
        }
        j0 = j;
    }
    for (int32_t& x : m_xTabelle)
        x = nearest(x * 1.3);
}

int32_t NotationLayout::XPosition(int32_t tick96) const
{
    const int32_t ende = std::clamp<int32_t>(2 * m_laenge, 0, static_cast<int32_t>(m_xTabelle.size()) - 1);
    if (tick96 < 0)
        return m_xTabelle[0] + tick96 * (m_xTabelle[1] - m_xTabelle[0]) + 1860;
    if (tick96 < ende)
        return m_xTabelle[static_cast<size_t>(tick96)] + 1830;
    return m_xTabelle[static_cast<size_t>(ende)] + 1830;
}
