// Microphone recogniser on real drum recordings: samples of Debian's hydrogen-drumkits (claps,
// side sticks, snares, rim shots, hi-hats, finger snaps, claves; soft and loud) placed at known
// times over white noise, with and without the program's own metronome clicks (rendered offline
// through the built-in synthesiser as the exercise field queues them: channel 10, notes 76/77,
// velocity 100, every 500 ms). The recording runs through the program's own microphone path:
// the recogniser's worker over a buffer source, the window's start filter (30/120 ms) and its
// filter for the program's own clicks.
//
// Settings compared: "before" (the values shipped until now) and "shipped" (the data folder's
// now.a2m); more files from BENCH_A2M (paths separated by ':') for trying values.
// Taps lie at random 180..700 ms apart, their peaks at random from -32 (soft) to -6 dBFS.
// Scenarios: white noise at -50 dBFS RMS (and -40, -70 without clicks) with taps kept 60 ms away
// from clicks, with soft (-36 dBFS peak) and loud (-24 dBFS peak) clicks, with the click filter
// off and on; taps on the beat (within +-25 ms of a click) show what the click filter costs.
// Counters:
//   found_pct          taps found (an accepted start within -30..+50 ms of a tap)
//   false_per_min      accepted starts that match no tap
//   click_taps_per_min false starts lying within 60 ms after a click
//   p50_ms p95_ms p99_ms max_ms  |accepted start - true start| of the found taps
// BENCH_DETAIL=1 lists the missed taps and those found more than 5 ms off.
// The samples are read at run time from /usr/share/hydrogen/data/drumkits (apt-get install
// hydrogen-drumkits); without them every case is skipped and says so.
#include "midi/tsaudiofilter.h"
#include "midi/tsaudioklickfilter.h"
#include "platform/audio/audiotomidi.h"
#include "platform/audio/samplesource.h"
#include "platform/audio/wavdatei.h"
#include "platform/midi/fluidsynthport.h"

#include "bench_werte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <map>
#include <random>

using namespace platform::audio;

namespace {

constexpr int kRate = 44100;
constexpr double kSekunden = 60.0;
constexpr int64_t kKlickAbstand = kRate / 2;  // 120 beats per minute
const QString kKits = QStringLiteral("/usr/share/hydrogen/data/drumkits");

const char* const kProben[] = {
    "Gimme A Hand 1.0/HandClap-Softest.wav", "Gimme A Hand 1.0/HandClap-Soft.wav",
    "Gimme A Hand 1.0/HandClap-Med.wav", "Gimme A Hand 1.0/HandClap-Hard.wav",
    "Gimme A Hand 1.0/HandClap-Hardest.wav", "Gimme A Hand 1.0/Fingersnap-Softest.wav",
    "Gimme A Hand 1.0/Fingersnap-Med.wav", "Gimme A Hand 1.0/Fingersnap-Hardest.wav",
    "Gimme A Hand 1.0/Clave-Softest.wav", "Gimme A Hand 1.0/Clave-Hard.wav",
    "The Black Pearl 1.0/HandClap.wav", "The Black Pearl 1.0/PearlSideStick-Softest.wav",
    "The Black Pearl 1.0/PearlSideStick-Med.wav", "The Black Pearl 1.0/PearlSideStick-Hardest.wav",
    "The Black Pearl 1.0/PearlSnare-Softest.wav", "The Black Pearl 1.0/PearlSnare-Med.wav",
    "The Black Pearl 1.0/PearlSnare-Hardest.wav", "The Black Pearl 1.0/PearlSnareRimshot-Soft.wav",
    "The Black Pearl 1.0/PearlSnareRimshot-Hard.wav", "The Black Pearl 1.0/SabianHatClosed-Softest.wav",
    "The Black Pearl 1.0/SabianHatClosed-Med.wav", "The Black Pearl 1.0/SabianHatClosed-Hardest.wav",
    "The Black Pearl 1.0/SabianHatPedal-Soft.wav", "ForzeeStereo/Stick-0.wav", "ForzeeStereo/Stick-2.wav",
    "ForzeeStereo/RimClick-1.wav", "ForzeeStereo/RimClick-3.wav", "ForzeeStereo/Snare-0.wav",
    "ForzeeStereo/Snare-3.wav", "ForzeeStereo/SnareRim-1.wav", "ForzeeStereo/HiHatClosed-0.wav",
    "ForzeeStereo/HiHatClosed-3.wav",
};

// A sound ready to place: mono at kRate, peak 1, starting at its onset.
using Klang = std::vector<float>;

Klang aufbereiten(const std::vector<float>& roh, int rate)
{
    // Linear resampling is enough for placing sounds; the kits mix 44.1 and 48 kHz.
    std::vector<float> x;
    const double schritt = double(rate) / kRate;
    for (double p = 0; p + 1 < double(roh.size()); p += schritt) {
        const std::size_t i = std::size_t(p);
        const double f = p - double(i);
        x.push_back(float(roh[i] * (1.0 - f) + roh[i + 1] * f));
    }
    float spitze = 0;
    for (float v : x)
        spitze = std::max(spitze, std::abs(v));
    if (spitze <= 0)
        return {};
    // The true start: where the sound's 1 ms energy first reaches -12 dB of its loudest
    // millisecond (a finger snap's fingertip tick or a hi-hat pedal's foot noise before the hit
    // is no start), refined to the first sample there above a quarter of that stretch's peak.
    constexpr std::size_t ms1 = kRate / 1000;
    std::vector<double> energie;
    for (std::size_t i = 0; i + ms1 <= x.size(); i += ms1) {
        double e = 0;
        for (std::size_t k = i; k < i + ms1; ++k)
            e += double(x[k]) * x[k];
        energie.push_back(e);
    }
    const double hoechste = energie.empty() ? 0.0 : *std::max_element(energie.begin(), energie.end());
    std::size_t block = 0;
    while (block < energie.size() && energie[block] < hoechste / 16.0)
        ++block;
    std::size_t anfang = block * ms1;
    float blockSpitze = 0;
    for (std::size_t k = anfang; k < std::min(x.size(), anfang + ms1); ++k)
        blockSpitze = std::max(blockSpitze, std::abs(x[k]));
    while (anfang < x.size() && std::abs(x[anfang]) < 0.25f * blockSpitze)
        ++anfang;
    Klang k(x.begin() + std::ptrdiff_t(anfang), x.end());
    k.resize(std::min<std::size_t>(k.size(), kRate));  // one second is plenty
    for (float& v : k)
        v /= spitze;
    return k;
}

const std::vector<Klang>& proben()
{
    static const std::vector<Klang> p = [] {
        std::vector<Klang> v;
        for (const char* name : kProben) {
            WavInhalt w;
            QString fehler;
            if (wavLesen(kKits + QLatin1Char('/') + QString::fromUtf8(name), w, fehler)) {
                Klang k = aufbereiten(w.samples, w.sampleRate);
                if (!k.empty())
                    v.push_back(std::move(k));
            }
        }
        return v;
    }();
    return p;
}

// The two metronome clicks as the built-in synthesiser plays them (downbeat 76, others 77).
const std::vector<Klang>& klickKlaenge()
{
    static const std::vector<Klang> k = [] {
        std::vector<Klang> v;
        if (platform::midi::FluidSynthPort::findeSoundfont(QString()).isEmpty())
            return v;
        for (int note : {76, 77}) {
            platform::midi::FluidSynthPort synth(QString(), platform::midi::FluidSynthPort::Betrieb::Offline);
            synth.open();
            const auto senden = [&](int status, int d1, int d2) {
                platform::midi::MidiAusgabe m;
                m.bytes = {std::uint8_t(status), std::uint8_t(d1), std::uint8_t(d2)};
                synth.send(m);
            };
            senden(0xC9, 0, 0);
            senden(0x99, note, 100);
            const int frames = kRate * 3 / 10;
            std::vector<float> l(static_cast<std::size_t>(frames)), r(static_cast<std::size_t>(frames));
            for (int pos = 0; pos < frames; pos += 64) {
                if (pos == kRate / 50)
                    senden(0x99, note, 0);  // 20 ms, as the field queues it
                synth.render(l.data() + pos, r.data() + pos, std::min(64, frames - pos));
            }
            std::vector<float> mono(l.size());
            for (std::size_t i = 0; i < mono.size(); ++i)
                mono[i] = 0.5f * (l[i] + r[i]);
            v.push_back(aufbereiten(mono, kRate));
        }
        return v;
    }();
    return k;
}

struct Szenario {
    double rauschenDb = -50.0;   // RMS of the white noise
    double klickDb = 0.0;        // peak of the clicks; 0: no clicks
    bool aufDemSchlag = false;   // taps may lie on clicks
    bool klickFilter = false;
};

struct Aufnahme {
    std::vector<float> samples;
    std::vector<int64_t> taps;
    std::vector<std::size_t> art;  // which sample each tap is
    std::vector<double> pegel;
    std::vector<int64_t> klicks;
};

Aufnahme aufnahme(const Szenario& s, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> abstand(180, 700);
    std::uniform_real_distribution<double> pegel(-32.0, -6.0);  // peak of the tap, soft to loud
    std::uniform_int_distribution<std::size_t> welche(0, proben().size() - 1);
    std::uniform_int_distribution<int> schlagVersatz(-25, 25);
    std::normal_distribution<double> rauschen(0.0, std::pow(10.0, s.rauschenDb / 20.0));
    const int64_t laenge = int64_t(kSekunden * kRate);
    Aufnahme a;
    a.samples.resize(std::size_t(laenge));
    for (float& v : a.samples)
        v = float(rauschen(rng));
    const auto legen = [&](const Klang& k, int64_t bei, double spitzeDb) {
        const float g = float(std::pow(10.0, spitzeDb / 20.0));
        for (std::size_t i = 0; i < k.size() && bei + int64_t(i) < laenge; ++i)
            a.samples[std::size_t(bei) + i] += g * k[i];
    };
    if (s.klickDb < 0.0 && klickKlaenge().size() == 2)
        for (int64_t p = kRate / 4, n = 0; p < laenge; p += kKlickAbstand, ++n) {
            a.klicks.push_back(p);
            legen(klickKlaenge()[n % 4 == 0 ? 0 : 1], p, s.klickDb);
        }
    int64_t t = kRate / 2;
    while (t < laenge - kRate / 2) {
        int64_t tap = t;
        if (s.aufDemSchlag) {
            // On the nearest beat, a little early or late as a pupil claps.
            const int64_t schlag = kRate / 4 + (t - kRate / 4 + kKlickAbstand / 2) / kKlickAbstand * kKlickAbstand;
            tap = schlag + int64_t(schlagVersatz(rng)) * kRate / 1000;
        }
        const bool nahe = std::any_of(a.klicks.begin(), a.klicks.end(),
                                      [&](int64_t k) { return std::llabs(k - tap) < kRate * 60 / 1000; });
        if ((s.aufDemSchlag || !nahe) && (a.taps.empty() || tap - a.taps.back() > kRate / 5)) {
            a.taps.push_back(tap);
            a.art.push_back(welche(rng));
            a.pegel.push_back(pegel(rng));
            legen(proben()[a.art.back()], tap, a.pegel.back());
        }
        t += int64_t(abstand(rng)) * kRate / 1000;
    }
    return a;
}

// A buffer source that tells when its run began, to turn event times back into samples.
class MessQuelle : public BufferSource {
public:
    using BufferSource::BufferSource;
    void beginnen() override
    {
        BufferSource::beginnen();
        beginn = m_beginn;
    }
    Zeitpunkt beginn{};
};

struct Ergebnis {
    std::vector<int64_t> starts;  // accepted starts, samples
    bool ok = false;
};

// One run through the microphone path as the window uses it.
Ergebnis erkennen(const Aufnahme& a, const QString& a2m, bool klickFilter)
{
    Ergebnis e;
    AudioToMidi steuerung;
    if (!steuerung.LoadSettings(a2m))
        return e;
    steuerung.SelectAlgorithm(1);
    MessQuelle* quelle = nullptr;
    steuerung.setQuelle([&](QString&) {
        auto q = std::make_unique<MessQuelle>(a.samples, kRate);
        quelle = q.get();
        return q;
    });
    TSAudioFilter filter;
    TSAudioKlickFilter klicks;
    std::size_t naechsterKlick = 0;
    const auto zuSample = [&](SampleSource::Zeitpunkt z) {
        return int64_t(std::llround(std::chrono::duration<double>(z - quelle->beginn).count() * kRate));
    };
    const auto zuZeit = [&](int64_t s) {
        return quelle->beginn + std::chrono::nanoseconds(s * 1'000'000'000LL / kRate);
    };
    QObject::connect(&steuerung, &AudioToMidi::OnNoteOn, [&](int note, int ms, SampleSource::Zeitpunkt z, double pegelDb) {
        // Clicks become known about a pass ahead, as the exercise field queues them.
        while (naechsterKlick < a.klicks.size() && a.klicks[naechsterKlick] < zuSample(z) + kRate)
            klicks.klick(zuZeit(a.klicks[naechsterKlick++]));
        if (klickFilter && klicks.istKlick(z, pegelDb))
            return;
        if (filter.start(note, ms, false, 0))
            e.starts.push_back(zuSample(z));
    });
    QObject::connect(&steuerung, &AudioToMidi::OnNoteOff,
                     [&](int note, int ms, SampleSource::Zeitpunkt) { filter.ende(note, ms, false, 0); });
    filter.zuruecksetzen();
    if (!steuerung.Start())
        return e;
    e.ok = steuerung.warteAufEnde(120000);
    return e;
}

void BM_Trommeln(benchmark::State& state, QString a2m, Szenario sz)
{
    if (proben().empty()) {
        state.SkipWithError("no drum samples under /usr/share/hydrogen/data/drumkits "
                            "(apt-get install hydrogen-drumkits)");
        return;
    }
    if (sz.klickDb < 0.0 && klickKlaenge().size() != 2) {
        state.SkipWithError("no soundfont for the metronome clicks");
        return;
    }
    const Aufnahme a = aufnahme(sz, 4711);
    Ergebnis e;
    for (auto _ : state) {
        e = erkennen(a, a2m, sz.klickFilter);
        if (!e.ok) {
            state.SkipWithError("the recogniser refused the settings or did not finish");
            return;
        }
    }
    std::vector<double> fehler;
    int falsch = 0, klickFalsch = 0;
    std::vector<bool> benutzt(a.taps.size(), false);
    for (int64_t s : e.starts) {
        bool passt = false;
        for (auto j = std::lower_bound(a.taps.begin(), a.taps.end(), s - kRate * 50 / 1000);
             j != a.taps.end() && *j <= s + kRate * 30 / 1000; ++j) {
            const std::size_t i = std::size_t(j - a.taps.begin());
            if (benutzt[i])
                continue;
            benutzt[i] = passt = true;
            fehler.push_back(std::abs(double(s - *j)) * 1000.0 / kRate);
            if (qEnvironmentVariableIsSet("BENCH_DETAIL") && fehler.back() > 5.0)
                std::fprintf(stderr, "late %s %.1f dB by %.1f ms\n", kProben[a.art[i]], a.pegel[i],
                             double(s - *j) * 1000.0 / kRate);
            break;
        }
        if (passt)
            continue;
        ++falsch;
        if (std::any_of(a.klicks.begin(), a.klicks.end(),
                        [&](int64_t k) { return s >= k - kRate / 200 && s - k < kRate * 60 / 1000; }))
            ++klickFalsch;
    }
    if (qEnvironmentVariableIsSet("BENCH_DETAIL"))
        for (std::size_t i = 0; i < a.taps.size(); ++i)
            if (!benutzt[i])
                std::fprintf(stderr, "missed %s %.1f dB at %.3f s\n", kProben[a.art[i]], a.pegel[i],
                             double(a.taps[i]) / kRate);
    const double minuten = kSekunden / 60.0;
    state.counters["found_pct"] = 100.0 * double(fehler.size()) / double(std::max<std::size_t>(1, a.taps.size()));
    state.counters["false_per_min"] = falsch / minuten;
    state.counters["click_taps_per_min"] = klickFalsch / minuten;
    benchwerte::perzentileMelden(state, fehler, "taps_found", "ms", {0.5, 0.95, 0.99, 1.0});
    state.counters["taps"] = double(a.taps.size());
    state.SetLabel("60 s of audio per iteration");
}

QTemporaryDir& ordner()
{
    static QTemporaryDir d;
    return d;
}

// The values shipped before they were chosen from these measurements.
QString vorherDatei()
{
    const QString pfad = ordner().filePath(QStringLiteral("before.a2m"));
    QFile f(pfad);
    if (f.open(QIODevice::WriteOnly))
        f.write("[Default]\nAbsGate=40\nRelGate=50\nSharpness=10\nSelectivity=40\nMethod=hfc\n"
                "BufferSize=512\nHopSize=128\nSampleRate=44100\nMaxNoteMs=80\n");
    return pfad;
}

void registrieren(const std::string& name, const QString& a2m)
{
    const std::pair<const char*, Szenario> faelle[] = {
        {"noise50", {-50.0, 0.0, false, false}},
        {"noise40", {-40.0, 0.0, false, false}},
        {"noise70", {-70.0, 0.0, false, false}},
        {"noise50_soft_clicks", {-50.0, -36.0, false, false}},
        {"noise50_loud_clicks", {-50.0, -24.0, false, false}},
        {"noise50_soft_clicks_filter", {-50.0, -36.0, false, true}},
        {"noise50_loud_clicks_filter", {-50.0, -24.0, false, true}},
        {"noise50_loud_clicks_on_beat", {-50.0, -24.0, true, false}},
        {"noise50_loud_clicks_on_beat_filter", {-50.0, -24.0, true, true}},
    };
    for (const auto& [fall, sz] : faelle)
        benchmark::RegisterBenchmark((name + "/" + fall).c_str(), BM_Trommeln, a2m, sz)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    registrieren("before", vorherDatei());
    registrieren("shipped", QStringLiteral(VELMARIND_SHIPPED_DATA "/now.a2m"));
    for (const QString& p : qEnvironmentVariable("BENCH_A2M").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        registrieren(QFileInfo(p).completeBaseName().toStdString(), p);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
