// ALSA sequencer ports: stable names, and a machine without a sequencer.
#include "platform/midi/alsamidiin.h"
#include "platform/midi/alsamidiout.h"
#include "platform/midi/alsaportnamen.h"

#include <gtest/gtest.h>

using namespace platform::midi;

// The trailing " client:port" pair is cut; as "Synth 2:0 inside 20:0" shows, a pair inside the
// name stays.
TEST(MidiAlsaNamen, ClientAndPortNumbersAreDropped)
{
    const struct {
        const char* roh;
        const char* stabil;
    } faelle[] = {
        {"Midi Through:Midi Through Port-0 14:0", "Midi Through:Midi Through Port-0"},
        {"USB Keyboard:USB Keyboard MIDI 1 24:0", "USB Keyboard:USB Keyboard MIDI 1"},
        {"Digital Piano:Digital Piano MIDI 1 128:12", "Digital Piano:Digital Piano MIDI 1"},
        {"Name without numbers", "Name without numbers"},
        {"Synth 2:0 inside 20:0", "Synth 2:0 inside"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(stabilerPortName(f.roh), f.stabil) << f.roh;
}

TEST(MidiAlsaNamen, EqualDevicesAreNumberedInListOrder)
{
    // Repeats of a name get " (2)", " (3)" in list order, counted per name, so "Other" in between
    // changes no count.
    EXPECT_EQ(stabilePortNamen({"Pad:Pad MIDI 1 20:0", "Pad:Pad MIDI 1 24:0", "Other 28:0", "Pad:Pad MIDI 1 32:0"}),
              (QStringList{"Pad:Pad MIDI 1", "Pad:Pad MIDI 1 (2)", "Other", "Pad:Pad MIDI 1 (3)"}));
}

TEST(MidiAlsaPorts, ListingNeverFailsAndOpeningAMissingPortIsAnError)
{
    // Works with or without a sequencer on this machine: no sequencer gives empty lists.
    QString fehler;
    // When the error text is set, no output ports may be listed.
    const QStringList outs = AlsaMidiOut::portNamen(&fehler);
    const QStringList ins = AlsaMidiIn::portNamen();
    if (!fehler.isEmpty()) {
        EXPECT_TRUE(outs.isEmpty());
    }
    for (const QString& n : outs + ins)
        EXPECT_EQ(n, stabilerPortName(n));
    // Opening an unknown port throws MidiFehler and leaves the port closed; sending on a closed
    // port throws too.
    AlsaMidiOut out(QStringLiteral("No Such Port For Velmarind"));
    EXPECT_THROW(out.open(), MidiFehler);
    EXPECT_FALSE(out.isOpen());
    EXPECT_THROW(out.send(MidiAusgabe{}), MidiFehler);
    AlsaMidiIn in(QStringLiteral("No Such Port For Velmarind"));
    EXPECT_THROW(in.open([](const MidiEingang&) {}), MidiFehler);
    EXPECT_FALSE(in.isOpen());
}
