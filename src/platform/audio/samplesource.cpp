/*
 * Gives sample sources their timing base and an in-memory source that hands out its vector in
 * consecutive slices until it is exhausted.
 */
#include "platform/audio/samplesource.h"

#include <algorithm>

namespace platform::audio {

SampleSource::Zeitpunkt SampleSource::zeitVonSample(int64_t sample) const
{
    // At 48000 Hz sample 48000 maps to 1e9 ns, one second after beginnen(). The max guards a rate
    // of 0.
    const auto ns = sample * 1'000'000'000LL / std::max(1, sampleRate());
    return m_beginn + std::chrono::nanoseconds(ns);
}

void SampleSource::beginnen() { m_beginn = std::chrono::steady_clock::now(); }

BufferSource::BufferSource(std::vector<float> samples, int sampleRate)
    : m_samples(std::move(samples)), m_rate(sampleRate)
{
}

long BufferSource::lesen(float* buffer, long count, QString&)
{
    // Negative counts read nothing. Once the vector is used up this returns 0, the end marker.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(0L, count)),
                                                m_samples.size() - m_pos);
    std::copy_n(m_samples.begin() + static_cast<std::ptrdiff_t>(m_pos), n, buffer);
    m_pos += n;
    return static_cast<long>(n);
}

} // namespace platform::audio
