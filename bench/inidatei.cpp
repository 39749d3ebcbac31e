// Reading settings: every read looks at the file (a write by another window is seen at once),
// so a read of an unchanged file must be cheap. The note-kind catalogue is the large case:
// thousands of sections read one key at a time.
#include "platform/inidatei.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
QString katalog(QTemporaryDir& tmp, int sektionen)
{
    const QString pfad = tmp.path() + QStringLiteral("/Notentabelle.Ini");
    QFile f(pfad);
    f.open(QIODevice::WriteOnly);
    for (int i = 0; i < sektionen; ++i)
        f.write(QStringLiteral("[%1]\r\nTyp=0\r\nLang=%2\r\nName=Note %1\r\n").arg(i).arg(i % 48).toLatin1());
    return pfad;
}
} // namespace

static void BM_LesenUnveraendert(benchmark::State& state)
{
    QTemporaryDir tmp;
    const QString pfad = katalog(tmp, int(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::IniDatei::lesen(pfad, QString::number(i), QStringLiteral("Lang")));
        i = (i + 1) % int(state.range(0));
    }
}
BENCHMARK(BM_LesenUnveraendert)->Arg(100)->Arg(10001);

static void BM_SchreibenDannLesen(benchmark::State& state)
{
    QTemporaryDir tmp;
    const QString pfad = katalog(tmp, int(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        platform::IniDatei::schreiben(pfad, QStringLiteral("5"), QStringLiteral("Lang"), QString::number(i++));
        benchmark::DoNotOptimize(platform::IniDatei::lesen(pfad, QStringLiteral("5"), QStringLiteral("Lang")));
    }
}
BENCHMARK(BM_SchreibenDannLesen)->Arg(100)->Arg(10001);

BENCHMARK_MAIN();
