/*
 * Helpers that turn the exercise field's tempo, metre and clock settings into timings. Nothing
 * here keeps state, and unusable input gives 0 or a fixed fallback instead of dividing by zero.
 */
#include "exercise/zeitmodell.h"

#include "platform/vb.h"

#include <cmath>

namespace zeitmodell {

int tempoAusDehnung(int tempoBis, int zeitdehnung)
{
    // Stretch 150 on tempo 100 gives 150. Stretch 50 on tempo 30 gives 15, which falls back to
    // 120.
    const int tempo = platform::roundHalfEven(double(tempoBis) * double(zeitdehnung) / 100.0);
    if (tempo < 20)
        return kErsatzTempo;
    if (tempo < 40)
        return 40;
    if (tempo > 240)
        return 240;
    return tempo;
}

bool taktartGueltig(int zaehler, int nenner)
{
    return zaehler >= 1 && zaehler <= 32 && nenner >= 1 && nenner <= 32;
}

int msProTakt(int zaehler, int nenner, int tempo)
{
    if (!taktartGueltig(zaehler, nenner) || tempo <= 0)
        return 0;
    // For 3/4 at 100, the beat is 60000 / 4 / 100 = 150 ms and the bar is 150 * 12 = 1800 ms.
    const int schlag = platform::vbInt(60000.0 / double(nenner) / double(tempo));
    return schlag * (zaehler * 4);
}

int ticksProTakt(int zaehler, int nenner)
{
    if (!taktartGueltig(zaehler, nenner))
        return 0;
    // 3/4 gives 72 ticks, so a bar of 1800 ms makes a grid of 25 ms per tick.
    return platform::roundHalfEven(double(zaehler) * kTicksProGanze / double(nenner));
}

int metronom_oft(int code)
{
    switch (code) {
    case 0:
    case 1:
    case 2:
        return 1;
    case 3:
        return 2;
    default:
        return 0;
    }
}

int schlagAbstand(int nenner)
{
    return nenner == 4 ? 24 : 12;
}

int metronomAbstand(int nenner, int code)
{
    const int f = metronom_oft(code);
    if (f <= 0)
        return 0;
    return platform::roundHalfEven(double(schlagAbstand(nenner)) / double(f));
}

double msProTick(int msProTakt, int ticksProTakt)
{
    if (ticksProTakt <= 0)
        return 0.0;
    return double(msProTakt) / double(ticksProTakt);
}

int trefferTick(int64_t t, int64_t taktbeginn, int zeitFehler, double msProTick)
{
    if (!(msProTick > 0.0))
        return 0;
    // At 25 ms per tick, a hit 1010 ms after the bar start (less the time error) gives 40.4,
    // rounded to tick 40.
    return platform::roundHalfEven(double(t - taktbeginn - zeitFehler) / msProTick);
}

int metronomPeriode(int tempo)
{
    if (tempo <= 0)
        tempo = kErsatzTempo;
    // Tempo 120 gives 500 - 20 = 480 ms.
    return platform::roundHalfEven(60.0 / double(tempo) * 1000.0 - 20.0);
}

int spielzeitSekunden(int maximaleSpielzeit)
{
    return maximaleSpielzeit >= 7 ? maximaleSpielzeit : 9999;
}

} // namespace zeitmodell
