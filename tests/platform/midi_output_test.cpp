// The output control with its scheduler thread on the real clock: order, tags and the end of
// the queue. No test here depends on how fast the machine is.
#include "platform/midi/midioutput.h"
#include "platform/midi/recordingmidisystem.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

using namespace platform::midi;

namespace {

// Lets the UI thread's queue run until pred holds (or a generous limit passes).
template <class P>
bool warteBis(P pred, int maxMs = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!pred() && t.elapsed() < maxMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return pred();
}

} // namespace

TEST(MidiOutputThread, PlaysEverythingInTimeThenQueueOrderAndReportsTheEnd)
{
    RecordingMidiSystem sys({"Out"}, {});
    MidiOutput out(sys);
    out.setDeviceNumber(0);
    out.open();
    std::vector<int> tags;
    int fertig = 0;
    QObject::connect(&out, &MidiOutput::tagPlayed, [&](int t, TimePoint) { tags.push_back(t); });
    QObject::connect(&out, &MidiOutput::queueFinished, [&] { ++fertig; });
    out.clearQueue();
    out.queueMessage({0x90, 62, 1}, 20, 0);
    out.queueMessage({0x90, 60, 1}, 10, 2);
    out.queueMessage({0x90, 63, 1}, 20, 1);
    out.queueMessage({0x90, 61, 1}, 10, 0);
    ASSERT_TRUE(warteBis([&] { return fertig > 0; }));
    std::vector<int> noten;
    for (const auto& n : sys.out(0).gesendet()) {
        noten.push_back(n.bytes.data1);
        // Never early.
        EXPECT_GE(n.sentAt, n.deadline);
    }
    EXPECT_EQ(noten, (std::vector<int>{60, 61, 62, 63}));
    EXPECT_EQ(tags, (std::vector<int>{2, 1}));
    EXPECT_EQ(fertig, 1);
}

TEST(MidiOutputThread, NoEndReportWhileNewMessagesWait)
{
    RecordingMidiSystem sys({"Out"}, {});
    MidiOutput out(sys);
    out.setDeviceNumber(0);
    out.open();
    int fertig = 0;
    QObject::connect(&out, &MidiOutput::queueFinished, [&] { ++fertig; });
    out.clearQueue();
    out.queueMessage({0x90, 60, 1}, 0, 0);
    // Played at once; before the report is handled here a far message is queued. The wait
    // must not run the event loop, or the report would be handled before the message is queued.
    QElapsedTimer t;
    t.start();
    while (sys.out(0).gesendet().size() != 1 && t.elapsed() < 20000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(sys.out(0).gesendet().size(), 1u);
    out.queueMessage({0x90, 61, 1}, 600000, 0);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(fertig, 0);
    EXPECT_EQ(out.pendingCount(), 1);
}

TEST(MidiOutputThread, ResetDropsWhatIsQueuedAndSilences)
{
    RecordingMidiSystem sys({"Out"}, {});
    MidiOutput out(sys);
    out.setDeviceNumber(0);
    out.open();
    out.clearQueue();
    out.queueMessage({0x90, 60, 1}, 600000, 3);
    out.reset();
    EXPECT_EQ(out.pendingCount(), 0);
    EXPECT_EQ(sys.out(0).stilleZahl(), 1);
}

TEST(MidiOutputThread, SendingNeedsAnOpenPort)
{
    RecordingMidiSystem sys({"Out"}, {});
    MidiOutput out(sys);
    out.setDeviceNumber(0);
    EXPECT_THROW(out.sendNow({0x90, 60, 1}), MidiFehler);
    out.setDeviceNumber(3);
    EXPECT_THROW(out.open(), MidiFehler);
    EXPECT_THROW(out.deviceName(), MidiFehler);
    out.setDeviceNumber(-1);
    EXPECT_EQ(out.deviceName(), "Recording Synthesizer");
    EXPECT_EQ(out.deviceCount(), 1);
}
