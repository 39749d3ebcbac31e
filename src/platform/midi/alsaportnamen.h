#pragma once
// Names of ALSA sequencer ports as the layer lists them: without the "client:port" numbers that
// change between boots and re-plugging, so a name stored in the settings finds its device again.
#include <QStringList>

namespace platform::midi {

// "USB Keyboard:USB Keyboard MIDI 1 20:0" -> "USB Keyboard:USB Keyboard MIDI 1".
QString stabilerPortName(const QString& rtmidiName);
// Stable names for a whole list; equal names get " (2)", " (3)" ... in list order.
QStringList stabilePortNamen(const QStringList& rtmidiNames);

} // namespace platform::midi
