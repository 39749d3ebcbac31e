// Reads material.txt (note kinds, bars, exercises) and writes data/Daten/Notentabelle.Ini,
// data/Takte/1 Common/*.tkt and data/Spiele/* with the program's own record code, so the
// files are exactly what the program writes. Re-running gives the same bytes.
//
//   velmarind-datagen [--beschreibung <material.txt>] [--daten <data folder>]
#include "core/spieldateien.h"
#include "core/spieldaten.h"
#include "core/taktdateien.h"
#include "core/taktdaten.h"
#include "core/taktnamen.h"
#include "platform/codepage.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <vector>

namespace {

// One row of the [Arten] section. The id carries the type as id / 1000, which einlesen checks.
// teile lists the composite parts as (kind, offset) pairs; eintragen inserts each part at the
// element's position plus the offset.
struct Art {
    int32_t id = 0;
    int32_t typ = 0;
    int32_t lang = 0;
    QString bild;
    int32_t hoch = 0;
    int32_t noteG = 0, trioG = 0, syncG = 0, pauseG = 0;
    std::vector<std::pair<int32_t, int32_t>> teile; // kind, offset
    QString zeichen;
    QString name;
};

// One row of the [Takte] section. zeichen holds catalogue symbols and "~" tie marks in playing
// order. zeile keeps the source line so that later errors can point back to it.
struct Takt {
    int32_t nummer = 0;
    int32_t zaehler = 0, nenner = 0;
    QStringList zeichen;
    int zeile = 0;
};

// One bar reference inside an exercise. The tempo range comes from a "von-bis" field, and muster
// is handed to setSchlagzeugMuster unchanged.
struct Eintrag {
    int32_t takt = 0;
    int32_t tempoVon = 0, tempoBis = 0;
    int32_t metronom = 0, mitspielen = 0, zaehlhilfe = 0;
    QString muster;
};

// einlesen always overwrites reihenfolge through zahl, so an empty field gives 0, not the default
// 2.
struct Spiel {
    QString datei, name, beschreibung;
    int32_t reihenfolge = 2;
    std::vector<Eintrag> eintraege;
};

// Serves both "sammlung" lines (written as an INI list of up to 20 names) and "satz" lines
// (written as the concatenated exercise records). spiele holds exercise file names that ausfuehren
// resolves later.
struct Liste {
    QString datei;
    QStringList spiele;
};

// arten is keyed by id, so the catalogue is written in ascending id order. zeichen maps a bar
// symbol to its kind id and holds only kinds with a non-empty symbol.
struct Material {
    std::map<int32_t, Art> arten;
    std::map<QString, int32_t> zeichen;
    std::vector<Takt> takte;
    std::vector<Spiel> spiele;
    std::vector<Liste> sammlungen;
    std::vector<Liste> saetze;
};

// Every validation error throws. main catches the exception, prints it and returns 1, so the first
// problem stops the whole run.
[[noreturn]] void fehler(const QString& text)
{
    throw std::runtime_error(text.toStdString());
}

// A blank or whitespace-only field counts as 0 rather than an error. Any other text that does not
// parse as an integer aborts with the 1-based line number.
int32_t zahl(const QString& text, int zeile)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok)
        fehler(QStringLiteral("Zeile %1: keine Zahl: %2").arg(zeile).arg(t));
    return v;
}

// Parsing is line by line. A bracketed line switches the section, and the other lines split on "|"
// with each field trimmed. Lines before any header, or under an unknown header, match no branch
// and are skipped without an error.
Material einlesen(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        fehler(QStringLiteral("nicht lesbar: ") + pfad);
    // The text is split only on "\n". The trimmed() call at 119 removes the "\r" left by CRLF
    // files.
    const QStringList zeilen = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    Material m;
    QString abschnitt;
    for (int i = 0; i < zeilen.size(); ++i) {
        const int nr = i + 1;
        const QString z = zeilen[i].trimmed();
        if (z.isEmpty() || z.startsWith(QLatin1Char('#')))
            continue;
        if (z.startsWith(QLatin1Char('['))) {
            abschnitt = z;
            continue;
        }
        // No escape exists, so a field can never contain "|" itself.
        QStringList feld = z.split(QLatin1Char('|'));
        for (QString& s : feld)
            s = s.trimmed();
        if (abschnitt == QLatin1String("[Arten]")) {
            if (feld.size() != 12)
                fehler(QStringLiteral("Zeile %1: 12 Felder erwartet").arg(nr));
            Art a;
            a.id = zahl(feld[0], nr);
            a.typ = zahl(feld[1], nr);
            a.lang = zahl(feld[2], nr);
            a.bild = feld[3];
            a.hoch = zahl(feld[4], nr);
            a.noteG = zahl(feld[5], nr);
            a.trioG = zahl(feld[6], nr);
            a.syncG = zahl(feld[7], nr);
            a.pauseG = zahl(feld[8], nr);
            // Parts are written as space-separated "kind@offset". For example, "1004@0 1004@12"
            // gives two parts at offsets 0 and 12.
            for (const QString& t : feld[9].split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const QStringList kp = t.split(QLatin1Char('@'));
                if (kp.size() != 2)
                    fehler(QStringLiteral("Zeile %1: Teil ohne @: %2").arg(nr).arg(t));
                a.teile.emplace_back(zahl(kp[0], nr), zahl(kp[1], nr));
            }
            a.zeichen = feld[10];
            a.name = feld[11];
            // For example, id 1004 must have typ 1 and id 6001 must have typ 6.
            if (a.typ != a.id / 1000)
                fehler(QStringLiteral("Zeile %1: Typ passt nicht zur Nummer").arg(nr));
            if (m.arten.count(a.id))
                fehler(QStringLiteral("Zeile %1: Art doppelt").arg(nr));
            // A kind with an empty symbol cannot be written in a bar line; it is reachable only as
            // a part of another kind.
            if (!a.zeichen.isEmpty()) {
                if (m.zeichen.count(a.zeichen))
                    fehler(QStringLiteral("Zeile %1: Zeichen doppelt").arg(nr));
                m.zeichen[a.zeichen] = a.id;
            }
            m.arten[a.id] = a;
        } else if (abschnitt == QLatin1String("[Takte]")) {
            if (feld.size() != 3)
                fehler(QStringLiteral("Zeile %1: 3 Felder erwartet").arg(nr));
            Takt t;
            t.zeile = nr;
            t.nummer = zahl(feld[0], nr);
            const QStringList zn = feld[1].split(QLatin1Char('/'));
            if (zn.size() != 2)
                fehler(QStringLiteral("Zeile %1: Taktart").arg(nr));
            t.zaehler = zahl(zn[0], nr);
            t.nenner = zahl(zn[1], nr);
            t.zeichen = feld[2].split(QLatin1Char(' '), Qt::SkipEmptyParts);
            m.takte.push_back(t);
        } else if (abschnitt == QLatin1String("[Spiele]")) {
            // In [Spiele] the first field tags the line. An "eintrag" belongs to the most recent
            // "spiel", which is why an eintrag that comes before any spiel is rejected.
            if (feld[0] == QLatin1String("spiel")) {
                if (feld.size() != 5)
                    fehler(QStringLiteral("Zeile %1: 5 Felder erwartet").arg(nr));
                Spiel s;
                s.datei = feld[1];
                s.name = feld[2];
                s.reihenfolge = zahl(feld[3], nr);
                s.beschreibung = feld[4];
                m.spiele.push_back(s);
            } else if (feld[0] == QLatin1String("eintrag")) {
                if (feld.size() != 7 || m.spiele.empty())
                    fehler(QStringLiteral("Zeile %1: Eintrag").arg(nr));
                Eintrag e;
                e.takt = zahl(feld[1], nr);
                const QStringList tempo = feld[2].split(QLatin1Char('-'));
                if (tempo.size() != 2)
                    fehler(QStringLiteral("Zeile %1: Tempo").arg(nr));
                e.tempoVon = zahl(tempo[0], nr);
                e.tempoBis = zahl(tempo[1], nr);
                e.metronom = zahl(feld[3], nr);
                e.mitspielen = zahl(feld[4], nr);
                e.zaehlhilfe = zahl(feld[5], nr);
                e.muster = feld[6];
                m.spiele.back().eintraege.push_back(e);
            } else if (feld[0] == QLatin1String("sammlung") || feld[0] == QLatin1String("satz")) {
                if (feld.size() != 3)
                    fehler(QStringLiteral("Zeile %1: 3 Felder erwartet").arg(nr));
                Liste l;
                l.datei = feld[1];
                for (const QString& s : feld[2].split(QLatin1Char(','), Qt::SkipEmptyParts))
                    l.spiele << s.trimmed();
                (feld[0] == QLatin1String("satz") ? m.saetze : m.sammlungen).push_back(l);
            } else {
                fehler(QStringLiteral("Zeile %1: unbekannt").arg(nr));
            }
        }
    }
    return m;
}

// The overall difficulty as the bar editor proposes it: the fourth root of the product of
// (1 + x/100) times half the sum, floored, at most 200.
int32_t gesamtSchwierigkeit(int32_t a, int32_t b, int32_t c, int32_t d)
{
    // The formula is symmetric in its four arguments. Worked examples: all four at 20 gives p =
    // 2.0736, a fourth root of 1.2, times 80 / 2 = 40, which is 48; all at 100 gives 2 × 200 =
    // 400, capped to 200; all at 0 gives 0.
    const double p = (1 + a / 100.0) * (1 + b / 100.0) * (1 + c / 100.0) * (1 + d / 100.0);
    const double x = std::floor(std::sqrt(std::sqrt(p)) * (a + b + c + d) / 2.0);
    return static_cast<int32_t>(std::min(x, 200.0));
}

// Inserts one element and its composite parts, as the bar editor does.
void eintragen(const Material& m, TaktDaten& t, int32_t kind, int32_t pos, int32_t& letzter)
{
    // An unknown kind is fatal. This also catches a part id that was not validated, although
    // ausfuehren checks parts beforehand.
    const auto it = m.arten.find(kind);
    if (it == m.arten.end())
        fehler(QStringLiteral("unbekannte Art %1").arg(kind));
    const Art& a = it->second;
    // Slots are 1-based and index 0 is never used. A slot counts as free while its Nr is 0, and
    // slots are only ever filled, never cleared, so they fill in ascending order.
    int slot = 1;
    while (slot <= TaktDaten::MaxElemente && t.Element[static_cast<size_t>(slot)].Nr != 0)
        ++slot;
    if (slot > TaktDaten::MaxElemente)
        fehler(QStringLiteral("Takt %1: mehr als 99 Elemente").arg(t.Kennung));
    // After the recursion, letzter holds the highest slot filled, because parts always take later
    // slots. taktBauen uses it as ElementAnzahl.
    letzter = slot;
    TaktElement& e = t.Element[static_cast<size_t>(slot)];
    e.Nr = slot;
    e.Typ = a.typ;
    e.Untertyp = a.id;
    e.Pos = pos;
    e.Lang = a.lang;
    e.Tonhoehe = 2; // E, the editor's default pitch step
    // Difficulty weights are copied only for types 0 and 1, the same rule katalogText uses when
    // deciding whether to write them.
    if (a.typ < 2) {
        e.NoteG = a.noteG;
        e.TrioG = a.trioG;
        e.SyncG = a.syncG;
        e.PauseG = a.pauseG;
    }
    // Parts do not advance the bar position. A kind at pos 12 with a part "@6" puts that part at
    // 18.
    for (const auto& [teil, versatz] : a.teile)
        eintragen(m, t, teil, pos + versatz, letzter);
}

// Builds one bar record from a bar line. It places the elements, applies ties, derives the
// shortest note and the kind list, computes difficulties and then validates. Any inconsistency
// aborts with the source line number.
TaktDaten taktBauen(const Material& m, const Takt& d)
{
    TaktDaten t;
    t.Kennung = d.nummer; // author code 0
    t.Zaehler = d.zaehler;
    t.Nenner = d.nenner;
    // Integer arithmetic: 4/4 gives 48 ticks, 3/4 and 6/8 give 36, and 5/16 gives 15.
    t.Laenge = d.zaehler * 48 / d.nenner;
    int32_t pos = 0;
    int32_t letzter = 0;
    std::vector<int> zeitSlots; // slots of the notes and rests in order
    std::vector<size_t> boegen;  // index in zeitSlots of the note before each "~"
    // Only top-level symbols advance pos, each by its kind's lang; "~" adds no time.
    for (const QString& z : d.zeichen) {
        if (z == QLatin1String("~")) {
            if (zeitSlots.empty())
                fehler(QStringLiteral("Zeile %1: ~ am Anfang").arg(d.zeile));
            // Records the index of the preceding timed element; the tie joins it with whichever
            // element the next symbol produces.
            boegen.push_back(zeitSlots.size() - 1);
            continue;
        }
        const auto it = m.zeichen.find(z);
        if (it == m.zeichen.end())
            fehler(QStringLiteral("Zeile %1: unbekanntes Zeichen %2").arg(d.zeile).arg(z));
        const int32_t kind = it->second;
        // The free slot is found before eintragen runs, so zeitSlots records the symbol's main
        // element rather than one of its parts.
        int vorher = 1;
        while (t.Element[static_cast<size_t>(vorher)].Nr != 0)
            ++vorher;
        eintragen(m, t, kind, pos, letzter);
        zeitSlots.push_back(vorher);
        pos += m.arten.at(kind).lang;
    }
    // The top-level lengths must add up exactly to the bar. In 4/4, for example, four kinds of
    // lang 12 give 48.
    if (pos != t.Laenge)
        fehler(QStringLiteral("Zeile %1: Noten ergeben %2 statt %3 Ticks").arg(d.zeile).arg(pos).arg(t.Laenge));
    // Ties: the first note lasts for both, the second becomes the tie marker over the first's length.
    for (size_t b : boegen) {
        // A "~" as the last symbol has no following element to tie to.
        if (b + 1 >= zeitSlots.size())
            fehler(QStringLiteral("Zeile %1: ~ am Ende").arg(d.zeile));
        TaktElement& e1 = t.Element[static_cast<size_t>(zeitSlots[b])];
        TaktElement& e2 = t.Element[static_cast<size_t>(zeitSlots[b + 1])];
        // Rests (Typ 1) and parts of other types cannot be tied.
        if (e1.Typ != 0 || e2.Typ != 0)
            fehler(QStringLiteral("Zeile %1: ~ nur zwischen Noten").arg(d.zeile));
        // Example: a quarter of 12 tied to an eighth of 6. e1 becomes 18 long, and e2 moves to
        // e1's Pos with Lang 12.
        const int32_t r = e1.Lang;
        e1.Lang = r + e2.Lang;
        e1.SyncG = 50;
        e2.Typ = 6;
        e2.Untertyp = 6001;
        e2.Pos = e1.Pos;
        e2.Lang = r;
        e2.Tonhoehe = e1.Tonhoehe;
    }
    // Slots above letzter are empty, so this is the count of used slots.
    t.ElementAnzahl = letzter;
    // The value starts at 99 so that any note or rest lowers it. Tie markers were turned into Typ
    // 6 above, so they neither count here nor appear in Arten.
    t.KuerzesteNote = 99;
    int k = 0;
    // Arten takes the first AnzahlArten note and rest kinds in slot order; repeated kinds are
    // kept.
    for (int i = 1; i <= t.benutzteElemente(); ++i) {
        const TaktElement& e = t.Element[static_cast<size_t>(i)];
        if (e.Typ < 2) {
            t.KuerzesteNote = std::min(t.KuerzesteNote, e.Lang);
            if (k < TaktDaten::AnzahlArten)
                t.Arten[static_cast<size_t>(k++)] = static_cast<int16_t>(e.Untertyp);
        }
    }
    // The argument order here differs from the one passed to gesamtSchwierigkeit. That function is
    // symmetric in its four inputs, so the order does not change the total.
    SchwierigkeitenBerechnen(t.NotenSchwierigkeit, t.PausenSchwierigkeit, t.TriolenSchwierigkeit,
                             t.SynkopenSchwierigkeit, t);
    t.GesamtSchwierigkeit = gesamtSchwierigkeit(t.TriolenSchwierigkeit, t.NotenSchwierigkeit,
                                                t.PausenSchwierigkeit, t.SynkopenSchwierigkeit);
    // A non-empty reason from the record's own check aborts the run, so no bar file that fails it
    // is written.
    const QString grund = t.fehlerGrund();
    if (!grund.isEmpty())
        fehler(QStringLiteral("Zeile %1: %2").arg(d.zeile).arg(grund));
    return t;
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
// leaves any previous file as it was. Missing folders are created first.
void dateiSchreiben(const QString& pfad, const QByteArray& inhalt)
{
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QSaveFile f(pfad);
    if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size() || !f.commit())
        fehler(QStringLiteral("nicht geschrieben: ") + pfad);
}

// Builds the kind catalogue as CRLF INI text, one section per kind in ascending id. Name and Trans
// both get the description name. The whole text is then passed through platform::toCodePage.
QByteArray katalogText(const Material& m)
{
    QString s;
    auto zeile = [&s](const QString& z) { s += z + QStringLiteral("\r\n"); };
    zeile(QStringLiteral("; Note kinds of Velmarind: one section per kind, type * 1000 + n."));
    zeile(QStringLiteral("; Generated by tools/datagen from material.txt; edit that file and run velmarind-datagen."));
    for (const auto& [id, a] : m.arten) {
        zeile(QString());
        zeile(QLatin1Char('[') + QString::number(id) + QLatin1Char(']'));
        zeile(QStringLiteral("Typ=") + QString::number(a.typ));
        zeile(QStringLiteral("Lang=") + QString::number(a.lang));
        zeile(QStringLiteral("Name=") + a.name);
        zeile(QStringLiteral("Trans=") + a.name);
        // Bild and Hoch are written only for kinds that have a picture; Hoch alone is dropped
        // without one.
        if (!a.bild.isEmpty()) {
            zeile(QStringLiteral("Bild=") + a.bild);
            zeile(QStringLiteral("Hoch=") + QString::number(a.hoch));
        }
        if (a.typ < 2) {
            zeile(QStringLiteral("NoteG=") + QString::number(a.noteG));
            zeile(QStringLiteral("TrioG=") + QString::number(a.trioG));
            zeile(QStringLiteral("SyncG=") + QString::number(a.syncG));
            zeile(QStringLiteral("PauseG=") + QString::number(a.pauseG));
        }
        // Part keys are numbered from 1, matching the order of the "@" items in the material line.
        for (size_t i = 0; i < a.teile.size(); ++i) {
            zeile(QStringLiteral("Kind%1=%2").arg(i + 1).arg(a.teile[i].first));
            zeile(QStringLiteral("Pos%1=%2").arg(i + 1).arg(a.teile[i].second));
        }
    }
    return platform::toCodePage(s);
}

// The steps run in a fixed order: read, check the catalogue, write it, then bars, exercises, sets
// and collections. Exercises need the built bars, and sets and collections need the built
// exercises. An error partway through leaves the files already written.
int ausfuehren(const QString& beschreibung, const QString& daten)
{
    const Material m = einlesen(beschreibung);
    QTextStream aus(stdout);

    // Parts must exist, and the catalogue must fit the editor's tables.
    for (const auto& [id, a] : m.arten) {
        // The limits are id 0..10000, lang 0..100 and at most 10 parts per kind.
        if (id < 0 || id > 10000 || a.lang < 0 || a.lang > 100 || a.teile.size() > 10)
            fehler(QStringLiteral("Art %1 ausserhalb der Grenzen").arg(id));
        for (const auto& [teil, versatz] : a.teile)
            if (!m.arten.count(teil))
                fehler(QStringLiteral("Art %1: Teil %2 fehlt").arg(id).arg(teil));
    }
    dateiSchreiben(daten + QStringLiteral("/Daten/Notentabelle.Ini"), katalogText(m));

    // Bars: stale bar files of numbers no longer described go; previews stay.
    const QString common = daten + QStringLiteral("/Takte/1 Common/");
    QDir().mkpath(common);
    // Keyed by bar number, so that exercise entries can find their built bar and duplicate numbers
    // are detected.
    std::map<int32_t, TaktDaten> takte;
    QStringList geschrieben;
    for (const Takt& d : m.takte) {
        if (takte.count(d.nummer))
            fehler(QStringLiteral("Zeile %1: Takt doppelt").arg(d.zeile));
        const TaktDaten t = taktBauen(m, d);
        takte[d.nummer] = t;
        const QString name = RichtigerTaktName(t.Kennung) + QStringLiteral(".tkt");
        dateiSchreiben(common + name, t.alsBytes());
        geschrieben << name;
    }
    // Only .tkt files not written in this run are removed; files with any other extension are
    // never touched.
    for (const QString& alt : QDir(common).entryList({QStringLiteral("*.tkt")}, QDir::Files))
        if (!geschrieben.contains(alt))
            QFile::remove(common + alt);

    // Exercises.
    const QString spieleOrdner = daten + QStringLiteral("/Spiele/");
    std::map<QString, SpielDaten> spiele;
    for (const Spiel& s : m.spiele) {
        // This check comes before filling, because r.Takt is indexed from 1 up to the entry count.
        if (s.eintraege.size() > SpielDaten::MaxTakte)
            fehler(s.datei + QStringLiteral(": mehr als 99 Takte"));
        SpielDaten r;
        r.setName(s.name);
        r.setBeschreibung(s.beschreibung);
        r.Reihenfolge = s.reihenfolge;
        int i = 0;
        for (const Eintrag& e : s.eintraege) {
            const auto it = takte.find(e.takt);
            if (it == takte.end())
                fehler(s.datei + QStringLiteral(": Takt %1 fehlt").arg(e.takt));
            const TaktDaten& t = it->second;
            // Slots are 1-based. Only the bar's summary values are copied, not its elements.
            SpielTakt& st = r.Takt[static_cast<size_t>(++i)];
            st.Kennung = t.Kennung;
            st.Laenge = t.Laenge;
            st.Zaehler = t.Zaehler;
            st.Nenner = t.Nenner;
            st.NotenSchwierigkeit = t.NotenSchwierigkeit;
            st.TriolenSchwierigkeit = t.TriolenSchwierigkeit;
            st.SynkopenSchwierigkeit = t.SynkopenSchwierigkeit;
            st.PausenSchwierigkeit = t.PausenSchwierigkeit;
            st.GesamtSchwierigkeit = t.GesamtSchwierigkeit;
            st.TempoVon = e.tempoVon;
            st.TempoBis = e.tempoBis;
            st.Metronom = e.metronom;
            st.Mitspielen = e.mitspielen;
            st.Zaehlhilfe = e.zaehlhilfe;
            st.KuerzesteNote = t.KuerzesteNote;
            st.ZweiTakte = t.ZweiTakte;
            st.setSchlagzeugMuster(e.muster);
        }
        // The count is taken from the filled slots instead of eintraege.size(), and the record's
        // own check then runs on the result.
        r.Taktanzahl = r.TaktanzahlZaehlen();
        const QString grund = r.fehlerGrund();
        if (!grund.isEmpty())
            fehler(s.datei + QStringLiteral(": ") + grund);
        spiele[s.datei] = r;
        dateiSchreiben(spieleOrdner + s.datei, r.alsBytes());
    }
    // A set file is the listed exercise records back to back, in order; the same exercise may
    // appear more than once.
    for (const Liste& l : m.saetze) {
        QByteArray inhalt;
        for (const QString& s : l.spiele) {
            if (!spiele.count(s))
                fehler(l.datei + QStringLiteral(": unbekanntes Spiel ") + s);
            inhalt += spiele[s].alsBytes();
        }
        dateiSchreiben(spieleOrdner + l.datei, inhalt);
    }
    // A collection always lists 20 entries. With three names, "Spiel 4" to "Spiel 20" are written
    // with empty values.
    for (const Liste& l : m.sammlungen) {
        if (l.spiele.size() > 20)
            fehler(l.datei + QStringLiteral(": mehr als 20 Spiele"));
        QString text = QStringLiteral("[Sammlung]\r\n");
        for (int i = 0; i < 20; ++i) {
            const QString s = i < l.spiele.size() ? l.spiele[i] : QString();
            if (!s.isEmpty() && !spiele.count(s))
                fehler(l.datei + QStringLiteral(": unbekanntes Spiel ") + s);
            text += QStringLiteral("Spiel %1=%2\r\n").arg(i + 1).arg(s);
        }
        dateiSchreiben(spieleOrdner + l.datei, platform::toCodePage(text));
    }
    // The counts reflect distinct ids, bar numbers and exercise file names; a repeated exercise
    // file name is counted once.
    aus << m.arten.size() << " Notenarten, " << takte.size() << " Takte, " << spiele.size() << " Spiele\n";
    return 0;
}

} // namespace

// Options are read in pairs. An unknown option is skipped along with its value, and a lone
// trailing argument is ignored.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // VELMARIND_SOURCE_DIR is concatenated as a string literal, so it must be defined at compile
    // time.
    QString beschreibung = QStringLiteral(VELMARIND_SOURCE_DIR "/tools/datagen/material.txt");
    QString daten = QStringLiteral(VELMARIND_SOURCE_DIR "/data");
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--beschreibung"))
            beschreibung = args[i + 1];
        else if (args[i] == QLatin1String("--daten"))
            daten = args[i + 1];
    }
    // Nothing here writes a log, but keep any stray one out of the user's folders.
    QTemporaryDir tmp;
    // The temporary folder is removed when tmp goes out of scope at the end of main.
    platform::setProgramFolder(tmp.path());
    try {
        return ausfuehren(beschreibung, daten);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velmarind-datagen: %s\n", e.what());
        return 1;
    }
}
