// The built-in synthesiser: when a queued note sounds in the rendered audio, against the time
// it was scheduled for. Offline rendering in 64-frame blocks, as an audio device would ask.
#include "midi/midiclaas.h"
#include "platform/midi/fluidsynthport.h"
#include "platform/midi/midioutput.h"

#include "bench_werte.h"

#include <QCoreApplication>

#include <aubio/aubio.h>
#include <fluidsynth.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <unistd.h>

using namespace platform::midi;

namespace {

constexpr int Rate = FluidSynthPort::Abtastrate;

class SynthSystem : public MidiSystem {
public:
    SynthSystem() : synth(QString(), FluidSynthPort::Betrieb::Offline) {}
    QStringList outputNames() override { return {}; }
    QStringList inputNames() override { return {}; }
    QString mapperName() override { return synth.name(); }
    int outputKind(int) override { return ArtSoftwareSynth; }
    MidiOutPort* outputPort(int d) override { return d == -1 ? &synth : nullptr; }
    MidiInPort* inputPort(int) override { return nullptr; }
    FluidSynthPort synth;
};

std::vector<float> rendern(FluidSynthPort& s, int ms)
{
    const int frames = Rate * ms / 1000;
    std::vector<float> l(static_cast<std::size_t>(frames)), r(static_cast<std::size_t>(frames));
    for (int pos = 0; pos < frames; pos += 64)
        s.render(l.data() + pos, r.data() + pos, std::min(64, frames - pos));
    std::vector<float> mono(static_cast<std::size_t>(frames));
    for (std::size_t i = 0; i < mono.size(); ++i)
        mono[i] = 0.5f * (l[i] + r[i]);
    return mono;
}

// First sample of a single note: sounding time minus scheduled time, one fresh queue per note.
void BM_SynthFirstSample(benchmark::State& state)
{
    if (FluidSynthPort::findeSoundfont(QString()).isEmpty()) {
        state.SkipWithError("no soundfont");
        return;
    }
    for (auto _ : state) {
        SynthSystem sys;
        MidiClaas midi(sys, [](const QString&, int) {});
        midi.outputControl().setManualClock(true);
        midi.Midiport_Auf();
        midi.SoundSofort(115, 0);   // wood block: a sharp start
        // Dry, so the tail of one note does not reach into the next measurement.
        fluid_synth_reverb_on(sys.synth.synth(), -1, 0);
        fluid_synth_chorus_on(sys.synth.synth(), -1, 0);
        std::mt19937 zufall(7);
        std::vector<double> abw;
        for (int i = 0; i < 40; ++i) {
            midi.Midiport_Zu();
            midi.Midiport_Auf();
            rendern(sys.synth, 300);   // silence between the notes
            const int soll = 60 + int(zufall() % 200);   // ms on the queue clock
            midi.Midi_Ton_Schlange_Reset();
            midi.Midi_Ton_Schlange(soll, 76, 127, soll + 100, 0);
            const std::vector<float> a = rendern(sys.synth, soll + 150);
            std::size_t erst = a.size();
            for (std::size_t k = 0; k < a.size(); ++k)
                if (std::abs(a[k]) > 1e-4f) {
                    erst = k;
                    break;
                }
            abw.push_back(double(erst) * 1000.0 / Rate - soll);
        }
        benchwerte::perzentileMelden(state, abw, "notes", "ms", {0.5, 0.0, 1.0});
    }
}
BENCHMARK(BM_SynthFirstSample)->Iterations(1)->Unit(benchmark::kMillisecond);

// aubio onsets of a metronome-like sequence: detected onset minus scheduled time.
void BM_SynthOnsetSequence(benchmark::State& state)
{
    if (FluidSynthPort::findeSoundfont(QString()).isEmpty()) {
        state.SkipWithError("no soundfont");
        return;
    }
    for (auto _ : state) {
        SynthSystem sys;
        MidiClaas midi(sys, [](const QString&, int) {});
        midi.outputControl().setManualClock(true);
        midi.Midiport_Auf();
        midi.SoundSofort(11, 0);
        midi.Midi_Ton_Schlange_Reset();
        std::vector<int> soll;
        for (int i = 0; i < 40; ++i) {
            const int t = 100 + i * 250 + (i * 37) % 11;
            soll.push_back(t);
            midi.Midi_Ton_Schlange(t, 72, 127, t + 120, 0);
        }
        const std::vector<float> a = rendern(sys.synth, soll.back() + 400);
        aubio_onset_t* o = new_aubio_onset("complex", 512, 64, Rate);
        aubio_onset_set_threshold(o, 0.4f);
        fvec_t* in = new_fvec(64);
        fvec_t* out = new_fvec(2);
        std::vector<double> gefunden;
        for (std::size_t pos = 0; pos + 64 <= a.size(); pos += 64) {
            for (int k = 0; k < 64; ++k)
                in->data[k] = a[pos + std::size_t(k)];
            aubio_onset_do(o, in, out);
            if (out->data[0] != 0)
                gefunden.push_back(aubio_onset_get_last_ms(o));
        }
        del_fvec(in);
        del_fvec(out);
        del_aubio_onset(o);
        std::vector<double> abw;
        int verfehlt = 0;
        for (int s : soll) {
            double best = 1e9;
            for (double g : gefunden)
                if (std::abs(g - s) < std::abs(best))
                    best = g - s;
            // A detection further off than 20 ms belongs to another note: this one was missed.
            if (std::abs(best) <= 20.0)
                abw.push_back(best);
            else
                ++verfehlt;
        }
        state.counters["missed"] = verfehlt;
        benchwerte::perzentileMelden(state, abw, "notes", "ms", {0.5, 0.0, 1.0});
    }
}
BENCHMARK(BM_SynthOnsetSequence)->Iterations(1)->Unit(benchmark::kMillisecond);

// CPU time of the synthesiser as the program runs it (audio device, or none on this machine),
// idle for 10 s: nothing queued, nothing sounding.
double cpuSekunden()
{
    std::ifstream f("/proc/self/stat");
    std::string zeile;
    std::getline(f, zeile);
    // Fields after the command name in parentheses; utime and stime are fields 14 and 15.
    std::istringstream rest(zeile.substr(zeile.rfind(')') + 2));
    std::string feld;
    double utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> feld; ++i) {
        if (i == 14)
            utime = std::stod(feld);
        if (i == 15)
            stime = std::stod(feld);
    }
    return (utime + stime) / double(sysconf(_SC_CLK_TCK));
}

void BM_SynthIdleCpu(benchmark::State& state)
{
    for (auto _ : state) {
        FluidSynthPort synth(QString(), FluidSynthPort::Betrieb::Audio);
        synth.open();
        std::this_thread::sleep_for(std::chrono::seconds(1));   // start-up settled
        const double vorher = cpuSekunden();
        const auto t0 = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(10));
        const double sekunden = std::chrono::duration<double>(Clock::now() - t0).count();
        state.counters["audio_device"] = synth.hatAudio() ? 1 : 0;
        state.counters["idle_cpu_percent"] = 100.0 * (cpuSekunden() - vorher) / sekunden;
    }
}
BENCHMARK(BM_SynthIdleCpu)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    return benchwerte::benchmarksAusfuehren(argc, argv);
}
