#pragma once
// Onsets the microphone hears from the program's own metronome. The MIDI layer tells when each
// click it queued is due to sound; an onset from shortly before to shortly after that time may
// be the click coming back through the speakers. It is left out when it is also clearly softer
// than the pupil's own taps heard away from the clicks: a pupil clapping on the beat is not
// robbed of the tap, and the speaker's click is not charged to the pupil. Until the pupil has
// tapped away from the clicks nothing is left out. Times are on the steady clock the
// recogniser stamps its notes with; levels are the recogniser's onset levels in dB.
#include <array>
#include <chrono>
#include <cstddef>
#include <deque>

class TSAudioKlickFilter {
public:
    using Zeitpunkt = std::chrono::steady_clock::time_point;
    // Capture time stamps may run a little ahead of the output clock.
    static constexpr std::chrono::milliseconds kVor{5};
    // The synthesiser's and the sound card's output buffers delay the click behind its due time.
    static constexpr std::chrono::milliseconds kNach{45};
    // An onset at a click this far below the pupil's usual tap is the click.
    static constexpr double kLeiserDb = 8.0;
    // The pupil's usual tap: the median of this many recent taps away from the clicks.
    static constexpr std::size_t kTaps = 8;
    // Clicks are queued about one pass ahead; more than this many waiting means nobody listens.
    static constexpr std::size_t kHoechstens = 256;

    // A click of the program's metronome sounds at this time.
    void klick(Zeitpunkt klingt);
    // True when the onset is taken for a click. Onsets arrive in time order: clicks too far
    // behind this one are forgotten.
    bool istKlick(Zeitpunkt einsatz, double pegelDb);
    // At every start of the recognition the pupil's level is learnt anew (another microphone,
    // another room); the clicks already queued stay known.
    void zuruecksetzen() { m_tapAnzahl = 0; }
    std::size_t bekannteKlicks() const { return m_klicks.size(); }

private:
    bool imFenster(Zeitpunkt einsatz);
    std::deque<Zeitpunkt> m_klicks;  // in time order
    std::array<double, kTaps> m_taps{};
    std::size_t m_tapAnzahl = 0;
};
