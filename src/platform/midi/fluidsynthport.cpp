#include "platform/midi/fluidsynthport.h"

#include <QFileInfo>

#include <fluidsynth.h>

#include <cmath>
#include <vector>

namespace platform::midi {

namespace {
// FluidSynth's own complaints (a missing sound server, ...) end up in our log, not on stderr.
std::mutex g_fluidMeldungMutex;
QString g_fluidMeldung;
void fluidMeldung(int, const char* text, void*)
{
    std::lock_guard lk(g_fluidMeldungMutex);
    g_fluidMeldung = QString::fromLocal8Bit(text);
}
QString letzteFluidMeldung()
{
    std::lock_guard lk(g_fluidMeldungMutex);
    return g_fluidMeldung;
}

double steadyMs(TimePoint t)
{
    return std::chrono::duration<double, std::milli>(t.time_since_epoch()).count();
}
} // namespace

QString FluidSynthPort::standardName()
{
    return QStringLiteral("Velmarind Synthesizer");
}

QString FluidSynthPort::findeSoundfont(const QString& setting)
{
    const QStringList orte{setting, QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2"),
                           QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2"),
                           QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2")};
    for (const QString& o : orte)
        if (!o.isEmpty() && QFileInfo(o).isFile())
            return o;
    return {};
}

FluidSynthPort::FluidSynthPort(const QString& soundfont, Betrieb betrieb) : m_betrieb(betrieb)
{
    fluid_set_log_function(FLUID_PANIC, fluidMeldung, nullptr);
    fluid_set_log_function(FLUID_ERR, fluidMeldung, nullptr);
    fluid_set_log_function(FLUID_WARN, fluidMeldung, nullptr);
    m_settings = new_fluid_settings();
    fluid_settings_setnum(m_settings, "synth.sample-rate", Abtastrate);
    fluid_settings_setnum(m_settings, "synth.gain", 0.5);
    fluid_settings_setint(m_settings, "audio.period-size", Periode);
    fluid_settings_setint(m_settings, "audio.periods", 2);
    // The sound server may otherwise raise the latency far above the period.
    fluid_settings_setint(m_settings, "audio.pulseaudio.adjust-latency", 0);
    m_synth = new_fluid_synth(m_settings);

    const QString sf = findeSoundfont(soundfont);
    if (sf.isEmpty()) {
        m_meldungen << QStringLiteral("midi synth: keine Soundfont gefunden, der Synthesizer bleibt stumm");
    } else {
        m_soundfontId = fluid_synth_sfload(m_synth, sf.toLocal8Bit().constData(), 1);
        m_meldungen << (m_soundfontId >= 0 ? QStringLiteral("midi synth: Soundfont ") + sf
                                           : QStringLiteral("midi synth: Soundfont nicht lesbar ") + sf);
    }

    m_seq = new_fluid_sequencer2(0);   // driven by the synth's sample clock
    m_synthClient = fluid_sequencer_register_fluidsynth(m_seq, m_synth);
    m_tagClient = fluid_sequencer_register_client(m_seq, "velmarind-tags", &FluidSynthPort::tagClient, this);

    // A first tie of the two clocks, before the audio thread runs: nothing may be scheduled
    // against an empty one.
    anker(Clock::now());
    if (m_betrieb == Betrieb::Audio) {
        // The desktop's sound server first (PulseAudio or PipeWire's Pulse service), then ALSA.
        for (const char* treiber : {"pulseaudio", "alsa"}) {
            fluid_settings_setstr(m_settings, "audio.driver", treiber);
            m_driver = new_fluid_audio_driver2(m_settings, &FluidSynthPort::audioCallback, this);
            if (m_driver)
                break;
        }
        if (!m_driver) {
            // No sound card or sound server: keep the clock running so queues and tags still work.
            m_meldungen << QStringLiteral("midi synth: kein Audiogerät, der Synthesizer läuft ohne Ausgabe (")
                               + letzteFluidMeldung() + QStringLiteral(")");
            m_nullThread = std::thread([this] { nullTreiber(); });
        } else {
            char* treiber = nullptr;
            fluid_settings_dupstr(m_settings, "audio.driver", &treiber);
            m_meldungen << QStringLiteral("midi synth: Audioausgabe ") + QString::fromUtf8(treiber ? treiber : "");
            fluid_free(treiber);
        }
    }
}

FluidSynthPort::~FluidSynthPort()
{
    m_stop = true;
    if (m_nullThread.joinable())
        m_nullThread.join();
    if (m_driver)
        delete_fluid_audio_driver(m_driver);
    {
        std::lock_guard lk(m_tagMutex);
        m_tagCallback = nullptr;
    }
    delete_fluid_sequencer(m_seq);
    delete_fluid_synth(m_synth);
    delete_fluid_settings(m_settings);
}

QStringList FluidSynthPort::meldungenAbholen()
{
    QStringList m;
    m.swap(m_meldungen);
    return m;
}

int FluidSynthPort::audioCallback(void* data, int len, int nfx, float* fx[], int nout, float* out[])
{
    auto* self = static_cast<FluidSynthPort*>(data);
    self->anker(Clock::now());
    if (nfx == 0 && nout >= 2) {
        // Drivers without effect buffers: reverb and chorus mixed into the dry ones.
        float* fxb[4] = {out[0], out[1], out[0], out[1]};
        return fluid_synth_process(self->m_synth, len, 4, fxb, nout, out);
    }
    return fluid_synth_process(self->m_synth, len, nfx, fx, nout, out);
}

void FluidSynthPort::nullTreiber()
{
    std::vector<float> l(Periode), r(Periode);
    const auto periode = std::chrono::nanoseconds(std::int64_t(Periode) * 1000000000LL / Abtastrate);
    TimePoint naechste = Clock::now();
    while (!m_stop) {
        anker(Clock::now());
        fluid_synth_write_float(m_synth, Periode, l.data(), 0, 1, r.data(), 0, 1);
        naechste += periode;
        std::this_thread::sleep_until(naechste);
    }
}

void FluidSynthPort::anker(TimePoint jetzt)
{
    const double versatz = steadyMs(jetzt) - double(fluid_sequencer_get_tick(m_seq));
    std::lock_guard lk(m_ankerMutex);
    if (!m_hatAnker || m_betrieb == Betrieb::Offline || std::abs(versatz - m_versatz) > 20.0) {
        // First tie, offline, or the audio clock stood still for a while (start, stall).
        m_versatz = versatz;
        m_hatAnker = true;
    } else {
        // Audio callbacks come a little early or late; follow the drift, not the jitter.
        m_versatz += 0.02 * (versatz - m_versatz);
    }
}

unsigned int FluidSynthPort::tickFuer(TimePoint deadline)
{
    double versatz;
    {
        std::lock_guard lk(m_ankerMutex);
        versatz = m_versatz;
    }
    const double tick = std::nearbyint(steadyMs(deadline) - versatz);
    const double jetzt = double(fluid_sequencer_get_tick(m_seq));
    return unsigned(tick < jetzt ? jetzt : tick);
}

void FluidSynthPort::open()
{
    m_open = true;
}

void FluidSynthPort::close()
{
    clearTimed();
    silence();
    m_open = false;
}

void FluidSynthPort::silence()
{
    fluid_synth_all_notes_off(m_synth, -1);
    fluid_synth_all_sounds_off(m_synth, -1);
}

void FluidSynthPort::direkt(const MidiBytes& b)
{
    const int ch = b.status & 0x0F;
    switch (b.status & 0xF0) {
    case 0x90:
        if (b.data2 == 0)
            fluid_synth_noteoff(m_synth, ch, b.data1);
        else
            fluid_synth_noteon(m_synth, ch, b.data1, b.data2);
        break;
    case 0x80: fluid_synth_noteoff(m_synth, ch, b.data1); break;
    case 0xB0: fluid_synth_cc(m_synth, ch, b.data1, b.data2); break;
    case 0xC0: fluid_synth_program_change(m_synth, ch, b.data1); break;
    case 0xD0: fluid_synth_channel_pressure(m_synth, ch, b.data1); break;
    case 0xA0: fluid_synth_key_pressure(m_synth, ch, b.data1, b.data2); break;
    case 0xE0: fluid_synth_pitch_bend(m_synth, ch, b.data1 | (b.data2 << 7)); break;
    default: break;
    }
}

void FluidSynthPort::send(const MidiAusgabe& message)
{
    if (!m_open)
        throw MidiFehler(3, QStringLiteral("synthesizer port is closed"));
    direkt(message.bytes);
}

void FluidSynthPort::sendAt(const MidiAusgabe& message)
{
    if (!m_open)
        throw MidiFehler(3, QStringLiteral("synthesizer port is closed"));
    const unsigned int tick = tickFuer(message.deadline);
    const MidiBytes& b = message.bytes;
    const int ch = b.status & 0x0F;
    fluid_event_t* ev = new_fluid_event();
    fluid_event_set_source(ev, -1);
    fluid_event_set_dest(ev, m_synthClient);
    bool gueltig = true;
    switch (b.status & 0xF0) {
    case 0x90:
        if (b.data2 == 0)
            fluid_event_noteoff(ev, ch, b.data1);
        else
            fluid_event_noteon(ev, ch, b.data1, b.data2);
        break;
    case 0x80: fluid_event_noteoff(ev, ch, b.data1); break;
    case 0xB0: fluid_event_control_change(ev, ch, b.data1, b.data2); break;
    case 0xC0: fluid_event_program_change(ev, ch, b.data1); break;
    case 0xD0: fluid_event_channel_pressure(ev, ch, b.data1); break;
    case 0xA0: fluid_event_key_pressure(ev, ch, b.data1, b.data2); break;
    case 0xE0: fluid_event_pitch_bend(ev, ch, b.data1 | (b.data2 << 7)); break;
    default: gueltig = false; break;
    }
    if (gueltig)
        fluid_sequencer_send_at(m_seq, ev, tick, 1);
    long long bisher = m_letzterTick.load();
    while (bisher < (long long)tick && !m_letzterTick.compare_exchange_weak(bisher, (long long)tick)) {
    }
    if (message.tag > 0) {
        std::uint64_t id;
        {
            std::lock_guard lk(m_tagMutex);
            id = m_naechsterTag++;
            m_tags[id] = {message.tag, message.deadline};
        }
        fluid_event_t* t = new_fluid_event();
        fluid_event_set_source(t, -1);
        fluid_event_set_dest(t, m_tagClient);
        fluid_event_timer(t, reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)));
        fluid_sequencer_send_at(m_seq, t, tick, 1);
        delete_fluid_event(t);
    }
    delete_fluid_event(ev);
}

bool FluidSynthPort::timedPending()
{
    const long long letzter = m_letzterTick.load();
    return letzter >= 0 && (long long)fluid_sequencer_get_tick(m_seq) <= letzter;
}

void FluidSynthPort::clearTimed()
{
    fluid_sequencer_remove_events(m_seq, -1, -1, -1);
    m_letzterTick = -1;
    {
        std::lock_guard lk(m_tagMutex);
        m_tags.clear();
    }
    if (m_betrieb == Betrieb::Offline)
        anker(Clock::now());
}

void FluidSynthPort::setTagCallback(std::function<void(int, TimePoint)> callback)
{
    std::lock_guard lk(m_tagMutex);
    m_tagCallback = std::move(callback);
}

void FluidSynthPort::tagClient(unsigned int, fluid_event_t* event, fluid_sequencer_t*, void* data)
{
    if (fluid_event_get_type(event) != FLUID_SEQ_TIMER)
        return;
    auto* self = static_cast<FluidSynthPort*>(data);
    const auto id = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(fluid_event_get_data(event)));
    std::lock_guard lk(self->m_tagMutex);
    const auto it = self->m_tags.find(id);
    if (it == self->m_tags.end())
        return;
    const auto [tag, deadline] = it->second;
    self->m_tags.erase(it);
    if (self->m_tagCallback)
        self->m_tagCallback(tag, deadline);
}

void FluidSynthPort::render(float* left, float* right, int frames)
{
    fluid_synth_write_float(m_synth, frames, left, 0, 1, right, 0, 1);
}

} // namespace platform::midi
