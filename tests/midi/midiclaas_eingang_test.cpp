// The input ring buffer, its readers and the input event.
#include "midi_testhilfe.h"

#include <gtest/gtest.h>

using platform::midi::MidiBytes;

namespace {

// The defaulted comparison lets whole vectors of events be checked with one EXPECT_EQ.
struct Ereignis {
    int status, d1, d2;
    bool operator==(const Ereignis&) const = default;
};

struct Eingang : ::testing::Test {
    // The fixture has one input named Keys and no output ports. Its ports are opened at once,
    // since a closed port lets nothing arrive.
    Eingang() : a({}, {"Keys"})
    {
        a.midi->Midiport_Auf();
        QObject::connect(a.midi.get(), &MidiClaas::MidiInEvent,
                         [this](int s, int d1, int d2, MidiZeit z) {
                             events.push_back({s, d1, d2});
                             zeiten.push_back(z);
                         });
    }
    void spielen(const std::vector<MidiBytes>& b)
    {
        // The bytes are played into recorded input 0, and the event loop then runs, because the
        // layer receives them through queued events.
        a.system.in(0).einspielen(b);
        MidiAufbau::nachrichten();
    }
    MidiAufbau a;
    MidiClaas& m = *a.midi;
    std::vector<Ereignis> events;
    std::vector<MidiZeit> zeiten;
};

} // namespace

TEST_F(Eingang, EveryNoteOnOfABatchIsItsOwnEvent)
{
    const auto vorher = std::chrono::steady_clock::now();
    // Timing clock (0xF8) and active sensing (0xFE) are filtered out. The two note-ons are
    // reported and stored.
    spielen({{0x90, 60, 100}, {0xF8, 0, 0}, {0x91, 64, 90}, {0xFE, 0, 0}});
    EXPECT_EQ(events, (std::vector<Ereignis>{{0x90, 60, 100}, {0x91, 64, 90}}));
    ASSERT_EQ(zeiten.size(), 2u);
    EXPECT_GE(zeiten[0], vorher);
    // The write index stands at 2 after two stores, so the first entry lands in slot 1 and slot 0
    // is not filled first.
    EXPECT_EQ(m.pufferSchreibIndex(), 2);
    EXPECT_EQ(m.pufferEintrag(1).note, 60);
    EXPECT_EQ(m.pufferEintrag(2).note, 64);
}

TEST_F(Eingang, TimingClockAloneRaisesNothingEvenInMonitorMode)
{
    m.AlleEventsZeigen(true);
    spielen({{0xF8, 0, 0}, {0xFE, 0, 0}});
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(m.midi_in_irgendwas(), -1);   // something has arrived all the same
}

TEST_F(Eingang, MonitorModeReportsOtherMessagesWithoutStoringThem)
{
    spielen({{0xB0, 7, 100}});
    EXPECT_TRUE(events.empty());
    m.AlleEventsZeigen(true);
    spielen({{0xB0, 7, 100}});
    EXPECT_EQ(events, (std::vector<Ereignis>{{0xB0, 7, 100}}));
    // In monitor mode the controller message is reported, yet the write index stays 0, so nothing
    // was stored.
    EXPECT_EQ(m.pufferSchreibIndex(), 0);
}

TEST_F(Eingang, NoteOffBecomesNoteOnWithVelocityZero)
{
    spielen({{0x83, 60, 64}});
    // Note-off on channel 3 (0x83) is stored and reported as note-on on the same channel (0x93)
    // with velocity 0.
    EXPECT_EQ(events, (std::vector<Ereignis>{{0x93, 60, 0}}));
    EXPECT_EQ(m.pufferEintrag(1).status, 0x93);
}

TEST_F(Eingang, ReleasesAreStoredButMidiInPassesOverThem)
{
    spielen({{0x90, 60, 0}});
    ASSERT_EQ(events.size(), 1u);
    int ch = -1, note = 0, ok = 7;
    m.midi_in(ch, note, ok);
    EXPECT_EQ(ok, 0);
    spielen({{0x93, 61, 0}});
    // The second argument decides whether releases count. Only the release on channel 3 is
    // waiting, so the answer differs by that flag alone.
    EXPECT_TRUE(m.Midi_in_was_da(3, true));
    EXPECT_FALSE(m.Midi_in_was_da(3, false));
}

TEST_F(Eingang, MidiInFindsTheFirstMatchAndDropsTheRest)
{
    const struct {
        int kanal;
        int erfolg, note, kanalDanach;
    } faelle[] = {{-1, 1, 62, 2}, {3, 1, 64, 3}, {5, 0, 0, 5}};
    for (const auto& f : faelle) {
        m.port_leer();
        spielen({{0x92, 61, 0}, {0x92, 62, 80}, {0x93, 64, 70}, {0x93, 65, 70}});
        int ch = f.kanal, note = 0, ok = 0;
        m.midi_in(ch, note, ok);
        EXPECT_EQ(ok, f.erfolg) << f.kanal;
        EXPECT_EQ(note, f.note) << f.kanal;
        EXPECT_EQ(ch, f.kanalDanach) << f.kanal;
        EXPECT_EQ(m.pufferLeseIndex(), m.pufferSchreibIndex()) << f.kanal;
    }
}

TEST_F(Eingang, WasDaKeepsTheMatchWaiting)
{
    spielen({{0x90, 50, 80}, {0x93, 55, 80}});
    // Midi_in_was_da only looks, so the following midi_in still gets note 55.
    EXPECT_TRUE(m.Midi_in_was_da(3, false));
    int ch = 3, note = 0, ok = 0;
    m.midi_in(ch, note, ok);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(note, 55);
    EXPECT_FALSE(m.Midi_in_was_da(3, false));
}

TEST_F(Eingang, HolMidiEventSplitsStatusIntoTypeAndChannel)
{
    int typ = -5, ton = -5, kanal = -5, laut = -5;
    m.HolMidiEvent(typ, ton, kanal, laut);
    // With an empty buffer HolMidiEvent writes none of its arguments.
    EXPECT_EQ(typ, -5);   // empty buffer: arguments untouched
    EXPECT_EQ(laut, -5);
    spielen({{0x9F, 70, 33}});
    m.HolMidiEvent(typ, ton, kanal, laut);
    // Status 0x9F splits into type 9 in the high nibble and channel 15 in the low nibble.
    EXPECT_EQ(typ, 9);
    EXPECT_EQ(kanal, 15);
    EXPECT_EQ(ton, 70);
    EXPECT_EQ(laut, 33);
}

TEST_F(Eingang, IrgendwasGivesTheNextStatusOrWhetherAnythingArrived)
{
    // The result is 0 before anything arrives and the status of the next waiting entry when one
    // waits. Once that entry is read, the result is -1.
    EXPECT_EQ(m.midi_in_irgendwas(), 0);
    spielen({{0x95, 60, 90}});
    EXPECT_EQ(m.midi_in_irgendwas(), 0x95);
    EXPECT_EQ(m.midi_in_irgendwas(), -1);
}

TEST_F(Eingang, NoteByHandIsStoredAndReportedInEveryMode)
{
    m.AlleEventsZeigen(true);
    m.InPutVonHand(60, 100);
    // A note by hand is reported with status 144, even though monitor mode is on.
    EXPECT_EQ(events, (std::vector<Ereignis>{{144, 60, 100}}));
    EXPECT_EQ(m.pufferEintrag(1).velocity, 100);
}

TEST_F(Eingang, RingWrapsToEntryZero)
{
    // 9999 writes fill slots 1 to 9999, since writing starts at slot 1.
    for (int i = 0; i < 9999; ++i)
        m.InPutVonHand(i % 128, 1);
    EXPECT_EQ(m.pufferSchreibIndex(), 9999);
    m.port_leer();
    m.InPutVonHand(77, 99);
    // After slot 9999 the next write wraps to slot 0.
    EXPECT_EQ(m.pufferSchreibIndex(), 0);
    int typ = 0, ton = 0, kanal = 0, laut = 0;
    m.HolMidiEvent(typ, ton, kanal, laut);
    EXPECT_EQ(ton, 77);
    EXPECT_EQ(laut, 99);
}

TEST_F(Eingang, AFullRingDropsItsOldestEntryInsteadOfReadingEmpty)
{
    for (int i = 0; i < MidiClaas::PufferGroesse + 5; ++i)
        m.InPutVonHand(i % 100, 1 + i % 100);
    int typ = 0, ton = -1, kanal = 0, laut = 0;
    m.HolMidiEvent(typ, ton, kanal, laut);
    // A full ring must still yield an entry; -1 would mean the read found the ring empty.
    EXPECT_NE(ton, -1);
    // The oldest waiting entry is the one written 9999 writes before the last.
    EXPECT_EQ(ton, (MidiClaas::PufferGroesse + 5 - 9999) % 100);
}

TEST_F(Eingang, PortLeerEmptiesControlAndBuffer)
{
    a.midi->Midiport_Zu();
    // With the port closed, played bytes produce neither an event nor a buffer entry.
    spielen({{0x90, 60, 100}});   // port closed: nothing arrives
    EXPECT_TRUE(events.empty());
    a.midi->Midiport_Auf();
    spielen({{0x90, 60, 100}});
    m.port_leer();
    EXPECT_EQ(m.pufferLeseIndex(), m.pufferSchreibIndex());
    EXPECT_TRUE(a.hatLog("midi class port leeren ende"));
}

TEST_F(Eingang, ClosingThePortsAroundABoxKeepsTheBuffer)
{
    spielen({{0x90, 60, 100}});
    ZeugenBox box(m, 1);
    m.setMsgBoxAnzeige(&box);
    // The box closes and reopens the ports around itself. The entry stored before must still be
    // waiting afterwards.
    m.Midi_Msg_Box("x", 0, "y");
    EXPECT_TRUE(m.Midi_in_was_da(0, false));
}
