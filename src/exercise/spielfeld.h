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
#include "exercise/spielfeldschnittstellen.h"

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
    };

    explicit Spielfeld(const Dienste& dienste);
    ~Spielfeld();
    Spielfeld(const Spielfeld&) = delete;
    Spielfeld& operator=(const Spielfeld&) = delete;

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
    int TicksProTakt = 0;
    int MetronomAbstand = 0;
    double MsProTick = 0;
    int64_t Taktbeginn = 0;
    int Zeit_Fehler = 0;
    int Justierfehler = 0;
    int16_t SpielLaeuft = 0;
    int16_t Beendet = -1;
    int Spielzeitende = 0;
    float Bewertungsfaktor = 1.0f;
    int AnzahlVersuche = 2;
    int AnzahlVersucheMin = 2;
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
    int16_t SchussInRundeGemerkt = 0;
    int BeatProgramm = 0;
    int BeatTaktZaehler = 0;
    int BeatTaktNenner = 0;
    int MetronomAn = 1;

    // Passes and points (owned by the scoring stage, kept here because the field's commands set
    // them too).
    int16_t SchussInRunde = 0;
    int RundeNr = 0;
    int ZeilenY = ZeilenAnfang;
    int MaxPunkte = 0;

    // Recognise mode.
    int ZeitbalkenTop = 0;
    int16_t Geloest = 0;
    int KlickZahl = 0;

    // The result boxes as they show: later steps read the numbers back.
    QString Punkte = QStringLiteral("0");
    QString Summenfenster = QStringLiteral("0");
    QString Erreicht = QStringLiteral("0");
    QString gesamt = QStringLiteral("0");
    uint32_t SummenfensterFarbe = 0xFFFFFF;  // BGR as stored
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
    void klickEreignisse(int l2, int& i, int klickLaut);

    Dienste m_dienste;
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
