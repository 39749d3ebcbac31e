/*
 * Implements the input control: open() hands the chosen port a sink that calls receive() on the
 * backend's thread, which rewrites note-offs and, while receiving is on, appends to a bounded FIFO
 * under m_mutex. Only the first message since the last delivery posts a queued dataArrived to the
 * owner's thread. The owner then reads with current() and drop(), and reset() or close() stops
 * receiving.
 */
#include "platform/midi/midiinput.h"

#include <QMetaObject>

namespace platform::midi {

MidiInput::MidiInput(MidiSystem& system, QObject* parent) : QObject(parent), m_system(system) {}

MidiInput::~MidiInput()
{
    if (m_openPort)
        m_openPort->close();
}

void MidiInput::setDeviceNumber(int device)
{
    m_system.zugriff(MidiZugriff::DeviceNumber);
    m_device = device;
}

QString MidiInput::deviceName()
{
    m_system.zugriff(MidiZugriff::DeviceName);
    return m_system.inputName(m_device);
}

int MidiInput::deviceCount()
{
    return int(m_system.inputNames().size());
}

int MidiInput::portState()
{
    m_system.zugriff(MidiZugriff::PortState);
    return m_openPort && m_openPort->isOpen() ? 1 : 0;
}

MidiInPort* MidiInput::port()
{
    return m_system.inputPort(m_device);
}

void MidiInput::open()
{
    m_system.zugriff(MidiZugriff::Open);
    MidiInPort* p = port();
    if (!p)
        throw MidiFehler(2, QStringLiteral("input device %1 is not present").arg(m_device));
    // A different port opened earlier is closed first; reopening the same port skips the close and
    // calls open again with a new sink.
    if (m_openPort && m_openPort != p)
        m_openPort->close();
    p->open([this](const MidiEingang& m) { receive(m); });
    m_openPort = p;
}

void MidiInput::close()
{
    m_system.zugriff(MidiZugriff::Close);
    if (m_openPort)
        m_openPort->close();
    m_openPort = nullptr;
    std::lock_guard lk(m_mutex);
    m_receiving = false;
}

void MidiInput::startReceiving()
{
    m_system.zugriff(MidiZugriff::StartReceiving);
    std::lock_guard lk(m_mutex);
    m_receiving = true;
}

void MidiInput::reset()
{
    m_system.zugriff(MidiZugriff::Reset);
    std::lock_guard lk(m_mutex);
    m_receiving = false;
    m_waiting.clear();
}

void MidiInput::drop()
{
    m_system.zugriff(MidiZugriff::Drop);
    std::lock_guard lk(m_mutex);
    if (!m_waiting.empty())
        m_waiting.pop_front();
}

int MidiInput::pendingCount() const
{
    std::lock_guard lk(m_mutex);
    return int(m_waiting.size());
}

MidiEingang MidiInput::current() const
{
    std::lock_guard lk(m_mutex);
    return m_waiting.empty() ? MidiEingang{} : m_waiting.front();
}

void MidiInput::receive(const MidiEingang& message)
{
    MidiEingang m = message;
    // Example: 0x83 (note-off, channel 4) becomes 0x93 with data2 0, and data1, the note, is kept.
    if ((m.bytes.status & 0xF0) == 0x80) {
        // Keyboards that send real note-offs: the layer knows a release only as velocity 0.
        m.bytes.status = std::uint8_t(0x90 | (m.bytes.status & 0x0F));
        m.bytes.data2 = 0;
    }
    {
        std::lock_guard lk(m_mutex);
        // Messages before startReceiving, or after reset or close, are discarded, not buffered.
        if (!m_receiving)
            return;
        // At MaxWartend (10000) messages the oldest is discarded, so the FIFO stays bounded when
        // the owner stops reading.
        if (m_waiting.size() >= MaxWartend)
            m_waiting.pop_front();
        m_waiting.push_back(m);
        if (m_posted)
            return;
        m_posted = true;
    }
    QMetaObject::invokeMethod(this, [this] {
        {
            std::lock_guard lk(m_mutex);
            // Cleared under the lock before emitting, so a message arriving while the slot runs
            // posts a fresh signal instead of going unannounced.
            m_posted = false;
        }
        emit dataArrived();
    }, Qt::QueuedConnection);
}

} // namespace platform::midi
