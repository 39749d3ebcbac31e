// Reward film: script items, the frame sequence with its durations, bounds of bad scripts.
#include "exercise/film.h"

#include <QEventLoop>
#include <QTimer>

#include <chrono>

#include <gtest/gtest.h>

namespace {

struct Bildwechsel {
    int bild;
    int64_t ab;
    bool operator==(const Bildwechsel&) const = default;
};

// Runs the player as a perfect timer would wake it: at each due time. Frame changes with the
// time they began, and the end time.
std::vector<Bildwechsel> abspielen(const FilmSkript& skript, int64_t start, int64_t* ende)
{
    FilmAblauf a;
    a.start(skript, start);
    std::vector<Bildwechsel> r;
    int letztes = -1;
    int64_t jetzt = start;
    for (int wecker = 0; wecker < 10000; ++wecker) {
        const bool weiter = a.weiter(jetzt, [&](int bild) {
            if (bild != letztes)
                r.push_back({bild, jetzt});
            letztes = bild;
        });
        if (!weiter)
            break;
        jetzt = std::max(jetzt + 1, std::min(a.naechsteZeit(), a.endZeit()));
    }
    *ende = jetzt;
    return r;
}

} // namespace

TEST(RewardFilm, ScriptItemsBecomeSteps)
{
    FilmSkript s;
    const int n = s.lesen(QStringLiteral("FILM: B3 Z250 X10 Y20 G1, GOTO: Z0 R2\r\nLANG: Z4000\nTEMP: Z120\n\"FILM: B2, Z9\"\nWas anderes"));
    EXPECT_EQ(n, 6);
    EXPECT_EQ(s.Schritte[0], (FilmSchrittDaten{FilmSchrittDaten::Bild, 3, 250, 0, 0}));
    EXPECT_EQ(s.Schritte[1], (FilmSchrittDaten{FilmSchrittDaten::Sprung, 0, 0, 2, 2}));
    EXPECT_EQ(s.Schritte[2].Z, 4000);
    EXPECT_EQ(s.Schritte[3], (FilmSchrittDaten{FilmSchrittDaten::Takt, 0, 120, 0, 0}));
    // A quoted item keeps its comma: B2 and the Z after the comma.
    EXPECT_EQ(s.Schritte[4], (FilmSchrittDaten{FilmSchrittDaten::Bild, 2, 9, 0, 0}));
    EXPECT_EQ(s.Schritte[5].Typ, FilmSchrittDaten::Leer);
    EXPECT_EQ(s.Schritte[6].Typ, FilmSchrittDaten::Schluss);
    EXPECT_EQ(s.laufzeitMs(), 4000);
}

TEST(RewardFilm, FourLineScriptShowsSixFramesOfHalfASecondAndEndsAfterThree)
{
    FilmSkript s;
    s.lesen(QStringLiteral("FILM: B1 Z500\r\nFILM: B2 Z500\r\nGOTO: Z0 R2\r\nLANG: Z3000\r\n"));
    int64_t ende = 0;
    const auto wechsel = abspielen(s, 100000, &ende);
    const std::vector<Bildwechsel> erwartet = {
        {1, 100000}, {2, 100500}, {1, 101000}, {2, 101500}, {1, 102000}, {2, 102500},
    };
    EXPECT_EQ(wechsel, erwartet);
    EXPECT_EQ(ende, 103000);
}

TEST(RewardFilm, TimeItemFirstKeepsTheBlankFrameForItsTime)
{
    FilmSkript s;
    s.lesen(QStringLiteral("TEMP: Z700\nFILM: B1\nFILM: B2 Z300\nLANG: Z2000"));
    int64_t ende = 0;
    const auto wechsel = abspielen(s, 0, &ende);
    // Frame 1 takes the 700 ms of the TEMP step; frame 2 then holds to the end.
    EXPECT_EQ(wechsel, (std::vector<Bildwechsel>{{0, 0}, {1, 700}, {2, 1400}}));
    EXPECT_EQ(ende, 2000);
}

TEST(RewardFilm, MissingScriptOrFramesAndBadNumbersStayInBounds)
{
    // A fresh script: the blank frame for 5 s.
    FilmSkript leer;
    int64_t ende = 0;
    EXPECT_EQ(abspielen(leer, 0, &ende), (std::vector<Bildwechsel>{{0, 0}}));
    EXPECT_EQ(ende, 5000);
    EXPECT_FALSE(leer.laden(QStringLiteral("/nicht/da/Film 4.flm")));

    // Frame numbers beyond 15, jump targets outside the steps, steps without time, and more
    // items than the script holds: no crash, no endless wake-ups, the film still ends.
    FilmSkript s;
    QString text = QStringLiteral("FILM: B99 Z100, GOTO: Z900 R3, GOTO: Z-4 R2, FILM: B1, GOTO: Z3 R50, LANG: Z1500");
    for (int i = 0; i < 400; ++i)
        text += QStringLiteral(",FILM: B2");
    EXPECT_EQ(s.lesen(text), FilmSkript::kSchritte - 1);
    FilmAblauf a;
    a.start(s, 0);
    int hoechstes = 0;
    int wecker = 0;
    for (int64_t t = 0; a.weiter(t, [&](int b) { hoechstes = std::max(hoechstes, b); }); t += 10)
        ++wecker;
    EXPECT_LE(hoechstes, 15);
    EXPECT_LE(wecker, 160);
}

TEST(RewardFilm, RunnerSleepsOnItsTimerBetweenFrames)
{
    // The real timer and the steady clock: the frames come in order and the runner wakes about
    // once per frame, not in a loop (a slow machine only wakes less often).
    FilmSkript s;
    s.lesen(QStringLiteral("FILM: B1 Z40\nFILM: B2 Z40\nFILM: B3 Z40\nLANG: Z120"));
    int wecker = 0;
    FilmAbspieler spieler([&wecker] {
        ++wecker;
        return int64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count());
    });
    std::vector<int> bilder;
    bool fertig = false;
    QEventLoop schleife;
    spieler.abspielen(s, [&](int b) { if (bilder.empty() || bilder.back() != b) bilder.push_back(b); },
                      [&] { fertig = true; schleife.quit(); });
    QTimer::singleShot(20000, &schleife, &QEventLoop::quit);
    if (!fertig)
        schleife.exec();
    EXPECT_TRUE(fertig);
    ASSERT_FALSE(bilder.empty());
    EXPECT_EQ(bilder.front(), 1);
    EXPECT_EQ(bilder.back(), 3);
    EXPECT_LE(wecker, 40);
    EXPECT_FALSE(spieler.laeuft());
}
