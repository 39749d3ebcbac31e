#pragma once
// The microphone recogniser as the microphone window sees it: capture devices (0 = the default
// input), settings file, start and stop, onset or pitch algorithm, and note events. Recording and
// analysis run on one worker thread; the note events are delivered on the thread that owns this
// object (the user-interface thread) through queued calls, each with the steady-clock time at
// which the note was heard and its milliseconds since the start of the run.
#include "platform/audio/audiosettings.h"
#include "platform/audio/capturebackend.h"
#include "platform/audio/notedetector.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace platform::audio {

class AudioToMidi : public QObject {
    Q_OBJECT
public:
    using Zeitpunkt = std::chrono::steady_clock::time_point;
    // Gives the source of a run when it is not a capture device (tests, benchmarks, files).
    using QuellenFabrik = std::function<std::unique_ptr<SampleSource>(QString& error)>;

    explicit AudioToMidi(std::unique_ptr<CaptureBackend> backend = standardBackend(),
                         QObject* parent = nullptr);
    ~AudioToMidi() override;

    // Devices: count includes entry 0, the default input.
    int GetWaveDeviceCount();
    QString WaveDeviceToName(int deviceId);
    int CurrentWaveDevice() const { return m_geraet; }
    // A device that cannot record keeps the old one and sets the error text; success (and
    // choosing the device in use) clears it.
    // While running, the run moves to the new device (or stays on the old one).
    void setCurrentWaveDevice(int deviceId);

    QString GetLastErrorText() const { return m_fehler; }

    // Reads and checks the file; the old settings stay when it is refused. Takes effect at once,
    // also while running.
    bool LoadSettings(const QString& filePath);
    const AudioSettings& settings() const { return m_settings; }

    bool Start();
    void Stop();
    bool IsStarted() const { return m_laeuft; }

    // 0 pitch recogniser, 1 onset detector (other values are ignored). Takes effect at once.
    void SelectAlgorithm(int algorithm);
    int algorithm() const { return static_cast<int>(m_algorithmus.load()); }

    // Instead of the capture device, the next runs read from this source (nullptr: device again).
    void setQuelle(QuellenFabrik fabrik);

    // For tests: waits (processing events) until a finite source has been read to its end and
    // every event of the run has been delivered, or the timeout passes.
    bool warteAufEnde(int timeoutMs);

signals:
    // pegelDb: the onset's level (loudest hop from the onset up to its detection).
    void OnNoteOn(int note, int mlscTime, std::chrono::steady_clock::time_point zeit, double pegelDb);
    void OnNoteOff(int note, int mlscTime, std::chrono::steady_clock::time_point zeit);
    // The run ended by itself: a finite source was read to its end.
    void beendet();
    // The run ended because the device failed (GetLastErrorText tells why).
    void geraetFehler(const QString& text);

private:
    void arbeiten(std::shared_ptr<std::atomic<bool>> halt, std::unique_ptr<SampleSource> quelle,
                  uint64_t lauf);
    void ereignisMelden(uint64_t lauf, const NotenEreignis& e, int rate, Zeitpunkt zeit);
    void laufEnde(uint64_t lauf, bool fehler, const QString& text);
    std::unique_ptr<SampleSource> quelleOeffnen(int device, QString& error);
    void workerBeenden();

    std::unique_ptr<CaptureBackend> m_backend;
    QuellenFabrik m_fabrik;
    int m_geraet = 0;
    QString m_fehler;
    AudioSettings m_settings;
    std::atomic<Algorithmus> m_algorithmus{Algorithmus::Einsatz};

    // Settings handed to the worker; it rebuilds its detector when the generation changes.
    std::mutex m_mutex;
    AudioSettings m_workerSettings;
    std::atomic<uint64_t> m_settingsGeneration{0};

    bool m_laeuft = false;
    uint64_t m_lauf = 0;  // events of earlier runs are dropped on arrival
    bool m_laufFertig = false;
    std::thread m_worker;
    std::shared_ptr<std::atomic<bool>> m_halt;
};

} // namespace platform::audio
