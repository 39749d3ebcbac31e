/*
 * Wraps one MIDI output and one MIDI input of the platform layer as a service: it lists the
 * devices into 1-based name tables, picks default ports, and opens and closes them, closing both
 * around each message box. Outgoing notes go through a timed queue whose offset and end time let a
 * new phrase follow one still playing, and tags attached to notes come back as Taktende. Incoming
 * note-ons land in a ring buffer that the polling readers (midi_in, HolMidiEvent and others)
 * consume, and they are also signalled as MidiInEvent. MidiDienst hands out the shared instance
 * and makes a fallback on first use when none was installed.
 */
#include "midi/midiclaas.h"

#include "midi/midimsgbox.h"
#include "midi/midiprotokoll.h"
#include "platform/midi/midiinput.h"
#include "platform/midi/midioutput.h"

#include <QCoreApplication>
#include <QTimer>

#include <cmath>
#include <random>

using platform::midi::MidiBytes;
using platform::midi::MidiFehler;
using platform::midi::MidiInput;
using platform::midi::MidiOutput;

namespace {

// n in decimal, with a leading blank when it is not negative.
QString Str(int n)
{
    // Example: 5 gives " 5" and -3 gives "-3", so the log lines get a separator before
    // non-negative numbers.
    return n >= 0 ? QStringLiteral(" ") + QString::number(n) : QString::number(n);
}

// Inclusive at both ends.
bool imBereich(int v, int lo, int hi)
{
    return v >= lo && v <= hi;
}

// The retry rule: one failure counter per call; failures 1 to 4 repeat the access, the fifth and
// every later one skip it. Returns whether the access succeeded.
template <class F>
bool mitWiederholung(int& fehler, F&& zugriff)
{
    // The counter is taken by reference, so a caller that shares it over several accesses, as
    // Midiport_Zu does, gets five failures in total; after that each further access is still tried
    // once, but its failure returns false at once.
    for (;;) {
        try {
            zugriff();
            return true;
        } catch (const MidiFehler&) {
            if (++fehler >= 5)
                return false;
        }
    }
}

void fensterNachrichten()
{
    QCoreApplication::processEvents();
}

double uhrZufall()
{
    // Reseeded from the clock before every value, as the figures ask for.
    std::mt19937 gen(static_cast<unsigned>(
        std::chrono::steady_clock::now().time_since_epoch().count()));
    // Yields a value in [0, 1).
    return std::uniform_real_distribution<double>(0.0, 1.0)(gen);
}

// The instance MidiDienst returns: set by setMidiDienst or by the fallback, and cleared by the
// destructor of the instance it names.
MidiClaas* g_dienst = nullptr;

} // namespace

MidiClaas::MidiClaas(platform::midi::MidiSystem& system, Protokoll log, QObject* parent)
    : QObject(parent), m_system(system), m_log(std::move(log)), m_zufall(uhrZufall)
{
    // Registered so that signals carrying MidiZeit can also be delivered through queued
    // connections.
    qRegisterMetaType<MidiZeit>("MidiZeit");
    // An empty logger is replaced by the standard protocol.
    if (!m_log)
        m_log = midiStandardProtokoll();
    setObjectName(QStringLiteral("Midi-Container"));
    m_out = std::make_unique<MidiOutput>(system);
    m_in = std::make_unique<MidiInput>(system);
    connect(m_out.get(), &MidiOutput::tagPlayed, this, &MidiClaas::onTagPlayed);
    connect(m_out.get(), &MidiOutput::queueFinished, this, &MidiClaas::onQueueFinished);
    connect(m_out.get(), &MidiOutput::portFailed, this, &MidiClaas::onOutFailed);
    connect(m_in.get(), &MidiInput::dataArrived, this, &MidiClaas::onDataArrived);
    connect(m_in.get(), &MidiInput::portFailed, this, &MidiClaas::onInFailed);
    // Runs last, after the signals are wired, because it queries both ports to fill the device
    // tables and pick the defaults.
    laden();
}

MidiClaas::~MidiClaas()
{
    log(QStringLiteral("midi claas unload"));
    // Closes both ports while the platform objects still exist; the service pointer is cleared
    // only when it names this instance, so destroying another instance leaves the installed one in
    // place.
    Midiport_Zu();
    if (g_dienst == this)
        g_dienst = nullptr;
}

void MidiClaas::log(const QString& text, int wichtigkeit)
{
    if (m_log)
        m_log(text, wichtigkeit);
}

void MidiClaas::setMsgBoxAnzeige(MidiMsgBoxAnzeige* anzeige)
{
    m_box = anzeige;
}

void MidiClaas::setZufall(std::function<double()> zufall)
{
    // An empty function restores the clock-seeded source, so buuh always has something to call.
    m_zufall = zufall ? std::move(zufall) : std::function<double()>(uhrZufall);
}

MidiOutput& MidiClaas::outputControl()
{
    return *m_out;
}

MidiInput& MidiClaas::inputControl()
{
    return *m_in;
}

// ---------------------------------------------------------------- loading and device tables

void MidiClaas::laden()
{
    // Messages that the platform layer collected while starting go to the log first.
    for (const QString& m : m_system.meldungenAbholen())
        log(m);
    log(QStringLiteral("midi class form load information  in devices: ") + Str(InDeviceCount()));
    log(QStringLiteral("midi class form load information out devices: ") + Str(OutDeviceCount()));
    // Each existing input gets its name. m_aktIn ends on the highest existing number; for example,
    // with two inputs the default is entry 2.
    for (int k = 1; k <= MaxGeraete; ++k) {
        if (ExistsInDevice(k)) {
            m_inNamen[k] = InDeviceName(k);
            m_aktIn = k;
            log(QStringLiteral("midiClass In: ") + Str(k) + m_inNamen[k]);
        }
    }
    // The same is done for outputs. Here OutDeviceName also records each device's kind in
    // m_outTypen, and the default becomes the last existing entry.
    for (int k = 1; k <= MaxGeraete; ++k) {
        if (ExistsOutDevice(k)) {
            m_aktOut = k;
            m_outNamen[k] = OutDeviceName(k);
            log(QStringLiteral("midiClass Out: ") + Str(k) + m_outNamen[k]);
        }
        log(QStringLiteral("midiClass Out next: ") + Str(k), -1);
    }
    // When the name of the chosen entry could not be read, entry 1 becomes the default output.
    if (m_outNamen[m_aktOut] == QLatin1String("error")) {
        log(QStringLiteral("midi claas form load default ") + Str(m_aktOut) + QStringLiteral(" error in")
            + Str(20));
        m_aktOut = 1;
        log(QStringLiteral("midiClass form load default changed to: ") + Str(1) + QStringLiteral(":")
            + m_outNamen[1]);
    }
    log(QStringLiteral("midi claas form load ready"));
}

void MidiClaas::AlleEventsZeigen(bool ja)
{
    m_alleEvents = ja;
}

bool MidiClaas::AlleEventsZeigen() const
{
    return m_alleEvents;
}

void MidiClaas::Nachricht(const QString& nachricht)
{
    m_nachricht = nachricht;
}

QString MidiClaas::Nachricht() const
{
    return m_nachricht;
}

void MidiClaas::Message(int tag)
{
    m_wartendeMeldung = tag;
}

int MidiClaas::InDeviceCount()
{
    try {
        return m_in->deviceCount();
    } catch (const MidiFehler&) {
        return 0;
    }
}

int MidiClaas::OutDeviceCount()
{
    try {
        // The platform count is cut to 6 bits and one is added, so the table lists one more output
        // entry than the layer reports; for example, 3 devices give 4 entries and 64 give 1.
        return (m_out->deviceCount() & 63) + 1;
    } catch (const MidiFehler&) {
        // Even on failure, one entry is listed.
        return 1;
    }
}

bool MidiClaas::ExistsInDevice(int nr)
{
    // Entries run from 1, and the count is asked again on every call.
    return nr >= 1 && nr <= InDeviceCount();
}

bool MidiClaas::ExistsOutDevice(int nr)
{
    log(QStringLiteral("Get exist out device ") + Str(nr), -1);
    const bool ja = nr >= 1 && nr <= OutDeviceCount();
    log(QStringLiteral("Ergebnis: ") + (ja ? QStringLiteral("Wahr") : QStringLiteral("Falsch")), -1);
    return ja;
}

QString MidiClaas::InDeviceName(int nr)
{
    log(QStringLiteral("midiClass get  in device name von ") + Str(nr), -1);
    if (!ExistsInDevice(nr)) {
        log(QStringLiteral("out device name error"), -1);
        return QStringLiteral("error");
    }
    try {
        // Only state 1 counts as open. The old device number is put back only in that case;
        // otherwise the port stays set to the queried device.
        const bool offen = m_in->portState() == 1;
        const int alt = m_in->deviceNumber();
        // Table entry k is platform device k - 1.
        m_in->setDeviceNumber(nr - 1);
        const QString name = m_in->deviceName();
        if (offen)
            m_in->setDeviceNumber(alt);
        log(QStringLiteral("In device name: ") + m_in->deviceName(), -1);
        return name;
    } catch (const MidiFehler& f) {
        log(QStringLiteral("midiClass get  in device name error abgefangen: ") + f.text(), -1);
        return QStringLiteral("error");
    }
}

QString MidiClaas::OutDeviceName(int nr)
{
    log(QStringLiteral("midiClass get  out device name von ") + Str(nr), -1);
    if (!ExistsOutDevice(nr)) {
        log(QStringLiteral("out device name error"), -1);
        return QStringLiteral("error");
    }
    const auto schritt = [this](int n) {
        log(QStringLiteral("midiClass get  out device name ") + QString::number(n), -1);
    };
    try {
        schritt(1);
        const bool offen = m_out->portState() == 1;
        schritt(2);
        const int alt = m_out->deviceNumber();
        schritt(3);
        // Output entry k is platform device k - 2, so entry 1 maps to device number -1.
        m_out->setDeviceNumber(nr - 2);
        schritt(4);
        const QString name = m_out->deviceName();
        schritt(5);
        const int art = m_out->deviceKind();
        // A number outside m_outTypen raises the layer's own error type, so the catch below turns
        // it into the name "error", just like a device failure.
        if (nr < 0 || nr >= int(m_outTypen.size()))
            throw MidiFehler(9, QStringLiteral("Subscript out of range"));
        m_outTypen[std::size_t(nr)] = art;
        schritt(6);
        if (offen)
            m_out->setDeviceNumber(alt);
        schritt(7);
        log(QStringLiteral("out device name: ") + m_out->deviceName(), -1);
        schritt(8);
        return name;
    } catch (const MidiFehler& f) {
        log(QStringLiteral("midiClass get  out device name error abgefangen: ") + f.text(), -1);
        return QStringLiteral("error");
    }
}

int MidiClaas::OutDeviceType(int nr) const
{
    // Returns 0 for numbers outside the table and for entries whose kind was never read.
    return nr >= 0 && nr < int(m_outTypen.size()) ? m_outTypen[std::size_t(nr)] : 0;
}

namespace {
// Where the search for a name stops: the first entry with that name, an entry followed by an
// empty one, or entry 19.
int suchEintrag(const std::array<QString, 20>& namen, const QString& name)
{
    // Example: with the names A and B and an empty third entry, searching for C moves k to 2, then
    // stops because entry 3 is empty, so 2 is returned although it does not match.
    int k = 1;
    while (namen[std::size_t(k)] != name && k < MidiClaas::MaxGeraete
           && !namen[std::size_t(k + 1)].isEmpty())
        ++k;
    return k;
}
} // namespace

void MidiClaas::DefaultInDevice(const QString& SuchDevice)
{
    const int k = suchEintrag(m_inNamen, SuchDevice);
    // The entry is accepted when its number is within the listed inputs.
    if (!ExistsInDevice(k)) {
        log(QStringLiteral("Midiclass ERROR Default in device: ") + QStringLiteral("gibts gar nicht"));
        return;
    }
    if (k == m_aktIn)
        return;
    int state = 0;
    try {
        state = m_in->portState();
    } catch (const MidiFehler&) {
    }
    // An open input (state 1) blocks the change, so the running port and the table selection keep
    // naming the same device.
    if (state == 1) {
        log(QStringLiteral("Midiclass ERROR Default in device: ")
            + QStringLiteral(" anderes unbkanntes offen"));
        return;
    }
    m_aktIn = k;
    log(QStringLiteral("Midiclass Cange Default In device -> ") + SuchDevice);
}

QString MidiClaas::DefaultInDevice() const
{
    return m_inNamen[std::size_t(m_aktIn)];
}

void MidiClaas::DefaultOutDevice(const QString& SuchDevice)
{
    log(QStringLiteral("midiClass let default out device: ") + SuchDevice, -1);
    const int k = suchEintrag(m_outNamen, SuchDevice);
    // A name not found in the table is only logged; the selection stays as it is and control falls
    // through to the exit log.
    if (m_outNamen[std::size_t(k)] != SuchDevice) {
        log(QStringLiteral("Midiclass ERROR OutDevice not exists: ") + SuchDevice);
    } else if (!ExistsOutDevice(k)) {
        log(QStringLiteral("Midiclass ERROR Default Out device: ") + QStringLiteral("gibts gar nicht"));
        return;
    } else if (k != m_aktOut) {
        int state = 0;
        try {
            state = m_out->portState();
        } catch (const MidiFehler&) {
        }
        // Unlike the input side, the selection changes before the state check. An open port
        // therefore only swaps the change log for the error log, and the port keeps its device
        // until it is reopened, because OutOpen skips a port in state 1.
        m_aktOut = k;
        if (state == 1) {
            log(QStringLiteral("Midiclass ERROR Default Out device: ")
                + QStringLiteral(" anderes unbkanntes offen"));
            return;
        }
        log(QStringLiteral("Midiclass Cange Default Out device -> ") + SuchDevice);
    }
    log(QStringLiteral("midiClass let default out device exit"), -1);
}

QString MidiClaas::DefaultOutDevice() const
{
    return m_outNamen[std::size_t(m_aktOut)];
}

void MidiClaas::MidiDeviceSetzen(QString& midi_in_device, QString& midi_out_device)
{
    // Both names are in/out parameters: afterwards they hold the devices actually selected, which
    // differ from the wish when a name was refused.
    if (midi_in_device == DefaultInDevice() && midi_out_device == DefaultOutDevice())
        return;
    log(QStringLiteral("QZVN64 gewünscht I:") + midi_in_device + QStringLiteral(" O:") + midi_out_device);
    if (midi_in_device != DefaultInDevice())
        DefaultInDevice(midi_in_device);
    if (midi_out_device != DefaultOutDevice())
        DefaultOutDevice(midi_out_device);
    midi_in_device = DefaultInDevice();
    midi_out_device = DefaultOutDevice();
    log(QStringLiteral("QZVN64 genommen I:") + midi_in_device + QStringLiteral(" O:") + midi_out_device);
}

// ---------------------------------------------------------------- opening and the port guard

bool MidiClaas::InOpen()
{
    log(QStringLiteral("midiclass info inopen start"), -1);
    bool offen = false;
    try {
        // Any nonzero state counts as open, and a failing query reads as closed.
        offen = m_in->portState() != 0;
    } catch (const MidiFehler&) {
    }
    log(QStringLiteral("midiclass info inopen ende"), -1);
    return offen;
}

void MidiClaas::InOpen(bool an)
{
    log(QStringLiteral("midi class inopen start"), -1);
    // Only opening is handled here. Passing false, or having no name for the default entry, just
    // logs "not ready", and an input already in state 1 is left as it is.
    if (an && !DefaultInDevice().isEmpty()) {
        try {
            if (m_in->portState() == 1) {
                log(QStringLiteral("midi class inopen was not closed"));
            } else {
                m_in->setDeviceNumber(m_aktIn - 1);
                m_in->open();
                m_in->startReceiving();
                log(QStringLiteral("midi class inopen do it"));
            }
        } catch (const MidiFehler& f) {
            log(QStringLiteral("midi class inopen error ") + f.text());
            // On failure the method returns without the end log.
            return;
        }
    } else {
        log(QStringLiteral("midi class inopen not ready"));
    }
    log(QStringLiteral("midi class inopen ende"), -1);
}

bool MidiClaas::OutOpen()
{
    log(QStringLiteral("midiclass info outopen start"), -1);
    bool offen = false;
    try {
        offen = m_out->portState() != 0;
    } catch (const MidiFehler&) {
    }
    log(QStringLiteral("midiclass info outopen ende"), -1);
    return offen;
}

void MidiClaas::OutOpen(bool an)
{
    log(QStringLiteral("midi class outopen start"), -1);
    const QString name = DefaultOutDevice();
    // "error" is what the table holds when a name could not be read, so such an entry is never
    // opened.
    if (an && name != QLatin1String("error") && !name.isEmpty()) {
        log(QStringLiteral("midi class outopen start auf ") + name, -1);
        log(QStringLiteral("midi class outopen start auf ") + Str(m_aktOut), -1);
        log(QStringLiteral("midi class outopen start x1, 1"));
        try {
            if (m_out->portState() == 1) {
                log(QStringLiteral("midi class outopen was not closed"));
            } else {
                log(QStringLiteral("midi class outopen start x2, 1"));
                m_out->setDeviceNumber(m_aktOut - 2);
                log(QStringLiteral("midi class outopen start x3, 1"));
                m_out->open();
                log(QStringLiteral("midi class outopen do it"));
            }
        } catch (const MidiFehler& f) {
            log(QStringLiteral("midi class outopen error ") + f.text());
            return;
        }
    } else {
        log(QStringLiteral("midi class outopen not ready"));
    }
    log(QStringLiteral("midi class outopen ende"), -1);
}

void MidiClaas::Midiport_Zu()
{
    log(QStringLiteral("midiclass: call midiport zu"));
    // The queue's offset and end go back to zero, so the next phrase starts at time 0.
    m_offset = 0;
    m_ende = 0;
    // One counter serves all six accesses below: after five failures in total, each further access
    // gets a single try.
    int fehler = 0;
    int state = 0;
    mitWiederholung(fehler, [&] { state = m_out->portState(); });
    // Device number -1, which is output entry 1, is reset and closed even when its state reads as
    // closed.
    if (state > 0 || m_out->deviceNumber() == -1) {
        log(QStringLiteral("midiclass: outport schließen jetzt"));
        mitWiederholung(fehler, [&] { m_out->reset(); });
        mitWiederholung(fehler, [&] { m_out->close(); });
    }
    state = 0;
    mitWiederholung(fehler, [&] { state = m_in->portState(); });
    if (state > 0) {
        log(QStringLiteral("midiclass: inport schließen jetzt"));
        mitWiederholung(fehler, [&] { m_in->reset(); });
        mitWiederholung(fehler, [&] { m_in->close(); });
    }
    // Marks the queue idle, so the next Midi_Ton_Schlange_Reset clears it and adds its lead-in
    // event.
    m_schlangeAktiv = false;
}

void MidiClaas::Midiport_Auf()
{
    log(QStringLiteral("midi claas midiports beide auf start"));
    // Closing first makes both opens below start from closed ports, because they skip a port in
    // state 1.
    Midiport_Zu();
    InOpen(true);
    OutOpen(true);
    // Logged as -1 for open and 0 for closed.
    const int in = InOpen() ? -1 : 0;
    const int out = OutOpen() ? -1 : 0;
    log(QStringLiteral("Ports offen? IN: ") + QString::number(in) + QStringLiteral(" OUT: ")
        + QString::number(out));
}

int MidiClaas::zeigeBox(const QString& text, int flags, const QString& title)
{
    // An installed display replaces the platform box.
    if (m_box)
        return m_box->zeigen(text, flags, title);
    PlattformMsgBox box;
    return box.zeigen(text, flags, title);
}

void MidiClaas::Midi_Msg_Box(const QString& text, int flags, const QString& title)
{
    // The ports are closed while the modal box is up, and pending window messages are handled
    // before it shows.
    Midiport_Zu();
    fensterNachrichten();
    zeigeBox(text, flags, title);
    Midiport_Auf();
}

void MidiClaas::Midi_Msg_Box_exit(const QString& text, int flags, const QString& title)
{
    // The ports stay closed afterwards.
    Midiport_Zu();
    fensterNachrichten();
    zeigeBox(text, flags, title);
}

int MidiClaas::Midi_Msg_Box2(const QString& text, int flags, const QString& title)
{
    Midiport_Zu();
    fensterNachrichten();
    const int r = zeigeBox(text, flags, title);
    // Returns the box's answer once the ports are open again.
    Midiport_Auf();
    return r;
}

void MidiClaas::midi_reset()
{
    log(QStringLiteral("midi-reset anfang"));
    try {
        // No window messages in between: a queued tag or close must not run while the port is
        // half reset.
        if (m_out->portState() != 0) {
            m_out->reset();
            m_out->close();
        }
        log(QStringLiteral("midi-reset out port zu"));
        m_schlangeAktiv = false;
        OutOpen(true);
        if (OutOpen()) {
            m_out->clearQueue();
            // Controller 123 is the MIDI All Notes Off message, and status 176 + ch addresses
            // channels 0 to 15.
            for (int ch = 0; ch <= 15; ++ch)
                m_out->sendNow(MidiBytes{std::uint8_t(176 + ch), 123, 0});
        } else {
            log(QStringLiteral("midi-reset output war nicht ready"));
        }
        log(QStringLiteral("midi-reset in port"));
        if (m_in->portState() > 0) {
            m_in->reset();
            m_in->close();
        }
        InOpen(true);
        log(QStringLiteral("midi-reset ende"));
    } catch (const MidiFehler& f) {
        log(QStringLiteral("midi reset error ") + QString::number(f.nummer()) + f.text());
    }
}

void MidiClaas::MidiStop()
{
    try {
        m_out->reset();
        m_out->close();
    } catch (const MidiFehler& f) {
        log(QStringLiteral("midi stop error ") + f.text(), -1);
    }
}

int MidiClaas::MidiDeviceTesten(int inn, int out)
{
    // The result holds two bits: 2 for a valid input number and 1 for a valid output number.
    // Example: a bad input with a good output gives 1, both bad give 1 & ~1 = 0, and both good
    // give 3.
    int wert = 3;
    log(QStringLiteral("QZVN61"));
    if (inn < 1 || inn > InDeviceCount())
        wert = 1;
    log(QStringLiteral("QZVN62"));
    // Every listed output entry is valid, the last one included.
    if (out < 1 || out > OutDeviceCount())
        wert &= ~1;
    log(QStringLiteral("QZVN63"));
    return wert;
}

void MidiClaas::MidiDeviceVorschlagen(int& inn, int& out)
{
    log(QStringLiteral("QZVN66"));
    // Numbers outside the listed ranges are replaced by the current default entries; valid numbers
    // stay.
    if (inn < 1 || inn > InDeviceCount())
        inn = m_aktIn;
    log(QStringLiteral("QZVN67"));
    if (out < 1 || out > OutDeviceCount())
        out = m_aktOut;
    log(QStringLiteral("QZVN68"));
}

void MidiClaas::Info(std::function<void(const QString&)> fertig)
{
    // The run is asynchronous, with a timer between devices, so a second call during a run is
    // refused and its callback is never called.
    if (m_infoLaeuft) {
        log(QStringLiteral("midi info laeuft schon"), -1);
        return;
    }
    m_infoLaeuft = true;
    m_infoFertig = std::move(fertig);
    try {
        // If even this device selection fails, the callback gets an empty name.
        m_out->setDeviceNumber(1);
    } catch (const MidiFehler& f) {
        log(QStringLiteral("midi info error ") + f.text(), -1);
        infoEnde(QString());
        return;
    }
    // Starts at device number -1, the lowest number the output table maps to.
    infoAusgang(-1);
}

// One output of Info: open it, play the gong, and close it again after the pause; then the next.
void MidiClaas::infoAusgang(int device)
{
    try {
        // Example: with OutDeviceCount 3, device numbers -1, 0 and 1 are tested, one gong each and
        // m_infoPause apart.
        if (device <= OutDeviceCount() - 2) {
            m_out->setDeviceNumber(device);
            m_out->open();
            // For example, gong(36, 1, 127) queues notes 72, 76 and 79 on channel 1; their events
            // run until 550 ms after the queue start, while the timer closes the port after
            // m_infoPause.
            gong(36, 1, 127);
            QTimer::singleShot(m_infoPause, this, [this, device] {
                try {
                    m_out->close();
                } catch (const MidiFehler& f) {
                    log(QStringLiteral("midi info error ") + f.text(), -1);
                    infoEnde(QString());
                    return;
                }
                infoAusgang(device + 1);
            });
            return;
        }
        // After the last output, each input's state and name go to the log, and the input is left
        // on the last device number queried.
        for (int d = 0; d <= InDeviceCount() - 1; ++d) {
            m_in->setDeviceNumber(d);
            const int state = m_in->portState();
            const QString n = m_in->deviceName();
            log(QStringLiteral("midi info in ") + Str(d) + Str(state) + QStringLiteral(" ") + n, -1);
        }
        const QString name = m_out->deviceName();
        m_out->close();
        // The callback gets the name of the output device that was selected last.
        infoEnde(name);
    } catch (const MidiFehler& f) {
        log(QStringLiteral("midi info error ") + f.text(), -1);
        infoEnde(QString());
    }
}

void MidiClaas::infoEnde(const QString& name)
{
    m_schlangeAktiv = false;
    m_infoLaeuft = false;
    // The callback is taken out and the flags are cleared before it runs, so the callback may
    // start a new Info.
    const auto fertig = std::move(m_infoFertig);
    m_infoFertig = nullptr;
    if (fertig)
        fertig(name);
}

void MidiClaas::onOutFailed(int code, const QString& text)
{
    log(QStringLiteral("out error:") + Str(code) + text);
}

void MidiClaas::onInFailed(int code, const QString& text)
{
    log(QStringLiteral("midi innput error: ") + Str(code) + text);
}

// ---------------------------------------------------------------- output queue

void MidiClaas::queueRetry(int status, int d1, int d2, int ms, int tag)
{
    int fehler = 0;
    const MidiBytes b{std::uint8_t(status), std::uint8_t(d1), std::uint8_t(d2)};
    // Each call has its own counter, which allows up to five attempts per message.
    mitWiederholung(fehler, [&] { m_out->queueMessage(b, ms, tag); });
}

void MidiClaas::sendRetry(int status, int d1, int d2)
{
    int fehler = 0;
    const MidiBytes b{std::uint8_t(status), std::uint8_t(d1), std::uint8_t(d2)};
    mitWiederholung(fehler, [&] { m_out->sendNow(b); });
}

void MidiClaas::sendOhneRetry(int art, int channel, int d1, int d2)
{
    // Channels above 15 or values above 127 would make a different message: refused.
    if (!imBereich(channel, 0, 15) || !imBereich(d1, 0, 127) || !imBereich(d2, 0, 127))
        return;
    // Example: art 176 with channel 2 gives status 178.
    const int status = art + channel;
    try {
        m_out->sendNow(MidiBytes{std::uint8_t(status), std::uint8_t(d1), std::uint8_t(d2)});
    } catch (const MidiFehler& f) {
        log(QStringLiteral("midi send error ") + f.text(), -1);
    }
}

void MidiClaas::Midi_Ton_Schlange_Reset()
{
    if (m_schlangeAktiv) {
        // While a phrase is still queued, the new one is shifted to start where the old one ends.
        // Example: with m_ende at 550 the offset becomes 550, so a note asked for at 50 is queued
        // at 600.
        m_offset = m_ende;
        return;
    }
    m_offset = 0;
    m_ende = 0;
    m_schlangeAktiv = true;
    int fehler = 0;
    // An idle queue is cleared and restarted with a velocity-0 note-on for note 0 on channel 0 at
    // 30 ms, which also makes the queue active.
    mitWiederholung(fehler, [&] { m_out->clearQueue(); });
    queueRetry(144, 0, 0, 30, 0);
}

void MidiClaas::TonInSchlange(int start, int ton, int laut, int ende, int channel)
{
    // Times are relative to the phrase; the offset turns them into queue times.
    start += m_offset;
    ende += m_offset;
    m_schlangeAktiv = true;
    if (ende > m_ende)
        m_ende = ende;
    // A tag set by Message rides on this note-on only and is then consumed, so Taktende reports
    // the moment this note plays.
    const int tag = m_wartendeMeldung > 0 ? m_wartendeMeldung : 0;
    queueRetry(144 + channel, ton, laut, start, tag);
    // The planned time is the queue's origin plus the shifted start, in milliseconds.
    emit NoteGeplant(channel, ton, laut, m_out->queueOrigin() + std::chrono::milliseconds(start));
    if (tag > 0)
        m_wartendeMeldung = 0;
    // The note-off is sent as a velocity-0 note-on, and it is queued only when it lies after the
    // start.
    if (ende > start)
        queueRetry(144 + channel, ton, 0, ende, 0);
}

void MidiClaas::SoundInSchlange(int start, int sound, int channel)
{
    m_schlangeAktiv = true;
    if (start + m_offset > m_ende)
        m_ende = start + m_offset;
    queueRetry(192 + channel, sound, 0, start + m_offset, 0);
}

void MidiClaas::Midi_Ton_Schlange(int zeit, int ton, int Laut, int ende, int o_channel)
{
    // Notes are queued only while the queue is active, that is, after a reset or another queued
    // event; otherwise, and for velocity 0, nothing happens.
    if (imBereich(Laut, 1, 127) && imBereich(o_channel, 0, 15) && imBereich(ton, 0, 127)
        && m_schlangeAktiv)
        TonInSchlange(zeit, ton, Laut, ende, o_channel);
}

void MidiClaas::Midi_Sound_Schlange(int zeit, int sound, int o_channel)
{
    if (imBereich(o_channel, 0, 15) && imBereich(sound, 0, 127))
        SoundInSchlange(zeit, sound, o_channel);
}

void MidiClaas::gong(int toon, int o_channel, int Volume)
{
    // The note is capped at 84, so the highest chord note, toon + 43, stays within 127.
    if (!imBereich(toon, 0, 84) || !imBereich(o_channel, 0, 15) || !imBereich(Volume, 1, 127))
        return;
    Midi_Ton_Schlange_Reset();
    // Three notes, 0, 4 and 7 semitones above toon + 36, enter 150 ms apart and are each held 300
    // ms.
    TonInSchlange(50, toon + 36, Volume, 350, o_channel);
    TonInSchlange(200, toon + 40, Volume, 450, o_channel);
    TonInSchlange(350, toon + 43, Volume, 550, o_channel);
}

void MidiClaas::Metronom(int Eins, int Zwei, int channel)
{
    if (!imBereich(Eins, 0, 127) || !imBereich(channel, 0, 15))
        return;
    // The other note is not checked by the caller's rules; one outside 0..127 would corrupt the
    // message stream, so it is left out.
    const bool zweiOk = imBereich(Zwei, 0, 127);
    Midi_Ton_Schlange_Reset();
    // The first beat starts at 50 ms and lasts 25 ms; the other three follow every 500 ms.
    TonInSchlange(50, Eins, 127, 75, channel);
    if (zweiOk) {
        TonInSchlange(550, Zwei, 127, 575, channel);
        TonInSchlange(1050, Zwei, 127, 1075, channel);
        TonInSchlange(1550, Zwei, 127, 1575, channel);
    }
}

void MidiClaas::buuh(int o_channel, int offset, int Volume)
{
    // The offset is capped at 97 because the random step adds up to 30.
    if (!imBereich(o_channel, 0, 15) || !imBereich(offset, 0, 97) || !imBereich(Volume, 1, 127))
        return;
    Midi_Ton_Schlange_Reset();
    for (int n = 1; n <= 8; ++n) {
        // Example: m_zufall returning 0.5 gives r = 15, so that note is offset + 15; notes come
        // every 80 ms and last 45 ms.
        const int r = int(std::nearbyint(m_zufall() * 30.0));
        TonInSchlange(80 * n, offset + r, Volume, 80 * n + 45, o_channel);
    }
}

void MidiClaas::midi_sound_raus(int sound, int channel)
{
    if (!imBereich(sound, 0, 127) || !imBereich(channel, 0, 15))
        return;
    Midi_Ton_Schlange_Reset();
    SoundInSchlange(50, sound, channel);
}

void MidiClaas::midi_ton_raus(int ton, int Laut, int o_channel)
{
    if (!imBereich(ton, 0, 127) || !imBereich(o_channel, 0, 15) || !imBereich(Laut, 0, 127))
        return;
    Midi_Ton_Schlange_Reset();
    // With Laut above 0, start and end are both 50, so no note-off is queued. With Laut 0 the
    // start is 100, and the queued velocity-0 note-on itself acts as the note-off.
    TonInSchlange(Laut == 0 ? 100 : 50, ton, Laut, 50, o_channel);
}

void MidiClaas::MidiTonSofort(int ton, int Laut, int lang, int o_channel)
{
    if (!imBereich(ton, 0, 127) || !imBereich(o_channel, 0, 15) || !imBereich(Laut, 0, 127))
        return;
    sendRetry(144 + o_channel, ton, Laut);
}

void MidiClaas::AllNotesOff(int channel)
{
    // Sent only while the output reads as open; channel and values are checked in sendOhneRetry.
    if (OutOpen())
        sendOhneRetry(176, channel, 123, 0);
}

void MidiClaas::SetVolume(int Volume, int channel)
{
    if (OutOpen())
        sendOhneRetry(176, channel, 7, Volume);
}

void MidiClaas::SetController(int Number, int Value, int channel)
{
    if (OutOpen())
        sendOhneRetry(176, channel, Number, Value);
}

void MidiClaas::SoundSofort(int SoundNr, int channel)
{
    if (!imBereich(channel, 0, 15))
        return;
    try {
        // The sound number is cut to 7 bits (130 becomes 2), while the channel is range-checked.
        m_out->sendNow(MidiBytes{std::uint8_t(192 + channel), std::uint8_t(SoundNr & 0x7F), 0});
    } catch (const MidiFehler& f) {
        log(QStringLiteral("midi send error ") + f.text(), -1);
    }
}

void MidiClaas::onTagPlayed(int tag, MidiZeit zeit)
{
    emit Taktende(tag, zeit);
}

void MidiClaas::onQueueFinished()
{
    try {
        // The finished queue is reset and marked idle, so the next reset clears it and restarts
        // the timing at 0.
        m_out->reset();
    } catch (const MidiFehler&) {
    }
    m_schlangeAktiv = false;
}

// ---------------------------------------------------------------- input buffer

void MidiClaas::pufferSchreiben(int status, int note, int velocity)
{
    // The write index moves first and the entry goes into the new slot. Equal indexes mean empty,
    // so the ring holds at most PufferGroesse - 1 entries.
    m_schreib = (m_schreib + 1) % PufferGroesse;
    // A full ring drops its oldest entry instead of reading as empty.
    if (m_schreib == m_lese)
        m_lese = (m_lese + 1) % PufferGroesse;
    m_puffer[std::size_t(m_schreib)] = MidiPufferEintrag{status, note, velocity};
}

bool MidiClaas::pufferNehmen(MidiPufferEintrag& e)
{
    if (m_lese == m_schreib)
        return false;
    // Reading mirrors writing: advance the index, then take that slot.
    m_lese = (m_lese + 1) % PufferGroesse;
    e = m_puffer[std::size_t(m_lese)];
    return true;
}

void MidiClaas::onDataArrived()
{
    try {
        while (m_in->pendingCount() > 0) {
            // Set for any incoming message, clock messages included; midi_in_irgendwas reports it.
            m_angekommen = true;
            const platform::midi::MidiEingang m = m_in->current();
            const int st = m.bytes.status;
            // 248 and 254 are the MIDI timing clock and active sensing messages; they are dropped
            // without being buffered or reported.
            if (st != 248 && st != 254) {
                const int d1 = m.bytes.data1;
                const int d2 = m.bytes.data2;
                bool melden = m_alleEvents;
                // Note-ons on all 16 channels (144 to 159) are buffered and always reported. Other
                // messages, note-offs included, are never buffered and are reported only while
                // AlleEventsZeigen is on.
                if (st >= 144 && st <= 159) {
                    pufferSchreiben(st, d1, d2);
                    melden = true;
                }
                // The message is dropped only after its bytes were copied, so the loop reaches the
                // next one.
                m_in->drop();
                // One event per counted message, so two notes of one batch are two hits.
                if (melden)
                    emit MidiInEvent(st, d1, d2, m.arrival);
            } else {
                m_in->drop();
            }
        }
    } catch (const MidiFehler& f) {
        log(QStringLiteral("midi innput error: ") + Str(f.nummer()) + f.text());
    }
}

void MidiClaas::port_leer()
{
    log(QStringLiteral("midi class port leeren anfang"), -1);
    try {
        while (m_in->pendingCount() > 0)
            m_in->drop();
    } catch (const MidiFehler& f) {
        log(QStringLiteral("midi innput error: ") + Str(f.nummer()) + f.text());
    }
    // Entries already in the ring are discarded as well.
    m_lese = m_schreib;
    log(QStringLiteral("midi class port leeren ende"), -1);
}

void MidiClaas::midi_in(int& i_channel, int& ein_ton, int& midi_erfolg)
{
    midi_erfolg = 0;
    MidiPufferEintrag e;
    while (pufferNehmen(e)) {
        // With i_channel -1, any note-on with velocity 1 or more is taken and its channel is
        // handed back; for example, status 146 sets i_channel to 2.
        if (i_channel == -1) {
            if (e.velocity < 1)
                continue;
            midi_erfolg = 1;
            ein_ton = e.note;
            i_channel = e.status % 16;
        } else {
            // Otherwise only note-ons on the given channel count, and entries that do not match
            // are consumed.
            if (e.status != 144 + i_channel || e.velocity < 1)
                continue;
            midi_erfolg = 1;
            ein_ton = e.note;
        }
        // After a hit, the rest of the ring is discarded.
        m_lese = m_schreib;
        return;
    }
}

void MidiClaas::HolMidiEvent(int& Typ, int& ton, int& channel, int& Volume)
{
    MidiPufferEintrag e;
    // An empty ring leaves all four outputs unchanged.
    if (!pufferNehmen(e))
        return;
    channel = e.status % 16;
    // Example: status 146 gives Typ 9 and channel 2.
    Typ = e.status / 16;
    ton = e.note;
    Volume = e.velocity;
}

int MidiClaas::midi_in_irgendwas()
{
    // Returns the status (144 to 159) of the first note-on found, consuming the entries before it.
    // Without one, it returns -1 if something has arrived since the flag was set and 0 if nothing
    // did.
    int ergebnis = m_angekommen ? -1 : 0;
    MidiPufferEintrag e;
    while (pufferNehmen(e)) {
        if (e.status >= 144 && e.status <= 159)
            return e.status;
    }
    return ergebnis;
}

bool MidiClaas::Midi_in_was_da(int channel, bool AuchOff)
{
    // Entries that do not match are consumed on the way, but a match is left unread, so it is what
    // the next pufferNehmen returns.
    while (m_lese != m_schreib) {
        const int naechster = (m_lese + 1) % PufferGroesse;
        const MidiPufferEintrag& e = m_puffer[std::size_t(naechster)];
        if (e.status == 144 + channel && (e.velocity >= 1 || AuchOff))
            return true;   // read index stays just before the match
        m_lese = naechster;
    }
    return false;
}

void MidiClaas::InPutVonHand(int InNote, int InVolume)
{
    // Simulates a note played on channel 0, buffered and signalled like a real one.
    pufferSchreiben(144, InNote, InVolume);
    emit MidiInEvent(144, InNote, InVolume, std::chrono::steady_clock::now());
}

// ---------------------------------------------------------------- the shared service

namespace {
// The layer made on demand when nobody installed one (the program installs its own from main).
std::unique_ptr<platform::midi::MidiSystem> g_ersatzSystem;
std::unique_ptr<MidiClaas> g_ersatz;

// With the application object, so the threads of the layer are joined before it goes.
void ersatzBeenden()
{
    // The instance goes before the system it refers to.
    g_ersatz.reset();
    g_ersatzSystem.reset();
}
} // namespace

MidiClaas& MidiDienst()
{
    // A fallback system and instance are made once, and their cleanup is registered to run when
    // the application object is destroyed.
    if (!g_dienst) {
        if (!g_ersatz) {
            g_ersatzSystem = platform::midi::createDefaultMidiSystem();
            g_ersatz = std::make_unique<MidiClaas>(*g_ersatzSystem);
            qAddPostRoutine(ersatzBeenden);
        }
        g_dienst = g_ersatz.get();
    }
    return *g_dienst;
}

void setMidiDienst(MidiClaas* dienst)
{
    // Installing nullptr makes the next MidiDienst call fall back on the default instance.
    g_dienst = dienst;
}
