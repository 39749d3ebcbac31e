#pragma once
// Stand-ins for capture devices, shared by the tests of the microphone layer and its window.
#include "platform/audio/capturebackend.h"
#include "platform/audio/samplesource.h"

#include <QStringList>

#include <algorithm>
#include <memory>
#include <vector>

namespace audioattrappen {

// Two inputs; the second cannot record. An opened input delivers `sekunden` of silence.
class ZweiGeraete : public platform::audio::CaptureBackend {
public:
    explicit ZweiGeraete(int sekunden, int rate = 44100) : m_sekunden(sekunden), m_rate(rate) {}
    QStringList eingaenge() override { return {QStringLiteral("USB mic"), QStringLiteral("Broken")}; }
    bool pruefen(int device, int, QString& error) override
    {
        if (device == 2) {
            error = QStringLiteral("Broken cannot record");
            return false;
        }
        return true;
    }
    std::unique_ptr<platform::audio::SampleSource> oeffnen(int device, int, int, QString& error) override
    {
        if (!pruefen(device, m_rate, error))
            return nullptr;
        ++geoeffnet;
        return std::make_unique<platform::audio::BufferSource>(std::vector<float>(m_rate * m_sekunden, 0.0f), m_rate);
    }
    int geoeffnet = 0;

private:
    int m_sekunden;
    int m_rate;
};

// Delivers silence for `guteLesungen` reads, then fails as an unplugged device does.
class AusfallQuelle : public platform::audio::SampleSource {
public:
    explicit AusfallQuelle(int guteLesungen, int rate = 44100) : m_gute(guteLesungen), m_rate(rate) {}
    int sampleRate() const override { return m_rate; }
    long lesen(float* b, long n, QString& error) override
    {
        if (++m_reads > m_gute) {
            error = QStringLiteral("The audio device stopped delivering sound.");
            return -1;
        }
        std::fill(b, b + n, 0.0f);
        return n;
    }

private:
    int m_gute;
    int m_rate;
    int m_reads = 0;
};

} // namespace audioattrappen
