// End tune: fixed columns, repeated values, tempo line, queue times.
#include "spielfeld_fakes.h"

#include "exercise/lied.h"

#include <gtest/gtest.h>

TEST(EndTune, FixedColumnsAndRepeatedValues)
{
    Lied l;
    const QString text = QStringLiteral(
        "Kommentar\r\n"
        "CODE TEMP 100\r\n"
        "LIED    0  73  80   0 00 02\r\n"
        "LIED  240  60 100  48 00 01\r\n"
        "LIED       64              \r\n"
        "LIED  288  67  90  96 01 01\r\n"
        "LIED  999   0   0   0 00 09\r\n");
    EXPECT_EQ(l.lesen(text), 5);
    EXPECT_EQ(l.LiedTempo, 100);
    EXPECT_EQ(l.LiedNoten[0], (LiedEreignis{0, 73, 80, 0, 0, 2}));
    EXPECT_EQ(l.LiedNoten[1], (LiedEreignis{240, 60, 100, 48, 0, 1}));
    // Blank columns repeat the previous event: a chord note at the same time.
    EXPECT_EQ(l.LiedNoten[2], (LiedEreignis{240, 64, 100, 48, 0, 1}));
    EXPECT_EQ(l.LiedNoten[3], (LiedEreignis{288, 67, 90, 96, 1, 1}));
    EXPECT_EQ(l.LiedNoten[4].Typ, LiedEreignis::ArtEnde);
}

TEST(EndTune, QueuedAtTheTimesOfTheTuneUnits)
{
    Lied l;
    l.lesen(QStringLiteral("CODE TEMP 100\n"
                           "LIED    0  73  80   0 00 02\n"
                           "LIED  240  60 100  48 00 01\n"
                           "LIED  999  62 100  48 00 09\n"
                           "LIED 1000  64 100  48 00 01\n"));
    FakeMidi midi;
    midi.Midi_Ton_Schlange_Reset();
    l.schlange(midi, l.LiedTempo);
    // Program change at 50 ms; the note at 240 units lasts 48 units at tempo 100: 1430-1706 ms.
    // Nothing after the end event.
    ASSERT_EQ(midi.nachrichten.size(), 4u);
    EXPECT_EQ(midi.nachrichten[1].zeit, 50);
    EXPECT_EQ(midi.nachrichten[1].status, 0xC0);
    EXPECT_EQ(midi.nachrichten[1].d1, 73);
    EXPECT_EQ(midi.nachrichten[2].zeit, 1430);
    EXPECT_EQ(midi.nachrichten[2].d1, 60);
    EXPECT_EQ(midi.nachrichten[3].zeit, 1706);
    EXPECT_EQ(midi.nachrichten[3].d2, 0);

    // Tempo 0 plays at 120: 240 units = 1150 ms.
    FakeMidi zwei;
    zwei.Midi_Ton_Schlange_Reset();
    l.schlange(zwei, 0);
    EXPECT_EQ(zwei.nachrichten[2].zeit, 1150 + 50);
}

TEST(EndTune, LongFilesAreCutAtTheEventsTheTuneHolds)
{
    Lied l;
    QString text;
    for (int i = 0; i < 400; ++i)
        text += QStringLiteral("LIED %1  60 100  10 00 01\n").arg(i * 10 + 1, 4);
    EXPECT_EQ(l.lesen(text), Lied::kEreignisse);
    FakeMidi midi;
    midi.Midi_Ton_Schlange_Reset();
    l.schlange(midi, 120);
    // Events 0..199 are played.
    EXPECT_EQ(midi.notenAn().size(), size_t(Lied::kGespielt));
}
