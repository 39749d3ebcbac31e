// Cost of one clock reading, which appends a trace line to the log (open, write, close), and of
// a plain ordinary log line. Both run on the user-interface thread during play.
#include "core/protokoll.h"
#include "core/zeit.h"
#include "platform/paths.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
struct Ordner {
    QTemporaryDir tmp;
    Ordner() { platform::setProgramFolder(tmp.path()); }
    ~Ordner() { platform::setProgramFolder(QString()); }
};
} // namespace

static void BM_MilliTimeMitSpur(benchmark::State& state)
{
    Ordner o;
    ProtokollStufe = 0;
    zeit uhr;
    for (auto _ : state)
        benchmark::DoNotOptimize(uhr.MilliTime());
}
BENCHMARK(BM_MilliTimeMitSpur);

static void BM_MilliTimeOhneSpur(benchmark::State& state)
{
    Ordner o;
    ProtokollStufe = -1;
    zeit uhr;
    for (auto _ : state)
        benchmark::DoNotOptimize(uhr.MilliTime());
    ProtokollStufe = 0;
}
BENCHMARK(BM_MilliTimeOhneSpur);

static void BM_ProtokollZeile(benchmark::State& state)
{
    Ordner o;
    ProtokollStufe = 0;
    for (auto _ : state)
        ProtokollSchreiben(QStringLiteral("Schuss 12 bei 1234 ms"), 0);
}
BENCHMARK(BM_ProtokollZeile);

BENCHMARK_MAIN();
