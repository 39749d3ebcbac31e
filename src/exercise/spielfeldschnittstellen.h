#pragma once
// What the exercise field reaches outside itself, as small interfaces, so the engine runs
// without windows, sound card or real time: the clocks, random numbers, the MIDI output queue,
// the settings and files, the main window, the field's own window and the later stages of a
// bar (hits and scoring, notation, bar choice, end window). Each has a plain default or a
// placeholder that logs its calls until the real part exists.
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>

struct SpielDaten;
struct TaktDaten;

// The millisecond clock of the field (the same origin as the clock hits are timed with).
class SpielfeldUhr {
public:
    virtual ~SpielfeldUhr() = default;
    // Whole milliseconds now.
    virtual int64_t milliTime() = 0;
    // A steady-clock time (carried by MIDI events) on the same millisecond scale.
    virtual int64_t ausSteady(std::chrono::steady_clock::time_point t) = 0;
};

// Wall clock: seconds since midnight (the classic play-time deadline and random seeds).
class SpielfeldWanduhr {
public:
    virtual ~SpielfeldWanduhr() = default;
    virtual double sekundenSeitMitternacht() = 0;
};

// Uniform random numbers in [0, 1), seeded as the field says.
class SpielfeldZufall {
public:
    virtual ~SpielfeldZufall() = default;
    virtual void saat(double wert) = 0;
    virtual double naechste() = 0;
};

// The time-stamped MIDI output queue as the field uses it (the MIDI layer's public members).
class SpielfeldMidi {
public:
    virtual ~SpielfeldMidi() = default;
    virtual void midi_reset() = 0;
    virtual void Midi_Ton_Schlange_Reset() = 0;
    virtual void Midi_Sound_Schlange(int zeit, int sound, int kanal) = 0;
    // The tag carried by the next queued note-on.
    virtual void Message(int tag) = 0;
    virtual void Midi_Ton_Schlange(int zeit, int ton, int laut, int ende, int kanal) = 0;
    virtual void Midiport_Zu() = 0;
    virtual void Midiport_Auf() = 0;
    // One note-on sent at once (echo notes; velocity 0 ends the note).
    virtual void MidiTonSofort(int ton, int laut, int lang, int kanal) = 0;
};

// Settings, files and station data the field reads.
class SpielfeldUmgebung {
public:
    virtual ~SpielfeldUmgebung() = default;
    // A value of the user settings file ("" when missing).
    virtual QString iniLesen(const QString& sektion, const QString& schluessel) = 0;
    virtual void iniSchreiben(const QString& sektion, const QString& schluessel, const QString& wert) = 0;
    // Program folder and classroom network folder, each with a trailing '/' ("" when none).
    virtual QString programmPfad() = 0;
    virtual QString netzwerkOrdner() = 0;
    // 2 stand-alone, 3 network pupil station, 4 network teacher station.
    virtual int programmModus() = 0;
    // Exercise n of a file relative to the exercises folder; the record stays as it was when
    // the file is missing and has no fall-back.
    virtual void SpielLaden(SpielDaten& spiel, int n, const QString& datei) = 0;
    // The bar record of a bar id; false (record unchanged) when no usable bar file has that id.
    virtual bool TaktLaden(TaktDaten& takt, int kennung) = 0;
    // True when the bar file of a bar id exists but cannot be used (too short, values out of
    // range); a missing file is not such a case.
    virtual bool TaktDateiUnbrauchbar(int kennung) { (void)kennung; return false; }
    // The exercises folder with a trailing '/'.
    virtual QString spieleordner() = 0;
    // Whether the exercises folder holds a file of that name.
    virtual bool spielDateiExistiert(const QString& datei) = 0;
};

// What the field asks of the main window (toolbar, reports of the window number, selection).
class SpielfeldHauptfenster {
public:
    virtual ~SpielfeldHauptfenster() = default;
    virtual void TopIst(int fensterNummer) = 0;
    virtual void TopWar(int fensterNummer) = 0;
    virtual void SymbolleisteAn() = 0;
    virtual void ToolButtonFreigeben(int knopf, bool frei) = 0;
    // Pressed state (0 up, 1 down) of the latching buttons 8 (listen) and 9 (metronome).
    virtual int ToolButtonStatus(int knopf) = 0;
    virtual void setToolButtonStatus(int knopf, int status) = 0;
    // Button 9's number property: the beat period less 20 ms.
    virtual void setMetronomPeriode(int ms) = 0;
    virtual QString AktSpielDatei() = 0;
    virtual QString AktSpielListe() = 0;
    // The short self-closing notice inside the main window.
    virtual void kurzbox(const QString& titel, const QString& text, int symbol, int sekunden) = 0;
};

// What the engine asks of its own window (Spielform); every call may do nothing.
class SpielfeldAnzeige {
public:
    virtual ~SpielfeldAnzeige() = default;
    virtual void fokus() {}
    virtual void zeigen() {}
    virtual void verstecken() {}
    virtual void nachrichtenVerarbeiten() {}
    virtual void titelSetzen(const QString&) {}
    // The result boxes or their colours changed.
    virtual void ergebnisseGeaendert() {}
    // The stretch bar: shown or hidden, with its value (10..30).
    virtual void dehnbalken(bool /*sichtbar*/, int /*wert*/) {}
    // The downbeat marker at a tick of the 96 grid, or hidden.
    virtual void einserMarker(bool /*sichtbar*/, int /*tick*/) {}
    virtual void balkenTimerStoppen() {}
    // The description box (modal); returns the text as edited.
    virtual QString beschreibungZeigen(const QString& text) { return text; }
};

// One-shot timer (the 250 ms downbeat marker).
class SpielfeldZeitgeber {
public:
    virtual ~SpielfeldZeitgeber() = default;
    virtual void start(int ms, std::function<void()> abgelaufen) = 0;
    virtual void stop() = 0;
};

class Spielfeld;

// The later stages of the field, called at fixed points of the engine. Defaults do nothing,
// except the bar choice, whose stand-in plays the bars in order.
class SpielfeldStufen {
public:
    virtual ~SpielfeldStufen() = default;
    // Bar choice: with init -1 prepare the usage values and give 0; else the next bar index,
    // 0 when the exercise has fewer than 5 bars.
    virtual int NaechsterTakt(Spielfeld& feld, int init);
    // Booking of the bar that ends (before the next bar is chosen).
    virtual void spielzufallNachbereiten(Spielfeld&) {}
    // The hits of the bar are forgotten (a new bar in the normal modes).
    virtual void RundeVergessen(Spielfeld&) {}
    // The bar record is loaded: notation, error table, number of notes.
    virtual void taktGeladen(Spielfeld&) {}
    // Maximum points and the result boxes of the new bar (after the event list is built).
    virtual void punkteNeuerTakt(Spielfeld&) {}
    // Calibration and drum test bar choice (returns false when not handled: entry stays).
    virtual bool sondertaktWaehlen(Spielfeld&) { return false; }
    // Recognise mode: a new task.
    virtual void VierTakteAufgabe(Spielfeld&) {}
    // Recognise mode: the time bar ran out (the three wrong pictures go).
    virtual void zeitbalkenAbgelaufen(Spielfeld&) {}
    // End of mode 1: the automatic repeat and error exercises, then the end window.
    virtual void AutomatikSpieleSchreiben(Spielfeld&) {}
    virtual void SpielendeZeigen(Spielfeld&) {}
    // End of calibration: the value goes back to the settings window.
    virtual void justierungZurueck(Spielfeld&, int /*justierfehler*/) {}
};
