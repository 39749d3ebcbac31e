#pragma once
// A MIDI system for tests and benchmarks: named fake devices whose output ports record every
// message (queue time, send time, bytes, tag), whose input ports deliver scripted messages, and
// whose control accesses can be made to fail.
#include "platform/midi/midiport.h"

#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace platform::midi {

struct AufgezeichneteNachricht {
    MidiBytes bytes;
    int queueMs = -1;        // -1: sent at once
    int tag = 0;
    TimePoint deadline{};    // queue origin + queueMs
    TimePoint queuedAt{};    // when it was put on the queue
    TimePoint sentAt{};      // when the port sent it
};

class RecordingMidiOutPort : public MidiOutPort {
public:
    RecordingMidiOutPort(QString name, int kind) : m_name(std::move(name)), m_kind(kind) {}
    QString name() const override { return m_name; }
    int kind() const override { return m_kind; }
    void open() override;
    void close() override;
    bool isOpen() const override;
    void send(const MidiAusgabe& message) override;
    void silence() override;
    void queued(const MidiAusgabe& message) override;

    std::vector<AufgezeichneteNachricht> gesendet() const;     // everything sent, in order
    std::vector<AufgezeichneteNachricht> eingereiht() const;   // everything queued, in order
    int stilleZahl() const;     // how often silenced (reset or close)
    int oeffnungen() const;
    void leeren();              // forget what was recorded
    void setFailSend(bool fail);

private:
    QString m_name;
    int m_kind;
    mutable std::mutex m_mutex;
    bool m_open = false;
    bool m_failSend = false;
    int m_stille = 0;
    int m_oeffnungen = 0;
    std::vector<AufgezeichneteNachricht> m_gesendet;
    std::vector<AufgezeichneteNachricht> m_eingereiht;
};

class RecordingMidiInPort : public MidiInPort {
public:
    explicit RecordingMidiInPort(QString name) : m_name(std::move(name)) {}
    QString name() const override { return m_name; }
    void open(Sink sink) override;
    void close() override;
    bool isOpen() const override;
    // Delivers messages as the backend thread would, stamped with the time of the call; messages
    // given in one call arrive together.
    void einspielen(const std::vector<MidiBytes>& messages);

private:
    QString m_name;
    mutable std::mutex m_mutex;
    Sink m_sink;
};

class RecordingMidiSystem : public MidiSystem {
public:
    RecordingMidiSystem(const QStringList& outputs, const QStringList& inputs,
                        const QString& mapper = QStringLiteral("Recording Synthesizer"));

    QStringList outputNames() override;
    QStringList inputNames() override;
    QString mapperName() override { return m_mapper; }
    QString outputName(int device) override;
    QString inputName(int device) override;
    int outputKind(int device) override;
    MidiOutPort* outputPort(int device) override;
    MidiInPort* inputPort(int device) override;
    void zugriff(MidiZugriff z) override;
    bool tonAusgabe() override { return m_tonAusgabe; }
    void setTonAusgabe(bool an) { m_tonAusgabe = an; }

    RecordingMidiOutPort& out(int device);   // -1 the mapper
    RecordingMidiInPort& in(int device);

    // Failure injection: the next n accesses of this kind fail; or every one until cleared.
    void failNext(MidiZugriff z, int n);
    void failAlways(MidiZugriff z, bool on);
    // Reading the name of this device fails.
    void nameUnlesbar(bool output, int device);
    // A device that vanishes: names stay listed, but its port cannot be made.
    void entfernen(bool output, int device);
    std::vector<MidiZugriff> zugriffe() const;
    int fehlschlaege() const;
    void zugriffeLeeren();

private:
    QString m_mapper;
    QStringList m_outNames;
    QStringList m_inNames;
    std::vector<std::unique_ptr<RecordingMidiOutPort>> m_outs;   // index device + 1
    std::vector<std::unique_ptr<RecordingMidiInPort>> m_ins;
    mutable std::mutex m_mutex;
    std::map<MidiZugriff, int> m_failNext;
    std::set<MidiZugriff> m_failAlways;
    std::set<int> m_unlesbarOut, m_unlesbarIn, m_wegOut, m_wegIn;
    std::vector<MidiZugriff> m_zugriffe;
    int m_fehlschlaege = 0;
    bool m_tonAusgabe = true;
};

} // namespace platform::midi
