/*
 * Fake MIDI devices for tests: RecordingMidiSystem builds one output port for the mapper, one per
 * output name and one input port per input name, owns them, and hands out raw pointers. Output
 * ports log queued() and send() calls under their own mutex, and send looks up the matching queued
 * record to fill in its queue time. Input ports pass scripted bytes to the sink given at open. The
 * system also logs each control access and throws injected failures, reports unreadable names or
 * withholds removed ports, as the test configures.
 */
#include "platform/midi/recordingmidisystem.h"

namespace platform::midi {

// Every open is counted, including reopening a port that is already open; leeren does not reset
// this count.
void RecordingMidiOutPort::open()
{
    std::lock_guard lk(m_mutex);
    m_open = true;
    ++m_oeffnungen;
}

// Closing counts as a silencing only when the port was open, so a second close adds nothing to
// stilleZahl.
void RecordingMidiOutPort::close()
{
    std::lock_guard lk(m_mutex);
    if (m_open)
        ++m_stille;
    m_open = false;
}

bool RecordingMidiOutPort::isOpen() const
{
    std::lock_guard lk(m_mutex);
    return m_open;
}

// The time is taken before the lock, so waiting on the mutex does not shift sentAt. The closed
// check (code 3) comes before setFailSend (code 4), and a call that throws records nothing.
void RecordingMidiOutPort::send(const MidiAusgabe& message)
{
    const TimePoint now = Clock::now();
    std::lock_guard lk(m_mutex);
    if (!m_open)
        throw MidiFehler(3, QStringLiteral("port %1 is closed").arg(m_name));
    if (m_failSend)
        throw MidiFehler(4, QStringLiteral("port %1 refused the message").arg(m_name));
    AufgezeichneteNachricht n;
    n.bytes = message.bytes;
    n.queueMs = message.queueMs;
    n.tag = message.tag;
    n.deadline = message.deadline;
    n.sentAt = now;
    // The queue time of a queued message was recorded when it was queued.
    if (message.queueMs >= 0) {
        // Searches newest first for a queued record with the same deadline and bytes (the tag is
        // not compared), so a repeated identical message takes the latest queue time; if none
        // matches, queuedAt stays the default TimePoint.
        for (auto it = m_eingereiht.rbegin(); it != m_eingereiht.rend(); ++it)
            if (it->deadline == message.deadline && it->bytes == message.bytes) {
                n.queuedAt = it->queuedAt;
                break;
            }
    } else {
        // An immediate message (queueMs below zero) counts as queued at the moment it is sent,
        // giving zero time on the queue.
        n.queuedAt = now;
    }
    m_gesendet.push_back(n);
}

void RecordingMidiOutPort::silence()
{
    std::lock_guard lk(m_mutex);
    ++m_stille;
}

// Records the message when it is put on the queue; send later reads queuedAt from these records.
void RecordingMidiOutPort::queued(const MidiAusgabe& message)
{
    std::lock_guard lk(m_mutex);
    AufgezeichneteNachricht n;
    n.bytes = message.bytes;
    n.queueMs = message.queueMs;
    n.tag = message.tag;
    n.deadline = message.deadline;
    n.queuedAt = Clock::now();
    m_eingereiht.push_back(n);
}

// Returns a copy taken under the lock, so the caller can read it while the port keeps recording.
std::vector<AufgezeichneteNachricht> RecordingMidiOutPort::gesendet() const
{
    std::lock_guard lk(m_mutex);
    return m_gesendet;
}

std::vector<AufgezeichneteNachricht> RecordingMidiOutPort::eingereiht() const
{
    std::lock_guard lk(m_mutex);
    return m_eingereiht;
}

int RecordingMidiOutPort::stilleZahl() const
{
    std::lock_guard lk(m_mutex);
    return m_stille;
}

int RecordingMidiOutPort::oeffnungen() const
{
    std::lock_guard lk(m_mutex);
    return m_oeffnungen;
}

// Clears both logs and the silence count, but keeps the open count and the open and fail flags.
void RecordingMidiOutPort::leeren()
{
    std::lock_guard lk(m_mutex);
    m_gesendet.clear();
    m_eingereiht.clear();
    m_stille = 0;
}

void RecordingMidiOutPort::setFailSend(bool fail)
{
    std::lock_guard lk(m_mutex);
    m_failSend = fail;
}

// Open state is only whether a sink is held; opening again replaces the earlier sink.
void RecordingMidiInPort::open(Sink sink)
{
    std::lock_guard lk(m_mutex);
    m_sink = std::move(sink);
}

void RecordingMidiInPort::close()
{
    std::lock_guard lk(m_mutex);
    m_sink = nullptr;
}

bool RecordingMidiInPort::isOpen() const
{
    std::lock_guard lk(m_mutex);
    return bool(m_sink);
}

// A closed port drops the messages. The sink runs while the port's mutex is held, once per message
// in order, and every message of the call gets the same timestamp.
void RecordingMidiInPort::einspielen(const std::vector<MidiBytes>& messages)
{
    std::lock_guard lk(m_mutex);
    if (!m_sink)
        return;
    const TimePoint now = Clock::now();
    for (const MidiBytes& b : messages)
        m_sink(MidiEingang{b, now});
}

// Output index 0 is the mapper (device -1) and the output names follow, so device d lives at index
// d + 1; with outputs {"A","B"}, m_outs holds three ports.
RecordingMidiSystem::RecordingMidiSystem(const QStringList& outputs, const QStringList& inputs,
                                         const QString& mapper)
    : m_mapper(mapper), m_outNames(outputs), m_inNames(inputs)
{
    m_outs.push_back(std::make_unique<RecordingMidiOutPort>(mapper, ArtSoftwareSynth));
    for (const QString& n : outputs)
        m_outs.push_back(std::make_unique<RecordingMidiOutPort>(n, ArtPort));
    for (const QString& n : inputs)
        m_ins.push_back(std::make_unique<RecordingMidiInPort>(n));
}

QStringList RecordingMidiSystem::outputNames()
{
    return m_outNames;
}

QStringList RecordingMidiSystem::inputNames()
{
    return m_inNames;
}

// The unreadable check runs under the lock, which is released before the base class is asked.
QString RecordingMidiSystem::outputName(int device)
{
    {
        std::lock_guard lk(m_mutex);
        if (m_unlesbarOut.count(device))
            throw MidiFehler(5, QStringLiteral("name of output %1 cannot be read").arg(device));
    }
    return MidiSystem::outputName(device);
}

QString RecordingMidiSystem::inputName(int device)
{
    {
        std::lock_guard lk(m_mutex);
        if (m_unlesbarIn.count(device))
            throw MidiFehler(5, QStringLiteral("name of input %1 cannot be read").arg(device));
    }
    return MidiSystem::inputName(device);
}

int RecordingMidiSystem::outputKind(int device)
{
    return device == -1 ? ArtSoftwareSynth : ArtPort;
}

// Valid devices run from -1 to m_outs.size() - 2: with two outputs, device 1 maps to index 2 and
// device 2 gives nullptr. A removed device also gives nullptr while outputNames still lists it.
MidiOutPort* RecordingMidiSystem::outputPort(int device)
{
    std::lock_guard lk(m_mutex);
    if (device < -1 || device + 1 >= int(m_outs.size()) || m_wegOut.count(device))
        return nullptr;
    return m_outs[std::size_t(device + 1)].get();
}

MidiInPort* RecordingMidiSystem::inputPort(int device)
{
    std::lock_guard lk(m_mutex);
    if (device < 0 || device >= int(m_ins.size()) || m_wegIn.count(device))
        return nullptr;
    return m_ins[std::size_t(device)].get();
}

// Every access is logged, even one that then fails. failAlways is checked first; otherwise a
// positive failNext count is spent, so failNext(z, 2) makes the next two calls throw code 9 and
// the third succeed.
void RecordingMidiSystem::zugriff(MidiZugriff z)
{
    std::lock_guard lk(m_mutex);
    m_zugriffe.push_back(z);
    bool fail = m_failAlways.count(z) > 0;
    if (auto it = m_failNext.find(z); !fail && it != m_failNext.end() && it->second > 0) {
        --it->second;
        fail = true;
    }
    if (fail) {
        ++m_fehlschlaege;
        throw MidiFehler(9, QStringLiteral("injected failure"));
    }
}

// No lock and no removal check, so a test reaches a port even after entfernen; at() throws
// std::out_of_range for an index outside the vector.
RecordingMidiOutPort& RecordingMidiSystem::out(int device)
{
    return *m_outs.at(std::size_t(device + 1));
}

RecordingMidiInPort& RecordingMidiSystem::in(int device)
{
    return *m_ins.at(std::size_t(device));
}

// Replaces any remaining count rather than adding to it; an n of zero or less makes no access
// fail.
void RecordingMidiSystem::failNext(MidiZugriff z, int n)
{
    std::lock_guard lk(m_mutex);
    m_failNext[z] = n;
}

void RecordingMidiSystem::failAlways(MidiZugriff z, bool on)
{
    std::lock_guard lk(m_mutex);
    if (on)
        m_failAlways.insert(z);
    else
        m_failAlways.erase(z);
}

void RecordingMidiSystem::nameUnlesbar(bool output, int device)
{
    std::lock_guard lk(m_mutex);
    (output ? m_unlesbarOut : m_unlesbarIn).insert(device);
}

void RecordingMidiSystem::entfernen(bool output, int device)
{
    std::lock_guard lk(m_mutex);
    (output ? m_wegOut : m_wegIn).insert(device);
}

std::vector<MidiZugriff> RecordingMidiSystem::zugriffe() const
{
    std::lock_guard lk(m_mutex);
    return m_zugriffe;
}

int RecordingMidiSystem::fehlschlaege() const
{
    std::lock_guard lk(m_mutex);
    return m_fehlschlaege;
}

// Clears the access log and the failure count, but leaves the failNext counts and failAlways kinds
// in place.
void RecordingMidiSystem::zugriffeLeeren()
{
    std::lock_guard lk(m_mutex);
    m_zugriffe.clear();
    m_fehlschlaege = 0;
}

} // namespace platform::midi
