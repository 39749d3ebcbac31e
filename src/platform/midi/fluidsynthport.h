#pragma once
// The built-in synthesiser: FluidSynth with a General MIDI soundfont, device -1 ("mapper").
// The soundfont is loaded once; closing only silences the synth. Queued messages go ahead of
// time into FluidSynth's sequencer, whose clock is the count of 64-frame blocks the synth has
// rendered (FluidSynth starts notes only at block starts): the renderer advances it block by
// block, so a note starts at the block nearest its time, within half a block (0.73 ms). The
// sample clock is tied to the steady clock where the audio is rendered. Tags come back from a
// sequencer client when they sound; that client runs in the audio thread and only puts them
// on a ring, which a thread of ordinary scheduling (offline: render()) passes on.
#include "platform/midi/meldering.h"
#include "platform/midi/midiport.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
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
        Audio,     // sound through the audio device; without one the synth renders on its own
                   // clock while something sounds or is queued
        Offline    // no audio at all: the owner renders with render() (tests, benchmarks)
    };
    static constexpr int Abtastrate = 44100;
    static constexpr int Periode = 256;   // frames per audio period: about 5.8 ms
    static constexpr int Block = 64;      // FluidSynth's rendering block, one sequencer tick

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
    // Offline: renders frames of stereo audio, advancing the synth's and the sequencer's clock,
    // and passes on the tags that sounded.
    void render(float* left, float* right, int frames);
    fluid_synth_t* synth() const { return m_synth; }
    // Without an audio device: whether the renderer is waiting for something to sound (tests).
    bool ruht();

private:
    // A tag that sounded: its number among the tags handed over, and the block it sounded in.
    struct Gespielt {
        std::uint64_t id = 0;
        std::uint64_t block = 0;
    };

    static void tagClient(unsigned int time, fluid_event_t* event, fluid_sequencer_t* seq, void* data) noexcept;
    static void synthClient(unsigned int time, fluid_event_t* event, fluid_sequencer_t* seq, void* data) noexcept;
    static int audioCallback(void* data, int len, int nfx, float* fx[], int nout, float* out[]) noexcept;
    // Renders len frames block by block, advancing the sequencer at every block start.
    void rendern(int len, int nfx, float* fx[], int nout, float* out[]) noexcept;
    // Ties the sample clock to the steady clock: frame `frame` is heard at `jetzt`.
    void anker(TimePoint jetzt, std::uint64_t frame, bool sofort) noexcept;
    unsigned int tickFuer(TimePoint deadline);
    void direkt(const MidiBytes& b);
    void nullTreiber();
    // Without an audio device: wakes the renderer (and ties the clock anew when it rested).
    // With m_ruheMutex held.
    void aufwecken();
    void tagsWeitergeben(const Gespielt& g);

    Betrieb m_betrieb;
    fluid_settings_t* m_settings = nullptr;
    fluid_synth_t* m_synth = nullptr;
    fluid_sequencer_t* m_seq = nullptr;
    fluid_audio_driver_t* m_driver = nullptr;
    short m_synthClient = -1;
    short m_tagClient = -1;
    int m_soundfontId = -1;
    std::atomic<bool> m_open{false};

    // The renderer's position: frames rendered, frames left of the synth's current block, the
    // next block's number. Written by the rendering thread only.
    std::atomic<std::uint64_t> m_frames{0};
    int m_blockRest = 0;
    std::uint64_t m_block = 0;
    // Steady-clock nanoseconds at frame 0: the tie of the two clocks, written where the audio is
    // rendered, read by sendAt.
    std::atomic<double> m_nullpunktNs{0.0};

    std::mutex m_tagMutex;   // never taken in the audio thread
    std::function<void(int, TimePoint)> m_tagCallback;
    std::map<std::uint64_t, std::pair<int, TimePoint>> m_tags;
    std::uint64_t m_naechsterTag = 1;
    std::atomic<long long> m_letzterTick{-1};   // latest tick handed over since clearTimed
    MeldeRing<Gespielt> m_gespielt{4096};           // offline: drained by render()
    std::unique_ptr<Melder<Gespielt>> m_melder;   // audio: drained by its own thread

    QStringList m_meldungen;
    std::atomic<bool> m_stop{false};
    // Without an audio device: the renderer rests while nothing sounds and nothing is queued.
    std::mutex m_ruheMutex;
    std::condition_variable m_ruheCv;
    bool m_ruht = false;
    bool m_geweckt = false;
    std::thread m_nullThread;
};

} // namespace platform::midi
