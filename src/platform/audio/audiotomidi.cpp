#include "platform/audio/audiotomidi.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaObject>
#include <QThread>

#include <vector>

namespace platform::audio {

namespace {
const int kZeitpunktTyp = qRegisterMetaType<std::chrono::steady_clock::time_point>(
    "std::chrono::steady_clock::time_point");
}

AudioToMidi::AudioToMidi(std::unique_ptr<CaptureBackend> backend, QObject* parent)
    : QObject(parent), backend_(backend ? std::move(backend) : std::make_unique<KeinGeraetBackend>())
{
    (void)kZeitpunktTyp;
    workerSettings_ = settings_;
}

AudioToMidi::~AudioToMidi() { workerBeenden(); }

int AudioToMidi::GetWaveDeviceCount() { return 1 + static_cast<int>(backend_->eingaenge().size()); }

QString AudioToMidi::WaveDeviceToName(int deviceId)
{
    if (deviceId == 0)
        return backend_->standardName();
    const QStringList l = backend_->eingaenge();
    if (deviceId < 0 || deviceId > l.size())
        return QString();
    return l.at(deviceId - 1);
}

std::unique_ptr<SampleSource> AudioToMidi::quelleOeffnen(int device, QString& error)
{
    if (fabrik_)
        return fabrik_(error);
    return backend_->oeffnen(device, settings_.sampleRate, settings_.hopSize, error);
}

void AudioToMidi::setCurrentWaveDevice(int deviceId)
{
    QString error;
    if (deviceId < 0 || deviceId >= GetWaveDeviceCount()) {
        fehler_ = QStringLiteral("There is no audio input number %1.").arg(deviceId);
        return;
    }
    if (deviceId == geraet_) {
        fehler_.clear();  // the device in use: nothing changes
        return;
    }
    if (!laeuft_) {
        if (!fabrik_ && !backend_->pruefen(deviceId, settings_.sampleRate, error)) {
            fehler_ = error;
            return;
        }
        geraet_ = deviceId;
        fehler_.clear();
        return;
    }
    // Running: move the run to the new device, or back to the old one when that fails.
    const int alt = geraet_;
    Stop();
    geraet_ = deviceId;
    if (Start()) {
        fehler_.clear();
        return;
    }
    const QString grund = fehler_;
    geraet_ = alt;
    Start();
    fehler_ = grund;
}

bool AudioToMidi::LoadSettings(const QString& filePath)
{
    AudioSettings neu;
    QString error;
    if (!AudioSettings::laden(filePath, neu, error)) {
        fehler_ = error;
        return false;
    }
    settings_ = neu;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        workerSettings_ = neu;
    }
    ++settingsGeneration_;
    return true;
}

void AudioToMidi::SelectAlgorithm(int algorithm)
{
    if (algorithm == 0)
        algorithmus_ = Algorithmus::Tonhoehe;
    else if (algorithm == 1)
        algorithmus_ = Algorithmus::Einsatz;
}

void AudioToMidi::setQuelle(QuellenFabrik fabrik) { fabrik_ = std::move(fabrik); }

bool AudioToMidi::Start()
{
    if (laeuft_)
        return true;
    workerBeenden();
    QString error;
    auto quelle = quelleOeffnen(geraet_, error);
    if (!quelle) {
        fehler_ = error.isEmpty() ? KeinGeraetBackend::fehlertext() : error;
        return false;
    }
    ++lauf_;
    laufFertig_ = false;
    laeuft_ = true;
    halt_ = std::make_shared<std::atomic<bool>>(false);
    worker_ = std::thread(&AudioToMidi::arbeiten, this, halt_, std::move(quelle), lauf_);
    return true;
}

void AudioToMidi::Stop()
{
    workerBeenden();
    laeuft_ = false;
    ++lauf_;  // whatever of the old run is still queued is dropped
}

void AudioToMidi::workerBeenden()
{
    if (halt_)
        *halt_ = true;
    if (worker_.joinable())
        worker_.join();
}

bool AudioToMidi::warteAufEnde(int timeoutMs)
{
    QDeadlineTimer frist(timeoutMs);
    while (!laufFertig_ && !frist.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return laufFertig_;
}

void AudioToMidi::ereignisMelden(uint64_t lauf, const NotenEreignis& e, int rate, Zeitpunkt zeit)
{
    const int ms = static_cast<int>(e.sample * 1000 / rate);
    QMetaObject::invokeMethod(
        this,
        [this, lauf, e, ms, zeit] {
            if (lauf != lauf_)
                return;
            if (e.an)
                emit OnNoteOn(e.note, ms, zeit, e.pegelDb);
            else
                emit OnNoteOff(e.note, ms, zeit);
        },
        Qt::QueuedConnection);
}

void AudioToMidi::laufEnde(uint64_t lauf, bool fehler, const QString& text)
{
    QMetaObject::invokeMethod(
        this,
        [this, lauf, fehler, text] {
            if (lauf != lauf_)
                return;
            laeuft_ = false;
            laufFertig_ = true;
            if (fehler) {
                fehler_ = text;
                emit geraetFehler(text);
            } else {
                emit beendet();
            }
        },
        Qt::QueuedConnection);
}

// The worker: read a hop, analyse it, post what was found.
void AudioToMidi::arbeiten(std::shared_ptr<std::atomic<bool>> halt, std::unique_ptr<SampleSource> quelle,
                           uint64_t lauf)
{
    AudioSettings s;
    uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        s = workerSettings_;
        generation = settingsGeneration_;
    }
    const int rate = quelle->sampleRate();
    Algorithmus algo = algorithmus_;
    auto detektor = std::make_unique<NoteDetector>(s, algo, rate);
    int64_t basis = 0;  // stream position where the current detector began
    std::vector<float> puffer(static_cast<std::size_t>(s.hopSize));
    std::vector<NotenEreignis> ereignisse;
    auto melden = [&] {
        for (NotenEreignis e : ereignisse) {
            e.sample += basis;
            ereignisMelden(lauf, e, rate, quelle->zeitVonSample(e.sample));
        }
        ereignisse.clear();
    };
    quelle->setHalt(halt.get());
    quelle->beginnen();
    QString error;
    while (!*halt) {
        // A new algorithm or new settings: end what sounds and go on with a fresh detector.
        if (algo != algorithmus_ || generation != settingsGeneration_) {
            detektor->abschliessen(ereignisse);
            melden();
            basis += detektor->position();
            {
                std::lock_guard<std::mutex> lock(mutex_);
                s = workerSettings_;
                generation = settingsGeneration_;
            }
            algo = algorithmus_;
            detektor = std::make_unique<NoteDetector>(s, algo, rate);
            puffer.resize(static_cast<std::size_t>(s.hopSize));
        }
        const long n = quelle->lesen(puffer.data(), static_cast<long>(puffer.size()), error);
        if (n < 0) {
            detektor->abschliessen(ereignisse);
            melden();
            laufEnde(lauf, true, error);
            return;
        }
        if (n == 0) {
            if (*halt)
                return;  // stopped while waiting for the device
            detektor->abschliessen(ereignisse);
            melden();
            laufEnde(lauf, false, QString());
            return;
        }
        detektor->verarbeiten(puffer.data(), static_cast<std::size_t>(n), ereignisse);
        melden();
    }
}

} // namespace platform::audio
