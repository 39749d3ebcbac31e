/*
 * Each SpielfeldMidi call is passed unchanged, with the same arguments, to the referenced
 * MidiClaas. This adapter holds no state of its own, so queue contents, port state and timing all
 * come from the MIDI layer.
 */
#include "exercise/midiclaasausgabe.h"

#include "midi/midiclaas.h"

void MidiClaasAusgabe::midi_reset() { m_midi.midi_reset(); }
void MidiClaasAusgabe::Midi_Ton_Schlange_Reset() { m_midi.Midi_Ton_Schlange_Reset(); }
void MidiClaasAusgabe::Midi_Sound_Schlange(int zeit, int sound, int kanal) { m_midi.Midi_Sound_Schlange(zeit, sound, kanal); }
void MidiClaasAusgabe::Message(int tag) { m_midi.Message(tag); }
void MidiClaasAusgabe::Midi_Ton_Schlange(int zeit, int ton, int laut, int ende, int kanal)
{
    m_midi.Midi_Ton_Schlange(zeit, ton, laut, ende, kanal);
}
void MidiClaasAusgabe::Midiport_Zu() { m_midi.Midiport_Zu(); }
void MidiClaasAusgabe::Midiport_Auf() { m_midi.Midiport_Auf(); }
void MidiClaasAusgabe::MidiTonSofort(int ton, int laut, int lang, int kanal)
{
    m_midi.MidiTonSofort(ton, laut, lang, kanal);
}
