// One pupil-view scroll of the high-score window: the whole ranking, ten places and ten results,
// with 490 named pupils and G cached per display (goal: p99 <= 5 ms); and the same scroll with
// every query computing the ranking anew.
#include "bench_werte.h"
#include "results/schuelerspeicher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>

namespace {

constexpr int kSchueler = 490;
constexpr int kScrolls = 300;

// ohneZwischenstand: every query computes the ranking anew (as after a change of the tables),
// eleven exchange sorts per scroll.
void rollen(benchmark::State& state, bool ohneZwischenstand)
{
    QTemporaryDir tmp;
    const QString spiele = tmp.path() + QStringLiteral("/Spiele/");
    QDir().mkpath(spiele + QStringLiteral("Daten"));
    QByteArray namen, ergebnisse;
    const int32_t heute = results::tagesnummer(QDate::currentDate());
    for (int n = 1; n <= kSchueler; ++n) {
        results::SchuelerDaten s;
        s.setName(QStringLiteral("Schueler %1").arg(n));
        namen += s.bytes;
        results::ErgebnisDaten e;
        e.setDatum(heute);
        e.setErgebnis(1, (n * 7919) % 2000); // some without a result
        ergebnisse += e.bytes;
    }
    QFile f(spiele + QStringLiteral("Daten/schüler.nam"));
    f.open(QIODevice::WriteOnly);
    f.write(namen);
    f.close();
    QFile h(spiele + QStringLiteral("Daten/Bench.VL1.HDA"));
    h.open(QIODevice::WriteOnly);
    h.write(ergebnisse);
    h.close();

    results::SpeicherUmgebung u;
    u.spieleordner = [&] { return spiele; };
    u.programmPfad = [&] { return tmp.path() + QStringLiteral("/"); };
    u.aktSpielDatei = [] { return QStringLiteral("Bench.VL1"); };
    u.protokoll = [](const QString&) {};
    u.apiProtokoll = [](const QString&) {};
    // The window computes G once per display and hands the cached value in.
    u.gesamtProblem = [](int) { return int32_t(17); };
    results::SchuelerSpeicher speicher(u);
    speicher.SchuelerLaden();
    if (speicher.LetzterSchueler() != kSchueler)
        state.SkipWithError("pupil list not loaded");

    std::vector<double> ms;
    for (auto _ : state) {
        for (int i = 0; i < kScrolls; ++i) {
            const int erster = 1 + (i * 10) % (kSchueler - 10);
            const auto start = std::chrono::steady_clock::now();
            int64_t summe = 0;
            if (ohneZwischenstand) {
                summe += speicher.RanglisteBerechnen(1, -1)[1];
                for (int n = erster; n < erster + 10; ++n) {
                    const auto liste = speicher.RanglisteBerechnen(1, -1);
                    summe += std::find(liste.begin() + 1, liste.end(), n) - liste.begin();
                    summe += speicher.Ergebniss(n, 1);
                }
            } else {
                summe += speicher.HighscoreListe(1, -1)[1];
                for (int n = erster; n < erster + 10; ++n) {
                    summe += speicher.Platz(n, 1);
                    summe += speicher.Ergebniss(n, 1);
                }
            }
            benchmark::DoNotOptimize(summe);
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    benchwerte::perzentileMelden(state, ms, "scrolls", "ms", {0.50, 0.99, 1.0});
}

} // namespace

static void BM_HighscoreSchuelerScroll(benchmark::State& state) { rollen(state, false); }
BENCHMARK(BM_HighscoreSchuelerScroll)->Iterations(1)->Unit(benchmark::kMillisecond);

static void BM_HighscoreSchuelerScrollNeuBerechnet(benchmark::State& state) { rollen(state, true); }
BENCHMARK(BM_HighscoreSchuelerScrollNeuBerechnet)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return benchwerte::benchmarksAusfuehren(argc, argv); }
