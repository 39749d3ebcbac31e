#pragma once
// Hit entry of the exercise field without any window: keys (classic key codes), MIDI notes and
// the microphone's note starts become hits on the tick grid; echo notes sound for them; the held
// note's bar grows while a key or note is held. Every event carries the time it arrived (field
// clock ms), so a busy user-interface thread does not make a hit late.
#include <QString>

#include <array>
#include <cstdint>

// What hit entry reads and drives in the field.
class TrefferZiel {
public:
    virtual ~TrefferZiel() = default;
    virtual int modus() = 0;            // `AktuellerSpielMode`
    virtual bool spielLaeuft() = 0;     // `SpielLaeuft` is -1
    virtual bool tastaturTonAn() = 0;   // `TastaturTonAn` is -1
    virtual bool mitLaenge() = 0;       // `MitLaenge` is 1
    virtual int64_t taktbeginn() = 0;
    virtual int zeitFehler() = 0;
    virtual double msProTick() = 0;
    virtual void SchussEintragen(int tick, int64_t zeitMs) = 0;
    virtual void HalteNoteZeichnen(int tick) = 0;
    virtual void MidiTonSofort(int ton, int laut, int lang, int kanal) = 0;
    // The held-note timer: interval in ms to start it, 0 to stop it.
    virtual void balkenTimer(int intervallMs) = 0;
    // Mode 5: the velocity trainer takes MIDI notes and the timer ticks.
    virtual void veloNote(int /*note*/, int /*laut*/, int64_t /*zeitMs*/) {}
    virtual void veloTimer() {}
    virtual void protokoll(const QString& /*text*/, int /*wichtigkeit*/) {}
};

class Treffereingabe {
public:
    // Channel index of the echo notes.
    static constexpr int kEchoKanal = 8;

    explicit Treffereingabe(TrefferZiel& ziel);

    // `Form_KeyDown` / `Form_KeyUp` with a classic key code. A keyboard auto-repeat press goes
    // to KeyPress instead (wiederholt true); repeated releases are dropped by the caller.
    void Form_KeyDown(int tastencode, int64_t zeitMs);
    void Form_KeyUp(int tastencode, int64_t zeitMs);
    // The window's KeyPress while a key is held (auto-repeat): the held-note bar grows.
    void KeyPress(int64_t zeitMs);
    // A key event of the window: press, release or their auto-repeats.
    void taste(int tastencode, bool gedrueckt, bool wiederholt, int64_t zeitMs);

    // `MidiSchuss`: a MIDI note-on (velocity 0: note-off). The channel is not used.
    void MidiSchuss(int kanal, int note, int laut, int64_t zeitMs);
    // `Ts_AudioTon`: the microphone's note start (Laut above 0) or end.
    void Ts_AudioTon(int note, int laut, int64_t zeitMs);
    // `BalkenTimer` tick.
    void BalkenTimerTick(int64_t zeitMs);

    // The mode ended or the window lost the keyboard: every echo note still sounding ends and
    // no key counts as held any more (its release may never arrive).
    void allesLoslassen();

    // `GedrueckteTaste`: code of the key last pressed and not yet released.
    int GedrueckteTaste = 0;
    // Tick of a hit at a time, on the grid of the running pass.
    int trefferTick(int64_t zeitMs) const;
    // Echo notes sounding now (keys and MIDI).
    int klingendeEchos() const;

private:
    bool tastenModus() const;
    void echoAus(int note);

    TrefferZiel& m_ziel;
    // Echo note sounding for each key code (0: none).
    std::array<int, 256> m_tastenEcho{};
    // Echo notes of MIDI notes sounding now.
    std::array<bool, 128> m_midiEcho{};
};
