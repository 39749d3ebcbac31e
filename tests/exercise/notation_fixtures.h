#pragma once
// Bars and a small catalogue for the notation tests. The picture names are those of the
// shipped pictures in data/Daten.
#include "core/taktdaten.h"
#include "core/zaehlsilbe.h"
#include "exercise/notationlayout.h"

#include <map>

namespace notation_fixtures {

// Kinds of the test catalogue: ids and pictures as in the shipped "Notentabelle.Ini".
enum Art : int32_t {
    Viertel = 2004,
    PunktierteViertel = 2005, // the quarter picture; its dot is a kind of its own
    Halbe = 2002,
    ViertelPause = 2104,
    AchtelMitHals = 2006,     // the quarter picture under a flag
    Kopf = 2007,              // head with a stem up to the beam, one picture per pitch step
    Balken = 3006,
    Punkt = 7001,
    Faehnchen = 7002,
};

inline NotationLayout::KatalogLeser testKatalog()
{
    return [](int32_t art) -> NotenArtBild {
        static const std::map<int32_t, NotenArtBild> katalog{
            {Viertel, {QStringLiteral("Viertel"), 0}},
            {PunktierteViertel, {QStringLiteral("Viertel"), 0}},
            {Halbe, {QStringLiteral("Halbe"), 0}},
            {ViertelPause, {QStringLiteral("Viertel Pause"), 0}},
            {AchtelMitHals, {QStringLiteral("Viertel"), 0}},
            {Kopf, {QStringLiteral("Kopf"), -1}},
            {Balken, {QStringLiteral("Balken"), 0}},
            {Punkt, {QStringLiteral("Punkt"), 0}},
            {Faehnchen, {QStringLiteral("F\u00e4hnchen"), 0}},
        };
        auto it = katalog.find(art);
        return it == katalog.end() ? NotenArtBild{} : it->second;
    };
}

inline NotationLayout::SilbenLeser testSilben()
{
    return [] { return ZaehlSilben{QStringLiteral("+"), QStringLiteral("ta"), QString(), QStringLiteral("te"),
                                   QStringLiteral("e")}; };
}

class TaktBauer {
public:
    TaktBauer(int32_t zaehler, int32_t nenner, int32_t zweiTakte = 0)
    {
        m_takt.Zaehler = zaehler;
        m_takt.Nenner = nenner;
        m_takt.Laenge = zaehler * 48 / nenner;
        m_takt.ZweiTakte = zweiTakte;
    }
    TaktBauer& element(int32_t typ, int32_t art, int32_t pos, int32_t lang, int32_t stufe = 2)
    {
        ++m_n;
        TaktElement& e = m_takt.Element[static_cast<size_t>(m_n)];
        e.Nr = m_n;
        e.Typ = typ;
        e.Untertyp = art;
        e.Pos = pos;
        e.Lang = lang;
        e.Tonhoehe = stufe;
        m_takt.ElementAnzahl = m_n;
        return *this;
    }
    // A sounding note and its picture.
    TaktBauer& note(int32_t art, int32_t pos, int32_t lang, int32_t stufe = 2)
    {
        element(TaktElement::Ton, 1000 + art % 1000, pos, lang, stufe);
        return element(TaktElement::Bildnote, art, pos, lang, stufe);
    }
    TaktBauer& pause(int32_t art, int32_t pos, int32_t lang)
    {
        element(TaktElement::Pause, 1000 + art % 1000, pos, lang);
        return element(TaktElement::Bildnote, art, pos, lang);
    }
    TaktDaten takt() const { return m_takt; }

private:
    TaktDaten m_takt;
    int32_t m_n = 0;
};

// 4/4: dotted quarter C, eighth E with its flag, two beamed eighths E and G, quarter rest.
inline TaktDaten vierVierteltakt()
{
    return TaktBauer(4, 4)
        .note(PunktierteViertel, 0, 18, 0)
        .element(7, Punkt, 0, 0, 0)
        .note(AchtelMitHals, 18, 6, 2)
        .element(7, Faehnchen, 18, 0, 2)
        .note(Kopf, 24, 6, 2)
        .note(Kopf, 30, 6, 4)
        .element(TaktElement::Balken, Balken, 24, 6)
        .pause(ViertelPause, 36, 12)
        .takt();
}

// 6/8: two groups of three beamed eighths.
inline TaktDaten sechsAchteltakt()
{
    TaktBauer b(6, 8);
    for (int i = 0; i < 6; ++i)
        b.note(Kopf, 6 * i, 6, 2);
    b.element(TaktElement::Balken, Balken, 0, 12);
    b.element(TaktElement::Balken, Balken, 18, 12);
    return b.takt();
}

// Two bars of 4/4 stored as 8/4: quarters, a half, beamed eighths and a rest in the second half.
inline TaktDaten zweiTakte()
{
    return TaktBauer(8, 4, 1)
        .note(Viertel, 0, 12)
        .note(Viertel, 12, 12)
        .note(Halbe, 24, 24)
        .note(Kopf, 48, 6)
        .note(Kopf, 54, 6)
        .element(TaktElement::Balken, Balken, 48, 6)
        .note(Viertel, 60, 12, 0)
        .pause(ViertelPause, 72, 12)
        .note(Viertel, 84, 12)
        .takt();
}

// The longest bar the editor can make, 12/4, filled with as many picture notes as the 99
// element slots take: 48 beamed sixteenths-length notes and their beams, the rest as heads.
inline TaktDaten groessterTakt()
{
    TaktBauer b(12, 4);
    int pos = 0;
    int n = 0;
    // Slots: per note one sounding note and one picture; per pair of notes one beam.
    while (n + 5 <= TaktDaten::MaxElemente && pos + 6 <= 144) {
        b.note(Kopf, pos, 3, pos / 3 % 5);
        b.note(Kopf, pos + 3, 3, (pos / 3 + 1) % 5);
        b.element(TaktElement::Balken, Balken, pos, 3);
        pos += 6;
        n += 5;
    }
    return b.takt();
}

} // namespace notation_fixtures
