/*
 * Keeps the due click times in a sorted queue and the levels of the last eight taps heard outside
 * click windows in a ring, and compares an onset inside a window with the median of that ring.
 */
#include "midi/tsaudioklickfilter.h"

#include <algorithm>

void TSAudioKlickFilter::klick(Zeitpunkt klingt)
{
    // Queued clicks come in time order; one out of order still goes to its place.
    m_klicks.insert(std::upper_bound(m_klicks.begin(), m_klicks.end(), klingt), klingt);
    while (m_klicks.size() > kHoechstens)
        m_klicks.pop_front();
}

bool TSAudioKlickFilter::imFenster(Zeitpunkt einsatz)
{
    while (!m_klicks.empty() && m_klicks.front() + kNach < einsatz)
        m_klicks.pop_front();
    // A click due at 1000 ms covers onsets from 995 ms to 1045 ms; an onset at 1046 ms first drops
    // that click.
    return !m_klicks.empty() && m_klicks.front() - kVor <= einsatz;
}

bool TSAudioKlickFilter::istKlick(Zeitpunkt einsatz, double pegelDb)
{
    if (!imFenster(einsatz)) {
        // Ring buffer: the ninth tap overwrites slot 0.
        m_taps[m_tapAnzahl % kTaps] = pegelDb;
        ++m_tapAnzahl;
        return false;
    }
    if (m_tapAnzahl == 0)
        return false;
    std::array<double, kTaps> v = m_taps;
    // With three taps so far only slots 0 to 2 are filled, so the median is taken over n = 3 and
    // is v[1].
    const auto n = static_cast<std::ptrdiff_t>(std::min(m_tapAnzahl, kTaps));
    std::nth_element(v.begin(), v.begin() + n / 2, v.begin() + n);
    return pegelDb < v[static_cast<std::size_t>(n / 2)] - kLeiserDb;
}
