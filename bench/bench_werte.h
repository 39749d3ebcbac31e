// Helpers the benchmark programs share: percentiles of measured values, the counters that
// report them, and a main that runs the benchmarks inside a Qt application object.
#pragma once

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace benchwerte {

// Nearest-rank percentile (p from 0 to 1); 0 for no values.
inline double perzentil(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5))];
}

// Counter `anzahl` with the number of values, and per requested percentile one counter named
// "p50_<einheit>", "p99_<einheit>", ..., with 0 as "min_<einheit>" and 1 as "max_<einheit>".
inline void perzentileMelden(benchmark::State& state, const std::vector<double>& werte, const char* anzahl,
                             const std::string& einheit, std::initializer_list<double> stufen)
{
    state.counters[anzahl] = double(werte.size());
    for (double p : stufen) {
        const std::string stufe = p <= 0.0 ? "min" : p >= 1.0 ? "max" : "p" + std::to_string(int(std::lround(p * 100)));
        state.counters[stufe + "_" + einheit] = perzentil(werte, p);
    }
}

// Runs the registered benchmarks with an application object alive (queued signals, widgets).
template <class Anwendung = QCoreApplication>
int benchmarksAusfuehren(int argc, char** argv)
{
    Anwendung app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace benchwerte
