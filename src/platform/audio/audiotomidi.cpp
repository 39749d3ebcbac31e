/*
 * Runs capture and analysis of each run on one worker thread and carries the note events back to
 * the owning thread. Start opens a source, raises the run number and starts arbeiten; Stop joins
 * the worker and raises the run number again, so events of the old run that are still queued are
 * dropped by the lambdas that compare it. Settings reach the worker through a mutex-guarded copy
 * with a generation counter, and the algorithm through an atomic. Between hops the worker swaps in
 * a fresh detector when either has changed.
 */
#include "platform/audio/audiotomidi.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaObject>
#include <QThread>

#include <vector>

namespace platform::audio {

namespace {
// Registering the time point type lets OnNoteOn and OnNoteOff carry it through queued connections.
const int kZeitpunktTyp = qRegisterMetaType<std::chrono::steady_clock::time_point>(
    "std::chrono::steady_clock::time_point");
}

AudioToMidi::AudioToMidi(std::unique_ptr<CaptureBackend> backend, QObject* parent)
    : QObject(parent), m_backend(backend ? std::move(backend) : std::make_unique<KeinGeraetBackend>())
{
    (void)kZeitpunktTyp;
    m_workerSettings = m_settings;
}

AudioToMidi::~AudioToMidi() { workerBeenden(); }

// Example: with two inputs listed the count is 3; id 0 is the default, and ids 1 and 2 map to list
// entries 0 and 1.
int AudioToMidi::GetWaveDeviceCount() { return 1 + static_cast<int>(m_backend->eingaenge().size()); }

QString AudioToMidi::WaveDeviceToName(int deviceId)
{
    if (deviceId == 0)
        return m_backend->standardName();
    const QStringList l = m_backend->eingaenge();
    if (deviceId < 0 || deviceId > l.size())
        return QString();
    return l.at(deviceId - 1);
}

std::unique_ptr<SampleSource> AudioToMidi::quelleOeffnen(int device, QString& error)
{
    if (m_fabrik)
        return m_fabrik(error);
    return m_backend->oeffnen(device, m_settings.sampleRate, m_settings.hopSize, error);
}

void AudioToMidi::setCurrentWaveDevice(int deviceId)
{
    QString error;
    if (deviceId < 0 || deviceId >= GetWaveDeviceCount()) {
        m_fehler = QStringLiteral("There is no audio input number %1.").arg(deviceId);
        return;
    }
    if (deviceId == m_geraet) {
        m_fehler.clear();  // the device in use: nothing changes
        return;
    }
    if (!m_laeuft) {
        // With a factory set, the device is not probed, because quelleOeffnen takes the factory
        // instead.
        if (!m_fabrik && !m_backend->pruefen(deviceId, m_settings.sampleRate, error)) {
            m_fehler = error;
            return;
        }
        m_geraet = deviceId;
        m_fehler.clear();
        return;
    }
    // Running: move the run to the new device, or back to the old one when that fails.
    const int alt = m_geraet;
    Stop();
    m_geraet = deviceId;
    if (Start()) {
        m_fehler.clear();
        return;
    }
    // The reason of the failed Start is saved, because the fallback Start may overwrite m_fehler.
    const QString grund = m_fehler;
    m_geraet = alt;
    Start();
    m_fehler = grund;
}

bool AudioToMidi::LoadSettings(const QString& filePath)
{
    AudioSettings neu;
    QString error;
    if (!AudioSettings::laden(filePath, neu, error)) {
        m_fehler = error;
        return false;
    }
    m_settings = neu;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The generation is raised only after this copy, so a worker that sees the new generation
        // finds the new settings under the same mutex.
        m_workerSettings = neu;
    }
    ++m_settingsGeneration;
    return true;
}

void AudioToMidi::SelectAlgorithm(int algorithm)
{
    if (algorithm == 0)
        m_algorithmus = Algorithmus::Tonhoehe;
    else if (algorithm == 1)
        m_algorithmus = Algorithmus::Einsatz;
}

void AudioToMidi::setQuelle(QuellenFabrik fabrik) { m_fabrik = std::move(fabrik); }

bool AudioToMidi::Start()
{
    if (m_laeuft)
        return true;
    // Joins a worker left from a run that ended by itself, whose thread is still joinable.
    workerBeenden();
    QString error;
    auto quelle = quelleOeffnen(m_geraet, error);
    if (!quelle) {
        m_fehler = error.isEmpty() ? KeinGeraetBackend::fehlertext() : error;
        return false;
    }
    // A fresh halt flag for each run leaves the previous run's flag set.
    ++m_lauf;
    m_laufFertig = false;
    m_laeuft = true;
    m_halt = std::make_shared<std::atomic<bool>>(false);
    m_worker = std::thread(&AudioToMidi::arbeiten, this, m_halt, std::move(quelle), m_lauf);
    return true;
}

void AudioToMidi::Stop()
{
    workerBeenden();
    m_laeuft = false;
    ++m_lauf;  // whatever of the old run is still queued is dropped
}

void AudioToMidi::workerBeenden()
{
    if (m_halt)
        *m_halt = true;
    if (m_worker.joinable())
        m_worker.join();
}

bool AudioToMidi::warteAufEnde(int timeoutMs)
{
    QDeadlineTimer frist(timeoutMs);
    while (!m_laufFertig && !frist.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return m_laufFertig;
}

void AudioToMidi::ereignisMelden(uint64_t lauf, const NotenEreignis& e, int rate, Zeitpunkt zeit)
{
    // Example: sample 22050 at 44100 Hz gives 22050000 / 44100 = 500 ms.
    const int ms = static_cast<int>(e.sample * 1000 / rate);
    QMetaObject::invokeMethod(
        this,
        [this, lauf, e, ms, zeit] {
            // This runs on the owning thread; an event of a run that has since been stopped or
            // replaced is dropped here.
            if (lauf != m_lauf)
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
            if (lauf != m_lauf)
                return;
            // Only the current run marks itself finished, which is the flag warteAufEnde polls
            // for.
            m_laeuft = false;
            m_laufFertig = true;
            if (fehler) {
                m_fehler = text;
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
        std::lock_guard<std::mutex> lock(m_mutex);
        s = m_workerSettings;
        generation = m_settingsGeneration;
    }
    const int rate = quelle->sampleRate();
    Algorithmus algo = m_algorithmus;
    auto detektor = std::make_unique<NoteDetector>(s, algo, rate);
    int64_t basis = 0;  // stream position where the current detector began
    std::vector<float> puffer(static_cast<std::size_t>(s.hopSize));
    std::vector<NotenEreignis> ereignisse;
    auto melden = [&] {
        for (NotenEreignis e : ereignisse) {
            // Each detector counts samples from its own start; adding basis turns that into a
            // position in the whole stream, so times stay continuous across detector swaps.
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
        if (algo != m_algorithmus || generation != m_settingsGeneration) {
            // The old detector's final events are reported and its sample count is added to basis
            // before it is replaced.
            detektor->abschliessen(ereignisse);
            melden();
            basis += detektor->position();
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                s = m_workerSettings;
                generation = m_settingsGeneration;
            }
            algo = m_algorithmus;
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
            // Halted: nothing is reported, since Stop has already advanced the run number.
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
