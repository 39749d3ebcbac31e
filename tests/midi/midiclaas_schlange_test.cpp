// The output queue: queue times, tags, figures and single messages, on the recording backend
// with the queue clock driven by hand.
#include "midi_testhilfe.h"

#include <gtest/gtest.h>

#include <sstream>

using platform::midi::AufgezeichneteNachricht;
using platform::midi::MidiZugriff;

namespace {

// "ms status data1 data2 tag" per queued message, hex bytes.
std::string liste(const std::vector<AufgezeichneteNachricht>& v)
{
    std::ostringstream s;
    for (const auto& n : v) {
        char zeile[64];
        // queueMs is printed as a signed number, so messages sent at once rather than queued show
        // up with -1, as the ImmediateMessages expectations rely on.
        std::snprintf(zeile, sizeof zeile, "%d %02X %02X %02X %d\n", n.queueMs, n.bytes.status,
                      n.bytes.data1, n.bytes.data2, n.tag);
        s << zeile;
    }
    return s.str();
}

// Each test starts with the output port open and the recording of out(-1) emptied, so the expected
// lists hold only what the test itself queued.
struct Schlange : ::testing::Test {
    Schlange() : a({}, {})
    {
        a.midi->Midiport_Auf();
        a.system.out(-1).leeren();
    }
    // Returns the recorded queued messages of out(-1) in the text form built by liste.
    std::string eingereiht() { return liste(a.system.out(-1).eingereiht()); }
    MidiAufbau a;
    // Members are built in declaration order, so a must stay above m: m binds to the object a
    // already owns.
    MidiClaas& m = *a.midi;
};

} // namespace

// A reset makes the queue active at offset 0, clears the backend queue exactly once and queues a
// note-on with note 0 and velocity 0 at 30 ms as the queue's first event.
TEST_F(Schlange, StartingAQueueBeginsWithASilentNoteAt30)
{
    m.Midi_Ton_Schlange_Reset();
    EXPECT_TRUE(m.schlangeAktiv());
    EXPECT_EQ(m.schlangenOffset(), 0);
    EXPECT_EQ(eingereiht(), "30 90 00 00 0\n");
    EXPECT_EQ(a.zaehle(MidiZugriff::ClearQueue), 1);
}

TEST_F(Schlange, GongFigure)
{
    // The note argument 24 comes out as 0x3C, then 0x40 and 0x43, started at 50, 200 and 350 ms
    // and each ended 300 ms later; the queue's end is the last note-off, 350 + 200 = 550.
    m.gong(24, 0, 127);
    EXPECT_EQ(eingereiht(), "30 90 00 00 0\n"
                            "50 90 3C 7F 0\n350 90 3C 00 0\n"
                            "200 90 40 7F 0\n450 90 40 00 0\n"
                            "350 90 43 7F 0\n550 90 43 00 0\n");
    EXPECT_EQ(m.schlangenEnde(), 550);
}

// The second figure continues at the first one's end: offset 550, so its first note-on sits at 550
// + 50 = 600 and its end at 550 + 550 = 1100, with no new silent note in front of it.
TEST_F(Schlange, SecondGongFollowsTheFirstOnTheSameClock)
{
    m.gong(24, 0, 100);
    a.system.out(-1).leeren();
    m.gong(24, 0, 100);
    EXPECT_EQ(m.schlangenOffset(), 550);
    EXPECT_EQ(eingereiht().substr(0, 14), "600 90 3C 64 0");
    EXPECT_EQ(m.schlangenEnde(), 1100);
}

// Each case gets a fresh MidiAufbau so that one refused call cannot hide behind queue state left
// by an earlier case; an empty recording together with an inactive queue shows that a refused
// figure does not even start the queue.
TEST_F(Schlange, FiguresRefuseValuesOutsideTheirRange)
{
    const struct {
        const char* was;
        std::function<void(MidiClaas&)> ruf;
    } faelle[] = {
        {"gong volume 0", [](MidiClaas& m) { m.gong(24, 0, 0); }},
        {"gong volume 128", [](MidiClaas& m) { m.gong(24, 0, 128); }},
        {"gong note 85", [](MidiClaas& m) { m.gong(85, 0, 100); }},
        {"gong channel 16", [](MidiClaas& m) { m.gong(24, 16, 100); }},
        {"metronome first note 128", [](MidiClaas& m) { m.Metronom(128, 60, 9); }},
        {"buuh base 98", [](MidiClaas& m) { m.buuh(0, 98, 100); }},
        {"buuh volume 0", [](MidiClaas& m) { m.buuh(0, 40, 0); }},
        {"sound program 128", [](MidiClaas& m) { m.midi_sound_raus(128, 0); }},
        {"note velocity 128", [](MidiClaas& m) { m.midi_ton_raus(60, 128, 0); }},
        {"note on an inactive queue", [](MidiClaas& m) { m.Midi_Ton_Schlange(100, 60, 100, 200, 0); }},
    };
    for (const auto& f : faelle) {
        MidiAufbau b;
        b.midi->Midiport_Auf();
        b.system.out(-1).leeren();
        f.ruf(*b.midi);
        EXPECT_TRUE(b.system.out(-1).eingereiht().empty()) << f.was;
        EXPECT_FALSE(b.midi->schlangeAktiv()) << f.was;
    }
}

TEST_F(Schlange, MetronomeAndBuuhFigures)
{
    // Channel 9 gives status 0x99; the first note 37 (0x25) sounds once at 50 ms, then note 43
    // (0x2B) three times 500 ms apart, each note ending 25 ms after it starts.
    m.Metronom(37, 43, 9);
    EXPECT_EQ(eingereiht(), "30 90 00 00 0\n50 99 25 7F 0\n75 99 25 00 0\n"
                            "550 99 2B 7F 0\n575 99 2B 00 0\n1050 99 2B 7F 0\n1075 99 2B 00 0\n"
                            "1550 99 2B 7F 0\n1575 99 2B 00 0\n");
    MidiAufbau b;
    b.midi->Midiport_Auf();
    b.system.out(-1).leeren();
    // The injected random source cycles through these values; 1.0 - 1e-9 checks the top of the
    // range, since 29.99... rounds to 30 and gives 40 + 30 = 70.
    std::vector<double> zufall{0.0, 0.5, 1.0 - 1e-9, 0.25, 0.1, 0.95, 0.0166, 0.05};
    std::size_t i = 0;
    b.midi->setZufall([&] { return zufall[i++ % zufall.size()]; });
    b.midi->buuh(2, 40, 90);
    const auto v = b.system.out(-1).eingereiht();
    ASSERT_EQ(v.size(), 17u);
    const int erwartet[] = {40, 55, 70, 48, 43, 68, 40, 42};   // base + nearest(r * 30)
    for (int n = 1; n <= 8; ++n) {
        // Index 0 is the silent note that starts the queue, so the n-th figure note is at 2n-1 and
        // its end at 2n; with r = 0.5 the note is 40 + 15 = 55, on channel 2 (status 0x92) at 80n
        // ms and ending 45 ms later.
        const auto& an = v[std::size_t(2 * n - 1)];
        const auto& aus = v[std::size_t(2 * n)];
        EXPECT_EQ(an.queueMs, 80 * n);
        EXPECT_EQ(aus.queueMs, 80 * n + 45);
        EXPECT_EQ(an.bytes.data1, erwartet[n - 1]) << n;
        EXPECT_EQ(an.bytes.status, 0x92);
    }
}

TEST_F(Schlange, TagTravelsWithTheNextAcceptedNoteOnOnly)
{
    m.Midi_Ton_Schlange_Reset();
    a.system.out(-1).leeren();
    // Message only stores the tag; it stays pending (wartendeMeldung) until a note-on is actually
    // queued.
    m.Message(2);
    m.Midi_Ton_Schlange(200, 60, 0, 220, 0);     // refused: velocity 0
    EXPECT_EQ(m.wartendeMeldung(), 2);
    m.Midi_Ton_Schlange(300, 61, 90, 300, 0);    // end = start: note-on only, carries the tag
    m.Midi_Ton_Schlange(400, 62, 90, 420, 0);
    // The tag 2 goes only onto the note-on at 300 (0x3D, velocity 0x5A = 90); the later note and
    // its note-off carry 0, and the pending tag is used up.
    EXPECT_EQ(eingereiht(), "300 90 3D 5A 2\n400 90 3E 5A 0\n420 90 3E 00 0\n");
    EXPECT_EQ(m.wartendeMeldung(), 0);
}

TEST_F(Schlange, ProgramChangesStartAQueueWithoutRestartingIt)
{
    // A program change on an inactive queue starts it without ClearQueue and without the silent
    // note: the first queued line is the change itself, C3 05 at 200 ms.
    m.Midi_Sound_Schlange(200, 5, 3);
    EXPECT_TRUE(m.schlangeAktiv());
    EXPECT_EQ(a.zaehle(MidiZugriff::ClearQueue), 0);
    m.Midi_Ton_Schlange(250, 60, 90, 300, 3);
    EXPECT_EQ(eingereiht(), "200 C3 05 00 0\n250 93 3C 5A 0\n300 93 3C 00 0\n");
    EXPECT_EQ(m.schlangenEnde(), 300);
}

TEST_F(Schlange, SingleMessagesOnARestartedQueue)
{
    // midi_ton_raus on an inactive queue restarts it, so the silent note at 30 comes first and the
    // note follows at 50.
    m.midi_ton_raus(60, 100, 0);
    EXPECT_EQ(eingereiht(), "30 90 00 00 0\n50 90 3C 64 0\n");
    MidiAufbau b;
    b.midi->Midiport_Auf();
    b.system.out(-1).leeren();
    // Unlike Midi_Ton_Schlange, this accepts velocity 0; both this note and the program change
    // (0x13 = 19 on channel 1, status C1) end up at 100 ms.
    b.midi->midi_ton_raus(60, 0, 0);
    // The queue end is the note's end (50), so the program change follows at 50 + 50.
    b.midi->midi_sound_raus(19, 1);
    EXPECT_EQ(liste(b.system.out(-1).eingereiht()), "30 90 00 00 0\n100 90 3C 00 0\n100 C1 13 00 0\n");
}

TEST_F(Schlange, AfterClosingThePortsNotesAreDroppedUntilTheQueueStarts)
{
    m.Midi_Ton_Schlange_Reset();
    // Closing and reopening the ports leaves the queue inactive, so the next note is dropped
    // rather than starting a new queue.
    m.Midiport_Zu();
    m.Midiport_Auf();
    a.system.out(-1).leeren();
    m.Midi_Ton_Schlange(100, 60, 90, 120, 0);
    EXPECT_EQ(eingereiht(), "");
    m.Midi_Ton_Schlange_Reset();
    m.Midi_Ton_Schlange(100, 60, 90, 120, 0);
    EXPECT_EQ(eingereiht(), "30 90 00 00 0\n100 90 3C 5A 0\n120 90 3C 00 0\n");
}

TEST_F(Schlange, ImmediateMessages)
{
    // Sent at once, not queued: velocity 0 is accepted here and gives 98 3C 00 on channel 8, while
    // velocity 200 and note 128 are refused.
    m.MidiTonSofort(60, 0, 500, 8);
    m.MidiTonSofort(60, 200, 500, 8);   // refused
    m.MidiTonSofort(128, 80, 500, 8);   // refused
    // AllNotesOff sends controller 0x7B and SetVolume sends controller 0x07 with the volume as its
    // value.
    m.AllNotesOff(2);
    m.SetVolume(100, 3);
    m.SetController(64, 127, 4);
    // 0xB0 + 16 would be 0xC0, a program-change status, so a channel of 16 is refused.
    m.SetController(64, 127, 16);       // would become a program change: refused
    m.SoundSofort(12, 5);
    const auto v = a.system.out(-1).gesendet();
    EXPECT_EQ(liste(v), "-1 98 3C 00 0\n-1 B2 7B 00 0\n-1 B3 07 64 0\n-1 B4 40 7F 0\n-1 C5 0C 00 0\n");
}

TEST_F(Schlange, ControllersAreNotSentWhileTheOutputIsClosed)
{
    // With the output closed, the controller calls make no SendNow attempt at all, while
    // SoundSofort still makes one attempt that records nothing as sent.
    m.Midiport_Zu();
    a.system.zugriffeLeeren();
    m.AllNotesOff(0);
    m.SetVolume(100, 0);
    m.SetController(7, 1, 0);
    EXPECT_EQ(a.zaehle(MidiZugriff::SendNow), 0);
    m.SoundSofort(3, 0);   // tried all the same
    EXPECT_EQ(a.zaehle(MidiZugriff::SendNow), 1);
    EXPECT_TRUE(a.system.out(-1).gesendet().empty());
}

TEST_F(Schlange, ImmediateNoteIsRetriedOnFailure)
{
    // After four failures the fifth attempt succeeds, so the note is sent once; when every attempt
    // fails, SendNow is tried five times in all and then given up.
    a.system.failNext(MidiZugriff::SendNow, 4);
    m.MidiTonSofort(60, 80, 0, 0);
    EXPECT_EQ(a.system.out(-1).gesendet().size(), 1u);
    a.system.failAlways(MidiZugriff::SendNow, true);
    a.system.zugriffeLeeren();
    m.MidiTonSofort(60, 80, 0, 0);
    EXPECT_EQ(a.zaehle(MidiZugriff::SendNow), 5);
}

TEST_F(Schlange, PlayedTagsRaiseTaktendeWithTheirTime)
{
    std::vector<std::pair<int, MidiZeit>> tags;
    // Taktende reports each tag when its note plays, together with the time it sounds.
    QObject::connect(&m, &MidiClaas::Taktende, [&](int t, MidiZeit z) { tags.push_back({t, z}); });
    m.Midi_Ton_Schlange_Reset();
    m.Message(2);
    m.Midi_Ton_Schlange(200, 37, 127, 220, 9);
    m.Message(1);
    m.Midi_Ton_Schlange(1700, 37, 127, 1720, 9);
    // Advancing the clock by hand plays everything due up to 1000 ms; the signal only arrives once
    // nachrichten has processed the pending events, so only the tag at 200 is seen so far.
    m.outputControl().advanceTo(1000);
    MidiAufbau::nachrichten();
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].first, 2);
    // With offset 0, the note at 200 ms sounds at the queue origin plus 200 ms.
    EXPECT_EQ(tags[0].second, m.outputControl().queueOrigin() + std::chrono::milliseconds(200));
    m.outputControl().advanceTo(2000);
    MidiAufbau::nachrichten();
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[1].first, 1);
    // The queue ran empty: reset and inactive.
    EXPECT_FALSE(m.schlangeAktiv());
}

TEST_F(Schlange, QueueFinishedIsIgnoredWhenNewNotesCameFirst)
{
    m.Midi_Ton_Schlange_Reset();
    m.Midi_Ton_Schlange(100, 60, 90, 150, 0);
    // The first pass is played out, but its queue-finished report is still waiting in the event
    // loop.
    m.outputControl().advanceTo(200);   // played out; the report is on its way
    m.Midi_Ton_Schlange_Reset();        // next pass queued before the report arrives
    m.Midi_Ton_Schlange(100, 62, 90, 150, 0);
    MidiAufbau::nachrichten();
    EXPECT_TRUE(m.schlangeAktiv());
    EXPECT_EQ(m.outputControl().pendingCount(), 2);
    // The stale report neither resets nor stops the queue: the second pass stays active, has two
    // entries pending and continues from the first pass's end at 150 instead of starting over at
    // 0.
    EXPECT_EQ(m.schlangenOffset(), 150);
}

TEST_F(Schlange, TheQueuePlaysInTimeOrderAndEqualTimesInQueueOrder)
{
    m.Midi_Ton_Schlange_Reset();
    // The notes are queued out of time order, and three of them share 300 ms.
    m.Midi_Ton_Schlange(300, 64, 90, 300, 0);
    m.Midi_Ton_Schlange(100, 60, 90, 100, 0);
    m.Midi_Ton_Schlange(300, 65, 90, 300, 0);
    m.Midi_Ton_Schlange(300, 66, 90, 300, 0);
    m.outputControl().advanceTo(400);
    std::vector<int> noten;
    for (const auto& n : a.system.out(-1).gesendet())
        noten.push_back(n.bytes.data1);
    // The leading 0 is the silent note at 30 ms; after it, 60 at 100 ms plays first, and then the
    // notes at 300 ms in the order they were queued.
    EXPECT_EQ(noten, (std::vector<int>{0, 60, 64, 65, 66}));
}

TEST_F(Schlange, FailingQueueActionsAreRetriedThenSkipped)
{
    // The reset's silent note is still queued, because the fifth attempt after four failures
    // succeeds.
    a.system.failNext(MidiZugriff::Queue, 4);
    m.Midi_Ton_Schlange_Reset();
    EXPECT_EQ(eingereiht(), "30 90 00 00 0\n");
    a.system.failAlways(MidiZugriff::Queue, true);
    a.system.zugriffeLeeren();
    m.Message(3);
    m.Midi_Ton_Schlange(100, 60, 90, 120, 0);
    // Note-on and note-off each tried five times; the tag is used up all the same.
    EXPECT_EQ(a.zaehle(MidiZugriff::Queue), 10);
    // Even though every attempt failed, the pending tag is gone.
    EXPECT_EQ(m.wartendeMeldung(), 0);
}
