#pragma once
// The bar sequence of an exercise without any window: which bar entry comes next (in sequence,
// or weighted so that bars that went badly or were played less come back sooner, optionally the
// easier ones first), the usage values behind that choice, the booking of a bar's result and the
// exercise statistics the end window and the automatic exercises read.
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

struct SpielDaten;
class SpielfeldZufall;

// One entry of `TaktErgebnisse`: the bar index and its lowest result in percent.
struct TaktErgebnis {
    int32_t Takt = 0;
    int32_t Prozent = 0;
    bool operator==(const TaktErgebnis&) const = default;
};

class Taktfolge {
public:
    static constexpr int kEintraege = 101;   // indices 0..100
    static constexpr int kUnbenutzt = 99999; // usage of an index without a bar
    static constexpr int kMaxRunden = 100;   // rounds of 100 tries before the choice is forced
    using Protokoll = std::function<void(const QString& text, int wichtigkeit)>;

    // Play orders of the exercise record.
    enum Reihenfolge { Zufall = 1, Sequenz = 2, NachSchwierigkeit = 3 };

    explicit Taktfolge(SpielfeldZufall& zufall, Protokoll protokoll = {});

    // `SpielZufallVorbereiten`: the usage values for the exercise.
    void SpielZufallVorbereiten(const SpielDaten& spiel);
    // `NaechsterTakt`: with init -1 the sequence restarts and the usage values are prepared (0);
    // otherwise the index of the next bar entry, never aktTakt in the weighted orders; 0 when
    // the exercise has fewer than 5 bars. The caller loads the exercise when it has no bars.
    int NaechsterTakt(const SpielDaten& spiel, int aktTakt, int init);
    // `spielzufallNachbereiten`: books the bar that ends with the possible points P and the
    // points reached S (as the result boxes show them). Nothing when P is 0 or below or no bar
    // (index below 1) was shown.
    void spielzufallNachbereiten(int aktTakt, int moeglich, int erreicht);

    // `Spielerqualität`: floor(ErgebnisSumme / AnzahlRunden x 100), 0 without booked rounds.
    int Spielerqualitaet() const;
    // Clears ErgebnisSumme and AnzahlRunden (a new exercise).
    void statistikLeeren();
    // Clears TaktErgebnisse (entries 0..100).
    void TaktErgebnisseLeeren();
    // Number of used entries of TaktErgebnisse from index `ab` (up to the first bar index < 1).
    int ergebnisAnzahl(int ab = 0) const;

    std::array<int32_t, kEintraege> TaktNutzung{};
    int SequenzPosition = 0;
    double ErgebnisSumme = 0;
    int AnzahlRunden = 0;
    std::array<TaktErgebnis, kEintraege> TaktErgebnisse{};

private:
    void protokoll(const QString& text, int wichtigkeit) const;

    SpielfeldZufall& m_zufall;
    Protokoll m_protokoll;
};
