// Redrawing the bar editor after an edit: `ListeMalen` (display lists of grid and staff) and
// painting both surfaces, for the largest bar the editor holds: 8/4 full with 32 notes and 67
// picture notes on C (each with a ledger line, so the staff runs into its 100 slots), pictures
// from the shipped data folder. Pictures are read once per name, at the first redraw.
// Counters (milliseconds per redraw):
//   p50_ms, p99_ms, max_ms (goal: p99 <= 16)
#include "bareditor/takthersteller.h"
#include "core/pfade.h"
#include "platform/paths.h"

#include "bench_werte.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

constexpr int kWiederholungen = 300;

void ordnerAnlegen(const QString& ordner)
{
    QDir().mkpath(ordner + QStringLiteral("Daten"));
    const QDir quelle(QStringLiteral(VELMARIND_SHIPPED_DATA "/Daten"));
    for (const QString& name : quelle.entryList(QDir::Files))
        QFile::copy(quelle.filePath(name), ordner + QStringLiteral("Daten/") + name);
    ProgrammPfad = ordner;
    NotentabellePfad.clear();
    platform::setProgramFolder(ordner);
}

void groessterTakt(TaktherstellerModell& m)
{
    int nr = 0;
    const auto element = [&](int typ, int art, int pos, int laenge, int stufe) {
        TaktElement& e = m.ArbeitsTakt.Element[size_t(++nr)];
        e.Nr = nr;
        e.Typ = typ;
        e.Untertyp = art;
        e.Pos = pos;
        e.Lang = laenge;
        e.Tonhoehe = stufe;
    };
    for (int t = 0; t < 96; t += 3)
        element(0, 10, t, 3, 2);
    while (nr < TaktDaten::MaxElemente)
        element(2, 2004, (nr % 32) * 3, 3, 0);
    m.ElementZaehler = nr;
    m.TaktBestaetigen();
}

void BM_GroessterTaktNeuZeichnen(benchmark::State& state)
{
    QTemporaryDir tmp;
    ordnerAnlegen(tmp.path() + QStringLiteral("/"));
    TaktherstellerFenster f;
    f.HScroll2()->setValue(8);
    groessterTakt(f.modell());
    f.ListeSchreiben();
    if (!f.modell().VollBelegt)
        state.SkipWithError("bar not full");
    QImage gitter(f.Anzeige()->size().expandedTo(QSize(900, 120)), QImage::Format_ARGB32_Premultiplied);
    QImage staff(f.Picture2()->size().expandedTo(QSize(400, 120)), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> ms;
    for (auto _ : state) {
        for (int i = 0; i < kWiederholungen; ++i) {
            const auto start = std::chrono::steady_clock::now();
            f.ListeMalen();
            f.Anzeige()->render(&gitter);
            f.Picture2()->render(&staff);
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    state.counters["bildplaetze"] = f.bild().bildPlaetze;
    benchwerte::perzentileMelden(state, ms, "redraws", "ms", {0.50, 0.99, 1.0});
    ProgrammPfad.clear();
    platform::setProgramFolder(QString());
}

} // namespace

BENCHMARK(BM_GroessterTaktNeuZeichnen)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return benchwerte::benchmarksAusfuehren<QApplication>(argc, argv); }
