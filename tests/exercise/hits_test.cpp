// Hit entry: classic key codes, echo notes, the repeat guard, MIDI and microphone hits, the
// held-note bar, and what bad input gets (mode changes with keys held, stopped playback, floods).
#include "exercise/tastencodes.h"
#include "exercise/treffereingabe.h"
#include "scoring_lauf.h"

#include <gtest/gtest.h>

using namespace tastencodes;

TEST(HitKeys, ClassicKeyCodes)
{
    struct Fall { int qt; Qt::KeyboardModifiers mod; int vk; };
    const Fall faelle[] = {
        {Qt::Key_Comma, Qt::NoModifier, 188},
        {Qt::Key_Period, Qt::NoModifier, 190},
        {Qt::Key_Minus, Qt::NoModifier, 189},
        {Qt::Key_F, Qt::NoModifier, 70},
        {Qt::Key_A, Qt::ShiftModifier, 65},
        {Qt::Key_7, Qt::NoModifier, 55},
        {Qt::Key_Space, Qt::NoModifier, 32},
        {Qt::Key_Return, Qt::NoModifier, 13},
        {Qt::Key_F1, Qt::NoModifier, 112},
        {Qt::Key_Left, Qt::NoModifier, 37},
        {Qt::Key_5, Qt::KeypadModifier, 101},
        {Qt::Key_Minus, Qt::KeypadModifier, 109},
        {Qt::Key_Less, Qt::NoModifier, 226},     // never the microphone's 60
        {Qt::Key_Semicolon, Qt::NoModifier, 188}, // shifted comma on German keyboards
        {Qt::Key_Underscore, Qt::NoModifier, 189},
        {Qt::Key_Eacute, Qt::NoModifier, kUnbekannt},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(virtuellerCode(f.qt, f.mod), f.vk) << f.qt;
}

TEST(HitKeys, EchoNotesLikeAPianoKeyboard)
{
    const int tasten[] = {'F', 'V', 'G', 'B', 'N', 'J', 'M', 'K', 188, 'L', 190, 189};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(EchoNote(tasten[i]), 61 + i) << tasten[i];
    EXPECT_EQ(EchoNote('A'), 60);
    EXPECT_EQ(EchoNote(kMikrofon), 60);
    EXPECT_EQ(EchoNote(kLeertasteWeiter), 60);
}

namespace {

struct Eingabe : ScoringLauf {
    Eingabe()
    {
        tonAn = true;
        beginn = 10000;
    }
    Treffereingabe& e() { return *eingabe; }
};

} // namespace

TEST(HitEntry, HoldingAKeyGivesOneHitAndRepeatsGrowTheBar)
{
    Eingabe t;
    t.laenge = true;
    t.e().taste('F', true, false, 10000);
    for (int ms = 10100; ms <= 10300; ms += 50)
        t.e().taste('F', true, true, ms);   // the keyboard's repeats (press and release pairs)
    t.e().taste('F', false, true, 10320);
    t.e().taste('F', false, false, 10400);
    EXPECT_EQ(t.ticks.size(), 1u);
    EXPECT_EQ(t.halteTicks.size(), 6u);     // five repeats and the release
    EXPECT_EQ(t.halteTicks.back(), 19);     // 400 ms at 20.83 ms per tick
    EXPECT_EQ(t.echos, (std::vector<EchoNachricht>{{61, 80, 300, 8}, {61, 0, 0, 8}}));
    EXPECT_EQ(t.e().GedrueckteTaste, 0);
    // The marker became a bar up to tick 19.
    EXPECT_EQ(t.wertung->marker(0).form, int(Treffermarker::Rechteck));
}

TEST(HitEntry, SecondKeyWhileTheFirstIsHeld)
{
    Eingabe t;
    t.e().Form_KeyDown('F', 10000);
    t.e().Form_KeyDown('V', 10500);
    t.e().Form_KeyUp('F', 10600);
    EXPECT_EQ(t.e().GedrueckteTaste, 'V');
    t.e().Form_KeyDown('V', 10700);  // still held: a repeat
    EXPECT_EQ(t.ticks, (std::vector<int>{0, 24}));
    EXPECT_EQ(t.echos, (std::vector<EchoNachricht>{{61, 80, 300, 8}, {62, 80, 300, 8}, {61, 0, 0, 8}}));
}

TEST(HitEntry, SpaceHandedOnAsA)
{
    Eingabe t;
    t.e().Form_KeyDown(kLeertaste, 10000);
    t.e().Form_KeyUp(kLeertaste, 10100);
    EXPECT_EQ(t.ticks.size(), 1u);
    EXPECT_EQ(t.echos, (std::vector<EchoNachricht>{{60, 80, 300, 8}, {60, 0, 0, 8}}));
}

TEST(HitEntry, SourcesByMode)
{
    struct Fall { int modus; bool laeuft; int tastenTreffer; int midiTreffer; int mikroTreffer; };
    const Fall faelle[] = {
        {0, true, 0, 0, 0},
        {1, true, 1, 1, 1},
        {2, true, 0, 1, 0},  // recognise: MIDI only
        {3, true, 1, 1, 1},
        {4, true, 0, 1, 0},
        {5, true, 0, 0, 0},  // the velocity trainer takes the note
        {1, false, 0, 0, 0},
    };
    for (const auto& f : faelle) {
        Eingabe t;
        t.modusWert = f.modus;
        t.laeuft = f.laeuft;
        t.e().Form_KeyDown('K', 10000);
        t.e().Form_KeyUp('K', 10050);
        EXPECT_EQ(int(t.ticks.size()), f.tastenTreffer) << "keys, mode " << f.modus;
        t.ticks.clear();
        t.e().MidiSchuss(0, 64, 90, 10500);
        t.e().MidiSchuss(0, 64, 0, 10600);
        EXPECT_EQ(int(t.ticks.size()), f.midiTreffer) << "midi, mode " << f.modus;
        t.ticks.clear();
        t.e().Ts_AudioTon(57, 127, 11000);
        t.e().Ts_AudioTon(57, 0, 11200);
        EXPECT_EQ(int(t.ticks.size()), f.mikroTreffer) << "microphone, mode " << f.modus;
        EXPECT_EQ(t.e().klingendeEchos(), 0) << f.modus;
    }
}

TEST(HitEntry, MidiNotes)
{
    Eingabe t;
    t.laenge = true;
    t.e().MidiSchuss(3, 40, 0, 10000);  // velocity 0: no hit (the bar before any hit: nothing)
    EXPECT_TRUE(t.ticks.empty());
    EXPECT_FALSE(t.wertung->marker(0).sichtbar);
    t.timer.clear();
    t.halteTicks.clear();
    t.e().MidiSchuss(3, 40, 100, 10500);
    EXPECT_EQ(t.ticks, (std::vector<int>{24}));
    EXPECT_EQ(t.timer, (std::vector<int>{50}));  // the bar grows while the note is held
    t.e().BalkenTimerTick(10600);
    t.e().MidiSchuss(3, 40, 0, 10700);
    EXPECT_EQ(t.timer, (std::vector<int>{50, 0}));
    EXPECT_EQ(t.halteTicks, (std::vector<int>{29, 34}));
    EXPECT_EQ(t.echos, (std::vector<EchoNachricht>{{40, 100, 300, 8}, {40, 0, 0, 8}}));
}

TEST(HitEntry, NoEchoWhenEchoesAreOff)
{
    Eingabe t;
    t.tonAn = false;
    t.e().Form_KeyDown('F', 10000);
    t.e().Form_KeyUp('F', 10100);
    t.e().MidiSchuss(0, 50, 90, 10500);
    t.e().MidiSchuss(0, 50, 0, 10600);
    t.e().Ts_AudioTon(0, 127, 11000);
    t.e().Ts_AudioTon(0, 0, 11100);
    EXPECT_TRUE(t.echos.empty());
    EXPECT_EQ(t.ticks.size(), 3u);
}

TEST(HitEntry, MicrophoneHitIsTimedAtTheNoteStart)
{
    Eingabe t;
    t.laenge = true;
    t.e().Ts_AudioTon(62, 127, 10005);
    t.e().Ts_AudioTon(62, 127, 10100);  // a second start before the end: like a key repeat
    t.e().Ts_AudioTon(62, 0, 10205);
    EXPECT_EQ(t.ticks, (std::vector<int>{0}));
    EXPECT_EQ(t.halteTicks, (std::vector<int>{10}));
    EXPECT_EQ(t.echos, (std::vector<EchoNachricht>{{60, 80, 300, 8}, {60, 0, 0, 8}}));
}

TEST(HitEntry, HitTimeIsTheArrivalTimeMinusCalibration)
{
    Eingabe t;
    t.fehlerMs = 100;
    // Handled in any order later: each hit keeps its own time.
    t.e().Form_KeyDown('F', 10600);
    EXPECT_EQ(t.ticks.back(), 24);  // (600 - 100) / 20.83
    t.e().Form_KeyUp('F', 10700);
    t.fehlerMs = 0;
    t.e().Form_KeyDown('F', 9990);   // 10 ms before the downbeat: nearest(-0.48) = 0
    EXPECT_EQ(t.ticks.back(), 0);
    ASSERT_FALSE(t.log.isEmpty());
    bool mz = false;
    for (const QString& z : t.log)
        mz |= z.startsWith("MZ: ");
    EXPECT_TRUE(mz);
    EXPECT_TRUE(t.log.contains(QStringLiteral("MZ:  9990  10000  20.8333333333333 -10  20.8333333333333")))
        << t.log.join('|').toStdString();
}

TEST(HitEntryBadInput, KeyHeldThroughAModeChange)
{
    Eingabe t;
    t.e().Form_KeyDown('G', 10000);
    t.modusWert = 0;                 // the mode ends while G is held
    t.e().Form_KeyUp('G', 10300);    // released in another mode
    EXPECT_EQ(t.e().GedrueckteTaste, 0);
    EXPECT_EQ(t.e().klingendeEchos(), 0);
    t.modusWert = 1;
    t.e().Form_KeyDown('G', 12000);  // the next press is a hit, not a repeat
    EXPECT_EQ(t.ticks.size(), 2u);
}

TEST(HitEntryBadInput, StoppedPlaybackLeavesNoEchoSounding)
{
    Eingabe t;
    t.e().Form_KeyDown('J', 10000);
    t.e().MidiSchuss(0, 70, 100, 10010);
    t.laeuft = false;                 // stop pressed while both are held
    t.e().Form_KeyUp('J', 10500);
    t.e().MidiSchuss(0, 70, 0, 10510);
    EXPECT_EQ(t.e().klingendeEchos(), 0);
    EXPECT_EQ(t.echos.back(), (EchoNachricht{70, 0, 0, 8}));

    // Release never delivered (the window lost the keyboard): letting go ends everything.
    Eingabe u;
    u.e().Form_KeyDown('J', 10000);
    u.e().MidiSchuss(0, 71, 100, 10010);
    u.e().allesLoslassen();
    EXPECT_EQ(u.e().klingendeEchos(), 0);
    EXPECT_EQ(u.e().GedrueckteTaste, 0);
    EXPECT_EQ(u.echos.size(), 4u);
}

TEST(HitEntryBadInput, AFloodOfMidiNotesLosesNoHit)
{
    Eingabe t;
    for (int i = 0; i < 500; ++i) {
        t.e().MidiSchuss(0, 30 + i % 60, 100, 10000 + i * 3);
        t.e().MidiSchuss(0, 30 + i % 60, 0, 10001 + i * 3);
    }
    EXPECT_EQ(t.ticks.size(), 500u);
    EXPECT_EQ(t.e().klingendeEchos(), 0);
    // The records stop at 150; the last one keeps the latest hit.
    EXPECT_EQ(t.wertung->satzAnzahl(), 150);
    EXPECT_TRUE(t.wertung->marker(149).sichtbar);
    // Notes out of range are ignored.
    t.e().MidiSchuss(0, 200, 100, 20000);
    t.e().MidiSchuss(0, -1, 100, 20000);
    EXPECT_EQ(t.ticks.size(), 500u);
}
