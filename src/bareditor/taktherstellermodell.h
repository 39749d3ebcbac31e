#pragma once
// The model of the bar editor: the bar being edited and its committed copy, the occupancy of
// the ticks, the insertion cursor, inserting, previewing, removing and tying elements, the
// difficulty proposal, and the element rows the window lists. QtCore only; the window forwards
// its input here and draws what the model holds.
#include "bareditor/notenarten.h"
#include "core/notenabstaende.h"
#include "core/taktdaten.h"

#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class TaktherstellerModell {
public:
    static constexpr int Ticks = 100;          // occupancy of ticks 0..99
    static constexpr int32_t KeineArt = -1;    // no entry selected in the kind list
    static constexpr int32_t BogenArt = 6001;  // the tie marker's kind

    // Drawing state of an element.
    enum Zeichenzustand : int { Bestaetigt = 0, Ausgewaehlt = 1, Vorlaeufig = 2 };

    // The kind tables are the window's (built once when it loads); they must outlive the model.
    explicit TaktherstellerModell(const NotenArten& arten);

    // --- state --------------------------------------------------------------------------
    TaktDaten ArbeitsTakt;
    TaktDaten BestaetigterTakt;
    std::array<int32_t, Ticks> Belegung{};
    std::array<int32_t, Ticks> BestaetigteBelegung{};
    int32_t EinfuegePos = 0;
    int32_t AktLaenge = 12;
    int32_t AktTyp = 0;
    int32_t ElementZaehler = 0;
    bool VollBelegt = false;
    int32_t AuswahlNr = 0;
    int32_t KuerzesteLaenge = 99;
    int32_t Tonhoehenstufe = 2;           // E
    int32_t GewaehlteArt = KeineArt;      // item data of the selected kind-list entry
    int32_t ZweiTakte = 0;                // two-bar check box, for the spacing list
    int32_t NotenBreite = 5505;           // width of the notation box, for the spacing list

    // The save command (toolbar button 4 and `Sichernohne`) follows `VollBelegt` through this.
    std::function<void(bool)> SichernFreigeben;
    // Drawing after the element lists were rewritten (`ListeMalen` of the window).
    std::function<void()> ListeMalen;
    // Placeholders of the kind-list texts; by default `t_call.Platzhalter` with no values.
    std::function<void(QString&)> PlatzhalterAufloesen;

    // --- editing --------------------------------------------------------------------------
    // Restore: the working state := the committed state.
    void Wiederherstellen();
    void TaktBestaetigen();
    void NowPosFinden();
    void VollBelegtTesten();
    int32_t NaechsteLeere() const;
    void eintragen(int32_t typ, int32_t art, int32_t start, int32_t laenge);
    void BelegungEintragen(int32_t typ, int32_t start, int32_t laenge);
    void WeitereDazuStellen(int32_t typ, int32_t art, int32_t start, int32_t laenge);
    bool PlatzBelegt() const;
    void ElementSetzen();
    void ElementVorschau();
    void ElementEntfernen();
    // True when no tie can start at tick a; r receives the rest of the element from a.
    bool BogenUnmoeglich(int32_t a, int32_t& r) const;
    void BogenSetzen(int32_t a, int32_t r);
    void BogenLoesen(int32_t slot);
    // Removes slot i; the following slots move down and are renumbered.
    void SlotEntfernen(int32_t slot);
    // The reset: no elements, all ticks free, cursor 0, counter 0, committed = working.
    void Leeren();
    // A loaded bar becomes the working and committed bar.
    void TaktUebernehmen(const TaktDaten& takt);
    // The bar length in ticks, kept in the header of the working bar (4/4 when the model is new).
    int32_t Taktlaenge() const { return ArbeitsTakt.Laenge; }
    // A new bar length from the meter controls: the committed bar with the new length, every
    // element that would end past it removed, committed again.
    void TaktlaengeAendern(int32_t laenge);
    // The pitch drag: every element starting where element `nr` starts gets `stufe` (0..4), in
    // the working and the committed bar, so the next insertion keeps it. False when element `nr`
    // is missing or already has that step.
    bool TonhoeheSetzen(int32_t nr, int32_t stufe);

    // Drawing state of each used slot (index = slot; slot 0 unused).
    std::vector<int> Zeichenzustaende() const;

    // --- difficulty (the five sliders) ----------------------------------------------------
    int32_t NoteSchwer() const { return m_note; }
    int32_t PauseSchwer() const { return m_pause; }
    int32_t TrioleSchwer() const { return m_triole; }
    int32_t Syncopeschwer() const { return m_synkope; }
    int32_t GesamtSchwer() const { return m_gesamt; }
    // A category that changes recomputes the overall; an equal value changes nothing.
    void setNoteSchwer(int32_t wert);
    void setPauseSchwer(int32_t wert);
    void setTrioleSchwer(int32_t wert);
    void setSyncopeschwer(int32_t wert);
    // Set by hand: stays until a category changes.
    void setGesamtSchwer(int32_t wert);
    void SchwierigkeitVorschlagen();
    void GesamtSchwierigkeitSetzen();

    // --- kinds and element rows -------------------------------------------------------------
    const NotenArten& Arten() const { return m_arten; }
    int32_t LaengeEinrasten(int32_t alt, int32_t gewuenscht) const;
    // Fills `KindListe` and selects its first entry; false when it stays empty.
    bool KindAuswahlFuellen(int32_t typ, int32_t laenge);
    std::vector<KindEintrag> KindListe;

    QStringList List1;           // data rows: slot, type, kind, start, length
    QStringList Zeilenfenster;   // display rows: type name, name, position, length
    int ZeilenAuswahl = -1;      // selected row of both lists, -1 none
    NotenAbstandsListe List3;    // spacing list of the staff

    void ListeReset();
    // Spacing list, difficulty proposal, shortest note and the rows of the chosen type.
    void ListeSchreiben();
    // `ListeSchreiben`, then the window's drawing.
    void ListeZeichnen();
    void TaktInListeNehmen(int32_t slot, int32_t typ, int32_t art, int32_t start, int32_t laenge);
    int32_t ZeileSelected();
    void KuerzesteLaengeBerechnen();
    void KindKennungenSetzen();

private:
    void einfuegenNachTyp();
    bool kategorieSetzen(int32_t& ziel, int32_t wert);
    int32_t belegungBei(int32_t tick) const;
    void belegungSetzen(int32_t start, int32_t laenge, int32_t slot);
    TaktElement& slot(int32_t i) { return ArbeitsTakt.Element[static_cast<size_t>(i)]; }
    const TaktElement& slot(int32_t i) const { return ArbeitsTakt.Element[static_cast<size_t>(i)]; }

    const NotenArten& m_arten;
    int32_t m_note = 0, m_pause = 0, m_triole = 0, m_synkope = 0, m_gesamt = 0;
};
