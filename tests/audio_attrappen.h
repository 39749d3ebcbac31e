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
    explicit ZweiGeraete(int sekunden, int rate = 44100) : sekunden_(sekunden), rate_(rate) {}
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
        if (!pruefen(device, rate_, error))
            return nullptr;
        ++geoeffnet;
        return std::make_unique<platform::audio::BufferSource>(std::vector<float>(rate_ * sekunden_, 0.0f), rate_);
    }
    int geoeffnet = 0;

private:
    int sekunden_;
    int rate_;
};

// Delivers silence for `guteLesungen` reads, then fails as an unplugged device does.
class AusfallQuelle : public platform::audio::SampleSource {
public:
    explicit AusfallQuelle(int guteLesungen, int rate = 44100) : gute_(guteLesungen), rate_(rate) {}
    int sampleRate() const override { return rate_; }
    long lesen(float* b, long n, QString& error) override
    {
        if (++reads_ > gute_) {
            error = QStringLiteral("The audio device stopped delivering sound.");
            return -1;
        }
        std::fill(b, b + n, 0.0f);
        return n;
    }

private:
    int gute_;
    int rate_;
    int reads_ = 0;
};

} // namespace audioattrappen
