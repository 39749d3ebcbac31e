#pragma once
// The counting syllable written under a note.
#include <QString>

#include <cstdint>

// The active syllables ([SpielfeldParameter] Und, Dann, TaZahl, TaUnd, Ka of the settings).
struct ZaehlSilben {
    QString Und;    // between two beats
    QString Dann;   // third triplet eighth
    QString TaZahl; // sixteenth on a beat
    QString TaUnd;  // sixteenth between two beats
    QString Ka;     // second and fourth sixteenth of a beat

    // Read afresh from the user settings file.
    static ZaehlSilben ausEinstellungen();
};

// `ZaehlSilbe`: syllable for a note at position (ticks, 12 per quarter) with length, in a bar
// of the given denominator, two-bar flag (1 = two bars) and length; "" for no syllable.
// Reads the syllables from the settings on every call.
QString ZaehlSilbe(int32_t position, int32_t length, int32_t denominator, int32_t twoBar, int32_t barLength);
// The same rule with the syllables given.
QString ZaehlSilbe(int32_t position, int32_t length, int32_t denominator, int32_t twoBar, int32_t barLength,
                   const ZaehlSilben& silben);
