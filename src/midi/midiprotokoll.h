#pragma once
// The log writer the MIDI layer uses when none is given: the utility object's own log.
#include "midi/midiclaas.h"

MidiClaas::Protokoll midiStandardProtokoll();
