// The microphone window's note filter: which recognised starts and ends become AudioTon.
#include "midi/tsaudio.h"
#include "midi/tsaudiofilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Schritt {
    char art;  // 'S' start, 'E' end, 'R' press of Start (both times back to 0)
    int note;
    int ms;
};

struct Fall {
    const char* name;
    bool mitTonhoehe;
    int transposer;
    std::vector<Schritt> schritte;
    std::string erwartet;  // raised AudioTon events as "note/laut" in order
};

std::string abspielen(const Fall& f)
{
    TSAudioFilter filter;
    filter.zuruecksetzen();
    std::string out;
    for (const Schritt& s : f.schritte) {
        std::optional<int> n;
        if (s.art == 'R') {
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
    for (const Fall& f : faelle)
        EXPECT_EQ(abspielen(f), f.erwartet) << f.name;
}

TEST(TSAudioFilter, TransposerText)
{
    const struct {
        int wert;
        const char* text;
    } faelle[] = {{5, "+5"}, {-3, "-3"}, {0, "0"}, {24, "+24"}, {-24, "-24"}};
    for (const auto& f : faelle)
        EXPECT_EQ(TSAudio::transposeText(f.wert), QString::fromLatin1(f.text));
}
