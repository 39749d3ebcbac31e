#pragma once
// An input port of the ALSA sequencer through RtMidi; received messages go to the sink from
// RtMidi's thread, stamped with their arrival time on the steady clock.
#include "platform/midi/midiport.h"

#include <memory>
#include <mutex>

class RtMidiIn;

namespace platform::midi {

class AlsaMidiIn : public MidiInPort {
public:
    explicit AlsaMidiIn(QString name);
    ~AlsaMidiIn() override;
    static QStringList portNamen(QString* fehler = nullptr);

    QString name() const override { return m_name; }
    void open(Sink sink) override;
    void close() override;
    bool isOpen() const override;

private:
    static void empfangen(double, std::vector<unsigned char>* message, void* data);
    QString m_name;
    mutable std::mutex m_mutex;
    std::unique_ptr<RtMidiIn> m_rt;
    Sink m_sink;
};

} // namespace platform::midi
