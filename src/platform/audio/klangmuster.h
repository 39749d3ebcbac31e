#pragma once
// Synthetic percussive sounds at known sample positions, for tests and benchmarks of the
// recogniser: hand claps (noise bursts), woodblock-like hits (damped partials), metronome-like
// clicks (a short high tone), and background noise.
#include <cstdint>
#include <vector>

namespace platform::audio {

enum class Klangart { Klatschen, Holzblock, Klick, Ton };

struct Klangereignis {
    int64_t sample = 0;   // where the sound starts
    Klangart art = Klangart::Klatschen;
    double pegelDb = -12.0;  // peak level relative to full scale
    double frequenz = 440.0;  // only for Ton: a sung-like tone of 300 ms
};

// Mono samples of the given length with the sounds added over white noise of the given RMS
// level (below -150 dB: silence). The same seed gives the same samples.
std::vector<float> klangErzeugen(int sampleRate, int64_t laenge, const std::vector<Klangereignis>& ereignisse,
                                 double rauschenDb, uint32_t seed);

} // namespace platform::audio
