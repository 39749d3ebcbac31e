#pragma once
// The default drum pattern of a metre: section "Beat" of the user settings file names one
// pattern file per metre under the key "Nimm bei" + Str(numerator) + "/" + denominator; the
// lookup falls back to the doubled or halved metre and then to larger numerators up to 16.
#include <QString>

#include <functional>

class SpielfeldUmgebung;

// The settings key of a metre: "Nimm bei 4/4", "Nimm bei 2.5/4".
QString NimmBeiSchluessel(double zaehler, double nenner);

// Full path of the default pattern for the metre: the pattern folder ("Daten/" of the network
// folder on a network station, else of the program folder) plus the file title found. When no
// key names an existing file the path names the folder itself or a missing file, and reading it
// gives an empty text. Titles that are not plain file names are not used.
// Writes "Optimaler Takt: " + the path to the log.
QString OptimalerTakt(int zaehler, int nenner, SpielfeldUmgebung& umgebung,
                      const std::function<void(const QString&, int)>& protokoll);
