#pragma once
// MidiClaas: the program's one MIDI layer (the service object MidiDienst). It lists the MIDI
// devices, opens and closes the ports, keeps the time-stamped output queue with its bar-position
// tags, sends single messages at once and buffers received note-ons.
//
// Queue use by the exercise field (all on the UI thread):
//   MidiDienst().midi_reset();                      // ports reset, queue inactive
//   MidiDienst().Midi_Ton_Schlange_Reset();         // queue clock at 0 (or continue after the end)
//   MidiDienst().Midi_Sound_Schlange(200, program, channel);
//   MidiDienst().Message(2);                        // tag for the next queued note-on
//   MidiDienst().Midi_Ton_Schlange(200, note, velocity, 220, channel);
//   connect(&MidiDienst(), &MidiClaas::Taktende, this, &X::onTaktende);   // (tag, played at)
//   connect(&MidiDienst(), &MidiClaas::MidiInEvent, this, &X::onMidiIn);  // (status, d1, d2, arrival)
// Times passed to the queue are ms on the queue clock; Taktende carries the steady-clock time at
// which the tagged note was played, MidiInEvent the time the message arrived at the port.
#include "platform/midi/midiport.h"

#include <QObject>
#include <QString>

#include <array>
#include <chrono>
#include <functional>
#include <memory>

namespace platform::midi {
class MidiOutput;
class MidiInput;
}

using MidiZeit = std::chrono::steady_clock::time_point;

// Shows a message box with flags and result in the classic message-box coding (buttons 0..5,
// icons 16/32/48/64, results 1 OK .. 7 No). Injectable so tests never block.
class MidiMsgBoxAnzeige {
public:
    virtual ~MidiMsgBoxAnzeige() = default;
    virtual int zeigen(const QString& text, int flags, const QString& title) = 0;
};

// One received note-on of the input ring buffer.
struct MidiPufferEintrag {
    int status = 0;
    int note = 0;
    int velocity = 0;
};

class MidiClaas : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxGeraete = 19;          // table entries 1..19
    static constexpr int PufferGroesse = 10000;    // MidiEingangsPuffer

    using Protokoll = std::function<void(const QString& text, int wichtigkeit)>;

    // Loads the layer: builds the two controls over the system and enumerates the devices.
    // log defaults to the utility object's log writer.
    explicit MidiClaas(platform::midi::MidiSystem& system, Protokoll log = {},
                       QObject* parent = nullptr);
    ~MidiClaas() override;   // unloading: both ports closed

    // --- test seams ---
    void setMsgBoxAnzeige(MidiMsgBoxAnzeige* anzeige);   // nullptr: the platform message box
    void setZufall(std::function<double()> zufall);      // values in [0,1) for buuh
    platform::midi::MidiOutput& outputControl();
    platform::midi::MidiInput& inputControl();

    // --- devices and ports ---
    void AlleEventsZeigen(bool ja);
    bool AlleEventsZeigen() const;
    void Nachricht(const QString& nachricht);
    QString Nachricht() const;
    void Message(int tag);                    // the pending tag for the next queued note-on
    int InDeviceCount();
    int OutDeviceCount();
    bool ExistsInDevice(int nr);
    bool ExistsOutDevice(int nr);
    void DefaultInDevice(const QString& SuchDevice);
    QString DefaultInDevice() const;
    void DefaultOutDevice(const QString& SuchDevice);
    QString DefaultOutDevice() const;
    QString InDeviceName(int nr);
    QString OutDeviceName(int nr);
    int OutDeviceType(int nr) const;
    // Plays the gong on every output in turn, 600 ms each, then reads the inputs; `fertig` gets
    // the output control's device name at the end (empty after a failure). The waits are timer
    // steps: Info returns at once and the UI thread never sleeps. A call while one runs is
    // refused (logged).
    void Info(std::function<void(const QString&)> fertig = {});
    bool infoLaeuft() const { return m_infoLaeuft; }
    void setInfoPause(int ms) { m_infoPause = ms; }   // tests
    bool InOpen();
    void InOpen(bool an);
    bool OutOpen();
    void OutOpen(bool an);
    void MidiStop();
    int MidiDeviceTesten(int inn, int out);
    void MidiDeviceVorschlagen(int& inn, int& out);
    void midi_reset();
    void Midiport_Zu();
    void Midiport_Auf();
    void MidiDeviceSetzen(QString& midi_in_device, QString& midi_out_device);
    void Midi_Msg_Box(const QString& text, int flags, const QString& title);
    void Midi_Msg_Box_exit(const QString& text, int flags, const QString& title);
    int Midi_Msg_Box2(const QString& text, int flags, const QString& title);

    // Current table entries (0 none), for the settings window.
    int aktuellerEingang() const { return m_aktIn; }
    int aktuellerAusgang() const { return m_aktOut; }
    // False when the current output is the built-in synthesiser and it has no audio device.
    bool tonAusgabe()
    {
        return m_system.outputKind(m_aktOut - 2) != platform::midi::ArtSoftwareSynth || m_system.tonAusgabe();
    }

    // --- output queue and immediate output ---
    void Midi_Ton_Schlange_Reset();
    void Midi_Ton_Schlange(int zeit, int ton, int Laut, int ende, int o_channel);
    void Midi_Sound_Schlange(int zeit, int sound, int o_channel);
    void gong(int toon, int o_channel, int Volume);
    void Metronom(int Eins, int Zwei, int channel);
    void buuh(int o_channel, int offset, int Volume);
    void midi_sound_raus(int sound, int channel);
    void midi_ton_raus(int ton, int Laut, int o_channel);
    void MidiTonSofort(int ton, int Laut, int lang, int o_channel);
    void AllNotesOff(int channel);
    void SetVolume(int Volume, int channel);
    void SetController(int Number, int Value, int channel);
    void SoundSofort(int SoundNr, int channel);

    // Queue state, for callers and tests.
    bool schlangeAktiv() const { return m_schlangeAktiv; }
    int schlangenOffset() const { return m_offset; }
    int schlangenEnde() const { return m_ende; }
    int wartendeMeldung() const { return m_wartendeMeldung; }

    // --- input buffer ---
    void port_leer();
    void midi_in(int& i_channel, int& ein_ton, int& midi_erfolg);
    void HolMidiEvent(int& Typ, int& ton, int& channel, int& Volume);
    int midi_in_irgendwas();
    bool Midi_in_was_da(int channel, bool AuchOff);
    void InPutVonHand(int InNote, int InVolume);
    int pufferSchreibIndex() const { return m_schreib; }
    int pufferLeseIndex() const { return m_lese; }
    const MidiPufferEintrag& pufferEintrag(int i) const { return m_puffer[i]; }

signals:
    // A received message (status, data bytes) and the time it arrived at the port.
    void MidiInEvent(int Message, int data1, int data2, MidiZeit ankunft);
    // A queued note with this tag has been played at the given time.
    void Taktende(int MessageTag, MidiZeit gespielt);
    // A note-on was queued to sound at this time (queue origin + its queue time).
    void NoteGeplant(int channel, int note, int velocity, MidiZeit klingt);

private:
    void laden();
    void log(const QString& text, int wichtigkeit = 0);
    void ausgangSchliessen(int& fehler);
    void eingangSchliessen(int& fehler);
    void TonInSchlange(int start, int ton, int laut, int ende, int channel);
    void SoundInSchlange(int start, int sound, int channel);
    void queueRetry(int status, int d1, int d2, int ms, int tag);
    void sendRetry(int status, int d1, int d2);
    void sendOhneRetry(int art, int channel, int d1, int d2);
    int zeigeBox(const QString& text, int flags, const QString& title);
    void pufferSchreiben(int status, int note, int velocity);
    bool pufferNehmen(MidiPufferEintrag& e);
    void onDataArrived();
    void onTagPlayed(int tag, MidiZeit zeit);
    void onQueueFinished();
    void onOutFailed(int code, const QString& text);
    void onInFailed(int code, const QString& text);
    void infoAusgang(int device);
    void infoEnde(const QString& name);

    platform::midi::MidiSystem& m_system;
    Protokoll m_log;
    std::unique_ptr<platform::midi::MidiOutput> m_out;
    std::unique_ptr<platform::midi::MidiInput> m_in;
    MidiMsgBoxAnzeige* m_box = nullptr;
    std::function<double()> m_zufall;

    std::array<QString, 20> m_inNamen{};
    std::array<QString, 20> m_outNamen{};
    std::array<int, 100> m_outTypen{};
    int m_aktIn = 0;
    int m_aktOut = 0;
    QString m_nachricht;

    bool m_schlangeAktiv = false;
    int m_offset = 0;
    int m_ende = 0;
    int m_wartendeMeldung = 0;

    std::array<MidiPufferEintrag, PufferGroesse> m_puffer{};
    int m_schreib = 0;
    int m_lese = 0;
    bool m_angekommen = false;
    bool m_alleEvents = false;

    bool m_infoLaeuft = false;
    int m_infoPause = 600;
    std::function<void(const QString&)> m_infoFertig;
};

Q_DECLARE_METATYPE(MidiZeit)

// The shared MIDI layer. Created on first use over this machine's devices unless a test or
// start-up installed one with setMidiDienst (which does not take ownership).
MidiClaas& MidiDienst();
void setMidiDienst(MidiClaas* dienst);
