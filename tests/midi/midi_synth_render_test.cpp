// The built-in synthesiser rendered offline: what is heard, and when.
#include "midi_testhilfe.h"
#include "platform/midi/fluidsynthport.h"

#include <aubio/aubio.h>
#include <gtest/gtest.h>

#include <fluidsynth.h>

#include <QDeadlineTimer>

#include <cmath>
#include <thread>

using platform::midi::FluidSynthPort;

namespace {

// Only the synthesiser, rendered by the test.
class SynthSystem : public platform::midi::MidiSystem {
public:
    // The port is built in offline mode, so the synthesiser produces samples only when the test
    // calls render through Gerendert::dazu below.
    SynthSystem() : synth(QString(), FluidSynthPort::Betrieb::Offline) {}
    // No ports are listed in either direction, so the layer's tables hold only the mapper entry.
    QStringList outputNames() override { return {}; }
    QStringList inputNames() override { return {}; }
    QString mapperName() override { return synth.name(); }
    int outputKind(int) override { return platform::midi::ArtSoftwareSynth; }
    // The mapper is asked for as device -1. Every other index has no port, which is enough because
    // no port is listed.
    platform::midi::MidiOutPort* outputPort(int d) override { return d == -1 ? &synth : nullptr; }
    platform::midi::MidiInPort* inputPort(int) override { return nullptr; }
    FluidSynthPort synth;
};

constexpr int Rate = FluidSynthPort::Abtastrate;

struct Gerendert {
    std::vector<float> mono;
    // dazu appends ms milliseconds of audio to mono. Successive calls therefore form one timeline,
    // and rms windows count from the start of the first call. For ms = 150 it renders Rate * 150 /
    // 1000 frames.
    void dazu(FluidSynthPort& s, int ms)
    {
        const int frames = Rate * ms / 1000;
        std::vector<float> l(static_cast<std::size_t>(frames)), r(static_cast<std::size_t>(frames));
        // In small blocks, as an audio device would ask for them.
        for (int pos = 0; pos < frames; pos += 64) {
            // The last block is shorter when frames is not a multiple of 64, so nothing past the
            // buffers is rendered.
            const int n = std::min(64, frames - pos);
            s.render(l.data() + pos, r.data() + pos, n);
        }
        // Left and right are averaged into one channel, and the onset detector and rms read only
        // that channel.
        for (int i = 0; i < frames; ++i)
            mono.push_back(0.5f * (l[std::size_t(i)] + r[std::size_t(i)]));
    }
    // rms gives the root mean square over a window given in milliseconds from the start of the
    // recording. The window's end is clipped to what has been rendered, and an empty or reversed
    // window gives 0.
    double rms(int vonMs, int bisMs) const
    {
        const std::size_t a = std::size_t(Rate) * std::size_t(vonMs) / 1000;
        const std::size_t b = std::min(mono.size(), std::size_t(Rate) * std::size_t(bisMs) / 1000);
        double sum = 0;
        for (std::size_t i = a; i < b; ++i)
            sum += double(mono[i]) * mono[i];
        return b > a ? std::sqrt(sum / double(b - a)) : 0.0;
    }
};

// onsetsMs feeds the mono signal to aubio's complex onset detector in hops of 64 samples over a
// 512-sample window. It returns each detected onset's time in milliseconds. A trailing part
// shorter than one hop is never fed.
std::vector<double> onsetsMs(const std::vector<float>& mono)
{
    const uint_t hop = 64, win = 512;
    aubio_onset_t* o = new_aubio_onset("complex", win, hop, Rate);
    aubio_onset_set_threshold(o, 0.4f);
    // Onsets closer than 40 ms are merged, which still separates notes that lie 150 ms apart.
    aubio_onset_set_minioi_ms(o, 40.f);
    fvec_t* in = new_fvec(hop);
    fvec_t* out = new_fvec(2);
    std::vector<double> r;
    for (std::size_t pos = 0; pos + hop <= mono.size(); pos += hop) {
        for (uint_t i = 0; i < hop; ++i)
            in->data[i] = mono[pos + i];
        aubio_onset_do(o, in, out);
        // A nonzero first output value marks an onset within this hop. Its time is taken from the
        // detector, not from pos.
        if (out->data[0] != 0)
            r.push_back(aubio_onset_get_last_ms(o));
    }
    del_fvec(in);
    del_fvec(out);
    del_aubio_onset(o);
    return r;
}

struct SynthRender : ::testing::Test {
    void SetUp() override
    {
        // Without a General MIDI soundfont the synthesiser would render silence and every level
        // check would fail, so the test is skipped instead.
        if (FluidSynthPort::findeSoundfont(QString()).isEmpty())
            GTEST_SKIP() << "no General MIDI soundfont installed";
        system = std::make_unique<SynthSystem>();
        midi = std::make_unique<MidiClaas>(*system, [](const QString&, int) {});
        // The layer's queue clock is set to manual, as in the shared set-up, so it does not move
        // on its own between renders.
        midi->outputControl().setManualClock(true);
        midi->Midiport_Auf();
    }
    std::unique_ptr<SynthSystem> system;
    std::unique_ptr<MidiClaas> midi;
};

} // namespace

TEST_F(SynthRender, GongSoundsItsThreeNotesAtTheirTimes)
{
    ASSERT_TRUE(system->synth.hatSoundfont());
    // A struck sound (vibraphone) gives onsets the detector places within a millisecond or two.
    midi->SoundSofort(11, 0);
    midi->gong(24, 0, 127);
    Gerendert g;
    g.dazu(system->synth, 800);
    const std::vector<double> gefunden = onsetsMs(g.mono);
    // Each expected time needs one detected onset within 5 ms. Extra detected onsets do not fail
    // the test.
    for (double soll : {50.0, 200.0, 350.0}) {
        double best = 1e9;
        for (double t : gefunden)
            best = std::min(best, std::abs(t - soll));
        EXPECT_LE(best, 5.0) << "onset at " << soll << " ms not found";
    }
    // Nothing sounds before the first note.
    EXPECT_LT(g.rms(0, 45), 1e-4);
    // The window from 60 to 180 ms lies after the first note at 50 ms, so it must be audible.
    EXPECT_GT(g.rms(60, 180), 1e-3);
}

TEST_F(SynthRender, NoteHeldAcrossClosingThePortsStopsSounding)
{
    midi->MidiTonSofort(60, 100, 0, 0);
    Gerendert g;
    g.dazu(system->synth, 400);
    // The sustained level is measured late in the note, after its attack, and serves as the
    // reference for the later checks.
    const double gehalten = g.rms(200, 400);
    ASSERT_GT(gehalten, 1e-3);
    midi->Midiport_Zu();
    // The timeline now runs from 400 to 1000 ms. The check at 800–1000 ms leaves 400 ms for any
    // release tail to fade below 1 % of the held level.
    g.dazu(system->synth, 600);
    EXPECT_LT(g.rms(800, 1000), gehalten * 0.01);
    // Opening again does not bring the note back.
    midi->Midiport_Auf();
    g.dazu(system->synth, 300);
    // The reopened port renders from 1000 to 1300 ms. Only its later part is measured, so a note
    // that came back would show there.
    EXPECT_LT(g.rms(1100, 1300), gehalten * 0.01);
}

TEST_F(SynthRender, TagsComeBackWhenTheirNoteSounds)
{
    std::vector<std::pair<int, MidiZeit>> tags;
    QObject::connect(midi.get(), &MidiClaas::Taktende, [&](int t, MidiZeit z) { tags.push_back({t, z}); });
    midi->Midi_Ton_Schlange_Reset();
    midi->Message(2);
    // Tag 2 was set by Message just before, and the note is queued at 200 ms from the fresh
    // queue's origin.
    midi->Midi_Ton_Schlange(200, 76, 100, 220, 9);
    Gerendert g;
    g.dazu(system->synth, 150);
    // Tags reach the Taktende signal through the Qt event queue, so events are processed before
    // each check. After 150 ms nothing may have arrived yet.
    MidiAufbau::nachrichten();
    EXPECT_TRUE(tags.empty());
    g.dazu(system->synth, 100);
    MidiAufbau::nachrichten();
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].first, 2);
    // The tag carries the note's queued time, origin plus 200 ms, not the moment the render
    // reached it.
    EXPECT_EQ(tags[0].second, midi->outputControl().queueOrigin() + std::chrono::milliseconds(200));
}

TEST_F(SynthRender, ClosingDropsWhatWasQueuedAhead)
{
    midi->gong(24, 0, 127);
    midi->Midiport_Zu();
    midi->Midiport_Auf();
    Gerendert g;
    // The gong queued before closing would sound within these 600 ms if closing had kept it.
    g.dazu(system->synth, 600);
    EXPECT_LT(g.rms(0, 600), 1e-4);
}

TEST_F(SynthRender, QueuedNotesStartWithinAMillisecondOfTheirTime)
{
    // A sharp, dry sound, one note per fresh queue: its first sample against its time.
    midi->SoundSofort(115, 0);
    fluid_synth_reverb_on(system->synth.synth(), -1, 0);
    fluid_synth_chorus_on(system->synth.synth(), -1, 0);
    for (int soll : {60, 71, 83, 97, 104, 118, 125, 139}) {
        SCOPED_TRACE(soll);
        // Closing and reopening before each round keeps a previous round's note from carrying into
        // this measurement.
        midi->Midiport_Zu();
        midi->Midiport_Auf();
        Gerendert stille;
        // These 300 ms are rendered and thrown away, so the new queue starts at a later point of
        // the synthesiser's own timeline.
        stille.dazu(system->synth, 300);
        // Resetting starts a fresh queue. The note at soll milliseconds is therefore counted from
        // the start of g, which is where the first sample's index is measured from.
        midi->Midi_Ton_Schlange_Reset();
        midi->Midi_Ton_Schlange(soll, 76, 127, soll + 100, 0);
        Gerendert g;
        g.dazu(system->synth, soll + 150);
        const auto erst = std::find_if(g.mono.begin(), g.mono.end(), [](float v) { return std::abs(v) > 1e-4f; });
        ASSERT_NE(erst, g.mono.end());
        // The index of the first sample above 1e-4 is converted to milliseconds and must lie
        // within 1 ms of the queued time.
        const double ms = double(erst - g.mono.begin()) * 1000.0 / Rate;
        EXPECT_NEAR(ms, soll, 1.0);
    }
}

// With no audio device the synthesiser renders only while something is queued or sounds.
TEST(SynthOhneGeraet, RestsWhileIdleAndWakesForAQueuedNote)
{
    FluidSynthPort synth(QString(), FluidSynthPort::Betrieb::Audio);
    // The test is about a synthesiser without an audio device, so it says nothing on a machine
    // that has one.
    if (synth.hatAudio())
        GTEST_SKIP() << "this machine has an audio device";
    synth.open();
    std::atomic<int> tags{0};
    synth.setTagCallback([&](int, platform::midi::TimePoint) { ++tags; });
    // warteBis polls every 2 ms for up to 20 s. It returns the condition's last value, so a
    // timeout shows up as a failed assertion.
    const auto warteBis = [](auto bedingung) {
        QDeadlineTimer frist(20000);
        while (!bedingung() && !frist.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return bedingung();
    };
    // With nothing queued or sounding, the synthesiser must come to rest before any note is sent.
    ASSERT_TRUE(warteBis([&] { return synth.ruht(); }));

    const auto jetzt = platform::midi::Clock::now();
    // A note-on and its release (velocity 0) are scheduled 50 and 80 ms ahead. The test expects
    // exactly one tag callback from the pair.
    platform::midi::MidiAusgabe an{{0x99, 37, 100}, 50, 7, jetzt + std::chrono::milliseconds(50)};
    platform::midi::MidiAusgabe aus{{0x99, 37, 0}, 80, 0, jetzt + std::chrono::milliseconds(80)};
    synth.sendAt(an);
    synth.sendAt(aus);
    // Queueing a note must wake the resting synthesiser at once, not only when the note is due.
    EXPECT_FALSE(synth.ruht());
    ASSERT_TRUE(warteBis([&] { return tags.load() == 1; }));
    // Played out and silent again: back to rest.
    EXPECT_TRUE(warteBis([&] { return !synth.timedPending() && synth.ruht(); }));
}
