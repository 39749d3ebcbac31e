#pragma once
// Where the recogniser's samples come from: a capture device, a WAV file or a buffer.
// All of them are read by the same worker loop, so tests and benchmarks exercise the path a
// microphone takes.
#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

namespace platform::audio {

class SampleSource {
public:
    using Zeitpunkt = std::chrono::steady_clock::time_point;
    virtual ~SampleSource() = default;

    virtual int sampleRate() const = 0;
    // Reads up to count mono samples, waiting for a device as needed. Returns the number read,
    // 0 at the end of a finite source, -1 on failure with a readable reason in error.
    virtual long lesen(float* buffer, long count, QString& error) = 0;
    // Steady-clock time at which the given sample was taken.
    virtual Zeitpunkt zeitVonSample(int64_t sample) const;
    // Called once before the first read.
    virtual void beginnen();
    // A source that waits for a device looks at this flag while waiting and gives up (returns 0)
    // once it is set, so stopping never waits for a device that went quiet.
    void setHalt(const std::atomic<bool>* halt) { m_halt = halt; }

protected:
    bool angehalten() const { return m_halt && m_halt->load(); }
    Zeitpunkt m_beginn{};
    const std::atomic<bool>* m_halt = nullptr;
};

// A finite source over samples in memory.
class BufferSource : public SampleSource {
public:
    BufferSource(std::vector<float> samples, int sampleRate);
    int sampleRate() const override { return m_rate; }
    long lesen(float* buffer, long count, QString& error) override;

private:
    std::vector<float> m_samples;
    int m_rate;
    std::size_t m_pos = 0;
};

} // namespace platform::audio
