#pragma once
// RIFF WAVE files: 8/16/24/32-bit PCM and 32-bit float, any channel count (mixed to mono).
#include "platform/audio/samplesource.h"

#include <QString>

#include <vector>

namespace platform::audio {

struct WavInhalt {
    std::vector<float> samples;  // mono, -1..1
    int sampleRate = 0;
};

// Reads a whole file; false with a readable reason on anything that is not a WAV we can read.
bool wavLesen(const QString& path, WavInhalt& out, QString& error);
// Writes mono 16-bit PCM; false when the file cannot be written.
bool wavSchreiben(const QString& path, const std::vector<float>& samples, int sampleRate);

// A finite source over a WAV file, read ahead as a whole (test and benchmark material is small).
class WavFileSource : public SampleSource {
public:
    // Check ok() after construction; error() tells why not.
    explicit WavFileSource(const QString& path);
    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    int sampleRate() const override { return m_inhalt.sampleRate; }
    long lesen(float* buffer, long count, QString& error) override;

private:
    WavInhalt m_inhalt;
    bool m_ok = false;
    QString m_error;
    std::size_t m_pos = 0;
};

} // namespace platform::audio
