// The microphone window's note filter: which recognised starts and ends become AudioTon.
#include "midi_testhilfe.h"

#include "midi/tsaudio.h"
#include "midi/tsaudiofilter.h"
#include "midi/tsaudioklickfilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One step of a script for the filter, with times in milliseconds since the last reset.
struct Schritt {
    char art;  // 'S' start, 'E' end, 'R' press of Start (both times back to 0)
    int note;
    int ms;
};

// One named script and the raised events it must produce; mitTonhoehe and transposer are passed
// unchanged to each start and ende call.
struct Fall {
    const char* name;
    bool mitTonhoehe;
    int transposer;
    std::vector<Schritt> schritte;
    std::string erwartet;  // raised AudioTon events as "note/laut" in order
};

// Plays a script through a fresh, reset filter; an accepted start is written as note/127 and an
// accepted end as note/0, and refused steps leave no trace.
std::string abspielen(const Fall& f)
{
    TSAudioFilter filter;
    filter.zuruecksetzen();
    std::string out;
    for (const Schritt& s : f.schritte) {
        std::optional<int> n;
        if (s.art == 'R') {
            // A press of Start only resets the filter and produces no output.
            filter.zuruecksetzen();
            continue;
        }
        if (s.art == 'S') {
            n = filter.start(s.note, s.ms, f.mitTonhoehe, f.transposer);
            if (n)
                out += std::to_string(*n) + "/127 ";
        } else {
            n = filter.ende(s.note, s.ms, f.mitTonhoehe, f.transposer);
            if (n)
                out += std::to_string(*n) + "/0 ";
        }
    }
    return out;
}

} // namespace

TEST(TSAudioFilter, StartsAndEndsAsTheWindowTakesThem)
{
    // A start is accepted only more than 120 ms after the last accepted start and more than 30 ms
    // after the last accepted end; for example, a start at 321 follows one at 200 by 121 ms, and a
    // start at 331 follows an end at 300 by 31 ms.
    const Fall faelle[] = {
        {"nothing up to 120 ms after start", false, 0, {{'S', 60, 30}, {'S', 60, 120}, {'S', 60, 121}}, "60/127 "},
        {"120 ms after the last accepted start", false, 0,
         {{'S', 60, 200}, {'S', 60, 300}, {'S', 60, 321}}, "60/127 60/127 "},
        {"30 ms after an end is too soon", false, 0,
         {{'S', 60, 200}, {'E', 60, 300}, {'S', 60, 330}}, "60/127 60/0 "},
        {"31 ms after an end is fine", false, 0,
         {{'S', 60, 200}, {'E', 60, 300}, {'S', 60, 331}}, "60/127 60/0 60/127 "},
        {"31 ms after an end but only 120 after a start", false, 0,
         {{'S', 60, 200}, {'E', 60, 289}, {'S', 60, 320}}, "60/127 60/0 "},
        {"onset detector reports 60 whatever comes", false, -12,
         {{'S', 75, 200}, {'E', 48, 250}}, "60/127 60/0 "},
        {"pitch with the transposer at -12", true, -12, {{'S', 64, 200}, {'E', 64, 400}}, "52/127 52/0 "},
        {"pitch end names another note", true, 2, {{'S', 64, 200}, {'E', 70, 400}}, "66/127 72/0 "},
        {"an end while nothing sounds", false, 0, {{'E', 60, 200}, {'S', 60, 300}}, "60/127 "},
        {"a second end after one start", false, 0,
         {{'S', 60, 200}, {'E', 60, 250}, {'E', 60, 260}}, "60/127 60/0 "},
        {"an end that does not count moves nothing", false, 0,
         {{'E', 60, 200}, {'S', 60, 215}}, "60/127 "},
        {"a press of Start restarts both times", false, 0,
         {{'S', 60, 5000}, {'E', 60, 5100}, {'R', 0, 0}, {'S', 60, 150}}, "60/127 60/0 60/127 "},
        {"refused start does not end the sounding one", false, 0,
         {{'S', 60, 200}, {'S', 60, 250}, {'E', 60, 280}}, "60/127 60/0 "},
        {"transposed pitch stays a MIDI note", true, 24, {{'S', 120, 200}}, "127/127 "},
    };
    // In the cases without pitch the note is always 60 and the transposer is ignored; with pitch,
    // each start and end is shifted by the transposer on its own note, so 70 with +2 gives 72 and
    // 120 with +24 is held at 127.
    for (const Fall& f : faelle)
        EXPECT_EQ(abspielen(f), f.erwartet) << f.name;
}

// Positive values get a leading plus sign, zero is written bare and negative values keep their
// minus.
TEST(TSAudioFilter, TransposerText)
{
    const struct {
        int wert;
        const char* text;
    } faelle[] = {{5, "+5"}, {-3, "-3"}, {0, "0"}, {24, "+24"}, {-24, "-24"}};
    for (const auto& f : faelle)
        EXPECT_EQ(TSAudio::transposeText(f.wert), QString::fromLatin1(f.text));
}

namespace {

// A script of clicks the program plays ('K' at ms) and onsets the microphone reports ('O' at ms
// with its level in dB; 'R' a press of Start). The result names the onsets taken for clicks.
struct KlickSchritt {
    char art;
    int ms;
    double pegelDb = 0.0;
};

// t0 is an hour past the steady clock's zero, so that every step's millisecond offset, including
// those just before a click, becomes a plain time point; K registers a click, R resets the filter,
// and an onset's time is listed when istKlick takes it for a click.
std::string klickFiltern(const std::vector<KlickSchritt>& schritte)
{
    using namespace std::chrono;
    const auto t0 = steady_clock::time_point{} + hours(1);
    TSAudioKlickFilter f;
    std::string out;
    for (const KlickSchritt& s : schritte) {
        if (s.art == 'K')
            f.klick(t0 + milliseconds(s.ms));
        else if (s.art == 'R')
            f.zuruecksetzen();
        else if (f.istKlick(t0 + milliseconds(s.ms), s.pegelDb))
            out += std::to_string(s.ms) + " ";
    }
    return out;
}

// Three taps away from any click at -20 dB: the pupil's usual level.
std::vector<KlickSchritt> mitTaps(std::vector<KlickSchritt> danach)
{
    // The taps lie well before the first click at 1000 ms, so they set the pupil's level and are
    // never matched to a click.
    std::vector<KlickSchritt> v{{'O', 100, -20.0}, {'O', 300, -21.0}, {'O', 700, -19.0}};
    v.insert(v.end(), danach.begin(), danach.end());
    return v;
}

} // namespace

// The window runs from 5 ms before a click to 45 ms after it, both ends included, and within it
// only an onset more than 8 dB below the pupil's level counts as a click; with taps around -20 dB
// the border is at -28 dB.
TEST(TSAudioKlickFilter, LeavesOutSoftOnsetsAtTheProgramsOwnClicks)
{
    const struct {
        const char* name;
        std::vector<KlickSchritt> schritte;
        std::string erwartet;
    } faelle[] = {
        {"soft onset at a click", mitTaps({{'K', 1000}, {'O', 1010, -40.0}}), "1010 "},
        {"window opens 5 ms before the click", mitTaps({{'K', 1000}, {'O', 995, -40.0}}), "995 "},
        {"6 ms before is outside", mitTaps({{'K', 1000}, {'O', 994, -40.0}}), ""},
        {"window closes 45 ms after", mitTaps({{'K', 1000}, {'O', 1045, -40.0}}), "1045 "},
        {"46 ms after is outside", mitTaps({{'K', 1000}, {'O', 1046, -40.0}}), ""},
        {"a clap on the beat as loud as the pupil's taps", mitTaps({{'K', 1000}, {'O', 1008, -22.0}}), ""},
        {"just under 8 dB below the pupil's taps is still a tap", mitTaps({{'K', 1000}, {'O', 1008, -27.9}}), ""},
        {"more than 8 dB below is the click", mitTaps({{'K', 1000}, {'O', 1008, -28.1}}), "1008 "},
        {"no taps heard yet: nothing is left out", {{'K', 1000}, {'O', 1008, -60.0}}, ""},
        {"Start forgets the pupil's level", mitTaps({{'R', 0}, {'K', 1000}, {'O', 1008, -60.0}}), ""},
        {"Start keeps the queued clicks", mitTaps({{'K', 2000}, {'R', 0}, {'O', 1100, -20.0}, {'O', 1500, -20.0},
                                                   {'O', 1800, -20.0}, {'O', 2010, -40.0}}),
         "2010 "},
        {"clicks queued ahead, out of order", mitTaps({{'K', 1500}, {'K', 1000}, {'O', 1010, -40.0}, {'O', 1200, -40.0},
                                                       {'O', 1520, -40.0}}),
         "1010 1520 "},
        {"a passed click is forgotten", mitTaps({{'K', 1000}, {'O', 1200, -40.0}, {'O', 1010, -40.0}}), ""},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(klickFiltern(f.schritte), f.erwartet) << f.name;
}

TEST(TSAudioKlickFilter, KeepsOnlyABoundedNumberOfClicks)
{
    using namespace std::chrono;
    TSAudioKlickFilter f;
    const auto t0 = steady_clock::time_point{} + hours(1);
    // A thousand clicks 500 ms apart, all still in the future, are more than the filter keeps; the
    // count it holds stops at kHoechstens.
    for (int i = 0; i < 1000; ++i)
        f.klick(t0 + milliseconds(500 * i));
    EXPECT_EQ(f.bekannteKlicks(), TSAudioKlickFilter::kHoechstens);
}

TEST(TSAudioKlickFilter, TheMidiLayerTellsWhenEachQueuedNoteSounds)
{
    MidiAufbau a;
    a.midi->Midiport_Auf();
    struct Geplant {
        int kanal, note, laut;
        MidiZeit klingt;
    };
    std::vector<Geplant> geplant;
    QObject::connect(a.midi.get(), &MidiClaas::NoteGeplant,
                     [&](int k, int n, int l, MidiZeit t) { geplant.push_back({k, n, l, t}); });
    a.midi->Midi_Ton_Schlange_Reset();
    const MidiZeit ursprung = a.midi->outputControl().queueOrigin();
    a.midi->Midi_Ton_Schlange(200, 76, 100, 220, 9);
    // Velocity 1 is still a note-on and is reported like the others.
    a.midi->Midi_Ton_Schlange(700, 77, 1, 720, 9);
    a.midi->Midi_Ton_Schlange(700, 40, 90, 720, 0);
    ASSERT_EQ(geplant.size(), 3u);  // note-ons only, not their ends nor the queue's start
    const int offset = a.midi->schlangenOffset();
    const struct {
        int kanal, note, laut, ms;
    } soll[] = {{9, 76, 100, 200}, {9, 77, 1, 700}, {0, 40, 90, 700}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(geplant[i].kanal, soll[i].kanal);
        EXPECT_EQ(geplant[i].note, soll[i].note);
        EXPECT_EQ(geplant[i].laut, soll[i].laut);
        // The sounding time is the queue origin plus the queue offset plus the note's own time in
        // milliseconds.
        EXPECT_EQ(geplant[i].klingt, ursprung + std::chrono::milliseconds(offset + soll[i].ms)) << i;
    }
}
