#pragma once
// A scripted exercise run for the scoring: the bar's passes at a fixed tempo, downbeat and
// next-pass tags at their times, taps through the hit entry, the next bar set up as the field
// does it. No window, no clock: every event carries its own time.
#include "core/taktdaten.h"
#include "exercise/rundenauswertung.h"
#include "exercise/treffereingabe.h"
#include "exercise/zeitmodell.h"

#include <QStringList>

#include <memory>

#include <vector>

// A bar record with notes (and rests) at positions of 12 per quarter.
inline TaktDaten taktMit(int laenge, const std::vector<std::pair<int, int>>& elemente, int schwierigkeit = 40)
{
    TaktDaten t;
    t.Kennung = 1;
    t.Laenge = laenge;
    t.Zaehler = laenge / 12;
    t.Nenner = 4;
    t.GesamtSchwierigkeit = schwierigkeit;
    int nr = 0;
    for (const auto& [pos, typ] : elemente) {
        ++nr;
        TaktElement& e = t.Element[size_t(nr)];
        e.Nr = nr;
        e.Typ = typ;
        e.Pos = pos;
        e.Lang = 12;
    }
    t.ElementAnzahl = nr;
    return t;
}

inline TaktDaten vierViertel(int schwierigkeit = 40)
{
    return taktMit(48, {{0, 0}, {12, 0}, {24, 0}, {36, 0}}, schwierigkeit);
}

struct EchoNachricht {
    int ton, laut, lang, kanal;
    bool operator==(const EchoNachricht&) const = default;
};

class ScoringLauf : public TrefferZiel {
public:
    // 4/4 at 120: 2000 ms per pass, 96 ticks, a tag 1 one beat before the end.
    explicit ScoringLauf(TaktDaten takt = vierViertel(), int versuche = 3, int versucheMin = 2, float f = 1.0f)
        : m_takt(takt)
    {
        z.AnzahlVersuche = versuche;
        z.AnzahlVersucheMin = versucheMin;
        z.Bewertungsfaktor = f;
        z.TicksProTakt = zeitmodell::ticksProTakt(4, 4);
        z.MsProTick = zeitmodell::msProTick(msProTakt, z.TicksProTakt);
        Rundenauswertung::Umfeld u;
        u.Testen_Click = [this] { naechsterTakt(); };
        u.protokoll = [this](const QString& t, int) { log << t; };
        wertung = std::make_unique<Rundenauswertung>(z, u);
        eingabe = std::make_unique<Treffereingabe>(*this);
        naechsterTakt();  // the first bar (SpielMode -> Testen_Click)
        takteGewechselt = 0;
        // startknopf_Click: the pass counter stands at the number of passes.
        z.ZeilenY = z.RundeNr * Rundenauswertung::ZeilenAbstand + Rundenauswertung::ZeilenAnfang;
        z.RundeNr = z.AnzahlVersuche;
    }

    // The next-bar command as the field runs it (same bar record again).
    void naechsterTakt()
    {
        ++takteGewechselt;
        summen.push_back(Spielfeld_boxZahl(z.Summenfenster));
        wertung->RundeVergessen();
        wertung->taktGeladen(m_takt);
        wertung->maxPunkteNeuerTakt(m_takt.GesamtSchwierigkeit);
        z.Summenfenster = QStringLiteral("0");
        z.RundeNr = z.AnzahlVersuche;
        z.ZeilenY = z.AnzahlVersuche * Rundenauswertung::ZeilenAbstand + Rundenauswertung::ZeilenAnfang;
    }

    static int Spielfeld_boxZahl(const QString& s) { return s.toInt(); }

    // Pass k starts at k * msProTakt; taps at the given ms offsets into the pass. The tags of the
    // pass are delivered in time order with the taps.
    void durchgang(const std::vector<int>& taps)
    {
        const int64_t start = int64_t(m_durchgang) * msProTakt;
        if (m_durchgang == 0)
            taktbeginnTag(start);  // the click at 0 ms after the start
        const int64_t tag1 = start + msProTakt - 500;
        bool tag1Gesendet = false;
        for (int t : taps) {
            if (!tag1Gesendet && start + t > tag1) {
                tag1Fall();
                tag1Gesendet = true;
            }
            tippen(start + t);
        }
        if (!tag1Gesendet)
            tag1Fall();
        taktbeginnTag(start + msProTakt);
        ++m_durchgang;
    }

    void tippen(int64_t t, int taste = 70)
    {
        eingabe->Form_KeyDown(taste, t);
        eingabe->Form_KeyUp(taste, t + 80);
    }

    void tag1Fall() { z.SchussInRundeGemerkt = z.SchussInRunde == -1 ? -1 : 0; }
    void taktbeginnTag(int64_t t)
    {
        if (z.SchussInRundeGemerkt == -1) {
            z.SchussInRunde = 0;
            z.SchussInRundeGemerkt = 0;
        }
        beginn = t;
    }

    // TrefferZiel
    int modus() override { return modusWert; }
    bool spielLaeuft() override { return laeuft; }
    bool tastaturTonAn() override { return tonAn; }
    bool mitLaenge() override { return laenge; }
    int64_t taktbeginn() override { return beginn; }
    int zeitFehler() override { return fehlerMs; }
    double msProTick() override { return z.MsProTick; }
    void SchussEintragen(int tick, int64_t zeitMs) override
    {
        ticks.push_back(tick);
        wertung->SchussEintragen(tick, zeitMs);
    }
    void HalteNoteZeichnen(int tick) override
    {
        halteTicks.push_back(tick);
        wertung->HalteNoteZeichnen(tick);
    }
    void MidiTonSofort(int ton, int laut, int lang, int kanal) override { echos.push_back({ton, laut, lang, kanal}); }
    void balkenTimer(int ms) override { timer.push_back(ms); }
    void protokoll(const QString& t, int) override { log << t; }

    Passzustand z;
    std::unique_ptr<Rundenauswertung> wertung;
    std::unique_ptr<Treffereingabe> eingabe;
    int msProTakt = zeitmodell::msProTakt(4, 4, 120);
    int modusWert = 1;
    bool laeuft = true;
    bool tonAn = false;
    bool laenge = false;
    int fehlerMs = 0;
    int64_t beginn = 0;
    int takteGewechselt = 0;
    std::vector<int> summen;  // `Summenfenster` at every bar change
    std::vector<int> ticks;
    std::vector<int> halteTicks;
    std::vector<EchoNachricht> echos;
    std::vector<int> timer;
    QStringList log;

private:
    TaktDaten m_takt;
    int m_durchgang = 0;
};
