// The microphone window through its operations: recognised claps become AudioTon, the buttons
// follow the recogniser, failures are shown with their titles, settings files are checked.
#include "../audio_attrappen.h"

#include "midi/tsaudio.h"
#include "midi/tsaudiodialoge.h"
#include "platform/audio/audiotomidi.h"
#include "platform/audio/klangmuster.h"
#include "platform/audio/wavdatei.h"
#include "platform/inidatei.h"
#include "platform/paths.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform::audio;

namespace {

// Sample rate of every generated and recorded sound, in samples per second.
constexpr int kRate = 44100;

// Stands in for the message boxes and the file dialog: each error is kept as "title: text", and
// the file dialog remembers its start folder and returns antwort, where an empty answer stands for
// Cancel.
class FakeDialoge : public TSAudioDialoge {
public:
    void fehler(const QString& titel, const QString& text) override { boxen << (titel + QStringLiteral(": ") + text); }
    QString dateiOeffnen(const QString&, const QString& start) override
    {
        startOrdner = start;
        return antwort;
    }
    QStringList boxen;
    QString antwort;
    QString startOrdner;
};

struct Ton {
    int note, laut;
    std::chrono::steady_clock::time_point zeit;
};

// Each test works in its own temporary folder set as the program folder, and TearDown sets the
// program folder back to empty.
class TSAudioFenster : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        platform::setProgramFolder(dir.path() + QStringLiteral("/"));
        // The settings start from the shipped data folder, which is how now.a2m already exists
        // before the first test step.
        einstellungen = TSAudioEinstellungen(dir.path(), QStringLiteral(VELMARIND_SOURCE_DATA));
    }
    void TearDown() override { platform::setProgramFolder(QString()); }

    // Writes inhalt to a file of that name in the temporary folder and returns its path.
    QString datei(const QString& name, const QByteArray& inhalt)
    {
        const QString p = dir.filePath(name);
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(inhalt);
        return p;
    }
    // Reads the current now.a2m byte for byte, so tests can check whether it was left unchanged or
    // replaced exactly.
    QByteArray nowInhalt()
    {
        QFile f(einstellungen.nowDatei());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    QTemporaryDir dir;
    // Built from empty folders only so that the member exists; SetUp replaces it with the real
    // folders.
    TSAudioEinstellungen einstellungen{QString(), QString()};
    FakeDialoge dialoge;
};

} // namespace

TEST_F(TSAudioFenster, GeneratedClapsArriveAsAudioTonPairsAtTheClapTimes)
{
    // Sample positions in the 3-second sound; at 44100 per second, 22050 is 500 ms and 37485 is
    // 350 ms after it.
    const std::vector<int64_t> klatscher{22050, 37485, 55125, 66150, 88200, 101430};
    std::vector<Klangereignis> ev;
    for (int64_t p : klatscher)
        ev.push_back({p, Klangart::Klatschen, -8.0});
    const auto samples = klangErzeugen(kRate, kRate * 3, ev, -60.0, 11);

    AudioToMidi steuerung(std::make_unique<KeinGeraetBackend>());
    steuerung.setQuelle([&](QString&) { return std::make_unique<BufferSource>(samples, kRate); });
    TSAudio w(&steuerung, &dialoge, einstellungen);
    std::vector<Ton> toene;
    QObject::connect(&w, &TSAudio::AudioTon, [&](int n, int l, auto z) { toene.push_back({n, l, z}); });
    // Without pitch, the onset detector is used, so every clap arrives as note 60.
    w.setMitTonhoehe(false);
    w.StartButton_Click();
    EXPECT_FALSE(w.startButton()->isEnabled());
    EXPECT_TRUE(w.stopButton()->isEnabled());
    ASSERT_TRUE(steuerung.warteAufEnde(20000));

    ASSERT_EQ(toene.size(), 2 * klatscher.size());
    // The tolerance is two analysis hops, expressed in milliseconds; if hopSize were 512, for
    // example, that would be 2 * 11.6 ms, about 23 ms.
    const double hopMs = 1000.0 * steuerung.settings().hopSize / kRate;
    for (std::size_t i = 0; i < klatscher.size(); ++i) {
        EXPECT_EQ(toene[2 * i].note, 60);
        EXPECT_EQ(toene[2 * i].laut, 127);
        EXPECT_EQ(toene[2 * i + 1].note, 60);
        EXPECT_EQ(toene[2 * i + 1].laut, 0);
        // Heard times keep the distances of the claps, within two analysis hops (the shipped
        // complex-domain onset function places a start that closely).
        const double ist = std::chrono::duration<double, std::milli>(toene[2 * i].zeit - toene[0].zeit).count();
        const double soll = 1000.0 * (klatscher[i] - klatscher[0]) / kRate;
        EXPECT_NEAR(ist, soll, 2 * hopMs) << "clap " << i;
    }
    EXPECT_EQ(w.eventLabel()->text(), QStringLiteral("Note OFF"));
    EXPECT_TRUE(dialoge.boxen.isEmpty());
}

namespace {

// A WAV recording whose run begins at a time fixed in advance, so the test knows on the steady
// clock when each sound in it is heard.
class FesterBeginn : public WavFileSource {
public:
    FesterBeginn(const QString& pfad, Zeitpunkt beginn) : WavFileSource(pfad), m_fest(beginn) {}
    void beginnen() override { m_beginn = m_fest; }

private:
    Zeitpunkt m_fest;
};

} // namespace

TEST_F(TSAudioFenster, TheProgramsOwnClicksHeardThroughTheMicrophoneAreNoTaps)
{
    // Claps away from the clicks first (the pupil's level), then soft clicks every 500 ms with
    // one loud clap on a click: the clicks are left out, every clap counts.
    const std::vector<int64_t> klatscher{11025, 26000, 40000, 99225};
    std::vector<int64_t> klicks;
    // Clicks every 22050 samples (500 ms) from 55125 onwards give 55125, 77175, 99225 and 121275;
    // the third falls exactly on the last clap.
    for (int64_t k = 55125; k < kRate * 3; k += kRate / 2)
        klicks.push_back(k);
    ASSERT_EQ(klicks[2], klatscher[3]);
    std::vector<Klangereignis> ev;
    for (int64_t p : klatscher)
        ev.push_back({p, Klangart::Klatschen, -6.0});
    for (int64_t k : klicks)
        ev.push_back({k, Klangart::Holzblock, -26.0});
    const QString wav = dir.filePath(QStringLiteral("klicks.wav"));
    ASSERT_TRUE(wavSchreiben(wav, klangErzeugen(kRate, kRate * 3, ev, -60.0, 5), kRate));
    const auto beginn = std::chrono::steady_clock::now();
    // Converts a sample index into a steady-clock time on the same base that FesterBeginn gives
    // the recording.
    const auto zeitVon = [&](int64_t s) { return beginn + std::chrono::nanoseconds(s * 1'000'000'000LL / kRate); };

    // Each run builds its own recogniser and window, so the two runs share nothing but the WAV
    // file and its fixed start; clicks are announced before Start, and each accepted start is
    // turned back into a sample index.
    const auto laufen = [&](bool klicksMelden) {
        AudioToMidi steuerung(std::make_unique<KeinGeraetBackend>());
        steuerung.setQuelle([&](QString&) { return std::make_unique<FesterBeginn>(wav, beginn); });
        TSAudio w(&steuerung, &dialoge, einstellungen);
        std::vector<int64_t> starts;
        QObject::connect(&w, &TSAudio::AudioTon, [&](int, int l, auto z) {
            if (l == 127)
                starts.push_back(std::chrono::duration_cast<std::chrono::nanoseconds>(z - beginn).count() * kRate
                                 / 1'000'000'000LL);
        });
        w.setMitTonhoehe(false);
        if (klicksMelden)
            for (int64_t k : klicks)
                w.klickGespielt(zeitVon(k));
        w.StartButton_Click();
        EXPECT_TRUE(steuerung.warteAufEnde(20000));
        return starts;
    };
    const auto nahe = [](const std::vector<int64_t>& starts, int64_t soll) {
        // A start counts as matching a clap when it lies within kRate / 100 = 441 samples, that is
        // 10 ms, of it.
        return std::any_of(starts.begin(), starts.end(), [&](int64_t s) { return std::llabs(s - soll) < kRate / 100; });
    };

    // Unfiltered, the recogniser hears the clicks: the filter has something to do.
    const auto ohne = laufen(false);
    EXPECT_GT(ohne.size(), klatscher.size());

    // With the clicks announced, exactly one start per clap remains, and each lies near its clap,
    // including the one that falls on a click.
    const auto mit = laufen(true);
    EXPECT_EQ(mit.size(), klatscher.size());
    for (int64_t p : klatscher)
        EXPECT_TRUE(nahe(mit, p)) << "clap at " << p;
}

TEST_F(TSAudioFenster, AnAcceptedStartFillsTheLevelBarUntilTheNextTick)
{
    const std::vector<Klangereignis> ev{{kRate / 2, Klangart::Holzblock, -8.0}};
    AudioToMidi steuerung(std::make_unique<KeinGeraetBackend>());
    steuerung.setQuelle([&](QString&) {
        return std::make_unique<BufferSource>(klangErzeugen(kRate, kRate, ev, -70.0, 2), kRate);
    });
    TSAudio w(&steuerung, &dialoge, einstellungen);
    // Before any start, the top of the bar lies at 1.305 or more, which keeps the bar out of
    // sight.
    EXPECT_GE(w.gelbTop(), 1.305);
    int starts = 0;
    double topBeimStart = -1;
    QObject::connect(&w, &TSAudio::AudioTon, [&](int, int l, auto) {
        if (l == 127)
            ++starts;
    });
    // Connected after the window, so this runs right after the window took the start.
    QObject::connect(&steuerung, &AudioToMidi::OnNoteOn, &w, [&] { topBeimStart = w.gelbTop(); });
    w.StartButton_Click();
    ASSERT_TRUE(steuerung.warteAufEnde(20000));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(w.eventLabel()->text(), QStringLiteral("Note OFF"));
    // The time label shows the end's time, close to the wood block at 500 ms.
    EXPECT_NEAR(w.timeLabel()->text().toInt(), 500, 80);  // the end's time
    // A start shows the whole bar (top 0); the next tick moves it out of the picture.
    EXPECT_EQ(topBeimStart, 0.0);
    // Calls the timer handler directly, doing the work of one tick.
    w.Timer1_Timer();
    EXPECT_GE(w.gelbTop(), 1.305);
}

TEST_F(TSAudioFenster, WithoutADeviceStartShowsTheErrorAndStaysUsable)
{
    AudioToMidi steuerung(std::make_unique<KeinGeraetBackend>());
    TSAudio w(&steuerung, &dialoge, einstellungen);
    EXPECT_TRUE(w.IsActiv);
    // Without a device, the device list has a single entry.
    EXPECT_EQ(w.waveDeviceCombo()->count(), 1);
    EXPECT_TRUE(dialoge.boxen.isEmpty());  // opening the window alone asks nothing
    w.StartButton_Click();
    ASSERT_EQ(dialoge.boxen.size(), 1);
    // Pressing Start is what asks for the device; the failure is shown under the title Error on
    // start, and the buttons return to their idle state.
    EXPECT_EQ(dialoge.boxen[0], QStringLiteral("Error on start: ") + KeinGeraetBackend::fehlertext());
    EXPECT_TRUE(w.startButton()->isEnabled());
    EXPECT_FALSE(w.stopButton()->isEnabled());
}

TEST_F(TSAudioFenster, ADeviceThatFailsWhileRecordingIsReportedAndStartCanBePressedAgain)
{
    AudioToMidi steuerung(std::make_unique<KeinGeraetBackend>());
    // The source fails while recording, so Start first succeeds and the failure is only shown once
    // the run ends.
    steuerung.setQuelle([](QString&) { return std::make_unique<audioattrappen::AusfallQuelle>(5, kRate); });
    TSAudio w(&steuerung, &dialoge, einstellungen);
    w.StartButton_Click();
    steuerung.warteAufEnde(20000);
    ASSERT_EQ(dialoge.boxen.size(), 1);
    EXPECT_EQ(dialoge.boxen[0],
              QStringLiteral("Error on wave device changed: The audio device stopped delivering sound."));
    EXPECT_TRUE(w.startButton()->isEnabled());
    EXPECT_FALSE(w.stopButton()->isEnabled());
}

TEST_F(TSAudioFenster, AFailedDeviceChoicePutsTheListBack)
{
    // The device list holds three entries; as the test shows, the second device works and the
    // third cannot record.
    AudioToMidi steuerung(std::make_unique<audioattrappen::ZweiGeraete>(20, kRate));
    TSAudio w(&steuerung, &dialoge, einstellungen);
    ASSERT_EQ(w.waveDeviceCombo()->count(), 3);
    // The handler is called by hand after the selection, just as a click in the list would call
    // it.
    w.waveDeviceCombo()->setCurrentIndex(1);
    w.WaveDeviceCombo_Click(1);
    EXPECT_EQ(steuerung.CurrentWaveDevice(), 1);
    EXPECT_TRUE(dialoge.boxen.isEmpty());
    w.waveDeviceCombo()->setCurrentIndex(2);
    w.WaveDeviceCombo_Click(2);
    ASSERT_EQ(dialoge.boxen.size(), 1);
    EXPECT_EQ(dialoge.boxen[0], QStringLiteral("Error on wave device changed: Broken cannot record"));
    // After the failed choice, both the list and the recogniser are back on the device that
    // worked.
    EXPECT_EQ(w.waveDeviceCombo()->currentIndex(), 1);
    EXPECT_EQ(steuerung.CurrentWaveDevice(), 1);
}

TEST_F(TSAudioFenster, StartAndStopButtonsFollowTheRecogniser)
{
    AudioToMidi steuerung(std::make_unique<audioattrappen::ZweiGeraete>(20, kRate));
    TSAudio w(&steuerung, &dialoge, einstellungen);
    EXPECT_TRUE(w.startButton()->isEnabled());
    EXPECT_FALSE(w.stopButton()->isEnabled());
    w.StartButton_Click();
    EXPECT_FALSE(w.startButton()->isEnabled());
    EXPECT_TRUE(w.stopButton()->isEnabled());
    w.StopButton_Click();
    EXPECT_TRUE(w.startButton()->isEnabled());
    EXPECT_FALSE(steuerung.IsStarted());
}

TEST_F(TSAudioFenster, SwitchingToTheOnsetDetectorHidesTheSlidersForGood)
{
    AudioToMidi steuerung(std::make_unique<KeinGeraetBackend>());
    TSAudio w(&steuerung, &dialoge, einstellungen);
    // The window has to be shown, otherwise isVisible is false for every widget and the check
    // would prove nothing.
    w.show();
    EXPECT_TRUE(w.sens()->isVisible());
    w.setMitTonhoehe(true);
    EXPECT_EQ(steuerung.algorithm(), 0);
    EXPECT_TRUE(w.loadSettingsButton()->isEnabled());
    EXPECT_EQ(w.settingName()->text(), QStringLiteral("(no)"));
    w.setMitTonhoehe(false);
    // Without pitch, the recogniser runs algorithm 1 with fixed settings, so loading settings is
    // disabled and the name reads (optimal).
    EXPECT_EQ(steuerung.algorithm(), 1);
    EXPECT_FALSE(w.loadSettingsButton()->isEnabled());
    EXPECT_FALSE(w.settingName()->isEnabled());
    EXPECT_EQ(w.settingName()->text(), QStringLiteral("(optimal)"));
    w.setMitTonhoehe(true);
    EXPECT_TRUE(w.MitTonhoehe());
    // Going back to pitch does not bring the sliders back, even though they were visible when the
    // window opened.
    EXPECT_FALSE(w.sens()->isVisible());
    EXPECT_FALSE(w.sharpness()->isVisible());
}

TEST_F(TSAudioFenster, TransposerShowsItsValueAndAClickResetsIt)
{
    AudioToMidi steuerung(std::make_unique<KeinGeraetBackend>());
    TSAudio w(&steuerung, &dialoge, einstellungen);
    w.transposer()->setValue(5);
    EXPECT_EQ(w.transpose()->text(), QStringLiteral("+5"));
    w.transposer()->setValue(-3);
    EXPECT_EQ(w.transpose()->text(), QStringLiteral("-3"));
    // A click on the value label sets the transposer back to 0 and updates the text.
    w.Transpose_Click();
    EXPECT_EQ(w.transposer()->value(), 0);
    EXPECT_EQ(w.transpose()->text(), QStringLiteral("0"));
}

TEST_F(TSAudioFenster, SlidersWriteTheirKeysAndReloadTheSettings)
{
    AudioToMidi steuerung(std::make_unique<KeinGeraetBackend>());
    TSAudio w(&steuerung, &dialoge, einstellungen);
    ASSERT_TRUE(QFile::exists(einstellungen.nowDatei()));  // seeded from the shipped one
    // Sens writes the same value to both AbsGate and RelGate, and Sharpness writes it to both
    // Sharpness and Selectivity; the file is then reloaded into the recogniser.
    w.Sens_Change(70);
    w.Sharpness_Change(25);
    const QString now = einstellungen.nowDatei();
    const auto lesen = [&](const char* k) {
        return platform::IniDatei::lesen(now, QStringLiteral("Default"), QLatin1String(k));
    };
    EXPECT_EQ(lesen("AbsGate"), QStringLiteral("70"));
    EXPECT_EQ(lesen("RelGate"), QStringLiteral("70"));
    EXPECT_EQ(lesen("Sharpness"), QStringLiteral("25"));
    EXPECT_EQ(lesen("Selectivity"), QStringLiteral("25"));
    EXPECT_EQ(lesen("Method"), QStringLiteral("complex"));  // the other keys stay
    EXPECT_EQ(steuerung.settings().absGate, 70);
    EXPECT_EQ(steuerung.settings().selectivity, 25);
    // Once a slider has changed a value, no settings file name is shown any more.
    EXPECT_TRUE(w.settingName()->text().isEmpty());
    EXPECT_TRUE(dialoge.boxen.isEmpty());
}

TEST_F(TSAudioFenster, AChosenSettingsFileReplacesNowA2mOnlyWhenItIsSound)
{
    AudioToMidi steuerung(std::make_unique<KeinGeraetBackend>());
    TSAudio w(&steuerung, &dialoge, einstellungen);
    const QByteArray vorher = nowInhalt();
    ASSERT_FALSE(vorher.isEmpty());
    const int absGateVorher = steuerung.settings().absGate;

    // Garbage: message with the title, now.a2m and the recogniser's settings unchanged.
    dialoge.antwort = datei(QStringLiteral("muell.a2m"), QByteArray("\x7f" "ELF\x02\x01 not settings", 20));
    w.LoadSettingsButton_Click();
    ASSERT_EQ(dialoge.boxen.size(), 1);
    EXPECT_TRUE(dialoge.boxen[0].startsWith(QStringLiteral("Error on loading settings: ")));
    EXPECT_EQ(nowInhalt(), vorher);
    EXPECT_EQ(steuerung.settings().absGate, absGateVorher);
    // The file dialog opens in the Daten folder under the program folder.
    EXPECT_EQ(dialoge.startOrdner, dir.path() + QStringLiteral("/Daten/"));

    // Cancel: nothing at all.
    dialoge.antwort.clear();
    // An empty answer stands for Cancel, so no further message is added.
    w.LoadSettingsButton_Click();
    EXPECT_EQ(dialoge.boxen.size(), 1);

    // A sound file replaces now.a2m and is taken.
    const QByteArray gut("[Default]\r\nAbsGate=22\r\nRelGate=33\r\nSharpness=44\r\nSelectivity=55\r\n");
    dialoge.antwort = datei(QStringLiteral("Chor.a2m"), gut);
    w.LoadSettingsButton_Click();
    EXPECT_EQ(dialoge.boxen.size(), 1);
    // A sound file is copied byte for byte over now.a2m, taken by the recogniser, named in the
    // window and shown on the Sens slider.
    EXPECT_EQ(nowInhalt(), gut);
    EXPECT_EQ(steuerung.settings().absGate, 22);
    EXPECT_EQ(w.settingName()->text(), QStringLiteral("Chor.a2m"));
    EXPECT_EQ(w.sens()->value(), 22);
}

TEST_F(TSAudioFenster, ADamagedNowA2mIsRepairedByTheSliders)
{
    // A damaged now.a2m is written before the window exists, so it is there when the window opens.
    datei(QStringLiteral("now.a2m"), QByteArray("[Default]\r\nAbsGate=banana\r\n"));
    AudioToMidi steuerung(std::make_unique<KeinGeraetBackend>());
    TSAudio w(&steuerung, &dialoge, einstellungen);
    // Opening the window with the damaged file shows no message; the sliders show the values the
    // recogniser actually holds.
    EXPECT_TRUE(dialoge.boxen.isEmpty());
    EXPECT_EQ(w.sens()->value(), steuerung.settings().absGate);
    EXPECT_EQ(w.sharpness()->value(), steuerung.settings().sharpness);
    // Moving the other slider leaves the bad value, which the recogniser refuses with a message.
    w.Sharpness_Change(30);
    ASSERT_EQ(dialoge.boxen.size(), 1);
    EXPECT_TRUE(dialoge.boxen[0].startsWith(QStringLiteral("Error on loading settings: ")));
    EXPECT_EQ(steuerung.settings().sharpness, AudioSettings().sharpness);
    // Moving Sens replaces it; the file is whole again and taken.
    w.Sens_Change(50);
    EXPECT_EQ(dialoge.boxen.size(), 1);
    EXPECT_EQ(steuerung.settings().absGate, 50);
    EXPECT_EQ(steuerung.settings().sharpness, 30);
}

TEST_F(TSAudioFenster, ClosingTellsOtherWindowsItIsGone)
{
    AudioToMidi steuerung(std::make_unique<KeinGeraetBackend>());
    TSAudio w(&steuerung, &dialoge, einstellungen);
    EXPECT_TRUE(w.IsActiv);
    w.close();
    // Closing the window clears IsActiv, which other windows read to know it is gone.
    EXPECT_FALSE(w.IsActiv);
}
