// Delivery to the UI thread: a played tag to its Taktende handler, and a received note-on to
// its MidiInEvent handler, with the UI thread idle in its event loop; and the hand-over from a
// real-time thread alone, posted directly or through the melder.
#include "midi/midiclaas.h"
#include "platform/midi/meldering.h"
#include "platform/midi/midioutput.h"
#include "platform/midi/recordingmidisystem.h"

#include "bench_werte.h"

#include <QCoreApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include <pthread.h>

using namespace platform::midi;

namespace {

void BM_TagToHandler(benchmark::State& state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        RecordingMidiSystem sys({}, {});
        MidiClaas midi(sys, [](const QString&, int) {});
        midi.Midiport_Auf();
        std::vector<double> verzug;
        QEventLoop schleife;
        QObject::connect(&midi, &MidiClaas::Taktende, [&](int, MidiZeit gespielt) {
            verzug.push_back(std::chrono::duration<double, std::micro>(Clock::now() - gespielt).count());
            if (int(verzug.size()) == n)
                schleife.quit();
        });
        midi.Midi_Ton_Schlange_Reset();
        for (int i = 0; i < n; ++i) {
            midi.Message(1 + i % 3);
            midi.Midi_Ton_Schlange(100 + 10 * i, 37, 100, 105 + 10 * i, 9);
        }
        schleife.exec();
        benchwerte::perzentileMelden(state, verzug, "events", "us", {0.50, 0.99, 1.0});
    }
}
BENCHMARK(BM_TagToHandler)->Arg(2000)->Iterations(1)->Unit(benchmark::kSecond);

void BM_NoteOnToHandler(benchmark::State& state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        RecordingMidiSystem sys({}, {"Keys"});
        MidiClaas midi(sys, [](const QString&, int) {});
        midi.Midiport_Auf();
        std::vector<double> verzug;
        QEventLoop schleife;
        QObject::connect(&midi, &MidiClaas::MidiInEvent, [&](int, int, int, MidiZeit ankunft) {
            verzug.push_back(std::chrono::duration<double, std::micro>(Clock::now() - ankunft).count());
            if (int(verzug.size()) == n)
                schleife.quit();
        });
        // The backend's thread: one note-on every 5 ms.
        std::thread spieler([&] {
            auto t = Clock::now();
            for (int i = 0; i < n; ++i) {
                t += std::chrono::milliseconds(5);
                std::this_thread::sleep_until(t);
                sys.in(0).einspielen({{0x90, std::uint8_t(40 + i % 40), 100}});
            }
        });
        schleife.exec();
        spieler.join();
        benchwerte::perzentileMelden(state, verzug, "events", "us", {0.50, 0.99, 1.0});
    }
}
BENCHMARK(BM_NoteOnToHandler)->Arg(2000)->Iterations(1)->Unit(benchmark::kSecond);

// The hand-over itself: a real-time thread reports 1,000 events 10 ms apart to the idle UI
// thread, posting them itself (0), through the melder's thread of ordinary scheduling (1), or
// itself with its scheduling switched to ordinary just around the post (2).
void BM_PostFromRealtimeThread(benchmark::State& state)
{
    const int art = int(state.range(0));
    constexpr int n = 1000;
    for (auto _ : state) {
        QObject ziel;
        std::vector<double> verzug;
        QEventLoop schleife;
        const auto zustellen = [&](TimePoint gesendet) {
            QMetaObject::invokeMethod(&ziel, [&, gesendet] {
                verzug.push_back(std::chrono::duration<double, std::micro>(Clock::now() - gesendet).count());
                if (int(verzug.size()) == n)
                    schleife.quit();
            }, Qt::QueuedConnection);
        };
        Melder<TimePoint> melder(1024, zustellen);
        std::thread planer([&] {
            sched_param prio{};
            prio.sched_priority = 10;
            pthread_setschedparam(pthread_self(), SCHED_FIFO, &prio);
            auto t = Clock::now();
            for (int i = 0; i < n; ++i) {
                t += std::chrono::milliseconds(10);
                std::this_thread::sleep_until(t);
                if (art == 1) {
                    melder.melden(Clock::now());
                } else if (art == 2) {
                    sched_param normal{};
                    pthread_setschedparam(pthread_self(), SCHED_OTHER, &normal);
                    zustellen(Clock::now());
                    pthread_setschedparam(pthread_self(), SCHED_FIFO, &prio);
                } else {
                    zustellen(Clock::now());
                }
            }
        });
        schleife.exec();
        planer.join();
        benchwerte::perzentileMelden(state, verzug, "events", "us", {0.50, 0.99, 1.0});
    }
}
BENCHMARK(BM_PostFromRealtimeThread)->Arg(0)->Arg(1)->Arg(2)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    return benchwerte::benchmarksAusfuehren(argc, argv);
}
