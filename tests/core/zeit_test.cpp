/*
 * Tests the zeit clock on the KernTest fixture: millisecond and microsecond readings, the mapping
 * of given time points onto the same millisecond scale, the reset that moves only one instance's
 * origin, the log lines each reading writes, the bekenntnis text and the service accessors. Clocks
 * that were not reset all count from zeit::ursprung(), so readings from two instances can be
 * compared.
 */
#include "kern_testumgebung.h"

#include "core/zeit.h"

#include <QDir>
#include <cmath>

using namespace std::chrono_literals;

TEST_F(KernTest, MilliTimeAfterResetIsSmall)
{
    zeit uhr;
    uhr.MilliTimeReset(123);
    const int32_t t = uhr.MilliTime();
    EXPECT_GE(t, 0);
    EXPECT_LT(t, 1000);
}

TEST_F(KernTest, ClocksShareOneOrigin)
{
    zeit a, b;
    const int32_t ta = a.MilliTime();
    const int32_t tb = b.MilliTime();
    EXPECT_LE(ta, tb);
    const double mega = a.MegaTime();
    EXPECT_GE(mega, double(tb));
    EXPECT_LT(mega - double(tb), 1000.0);
    // At most three decimal places: whole microseconds.
    EXPECT_NEAR(mega * 1000.0, std::round(mega * 1000.0), 1e-6);
    EXPECT_GT(a.Time(), 0.0);
}

TEST_F(KernTest, EventTimesMapOntoTheSameScale)
{
    zeit uhr;
    const auto o = zeit::ursprung();
    struct Fall { std::chrono::nanoseconds nach; int64_t ms; };
    // Nanoseconds are truncated, so 999,999 ns still gives 0. Twenty-five days is 2,160,000,000
    // ms, which is more than the int32 maximum of 2,147,483,647.
    const Fall faelle[] = {{0ns, 0}, {999'999ns, 0}, {1'000'000ns, 1}, {1500ms, 1500}, {24h * 25, 2'160'000'000}};
    for (const Fall& f : faelle)
        EXPECT_EQ(uhr.MilliTime64Bei(o + f.nach), f.ms);
    // Beyond the 32-bit range the value wraps; differences taken modulo 2^32 stay right.
    const int32_t vorher = uhr.MilliTimeBei(o + 24h * 25);
    const int32_t nachher = uhr.MilliTimeBei(o + 24h * 25 + 40ms);
    EXPECT_LT(vorher, 0);
    EXPECT_EQ(int32_t(uint32_t(nachher) - uint32_t(vorher)), 40);
    // A reset moves the origin of this clock only.
    uhr.MilliTimeReset();
    // After the reset this clock's origin is the present, so a point 1 ms after the shared origin
    // maps to zero or less.
    EXPECT_LE(uhr.MilliTime64Bei(o + 1ms), 0);
    zeit andere;
    EXPECT_EQ(andere.MilliTime64Bei(o + 1ms), 1);
}

TEST_F(KernTest, EveryReadingLeavesATrace)
{
    QDir().mkpath(programm);
    zeit uhr;
    struct Fall { int stufe; int zeilen; };
    // At log level 0 a reading writes one line, at level 1 it writes two, and at -1 it writes
    // none.
    for (const Fall f : {Fall{0, 1}, Fall{1, 2}, Fall{-1, 0}}) {
        ProtokollStufe = f.stufe;
        const qsizetype vorher = zeilen(protokoll::datei()).size();
        uhr.MilliTime();
        const QList<QByteArray> z = zeilen(protokoll::datei());
        ASSERT_EQ(z.size() - vorher, f.zeilen) << f.stufe;
        if (f.zeilen >= 1)
            EXPECT_TRUE(z[vorher].mid(9).startsWith("Supertimer vorher: ")) << z[vorher].constData();
        if (f.zeilen == 2)
            EXPECT_TRUE(z[vorher + 1].mid(9).startsWith("Supertimer w: ")) << z[vorher + 1].constData();
    }
}

TEST_F(KernTest, Bekenntnis)
{
    zeit uhr;
    EXPECT_EQ(uhr.bekenntnis(), QString());
    uhr.bekenntnis(QStringLiteral("Mikrofon"));
    EXPECT_EQ(uhr.bekenntnis(), QStringLiteral("Mikrofon"));
}

TEST_F(KernTest, ServiceAccessors)
{
    zeit eigene;
    setZeitDienst(&eigene);
    EXPECT_EQ(&ZeitDienst(), &eigene);
    setZeitDienst(nullptr);
    EXPECT_NE(&ZeitDienst(), &eigene);
    EXPECT_EQ(&ApiDienst(), api.get());
}
