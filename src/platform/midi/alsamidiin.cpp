/*
 * Opens an ALSA sequencer input port through RtMidi by its stable name and hands each received
 * message to a sink. The static callback empfangen runs on RtMidi's thread and calls the sink
 * under m_mutex, the same lock that open and close hold while they change the sink or the
 * RtMidiIn. After close has returned, no message reaches the old sink.
 */
#include "platform/midi/alsamidiin.h"

#include "platform/midi/alsaportnamen.h"

#include <rtmidi/RtMidi.h>

namespace platform::midi {

AlsaMidiIn::AlsaMidiIn(QString name) : m_name(std::move(name)) {}

AlsaMidiIn::~AlsaMidiIn()
{
    close();
}

QStringList AlsaMidiIn::portNamen(QString* fehler)
{
    try {
        RtMidiIn rt(RtMidi::LINUX_ALSA, "Velmarind");
        return angebotenePortNamen(rt);
    } catch (const RtMidiError& e) {
        if (fehler)
            *fehler = QString::fromStdString(e.getMessage());
        return {};
    }
}

void AlsaMidiIn::empfangen(double, std::vector<unsigned char>* message, void* data)
{
    // Taken before the lock, so time spent waiting for it is not counted in the arrival time.
    const TimePoint jetzt = Clock::now();
    auto* self = static_cast<AlsaMidiIn*>(data);
    if (!message || message->empty())
        return;
    MidiEingang e;
    e.arrival = jetzt;
    e.bytes.status = (*message)[0];
    // Shorter messages leave data1 and data2 at their defaults in MidiBytes.
    if (message->size() > 1)
        e.bytes.data1 = (*message)[1];
    if (message->size() > 2)
        e.bytes.data2 = (*message)[2];
    std::lock_guard lk(self->m_mutex);
    if (self->m_sink)
        self->m_sink(e);
}

void AlsaMidiIn::open(Sink sink)
{
    std::lock_guard lk(m_mutex);
    m_sink = std::move(sink);
    // A second open on an open port only swaps the sink.
    if (m_rt && m_rt->isPortOpen())
        return;
    try {
        auto rt = std::make_unique<RtMidiIn>(RtMidi::LINUX_ALSA, "Velmarind");
        const int i = portNummer(*rt, m_name);
        if (i < 0)
            throw MidiFehler(2, QStringLiteral("MIDI input %1 is not present").arg(m_name));
        // Per RtMidi, this drops SysEx, timing and active-sensing messages.
        rt->ignoreTypes(true, true, true);
        rt->setCallback(&AlsaMidiIn::empfangen, this);
        rt->openPort(unsigned(i), "Velmarind In");
        // Stored only after openPort succeeds, so a failed open leaves m_rt unchanged.
        m_rt = std::move(rt);
    } catch (const RtMidiError& e) {
        // A failed open leaves no sink registered.
        m_sink = nullptr;
        throw MidiFehler(10 + int(e.getType()), QString::fromStdString(e.getMessage()));
    } catch (const MidiFehler&) {
        m_sink = nullptr;
        throw;
    }
}

void AlsaMidiIn::close()
{
    std::unique_ptr<RtMidiIn> rt;
    {
        std::lock_guard lk(m_mutex);
        m_sink = nullptr;
        rt = std::move(m_rt);
    }
    // Closed outside the lock: RtMidi joins its thread, which may be waiting for the lock.
    if (rt) {
        // The callback is removed first, so empfangen is no longer called while the port closes.
        rt->cancelCallback();
        rt->closePort();
    }
}

bool AlsaMidiIn::isOpen() const
{
    std::lock_guard lk(m_mutex);
    return m_rt && m_rt->isPortOpen();
}

} // namespace platform::midi
