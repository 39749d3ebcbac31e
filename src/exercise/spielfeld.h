#pragma once
// The exercise field without its window: modes, settings, the timing model, the per-pass event
// list queued one pass ahead through the MIDI output queue, the bar-position tags, listening,
// metronome and the drum pattern of the bar. The window `Spielform` owns one and forwards its
// controls; hits and scoring, notation, bar choice and the end window plug in through
// SpielfeldStufen.
//
// State carries the names the rest of the field uses (`AktTakt`, `Taktbeginn`, `RundeNr`, ...),
// public, as in one window module; the later stages read and write it directly.
#include "core/spieldaten.h"
#include "core/taktdaten.h"
#include "exercise/beattext.h"
#include "exercise/musikereignis.h"
#include "exercise/rundenauswertung.h"
#include "exercise/spielfeldschnittstellen.h"
#include "exercise/treffereingabe.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// SpielfeldModus: the field's mode.
enum SpielfeldModus : int {
    ModusLeer = 0,
    ModusNachspielen = 1,
    ModusErkennen = 2,
    ModusJustieren = 3,
    ModusDrumTest = 4,
    ModusVelo = 5,
};

class Spielfeld {
public:
    static constexpr int kMaxMusikEreignisse = 250;
    static constexpr int kBeatEintraege = 101;
    // Marker lines of the passes (twips).
    static constexpr int ZeilenAnfang = 2250;
    static constexpr int ZeilenAbstand = 240;
    // Longest bar entry the field plays (ticks at 12 per quarter: 16/4).
    static constexpr int kMaxTaktLaenge = 192;

    using Protokoll = std::function<void(const QString& text, int wichtigkeit)>;

    struct Dienste {
        SpielfeldUhr* uhr = nullptr;
        SpielfeldWanduhr* wanduhr = nullptr;
        SpielfeldZufall* zufall = nullptr;
        SpielfeldMidi* midi = nullptr;
        SpielfeldUmgebung* umgebung = nullptr;
        SpielfeldHauptfenster* hauptfenster = nullptr;
        SpielfeldAnzeige* anzeige = nullptr;        // nullptr: nothing is shown
        SpielfeldZeitgeber* einsertimer = nullptr;  // nullptr: the marker is not hidden by time
        SpielfeldStufen* stufen = nullptr;          // nullptr: the stand-ins
        Protokoll protokoll;                        // empty: no log
        // The held-note timer: interval in ms to start it, 0 to stop it; empty: no timer.
        std::function<void(int intervallMs)> balkenTimer;
        // x of a tick on the marker grid (twips); empty: 75 twips per tick.
        std::function<int(int tick)> XPosition;
        // Hit marker i changed (-1: all of them); the window draws it from trefferMarker(i).
        std::function<void(int i)> markerGeaendert;
    };

    explicit Spielfeld(const Dienste& dienste);
    ~Spielfeld();
    Spielfeld(const Spielfeld&) = delete;
    Spielfeld& operator=(const Spielfeld&) = delete;

    // The pass state shared with the scoring; the names below refer into it.
    Passzustand Pass;

    // --- public variables -------------------------------------------------------------------
    int AktuellerSpielMode = ModusLeer;
    int GesamtePunkte = 0;
    int16_t BeatNeu = 0;
    QString Beatfile;
    QString BeatAlt;

    // --- shared state ---------------------------------------------------------------------------
    SpielDaten AktSpiel;
    TaktDaten AktTaktDaten;
    int Spielstufe = 1;
    int16_t BeschreibungZeigen = -1;
    int AktTakt = 0;
    int Zeitdehnung = 100;
    int Tempo = 120;
    double MsProTakt = 0;
    int& TicksProTakt = Pass.TicksProTakt;
    int MetronomAbstand = 0;
    double& MsProTick = Pass.MsProTick;
    int64_t Taktbeginn = 0;
    int Zeit_Fehler = 0;
    int Justierfehler = 0;
    int16_t SpielLaeuft = 0;
    int16_t Beendet = -1;
    int Spielzeitende = 0;
    float& Bewertungsfaktor = Pass.Bewertungsfaktor;
    int& AnzahlVersuche = Pass.AnzahlVersuche;
    int& AnzahlVersucheMin = Pass.AnzahlVersucheMin;
    int MitLaenge = 0;
    int MitBeat = 0;
    int16_t TastaturTonAn = 0;
    int Metronom1 = 0;
    int Metronom2 = 0;
    int MetronomKanal = 9;
    int MetronomLaut = 100;
    int MusikKanal = 0;
    int MusikLaut = 100;
    int AnzahlRunden = 0;
    double ErgebnisSumme = 0;
    int ZeitFenster = 0;

    // Scheduling (one pass ahead).
    std::array<MusikEreignis, kMaxMusikEreignisse + 1> MusikEreignisse{};
    std::vector<BeatEreignis> BeatEreignisse{{999, 0, 127}};
    int16_t ErsterSchlag = 0;
    int VorspielZustand = 0;
    int VorspielRunden = 0;
    int Warteschlangenzeit = 200;
    int16_t& SchussInRundeGemerkt = Pass.SchussInRundeGemerkt;
    int BeatProgramm = 0;
    int BeatTaktZaehler = 0;
    int BeatTaktNenner = 0;
    int MetronomAn = 1;

    // Passes and points (scored by the pass model, set by the field's commands too).
    int16_t& SchussInRunde = Pass.SchussInRunde;
    int& RundeNr = Pass.RundeNr;
    int& ZeilenY = Pass.ZeilenY;
    int& MaxPunkte = Pass.MaxPunkte;

    // Recognise mode.
    int ZeitbalkenTop = 0;
    int16_t Geloest = 0;
    int KlickZahl = 0;

    // The result boxes as they show: later steps read the numbers back.
    QString& Punkte = Pass.Punkte;
    QString& Summenfenster = Pass.Summenfenster;
    QString Erreicht = QStringLiteral("0");
    QString gesamt = QStringLiteral("0");
    uint32_t& SummenfensterFarbe = Pass.SummenfensterFarbe;  // BGR as stored
    static int boxZahl(const QString& text);

    // The downbeat marker.
    bool EinserSichtbar = false;
    int EinserTick = 0;

    // --- properties -----------------------------------------------------------------------------
    int GesamtpunktZahl() const { return GesamtePunkte; }
    int GesamtProblem(int stufe);
    int Metronom(int nummer) const { return nummer == 1 ? Metronom1 : Metronom2; }
    void setMetronom(int nummer, int note);
    int Musik_Kanal() const { return MusikKanal; }
    void setMusik_Kanal(int kanal);
    int Metronom_Kanal() const { return MetronomKanal; }
    void setMetronom_Kanal(int kanal);
    int ZeitFehler() const { return Zeit_Fehler; }
    void setZeit_Fehler(int ms) { Zeit_Fehler = ms; }
    QString AktSpielname() const { return AktSpiel.name(); }
    QString AktSpieleDatei();
    // Accepts the name when the exercises folder holds it; otherwise gives the current one back
    // in `name` and returns false.
    bool setAktSpieleDatei(QString& name);
    QString AlleSpieleNamen(int n);

    // --- settings -------------------------------------------------------------------------------
    void ParameterHolen();
    // [SpielfeldParameter] as text / as whole number (missing: 0), and writing a key.
    QString parameterText(const QString& schluessel);
    int parameterZahl(const QString& schluessel);
    void parameterSchreiben(const QString& schluessel, const QString& wert);

    // --- window life ----------------------------------------------------------------------------
    // Window activated / deactivated: reports to the main window by mode.
    void Aktiviert();
    void Deaktiviert();
    // Number reported for the current mode on activation (0: none).
    int aktivierungsNummer() const;
    int deaktivierungsNummer() const;

    // --- modes and commands ---------------------------------------------------------------------
    void SpielMode();
    void cmdExit_Click();
    void startknopf_Click();
    void stopknopf_Click();
    void hoeren_Click();
    void MetroKlick();
    void Testen_Click();
    // The stretch bar moved to value (10..30).
    void scrZeitdehnung_Change(int wert);

    // --- scheduling -----------------------------------------------------------------------------
    void MusikSortieren(int flag);
    void MusikSetzen();
    // A tag played by the output queue at `gespieltMs` (field clock), delivered on this thread.
    void Message(int tag, int64_t gespieltMs);
    // The same with the steady time the MIDI layer carries.
    void MessageBei(int tag, std::chrono::steady_clock::time_point gespielt);
    void EinsertimerAbgelaufen();
    // Loads and reads the drum pattern of the current bar (name as stored in the entry).
    void BeatLaden(const QString& name);
    // Applies a pattern text (after BeatLaden found it).
    void BeatTextAnwenden(const QString& text);

    // --- bar set-up -----------------------------------------------------------------------------
    // The next-bar set-up: booking, choice, timing, bar record, pattern, event list, points.
    void TaktVorbereiten();
    // Timing from entry AktTakt (tempo, bar length, ticks, metronome interval).
    void TaktZeitenBerechnen();
    // Tick of a hit at field clock time t.
    int TrefferTick(int64_t t) const;
    // Whether the play-time limit has passed (measured on the steady clock, so midnight does not
    // stop it from ending).
    bool SpielzeitAbgelaufen();
    void SpielzeitSetzen(int sekunden);
    void ZeitbalkenKleiner(int betrag);

    // Number of events of the list (up to the closing start -1).
    int ereignisZahl() const;
    const SpielTakt& aktuellerEintrag() const;

    // --- hits and scoring -----------------------------------------------------------------------
    // Keys with their classic code and the field-clock time they arrived.
    void Form_KeyDown(int tastencode, int64_t zeitMs) { m_eingabe->Form_KeyDown(tastencode, zeitMs); }
    void Form_KeyUp(int tastencode, int64_t zeitMs) { m_eingabe->Form_KeyUp(tastencode, zeitMs); }
    void KeyPress(int64_t zeitMs) { m_eingabe->KeyPress(zeitMs); }
    // A key event with the keyboard's auto-repeat flag.
    void taste(int tastencode, bool gedrueckt, bool wiederholt, int64_t zeitMs)
    {
        m_eingabe->taste(tastencode, gedrueckt, wiederholt, zeitMs);
    }
    void MidiSchuss(int kanal, int note, int laut, int64_t zeitMs) { m_eingabe->MidiSchuss(kanal, note, laut, zeitMs); }
    // A MIDI input event as the MIDI layer reports it (status byte, data, arrival time); only
    // note-ons (a velocity 0 is a release) and note-offs are hits or releases.
    void MidiInEvent(int status, int data1, int data2, std::chrono::steady_clock::time_point ankunft);
    void Ts_AudioTon(int note, int laut, int64_t zeitMs) { m_eingabe->Ts_AudioTon(note, laut, zeitMs); }
    void BalkenTimerTick(int64_t zeitMs) { m_eingabe->BalkenTimerTick(zeitMs); }
    // Every echo note ends and no key counts as held (mode end, the window lost the keyboard).
    void allesLoslassen() { m_eingabe->allesLoslassen(); }
    int GedrueckteTaste() const { return m_eingabe->GedrueckteTaste; }

    void SchussEintragen(int tick, int64_t zeitMs = 0);
    void schuss_auswerten(int i) { m_wertung->schuss_auswerten(i); }
    void NeueZeile() { m_wertung->NeueZeile(); }
    void NeueRunde() { m_wertung->NeueRunde(); }
    Passergebnis RundeAuswerten(int r) { return m_wertung->RundeAuswerten(r); }
    void RundeVergessen() { m_wertung->RundeVergessen(); }
    void HalteNoteZeichnen(int tick) { m_wertung->HalteNoteZeichnen(tick); }
    Rundenauswertung& wertung() { return *m_wertung; }
    const Treffermarker& trefferMarker(int i) const { return m_wertung->marker(i); }

    SpielfeldStufen& stufen() { return *m_stufen; }
    SpielfeldHauptfenster& hauptfenster() { return *m_dienste.hauptfenster; }
    SpielfeldUmgebung& umgebung() { return *m_dienste.umgebung; }
    SpielfeldMidi& midi() { return *m_dienste.midi; }
    SpielfeldUhr& uhr() { return *m_dienste.uhr; }
    SpielfeldZufall& zufall() { return *m_dienste.zufall; }
    SpielfeldWanduhr& wanduhr() { return *m_dienste.wanduhr; }
    SpielfeldAnzeige& anzeige() { return *m_anzeige; }
    void protokoll(const QString& text, int wichtigkeit) const;

private:
    bool eintragSpielbar(int index, QString& grund) const;
    void spielAbbrechen(const QString& grund);
    void beendenIntern(bool auswerten);
    void deaktivierungMelden();
    void tempoAnzeigen();

    class Trefferziel;

    Dienste m_dienste;
    std::unique_ptr<Rundenauswertung> m_wertung;
    std::unique_ptr<Trefferziel> m_trefferziel;
    std::unique_ptr<Treffereingabe> m_eingabe;
    SpielfeldStufen m_standardStufen;
    SpielfeldStufen* m_stufen;
    SpielfeldAnzeige m_keineAnzeige;
    SpielfeldAnzeige* m_anzeige;
    QString m_aktSpieleDatei;
    int64_t m_spielzeitEndeMs = 0;
    bool m_spielzeitAktiv = false;
    bool m_ueberlaufGemeldet = false;
    // The click at 0 ms after a start is queued with the first pass only.
    bool m_ersterSchlagInListe = false;
    bool m_ersterSchlagGesendet = false;
    int m_sequenzPosition = 0;
    friend class SpielfeldStufen;
};
