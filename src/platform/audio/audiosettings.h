#pragma once
// Settings of the microphone note recogniser, read from an INI file with section "Default"
// (the program's "now.a2m"). The four keys the microphone window edits are whole numbers 0..100:
//   AbsGate      absolute silence gate: 0 -> -20 dBFS (deaf) ... 100 -> -90 dBFS (hears everything)
//   RelGate      release drop: a note ends when its level falls this far below its peak,
//                0 -> 6 dB ... 100 -> 30 dB
//   Sharpness    onset peak-picking threshold: 0 -> 0.02 (any bump) ... 100 -> 1.0 (hard attacks only)
//   Selectivity  minimum time between two onsets: 0 -> 20 ms ... 100 -> 150 ms
// Optional keys of our own: Method (aubio onset function), BufferSize, HopSize, SampleRate,
// MaxNoteMs (the onset detector ends every note after at most this long). The pitch recogniser
// works with hops of at least 256 samples whatever HopSize says.
#include <QString>

namespace platform::audio {

struct AudioSettings {
    // As the shipped "now.a2m": chosen on drum recordings in noise (bench/audio_drumkit.cpp).
    int absGate = 60;
    int relGate = 50;
    int sharpness = 3;
    int selectivity = 40;
    QString method = QStringLiteral("complex");
    int bufferSize = 512;
    int hopSize = 128;
    int sampleRate = 44100;
    int maxNoteMs = 80;

    double silenceDb() const { return -(20.0 + 0.7 * absGate); }
    double releaseDropDb() const { return 6.0 + 0.24 * relGate; }
    double onsetThreshold() const { return 0.02 + 0.0098 * sharpness; }
    double minIoiMs() const { return 20.0 + 1.3 * selectivity; }

    // Reads and checks a settings file. On any fault (missing file, no [Default] section,
    // a missing or non-numeric key, a value out of range) returns false, leaves out
    // untouched and puts a readable reason into error.
    static bool laden(const QString& path, AudioSettings& out, QString& error);
    // Checks the values themselves; used by laden and by callers building settings in code.
    bool gueltig(QString& error) const;
};

} // namespace platform::audio
