#include "platform/midi/fluidsynthport.h"

#include <QFileInfo>

#include <fluidsynth.h>

#include <algorithm>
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

double steadyNs(TimePoint t)
{
    return double(std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count());
}

constexpr double NsJeFrame = 1e9 / double(FluidSynthPort::Abtastrate);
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

    // No system timer: rendern() advances the sequencer with the number of the block about to be
    // rendered. At the default scale of 1000 a tick is whatever unit process() is given.
    m_seq = new_fluid_sequencer2(0);
    m_synthClient = fluid_sequencer_register_client(m_seq, "velmarind-synth", &FluidSynthPort::synthClient, this);
    m_tagClient = fluid_sequencer_register_client(m_seq, "velmarind-tags", &FluidSynthPort::tagClient, this);

    // A first tie of the two clocks, before the audio thread runs: nothing may be scheduled
    // against an empty one.
    anker(Clock::now(), 0, true);
    if (m_betrieb == Betrieb::Audio) {
        m_melder = std::make_unique<Melder<Gespielt>>(4096, [this](const Gespielt& g) { tagsWeitergeben(g); });
        // The desktop's sound server first (PulseAudio or PipeWire's Pulse service), then ALSA.
        for (const char* treiber : {"pulseaudio", "alsa"}) {
            fluid_settings_setstr(m_settings, "audio.driver", treiber);
            m_driver = new_fluid_audio_driver2(m_settings, &FluidSynthPort::audioCallback, this);
            if (m_driver)
                break;
        }
        if (!m_driver) {
            // No sound card or sound server: the synth renders on its own clock, so queues and
            // tags still work.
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
    {
        std::lock_guard lk(m_ruheMutex);
        m_stop = true;
    }
    m_ruheCv.notify_all();
    if (m_nullThread.joinable())
        m_nullThread.join();
    if (m_driver)
        delete_fluid_audio_driver(m_driver);
    m_melder.reset();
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

int FluidSynthPort::audioCallback(void* data, int len, int nfx, float* fx[], int nout, float* out[]) noexcept
{
    auto* self = static_cast<FluidSynthPort*>(data);
    self->anker(Clock::now(), self->m_frames.load(std::memory_order_relaxed), false);
    self->rendern(len, nfx, fx, nout, out);
    return 0;
}

void FluidSynthPort::rendern(int len, int nfx, float* fx[], int nout, float* out[]) noexcept
{
    constexpr int MaxKanaele = 8;
    nout = std::min(nout, MaxKanaele);
    nfx = std::min(nfx, MaxKanaele);
    float* o[MaxKanaele];
    float* f[MaxKanaele];
    int pos = 0;
    while (pos < len) {
        if (m_blockRest == 0) {
            // A new block starts here: what is due in it goes to the synth before it is rendered.
            fluid_sequencer_process(m_seq, static_cast<unsigned int>(m_block));
            ++m_block;
            m_blockRest = Block;
        }
        const int n = std::min(m_blockRest, len - pos);
        for (int i = 0; i < nout; ++i)
            o[i] = out[i] + pos;
        if (nfx == 0 && nout >= 2) {
            // Drivers without effect buffers: reverb and chorus mixed into the dry ones.
            float* fxb[4] = {o[0], o[1], o[0], o[1]};
            fluid_synth_process(m_synth, n, 4, fxb, nout, o);
        } else {
            for (int i = 0; i < nfx; ++i)
                f[i] = fx[i] + pos;
            fluid_synth_process(m_synth, n, nfx, f, nout, o);
        }
        m_blockRest -= n;
        pos += n;
    }
    m_frames.fetch_add(std::uint64_t(len), std::memory_order_release);
}

bool FluidSynthPort::ruht()
{
    std::lock_guard lk(m_ruheMutex);
    return m_ruht;
}

void FluidSynthPort::nullTreiber()
{
    std::vector<float> l(Block), r(Block);
    float* out[2] = {l.data(), r.data()};
    while (true) {
        // Nothing queued and nothing sounding: rest until a message comes. No clock runs
        // meanwhile; the waker ties it anew.
        if (!timedPending() && fluid_synth_get_active_voice_count(m_synth) == 0) {
            std::unique_lock lk(m_ruheMutex);
            if (!m_geweckt && !m_stop) {
                m_ruht = true;
                m_ruheCv.wait(lk, [this] { return m_geweckt || m_stop.load(); });
            }
            m_geweckt = false;
            if (m_stop)
                return;
            continue;
        }
        if (m_stop)
            return;
        // One block at its time on the tied clock, so tags come at most a block early.
        const std::uint64_t frame = m_frames.load(std::memory_order_relaxed);
        const auto faelligNs = m_nullpunktNs.load(std::memory_order_acquire) + double(frame) * NsJeFrame;
        std::this_thread::sleep_until(TimePoint(std::chrono::nanoseconds(std::int64_t(faelligNs))));
        std::fill(l.begin(), l.end(), 0.0f);
        std::fill(r.begin(), r.end(), 0.0f);
        rendern(Block, 0, nullptr, 2, out);
    }
}

void FluidSynthPort::aufwecken()
{
    if (m_betrieb != Betrieb::Audio || m_driver)
        return;
    if (m_ruht) {
        // The clock stood while the renderer rested: frames go on from now.
        anker(Clock::now(), m_frames.load(std::memory_order_acquire), true);
        m_ruht = false;
    }
    m_geweckt = true;
    m_ruheCv.notify_one();
}

void FluidSynthPort::anker(TimePoint jetzt, std::uint64_t frame, bool sofort) noexcept
{
    const double nullpunkt = steadyNs(jetzt) - double(frame) * NsJeFrame;
    const double bisher = m_nullpunktNs.load(std::memory_order_relaxed);
    if (sofort || m_betrieb == Betrieb::Offline || std::abs(nullpunkt - bisher) > 20e6) {
        // First tie, offline, a renderer that rested, or an audio clock that stood still for a
        // while (start, stall).
        m_nullpunktNs.store(nullpunkt, std::memory_order_release);
    } else {
        // Audio callbacks come a little early or late; follow the drift, not the jitter.
        m_nullpunktNs.store(bisher + 0.02 * (nullpunkt - bisher), std::memory_order_release);
    }
}

unsigned int FluidSynthPort::tickFuer(TimePoint deadline)
{
    const double frame = (steadyNs(deadline) - m_nullpunktNs.load(std::memory_order_acquire)) / NsJeFrame;
    // The block whose start is nearest: a note is off by at most half a block either way.
    const double tick = std::nearbyint(frame / double(Block));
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
    std::lock_guard lk(m_ruheMutex);
    fluid_synth_all_notes_off(m_synth, -1);
    fluid_synth_all_sounds_off(m_synth, -1);
    aufwecken();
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
    std::lock_guard lk(m_ruheMutex);
    direkt(message.bytes);
    aufwecken();
}

void FluidSynthPort::sendAt(const MidiAusgabe& message)
{
    if (!m_open)
        throw MidiFehler(3, QStringLiteral("synthesizer port is closed"));
    // Held until the event is in, so the renderer cannot go to rest meanwhile; woken first, so
    // the time is taken on a running clock.
    std::lock_guard ruhe(m_ruheMutex);
    aufwecken();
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
        anker(Clock::now(), m_frames.load(std::memory_order_relaxed), true);
}

void FluidSynthPort::setTagCallback(std::function<void(int, TimePoint)> callback)
{
    std::lock_guard lk(m_tagMutex);
    m_tagCallback = std::move(callback);
}

void FluidSynthPort::synthClient(unsigned int, fluid_event_t* ev, fluid_sequencer_t*, void* data) noexcept
{
    fluid_synth_t* synth = static_cast<FluidSynthPort*>(data)->m_synth;
    const int ch = fluid_event_get_channel(ev);
    switch (fluid_event_get_type(ev)) {
    case FLUID_SEQ_NOTEON:
        fluid_synth_noteon(synth, ch, fluid_event_get_key(ev), fluid_event_get_velocity(ev));
        break;
    case FLUID_SEQ_NOTEOFF: fluid_synth_noteoff(synth, ch, fluid_event_get_key(ev)); break;
    case FLUID_SEQ_CONTROLCHANGE:
        fluid_synth_cc(synth, ch, fluid_event_get_control(ev), fluid_event_get_value(ev));
        break;
    case FLUID_SEQ_PROGRAMCHANGE: fluid_synth_program_change(synth, ch, fluid_event_get_program(ev)); break;
    case FLUID_SEQ_CHANNELPRESSURE: fluid_synth_channel_pressure(synth, ch, fluid_event_get_value(ev)); break;
    case FLUID_SEQ_KEYPRESSURE:
        fluid_synth_key_pressure(synth, ch, fluid_event_get_key(ev), fluid_event_get_value(ev));
        break;
    case FLUID_SEQ_PITCHBEND: fluid_synth_pitch_bend(synth, ch, fluid_event_get_pitch(ev)); break;
    default: break;
    }
}

void FluidSynthPort::tagClient(unsigned int, fluid_event_t* event, fluid_sequencer_t*, void* data) noexcept
{
    // Runs in the audio thread: no lock, no allocation, only the ring.
    if (fluid_event_get_type(event) != FLUID_SEQ_TIMER)
        return;
    auto* self = static_cast<FluidSynthPort*>(data);
    const Gespielt g{static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(fluid_event_get_data(event))),
                     self->m_block};
    if (self->m_melder)
        self->m_melder->melden(g);
    else
        self->m_gespielt.legen(g);
}

void FluidSynthPort::tagsWeitergeben(const Gespielt& g)
{
    // Tags dropped by clearTimed after they sounded are not found and not reported.
    std::lock_guard lk(m_tagMutex);
    const auto it = m_tags.find(g.id);
    if (it == m_tags.end())
        return;
    const auto [tag, deadline] = it->second;
    m_tags.erase(it);
    if (m_tagCallback)
        m_tagCallback(tag, deadline);
}

void FluidSynthPort::render(float* left, float* right, int frames)
{
    std::fill(left, left + frames, 0.0f);
    std::fill(right, right + frames, 0.0f);
    float* out[2] = {left, right};
    rendern(frames, 0, nullptr, 2, out);
    Gespielt g;
    while (m_gespielt.nehmen(g))
        tagsWeitergeben(g);
}

} // namespace platform::midi
