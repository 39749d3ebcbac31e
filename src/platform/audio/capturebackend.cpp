/*
 * Captures microphone input through PortAudio's ALSA host API. PortAudioBackend shares one
 * PortAudio initialisation among its instances through a mutex-guarded use count, maps the
 * window's device ids (0 the default, then the ALSA inputs in list order) to PortAudio devices,
 * and opens mono float streams, trying the wanted rate before the device's own. PortAudioSource
 * reads fixed-size blocks by polling, replaces non-finite samples with zero and keeps an estimate
 * of the steady-clock time of sample 0, from which each sample's time is computed.
 * KeinGeraetBackend answers every call with the no-device message.
 */
#include "platform/audio/capturebackend.h"

#include <alsa/asoundlib.h>
#include <portaudio.h>

#include <QThread>

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>

namespace platform::audio {

namespace {

// Has the signature of ALSA's error handler and discards every message.
void alsaStill(const char*, int, const char*, int, const char*, ...) {}

std::mutex& paMutex()
{
    static std::mutex m;
    return m;
}
// Number of live backends that initialised PortAudio successfully; it is changed only under
// paMutex.
int& paNutzer()
{
    static int n = 0;
    return n;
}

QString paText(PaError e)
{
    QString t = QString::fromLocal8Bit(Pa_GetErrorText(e));
    // For host errors, PortAudio's generic text is extended with the host API's own message when
    // there is one.
    if (e == paUnanticipatedHostError) {
        const PaHostErrorInfo* h = Pa_GetLastHostErrorInfo();
        if (h && h->errorText && *h->errorText)
            t += QStringLiteral(": ") + QString::fromLocal8Bit(h->errorText);
    }
    return t;
}

// A negative result means the ALSA host API is not available; alsaEingaenge then lists nothing.
PaHostApiIndex alsaApi() { return Pa_HostApiTypeIdToHostApiIndex(paALSA); }

std::vector<PaDeviceIndex> alsaEingaenge()
{
    std::vector<PaDeviceIndex> r;
    const PaHostApiIndex api = alsaApi();
    if (api < 0)
        return r;
    const PaDeviceIndex n = Pa_GetDeviceCount();
    for (PaDeviceIndex i = 0; i < n; ++i) {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
        // Only ALSA devices with at least one input channel are kept, and their order here defines
        // device ids 1, 2 and so on.
        if (info && info->hostApi == api && info->maxInputChannels > 0)
            r.push_back(i);
    }
    return r;
}

// Blocking reads through polling, so that a device that stops delivering (unplugged, taken
// away by the sound server) ends the run with an error instead of hanging the worker.
class PortAudioSource : public SampleSource {
public:
    PortAudioSource(PaStream* s, int rate, double latency) : m_stream(s), m_rate(rate), m_latenz(latency) {}
    ~PortAudioSource() override
    {
        // Aborting discards the buffered input at once instead of waiting for it to drain.
        Pa_AbortStream(m_stream);
        Pa_CloseStream(m_stream);
    }
    int sampleRate() const override { return m_rate; }
    void beginnen() override
    {
        SampleSource::beginnen();
        m_gelesen = 0;
    }
    long lesen(float* buffer, long count, QString& error) override
    {
        const auto start = std::chrono::steady_clock::now();
        for (;;) {
            const long avail = Pa_GetStreamReadAvailable(m_stream);
            if (avail < 0) {
                error = QStringLiteral("The audio device failed: %1").arg(paText(PaError(avail)));
                return -1;
            }
            // Reading only once a whole block is buffered keeps Pa_ReadStream from blocking, so
            // the halt flag and the 2 s timeout are checked about every millisecond.
            if (avail >= count)
                break;
            if (angehalten())
                return 0;
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(2)) {
                error = QStringLiteral("The audio device stopped delivering sound.");
                return -1;
            }
            QThread::usleep(1000);
        }
        const PaError e = Pa_ReadStream(m_stream, buffer, static_cast<unsigned long>(count));
        // An input overflow means samples were lost, but the block is still used; only other
        // errors end the run.
        if (e != paNoError && e != paInputOverflowed) {
            error = QStringLiteral("The audio device failed: %1").arg(paText(e));
            return -1;
        }
        // A driver handing over garbage must not poison the analysis.
        for (long i = 0; i < count; ++i)
            if (!std::isfinite(buffer[i]))
                buffer[i] = 0.0f;
        m_gelesen += count;
        uhrNachfuehren();
        return count;
    }
    Zeitpunkt zeitVonSample(int64_t sample) const override
    {
        // Example: sample 44100 at 44100 Hz lies 1 000 000 000 ns after the origin.
        return m_ursprung + std::chrono::nanoseconds(sample * 1'000'000'000LL / m_rate);
    }

private:
    // The time of sample 0: the earliest "now minus what was read" over the last seconds, less
    // the input latency. The minimum drops the scheduling delay of each read; the window
    // follows a slow drift between the sound card's clock and the steady clock.
    void uhrNachfuehren()
    {
        const auto jetzt = std::chrono::steady_clock::now();
        // Example: after 4410 samples at 44100 Hz (100 ms), read at time T with 10 ms latency, the
        // candidate is T − 110 ms; a read scheduled 3 ms late gives T − 107 ms, which the minimum
        // passes over.
        const auto kandidat = jetzt - std::chrono::nanoseconds(m_gelesen * 1'000'000'000LL / m_rate)
                              - std::chrono::nanoseconds(static_cast<int64_t>(m_latenz * 1e9));
        m_fenster.push_back(kandidat);
        // 400 entries are 400 reads; with 128-sample blocks at 44100 Hz that is about 1.2 s of
        // sound.
        if (m_fenster.size() > 400)
            m_fenster.pop_front();
        m_ursprung = *std::min_element(m_fenster.begin(), m_fenster.end());
    }

    PaStream* m_stream;
    int m_rate;
    double m_latenz;
    int64_t m_gelesen = 0;
    std::deque<Zeitpunkt> m_fenster;
    Zeitpunkt m_ursprung{};
};

} // namespace

QString KeinGeraetBackend::fehlertext()
{
    return QStringLiteral("No audio input device found. Connect a microphone and choose it in the list.");
}

bool KeinGeraetBackend::pruefen(int, int, QString& error)
{
    error = fehlertext();
    return false;
}

std::unique_ptr<SampleSource> KeinGeraetBackend::oeffnen(int, int, int, QString& error)
{
    error = fehlertext();
    return nullptr;
}

PortAudioBackend::PortAudioBackend()
{
    std::lock_guard<std::mutex> lock(paMutex());
    // Only the first backend initialises PortAudio; later ones just add to the count.
    if (paNutzer() == 0) {
        // ALSA reports every missing card and plug-in on stderr while PortAudio probes; the
        // process-wide handler is put back afterwards for the other ALSA users.
        snd_lib_error_set_handler(alsaStill);
        const PaError e = Pa_Initialize();
        snd_lib_error_set_handler(nullptr);
        // On failure the count is not raised and m_bereit stays false, so this instance's
        // destructor does not call Pa_Terminate.
        if (e != paNoError) {
            m_initFehler = QStringLiteral("The audio system could not be started: %1").arg(paText(e));
            return;
        }
    }
    ++paNutzer();
    m_bereit = true;
}

PortAudioBackend::~PortAudioBackend()
{
    std::lock_guard<std::mutex> lock(paMutex());
    // The last ready backend to be destroyed terminates PortAudio.
    if (m_bereit && --paNutzer() == 0)
        Pa_Terminate();
}

QStringList PortAudioBackend::eingaenge()
{
    QStringList r;
    if (!m_bereit)
        return r;
    for (PaDeviceIndex i : alsaEingaenge())
        r << QString::fromLocal8Bit(Pa_GetDeviceInfo(i)->name);
    return r;
}

int PortAudioBackend::paGeraet(int device, QString& error)
{
    if (!m_bereit) {
        error = m_initFehler;
        return paNoDevice;
    }
    const auto liste = alsaEingaenge();
    // Id 0 takes ALSA's default input, and falls back to the first listed input when ALSA names
    // none.
    if (device == 0) {
        const PaHostApiIndex api = alsaApi();
        const PaHostApiInfo* info = api >= 0 ? Pa_GetHostApiInfo(api) : nullptr;
        PaDeviceIndex d = info ? info->defaultInputDevice : paNoDevice;
        if (d == paNoDevice && !liste.empty())
            d = liste.front();
        if (d == paNoDevice)
            error = KeinGeraetBackend::fehlertext();
        return d;
    }
    // Ids beyond the list fail; with no inputs at all, the general no-device message is given
    // instead.
    if (device < 0 || device > static_cast<int>(liste.size())) {
        error = liste.empty() ? KeinGeraetBackend::fehlertext()
                              : QStringLiteral("There is no audio input number %1.").arg(device);
        return paNoDevice;
    }
    return liste[static_cast<std::size_t>(device - 1)];
}

bool PortAudioBackend::pruefen(int device, int sampleRate, QString& error)
{
    const PaDeviceIndex d = paGeraet(device, error);
    if (d == paNoDevice)
        return false;
    PaStreamParameters in{};
    in.device = d;
    in.channelCount = 1;
    in.sampleFormat = paFloat32;
    in.suggestedLatency = Pa_GetDeviceInfo(d)->defaultLowInputLatency;
    // As when opening: the wanted rate, else the device's own.
    PaError e = Pa_IsFormatSupported(&in, nullptr, sampleRate);
    if (e != paFormatIsSupported)
        e = Pa_IsFormatSupported(&in, nullptr, Pa_GetDeviceInfo(d)->defaultSampleRate);
    if (e != paFormatIsSupported) {
        error = QStringLiteral("The audio input \"%1\" cannot record: %2")
                    .arg(QString::fromLocal8Bit(Pa_GetDeviceInfo(d)->name), paText(e));
        return false;
    }
    return true;
}

std::unique_ptr<SampleSource> PortAudioBackend::oeffnen(int device, int sampleRate, int framesPerRead,
                                                        QString& error)
{
    const PaDeviceIndex d = paGeraet(device, error);
    if (d == paNoDevice)
        return nullptr;
    const PaDeviceInfo* info = Pa_GetDeviceInfo(d);
    PaStreamParameters in{};
    in.device = d;
    in.channelCount = 1;
    in.sampleFormat = paFloat32;
    in.suggestedLatency = info->defaultLowInputLatency;
    // The wanted rate first, then the device's own.
    for (double rate : {static_cast<double>(sampleRate), info->defaultSampleRate}) {
        PaStream* s = nullptr;
        // framesPerRead, the hop size, becomes the stream's buffer size, matching the blocks the
        // worker asks lesen for.
        PaError e = Pa_OpenStream(&s, &in, nullptr, rate, static_cast<unsigned long>(framesPerRead),
                                  paClipOff, nullptr, nullptr);
        if (e == paNoError) {
            e = Pa_StartStream(s);
            if (e == paNoError) {
                const PaStreamInfo* si = Pa_GetStreamInfo(s);
                // The source reports the rate that was actually opened, which may be the device's
                // own; the worker times its events with this rate, not with the settings.
                return std::make_unique<PortAudioSource>(s, static_cast<int>(rate),
                                                         si ? si->inputLatency : 0.0);
            }
            // A stream that opened but would not start is closed before the next rate is tried.
            Pa_CloseStream(s);
        }
        error = QStringLiteral("The audio input \"%1\" cannot be opened: %2")
                    .arg(QString::fromLocal8Bit(info->name), paText(e));
    }
    return nullptr;
}

std::unique_ptr<CaptureBackend> standardBackend() { return std::make_unique<PortAudioBackend>(); }

} // namespace platform::audio
