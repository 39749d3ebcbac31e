// Output queue jitter: 10,000 notes 10 ms apart through the scheduler thread to the recording
// backend; send time minus scheduled time. Shorter runs: MIDI_JITTER_EVENTS=<n>.
#include "platform/midi/midioutput.h"
#include "platform/midi/recordingmidisystem.h"

#include "bench_werte.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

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
    }
}
BENCHMARK(BM_QueueJitter)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    return benchwerte::benchmarksAusfuehren(argc, argv);
}
