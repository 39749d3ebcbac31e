// Output queue jitter: 10,000 notes 10 ms apart through the scheduler thread to the recording
// backend; send time minus scheduled time. Beside it the same deadlines slept to by a bare
// real-time thread, the machine's own floor. Shorter runs: MIDI_JITTER_EVENTS=<n>.
#include "platform/midi/midioutput.h"
#include "platform/midi/recordingmidisystem.h"

#include "bench_werte.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

#include <pthread.h>
#include <sys/prctl.h>

using namespace platform::midi;

namespace {

int ereignisZahl()
{
    const char* e = std::getenv("MIDI_JITTER_EVENTS");
    return e ? std::max(10, std::atoi(e)) : 10000;
}

void BM_QueueJitter(benchmark::State& state)
{
    const int n = ereignisZahl();
    for (auto _ : state) {
        RecordingMidiSystem sys({"Out"}, {});
        MidiOutput out(sys);
        out.setDeviceNumber(0);
        out.open();
        bool fertig = false;
        QObject::connect(&out, &MidiOutput::queueFinished, [&] { fertig = true; });
        out.clearQueue();
        // Queued ahead in passes, as the exercise field does.
        int naechstes = 0;
        while (!fertig) {
            const auto jetzt = Clock::now();
            const int jetztMs = int(std::chrono::duration_cast<std::chrono::milliseconds>(jetzt - out.queueOrigin()).count());
            while (naechstes < n && naechstes * 10 + 100 < jetztMs + 2000) {
                out.queueMessage({0x99, 37, 100}, 100 + naechstes * 10, 0);
                ++naechstes;
            }
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::vector<double> jitter;
        for (const auto& m : sys.out(0).gesendet())
            jitter.push_back(std::chrono::duration<double, std::micro>(m.sentAt - m.deadline).count());
        benchwerte::perzentileMelden(state, jitter, "events", "us", {0.50, 0.99, 1.0, 0.0});
        // Outliers, and where the worst one fell (index of the event in the run).
        state.counters["over_2ms"] = double(std::count_if(jitter.begin(), jitter.end(), [](double j) { return j > 2000.0; }));
        state.counters["worst_at"] = double(std::max_element(jitter.begin(), jitter.end()) - jitter.begin());
    }
}
BENCHMARK(BM_QueueJitter)->Iterations(1)->Unit(benchmark::kSecond);

// The machine itself: a bare real-time thread sleeping to the same deadlines, no program code
// involved. Its lateness is the floor of the queue's (stalls of the machine show up here too).
void BM_BareRealtimeWake(benchmark::State& state)
{
    const int n = ereignisZahl();
    for (auto _ : state) {
        std::vector<double> spaet;
        std::thread t([&] {
            sched_param prio{};
            prio.sched_priority = 10;
            pthread_setschedparam(pthread_self(), SCHED_FIFO, &prio);
            prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
            auto frist = Clock::now();
            for (int i = 0; i < n; ++i) {
                frist += std::chrono::milliseconds(10);
                std::this_thread::sleep_until(frist);
                spaet.push_back(std::chrono::duration<double, std::micro>(Clock::now() - frist).count());
            }
        });
        t.join();
        benchwerte::perzentileMelden(state, spaet, "events", "us", {0.50, 0.99, 1.0});
        state.counters["over_2ms"] = double(std::count_if(spaet.begin(), spaet.end(), [](double j) { return j > 2000.0; }));
    }
}
BENCHMARK(BM_BareRealtimeWake)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    return benchwerte::benchmarksAusfuehren(argc, argv);
}
