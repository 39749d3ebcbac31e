#include "platform/audio/samplesource.h"

#include <algorithm>

namespace platform::audio {

SampleSource::Zeitpunkt SampleSource::zeitVonSample(int64_t sample) const
{
    const auto ns = sample * 1'000'000'000LL / std::max(1, sampleRate());
    return beginn_ + std::chrono::nanoseconds(ns);
}

void SampleSource::beginnen() { beginn_ = std::chrono::steady_clock::now(); }

BufferSource::BufferSource(std::vector<float> samples, int sampleRate)
    : samples_(std::move(samples)), rate_(sampleRate)
{
}

long BufferSource::lesen(float* buffer, long count, QString&)
{
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(0L, count)),
                                                samples_.size() - pos_);
    std::copy_n(samples_.begin() + static_cast<std::ptrdiff_t>(pos_), n, buffer);
    pos_ += n;
    return static_cast<long>(n);
}

} // namespace platform::audio
