#pragma once
// The capture devices the recogniser can record from. Device numbers as the microphone window
// shows them: 0 is the system's default input, 1..n the inputs in the backend's order.
#include "platform/audio/samplesource.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace platform::audio {

class CaptureBackend {
public:
    virtual ~CaptureBackend() = default;
    // Names of the inputs 1..n (without the default entry).
    virtual QStringList eingaenge() = 0;
    // Name shown for device 0.
    virtual QString standardName() { return QStringLiteral("Default input"); }
    // Whether the device can record at this rate; false with a readable reason.
    virtual bool pruefen(int device, int sampleRate, QString& error) = 0;
    // Opens and starts recording; nullptr with a readable reason when that fails.
    virtual std::unique_ptr<SampleSource> oeffnen(int device, int sampleRate, int framesPerRead,
                                                  QString& error) = 0;
};

// Records from nothing: as on a machine without a sound card.
class KeinGeraetBackend : public CaptureBackend {
public:
    QStringList eingaenge() override { return {}; }
    bool pruefen(int, int, QString& error) override;
    std::unique_ptr<SampleSource> oeffnen(int, int, int, QString& error) override;
    static QString fehlertext();
};

// PortAudio over its ALSA host API (which reaches PulseAudio and PipeWire through their
// ALSA plug-ins).
class PortAudioBackend : public CaptureBackend {
public:
    PortAudioBackend();
    ~PortAudioBackend() override;
    QStringList eingaenge() override;
    bool pruefen(int device, int sampleRate, QString& error) override;
    std::unique_ptr<SampleSource> oeffnen(int device, int sampleRate, int framesPerRead,
                                          QString& error) override;

private:
    int paGeraet(int device, QString& error);
    bool m_bereit = false;
    QString m_initFehler;
};

std::unique_ptr<CaptureBackend> standardBackend();

} // namespace platform::audio
