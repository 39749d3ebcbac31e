#pragma once
// One queued note of a pass and one drum note of the loaded pattern.
#include <cstdint>

// A note of the per-pass event list; times in ms from the start of the pass.
struct MusikEreignis {
    int32_t start = 0;
    int32_t note = 0;
    int32_t ende = 0;
    int32_t tag = 0;      // TaktMeldung carried by the note-on, 0 none
    int32_t kanal = 0;
    int32_t velocity = 0;
    bool operator==(const MusikEreignis&) const = default;
};

// A drum note of a pattern: tick on the 96 grid from the bar start.
struct BeatEreignis {
    int32_t Tick = 0;
    int32_t Note = 0;
    int32_t Velocity = 0;
    bool operator==(const BeatEreignis&) const = default;
};

// TaktMeldung values the field uses.
enum TaktMeldung : int {
    MeldungKeine = 0,
    MeldungNaechsterDurchgang = 1, // one metronome interval before the pass ends: queue the next
    MeldungTaktbeginn = 2,         // downbeat: time origin of the pass that begins
    MeldungTaktmitte = 3,          // middle of a two-bar bar
};
