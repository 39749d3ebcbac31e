// The timing model: tempo with stretch, bar length, ticks, metronome interval, hit tick.
#include "exercise/zeitmodell.h"

#include <gtest/gtest.h>

using namespace zeitmodell;

// tempoAusDehnung scales the tempo by the stretch percent, as 100 at 125 % gives 125. The results
// show a top of 240 (200 at 150 % would be 300) and a bottom of 40 (30 becomes 40). A tempo of 15,
// a zero tempo or a zero stretch gives the fallback 120.
TEST(TimingModel, TempoWithStretch)
{
    struct Fall { int tempoBis, dehnung, tempo; };
    const Fall faelle[] = {
        {100, 125, 125},
        {120, 100, 120},
        // One guard on every path: 300 plays at the top tempo, not at the fallback 120.
        {200, 150, 240},
        {30, 100, 40},
        {15, 100, 120},  // no usable tempo
        {120, 0, 120},   // stretch 0 gives tempo 0 -> fallback
        {0, 100, 120},
        {81, 50, 40},    // 40.5 -> 40 (half to even)
        {83, 150, 124},  // 124.5 -> 124
    };
    for (const auto& f : faelle)
        EXPECT_EQ(tempoAusDehnung(f.tempoBis, f.dehnung), f.tempo) << f.tempoBis << " " << f.dehnung;
}

TEST(TimingModel, BarLengthTicksAndTickLength)
{
    struct Fall { int z, n, tempo, ms, ticks; double msTick; };
    // Ticks run at 24 per quarter and 12 per eighth: 4/4 gives 96, 3/8 gives 36 and 12/4 gives
    // 288. The tick length is the bar's milliseconds over its ticks, as 900 / 36 = 25 ms for 3/8
    // at 100.
    const Fall faelle[] = {
        {4, 4, 120, 2000, 96, 2000.0 / 96},
        {3, 8, 100, 900, 36, 25.0},
        {3, 4, 120, 1500, 72, 1500.0 / 72},
        {6, 8, 120, 1488, 72, 1488.0 / 72},   // floor(62.5) = 62 per eighth
        {4, 4, 240, 992, 96, 992.0 / 96},
        {4, 4, 40, 6000, 96, 62.5},
        {12, 4, 120, 6000, 288, 6000.0 / 288},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(msProTakt(f.z, f.n, f.tempo), f.ms) << f.z << "/" << f.n;
        EXPECT_EQ(ticksProTakt(f.z, f.n), f.ticks) << f.z << "/" << f.n;
        EXPECT_DOUBLE_EQ(msProTick(f.ms, f.ticks), f.msTick);
    }
}

TEST(TimingModel, UnusableMetreNeverDividesByZero)
{
    EXPECT_EQ(msProTakt(0, 0, 120), 0);
    EXPECT_EQ(msProTakt(4, 0, 120), 0);
    EXPECT_EQ(msProTakt(4, 4, 0), 0);
    EXPECT_EQ(ticksProTakt(4, 0), 0);
    EXPECT_EQ(msProTick(2000, 0), 0.0);
    EXPECT_EQ(trefferTick(1000, 0, 0, 0.0), 0);
}

TEST(TimingModel, MetronomeInterval)
{
    struct Fall { int nenner, code, oft, abstand; };
    // metronom_oft gives one click per beat for codes 0 to 2 and two for code 3. The interval is
    // the ticks of one beat over that count, as 24 / 2 = 12 for quarters with code 3, or 12 / 2 =
    // 6 for eighths.
    const Fall faelle[] = {
        {4, 0, 1, 24}, {4, 1, 1, 24}, {4, 2, 1, 24}, {4, 3, 2, 12},
        {8, 2, 1, 12}, {8, 3, 2, 6},
        {4, 4, 0, 0}, {4, -1, 0, 0}, {8, 99, 0, 0},   // no clicks per beat: no interval
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(metronom_oft(f.code), f.oft) << f.code;
        EXPECT_EQ(metronomAbstand(f.nenner, f.code), f.abstand) << f.nenner << " " << f.code;
    }
}

TEST(TimingModel, HitTick)
{
    struct Fall { int64_t t, beginn; int fehler; double msTick; int tick; };
    // The tick is (t - beginn - fehler) / msTick rounded half to even, e.g. (1620 - 1000 - 120) /
    // (2000 / 96) = 500 / 20.83 = 24.
    const Fall faelle[] = {
        {990, 1000, 0, 20.0, 0},     // -0.5 -> 0 (half to even)
        {970, 1000, 0, 20.0, -2},    // -1.5 -> -2
        {1500, 1000, 0, 2000.0 / 96, 24},
        {1620, 1000, 120, 2000.0 / 96, 24},  // calibration subtracted
        {3000, 1000, 0, 2000.0 / 96, 96},    // beyond the bar is legal
    };
    for (const auto& f : faelle)
        EXPECT_EQ(trefferTick(f.t, f.beginn, f.fehler, f.msTick), f.tick) << f.t;
}

TEST(TimingModel, PlayTimeAndButtonPeriod)
{
    // Play times of 0 and 6 seconds turn into 9999, while 7 and 600 pass through unchanged. A zero
    // tempo gets the same button period as 120.
    EXPECT_EQ(spielzeitSekunden(0), 9999);
    EXPECT_EQ(spielzeitSekunden(6), 9999);
    EXPECT_EQ(spielzeitSekunden(7), 7);
    EXPECT_EQ(spielzeitSekunden(600), 600);
    EXPECT_EQ(metronomPeriode(120), 480);
    EXPECT_EQ(metronomPeriode(100), 580);
    EXPECT_EQ(metronomPeriode(0), 480);
}
