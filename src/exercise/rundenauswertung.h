#pragma once
// Scoring of the pupil's hits, pass by pass, without any window: the error table of the bar, the
// hit records, the hit markers (position, width, shape, colour), the pass counter with its
// lead-in, the evaluation of the passes into points and the decision on the bar. The exercise
// field feeds it hits (folded ticks) and shares the pass state; the window draws the markers.
#include "exercise/fehlertabelle.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

struct TaktDaten;

// One hit record (`SchussDaten`).
struct SchussDaten {
    int32_t Tick = 0;     // hit tick after folding
    int32_t Note = 0;     // table index of the note it counts for
    int32_t Fehler = 0;
    int32_t Nr = 0;       // the record's own index
    int32_t Vornote = 0;
    int32_t Runde = 0;    // pass number at the hit
    bool operator==(const SchussDaten&) const = default;
};

// One hit marker of the notation picture (twips, colour as &HBBGGRR).
struct Treffermarker {
    enum Form { Rechteck = 0, Kreis = 3 };
    bool sichtbar = false;
    int32_t links = 0;
    int32_t oben = 0;
    int32_t breite = 135;
    int32_t hoehe = 135;
    int form = Kreis;
    uint32_t farbe = 0x0000FF;
};

// The pass state the field's commands also set (next bar, start, downbeat tag), and the result
// boxes as the window shows them (later steps read the numbers back).
struct Passzustand {
    int16_t SchussInRunde = 0;
    int16_t SchussInRundeGemerkt = 0;
    int RundeNr = 0;
    int ZeilenY = 2250;
    int MaxPunkte = 0;
    QString Punkte = QStringLiteral("0");
    QString Summenfenster = QStringLiteral("0");
    uint32_t SummenfensterFarbe = 0xFFFFFF;
    // Settings and timing of the field the scoring reads.
    int TicksProTakt = 96;
    double MsProTick = 0;
    int AnzahlVersuche = 2;
    int AnzahlVersucheMin = 2;
    float Bewertungsfaktor = 1.0f;
    bool Kalibrierung = false;  // mode 3: never an early pass
};

// Pass results of the last evaluation, for the bar sequence and the end window.
struct Passergebnis {
    int Runden = 0;                     // passes evaluated
    std::array<int, 8> Fehlersumme{};   // E[p] with the penalties
    std::array<int, 8> Getroffen{};     // H[p]: distinct notes hit
    std::array<int, 8> Doppelt{};       // X[p]: repeated hits
    std::array<double, 8> Punkte{};     // score of pass p
    double Mittel = 0;                  // weighted mean M
    int Summe = 0;                      // S = floor(M), shown in `Summenfenster`
};

class Rundenauswertung {
public:
    static constexpr int kSaetze = 150;        // records 0..149 (record 150 is the blank one)
    static constexpr int kLetzterSatz = kSaetze - 1;
    static constexpr int ZeilenAnfang = 2250;
    static constexpr int ZeilenAbstand = 240;
    static constexpr int MarkerX = 60;
    static constexpr int MarkerGroesse = 135;
    static constexpr int kMaxRunden = 8;
    // The least maximum of a bar: a bar whose points would fall to 0 could never be passed.
    static constexpr int kMinMaxPunkte = 2;

    // What the scoring calls outside itself; every member may be left empty.
    struct Umfeld {
        std::function<int(int tick)> XPosition;          // empty: 75 twips per tick
        std::function<void()> Testen_Click;              // the next bar
        std::function<void(int i)> markerGeaendert;      // marker i changed (-1: all)
        std::function<void()> ergebnisseGeaendert;       // result boxes or their colour
        std::function<void(const QString&, int)> protokoll;
    };

    explicit Rundenauswertung(Passzustand& zustand, Umfeld umfeld = {});

    Passzustand& zustand() { return m_z; }
    const Passzustand& zustand() const { return m_z; }
    Fehlertabelle& tabelle() { return m_tabelle; }
    const Fehlertabelle& tabelle() const { return m_tabelle; }

    // The bar record is loaded: error table and `NotenZahl`.
    void taktGeladen(const TaktDaten& takt);
    int NotenZahl = 0;

    // `SchussEintragen`: one hit at a tick; zeitMs is the clock time of the hit (for the trace).
    void SchussEintragen(int tick, int64_t zeitMs = 0);
    // `schuss_auswerten`: colour of marker i and the second-hit rule.
    void schuss_auswerten(int i);
    void NeueZeile();
    void NeueRunde();
    // `RundeAuswerten`: passes 0..r-1 into `Summenfenster`; returns the details.
    Passergebnis RundeAuswerten(int r);
    void RundeVergessen();
    // `HalteNoteZeichnen`: the bar of the last hit reaches the tick.
    void HalteNoteZeichnen(int tick);

    // Maximum points of a new bar: floor(sqrt(f) x difficulty x 5), at least kMinMaxPunkte; sets
    // `MaxPunkte` and `Punkte` (85 % of it).
    void maxPunkteNeuerTakt(int gesamtSchwierigkeit);
    static int maxPunkte(float f, int gesamtSchwierigkeit);

    // Marker colour (&HBBGGRR) of an error value.
    static uint32_t markerFarbe(int fehler);

    // State (`SchussZahl` and the rest).
    int SchussZahl = 0;
    int AktSchuss = 0;
    int LetzterSchuss = 0;
    int LetzteRundeMitSchuss = 0;
    int TaktGeschafft = 0;
    bool ListeVoll = false;  // record 149 was written: it counts in the evaluation

    const SchussDaten& satz(int i) const { return m_saetze[size_t(i)]; }
    const Treffermarker& marker(int i) const { return m_marker[size_t(i)]; }
    // Records written since the markers were last cleared.
    int satzAnzahl() const { return ListeVoll ? kSaetze : SchussZahl; }
    const Passergebnis& letztesErgebnis() const { return m_ergebnis; }

private:
    int xPosition(int tick) const;
    void markerMelden(int i);
    void protokoll(const QString& text, int wichtigkeit) const;
    void alleLeeren();

    Passzustand& m_z;
    Umfeld m_u;
    Fehlertabelle m_tabelle;
    std::array<SchussDaten, kSaetze + 1> m_saetze{};
    std::array<Treffermarker, kSaetze> m_marker{};
    Passergebnis m_ergebnis;
    int64_t m_letzteZeit = 0;
};
