#pragma once
// The event plan of one pass: which clicks, drum notes and bar notes are queued for a pass and
// which of them carry the tags that drive the exercise. Pure: it reads only what it is given
// and writes only the list, so the plan can be checked case by case without a field.
#include "core/taktdaten.h"
#include "exercise/musikereignis.h"

#include <span>
#include <vector>

struct Durchgangsplan {
    // Twice the bar length of the entry (ticks on the 96 grid).
    int l2 = 0;
    double msProTick = 0;
    // Ticks between clicks; <= 0: no clicks per beat (silent carriers on the beats).
    int metronomAbstand = 0;
    // Metre denominator for the silent carriers (bar record's, else the entry's).
    int nenner = 4;
    bool zweiTakte = false;
    int metronom1 = 0;
    int metronom2 = 0;
    int metronomKanal = 9;
    // Velocity of the clicks (1: a silenced metronome that still carries the tags).
    int klickLaut = 1;
    // The click at 0 ms that opens the first pass after a start.
    bool ersterSchlag = false;
    // The drum pattern; nullptr: without pattern.
    const std::vector<BeatEreignis>* beat = nullptr;
    // The bar's notes to play along; nullptr: not heard.
    const TaktDaten* takt = nullptr;
    int musikKanal = 0;
    int musikLaut = 100;
    // Bar notes beyond this position or length (ticks at 12 per quarter) are left out.
    int maxTaktLaenge = 192;
};

struct DurchgangsplanErgebnis {
    // Events written (the list is closed by start -1 behind them).
    int anzahl = 0;
    // Drum or bar notes were left out because the list was full.
    bool gekuerzt = false;
};

// Writes the plan sorted by start into `liste` and closes it with start -1 (the last slot is
// kept for that). Callers check first that l2 and msProTick are positive.
DurchgangsplanErgebnis durchgangsplanErstellen(const Durchgangsplan& plan, std::span<MusikEreignis> liste);
