// Tag 1 to the next pass queued: the exercise field's handler of a played tag 1 (MusikSetzen
// with a full list of 250 events) down to the output control's queue, on the user-interface
// thread. The output control runs its scheduler thread over the recording backend, so its lock
// is the one a real run takes. Counters p50_ms, p99_ms, max_ms per handled tag; the goal is
// p99 <= 5 ms (well under one metronome interval, at least 62 ms).
#include "core/spieldaten.h"
#include "core/taktdaten.h"
#include "exercise/midiclaasausgabe.h"
#include "exercise/platzhalterhauptfenster.h"
#include "exercise/spielfeld.h"
#include "midi/midiclaas.h"
#include "platform/midi/midioutput.h"
#include "platform/midi/recordingmidisystem.h"

#include "bench_werte.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

struct Uhr : SpielfeldUhr {
    int64_t milliTime() override
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    int64_t ausSteady(std::chrono::steady_clock::time_point t) override
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
    }
};
struct Wanduhr : SpielfeldWanduhr {
    double sekundenSeitMitternacht() override { return 36000; }
};
struct Zufall : SpielfeldZufall {
    void saat(double) override {}
    double naechste() override { return 0.5; }
};
struct Umgebung : SpielfeldUmgebung {
    QString iniLesen(const QString&, const QString&) override { return {}; }
    void iniSchreiben(const QString&, const QString&, const QString&) override {}
    QString programmPfad() override { return {}; }
    QString netzwerkOrdner() override { return {}; }
    int programmModus() override { return 2; }
    void SpielLaden(SpielDaten&, int, const QString&) override {}
    bool TaktLaden(TaktDaten&, int) override { return false; }
    QString spieleordner() override { return {}; }
    bool spielDateiExistiert(const QString&) override { return false; }
};

// A 24/8 bar written as two bars, eighth clicks (48), 91 drum notes and 120 rhythm notes: the
// list is cut at 250 events.
void volleListe(Spielfeld& f)
{
    SpielTakt& e = f.AktSpiel.Takt[1];
    e.Kennung = 1;
    e.Zaehler = 24;
    e.Nenner = 8;
    e.Laenge = 144;
    e.TempoBis = 120;
    e.Metronom = 3;
    f.AktSpiel.Taktanzahl = 5;
    f.AktTakt = 1;
    f.AktTaktDaten.Zaehler = 24;
    f.AktTaktDaten.Nenner = 8;
    f.AktTaktDaten.Laenge = 144;
    f.AktTaktDaten.ZweiTakte = 1;
    for (int k = 1; k < TaktDaten::AnzahlElemente; ++k)
        f.AktTaktDaten.Element[size_t(k)] = TaktElement{k, TaktElement::Ton, 0, k, 1};
    f.BeatEreignisse.clear();
    for (int k = 0; k < 100; ++k)
        f.BeatEreignisse.push_back({k * 2, 36 + k % 10, 100});
    f.BeatEreignisse.push_back({999, 0, 127});
    f.MitBeat = 1;
    f.Metronom1 = 37;
    f.Metronom2 = 42;
    f.MetronomKanal = 9;
    f.MetronomLaut = 100;
    f.MusikKanal = 0;
    f.MusikLaut = 90;
    f.AktuellerSpielMode = ModusNachspielen;
    f.Beendet = 0;
    f.TaktZeitenBerechnen();
    f.MusikSortieren(1);
}

void BM_Tag1BisDurchgangEingereiht(benchmark::State& state)
{
    platform::midi::RecordingMidiSystem system{QStringList{}, QStringList{}};
    MidiClaas midi(system, [](const QString&, int) {});
    midi.Midiport_Auf();
    MidiClaasAusgabe ausgabe(midi);
    Uhr uhr;
    Wanduhr wanduhr;
    Zufall zufall;
    Umgebung umgebung;
    PlatzhalterHauptfenster haupt;
    Spielfeld::Dienste d;
    d.uhr = &uhr;
    d.wanduhr = &wanduhr;
    d.zufall = &zufall;
    d.midi = &ausgabe;
    d.umgebung = &umgebung;
    d.hauptfenster = &haupt;
    Spielfeld feld(d);
    volleListe(feld);
    if (feld.ereignisZahl() != Spielfeld::kMaxMusikEreignisse) {
        state.SkipWithError("event list not full");
        return;
    }

    auto neuerStart = [&] {
        midi.midi_reset();
        system.out(-1).leeren();   // the recording itself must not grow without end
        feld.Warteschlangenzeit = 200;
        midi.Midi_Ton_Schlange_Reset();
        feld.SpielLaeuft = -1;
    };
    neuerStart();
    std::vector<double> dauer;
    int seitStart = 0;
    for (auto _ : state) {
        // Keep the queue from growing without end: a fresh start every 50 passes (not timed).
        if (++seitStart == 50) {
            state.PauseTiming();
            neuerStart();
            seitStart = 0;
            state.ResumeTiming();
        }
        const auto t0 = std::chrono::steady_clock::now();
        feld.Message(MeldungNaechsterDurchgang, uhr.milliTime());
        const auto t1 = std::chrono::steady_clock::now();
        dauer.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::sort(dauer.begin(), dauer.end());
    auto perzentil = [&](double p) { return dauer[size_t(p * double(dauer.size() - 1))]; };
    state.counters["p50_ms"] = perzentil(0.50);
    state.counters["p99_ms"] = perzentil(0.99);
    state.counters["max_ms"] = dauer.back();
    state.counters["events"] = feld.ereignisZahl();
}
BENCHMARK(BM_Tag1BisDurchgangEingereiht)->Iterations(5000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return benchwerte::benchmarksAusfuehren(argc, argv);
}
