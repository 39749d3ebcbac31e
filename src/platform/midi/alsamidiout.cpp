/*
 * Opens an ALSA sequencer output port through RtMidi by its stable name and sends short MIDI
 * messages to it. send, close and silence take m_mutex and then call sendBytes, which needs that
 * lock held. sendBytes turns RtMidi errors into MidiFehler, and it fails with code 3 while the
 * port is closed.
 */
#include "platform/midi/alsamidiout.h"

#include "platform/midi/alsaportnamen.h"

#include <rtmidi/RtMidi.h>

#include <vector>

namespace platform::midi {

AlsaMidiOut::AlsaMidiOut(QString name) : m_name(std::move(name)) {}

AlsaMidiOut::~AlsaMidiOut() = default;

QStringList AlsaMidiOut::portNamen(QString* fehler)
{
    try {
        RtMidiOut rt(RtMidi::LINUX_ALSA, "Velmarind");
        return angebotenePortNamen(rt);
    } catch (const RtMidiError& e) {
        if (fehler)
            *fehler = QString::fromStdString(e.getMessage());
        return {};
    }
}

void AlsaMidiOut::open()
{
    std::lock_guard lk(m_mutex);
    // Opening an open port does nothing.
    if (m_rt && m_rt->isPortOpen())
        return;
    try {
        auto rt = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, "Velmarind");
        const int i = portNummer(*rt, m_name);
        if (i < 0)
            throw MidiFehler(2, QStringLiteral("MIDI output %1 is not present").arg(m_name));
        rt->openPort(unsigned(i), "Velmarind Out");
        m_rt = std::move(rt);
    } catch (const RtMidiError& e) {
        throw MidiFehler(10 + int(e.getType()), QString::fromStdString(e.getMessage()));
    }
}

void AlsaMidiOut::close()
{
    std::lock_guard lk(m_mutex);
    if (!m_rt)
        return;
    try {
        // Controller 123 (All Notes Off) and 120 (All Sound Off) on all 16 channels, so no note is
        // left hanging when the port goes.
        for (int ch = 0; ch < 16; ++ch) {
            sendBytes(MidiBytes{std::uint8_t(0xB0 | ch), 123, 0});
            sendBytes(MidiBytes{std::uint8_t(0xB0 | ch), 120, 0});
        }
    } catch (const MidiFehler&) {
    }
    // Errors while silencing are swallowed, so the port is always released.
    m_rt.reset();
}

bool AlsaMidiOut::isOpen() const
{
    std::lock_guard lk(m_mutex);
    return m_rt && m_rt->isPortOpen();
}

void AlsaMidiOut::sendBytes(const MidiBytes& b)
{
    if (!m_rt || !m_rt->isPortOpen())
        throw MidiFehler(3, QStringLiteral("MIDI output %1 is closed").arg(m_name));
    std::vector<unsigned char> msg{b.status};
    // Only the data bytes that dataLength reports for this status are sent, so unused data1 or
    // data2 never reaches the device.
    const int n = dataLength(b.status);
    if (n >= 1)
        msg.push_back(b.data1);
    if (n >= 2)
        msg.push_back(b.data2);
    try {
        m_rt->sendMessage(&msg);
    } catch (const RtMidiError& e) {
        throw MidiFehler(10 + int(e.getType()), QString::fromStdString(e.getMessage()));
    }
}

void AlsaMidiOut::send(const MidiAusgabe& message)
{
    std::lock_guard lk(m_mutex);
    sendBytes(message.bytes);
}

void AlsaMidiOut::silence()
{
    std::lock_guard lk(m_mutex);
    // Unlike close, silence does nothing without a port and lets send errors reach the caller.
    if (!m_rt)
        return;
    for (int ch = 0; ch < 16; ++ch) {
        sendBytes(MidiBytes{std::uint8_t(0xB0 | ch), 123, 0});
        sendBytes(MidiBytes{std::uint8_t(0xB0 | ch), 120, 0});
    }
}

} // namespace platform::midi
