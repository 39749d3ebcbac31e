// Loading the bar editor's kind tables from the shipped catalogue: without the cache
// "GibEs.Dat" (the catalogue is asked for every kind it holds, the cache written) and with it. Every
// repetition uses a fresh program folder, so the catalogue is parsed anew each time.
// Counters (milliseconds per table build):
//   p50_ms, p99_ms, max_ms
#include "bareditor/notenarten.h"
#include "core/pfade.h"
#include "platform/paths.h"

#include "bench_werte.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

constexpr int kWiederholungen = 60;

// A program folder holding the shipped catalogue, and the cache written after it when asked.
void ordnerAnlegen(const QString& ordner, const QByteArray& cache)
{
    QDir().mkpath(ordner + QStringLiteral("Daten"));
    QFile::copy(QStringLiteral(VELMARIND_SHIPPED_DATA "/Daten/Notentabelle.Ini"),
                ordner + QStringLiteral("Daten/Notentabelle.Ini"));
    if (!cache.isEmpty()) {
        QFile f(ordner + QStringLiteral("Daten/GibEs.Dat"));
        f.open(QIODevice::WriteOnly);
        f.write(cache);
    }
    ProgrammPfad = ordner;
    platform::setProgramFolder(ordner);
}

QByteArray gebauterCache(QTemporaryDir& tmp)
{
    ordnerAnlegen(tmp.path() + QStringLiteral("/vorlage/"), {});
    NotenArten arten;
    arten.LaengenTabelleAufbauen();
    QFile f(NotenArten::CacheDatei());
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void aufbauen(benchmark::State& state, bool mitCache)
{
    QTemporaryDir tmp;
    const QByteArray cache = mitCache ? gebauterCache(tmp) : QByteArray();
    std::vector<double> ms;
    int n = 0;
    for (auto _ : state) {
        for (int i = 0; i < kWiederholungen; ++i) {
            ordnerAnlegen(tmp.path() + QStringLiteral("/lauf%1/").arg(n++), cache);
            NotenArten arten;
            const auto start = std::chrono::steady_clock::now();
            arten.LaengenTabelleAufbauen();
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            if (arten.AusCacheGeladen() != mitCache)
                state.SkipWithError("cache not used as intended");
        }
    }
    benchwerte::perzentileMelden(state, ms, "builds", "ms", {0.50, 0.99, 1.0});
    ProgrammPfad.clear();
    platform::setProgramFolder(QString());
}

} // namespace

static void BM_ArtenOhneCache(benchmark::State& state) { aufbauen(state, false); }
BENCHMARK(BM_ArtenOhneCache)->Iterations(1)->Unit(benchmark::kMillisecond);

static void BM_ArtenMitCache(benchmark::State& state) { aufbauen(state, true); }
BENCHMARK(BM_ArtenMitCache)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return benchwerte::benchmarksAusfuehren(argc, argv); }
