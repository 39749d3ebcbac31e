// The layer over this machine's own devices: the synthesiser is always there as the first
// output, whatever the machine has (no sound card, no ALSA sequencer on a build server).
#include "midi/midiclaas.h"
#include "platform/midi/fluidsynthport.h"
#include "platform/midi/standardmidisystem.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

TEST(MidiStandardSystem, SynthesiserIsTheFirstOutputAndPlaysTheQueue)
{
    auto system = platform::midi::createDefaultMidiSystem();
    QStringList log;
    MidiClaas midi(*system, [&](const QString& t, int w) {
        if (w == 0)
            log << t;
    });
    EXPECT_GE(midi.OutDeviceCount(), 1);
    EXPECT_EQ(midi.OutDeviceName(1), platform::midi::FluidSynthPort::standardName());
    EXPECT_TRUE(log.contains("midi claas form load ready"));
    // Whatever was found (audio or not, sequencer or not) was reported.
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const QString& l) { return l.startsWith("midi synth:"); }));

    midi.DefaultOutDevice(platform::midi::FluidSynthPort::standardName());
    midi.Midiport_Auf();
    ASSERT_TRUE(midi.OutOpen());
    int tag = 0;
    QObject::connect(&midi, &MidiClaas::Taktende, [&](int t, MidiZeit) { tag = t; });
    midi.Midi_Ton_Schlange_Reset();
    midi.Message(2);
    midi.Midi_Ton_Schlange(40, 60, 1, 60, 0);
    // The synth's clock runs with or without an audio device, so the tag comes back.
    QElapsedTimer t;
    t.start();
    while (tag == 0 && t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(tag, 2);
    midi.Midiport_Zu();
    EXPECT_FALSE(midi.OutOpen());
}
