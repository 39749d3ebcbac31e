#pragma once
// Names of ALSA sequencer ports as the layer lists them: without the "client:port" numbers that
// change between boots and re-plugging, so a name stored in the settings finds its device again.
#include <QStringList>

class RtMidi;

namespace platform::midi {

// "USB Keyboard:USB Keyboard MIDI 1 20:0" -> "USB Keyboard:USB Keyboard MIDI 1".
QString stabilerPortName(const QString& rtmidiName);
// Stable names for a whole list; equal names get " (2)", " (3)" ... in list order.
QStringList stabilePortNamen(const QStringList& rtmidiNames);

// The ports RtMidi reports, in its order and with their numbers.
QStringList rohePortNamen(RtMidi& rt);
// Stable names of the ports to offer: RtMidi's own error printing silenced, our own ports
// ("Velmarind:...") left out. RtMidi errors are thrown as RtMidiError.
QStringList angebotenePortNamen(RtMidi& rt);
// RtMidi's port number of the port with this stable name, -1 when it is not present.
int portNummer(RtMidi& rt, const QString& stabilerName);

} // namespace platform::midi
