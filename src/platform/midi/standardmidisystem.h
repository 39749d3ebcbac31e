#pragma once
// The MIDI devices of this machine: the built-in synthesiser as device -1, then the ALSA
// sequencer ports. Without an ALSA sequencer the lists are empty and the synthesiser remains.
#include "platform/midi/midiport.h"

#include <chrono>
#include <map>
#include <memory>

namespace platform::midi {

class FluidSynthPort;
class AlsaMidiOut;
class AlsaMidiIn;

class StandardMidiSystem : public MidiSystem {
public:
    explicit StandardMidiSystem(const QString& soundfont);
    ~StandardMidiSystem() override;

    QStringList outputNames() override;
    QStringList inputNames() override;
    QString mapperName() override;
    int outputKind(int device) override;
    MidiOutPort* outputPort(int device) override;
    MidiInPort* inputPort(int device) override;
    QStringList meldungenAbholen() override;
    bool tonAusgabe() override;

private:
    // The port lists, read again when older than a second (each reading is a sequencer client).
    void aktualisieren();

    QString m_soundfont;
    QStringList m_outNamen;
    QStringList m_inNamen;
    std::chrono::steady_clock::time_point m_gelesen{};
    bool m_gelesenJe = false;
    std::unique_ptr<FluidSynthPort> m_synth;   // made on first use, then kept
    std::map<QString, std::unique_ptr<AlsaMidiOut>> m_outs;
    std::map<QString, std::unique_ptr<AlsaMidiIn>> m_ins;
    QStringList m_meldungen;
    bool m_seqGemeldet = false;
};

} // namespace platform::midi
