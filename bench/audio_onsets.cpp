// Microphone recogniser accuracy on generated recordings: hand claps and woodblock-like hits at
// known sample positions over background noise at two levels, with and without the program's own
// metronome clicks mixed in softer. Counters:
//   median_ms, p95_ms    |detected start - true start| of the matched taps (the event's time)
//   bias_ms              median of the signed difference
//   latency_p95_ms       when the start is known (stream position at detection) - true start
//   rate_pct             taps found (a start within -30..+50 ms of a tap)
//   false_per_min        starts matching no tap (clicks included)
//   offs_ok_pct          starts whose end came before the next start
// The timed part is the analysis itself (real-time factor = wall time / audio time).
// BM_Toene: the pitch recogniser on sung-like tones: start error, tones found, right notes.
#include "platform/audio/audiosettings.h"
#include "platform/audio/klangmuster.h"
#include "platform/audio/notedetector.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace platform::audio;

namespace {

constexpr int kRate = 44100;
constexpr double kSekunden = 60.0;

struct Szenario {
    Klangart art;
    double rauschenDb;
    bool klicks;
    double klickDb = -32.0;  // peak level of the clicks
};

struct Aufnahme {
    std::vector<float> samples;
    std::vector<int64_t> taps;
};

Aufnahme aufnahme(const Szenario& s, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> abstand(180, 700);
    std::uniform_real_distribution<double> pegel(-14.0, -4.0);
    Aufnahme a;
    std::vector<Klangereignis> ev;
    const int64_t laenge = static_cast<int64_t>(kSekunden * kRate);
    // Clicks on a 500 ms grid, softer than the softest tap (-14 dB).
    std::vector<int64_t> klicks;
    if (s.klicks)
        for (int64_t p = kRate / 4; p < laenge; p += kRate / 2)
            klicks.push_back(p);
    int64_t t = kRate / 2;
    while (t < laenge - kRate / 2) {
        // Taps are kept 60 ms away from clicks so each detection has one cause.
        const bool nahe = std::any_of(klicks.begin(), klicks.end(),
                                      [&](int64_t k) { return std::llabs(k - t) < kRate * 60 / 1000; });
        if (!nahe) {
            a.taps.push_back(t);
            ev.push_back({t, s.art, pegel(rng)});
        }
        t += static_cast<int64_t>(abstand(rng)) * kRate / 1000;
    }
    for (int64_t k : klicks)
        ev.push_back({k, Klangart::Klick, s.klickDb});
    a.samples = klangErzeugen(kRate, laenge, ev, s.rauschenDb, seed + 1);
    return a;
}

double perzentil(std::vector<double> v, double p)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const double i = p * (v.size() - 1);
    const std::size_t lo = static_cast<std::size_t>(std::floor(i));
    const std::size_t hi = std::min(v.size() - 1, lo + 1);
    return v[lo] + (v[hi] - v[lo]) * (i - lo);
}

void BM_Einsaetze(benchmark::State& state, Szenario sz)
{
    const Aufnahme a = aufnahme(sz, 4711);
    const AudioSettings settings;
    std::vector<NotenEreignis> ev;
    std::vector<int64_t> erkanntBei;  // stream position when each event came out
    for (auto _ : state) {
        ev.clear();
        erkanntBei.clear();
        NoteDetector d(settings, Algorithmus::Einsatz, kRate);
        const std::size_t hop = static_cast<std::size_t>(settings.hopSize);
        for (std::size_t i = 0; i < a.samples.size(); i += hop) {
            const std::size_t vorher = ev.size();
            d.verarbeiten(a.samples.data() + i, std::min(hop, a.samples.size() - i), ev);
            for (std::size_t k = vorher; k < ev.size(); ++k)
                erkanntBei.push_back(d.position());
        }
        d.abschliessen(ev);
        benchmark::DoNotOptimize(ev.data());
    }
    std::vector<double> fehler, vorzeichen, latenz;
    int gefunden = 0, falsch = 0, starts = 0, offsOk = 0;
    std::vector<bool> benutzt(a.taps.size(), false);
    for (std::size_t i = 0; i < ev.size(); ++i) {
        if (!ev[i].an)
            continue;
        ++starts;
        if (i + 1 < ev.size() && !ev[i + 1].an)
            ++offsOk;
        else if (i + 1 == ev.size())
            ++offsOk;
        const auto it = std::lower_bound(a.taps.begin(), a.taps.end(), ev[i].sample - kRate * 50 / 1000);
        bool passt = false;
        for (auto j = it; j != a.taps.end() && *j <= ev[i].sample + kRate * 30 / 1000; ++j) {
            const std::size_t idx = static_cast<std::size_t>(j - a.taps.begin());
            if (benutzt[idx])
                continue;
            benutzt[idx] = true;
            passt = true;
            const double ms = double(ev[i].sample - *j) * 1000.0 / kRate;
            fehler.push_back(std::abs(ms));
            vorzeichen.push_back(ms);
            latenz.push_back(double(erkanntBei[i] - *j) * 1000.0 / kRate);
            ++gefunden;
            break;
        }
        if (!passt)
            ++falsch;
    }
    state.counters["median_ms"] = perzentil(fehler, 0.5);
    state.counters["p95_ms"] = perzentil(fehler, 0.95);
    state.counters["bias_ms"] = perzentil(vorzeichen, 0.5);
    state.counters["latency_p95_ms"] = perzentil(latenz, 0.95);
    state.counters["rate_pct"] = 100.0 * gefunden / std::max<std::size_t>(1, a.taps.size());
    state.counters["false_per_min"] = falsch / (kSekunden / 60.0);
    state.counters["offs_ok_pct"] = 100.0 * offsOk / std::max(1, starts);
    state.counters["taps"] = static_cast<double>(a.taps.size());
    state.SetLabel("60 s of audio per iteration");
}

// Pitch recogniser on sung-like tones (300 ms, 10 ms attack) of random notes 48..76.
void BM_Toene(benchmark::State& state, double rauschenDb)
{
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> noteVerteilung(48, 76);
    std::vector<Klangereignis> ev;
    std::vector<int> noten;
    const int64_t laenge = static_cast<int64_t>(kSekunden * kRate);
    for (int64_t t = kRate / 2; t < laenge - kRate; t += kRate / 2) {
        const int n = noteVerteilung(rng);
        noten.push_back(n);
        ev.push_back({t, Klangart::Ton, -10.0, 440.0 * std::pow(2.0, (n - 69) / 12.0)});
    }
    const auto samples = klangErzeugen(kRate, laenge, ev, rauschenDb, 5);
    const AudioSettings settings;
    std::vector<NotenEreignis> out;
    for (auto _ : state) {
        out.clear();
        NoteDetector d(settings, Algorithmus::Tonhoehe, kRate);
        const std::size_t hop = static_cast<std::size_t>(settings.hopSize);
        for (std::size_t i = 0; i < samples.size(); i += hop)
            d.verarbeiten(samples.data() + i, std::min(hop, samples.size() - i), out);
        d.abschliessen(out);
        benchmark::DoNotOptimize(out.data());
    }
    std::vector<double> fehler;
    int richtig = 0, gefunden = 0;
    std::vector<bool> benutzt(ev.size(), false);
    for (const NotenEreignis& e : out) {
        if (!e.an)
            continue;
        for (std::size_t j = 0; j < ev.size(); ++j) {
            const double ms = double(e.sample - ev[j].sample) * 1000.0 / kRate;
            if (!benutzt[j] && ms > -30 && ms < 80) {
                benutzt[j] = true;
                ++gefunden;
                fehler.push_back(std::abs(ms));
                if (e.note == noten[j])
                    ++richtig;
                break;
            }
        }
    }
    state.counters["median_ms"] = perzentil(fehler, 0.5);
    state.counters["p95_ms"] = perzentil(fehler, 0.95);
    state.counters["rate_pct"] = 100.0 * gefunden / ev.size();
    state.counters["right_note_pct"] = 100.0 * richtig / std::max(1, gefunden);
    state.SetLabel("60 s of audio per iteration");
}

} // namespace

BENCHMARK_CAPTURE(BM_Toene, tones_quiet_room, -80.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Toene, tones_noise_low, -60.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Einsaetze, claps_noise_low, Szenario{Klangart::Klatschen, -60.0, false})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Einsaetze, claps_noise_high, Szenario{Klangart::Klatschen, -40.0, false})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Einsaetze, woodblock_noise_low, Szenario{Klangart::Holzblock, -60.0, false})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Einsaetze, woodblock_noise_high, Szenario{Klangart::Holzblock, -40.0, false})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Einsaetze, claps_clicks_noise_low, Szenario{Klangart::Klatschen, -60.0, true})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Einsaetze, claps_clicks_noise_high, Szenario{Klangart::Klatschen, -40.0, true})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Einsaetze, woodblock_clicks_noise_low, Szenario{Klangart::Holzblock, -60.0, true})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Einsaetze, woodblock_clicks_noise_high, Szenario{Klangart::Holzblock, -40.0, true})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Einsaetze, claps_loud_clicks_noise_low, Szenario{Klangart::Klatschen, -60.0, true, -22.0})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Einsaetze, woodblock_loud_clicks_noise_low, Szenario{Klangart::Holzblock, -60.0, true, -22.0})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
