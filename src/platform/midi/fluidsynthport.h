#pragma once
// The built-in synthesiser: FluidSynth with a General MIDI soundfont, device -1 ("mapper").
// The soundfont is loaded once; closing only silences the synth. Queued messages go ahead of
// time into FluidSynth's own sequencer, whose clock is the synth's sample clock tied to the
// steady clock, so they sound at their time with sample accuracy; tags come back from a
// sequencer client when they sound.
#include "platform/midi/midiport.h"

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;
typedef struct _fluid_sequencer_t fluid_sequencer_t;
typedef struct _fluid_audio_driver_t fluid_audio_driver_t;
typedef struct _fluid_event_t fluid_event_t;

namespace platform::midi {

class FluidSynthPort : public MidiOutPort {
public:
    enum class Betrieb {
        Audio,     // sound through the audio device; without one the synth runs on its own clock
        Offline    // no audio at all: the owner renders with render() (tests, benchmarks)
    };
    static constexpr int Abtastrate = 44100;
    static constexpr int Periode = 256;   // frames per audio period: about 5.8 ms

    // soundfont: the setting's path, may be empty; the standard places are tried after it.
    FluidSynthPort(const QString& soundfont, Betrieb betrieb);
    ~FluidSynthPort() override;

    // The first soundfont that exists of the setting's path and the standard places.
    static QString findeSoundfont(const QString& setting);
    static QString standardName();

    QString name() const override { return standardName(); }
    int kind() const override { return ArtSoftwareSynth; }
    void open() override;
    void close() override;
    bool isOpen() const override { return m_open; }
    void send(const MidiAusgabe& message) override;
    void silence() override;
    bool timed() const override { return true; }
    void sendAt(const MidiAusgabe& message) override;
    void clearTimed() override;
    bool timedPending() override;
    void setTagCallback(std::function<void(int, TimePoint)> callback) override;

    // What happened while setting up (soundfont, audio device), for the log.
    QStringList meldungenAbholen();
    bool hatSoundfont() const { return m_soundfontId >= 0; }
    bool hatAudio() const { return m_driver != nullptr; }
    // Offline: renders frames of stereo audio, advancing the synth's and the sequencer's clock.
    void render(float* left, float* right, int frames);
    fluid_synth_t* synth() const { return m_synth; }

private:
    static void tagClient(unsigned int time, fluid_event_t* event, fluid_sequencer_t* seq, void* data);
    static int audioCallback(void* data, int len, int nfx, float* fx[], int nout, float* out[]);
    void anker(TimePoint jetzt);
    unsigned int tickFuer(TimePoint deadline);
    void direkt(const MidiBytes& b);
    void nullTreiber();

    Betrieb m_betrieb;
    fluid_settings_t* m_settings = nullptr;
    fluid_synth_t* m_synth = nullptr;
    fluid_sequencer_t* m_seq = nullptr;
    fluid_audio_driver_t* m_driver = nullptr;
    short m_synthClient = -1;
    short m_tagClient = -1;
    int m_soundfontId = -1;
    std::atomic<bool> m_open{false};

    // Sequencer clock (ms) = steady clock (ms) - m_versatz, refreshed from the audio thread.
    std::mutex m_ankerMutex;
    double m_versatz = 0.0;
    bool m_hatAnker = false;

    std::mutex m_tagMutex;
    std::function<void(int, TimePoint)> m_tagCallback;
    std::map<std::uint64_t, std::pair<int, TimePoint>> m_tags;
    std::uint64_t m_naechsterTag = 1;
    std::atomic<long long> m_letzterTick{-1};   // latest tick handed over since clearTimed

    QStringList m_meldungen;
    std::atomic<bool> m_stop{false};
    std::thread m_nullThread;
};

} // namespace platform::midi
