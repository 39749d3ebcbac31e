/*
 * Provides the out-of-line parts of the test doubles and the helpers that build test exercises.
 * viertelTakt makes a bar of evenly spaced notes, eintrag copies that bar's fields into an
 * exercise entry, and spielAus numbers the entries into an exercise. fuenfTakte stores both the
 * bars and the exercise in the in-memory environment under "probe.vl1", exercise 1. Prueffeld
 * fills the settings before it builds the engine.
 */
#include "spielfeld_fakes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

FakeUmgebung::FakeUmgebung()
{
    // The temporary folders start empty, so the subfolders that path lookups expect are created
    // here.
    QDir(programm.path()).mkpath("Daten");
    QDir(programm.path()).mkpath("Spiele");
    QDir(netz.path()).mkpath("Daten");
}

void FakeUmgebung::SpielLaden(SpielDaten& spiel, int n, const QString& datei)
{
    // Exercises are keyed by file and number. For a .vl1 file a missing number falls back to
    // exercise 1, so SpielLaden(s, 3, "probe.vl1") returns exercise 1. If nothing is found, spiel
    // is left unchanged.
    auto it = spiele.find({datei, n});
    if (it == spiele.end() && datei.endsWith(".vl1", Qt::CaseInsensitive))
        it = spiele.find({datei, 1});
    if (it != spiele.end()) {
        spiel = it->second;
        // The stored count is replaced by the engine's own count of the loaded bars.
        spiel.Taktanzahl = spiel.TaktanzahlZaehlen();
    }
}

void FakeUmgebung::datei(const QString& relativ, const QByteArray& inhalt, bool imNetz)
{
    const QString pfad = (imNetz ? netz.path() : programm.path()) + "/" + relativ;
    // Parent folders are created first so that a relative path like "Daten/Rock.DRM" can be
    // written. An existing file is truncated.
    QDir().mkpath(QFileInfo(pfad).path());
    QFile f(pfad);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(inhalt);
}

TaktDaten viertelTakt(int kennung, int zaehler, int nenner, int zweiTakte)
{
    TaktDaten t;
    t.Kennung = kennung;
    t.Zaehler = zaehler;
    t.Nenner = nenner;
    // Length is counted with 48 per whole note. 4/4 gives 48 and 3/8 gives 18.
    t.Laenge = zaehler * 48 / nenner;
    t.ZweiTakte = zweiTakte;
    t.GesamtSchwierigkeit = 40;
    // There is one note per beat: 12 per quarter, otherwise 6. A 3/8 bar gets notes at 0, 6 and
    // 12.
    const int schritt = nenner == 4 ? 12 : 6;
    int nr = 0;
    for (int p = 0; p < t.Laenge; p += schritt) {
        ++nr;
        // Elements are numbered from 1, so index 0 of Element is left untouched.
        TaktElement& e = t.Element[size_t(nr)];
        e.Nr = nr;
        e.Typ = TaktElement::Ton;
        e.Pos = p;
        e.Lang = schritt;
        // Pitches cycle through 0 to 4, giving 0, 1, 2, 3 in a 4/4 bar.
        e.Tonhoehe = (nr - 1) % 5;
    }
    t.ElementAnzahl = nr;
    return t;
}

SpielTakt eintrag(const TaktDaten& takt, int tempo, int metronom, int mitspielen, const QString& muster)
{
    SpielTakt e;
    e.Kennung = takt.Kennung;
    e.Laenge = takt.Laenge;
    e.Zaehler = takt.Zaehler;
    e.Nenner = takt.Nenner;
    e.GesamtSchwierigkeit = takt.GesamtSchwierigkeit;
    // The tempo range collapses to one value, and the counting aid is always on.
    e.TempoVon = tempo;
    e.TempoBis = tempo;
    e.Metronom = metronom;
    e.Mitspielen = mitspielen;
    e.Zaehlhilfe = 1;
    e.ZweiTakte = takt.ZweiTakte;
    e.setSchlagzeugMuster(muster);
    return e;
}

SpielDaten spielAus(const std::vector<SpielTakt>& eintraege, const QString& name)
{
    SpielDaten s;
    for (size_t i = 0; i < eintraege.size(); ++i)
        s.Takt[i + 1] = eintraege[i];
    s.Taktanzahl = int(eintraege.size());
    s.Reihenfolge = 2;
    s.setName(name);
    return s;
}

Prueffeld::Prueffeld()
    : haupt([this](const QString& t, int) { log << t; })
{
    // The values the settings template ships.
    const char* werte[][2] = {
        {"ZeitFehler", "0"}, {"Metronom1", "37"}, {"Metronom2", "42"}, {"MetronomKanal", "9"},
        {"MetronomLaut", "100"}, {"MusikLaut", "90"}, {"MusikKanal", "0"}, {"Spielstufe", "1"},
        {"Zeitdehnung", "100"}, {"TastaturTonAn", "0"}, {"Bewertung", "0"}, {"AnzahlVersuche", "3"},
        {"AnzahlVersucheMin", "2"}, {"MaximaleSpielzeit", "0"}, {"ZeitFenster", "1"}, {"MitBeat", "0"},
    };
    for (auto& w : werte)
        umgebung.setze("SpielfeldParameter", w[0], w[1]);
    // This matches the file name that fuenfTakte registers its exercise under.
    haupt.setAktSpielDatei("probe.vl1");
    feld = std::make_unique<Spielfeld>(dienste());
}

Spielfeld::Dienste Prueffeld::dienste()
{
    Spielfeld::Dienste d;
    d.uhr = &uhr;
    d.wanduhr = &wanduhr;
    d.zufall = &zufall;
    d.midi = &midi;
    d.umgebung = &umgebung;
    d.hauptfenster = &haupt;
    d.einsertimer = &einser;
    // The level argument is dropped, so only the text reaches log.
    d.protokoll = [this](const QString& t, int) { log << t; };
    return d;
}

void Prueffeld::fuenfTakte(int tempo, int metronom, int mitspielen, const QString& muster)
{
    std::vector<SpielTakt> e;
    for (int i = 1; i <= 5; ++i) {
        const TaktDaten t = viertelTakt(100 + i);
        // Bar ids run from 101 to 105, so the engine can load them through TaktLaden.
        umgebung.takte[t.Kennung] = t;
        e.push_back(eintrag(t, tempo, metronom, mitspielen, muster));
    }
    // Any earlier exercise 1 of the file is overwritten.
    umgebung.spiele[{"probe.vl1", 1}] = spielAus(e);
}

bool Prueffeld::logEnthaelt(const QString& teil) const
{
    for (const QString& z : log)
        if (z.contains(teil))
            return true;
    return false;
}
