#include "core/zeit.h"

#include "core/protokoll.h"

#include <QLocale>

#include <cmath>

namespace {

// Numbers in the trace as the system writes them: its decimal separator, up to 15 significant
// digits, no grouping.
QString zahl(double v)
{
    static const QLocale locale = [] {
        QLocale l = QLocale::system();
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l;
    }();
    return locale.toString(v, 'g', 15);
}

int32_t wrap32(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }

} // namespace

zeit::Uhr::time_point zeit::ursprung()
{
    static const Uhr::time_point start = Uhr::now();
    return start;
}

double zeit::ZaehlerSekunden(Uhr::time_point moment)
{
    constexpr int64_t frequenz = 1'000'000'000;  // the counter counts nanoseconds
    const int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(moment - ursprung()).count();
    // The counter moves in steps of 16 counts, as its low four bits are dropped.
    m_zaehler = ns & ~int64_t(0xF);
    m_frequenz = frequenz;
    const double sekunden = double(m_zaehler) / double(m_frequenz);

    if (ProtokollStufe >= 0) {
        const int32_t freqLow = int32_t(uint32_t(uint64_t(m_frequenz)));
        // A low half of 0 would divide by zero; the trace then shows 0.
        const double vorher = freqLow != 0 ? double(m_zaehler) / double(freqLow) : 0.0;
        ProtokollSchreiben(QStringLiteral("Supertimer vorher: ") + zahl(vorher)
                               + QStringLiteral(" nachher: ") + zahl(sekunden),
                           0);
        if (ProtokollStufe >= 1) {
            const auto lo = [](int64_t v) { return QString::number(int32_t(uint32_t(uint64_t(v)))); };
            const auto hi = [](int64_t v) { return QString::number(int32_t(uint64_t(v) >> 32)); };
            ProtokollSchreiben(QStringLiteral("Supertimer w: ") + lo(m_zaehler) + QLatin1Char(' ')
                                   + hi(m_zaehler) + QStringLiteral("  Supertimer t: ")
                                   + lo(m_frequenz) + QLatin1Char(' ') + hi(m_frequenz),
                               1);
        }
    }
    return sekunden;
}

double zeit::Time() { return ZaehlerSekunden(); }

int64_t zeit::MilliTime64Bei(Uhr::time_point moment)
{
    ZaehlerSekunden(moment);
    // Whole milliseconds straight from the counter: no rounding error of the double.
    return m_zaehler / 1'000'000 - m_basis;
}

int64_t zeit::MilliTime64() { return MilliTime64Bei(Uhr::now()); }

int32_t zeit::MilliTime() { return wrap32(MilliTime64()); }

int32_t zeit::MilliTimeBei(Uhr::time_point moment) { return wrap32(MilliTime64Bei(moment)); }

double zeit::MegaTime()
{
    ZaehlerSekunden();
    return double(m_zaehler / 1000) / 1000.0;
}

void zeit::MilliTimeReset(int)
{
    ZaehlerSekunden();
    m_basis = m_zaehler / 1'000'000;
}

namespace {
// The origin is fixed when the program is loaded, before any worker thread can stamp an event.
const zeit::Uhr::time_point g_ursprungBeimLaden = zeit::ursprung();
} // namespace
