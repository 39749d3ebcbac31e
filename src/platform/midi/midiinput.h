#pragma once
// The input control: one input device chosen by number, opened on command; messages received by
// the backend (on its own thread) wait in a FIFO with their arrival time, and one coalesced
// dataArrived signal is posted to the thread that owns this object (the UI thread).
#include "platform/midi/midiport.h"

#include <QObject>

#include <deque>
#include <mutex>

namespace platform::midi {

class MidiInput : public QObject {
    Q_OBJECT
public:
    static constexpr std::size_t MaxWartend = 10000;

    explicit MidiInput(MidiSystem& system, QObject* parent = nullptr);
    ~MidiInput() override;

    // Every member below counts as one access of the control and may throw MidiFehler.
    void setDeviceNumber(int device);
    int deviceNumber() const { return m_device; }
    QString deviceName();
    int deviceCount();
    int portState();
    void open();             // command 1
    void close();            // command 2
    void startReceiving();   // command 4
    void reset();            // command 5: stop receiving, drop what waits
    void drop();             // command 6: drop the oldest waiting message
    int pendingCount() const;
    MidiEingang current() const;   // the oldest waiting message

    // Entry point of the backends (any thread). Note-off (0x8n) arrives as note-on velocity 0.
    void receive(const MidiEingang& message);

signals:
    void dataArrived();
    void portFailed(int code, const QString& text);

private:
    MidiInPort* port();

    MidiSystem& m_system;
    int m_device = 0;
    MidiInPort* m_openPort = nullptr;
    mutable std::mutex m_mutex;
    std::deque<MidiEingang> m_waiting;
    bool m_receiving = false;
    bool m_posted = false;
};

} // namespace platform::midi
