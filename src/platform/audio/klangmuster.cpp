/*
 * Builds deterministic test signals. It fills the buffer with Gaussian noise from a seeded
 * generator, adds each event's synthesised shape scaled so its peak hits the event's level, then
 * clamps to ±1. Noise and all events draw from one generator, so the same seed, inputs and event
 * order give identical samples.
 */
#include "platform/audio/klangmuster.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace platform::audio {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Converts dB to linear amplitude: -12 dB gives 10^(-0.6), about 0.251; -6 dB about 0.501.
double db(double v) { return std::pow(10.0, v / 20.0); }

// Synthesises the event into k, scales it to peak 1 times the level, and adds it from e.sample on;
// parts before 0 or past the buffer's end are dropped.
void addieren(std::vector<float>& out, int rate, const Klangereignis& e, std::mt19937& rng)
{
    std::normal_distribution<double> n(0.0, 1.0);
    const double a = db(e.pegelDb);
    std::vector<double> k;
    switch (e.art) {
    case Klangart::Klatschen: {
        // Three quick noise bursts (the hands meet in stages), then a decaying tail; high-passed.
        const int len = rate * 60 / 1000;
        // 60 ms of samples, e.g. 2880 at 48 kHz.
        k.assign(static_cast<std::size_t>(len), 0.0);
        double vorher = 0.0;
        for (int i = 0; i < len; ++i) {
            const double t = double(i) / rate;
            // The tail decays with an 8 ms time constant; inside each 1.5 ms window starting at 0,
            // 4 and 9 ms it is held at 0.9 or more. At t = 4.5 ms the decay alone gives about
            // 0.57, and the burst lifts it to 0.9.
            double env = std::exp(-t / 0.008);
            for (double burst : {0.0, 0.004, 0.009})
                if (t >= burst && t < burst + 0.0015)
                    env = std::max(env, 0.9);
            const double x = n(rng);
            // Subtracting 0.6 of the previous noise value weakens low frequencies: this is the
            // high-pass.
            k[static_cast<std::size_t>(i)] = env * (x - 0.6 * vorher) * 0.35;
            vorher = x;
        }
        break;
    }
    case Klangart::Holzblock: {
        const int len = rate * 90 / 1000;
        k.assign(static_cast<std::size_t>(len), 0.0);
        for (int i = 0; i < len; ++i) {
            const double t = double(i) / rate;
            // A linear rise over 0.5 ms (24 samples at 48 kHz) keeps the hit from starting with a
            // step.
            const double attack = std::min(1.0, t / 0.0005);
            // Partials at 950 and 2650 Hz decay over 18 and 8 ms, with a 2 ms noise burst on top.
            k[static_cast<std::size_t>(i)] =
                attack * (std::exp(-t / 0.018) * std::sin(2 * kPi * 950 * t)
                          + 0.5 * std::exp(-t / 0.008) * std::sin(2 * kPi * 2650 * t)
                          + 0.2 * std::exp(-t / 0.002) * n(rng));
        }
        break;
    }
    case Klangart::Klick: {
        const int len = rate * 25 / 1000;
        k.assign(static_cast<std::size_t>(len), 0.0);
        for (int i = 0; i < len; ++i) {
            const double t = double(i) / rate;
            // A 2 kHz sine that decays with a 4 ms time constant over 25 ms.
            k[static_cast<std::size_t>(i)] = std::exp(-t / 0.004) * std::sin(2 * kPi * 2000 * t);
        }
        break;
    }
    case Klangart::Ton: {
        const int len = rate * 300 / 1000;
        k.assign(static_cast<std::size_t>(len), 0.0);
        for (int i = 0; i < len; ++i) {
            const double t = double(i) / rate;
            // Rises over 10 ms and falls over the last 30 ms. At t = 5 ms it gives 0.5, at t = 285
            // ms 0.5, and in between 1.
            const double env = std::min({1.0, t / 0.01, (0.3 - t) / 0.03});
            // Fundamental plus second harmonic, weighted 0.8 and 0.2.
            k[static_cast<std::size_t>(i)] = env * (0.8 * std::sin(2 * kPi * e.frequenz * t)
                                                    + 0.2 * std::sin(2 * kPi * 2 * e.frequenz * t));
        }
        break;
    }
    }
    double spitze = 0.0;
    for (double v : k)
        spitze = std::max(spitze, std::abs(v));
    // An empty or silent shape (len is 0 when the rate is too small for the duration) adds nothing
    // and avoids dividing by zero.
    if (spitze <= 0.0)
        return;
    for (std::size_t i = 0; i < k.size(); ++i) {
        const int64_t p = e.sample + static_cast<int64_t>(i);
        if (p >= 0 && p < static_cast<int64_t>(out.size()))
            out[static_cast<std::size_t>(p)] += static_cast<float>(k[i] / spitze * a);
    }
}

} // namespace

std::vector<float> klangErzeugen(int sampleRate, int64_t laenge, const std::vector<Klangereignis>& ereignisse,
                                 double rauschenDb, uint32_t seed)
{
    // A negative length gives an empty buffer.
    std::vector<float> out(static_cast<std::size_t>(std::max<int64_t>(0, laenge)), 0.0f);
    std::mt19937 rng(seed);
    // At -150 dB or below the buffer stays zero and no noise is drawn, so the events' random draws
    // differ from those of a noisy run with the same seed.
    if (rauschenDb > -150.0) {
        // The standard deviation equals the linear level, so the noise RMS matches: -40 dB gives
        // 0.01.
        std::normal_distribution<double> n(0.0, db(rauschenDb));
        for (float& v : out)
            v = static_cast<float>(n(rng));
    }
    for (const Klangereignis& e : ereignisse)
        addieren(out, sampleRate, e, rng);
    // Overlapping loud events can sum past full scale.
    for (float& v : out)
        v = std::clamp(v, -1.0f, 1.0f);
    return out;
}

} // namespace platform::audio
