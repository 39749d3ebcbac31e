#pragma once
// The timing model of the exercise field as plain functions: tempo with stretch, bar length in
// milliseconds, ticks per bar (96 per whole note), metronome interval, hit tick. The field keeps
// the values; these functions only compute, so every rule is testable on its own.
#include <cstdint>

namespace zeitmodell {

// Beats per minute the field plays at when a computed tempo is unusable.
constexpr int kErsatzTempo = 120;
// Ticks per whole note on the field's grid (24 per quarter).
constexpr int kTicksProGanze = 96;
// Stretch in percent that the stretch bar allows, and the value used when the setting is missing.
constexpr int kDehnungMin = 50;
constexpr int kDehnungMax = 150;
constexpr int kDehnungNormal = 100;

// Tempo of a bar from its "tempo to" and the stretch in percent. One guard for every path
// (new bar, recognise task, stretch bar): below 20 -> 120 (no usable tempo), 20..39 -> 40,
// above 240 -> 240, so a faster setting never plays slower.
int tempoAusDehnung(int tempoBis, int zeitdehnung);

// Milliseconds per bar: floor(60000 / denominator / tempo) * (numerator * 4); the floor applies to
// the beat length alone. 0 when the metre or the tempo is unusable (never divides by zero).
int msProTakt(int zaehler, int nenner, int tempo);

// Ticks per bar on the 96 grid: nearest(numerator * 96 / denominator); 0 for an unusable metre.
int ticksProTakt(int zaehler, int nenner);

// Clicks per beat of a metronome code: 1 for codes 0, 1, 2; 2 for code 3; 0 for any other code.
int metronom_oft(int code);

// Metronome interval in ticks: nearest(B / clicks per beat), B = 24 for a denominator of 4,
// else 12. A code with no clicks per beat gives 0 (the caller decides what plays then).
int metronomAbstand(int nenner, int code);

// The beat interval B itself (24 for denominator 4, else 12).
int schlagAbstand(int nenner);

// Milliseconds per tick; 0 when there are no ticks.
double msProTick(int msProTakt, int ticksProTakt);

// Tick of a hit at clock time t: nearest((t - taktbeginn - zeitFehler) / msProTick).
// A grid of 0 ms per tick gives tick 0.
int trefferTick(int64_t t, int64_t taktbeginn, int zeitFehler, double msProTick);

// The beat period less 20 ms for the metronome toolbar button: nearest(60 / tempo * 1000 - 20).
int metronomPeriode(int tempo);

// Seconds of play before the exercise ends: the setting when it is 7 or more, else 9999.
int spielzeitSekunden(int maximaleSpielzeit);

// A metre the field can play: numerator and denominator in 1..32.
bool taktartGueltig(int zaehler, int nenner);

} // namespace zeitmodell
