#include "platform/audio/notedetector.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>

namespace platform::audio {

namespace {

constexpr std::size_t kPegelHops = 512;
// aubio notes reports a start after a median over this many hops of pitch estimates.
constexpr int kNotesMedianHops = 6;
constexpr int kTonhoeheMinHop = 256;

void aubioStill()
{
    // aubio prints warnings to stderr; the recogniser reports its own errors.
    static const bool once = [] {
        aubio_log_set_level_function(AUBIO_LOG_WRN, [](sint_t, const char_t*, void*) {}, nullptr);
        aubio_log_set_level_function(AUBIO_LOG_MSG, [](sint_t, const char_t*, void*) {}, nullptr);
        return true;
    }();
    (void)once;
}

} // namespace

struct NoteDetector::Aubio {
    aubio_onset_t* onset = nullptr;
    aubio_notes_t* notes = nullptr;
    fvec_t* in = nullptr;
    fvec_t* res = nullptr;
    fvec_t* onsetRes = nullptr;
    ~Aubio()
    {
        if (onsetRes)
            del_fvec(onsetRes);
        if (onset)
            del_aubio_onset(onset);
        if (notes)
            del_aubio_notes(notes);
        if (in)
            del_fvec(in);
        if (res)
            del_fvec(res);
    }
};

double NoteDetector::pegelDb(const float* x, int n)
{
    double e = 0.0;
    for (int i = 0; i < n; ++i)
        e += static_cast<double>(x[i]) * x[i];
    if (n <= 0 || e <= 0.0)
        return -120.0;
    return std::max(-120.0, 10.0 * std::log10(e / n));
}

NoteDetector::NoteDetector(const AudioSettings& settings, Algorithmus algorithmus, int sampleRate)
    : m_settings(settings), m_algorithmus(algorithmus), m_rate(sampleRate), m_hop(settings.hopSize),
      m_a(std::make_unique<Aubio>())
{
    aubioStill();
    if (m_algorithmus == Algorithmus::Tonhoehe) {
        // aubio notes takes the median pitch of a few hops after the onset; with short hops
        // that window holds too little of the tone and low voices come out a semitone high.
        m_hop = std::max(m_hop, kTonhoeheMinHop);
        m_settings.bufferSize = std::max(m_settings.bufferSize, 2 * m_hop);
    }
    const uint_t buf = static_cast<uint_t>(m_settings.bufferSize);
    const uint_t hop = static_cast<uint_t>(m_hop);
    m_a->in = new_fvec(hop);
    if (m_algorithmus == Algorithmus::Einsatz) {
        m_a->res = new_fvec(1);
        m_a->onset = new_aubio_onset(m_settings.method.toLatin1().constData(), buf, hop,
                                 static_cast<uint_t>(m_rate));
        if (!m_a->onset)  // settings are checked on loading; this only guards code-built ones
            m_a->onset = new_aubio_onset("hfc", buf, hop, static_cast<uint_t>(m_rate));
        aubio_onset_set_threshold(m_a->onset, static_cast<smpl_t>(m_settings.onsetThreshold()));
        aubio_onset_set_silence(m_a->onset, static_cast<smpl_t>(m_settings.silenceDb()));
        aubio_onset_set_minioi_ms(m_a->onset, static_cast<smpl_t>(m_settings.minIoiMs()));
    } else {
        m_a->res = new_fvec(3);
        m_a->notes = new_aubio_notes("default", buf, hop, static_cast<uint_t>(m_rate));
        aubio_notes_set_silence(m_a->notes, static_cast<smpl_t>(m_settings.silenceDb()));
        aubio_notes_set_minioi_ms(m_a->notes, static_cast<smpl_t>(m_settings.minIoiMs()));
        aubio_notes_set_release_drop(m_a->notes, static_cast<smpl_t>(m_settings.releaseDropDb()));
        // aubio notes reports a start only after its pitch median; an onset detector like its
        // own, run beside it, tells when the note really began.
        m_a->onset = new_aubio_onset("default", buf, hop, static_cast<uint_t>(m_rate));
        m_a->onsetRes = new_fvec(1);
        aubio_onset_set_silence(m_a->onset, static_cast<smpl_t>(m_settings.silenceDb()));
        aubio_onset_set_minioi_ms(m_a->onset, static_cast<smpl_t>(m_settings.minIoiMs()));
    }
}

NoteDetector::~NoteDetector() = default;

void NoteDetector::verarbeiten(const float* samples, std::size_t count, std::vector<NotenEreignis>& out)
{
    while (count > 0) {
        const std::size_t take = std::min(count, static_cast<std::size_t>(m_hop) - m_fill);
        std::copy(samples, samples + take, m_a->in->data + m_fill);
        m_fill += take;
        samples += take;
        count -= take;
        if (m_fill == static_cast<std::size_t>(m_hop)) {
            hopAnalysieren(out);
            m_fill = 0;
            ++m_hopsDone;
        }
    }
}

void NoteDetector::abschliessen(std::vector<NotenEreignis>& out)
{
    if (m_klingt)
        ende(std::max(position(), m_anSample + 1), out);
}

double NoteDetector::pegelVonHop(int64_t hop) const
{
    const int64_t i = hop - m_pegelErsterHop;
    if (i < 0 || i >= static_cast<int64_t>(m_pegel.size()))
        return -120.0;
    return m_pegel[static_cast<std::size_t>(i)];
}

void NoteDetector::hopAnalysieren(std::vector<NotenEreignis>& out)
{
    m_pegel.push_back(pegelDb(m_a->in->data, m_hop));
    if (m_pegel.size() > kPegelHops) {
        m_pegel.pop_front();
        ++m_pegelErsterHop;
    }
    if (m_algorithmus == Algorithmus::Einsatz)
        einsatzHop(out);
    else
        tonhoeheHop(out);
}

void NoteDetector::ende(int64_t sample, std::vector<NotenEreignis>& out)
{
    sample = std::max({sample, m_anSample + 1, m_letztesSample});
    out.push_back({false, m_note, sample});
    m_letztesSample = sample;
    m_klingt = false;
}

void NoteDetector::einsatzHop(std::vector<NotenEreignis>& out)
{
    aubio_onset_do(m_a->onset, m_a->in, m_a->res);
    // aubio reports a sound already going on when the stream begins as an onset; that is no tap.
    const bool anfang = m_hopsDone * m_hop <= static_cast<int64_t>(aubio_onset_get_delay(m_a->onset));
    if (m_a->res->data[0] > 0.0f && !anfang) {
        // Never before the last event nor after the hop just analysed.
        int64_t s = static_cast<int64_t>(aubio_onset_get_last(m_a->onset));
        s = std::max(std::min(s, position() + m_hop), m_letztesSample);
        if (m_klingt)
            ende(s, out);  // the previous note ends before the next one starts
        s = std::max(s, m_letztesSample);
        const int64_t anHop = s / m_hop;
        m_spitzeDb = -120.0;
        for (int64_t h = anHop; h <= m_hopsDone; ++h)
            m_spitzeDb = std::max(m_spitzeDb, pegelVonHop(h));
        out.push_back({true, 60, s, m_spitzeDb});
        m_letztesSample = s;
        m_klingt = true;
        m_note = 60;
        m_anSample = s;
        m_naechsterPruefHop = anHop + 1;
    } else if (m_klingt) {
        m_spitzeDb = std::max(m_spitzeDb, m_pegel.back());
    }
    if (m_klingt)
        endeSuchen(out);
}

// The note ends at the first hop whose level lies below the silence gate or the release drop
// under the note's peak, and at the latest MaxNoteMs after its start.
void NoteDetector::endeSuchen(std::vector<NotenEreignis>& out)
{
    const int64_t maxSamples = static_cast<int64_t>(m_settings.maxNoteMs) * m_rate / 1000;
    const double grenze = std::max(m_settings.silenceDb(), m_spitzeDb - m_settings.releaseDropDb());
    for (int64_t h = m_naechsterPruefHop; h <= m_hopsDone; ++h) {
        const int64_t s = h * m_hop;
        if (s - m_anSample >= maxSamples) {
            ende(m_anSample + maxSamples, out);
            return;
        }
        if (pegelVonHop(h) < grenze) {
            ende(s, out);
            return;
        }
        m_naechsterPruefHop = h + 1;
    }
    if ((m_hopsDone + 1) * m_hop - m_anSample >= maxSamples)
        ende(m_anSample + maxSamples, out);
}

void NoteDetector::tonhoeheHop(std::vector<NotenEreignis>& out)
{
    aubio_notes_do(m_a->notes, m_a->in, m_a->res);
    aubio_onset_do(m_a->onset, m_a->in, m_a->onsetRes);
    const int64_t jetzt = m_hopsDone * m_hop;
    if (m_a->onsetRes->data[0] > 0.0f)
        m_letzterEinsatz = static_cast<int64_t>(aubio_onset_get_last(m_a->onset));
    const int aus = static_cast<int>(std::lround(m_a->res->data[2]));
    const int an = static_cast<int>(std::lround(m_a->res->data[0]));
    if (m_klingt && (aus > 0 || an > 0))
        ende(jetzt, out);
    if (an > 0) {
        // The onset found shortly before, or else where the median began collecting.
        int64_t s = jetzt - static_cast<int64_t>(kNotesMedianHops - 1) * m_hop;
        const int64_t rueckblick = 4 * kNotesMedianHops * static_cast<int64_t>(m_hop);
        if (m_letzterEinsatz >= 0 && m_letzterEinsatz <= jetzt && jetzt - m_letzterEinsatz <= rueckblick)
            s = m_letzterEinsatz;
        m_letzterEinsatz = -1;
        s = std::max(s, m_letztesSample);
        m_spitzeDb = -120.0;
        for (int64_t h = s / m_hop; h <= m_hopsDone; ++h)
            m_spitzeDb = std::max(m_spitzeDb, pegelVonHop(h));
        out.push_back({true, std::clamp(an, 0, 127), s, m_spitzeDb});
        m_letztesSample = s;
        m_klingt = true;
        m_note = std::clamp(an, 0, 127);
        m_anSample = s;
        return;
    }
    // aubio notes ends a note only on a drop while the sound stays above its silence gate; a
    // tone that stops into silence would sound until the next one. End it here as well.
    if (m_klingt) {
        m_spitzeDb = std::max(m_spitzeDb, m_pegel.back());
        if (m_pegel.back() < std::max(m_settings.silenceDb(), m_spitzeDb - m_settings.releaseDropDb()))
            ende(jetzt, out);
    }
}

} // namespace platform::audio
