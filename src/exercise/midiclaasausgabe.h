/*
 * Adapts the MidiClaas MIDI layer to the field's SpielfeldMidi interface, so field code can queue
 * notes and program changes without depending on MidiClaas directly.
 */
#pragma once
// The field's output queue over the MIDI layer `MidiClaas`.
#include "exercise/spielfeldschnittstellen.h"

class MidiClaas;

class MidiClaasAusgabe : public SpielfeldMidi {
public:
    explicit MidiClaasAusgabe(MidiClaas& midi) : m_midi(midi) {}
    void midi_reset() override;
    void Midi_Ton_Schlange_Reset() override;
    void Midi_Sound_Schlange(int zeit, int sound, int kanal) override;
    void Message(int tag) override;
    void Midi_Ton_Schlange(int zeit, int ton, int laut, int ende, int kanal) override;
    void Midiport_Zu() override;
    void Midiport_Auf() override;
    void MidiTonSofort(int ton, int laut, int lang, int kanal) override;
    MidiClaas& midi() const { return m_midi; }

private:
    // The MidiClaas is held by reference and not owned. It must outlive this adapter.
    MidiClaas& m_midi;
};
