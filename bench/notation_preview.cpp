// Redrawing the notation window: ScreenMalen(0) of a 99-bar exercise made of the shipped bars
// (read from their files, as the window does), at " 50%" and "100%" on an A4 page. This is
// what a zoom or option click costs: every page is laid out and drawn once, page 1 twice.
// Second argument 1: the list was written before each redraw, so every bar file is read again.
// Counters: p50_ms, p95_ms, max_ms per redraw; pages.
#include "bareditor/notenpreview.h"
#include "core/pfade.h"
#include "platform/paths.h"

#include "bench_werte.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

void einrichten()
{
    const QString daten = QStringLiteral(VELMARIND_SHIPPED_DATA) + QLatin1Char('/');
    platform::setProgramFolder(daten);
    ProgrammPfad = daten;
    NotentabellePfad = daten + QStringLiteral("Daten/Notentabelle.Ini");
    // 99 bars: the shipped common bars in turn.
    QStringList dateien = QDir(daten + QStringLiteral("Takte/1 Common")).entryList({QStringLiteral("*.tkt")});
    std::vector<int32_t> ids;
    for (const QString& d : dateien)
        ids.push_back(d.mid(11, 4).toInt());
    for (int i = 1; i <= 99 && !ids.empty(); ++i)
        NotenPreview::KennungListe_statisch(i, ids[static_cast<size_t>(i - 1) % ids.size()]);
    NotenPreview::KennungListe_statisch(100, 0);
}

void BM_ScreenMalen(benchmark::State& state)
{
    einrichten();
    NotenPreview fenster;
    fenster.setSeite(190, 277);
    fenster.resize(613, 720);
    fenster.show();
    fenster.Combo1->setCurrentIndex(static_cast<int>(state.range(0)));
    const bool neueListe = state.range(1) != 0;
    std::vector<double> ms;
    for (auto _ : state) {
        if (neueListe) // the composer wrote the list: every bar file is read again
            fenster.KennungListe(100, 0);
        const auto t0 = std::chrono::steady_clock::now();
        fenster.ScreenMalen(0);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["p50_ms"] = benchwerte::perzentil(ms, 0.50);
    state.counters["p95_ms"] = benchwerte::perzentil(ms, 0.95);
    state.counters["max_ms"] = benchwerte::perzentil(ms, 1.0);
    state.counters["pages"] = fenster.Seite->count();
    state.SetLabel(fenster.Combo1->currentText().toStdString() + (neueListe ? " new list" : " zoom/option click"));
}
BENCHMARK(BM_ScreenMalen)->Args({0, 0})->Args({2, 0})->Args({0, 1})->Args({2, 1})->Iterations(60)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return benchwerte::benchmarksAusfuehren<QApplication>(argc, argv);
}
