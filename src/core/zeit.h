#pragma once
// The millisecond clock. It reads std::chrono::steady_clock (CLOCK_MONOTONIC) in 64 bits; all
// instances in the process count from one origin (the first reading of any instance), so the
// values of two clocks can be compared, and the 32-bit MilliTime stays in range for 24 days of
// running instead of overflowing after 24.8 days of uptime.
//
// Every reading writes a trace line to the log through ProtokollSchreiben (importance 0, a second
// line at importance 1).
#include <QString>

#include <chrono>
#include <cstdint>

class zeit {
public:
    using Uhr = std::chrono::steady_clock;

    // Current reading in seconds.
    double Time();

    QString bekenntnis() const { return m_bekenntnis; }
    void bekenntnis(const QString& text) { m_bekenntnis = text; }

    // Whole milliseconds minus the base set by MilliTimeReset. Beyond the 32-bit range the value
    // wraps around (two's complement), consistently for every reading.
    int32_t MilliTime();
    // Milliseconds with a fraction of whole microseconds.
    double MegaTime();
    // From now on MilliTime counts from 0. The argument is ignored.
    void MilliTimeReset(int egal = 0);

    // MilliTime of a moment taken earlier (a worker thread's event time), on this clock's scale;
    // logs like a reading. 64-bit variants for callers that keep long spans.
    int32_t MilliTimeBei(Uhr::time_point moment);
    int64_t MilliTime64();
    int64_t MilliTime64Bei(Uhr::time_point moment);

    // The common origin of all clocks of the process.
    static Uhr::time_point ursprung();

private:
    // Reads the counter (now or at `moment`), writes the trace, returns seconds.
    double ZaehlerSekunden(Uhr::time_point moment);
    double ZaehlerSekunden() { return ZaehlerSekunden(Uhr::now()); }

    int64_t m_zaehler = 0;       // last counter value (nanoseconds since the origin)
    int64_t m_frequenz = 0;      // counts per second
    int64_t m_basis = 0;         // milliseconds subtracted by MilliTime
    QString m_bekenntnis;
};
