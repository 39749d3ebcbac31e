#pragma once
// Reader of a drum pattern text (`BeatText`): four-character tokens, a letter and three digits,
// read from the first character in steps of four. The field uses M (metronome on), K (drum kit
// program), T (tempo), Z (tick, 96 per whole note), V (velocity) and S (a drum note at the
// current tick and velocity); every other letter is skipped.
#include "exercise/musikereignis.h"

#include <QString>

#include <vector>

struct BeatInhalt {
    // Drum notes in text order, at most kMaxEreignisse, followed by the closing entry
    // {999, 0, 127}.
    std::vector<BeatEreignis> ereignisse;
    int programm = 0;       // K, 0 unless the text sets it
    int metronomAn = -1;    // M of the last M token (0 or 1), -1 when the text has none
    int tempo = 0;          // T of the last usable T token, 0 when none
    bool tempoVerworfen = false;    // a T token of 0 was skipped
    bool ereignisseGekuerzt = false; // S tokens beyond kMaxEreignisse were dropped
};

class BeatText {
public:
    static constexpr int kMaxEreignisse = 100;
    static BeatInhalt lesen(const QString& text);
};
