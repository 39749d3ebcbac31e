#pragma once
// The port interface of the MIDI layer: one output or input device behind a small API, and a
// system object that lists the devices and makes ports. Backends: the built-in synthesiser
// (FluidSynth), ALSA sequencer ports (RtMidi) and a recording fake for tests.
#include <QString>
#include <QStringList>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

namespace platform::midi {

using Clock = std::chrono::steady_clock;
using TimePoint = Clock::time_point;

// A failed access of a port or of its control. nummer is a small error number, the text says why.
class MidiFehler : public std::runtime_error {
public:
    MidiFehler(int nummer, const QString& text)
        : std::runtime_error(text.toStdString()), m_nummer(nummer), m_text(text) {}
    int nummer() const { return m_nummer; }
    QString text() const { return m_text; }

private:
    int m_nummer;
    QString m_text;
};

// One short MIDI message (status and two data bytes; a program change ignores the second).
struct MidiBytes {
    std::uint8_t status = 0;
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
    bool operator==(const MidiBytes&) const = default;
};

// Number of data bytes that follow a status byte (0, 1 or 2).
int dataLength(std::uint8_t status);

// What the output control hands to a port: the message, and for queued messages the time on the
// queue clock, the absolute deadline and the tag.
struct MidiAusgabe {
    MidiBytes bytes;
    int queueMs = -1;   // -1: sent at once
    int tag = 0;
    TimePoint deadline{};
};

// One message received from an input port, with the time it arrived.
struct MidiEingang {
    MidiBytes bytes;
    TimePoint arrival{};
};

// Device kinds, in the usual MIDI output capability coding.
enum MidiGeraeteArt : int { ArtPort = 1, ArtSynth = 2, ArtSoftwareSynth = 7 };

// An output device.
class MidiOutPort {
public:
    virtual ~MidiOutPort() = default;
    virtual QString name() const = 0;
    virtual int kind() const = 0;
    // Opening twice is harmless. Failures throw MidiFehler.
    virtual void open() = 0;
    // Closing silences everything the port sounds and releases the device.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Sends one message now. Throws MidiFehler when the port is closed or the device fails.
    virtual void send(const MidiAusgabe& message) = 0;
    // All notes and sounds off on every channel, without closing.
    virtual void silence() = 0;

    // A port with its own sample clock (the synthesiser) takes queued messages ahead of time and
    // plays them at their deadline itself; it reports played tags through the tag callback.
    virtual bool timed() const { return false; }
    virtual void sendAt(const MidiAusgabe& message) { send(message); }
    // Drops everything handed over with sendAt that has not been played yet.
    virtual void clearTimed() {}
    // Whether something handed over with sendAt is still to be played.
    virtual bool timedPending() { return false; }
    // Called (from any thread) with the tag and the time its message was played.
    virtual void setTagCallback(std::function<void(int, TimePoint)> callback) {}
    // Seen for every message put on the queue, at the time it is queued (recording backend).
    virtual void queued(const MidiAusgabe& message) {}
};

// An input device. Received messages go to the sink from the backend's own thread.
class MidiInPort {
public:
    using Sink = std::function<void(const MidiEingang&)>;
    virtual ~MidiInPort() = default;
    virtual QString name() const = 0;
    virtual void open(Sink sink) = 0;   // throws MidiFehler
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
};

// The accesses of the output and input controls that can fail; the recording backend injects
// failures by these names.
enum class MidiZugriff {
    DeviceNumber, DeviceName, Open, Close, StartReceiving, Reset, ClearQueue, Queue, SendNow, Drop, PortState
};

// Lists the devices of both directions and makes ports for them. Output device -1 is the
// built-in synthesiser ("mapper"); devices 0 and up are the real ports.
class MidiSystem {
public:
    virtual ~MidiSystem() = default;
    virtual QStringList outputNames() = 0;   // devices 0..n-1, not the mapper
    virtual QStringList inputNames() = 0;    // devices 0..n-1
    virtual QString mapperName() = 0;
    // One name; may throw MidiFehler when the device cannot be read.
    virtual QString outputName(int device)
    {
        if (device == -1)
            return mapperName();
        const QStringList n = outputNames();
        if (device < 0 || device >= n.size())
            throw MidiFehler(1, QStringLiteral("no output device %1").arg(device));
        return n.at(device);
    }
    virtual QString inputName(int device)
    {
        const QStringList n = inputNames();
        if (device < 0 || device >= n.size())
            throw MidiFehler(1, QStringLiteral("no input device %1").arg(device));
        return n.at(device);
    }
    virtual int outputKind(int device) = 0;  // device -1 included
    // The port for a device; the system keeps ownership (one port object per device for the
    // life of the system, so the synthesiser is loaded once). nullptr when the device is gone.
    virtual MidiOutPort* outputPort(int device) = 0;
    virtual MidiInPort* inputPort(int device) = 0;
    // Called before every access of a control; may throw MidiFehler (failure injection).
    virtual void zugriff(MidiZugriff) {}
    // What the system noticed while it was set up (no audio device, no ALSA sequencer, ...),
    // for the layer's log. Taking them empties the list.
    virtual QStringList meldungenAbholen() { return {}; }
    // False when the built-in synthesiser found no audio device: what it plays goes nowhere.
    virtual bool tonAusgabe() { return true; }
};

// The system of this machine: the synthesiser first, then the ALSA sequencer ports.
std::unique_ptr<MidiSystem> createDefaultMidiSystem(const QString& soundfontSetting = QString());

} // namespace platform::midi
