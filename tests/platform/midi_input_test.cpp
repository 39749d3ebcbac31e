// The input control: messages from the backend thread reach the UI thread in order, with one
// coalesced notification per burst.
#include "platform/midi/midiinput.h"
#include "platform/midi/recordingmidisystem.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <thread>

using namespace platform::midi;

TEST(MidiInputControl, BurstFromAnotherThreadArrivesInOrderWithOneNotification)
{
    // No outputs and one input named "Keys", so device 0 is that input.
    RecordingMidiSystem sys({}, {"Keys"});
    MidiInput in(sys);
    in.setDeviceNumber(0);
    in.open();
    in.startReceiving();
    int meldungen = 0;
    QObject::connect(&in, &MidiInput::dataArrived, [&] { ++meldungen; });
    // Three messages come from a foreign thread; after join, one processEvents delivers the
    // notification.
    std::thread t([&] {
        sys.in(0).einspielen({{0x90, 60, 100}, {0x80, 60, 40}, {0xB0, 1, 2}});
    });
    t.join();
    QCoreApplication::processEvents();
    // One notification for all three messages.
    EXPECT_EQ(meldungen, 1);
    ASSERT_EQ(in.pendingCount(), 3);
    EXPECT_EQ(in.current().bytes, (MidiBytes{0x90, 60, 100}));
    // drop removes the current message, so current() moves on to the next.
    in.drop();
    // A note-off arrives as a note-on with velocity 0.
    EXPECT_EQ(in.current().bytes, (MidiBytes{0x90, 60, 0}));
    in.drop();
    EXPECT_EQ(in.current().bytes, (MidiBytes{0xB0, 1, 2}));
}

TEST(MidiInputControl, NothingIsKeptBeforeReceivingStartsOrAfterReset)
{
    RecordingMidiSystem sys({}, {"Keys"});
    MidiInput in(sys);
    in.setDeviceNumber(0);
    in.open();
    // Arrives before startReceiving and is not kept.
    sys.in(0).einspielen({{0x90, 60, 100}});
    EXPECT_EQ(in.pendingCount(), 0);
    in.startReceiving();
    sys.in(0).einspielen({{0x90, 60, 100}});
    EXPECT_EQ(in.pendingCount(), 1);
    in.reset();
    EXPECT_EQ(in.pendingCount(), 0);
    // Runs pending events before in and sys are destroyed.
    QCoreApplication::processEvents();
}
