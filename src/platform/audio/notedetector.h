#pragma once
// Turns a mono sample stream into note starts and ends with aubio. Plain C++, no threads:
// the capture worker, the file source and the benchmarks all feed it the same way.
//   onset algorithm: aubio onset detection; every note is 60 and every start is followed by
//     its end (level fallen below the gate, or MaxNoteMs reached) before the next start, so a
//     listener that ignores a second start until an end never loses a tap.
//   pitch algorithm: aubio notes (onset plus pitch, median over a few hops).
#include "platform/audio/audiosettings.h"

#include <cstdint>
#include <deque>
#include <vector>

#include <memory>

namespace platform::audio {

enum class Algorithmus { Tonhoehe = 0, Einsatz = 1 };

struct NotenEreignis {
    bool an = false;     // true note start, false note end
    int note = 60;
    int64_t sample = 0;  // position in the stream where the start or end lies
    double pegelDb = -120.0;  // start: loudest hop from the onset up to its detection
};

class NoteDetector {
public:
    NoteDetector(const AudioSettings& settings, Algorithmus algorithmus, int sampleRate);
    ~NoteDetector();
    NoteDetector(const NoteDetector&) = delete;
    NoteDetector& operator=(const NoteDetector&) = delete;

    int hopSize() const { return m_hop; }
    int sampleRate() const { return m_rate; }
    Algorithmus algorithmus() const { return m_algorithmus; }
    bool klingt() const { return m_klingt; }

    // Any number of samples; complete hops are analysed, the rest waits for the next call.
    // Events are appended in time order.
    void verarbeiten(const float* samples, std::size_t count, std::vector<NotenEreignis>& out);
    // End of the stream (or of a run): a sounding note ends here.
    void abschliessen(std::vector<NotenEreignis>& out);

    // Samples taken so far (including a partial hop).
    int64_t position() const { return m_hopsDone * m_hop + static_cast<int64_t>(m_fill); }

    // Level of a hop in dB relative to full scale (floor -120).
    static double pegelDb(const float* x, int n);

private:
    void hopAnalysieren(std::vector<NotenEreignis>& out);
    void einsatzHop(std::vector<NotenEreignis>& out);
    void tonhoeheHop(std::vector<NotenEreignis>& out);
    void endeSuchen(std::vector<NotenEreignis>& out);
    void ende(int64_t sample, std::vector<NotenEreignis>& out);
    double pegelVonHop(int64_t hop) const;

    AudioSettings m_settings;
    Algorithmus m_algorithmus;
    int m_rate;
    int m_hop;
    struct Aubio;  // aubio's objects, kept out of this header
    std::unique_ptr<Aubio> m_a;
    std::size_t m_fill = 0;
    int64_t m_hopsDone = 0;

    // Levels of recent hops: the onset is found a few hops after it happened, and its end may
    // already lie in hops analysed since.
    std::deque<double> m_pegel;
    int64_t m_pegelErsterHop = 0;

    bool m_klingt = false;
    int m_note = 60;
    int64_t m_anSample = 0;
    int64_t m_naechsterPruefHop = 0;
    double m_spitzeDb = -120.0;
    int64_t m_letztesSample = 0;
    int64_t m_letzterEinsatz = -1;  // pitch: the last onset not yet given to a note
};

} // namespace platform::audio
