#include "midi/tsaudioklickfilter.h"

#include <algorithm>

void TSAudioKlickFilter::klick(Zeitpunkt klingt)
{
    // Queued clicks come in time order; one out of order still goes to its place.
    klicks_.insert(std::upper_bound(klicks_.begin(), klicks_.end(), klingt), klingt);
    while (klicks_.size() > kHoechstens)
        klicks_.pop_front();
}

bool TSAudioKlickFilter::imFenster(Zeitpunkt einsatz)
{
    while (!klicks_.empty() && klicks_.front() + kNach < einsatz)
        klicks_.pop_front();
    return !klicks_.empty() && klicks_.front() - kVor <= einsatz;
}

bool TSAudioKlickFilter::istKlick(Zeitpunkt einsatz, double pegelDb)
{
    if (!imFenster(einsatz)) {
        taps_[tapAnzahl_ % kTaps] = pegelDb;
        ++tapAnzahl_;
        return false;
    }
    if (tapAnzahl_ == 0)
        return false;
    std::array<double, kTaps> v = taps_;
    const auto n = static_cast<std::ptrdiff_t>(std::min(tapAnzahl_, kTaps));
    std::nth_element(v.begin(), v.begin() + n / 2, v.begin() + n);
    return pegelDb < v[static_cast<std::size_t>(n / 2)] - kLeiserDb;
}
