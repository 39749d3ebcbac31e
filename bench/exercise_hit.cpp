// Key event to scored marker: a key press handed to the hit entry (with its arrival time) goes
// through the tick computation, the log lines, folding, the error table, the second-hit rule and,
// at the first hit of a pass, the evaluation of all passes so far, until the marker is coloured.
// Passes of 40 taps (a pupil drumming on every second tick), so the 150 hit records fill up and
// the evaluation runs over a full list (its slowest case). Counters p50_ms, p99_ms, max_ms per
// key event; the goal is p99 < 1 ms.
#include "core/taktdaten.h"
#include "exercise/rundenauswertung.h"
#include "exercise/treffereingabe.h"
#include "exercise/zeitmodell.h"

#include <QStringList>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

TaktDaten vierViertel()
{
    TaktDaten t;
    t.Kennung = 1;
    t.Laenge = 48;
    t.Zaehler = 4;
    t.Nenner = 4;
    t.GesamtSchwierigkeit = 40;
    for (int k = 1; k <= 4; ++k) {
        t.Element[size_t(k)].Nr = k;
        t.Element[size_t(k)].Typ = TaktElement::Ton;
        t.Element[size_t(k)].Pos = 12 * (k - 1);
        t.Element[size_t(k)].Lang = 12;
    }
    return t;
}

struct Ziel : TrefferZiel {
    Passzustand z;
    Rundenauswertung* w = nullptr;
    int64_t beginn = 0;
    QStringList log;
    int modus() override { return 1; }
    bool spielLaeuft() override { return true; }
    bool tastaturTonAn() override { return true; }
    bool mitLaenge() override { return true; }
    int64_t taktbeginn() override { return beginn; }
    int zeitFehler() override { return 0; }
    double msProTick() override { return z.MsProTick; }
    void SchussEintragen(int tick, int64_t ms) override { w->SchussEintragen(tick, ms); }
    void HalteNoteZeichnen(int tick) override { w->HalteNoteZeichnen(tick); }
    void MidiTonSofort(int, int, int, int) override {}
    void balkenTimer(int) override {}
    void protokoll(const QString& t, int) override
    {
        // Like a log writer that keeps its lines: formatting is part of the cost.
        if (log.size() > 1000)
            log.clear();
        log << t;
    }
};

} // namespace

static void BM_TasteBisMarker(benchmark::State& state)
{
    Ziel ziel;
    ziel.z.AnzahlVersuche = 5;
    ziel.z.AnzahlVersucheMin = 5;  // never leave the bar: the list fills up
    ziel.z.TicksProTakt = 96;
    ziel.z.MsProTick = 2000.0 / 96;
    int markiert = 0;
    Rundenauswertung::Umfeld u;
    u.markerGeaendert = [&](int) { ++markiert; };
    u.protokoll = [&](const QString& t, int w) { ziel.protokoll(t, w); };
    Rundenauswertung wertung(ziel.z, u);
    ziel.w = &wertung;
    Treffereingabe eingabe(ziel);
    const TaktDaten takt = vierViertel();
    wertung.taktGeladen(takt);
    wertung.maxPunkteNeuerTakt(takt.GesamtSchwierigkeit);
    ziel.z.RundeNr = ziel.z.AnzahlVersuche;

    std::vector<double> dauer;
    dauer.reserve(size_t(state.max_iterations));
    int64_t t = 0;
    int n = 0;
    constexpr int kTaps = 40;
    int meisteSaetze = 0;
    for (auto _ : state) {
        const int schritt = n % kTaps;
        if (schritt == 0) {
            // Downbeat of a new pass (the tags' handling is not part of the measurement).
            ziel.beginn = t;
            ziel.z.SchussInRunde = 0;
        }
        const int64_t ankunft = ziel.beginn + schritt * 40 + (n % 7);
        const auto a = std::chrono::steady_clock::now();
        eingabe.Form_KeyDown(70, ankunft);
        benchmark::DoNotOptimize(wertung.marker(wertung.AktSchuss).farbe);
        const auto b = std::chrono::steady_clock::now();
        eingabe.Form_KeyUp(70, ankunft + 80);
        dauer.push_back(std::chrono::duration<double, std::milli>(b - a).count());
        meisteSaetze = std::max(meisteSaetze, wertung.satzAnzahl());
        ++n;
        if (schritt == kTaps - 1)
            t += 2000;
    }
    std::sort(dauer.begin(), dauer.end());
    auto perzentil = [&](double p) { return dauer[std::min(dauer.size() - 1, size_t(p * double(dauer.size())))]; };
    state.counters["p50_ms"] = perzentil(0.50);
    state.counters["p99_ms"] = perzentil(0.99);
    state.counters["max_ms"] = dauer.back();
    state.counters["records_max"] = meisteSaetze;
    state.counters["markers"] = markiert;
}
BENCHMARK(BM_TasteBisMarker)->Iterations(20000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
