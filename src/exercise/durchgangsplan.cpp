#include "exercise/durchgangsplan.h"

#include "exercise/zeitmodell.h"
#include "platform/vb.h"

#include <algorithm>

namespace {

void klickEreignisse(const Durchgangsplan& plan, std::span<MusikEreignis> liste, int maxEreignisse, int& i)
{
    // Clicks carry the tags that drive the exercise, so they are placed first and always fit.
    // A metronome code without clicks per beat still gets silent carriers on the beats.
    const int l2 = plan.l2;
    int klickLaut = plan.klickLaut;
    int abstand = plan.metronomAbstand;
    if (abstand <= 0) {
        abstand = zeitmodell::schlagAbstand(plan.nenner);
        klickLaut = 1;
    }
    // Room for the clicks below l2, the tag-1 carrier and the downbeat.
    const int platz = maxEreignisse - i - 2;
    if ((l2 - 1) / abstand > platz)
        abstand = (l2 + platz - 1) / platz;
    const int v = l2 - abstand;
    bool meldung1 = false;
    int letzterVorEnde = -1;
    auto klick = [&](int e, int note, int tag) {
        const int start = platform::roundHalfEven(e * plan.msProTick);
        liste[size_t(i++)] = {start, note, start + 20, tag, plan.metronomKanal, klickLaut};
    };
    for (int e = abstand; e < l2; e += abstand) {
        if (e == v) {
            klick(e, plan.metronom2, MeldungNaechsterDurchgang);
            meldung1 = true;
        } else if (plan.zweiTakte && e * 2 == l2) {
            klick(e, plan.metronom1, MeldungTaktmitte);
        } else {
            klick(e, plan.metronom2, MeldungKeine);
        }
        letzterVorEnde = i - 1;
    }
    if (!meldung1) {
        // The bar length is no multiple of the interval (or shorter than it): the next pass is
        // still queued from the last click before the end, or from the start of the pass.
        if (letzterVorEnde >= 0 && liste[size_t(letzterVorEnde)].tag == MeldungKeine) {
            liste[size_t(letzterVorEnde)].tag = MeldungNaechsterDurchgang;
        } else {
            liste[size_t(i++)] = {0, plan.metronom2, 20, MeldungNaechsterDurchgang, plan.metronomKanal, 1};
        }
    }
    klick(l2, plan.metronom1, MeldungTaktbeginn);
}

} // namespace

DurchgangsplanErgebnis durchgangsplanErstellen(const Durchgangsplan& plan, std::span<MusikEreignis> liste)
{
    // The last slot only closes the list.
    const int maxEreignisse = int(liste.size()) - 1;
    const int maxTaktLaenge = plan.maxTaktLaenge;
    DurchgangsplanErgebnis ergebnis;
    int i = 0;
    if (plan.ersterSchlag)
        liste[size_t(i++)] = {0, plan.metronom1, 20, MeldungTaktbeginn, plan.metronomKanal, plan.klickLaut};
    klickEreignisse(plan, liste, maxEreignisse, i);

    const int l2 = plan.l2;
    const double msProTick = plan.msProTick;
    if (plan.beat) {
        const auto& beat = *plan.beat;
        const int n = std::min<int>(int(beat.size()), 91);
        for (int k = 0; k < n; ++k) {
            const BeatEreignis& b = beat[size_t(k)];
            if (b.Note == 0)
                break;
            if (b.Tick < 0 || b.Tick >= l2)
                continue;
            if (i >= maxEreignisse) {
                ergebnis.gekuerzt = true;
                break;
            }
            const int start = platform::roundHalfEven(b.Tick * msProTick + 1);
            liste[size_t(i++)] = {start, b.Note, start + 10, MeldungKeine, plan.metronomKanal, b.Velocity};
        }
    }
    if (plan.takt) {
        static constexpr int kStufe[5] = {0, 2, 4, 5, 7};
        for (int k = 1; k < TaktDaten::AnzahlElemente; ++k) {
            const TaktElement& el = plan.takt->Element[size_t(k)];
            if (el.Nr == 0)
                break;
            if (el.Typ != TaktElement::Ton)
                continue;
            if (el.Pos < 0 || el.Pos > maxTaktLaenge || el.Lang < 0 || el.Lang > maxTaktLaenge)
                continue;
            if (i >= maxEreignisse) {
                ergebnis.gekuerzt = true;
                break;
            }
            const int start = platform::roundHalfEven(2 * el.Pos * msProTick + 15);
            int note = 38;
            int ende = 0;
            if (plan.musikKanal == 9) {
                ende = platform::roundHalfEven(2 * el.Pos * msProTick + 15 + 20);
            } else {
                note = 48 + ((el.Tonhoehe >= 1 && el.Tonhoehe <= 4) ? kStufe[el.Tonhoehe] : 0);
                ende = platform::roundHalfEven((2 * el.Pos + 2 * el.Lang) * msProTick - 15);
                // A very short note would get no note-off at all and keep sounding.
                ende = std::max(ende, start + 10);
            }
            liste[size_t(i++)] = {start, note, ende, MeldungKeine, plan.musikKanal, plan.musikLaut};
        }
    }
    liste[size_t(i)].start = -1;
    std::stable_sort(liste.begin(), liste.begin() + i,
                     [](const MusikEreignis& a, const MusikEreignis& b) { return a.start < b.start; });
    ergebnis.anzahl = i;
    return ergebnis;
}
