#pragma once
// The pupil store the certificate window owns: the pupil list "schüler.nam" and the results of
// the current exercise "<exercise file>.HDA", both in "Daten/" of the exercises folder and
// shared by all classroom stations, plus the ranking of one level with ten computer entries.
//
// Pupil numbers 1..500 name records of the list (and of every result file, which holds 499);
// 500..509 name the computer entries, which have no record. The named pupils are the run from
// pupil 1 up to the first empty name.
#include "results/schuelerdaten.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace results {

// What the store needs from the rest of the program; the defaults read the start-up globals
// (exercises folder, program folder), the real date and the log writers. The current exercise
// and its level and points come from the main window and the exercise field through the owner.
struct SpeicherUmgebung {
    std::function<QString()> spieleordner;
    std::function<QString()> programmPfad;
    std::function<QString()> aktSpielDatei;     // `mdi.AktSpielDatei`
    std::function<int()> aktSpielStufe;         // `mdi.AktSpielStufe`
    std::function<int32_t()> gesamtpunktZahl;   // `Spielform.GesamtpunktZahl`
    std::function<int32_t()> heute;             // today as day number
    std::function<void(const QString&)> protokoll;    // ProtokollSchreiben, importance 0
    std::function<void(const QString&)> apiProtokoll; // ApiClass.protokoll, importance 0
    // Difficulty figure G of a level of the current exercise (see GesamtProblemLaden); callers
    // cache it per display.
    std::function<int32_t(int stufe)> gesamtProblem;
};
SpeicherUmgebung standardUmgebung();

// G of level `stufe` of an exercise file: the integer part of the sum of the overall
// difficulties of its bars divided by their number, from a separately loaded record (the
// exercise that is playing is not touched); 0 when it has no bars or does not load.
int32_t GesamtProblemLaden(const QString& spielDatei, int stufe);

class SchuelerSpeicher {
public:
    static constexpr int MaxSchueler = 500;
    static constexpr int ErgebnisSaetze = 499;
    static constexpr int Plaetze = 500;

    explicit SchuelerSpeicher(SpeicherUmgebung umgebung = standardUmgebung());

    // Pupil list (once per run), then the results of the current exercise.
    void SchuelerLaden();
    // Loads, or creates when missing, folder + "Daten/" + name + ".HDA" and ages the results.
    void schueler_spiel_laden(const QString& spielDatei, const QString& ordner);

    int LetzterSchueler() const;
    QString NameVonSchueler(int n) const;
    // Stores the trimmed text as the name of pupil n and saves the pupil; false when not written.
    bool NameVonSchueler(int n, const QString& text);
    int NummerVonSchueler(const QString& text) const;
    int32_t SchuelerDatum(int n) const;

    // Writes result entry n as record n of folder + subfolder + name + ".HDA"; false when not
    // written (file held elsewhere, results in memory not from that file, n outside 1..499).
    bool EinenSchuelerSpielSpeichern(const QString& spielDatei, const QString& ordner,
                                     const QString& unterordner, int n);
    // Writes pupil n into the list, then its results; false unless both were written.
    bool SchuelerSpeichern(int n);

    enum class Eintrag { Neu, SchonDa, Voll, NichtGeoeffnet, Ungueltig };
    struct NeuerSchueler {
        Eintrag ergebnis = Eintrag::Ungueltig;
        int nummer = 0;
        bool gespeichert = false; // list record and result record both written
    };
    // Enters the pupil named `name` with the points of the current level at the first free
    // record of the file. A name another station entered meanwhile is found under the lock and
    // taken (SchonDa) instead of entered twice; a full list is refused (Voll).
    NeuerSchueler SchuelerNeuEintragen(const QString& name);
    // Writes a new result file of 499 records; false when it could not be created.
    bool ErgebnisDateiAnlegen(const QString& spielDatei, const QString& ordner);

    // Ranking.
    int32_t Ergebniss(int n, int stufe) const;
    bool Ergebniss(int n, int stufe, int32_t wert);
    std::array<int32_t, Plaetze + 1> HighscoreListe(int stufe, int16_t ordnung) const;
    int32_t BesterSchueler(int stufe, int rang, int16_t ordnung) const;
    int Platz(int n, int stufe) const;
    std::array<int32_t, Plaetze + 1> RanglisteBerechnen(int stufe, int16_t ordnung) const;

    // Direct access for the owner's windows and the tests.
    const SchuelerDaten& schueler(int n) const { return m_schueler[size_t(n)]; }
    const ErgebnisDaten& ergebnisEintrag(int n) const { return m_ergebnis[size_t(n)]; }
    SpeicherUmgebung& umgebung() { return m_u; }
    // The file whose results are in memory; empty when none is (saves are then refused).
    QString ergebnisPfad() const { return m_ergebnisPfad; }

    QString schuelerDatei() const;
    QString ergebnisDatei(const QString& spielDatei, const QString& ordner, const QString& unterordner) const;

private:
    bool listeSatzSchreiben(int n);
    void altern();
    // The ranking as the last query computed it, while neither the tables nor G changed: the
    // high-score window asks for it eleven times per scroll.
    const std::array<int32_t, Plaetze + 1>& rangliste(int stufe, int16_t ordnung) const;
    void geaendert() { ++m_stand; }

    SpeicherUmgebung m_u;
    std::vector<SchuelerDaten> m_schueler = std::vector<SchuelerDaten>(MaxSchueler + 1);
    std::vector<ErgebnisDaten> m_ergebnis = std::vector<ErgebnisDaten>(MaxSchueler + 1);
    int64_t m_stempelListe = 0;
    // Change stamp of the result file: its path, time and length as last loaded.
    QString m_ergebnisPfad;
    int64_t m_stempelErgebnisZeit = 0;
    int64_t m_stempelErgebnisLaenge = 0;
    uint64_t m_stand = 0; // counts every change of the tables
    struct Zwischenstand {
        bool gueltig = false;
        uint64_t stand = 0;
        int stufe = 0;
        int16_t ordnung = 0;
        int32_t g = 0;
        std::array<int32_t, Plaetze + 1> liste{};
    };
    mutable Zwischenstand m_rangliste;
};

} // namespace results
