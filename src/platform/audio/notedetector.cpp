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
    : settings_(settings), algorithmus_(algorithmus), rate_(sampleRate), hop_(settings.hopSize),
      a_(std::make_unique<Aubio>())
{
    aubioStill();
    if (algorithmus_ == Algorithmus::Tonhoehe) {
        // aubio notes takes the median pitch of a few hops after the onset; with short hops
        // that window holds too little of the tone and low voices come out a semitone high.
        hop_ = std::max(hop_, kTonhoeheMinHop);
        settings_.bufferSize = std::max(settings_.bufferSize, 2 * hop_);
    }
    const uint_t buf = static_cast<uint_t>(settings_.bufferSize);
    const uint_t hop = static_cast<uint_t>(hop_);
    a_->in = new_fvec(hop);
    if (algorithmus_ == Algorithmus::Einsatz) {
        a_->res = new_fvec(1);
        a_->onset = new_aubio_onset(settings_.method.toLatin1().constData(), buf, hop,
                                 static_cast<uint_t>(rate_));
        if (!a_->onset)  // settings are checked on loading; this only guards code-built ones
            a_->onset = new_aubio_onset("hfc", buf, hop, static_cast<uint_t>(rate_));
        aubio_onset_set_threshold(a_->onset, static_cast<smpl_t>(settings_.onsetThreshold()));
        aubio_onset_set_silence(a_->onset, static_cast<smpl_t>(settings_.silenceDb()));
        aubio_onset_set_minioi_ms(a_->onset, static_cast<smpl_t>(settings_.minIoiMs()));
    } else {
        a_->res = new_fvec(3);
        a_->notes = new_aubio_notes("default", buf, hop, static_cast<uint_t>(rate_));
        aubio_notes_set_silence(a_->notes, static_cast<smpl_t>(settings_.silenceDb()));
        aubio_notes_set_minioi_ms(a_->notes, static_cast<smpl_t>(settings_.minIoiMs()));
        aubio_notes_set_release_drop(a_->notes, static_cast<smpl_t>(settings_.releaseDropDb()));
        // aubio notes reports a start only after its pitch median; an onset detector like its
        // own, run beside it, tells when the note really began.
        a_->onset = new_aubio_onset("default", buf, hop, static_cast<uint_t>(rate_));
        a_->onsetRes = new_fvec(1);
        aubio_onset_set_silence(a_->onset, static_cast<smpl_t>(settings_.silenceDb()));
        aubio_onset_set_minioi_ms(a_->onset, static_cast<smpl_t>(settings_.minIoiMs()));
    }
}

NoteDetector::~NoteDetector() = default;

void NoteDetector::verarbeiten(const float* samples, std::size_t count, std::vector<NotenEreignis>& out)
{
    while (count > 0) {
        const std::size_t take = std::min(count, static_cast<std::size_t>(hop_) - fill_);
        std::copy(samples, samples + take, a_->in->data + fill_);
        fill_ += take;
        samples += take;
        count -= take;
        if (fill_ == static_cast<std::size_t>(hop_)) {
            hopAnalysieren(out);
            fill_ = 0;
            ++hopsDone_;
        }
    }
}

void NoteDetector::abschliessen(std::vector<NotenEreignis>& out)
{
    if (klingt_)
        ende(std::max(position(), anSample_ + 1), out);
}

double NoteDetector::pegelVonHop(int64_t hop) const
{
    const int64_t i = hop - pegelErsterHop_;
    if (i < 0 || i >= static_cast<int64_t>(pegel_.size()))
        return -120.0;
    return pegel_[static_cast<std::size_t>(i)];
}

void NoteDetector::hopAnalysieren(std::vector<NotenEreignis>& out)
{
    pegel_.push_back(pegelDb(a_->in->data, hop_));
    if (pegel_.size() > kPegelHops) {
        pegel_.pop_front();
        ++pegelErsterHop_;
    }
    if (algorithmus_ == Algorithmus::Einsatz)
        einsatzHop(out);
    else
        tonhoeheHop(out);
}

void NoteDetector::ende(int64_t sample, std::vector<NotenEreignis>& out)
{
    sample = std::max({sample, anSample_ + 1, letztesSample_});
    out.push_back({false, note_, sample});
    letztesSample_ = sample;
    klingt_ = false;
}

void NoteDetector::einsatzHop(std::vector<NotenEreignis>& out)
{
    aubio_onset_do(a_->onset, a_->in, a_->res);
    // aubio reports a sound already going on when the stream begins as an onset; that is no tap.
    const bool anfang = hopsDone_ * hop_ <= static_cast<int64_t>(aubio_onset_get_delay(a_->onset));
    if (a_->res->data[0] > 0.0f && !anfang) {
        // Never before the last event nor after the hop just analysed.
        int64_t s = static_cast<int64_t>(aubio_onset_get_last(a_->onset));
        s = std::max(std::min(s, position() + hop_), letztesSample_);
        if (klingt_)
            ende(s, out);  // the previous note ends before the next one starts
        s = std::max(s, letztesSample_);
        const int64_t anHop = s / hop_;
        spitzeDb_ = -120.0;
        for (int64_t h = anHop; h <= hopsDone_; ++h)
            spitzeDb_ = std::max(spitzeDb_, pegelVonHop(h));
        out.push_back({true, 60, s, spitzeDb_});
        letztesSample_ = s;
        klingt_ = true;
        note_ = 60;
        anSample_ = s;
        naechsterPruefHop_ = anHop + 1;
    } else if (klingt_) {
        spitzeDb_ = std::max(spitzeDb_, pegel_.back());
    }
    if (klingt_)
        endeSuchen(out);
}

// The note ends at the first hop whose level lies below the silence gate or the release drop
// under the note's peak, and at the latest MaxNoteMs after its start.
void NoteDetector::endeSuchen(std::vector<NotenEreignis>& out)
{
    const int64_t maxSamples = static_cast<int64_t>(settings_.maxNoteMs) * rate_ / 1000;
    const double grenze = std::max(settings_.silenceDb(), spitzeDb_ - settings_.releaseDropDb());
    for (int64_t h = naechsterPruefHop_; h <= hopsDone_; ++h) {
        const int64_t s = h * hop_;
        if (s - anSample_ >= maxSamples) {
            ende(anSample_ + maxSamples, out);
            return;
        }
        if (pegelVonHop(h) < grenze) {
            ende(s, out);
            return;
        }
        naechsterPruefHop_ = h + 1;
    }
    if ((hopsDone_ + 1) * hop_ - anSample_ >= maxSamples)
        ende(anSample_ + maxSamples, out);
}

void NoteDetector::tonhoeheHop(std::vector<NotenEreignis>& out)
{
    aubio_notes_do(a_->notes, a_->in, a_->res);
    aubio_onset_do(a_->onset, a_->in, a_->onsetRes);
    const int64_t jetzt = hopsDone_ * hop_;
    if (a_->onsetRes->data[0] > 0.0f)
        letzterEinsatz_ = static_cast<int64_t>(aubio_onset_get_last(a_->onset));
    const int aus = static_cast<int>(std::lround(a_->res->data[2]));
    const int an = static_cast<int>(std::lround(a_->res->data[0]));
    if (klingt_ && (aus > 0 || an > 0))
        ende(jetzt, out);
    if (an > 0) {
        // The onset found shortly before, or else where the median began collecting.
        int64_t s = jetzt - static_cast<int64_t>(kNotesMedianHops - 1) * hop_;
        const int64_t rueckblick = 4 * kNotesMedianHops * static_cast<int64_t>(hop_);
        if (letzterEinsatz_ >= 0 && letzterEinsatz_ <= jetzt && jetzt - letzterEinsatz_ <= rueckblick)
            s = letzterEinsatz_;
        letzterEinsatz_ = -1;
        s = std::max(s, letztesSample_);
        spitzeDb_ = -120.0;
        for (int64_t h = s / hop_; h <= hopsDone_; ++h)
            spitzeDb_ = std::max(spitzeDb_, pegelVonHop(h));
        out.push_back({true, std::clamp(an, 0, 127), s, spitzeDb_});
        letztesSample_ = s;
        klingt_ = true;
        note_ = std::clamp(an, 0, 127);
        anSample_ = s;
        return;
    }
    // aubio notes ends a note only on a drop while the sound stays above its silence gate; a
    // tone that stops into silence would sound until the next one. End it here as well.
    if (klingt_) {
        spitzeDb_ = std::max(spitzeDb_, pegel_.back());
        if (pegel_.back() < std::max(settings_.silenceDb(), spitzeDb_ - settings_.releaseDropDb()))
            ende(jetzt, out);
    }
}

} // namespace platform::audio
