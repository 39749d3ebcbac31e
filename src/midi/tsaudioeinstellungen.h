#pragma once
// The microphone window's settings file "now.a2m" in the program folder: the two sliders write
// their values into it, and a chosen settings file replaces it only after it has been checked,
// so a file the recogniser would refuse never destroys the working settings.
#include <QString>

class TSAudioEinstellungen {
public:
    // Defaults: the program folder and the shipped data folder.
    TSAudioEinstellungen();
    TSAudioEinstellungen(QString programmOrdner, QString versandOrdner);

    // Full path of "now.a2m" (found without regard to letter case).
    QString nowDatei() const;
    // Where the file dialog starts: "Daten/" in the program folder.
    QString startOrdner() const;

    // Makes sure "now.a2m" exists, copying the shipped one when it is missing.
    bool vorhanden() const;

    // Sens slider: "AbsGate" and "RelGate"; Sharpness slider: "Sharpness" and "Selectivity".
    // Only whole keys of section [Default] are replaced; the rest of the file stays as it is.
    // Any of the four keys that is missing is added with its default.
    bool sensSchreiben(int wert) const;
    bool sharpnessSchreiben(int wert) const;

    // Current slider values from the file; false when it cannot be read.
    bool werteLesen(int& sens, int& sharpness) const;

    enum class Uebernahme { Ok, Ungueltig, KopieFehlgeschlagen };
    // Checks the chosen file and, when it is sound, copies it over "now.a2m" (via a temporary
    // file, so an interrupted copy leaves the old one). Ungueltig: fehler tells why, "now.a2m"
    // is untouched.
    Uebernahme uebernehmen(const QString& gewaehlt, QString& fehler) const;

private:
    bool zweiSchreiben(const char* a, const char* b, int wert) const;
    QString m_programmOrdner;
    QString m_versandOrdner;
};
