#include "exercise/taktfolge.h"

#include "core/spieldaten.h"
#include "exercise/spielfeldschnittstellen.h"
#include "platform/vb.h"

#include <algorithm>
#include <cmath>

Taktfolge::Taktfolge(SpielfeldZufall& zufall, Protokoll protokoll)
    : m_zufall(zufall)
    , m_protokoll(std::move(protokoll))
{
    TaktNutzung.fill(kUnbenutzt);
}

void Taktfolge::protokoll(const QString& text, int wichtigkeit) const
{
    if (m_protokoll)
        m_protokoll(text, wichtigkeit);
}

namespace {
int taktZahl(const SpielDaten& spiel)
{
    return std::clamp(int(spiel.Taktanzahl), 0, SpielDaten::MaxTakte);
}
} // namespace

void Taktfolge::SpielZufallVorbereiten(const SpielDaten& spiel)
{
    TaktNutzung.fill(kUnbenutzt);
    const int anzahl = taktZahl(spiel);
    for (int i = 1; i <= anzahl; ++i) {
        int32_t wert = 0;
        switch (spiel.Reihenfolge) {
        case Sequenz:
            wert = i;
            break;
        case NachSchwierigkeit:
            wert = spiel.Takt[size_t(i)].GesamtSchwierigkeit;
            break;
        default:
            wert = 0;
            break;
        }
        TaktNutzung[size_t(i)] = wert;
    }
}

int Taktfolge::NaechsterTakt(const SpielDaten& spiel, int aktTakt, int init)
{
    if (init == -1) {
        SequenzPosition = 0;
        SpielZufallVorbereiten(spiel);
        return 0;
    }
    protokoll(QStringLiteral("spiel per zufall start"), 1);
    protokoll(QStringLiteral("spiel per zufall nach load"), 1);
    const int anzahl = taktZahl(spiel);
    if (anzahl < 5) {
        protokoll(QStringLiteral("spiel per zufall ende"), 1);
        return 0;
    }

    int ergebnis = 0;
    if (spiel.Reihenfolge == Sequenz) {
        ergebnis = SequenzPosition % anzahl + 1;
        SequenzPosition = (SequenzPosition + 1) % anzahl;
    } else {
        int32_t min = 9999;
        int32_t max = 0;
        for (int i = 1; i <= anzahl; ++i) {
            min = std::min(min, TaktNutzung[size_t(i)]);
            max = std::max(max, TaktNutzung[size_t(i)]);
        }
        // In double: the difference of two extreme usage values does not fit 32 bits.
        double schwelle = min + (double(max) - double(min)) / 3.0;
        // The lowest usage of a bar that may be chosen at all: below it every try fails.
        double erreichbar = 0;
        bool andererTakt = false;
        for (int i = 1; i <= anzahl; ++i) {
            if (i == aktTakt)
                continue;
            if (!andererTakt || TaktNutzung[size_t(i)] < erreichbar)
                erreichbar = TaktNutzung[size_t(i)];
            andererTakt = true;
        }
        for (int runde = 0; andererTakt && ergebnis == 0; ++runde) {
            for (int versuch = 0; versuch < 100 && ergebnis == 0; ++versuch) {
                // A generator that ever gave 1.0 must not reach past the last bar.
                const int i = std::clamp(int(std::floor(m_zufall.naechste() * anzahl)) + 1, 1, anzahl);
                if (TaktNutzung[size_t(i)] <= schwelle && i != aktTakt)
                    ergebnis = i;
            }
            if (ergebnis != 0)
                break;
            // The threshold rises by 1 per 100 failed tries; the rounds in which no bar but the
            // current one could qualify are skipped at once (far-off usage values would
            // otherwise take millions of rounds).
            schwelle += std::max(1.0, std::ceil(erreichbar - schwelle));
            if (runde >= kMaxRunden) {
                // Only a generator that keeps missing the bars below the threshold gets here:
                // take the first of them rather than trying for ever.
                for (int i = 1; i <= anzahl && ergebnis == 0; ++i)
                    if (i != aktTakt && TaktNutzung[size_t(i)] <= schwelle)
                        ergebnis = i;
            }
        }
    }
    if (ergebnis == 0) {
        protokoll(QStringLiteral("spiel per zufall ende"), 1);
        return 0;
    }
    int32_t& nutzung = TaktNutzung[size_t(ergebnis)];
    nutzung = nutzung > INT32_MAX - 5 ? INT32_MAX : nutzung + 5;
    protokoll(QStringLiteral("spiel per zufall ende"), 1);
    return ergebnis;
}

void Taktfolge::spielzufallNachbereiten(int aktTakt, int moeglich, int erreicht)
{
    // No bar shown yet (the first set-up of an exercise): nothing to book.
    if (moeglich <= 0 || aktTakt < 1 || aktTakt >= kEintraege)
        return;
    const double q = double(erreicht) / double(moeglich);
    const double fuenftel = std::floor(q * 5.0);
    TaktNutzung[size_t(aktTakt)] = platform::roundHalfEven(TaktNutzung[size_t(aktTakt)] + fuenftel * fuenftel);

    // Entries in order of the first booking; each bar keeps its lowest result.
    int i = 0;
    while (i < kEintraege - 1 && TaktErgebnisse[size_t(i)].Takt > 0 && TaktErgebnisse[size_t(i)].Takt != aktTakt)
        ++i;
    const int prozent = platform::roundHalfEven(q * 100.0);
    TaktErgebnis& e = TaktErgebnisse[size_t(i)];
    if (e.Takt == aktTakt) {
        e.Prozent = std::min(e.Prozent, prozent);
    } else if (e.Takt <= 0) {
        e = {aktTakt, prozent};
    } else {
        protokoll(QStringLiteral("spiel per zufall ergebnisliste voll: %1").arg(aktTakt), 1);
    }

    ErgebnisSumme += q;
    if (erreicht > 0)
        ++AnzahlRunden;
}

int Taktfolge::Spielerqualitaet() const
{
    if (AnzahlRunden <= 0)
        return 0;
    return int(std::floor(ErgebnisSumme / AnzahlRunden * 100.0));
}

void Taktfolge::statistikLeeren()
{
    ErgebnisSumme = 0;
    AnzahlRunden = 0;
}

void Taktfolge::TaktErgebnisseLeeren()
{
    TaktErgebnisse.fill({});
}

int Taktfolge::ergebnisAnzahl(int ab) const
{
    int n = 0;
    for (int i = std::max(ab, 0); i < kEintraege && TaktErgebnisse[size_t(i)].Takt >= 1; ++i)
        ++n;
    return n;
}
