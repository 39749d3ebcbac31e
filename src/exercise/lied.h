#pragma once
// The end tune without any window: the tune file "Lied n.lid" (fixed-column LIED lines and the
// CODE TEMP line) and its queueing through the MIDI output queue.
#include <QString>

#include <array>

class SpielfeldMidi;

struct LiedEreignis {
    enum Art { ArtNote = 1, ArtProgramm = 2, ArtEnde = 9 };
    int Zeit = 0;    // tune units
    int Note = 0;    // note, or the program of a program change
    int Laut = 0;
    int Dauer = 0;   // tune units
    int Kanal = 0;
    int Typ = 0;
    bool operator==(const LiedEreignis&) const = default;
};

class Lied {
public:
    static constexpr int kEreignisse = 256;
    static constexpr int kGespielt = 200;  // events 0..199 are played

    // `LadeLied`'s reading: clears the events and reads the text; the tempo stays unless a CODE
    // TEMP line sets it. Returns the number of events read.
    int lesen(const QString& text);
    // The file at path; false when it is missing (tune unchanged).
    bool laden(const QString& path);

    // `melodie`: queues the events up to the first end event on a fresh queue, the first at
    // 50 ms; one tune unit is 575 / tempo ms (tempo 0: 120). The caller opens the ports.
    void schlange(SpielfeldMidi& midi, int tempo) const;

    std::array<LiedEreignis, kEreignisse> LiedNoten{};
    int LiedTempo = 0;
    int anzahl = 0;
};
