#pragma once
// An output port of the ALSA sequencer through RtMidi, found by its stable name when opened.
#include "platform/midi/midiport.h"

#include <memory>
#include <mutex>

class RtMidiOut;

namespace platform::midi {

class AlsaMidiOut : public MidiOutPort {
public:
    explicit AlsaMidiOut(QString name);
    ~AlsaMidiOut() override;
    // Stable names of the output ports; empty (with a reason in fehler) when there is no sequencer.
    static QStringList portNamen(QString* fehler = nullptr);

    QString name() const override { return m_name; }
    int kind() const override { return ArtPort; }
    void open() override;
    void close() override;
    bool isOpen() const override;
    void send(const MidiAusgabe& message) override;
    void silence() override;

private:
    void sendBytes(const MidiBytes& b);
    QString m_name;
    mutable std::mutex m_mutex;
    std::unique_ptr<RtMidiOut> m_rt;
};

} // namespace platform::midi
