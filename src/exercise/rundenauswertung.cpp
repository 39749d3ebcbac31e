/*
 * Scores a practised bar pass by pass. taktGeladen builds the error table and the note count.
 * SchussEintragen maps each hit to a record and a marker, and decides by its tick whether the hit
 * opens a new row (pass); schuss_auswerten then colours it and penalises doubled or skipped notes.
 * NeueZeile advances RundeNr and calls NeueRunde, which scores the finished passes through
 * RundeAuswerten and may mark the bar as done. The next row after that starts a new cycle with
 * lower maximum points. Shared state lives in the Passzustand m_z, and Umfeld callbacks report
 * marker and result changes.
 */
#include "exercise/rundenauswertung.h"

#include "core/taktdaten.h"
#include "platform/vb.h"

#include <algorithm>
#include <cmath>

namespace {

int boxZahl(const QString& text)
{
    // Example: "12.5" → 12, "13.5" → 14.
    return platform::roundHalfEven(platform::val(text));
}

// Log numbers as the classic Str(): a blank before non-negative numbers; a blank separates them.
QString zahlen(std::initializer_list<double> werte)
{
    QString s;
    for (double w : werte)
        s += QLatin1Char(' ') + platform::strNumber(w);
    return s;
}

} // namespace

Rundenauswertung::Rundenauswertung(Passzustand& zustand, Umfeld umfeld)
    : m_z(zustand)
    , m_u(std::move(umfeld))
{
}

void Rundenauswertung::protokoll(const QString& text, int wichtigkeit) const
{
    if (m_u.protokoll)
        m_u.protokoll(text, wichtigkeit);
}

int Rundenauswertung::xPosition(int tick) const
{
    if (m_u.XPosition)
        return m_u.XPosition(tick);
    // Without a callback, 75 twips per tick.
    return tick * 75;
}

void Rundenauswertung::markerMelden(int i)
{
    if (m_u.markerGeaendert)
        m_u.markerGeaendert(i);
}

uint32_t Rundenauswertung::markerFarbe(int fehler)
{
    // 0–1 errors give 0x00FF00, and higher counts step through the values below down to 0x0033DD
    // for 13–15. Negative counts and counts above 15 give 0x0000FF.
    if (fehler < 0 || fehler > 15)
        return 0x0000FF;
    if (fehler <= 1)
        return 0x00FF00;
    if (fehler <= 3)
        return 0x00FFAA;
    if (fehler <= 5)
        return 0x00AAAA;
    if (fehler <= 7)
        return 0x00AAFF;
    if (fehler <= 9)
        return 0x007788;
    if (fehler <= 12)
        return 0x0055BB;
    return 0x0033DD;
}

void Rundenauswertung::taktGeladen(const TaktDaten& takt)
{
    // A failed table is only logged; loading goes on with the note count.
    if (!m_tabelle.ausTakt(takt, m_z.Bewertungsfaktor))
        protokoll(QStringLiteral("spielform fehlertabelle: taktlaenge %1 unbrauchbar").arg(takt.Laenge), 0);
    NotenZahl = AnzahlDerNotenImTakt(takt);
    if (NotenZahl == 0)
        protokoll(QStringLiteral("spielform takt ohne noten: %1").arg(takt.Kennung), 0);
}

void Rundenauswertung::SchussEintragen(int tick, int64_t zeitMs)
{
    const int T = m_z.TicksProTakt;
    const int a = m_tabelle.Toleranz;
    // Ticks since the previous hit, or 0 when MsProTick is not positive; logged with the tick and
    // the tolerance.
    const double seit = m_z.MsProTick > 0 ? double(zeitMs - m_letzteZeit) / m_z.MsProTick : 0.0;
    protokoll(QStringLiteral("WLND") + zahlen({seit, double(tick), double(a)}), 1);
    m_letzteZeit = zeitMs;

    // Example with T = 48 and a = 3: tick −7 is a late hit and becomes 41. A tick below the
    // previous hit opens a new row. Tick 46 (> 45) opens a new row and becomes −2.
    if (tick < -2 * a) {
        tick += T;  // a late hit of the bar that just ended
    } else if (tick < LetzterSchuss) {
        NeueZeile();
        m_z.SchussInRunde = -1;
    } else if (tick > T - a) {
        NeueZeile();
        LetzterSchuss = 0;
        m_z.SchussInRunde = -1;
        tick -= T;  // an early hit of the next pass
    }
    // Each branch that opens a row sets SchussInRunde to −1, so a 0 here still opens a row for the
    // first hit after it was reset.
    if (m_z.SchussInRunde == 0) {
        NeueZeile();
        m_z.SchussInRunde = -1;
        LetzterSchuss = 0;
    }

    LetzterSchuss = tick;
    const int i = SchussZahl;
    const FehlerEintrag e = m_tabelle.nachschlagen(tick);
    m_saetze[size_t(i)] = {tick, e.Note, e.Fehler, i, e.Vornote, m_z.RundeNr};
    if (i == kLetzterSatz)
        ListeVoll = true;

    AktSchuss = i;
    Treffermarker& m = m_marker[size_t(i)];
    m.form = Treffermarker::Kreis;
    // Marker x is the row offset plus the tick's x.
    m.links = MarkerX + xPosition(tick);
    m.oben = m_z.ZeilenY;
    m.breite = MarkerGroesse;
    m.hoehe = MarkerGroesse;
    m.sichtbar = true;
    schuss_auswerten(i);
    // From the 150th hit of a cycle on, record 149 takes every further hit.
    if (SchussZahl < kLetzterSatz)
        ++SchussZahl;
}

void Rundenauswertung::schuss_auswerten(int i)
{
    if (i < 0 || i >= kSaetze)
        return;
    SchussDaten& neu = m_saetze[size_t(i)];
    m_marker[size_t(i)].farbe = markerFarbe(neu.Fehler);
    // Compared only with the previous record when that one belongs to the same pass.
    if (i > 0 && LetzteRundeMitSchuss == m_z.RundeNr) {
        SchussDaten& vor = m_saetze[size_t(i - 1)];
        if (vor.Note == neu.Note) {
            // Of two hits on the same note, the one with more errors gets the maximum; on a tie
            // the newer one does. Example: 2 and 2 → the new hit.
            const int schlechter = vor.Fehler > neu.Fehler ? i - 1 : i;
            m_saetze[size_t(schlechter)].Fehler = Fehlertabelle::kMaxFehler;
            m_marker[size_t(schlechter)].farbe = markerFarbe(Fehlertabelle::kMaxFehler);
            // A changed earlier marker is reported here, and the current one at the end.
            if (schlechter != i)
                markerMelden(schlechter);
        } else if (vor.Note < neu.Vornote) {
            // A note between the two hits was skipped.
            neu.Fehler = Fehlertabelle::kMaxFehler;
            m_marker[size_t(i)].farbe = markerFarbe(Fehlertabelle::kMaxFehler);
        }
    }
    LetzteRundeMitSchuss = m_z.RundeNr;
    markerMelden(i);
}

void Rundenauswertung::NeueZeile()
{
    ++m_z.RundeNr;
    m_z.SchussInRundeGemerkt = 0;
    NeueRunde();
    // Uses RundeNr after NeueRunde, which may have reset it to 0. Example: AnzahlVersuche 5 and
    // RundeNr 1 → ZeilenAnfang + ZeilenAbstand.
    m_z.ZeilenY = ZeilenAnfang + (m_z.RundeNr - m_z.AnzahlVersuche + 5) * ZeilenAbstand;
}

void Rundenauswertung::alleLeeren()
{
    m_saetze.fill(SchussDaten{});
    for (Treffermarker& m : m_marker) {
        m.sichtbar = false;
        m.form = Treffermarker::Kreis;
        // Width equal to height turns held-note bars back into circles.
        m.breite = m.hoehe;
    }
    SchussZahl = 0;
    ListeVoll = false;
    // −1 is reported instead of one index, since every marker changed.
    markerMelden(-1);
}

void Rundenauswertung::NeueRunde()
{
    if (TaktGeschafft) {
        // A new cycle: the markers go and the bar is played again for less.
        TaktGeschafft = 0;
        alleLeeren();
        m_z.RundeNr = 0;
        // Example: MaxPunkte 200 → 180 and Punkte "153", but never below kMinMaxPunkte.
        const double m = std::max(double(m_z.MaxPunkte) * 90.0 / 100.0, double(kMinMaxPunkte));
        m_z.MaxPunkte = platform::vbInt(m);
        m_z.Punkte = QString::number(platform::vbInt(m * 0.85));
        if (m_u.ergebnisseGeaendert)
            m_u.ergebnisseGeaendert();
        return;
    }
    // P below 1 would make every threshold unreachable (or trivially reached): 1 at least.
    const double P = std::max(1, boxZahl(m_z.Punkte));
    // After AnzahlVersuche passes the bar counts as done. Testen_Click runs only when the sum is
    // above 65 % of the target.
    if (m_z.RundeNr >= m_z.AnzahlVersuche) {
        RundeAuswerten(m_z.RundeNr);
        const int S = boxZahl(m_z.Summenfenster);
        if (S > 0.65 * P && m_u.Testen_Click)
            m_u.Testen_Click();
        TaktGeschafft = 1;
        return;
    }
    RundeAuswerten(m_z.RundeNr);
    if (m_z.Kalibrierung || m_z.RundeNr < m_z.AnzahlVersucheMin)
        return;
    const int S = boxZahl(m_z.Summenfenster);
    // The threshold drops by 7 % per pass. Example: RundeNr 3 with P 153 needs S > 0.79 × 153 =
    // 120.87.
    if (S > (1.0 - 0.07 * m_z.RundeNr) * P) {
        TaktGeschafft = 1;
        if (m_u.Testen_Click)
            m_u.Testen_Click();
    }
}

Passergebnis Rundenauswertung::RundeAuswerten(int r)
{
    Passergebnis erg;
    // RundeNr has already been incremented, so passes 0..r−1 are scored.
    r = std::clamp(r, 0, kMaxRunden);
    erg.Runden = r;
    const int N = NotenZahl;
    // A bar without notes: nothing to hit, so the error counts per bar instead of per note.
    const double teiler = std::max(1, N);
    const double f = m_z.Bewertungsfaktor;
    const int anzahl = satzAnzahl();
    double summe = 0;
    double gewichte = 0;
    for (int p = 0; p < r; ++p) {
        int E = 0;
        int H = 0;
        int X = 0;
        for (int i = 0; i < anzahl; ++i) {
            const SchussDaten& s = m_saetze[size_t(i)];
            if (s.Runde != p)
                continue;
            E += s.Fehler;
            bool schonDa = false;
            // The first hit on a note in a pass counts as hit (H); any further hit on that note
            // counts as double (X).
            for (int k = 0; k < i; ++k) {
                const SchussDaten& t = m_saetze[size_t(k)];
                if (t.Runde == p && t.Note == s.Note) {
                    schonDa = true;
                    break;
                }
            }
            if (schonDa)
                ++X;
            else
                ++H;
        }
        // A hit charged to a rest at the downbeat counts as a note of its own, so H can exceed
        // N: that must not turn the missed-note penalty into a bonus.
        if (H < N)
            E += 10 * (N - H);
        else if (X > 0)
            E += 10 * X;
        // An extra hit never raises the points: the pass scores between 0 and its maximum.
        const double v = std::clamp(double(E) / teiler / 20.0 * (f + 1.0), 0.0, 1.0);
        // Example: E = 10, N = 4, f = 1 → v = 10 / 4 / 20 × 2 = 0.25, points = 0.75 × MaxPunkte.
        const double punkte = (1.0 - v) * m_z.MaxPunkte;
        erg.Fehlersumme[size_t(p)] = E;
        erg.Getroffen[size_t(p)] = H;
        erg.Doppelt[size_t(p)] = X;
        erg.Punkte[size_t(p)] = punkte;
        // Pass p weighs p + 5, so later passes count more. Example: 100 and 120 → (500 + 720) / 11
        // ≈ 110.9, Summe 110.
        summe += (p + 5) * punkte;
        gewichte += p + 5;
    }
    const double M = gewichte > 0 ? summe / gewichte : 0.0;
    erg.Mittel = M;
    erg.Summe = platform::vbInt(M);
    m_z.Summenfenster = QString::number(erg.Summe);
    const double P = boxZahl(m_z.Punkte);
    // Above 66 % of the target the colour is left unchanged. Between 33 % and 66 % it is 0x7777FF,
    // and at or below 33 % it is 0xFFFFFF.
    if (M <= 0.66 * P)
        m_z.SummenfensterFarbe = M > 0.33 * P ? 0x7777FF : 0xFFFFFF;
    m_ergebnis = erg;
    if (m_u.ergebnisseGeaendert)
        m_u.ergebnisseGeaendert();
    return erg;
}

void Rundenauswertung::RundeVergessen()
{
    alleLeeren();
    m_z.RundeNr = 0;
    m_z.Punkte.clear();
    if (m_u.ergebnisseGeaendert)
        m_u.ergebnisseGeaendert();
}

void Rundenauswertung::HalteNoteZeichnen(int tick)
{
    // Needs at least one recorded hit.
    if (SchussZahl <= 0 && !ListeVoll)
        return;
    // Negative ticks are wrapped into the bar.
    if (tick < 0)
        tick += m_z.TicksProTakt;
    AktSchuss = ListeVoll ? kLetzterSatz : SchussZahl - 1;
    Treffermarker& m = m_marker[size_t(AktSchuss)];
    // Example: marker at 1000, tick x 1600 → width 750. It is rejected when not positive or at
    // least the current width + 1000.
    const int w = xPosition(tick) - m.links + 150;
    // Nothing before the hit, and no jump across the bar end.
    if (w <= 0 || w >= m.breite + 1000)
        return;
    m.oben = m_z.ZeilenY;
    m.breite = w;
    m.form = Treffermarker::Rechteck;
    markerMelden(AktSchuss);
}

int Rundenauswertung::maxPunkte(float f, int gesamtSchwierigkeit)
{
    // Example: factor 1 and difficulty 20 → 1 × 20 × 5 = 100.
    const int m = platform::vbInt(std::sqrt(double(f)) * gesamtSchwierigkeit * 5);
    return std::max(kMinMaxPunkte, m);
}

void Rundenauswertung::maxPunkteNeuerTakt(int gesamtSchwierigkeit)
{
    m_z.MaxPunkte = maxPunkte(m_z.Bewertungsfaktor, gesamtSchwierigkeit);
    // Target is 85 % of the maximum: 100 → "85".
    m_z.Punkte = QString::number(platform::vbInt(m_z.MaxPunkte * 0.85));
    if (m_u.ergebnisseGeaendert)
        m_u.ergebnisseGeaendert();
}
