#pragma once
// Layout of the current bar in the exercise field's notation picture, without any widget:
// which picture goes where, the counting syllables, the time signature, the middle bar line,
// the repeat sign, the picture width and the x table that places hits and the downbeat marker.
// All positions are twips relative to the notation picture (15 twips = 1 pixel).
#include "core/notenabstaende.h"
#include "core/taktdaten.h"
#include "core/zaehlsilbe.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// One drawn picture: a catalogue symbol or a ledger line.
struct NotationSymbol {
    QString bildName;      // name in the picture cache (or, for a ledger line, in the data folder)
    bool ausDatei = false; // ledger line: read from its file, "Error klein.gif" when missing
    int32_t typ = 0;       // element type (-1 for a ledger line)
    int32_t art = 0;       // note kind
    int32_t links = 0;
    int32_t oben = 0;
    int32_t breite = -1;   // stretched to this width; -1 = the picture's own width
    bool operator==(const NotationSymbol&) const = default;
};

struct NotationSilbe {
    QString text;
    int32_t links = 0;
    int32_t oben = 1860;
    bool operator==(const NotationSilbe&) const = default;
};

// What the catalogue says about a kind: its picture base name and whether it has one picture
// per pitch step.
struct NotenArtBild {
    QString bild;
    int32_t hoch = 0;
};

class NotationLayout {
public:
    using KatalogLeser = std::function<NotenArtBild(int32_t art)>;
    using SilbenLeser = std::function<ZaehlSilben()>;

    // Geometry of the picture (twips).
    static constexpr int32_t NotenLinks = 900;     // left margin added to NotenX for symbols
    static constexpr int32_t SilbenOben = 1860;
    static constexpr int32_t HilfslinieOben = 1680;
    static constexpr int32_t XTabelleMindestGroesse = 201;

    // Defaults: the catalogue "Notentabelle.Ini" and the syllables of the user settings.
    NotationLayout();
    NotationLayout(KatalogLeser katalog, SilbenLeser silben);
    // The catalogue reader used by default: "Bild" and "Hoch" of the kind's section.
    static NotenArtBild artAusKatalog(int32_t art);

    // `Layoutbreite`: 7800 in every mode of the exercise field.
    void setLayoutbreite(int32_t breite) { m_layoutbreite = breite; }
    int32_t Layoutbreite() const { return m_layoutbreite; }

    // `TaktAufBildschirmMalen` without the error table: lays the bar out from its spacing list
    // (NotenAbstaendeBerechnen with width 9000). zaehlhilfe is the counting aid of the current
    // bar entry: syllables are written only for 2 and more. The previous layout is replaced.
    void TaktAufBildschirmMalen(const TaktDaten& takt, const NotenAbstandsListe& liste, int32_t zaehlhilfe);
    // Forgets the symbols and syllables (the next bar is about to be drawn).
    void bildschirm_loeschen();

    // `NotenX`: floor(900 + 1.3 p), p the listed x of the tick (0 when not listed).
    int32_t NotenX(int32_t tick) const;
    // `XPosition`: x of a tick on the 96-per-whole-note grid, for hits and the downbeat marker.
    int32_t XPosition(int32_t tick96) const;
    // The x table, one entry per tick of the 96 grid, at least indices 0..200 and always 0..2L.
    const std::vector<int32_t>& XTabelle() const { return m_xTabelle; }

    const std::vector<NotationSymbol>& symbole() const { return m_symbole; }
    const std::vector<NotationSilbe>& silben() const { return m_silben; }
    int32_t BildZahl() const { return static_cast<int32_t>(m_symbole.size()); }
    int32_t SilbenZahl() const { return static_cast<int32_t>(m_silben.size()); }

    QString taktOben() const { return m_taktOben; }
    QString taktUnten() const { return m_taktUnten; }
    bool mittelstrichSichtbar() const { return m_mittelstrichSichtbar; }
    int32_t mittelstrichLinks() const { return m_mittelstrichLinks; }
    int32_t wiederholungLinks() const { return m_wiederholungLinks; }
    // Width of the notation picture, and of the window around it (picture + 600).
    int32_t bildBreite() const { return m_bildBreite; }
    int32_t fensterBreite() const { return m_bildBreite + 600; }
    // Bar length in ticks (12 per quarter) of the bar laid out.
    int32_t taktLaenge() const { return m_laenge; }
    bool hatTakt() const { return m_hatTakt; }

private:
    void SymbolMalen(int32_t position, int32_t art, int32_t typ, int32_t laenge, int32_t stufe);
    void HilfslinieMalen(int32_t x);
    void ZaehlenSchreiben(int32_t flag, int32_t tick, int32_t laenge, int32_t nenner);
    void XTabelleBerechnen();
    const NotenArtBild& artBild(int32_t art);

    KatalogLeser m_katalog;
    SilbenLeser m_silbenLeser;
    int32_t m_layoutbreite = 7800;

    NotenAbstandsListe m_liste;
    int32_t m_laenge = 0;
    int32_t m_zweiTakte = 0;
    int32_t m_zaehlhilfe = 1;
    bool m_hatTakt = false;
    ZaehlSilben m_silbenText;
    std::vector<std::pair<int32_t, NotenArtBild>> m_artenGelesen; // per drawing: each kind read once

    std::vector<NotationSymbol> m_symbole;
    std::vector<NotationSilbe> m_silben;
    std::vector<int32_t> m_xTabelle = std::vector<int32_t>(XTabelleMindestGroesse, 0);
    QString m_taktOben;
    QString m_taktUnten;
    bool m_mittelstrichSichtbar = false;
    int32_t m_mittelstrichLinks = 0;
    int32_t m_wiederholungLinks = 0;
    int32_t m_bildBreite = 7200;
};
