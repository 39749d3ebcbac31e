// The microphone recogniser end to end: generated recordings through the same worker loop a
// capture device uses, settings files, devices and failures.
#include "../audio_attrappen.h"

#include "platform/audio/audiotomidi.h"
#include "platform/audio/klangmuster.h"
#include "platform/audio/wavdatei.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace platform::audio;

namespace {

// Sample rate of every generated recording and the divisor for turning sample positions into ms:
// 22050 samples are 500 ms.
constexpr int kRate = 44100;

// One received event: an is true for a note-on, ms is the stream time the layer reports and zeit
// the steady-clock time it attaches.
struct Note {
    bool an;
    int note;
    int ms;
    std::chrono::steady_clock::time_point zeit;
};

// Collects the layer's events in arrival order.
struct Mitschnitt {
    std::vector<Note> noten;
    // Connect before Start so no event of the run is missed. The test for stopped runs shows the
    // events waiting in the queue until posted events are sent, so noten fills as the test's
    // thread processes events. The note-on's last argument is not kept.
    explicit Mitschnitt(AudioToMidi& a)
    {
        QObject::connect(&a, &AudioToMidi::OnNoteOn, [this](int n, int ms, auto z, double) { noten.push_back({true, n, ms, z}); });
        QObject::connect(&a, &AudioToMidi::OnNoteOff, [this](int n, int ms, auto z) { noten.push_back({false, n, ms, z}); });
    }
};

// At 44100 Hz the claps fall at 500, 850, 1250, 1500, 2000, 2300, 2750 and 3250 ms; the gaps run
// from 250 to 500 ms, and 750 ms of the four-second recording follow the last clap.
std::vector<int64_t> klatschPositionen()
{
    // Uneven gaps, none shorter than the recogniser's minimum interval.
    return {22050, 37485, 55125, 66150, 88200, 101430, 121275, 143325};
}

// Four seconds at the given noise level in dB, with claps alternating between -6 and -14 dB, so
// every quiet clap follows a loud one.
std::vector<float> klatschAufnahme(double rauschenDb)
{
    std::vector<Klangereignis> ev;
    double pegel = -6.0;
    for (int64_t p : klatschPositionen()) {
        ev.push_back({p, Klangart::Klatschen, pegel});
        pegel = pegel == -6.0 ? -14.0 : -6.0;
    }
    return klangErzeugen(kRate, kRate * 4, ev, rauschenDb, 7);
}

// An ASSERT in this void helper returns only from the helper, so a failed open records a failure
// while the calling test goes on.
void schreiben(const QString& path, const QByteArray& inhalt)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
}

} // namespace

// The same claps once nearly silent (-70 dB noise) and once with audible noise (-45 dB); each run
// must give exactly one on/off pair per clap, in order.
TEST(AudioToMidiLayer, ClapWavGivesOnOffPairsAtTheClapsWithinTwoHops)
{
    for (double rauschen : {-70.0, -45.0}) {
        SCOPED_TRACE(rauschen);
        QTemporaryDir dir;
        const QString wav = dir.filePath(QStringLiteral("claps.wav"));
        ASSERT_TRUE(wavSchreiben(wav, klatschAufnahme(rauschen), kRate));

        AudioToMidi a(std::make_unique<KeinGeraetBackend>());
        a.SelectAlgorithm(1);
        // The factory stands in for a capture device: on failure it fills error and returns null,
        // handing the file's own error text back.
        a.setQuelle([wav](QString& error) -> std::unique_ptr<SampleSource> {
            auto q = std::make_unique<WavFileSource>(wav);
            if (!q->ok()) {
                error = q->error();
                return nullptr;
            }
            return q;
        });
        Mitschnitt m(a);
        ASSERT_TRUE(a.Start()) << a.GetLastErrorText().toStdString();
        EXPECT_TRUE(a.IsStarted());
        // Waits up to 20 s; a file source ends at its last sample, after which the layer is no
        // longer started.
        ASSERT_TRUE(a.warteAufEnde(20000));
        EXPECT_FALSE(a.IsStarted());

        const auto klatscher = klatschPositionen();
        ASSERT_EQ(m.noten.size(), 2 * klatscher.size());
        // The complex-domain onset function places a start within two hops of the clap.
        const double hopMs = 1000.0 * a.settings().hopSize / kRate;
        for (std::size_t i = 0; i < klatscher.size(); ++i) {
            const Note& an = m.noten[2 * i];
            const Note& aus = m.noten[2 * i + 1];
            const double soll = 1000.0 * klatscher[i] / kRate;
            EXPECT_TRUE(an.an);
            EXPECT_EQ(an.note, 60);
            EXPECT_NEAR(an.ms, soll, 2 * hopMs + 1.0) << "clap " << i;
            EXPECT_FALSE(aus.an);
            EXPECT_GT(aus.ms, an.ms);
            EXPECT_LE(aus.ms - an.ms, a.settings().maxNoteMs);
            // The steady times keep the sample distances.
            const auto abstand = std::chrono::duration_cast<std::chrono::milliseconds>(an.zeit - m.noten[0].zeit);
            EXPECT_NEAR(static_cast<double>(abstand.count()), an.ms - m.noten[0].ms, 1.0);
        }
    }
}

// Tones starting at 0.5, 1.5 and 2.5 s in a 3.5 s buffer with -80 dB noise must give three on/off
// pairs with the nearest note numbers, each start within 40 ms.
TEST(AudioToMidiLayer, PitchAlgorithmReportsTheSungNote)
{
    // 220 Hz is note 57, 440 Hz note 69, 130.8 Hz note 48 (a low voice).
    const std::vector<Klangereignis> ev{{kRate / 2, Klangart::Ton, -10.0, 220.0},
                                        {kRate * 3 / 2, Klangart::Ton, -10.0, 440.0},
                                        {kRate * 5 / 2, Klangart::Ton, -10.0, 130.81}};
    AudioToMidi a(std::make_unique<KeinGeraetBackend>());
    a.SelectAlgorithm(0);
    // ev is declared before a, so the vector this factory references outlives the layer that calls
    // it.
    a.setQuelle([&](QString&) {
        return std::make_unique<BufferSource>(klangErzeugen(kRate, kRate * 7 / 2, ev, -80.0, 3), kRate);
    });
    Mitschnitt m(a);
    ASSERT_TRUE(a.Start());
    ASSERT_TRUE(a.warteAufEnde(20000));
    ASSERT_EQ(m.noten.size(), 6u);
    EXPECT_TRUE(m.noten[0].an);
    EXPECT_EQ(m.noten[0].note, 57);
    EXPECT_NEAR(m.noten[0].ms, 500, 40);
    EXPECT_FALSE(m.noten[1].an);
    EXPECT_TRUE(m.noten[2].an);
    EXPECT_EQ(m.noten[2].note, 69);
    EXPECT_NEAR(m.noten[2].ms, 1500, 40);
    EXPECT_FALSE(m.noten[3].an);
    EXPECT_EQ(m.noten[4].note, 48);
    EXPECT_NEAR(m.noten[4].ms, 2500, 40);
    EXPECT_FALSE(m.noten[5].an);
    EXPECT_LT(m.noten[5].ms, 2900);  // ends with the tone, not at the end of the recording
}

// ALSA's file plugin over its null device serves as a capture device that plays a recording;
// PortAudio's ALSA host API, the worker and the detector then run as with a microphone. The
// null device is not paced, so only the stream times are compared.
TEST(AudioToMidiLayer, ClapsRecordedThroughPortAudioAndAlsaArriveAtTheirTimes)
{
    const QString systemConf = QStringLiteral("/usr/share/alsa/alsa.conf");
    if (!QFile::exists(systemConf))
        GTEST_SKIP() << "no ALSA configuration on this machine";
    QTemporaryDir dir;
    const auto samples = klatschAufnahme(-70.0);
    QFile raw(dir.filePath(QStringLiteral("claps.raw")));
    ASSERT_TRUE(raw.open(QIODevice::WriteOnly));
    raw.write(reinterpret_cast<const char*>(samples.data()), static_cast<qint64>(samples.size() * sizeof(float)));
    raw.close();
    const QString conf = dir.filePath(QStringLiteral("asound.conf"));
    QFile c(conf);
    ASSERT_TRUE(c.open(QIODevice::WriteOnly));
    // The <%1> line includes the system configuration first, so its devices, among them null, stay
    // defined beside velmarind_test_mic, which captures from the raw file of headerless native
    // floats.
    c.write(QStringLiteral("<%1>\npcm.velmarind_test_mic {\n type file\n slave.pcm \"null\"\n file \"/dev/null\"\n"
                           " infile \"%2\"\n format \"raw\"\n}\n")
                .arg(systemConf, raw.fileName())
                .toUtf8());
    c.close();
    // Both the value and whether it was set are kept, because qgetenv gives an empty array for an
    // unset variable as well as for an empty one.
    const QByteArray alt = qgetenv("ALSA_CONFIG_PATH");
    const bool hatteAlt = qEnvironmentVariableIsSet("ALSA_CONFIG_PATH");
    qputenv("ALSA_CONFIG_PATH", conf.toUtf8());
    // Restores the variable on every way out of the test, including failed ASSERTs and the skip
    // below.
    struct Zurueck {
        QByteArray wert;
        bool gesetzt;
        ~Zurueck()
        {
            if (gesetzt)
                qputenv("ALSA_CONFIG_PATH", wert);
            else
                qunsetenv("ALSA_CONFIG_PATH");
        }
    } zurueck{alt, hatteAlt};

    // Built only after the variable is set, so the device list read through PortAudio comes from
    // the test configuration.
    AudioToMidi a;
    int geraet = -1;
    // Index 0 is the default entry, so the search starts at 1; the last matching index is kept.
    for (int i = 1; i < a.GetWaveDeviceCount(); ++i)
        if (a.WaveDeviceToName(i) == QStringLiteral("velmarind_test_mic"))
            geraet = i;
    if (geraet < 0)
        GTEST_SKIP() << "PortAudio does not list ALSA's configured devices here";
    a.setCurrentWaveDevice(geraet);
    ASSERT_EQ(a.CurrentWaveDevice(), geraet) << a.GetLastErrorText().toStdString();
    Mitschnitt m(a);
    ASSERT_TRUE(a.Start()) << a.GetLastErrorText().toStdString();
    const auto klatscher = klatschPositionen();
    QDeadlineTimer frist(20000);
    // Pumps the event loop in 20 ms slices until all 16 events arrive or 20 s pass.
    while (m.noten.size() < 2 * klatscher.size() && !frist.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    a.Stop();
    // At least 16, since one slice may deliver more than the missing ones; only the first 16 are
    // checked.
    ASSERT_GE(m.noten.size(), 2 * klatscher.size());
    const double hopMs = 1000.0 * a.settings().hopSize / kRate;
    for (std::size_t i = 0; i < klatscher.size(); ++i) {
        EXPECT_TRUE(m.noten[2 * i].an);
        EXPECT_NEAR(m.noten[2 * i].ms, 1000.0 * klatscher[i] / kRate, 2 * hopMs + 1.0) << "clap " << i;
        EXPECT_FALSE(m.noten[2 * i + 1].an);
    }
}

TEST(AudioToMidiLayer, WithoutAnyDeviceStartFailsWithAClearText)
{
    AudioToMidi a(std::make_unique<KeinGeraetBackend>());
    EXPECT_EQ(a.GetWaveDeviceCount(), 1);
    EXPECT_FALSE(a.WaveDeviceToName(0).isEmpty());
    EXPECT_FALSE(a.Start());
    EXPECT_FALSE(a.IsStarted());
    EXPECT_EQ(a.GetLastErrorText(), KeinGeraetBackend::fehlertext());
}

TEST(AudioToMidiLayer, PortAudioOnThisMachineNeitherCrashesNorFailsSilently)
{
    // Whatever inputs this machine has, through PortAudio itself: each one (and the default)
    // either records or is refused with a reason; a machine without inputs gets the plain
    // no-device text, not a failure of the audio system; a number past the list is refused.
    PortAudioBackend backend;
    const QStringList namen = backend.eingaenge();
    RecordProperty("inputs", static_cast<int>(namen.size()));
    for (const QString& n : namen)
        EXPECT_FALSE(n.isEmpty());
    int aufgenommen = 0;
    // Indices 0 to namen.size() are the default plus each input; the check and the open both run
    // for every one, and either refusal must come with a text.
    for (int geraet = 0; geraet <= namen.size(); ++geraet) {
        QString pruefFehler, oeffnenFehler;
        const bool geprueft = backend.pruefen(geraet, kRate, pruefFehler);
        auto quelle = backend.oeffnen(geraet, kRate, 128, oeffnenFehler);
        if (!geprueft)
            EXPECT_FALSE(pruefFehler.isEmpty()) << "input " << geraet << " refused without a reason";
        if (!quelle) {
            EXPECT_FALSE(oeffnenFehler.isEmpty()) << "input " << geraet << " not opened, without a reason";
            if (namen.isEmpty())
                EXPECT_EQ(oeffnenFehler.toStdString(), KeinGeraetBackend::fehlertext().toStdString());
            continue;
        }
        // An input that opens delivers sound (or ends, when stopped, instead of hanging).
        EXPECT_GT(quelle->sampleRate(), 0);
        // A read may block waiting for sound; the waker sets halt after two seconds to release it.
        // join waits out the whole sleep, so each opened input adds about two seconds.
        std::atomic<bool> halt{false};
        quelle->setHalt(&halt);
        quelle->beginnen();
        std::thread wecker([&halt] {
            std::this_thread::sleep_for(std::chrono::seconds(2));
            halt = true;
        });
        std::vector<float> puffer(128);
        QString lesFehler;
        const long n = quelle->lesen(puffer.data(), 128, lesFehler);
        halt = true;
        wecker.join();
        EXPECT_TRUE(n > 0 || !lesFehler.isEmpty()) << "input " << geraet << " delivered nothing and said nothing";
        aufgenommen += n > 0 ? 1 : 0;
    }
    RecordProperty("recorded", aufgenommen);
    QString fehler;
    EXPECT_FALSE(backend.pruefen(static_cast<int>(namen.size()) + 1, kRate, fehler));
    EXPECT_FALSE(fehler.isEmpty());

    // The recogniser over the standard backend lists the same inputs and starts, or says why not.
    AudioToMidi a;
    // The layer lists the backend's inputs plus the default entry at index 0.
    ASSERT_EQ(a.GetWaveDeviceCount(), namen.size() + 1);
    if (a.Start())
        a.Stop();
    else
        EXPECT_FALSE(a.GetLastErrorText().isEmpty());
    EXPECT_FALSE(a.IsStarted());
}

// After device 1 is chosen, each failing choice (a device that cannot record, or a number outside
// 0 to 2) must keep device 1 and set its own text; a successful choice clears it.
TEST(AudioToMidiLayer, AFailedDeviceChoiceKeepsTheOldDevice)
{
    auto backend = std::make_unique<audioattrappen::ZweiGeraete>(10, kRate);
    audioattrappen::ZweiGeraete* b = backend.get();
    AudioToMidi a(std::move(backend));
    ASSERT_EQ(a.GetWaveDeviceCount(), 3);
    EXPECT_EQ(a.WaveDeviceToName(1), QStringLiteral("USB mic"));

    a.setCurrentWaveDevice(1);
    EXPECT_EQ(a.CurrentWaveDevice(), 1);
    EXPECT_TRUE(a.GetLastErrorText().isEmpty());

    struct Fall {
        int geraet;
        const char* fehler;
    } faelle[] = {{2, "Broken cannot record"}, {3, "There is no audio input number 3."},
                  {-1, "There is no audio input number -1."}};
    for (const Fall& f : faelle) {
        a.setCurrentWaveDevice(f.geraet);
        EXPECT_EQ(a.CurrentWaveDevice(), 1) << f.geraet;
        EXPECT_EQ(a.GetLastErrorText(), QString::fromLatin1(f.fehler));
    }

    // While running, a failed change goes back to recording from the old device.
    ASSERT_TRUE(a.Start());
    // While running, the refused switch keeps the run going on device 1 with the refusal's text;
    // the switch to the default entry then succeeds and clears the text.
    a.setCurrentWaveDevice(2);
    EXPECT_EQ(a.CurrentWaveDevice(), 1);
    EXPECT_TRUE(a.IsStarted());
    EXPECT_EQ(a.GetLastErrorText(), QStringLiteral("Broken cannot record"));
    EXPECT_EQ(b->geoeffnet, 2);
    a.setCurrentWaveDevice(0);
    EXPECT_EQ(a.CurrentWaveDevice(), 0);
    EXPECT_TRUE(a.GetLastErrorText().isEmpty());
    a.Stop();
    EXPECT_FALSE(a.IsStarted());
}

TEST(AudioToMidiLayer, ADeviceThatStopsDeliveringEndsTheRunWithItsText)
{
    // When the source stops delivering, the layer must emit geraetFehler once, end the run and
    // keep the same text as its last error.
    AudioToMidi a(std::make_unique<KeinGeraetBackend>());
    a.setQuelle([](QString&) { return std::make_unique<audioattrappen::AusfallQuelle>(3, kRate); });
    QStringList fehler;
    QObject::connect(&a, &AudioToMidi::geraetFehler, [&](const QString& t) { fehler << t; });
    ASSERT_TRUE(a.Start());
    a.warteAufEnde(20000);
    ASSERT_EQ(fehler.size(), 1);
    EXPECT_EQ(fehler.at(0), QStringLiteral("The audio device stopped delivering sound."));
    EXPECT_FALSE(a.IsStarted());
    EXPECT_EQ(a.GetLastErrorText(), QStringLiteral("The audio device stopped delivering sound."));
}

// The clap recording, telling when it has been read to its end (by then the worker has queued
// every event of the run).
class GelesenMeldendeQuelle : public BufferSource {
public:
    // Sets gelesen once a read returns 0, the end of the buffer; the flag is held by reference, so
    // the test declares it before the layer.
    GelesenMeldendeQuelle(std::atomic<bool>& gelesen) : BufferSource(klatschAufnahme(-70.0), kRate), gelesen_(gelesen) {}
    long lesen(float* buffer, long count, QString& error) override
    {
        const long n = BufferSource::lesen(buffer, count, error);
        if (n == 0)
            gelesen_ = true;
        return n;
    }

private:
    std::atomic<bool>& gelesen_;
};

// Both passes wait until the whole recording is read with no event loop running; one then stops
// the run, the other waits for its end, and only the stopped pass may end with no events.
TEST(AudioToMidiLayer, EventsOfAStoppedRunAreNotDelivered)
{
    // The same run with and without a stop after everything was queued: only the stop drops them.
    for (const bool anhalten : {true, false}) {
        SCOPED_TRACE(anhalten);
        std::atomic<bool> gelesen{false};
        AudioToMidi a(std::make_unique<KeinGeraetBackend>());
        a.setQuelle([&](QString&) { return std::make_unique<GelesenMeldendeQuelle>(gelesen); });
        Mitschnitt m(a);
        ASSERT_TRUE(a.Start());
        // No event loop runs meanwhile: the events wait in the queue.
        QDeadlineTimer frist(20000);
        // Polls in 1 ms steps for up to 20 s; sleeping instead of processing events leaves the
        // run's events in the queue.
        while (!gelesen && !frist.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(gelesen);
        if (anhalten)
            a.Stop();
        else
            a.warteAufEnde(20000);
        // Delivers the events still posted; after Stop none of them may reach noten.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(m.noten.empty(), anhalten);
    }
}

TEST(AudioToMidiLayer, SettingsFilesAreCheckedAndAFaultyOneKeepsTheOldSettings)
{
    QTemporaryDir dir;
    const QString gut = dir.filePath(QStringLiteral("gut.a2m"));
    schreiben(gut, "[Default]\r\nAbsGate=30\r\nRelGate=20\r\nSharpness=70\r\nSelectivity=10\r\nMethod=specflux\r\n");
    AudioToMidi a(std::make_unique<KeinGeraetBackend>());
    ASSERT_TRUE(a.LoadSettings(gut)) << a.GetLastErrorText().toStdString();
    EXPECT_EQ(a.settings().absGate, 30);
    EXPECT_EQ(a.settings().relGate, 20);
    EXPECT_EQ(a.settings().sharpness, 70);
    EXPECT_EQ(a.settings().selectivity, 10);
    EXPECT_EQ(a.settings().method, QStringLiteral("specflux"));

    // The bad method and bad hop cases use AbsGate=3, so a loader that applied values before
    // refusing would show 3 instead of 30 below. The binary case states its length because it
    // holds zero bytes.
    struct Fall {
        const char* name;
        QByteArray inhalt;
    } faelle[] = {
        {"no section", "AbsGate=30\r\nRelGate=20\r\nSharpness=70\r\nSelectivity=10\r\n"},
        {"key missing", "[Default]\r\nAbsGate=30\r\nRelGate=20\r\nSharpness=70\r\n"},
        {"not a number", "[Default]\r\nAbsGate=loud\r\nRelGate=20\r\nSharpness=70\r\nSelectivity=10\r\n"},
        {"out of range", "[Default]\r\nAbsGate=300\r\nRelGate=20\r\nSharpness=70\r\nSelectivity=10\r\n"},
        {"bad method", "[Default]\r\nAbsGate=3\r\nRelGate=20\r\nSharpness=70\r\nSelectivity=10\r\nMethod=x\r\n"},
        {"bad hop", "[Default]\r\nAbsGate=3\r\nRelGate=20\r\nSharpness=70\r\nSelectivity=10\r\nHopSize=100\r\n"},
        {"binary", QByteArray("\x00\x01\xff\xfe[Def\x00ault]\x13\x10", 14)},
        {"empty", QByteArray()},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // One path is reused; opening for writing truncates, so the empty case leaves an empty
        // file.
        const QString p = dir.filePath(QStringLiteral("x.a2m"));
        schreiben(p, f.inhalt);
        EXPECT_FALSE(a.LoadSettings(p));
        EXPECT_FALSE(a.GetLastErrorText().isEmpty());
        EXPECT_EQ(a.settings().absGate, 30);
        EXPECT_EQ(a.settings().sharpness, 70);
    }
    EXPECT_FALSE(a.LoadSettings(dir.filePath(QStringLiteral("missing.a2m"))));
    EXPECT_TRUE(a.GetLastErrorText().contains(QStringLiteral("not found")));
}

TEST(AudioToMidiLayer, TheShippedSettingsFileIsValid)
{
    AudioSettings s;
    QString error;
    EXPECT_TRUE(AudioSettings::laden(QStringLiteral(VELMARIND_SOURCE_DATA "/now.a2m"), s, error))
        << error.toStdString();
}
