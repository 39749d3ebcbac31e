// Drawing the largest bar the editor can make (12/4, all 99 element slots used, beamed heads on
// every pitch step with their ledger lines, a syllable under each picture note) into an image.
// Counters (milliseconds per drawing, over every timed repetition):
//   p50_ms, p99_ms   layout + painting (what the next-bar set-up pays)
//   paint_p99_ms     painting alone (a repaint of the widget)
#include "core/pfade.h"
#include "exercise/bilder.h"
#include "exercise/notationview.h"

#include "bench_werte.h"

#include <QApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

TaktDaten groessterTakt()
{
    TaktDaten t;
    t.Zaehler = 12;
    t.Nenner = 4;
    t.Laenge = 144;
    int n = 0;
    auto element = [&](int32_t typ, int32_t art, int32_t pos, int32_t lang, int32_t stufe) {
        ++n;
        TaktElement& e = t.Element[static_cast<size_t>(n)];
        e.Nr = n;
        e.Typ = typ;
        e.Untertyp = art;
        e.Pos = pos;
        e.Lang = lang;
        e.Tonhoehe = stufe;
    };
    // Per pair of notes: two sounding notes, two pictures and a beam (5 slots).
    for (int pos = 0; n + 5 <= TaktDaten::MaxElemente && pos + 6 <= t.Laenge; pos += 6) {
        element(0, 10, pos, 3, 0);
        element(2, 2010, pos, 3, pos / 3 % 5);
        element(0, 12, pos + 3, 3, 0);
        element(2, 2010, pos + 3, 3, (pos / 3 + 1) % 5);
        element(3, 3003, pos, 3, 0);
    }
    t.ElementAnzahl = n;
    return t;
}

// The shipped catalogue names the pictures; the syllables are fixed (no settings file here).
NotationLayout layoutMitKatalog()
{
    NotentabellePfad = QStringLiteral(VELMARIND_SHIPPED_DATA) + QStringLiteral("/Daten/Notentabelle.Ini");
    return NotationLayout(
        &NotationLayout::artAusKatalog,
        [] { return ZaehlSilben{QStringLiteral("+"), QStringLiteral("ta"), QString(), QStringLiteral("te"),
                                QStringLiteral("e")}; });
}

Bilder& bilder()
{
    static Bilder b = [] {
        Bilder x;
        x.laden(QStringLiteral(VELMARIND_SHIPPED_DATA) + QStringLiteral("/Daten"));
        return x;
    }();
    return b;
}

// The largest legal bar laid out once in a view, with an image of the view's size to paint on.
struct GezeichneterTakt {
    TaktDaten takt = groessterTakt();
    NotenAbstandsListe liste;
    NotationView view{nullptr, &bilder()};
    QImage bild;

    GezeichneterTakt()
    {
        NotenAbstaendeBerechnen(takt, liste, 0, 9000);
        view.layout() = layoutMitKatalog();
        view.TaktAufBildschirmMalen(takt, liste, 2);
        bild = QImage(view.sizeHint(), QImage::Format_ARGB32_Premultiplied);
    }
};

void BM_TaktZeichnen(benchmark::State& state)
{
    GezeichneterTakt g;
    const TaktDaten& takt = g.takt;
    const NotenAbstandsListe& liste = g.liste;
    NotationView& view = g.view;
    QImage& bild = g.bild;
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        view.bildschirm_loeschen();
        view.TaktAufBildschirmMalen(takt, liste, 2);
        QPainter p(&bild);
        view.zeichnen(p);
        p.end();
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        benchmark::DoNotOptimize(bild.constBits());
    }
    state.counters["p50_ms"] = benchwerte::perzentil(ms, 0.50);
    state.counters["p99_ms"] = benchwerte::perzentil(ms, 0.99);
    state.counters["pictures"] = view.layout().BildZahl();
    state.counters["syllables"] = view.layout().SilbenZahl();
}
BENCHMARK(BM_TaktZeichnen)->Iterations(2000)->Unit(benchmark::kMillisecond);

void BM_NurMalen(benchmark::State& state)
{
    GezeichneterTakt g;
    NotationView& view = g.view;
    QImage& bild = g.bild;
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        QPainter p(&bild);
        view.zeichnen(p);
        p.end();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        benchmark::DoNotOptimize(bild.constBits());
    }
    state.counters["paint_p50_ms"] = benchwerte::perzentil(ms, 0.50);
    state.counters["paint_p99_ms"] = benchwerte::perzentil(ms, 0.99);
}
BENCHMARK(BM_NurMalen)->Iterations(2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return benchwerte::benchmarksAusfuehren<QApplication>(argc, argv);
}
