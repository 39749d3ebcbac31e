/*
 * Keeps the pupil list and the current exercise's results in memory and reads each shared file
 * through a working copy in the program folder. For the list that copy is made only when the list
 * has changed; for the results it is made only when the path, modification time or length differs
 * from the stamp saved at the last read. Changes go back one record at a time through retrying
 * opens of the shared files. m_ergebnisPfad decides whether result saves are allowed at all. Every
 * change to the tables calls geaendert, and this makes the cached ranking stale.
 */
#include "results/schuelerspeicher.h"

#include "core/apiclass.h"
#include "core/dienste.h"
#include "core/pfade.h"
#include "core/protokoll.h"
#include "core/spieldateien.h"
#include "platform/geteiltedatei.h"
#include "platform/paths.h"
#include "platform/vb.h"

#include <QFileInfo>

#include <sys/stat.h>

namespace results {

namespace {

const QString kListe = QStringLiteral("schüler.nam");
const QString kListeKopie = QStringLiteral("SchülerTemp.nam");
const QString kErgebnisKopie = QStringLiteral("SpieleTemp.hda");
const QString kSchuelerSchreiben = QStringLiteral("jetzt schüler eintragen 3b: und speichern öffnen und put");
const QString kSpielSchreiben =
    QStringLiteral("jetzt schülerspiel eintragen 3b: und speichern auch spiel open und put");

// Turns backslashes into slashes and adds one trailing slash, so "C:\Spiele" becomes "C:/Spiele/".
// Empty text stays empty and then yields a path relative to the working folder.
QString mitSchraegstrich(QString ordner)
{
    ordner = platform::toSlashes(ordner);
    if (!ordner.isEmpty() && !ordner.endsWith(QLatin1Char('/')))
        ordner += QLatin1Char('/');
    return ordner;
}

// The stamp is the modification time in nanoseconds together with the size. When stat fails, false
// is returned and both outputs are left unchanged.
bool dateiStand(const QString& pfad, int64_t& zeit, int64_t& laenge)
{
    struct stat st {};
    if (::stat(QFile::encodeName(pfad).constData(), &st) != 0)
        return false;
    zeit = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    laenge = st.st_size;
    return true;
}

} // namespace

// The defaults have no current exercise, level 1 and 0 points. With the empty exercise name, the
// default gesamtProblem yields 0 for every level.
SpeicherUmgebung standardUmgebung()
{
    SpeicherUmgebung u;
    u.spieleordner = [] { return SpieleordnerOderVorgabe(); };
    u.programmPfad = [] { return ProgrammPfad; };
    u.aktSpielDatei = [] { return QString(); };
    u.aktSpielStufe = [] { return 1; };
    u.gesamtpunktZahl = [] { return int32_t(0); };
    u.heute = [] { return tagesnummer(QDate::currentDate()); };
    u.protokoll = [](const QString& t) { ProtokollSchreiben(t, 0); };
    u.apiProtokoll = [](const QString& t) { ApiDienst().protokoll(t, 0); };
    return u;
}

// Bars are counted from index 1, and the count is capped at MaxTakte. For example, difficulties 3,
// 4 and 4 give 11 / 3 = 3.67, which is stored as 3.
int32_t GesamtProblemLaden(const QString& spielDatei, int stufe)
{
    SpielDaten satz;
    if (spielDatei.isEmpty() || !SpielLaden(satz, stufe, spielDatei))
        return 0;
    const int anzahl = std::min(satz.TaktanzahlZaehlen(), SpielDaten::MaxTakte);
    if (anzahl <= 0)
        return 0;
    double summe = 0;
    for (int i = 1; i <= anzahl; ++i)
        summe += satz.Takt[size_t(i)].GesamtSchwierigkeit;
    return platform::vbInt(summe / anzahl);
}

// Any function the caller left empty is taken from standardUmgebung. The gesamtProblem default
// captures this object and asks for the current exercise on each call, so it follows later
// exercise changes.
SchuelerSpeicher::SchuelerSpeicher(SpeicherUmgebung umgebung)
    : m_u(std::move(umgebung))
{
    const SpeicherUmgebung vorgabe = standardUmgebung();
    if (!m_u.spieleordner) m_u.spieleordner = vorgabe.spieleordner;
    if (!m_u.programmPfad) m_u.programmPfad = vorgabe.programmPfad;
    if (!m_u.aktSpielDatei) m_u.aktSpielDatei = vorgabe.aktSpielDatei;
    if (!m_u.aktSpielStufe) m_u.aktSpielStufe = vorgabe.aktSpielStufe;
    if (!m_u.gesamtpunktZahl) m_u.gesamtpunktZahl = vorgabe.gesamtpunktZahl;
    if (!m_u.heute) m_u.heute = vorgabe.heute;
    if (!m_u.protokoll) m_u.protokoll = vorgabe.protokoll;
    if (!m_u.apiProtokoll) m_u.apiProtokoll = vorgabe.apiProtokoll;
    if (!m_u.gesamtProblem)
        m_u.gesamtProblem = [this](int stufe) { return GesamtProblemLaden(m_u.aktSpielDatei(), stufe); };
    // The retrying opens log their give-up line through the program's log writer.
    if (platform::wiederholProtokollIstStandard()) {
        platform::WiederholUmgebung w;
        w.protokoll = [](const QString& t) { ApiDienst().protokoll(t, 0); };
        platform::setWiederholUmgebung(w);
    }
}

QString SchuelerSpeicher::schuelerDatei() const
{
    return platform::resolveCi(mitSchraegstrich(m_u.spieleordner()), QStringLiteral("Daten/") + kListe);
}

QString SchuelerSpeicher::ergebnisDatei(const QString& spielDatei, const QString& ordner,
                                        const QString& unterordner) const
{
    return platform::resolveCi(mitSchraegstrich(ordner),
                               mitSchraegstrich(unterordner) + spielDatei + QStringLiteral(".HDA"));
}

// The list is read only while record 1 begins with NUL, which means it has never been loaded or is
// empty, and only when DateiGeaendertSeit reports a change against m_stempelListe. The results are
// loaded on every call, whether or not the list was read.
void SchuelerSpeicher::SchuelerLaden()
{
    geaendert();
    m_u.protokoll(QStringLiteral("QZVN4241"));
    if (m_schueler[1].bytes.at(0) == '\0') {
        const QString pfad = schuelerDatei();
        if (!QFileInfo::exists(pfad)) {
            m_u.protokoll(QStringLiteral("QZVN4242"));
        } else {
            m_u.protokoll(QStringLiteral("QZVN4243"));
            if (platform::DateiGeaendertSeit(m_stempelListe, pfad, false)) {
                const QString kopie = m_u.programmPfad() + kListeKopie;
                if (!platform::DateiKopierenWiederholt(pfad, kopie, 0.5)) {
                    // Never read a working copy this load did not make; try again next time.
                    m_stempelListe = 0;
                    m_u.protokoll(QStringLiteral("Schülerliste nicht gelesen: ") + pfad);
                } else {
                    m_u.protokoll(QStringLiteral("QZVN4244"));
                    platform::GeteilteDatei d;
                    m_u.protokoll(QStringLiteral("QZVN4245"));
                    int gelesen = 0;
                    if (platform::DateiOeffnenWiederholt(kopie, d, QStringLiteral("RANDOM"), SchuelerDaten::Groesse,
                                                         true)) {
                        m_u.protokoll(QStringLiteral("QZVN4247"));
                        QByteArray satz;
                        // Reading stops at 500 records or at the first record that cannot be read.
                        // Entries after that keep whatever they held before.
                        while (gelesen < MaxSchueler && d.satzLesen(gelesen + 1, satz))
                            m_schueler[size_t(++gelesen)].bytes = satz;
                        // A file longer than 500 × 155 bytes is only logged, and its extra records
                        // are ignored.
                        if (d.groesse() > int64_t(MaxSchueler) * SchuelerDaten::Groesse)
                            m_u.protokoll(QStringLiteral("Schülerliste hat mehr als 500 Einträge, gelesen 500: ")
                                          + pfad);
                    }
                    m_u.protokoll(QStringLiteral("QZVN4248:") + platform::strNumber(gelesen));
                }
            }
        }
    }
    m_u.protokoll(QStringLiteral("QZVN4249"));
    schueler_spiel_laden(m_u.aktSpielDatei(), m_u.spieleordner());
    m_u.protokoll(QStringLiteral("QZVN424A"));
}

// When the file is missing, memory is prepared as a fresh file: entry 0 becomes the template,
// dated today with all results 0. The template is then copied to each named pupil, even when the
// path is unchanged, and the file is created from these entries. An existing file is reread only
// when its stamp or path differs from the last read.
void SchuelerSpeicher::schueler_spiel_laden(const QString& spielDatei, const QString& ordner)
{
    geaendert();
    m_u.protokoll(QStringLiteral("QZVN42492"));
    const QString pfad = ergebnisDatei(spielDatei, ordner, QStringLiteral("Daten/"));
    m_u.protokoll(QStringLiteral("QZVN42493"));
    int64_t zeit = 0, laenge = 0;
    bool vorhanden = dateiStand(pfad, zeit, laenge);
    if (!vorhanden) {
        m_u.protokoll(QStringLiteral("QZVN42498"));
        // All entries, including those past the named pupils, are cleared only for a different
        // path. For the same path, entries past the last named pupil keep their values.
        if (pfad != m_ergebnisPfad) {
            // Results of another exercise must not reach this new file.
            for (ErgebnisDaten& e : m_ergebnis)
                e = ErgebnisDaten{};
        }
        m_ergebnis[0].setDatum(m_u.heute());
        for (int s = 0; s < ErgebnisDaten::Stufen; ++s)
            m_ergebnis[0].setErgebnis(s, 0);
        m_u.protokoll(QStringLiteral("QZVN42499"));
        const int letzter = LetzterSchueler();
        for (int n = 1; n <= letzter; ++n)
            m_ergebnis[size_t(n)] = m_ergebnis[0];
        m_u.protokoll(QStringLiteral("QZVN4249A"));
        if (ErgebnisDateiAnlegen(spielDatei, ordner)) {
            // The stamp of the new file is taken right away, so the following check does not read
            // back what was just written.
            dateiStand(pfad, m_stempelErgebnisZeit, m_stempelErgebnisLaenge);
        } else if (dateiStand(pfad, zeit, laenge)) {
            // Another station created it first: its file stands and is read below.
            vorhanden = true;
        } else {
            // m_ergebnisPfad still names this path afterwards, so later saves keep trying this
            // file. The zero stamps make the next load copy the file as soon as it appears.
            m_u.protokoll(QStringLiteral("Ergebnisdatei nicht angelegt, Ergebnisse nur im Speicher: ") + pfad);
            m_stempelErgebnisZeit = m_stempelErgebnisLaenge = 0;
        }
        m_ergebnisPfad = pfad;
    }
    if (vorhanden) {
        const bool anderePfad = pfad != m_ergebnisPfad;
        // When another station created the file first, m_ergebnisPfad already equals pfad at this
        // point. The file is then reread only because its stamp differs from the stored one.
        if (anderePfad || zeit != m_stempelErgebnisZeit || laenge != m_stempelErgebnisLaenge) {
            const QString kopie = m_u.programmPfad() + kErgebnisKopie;
            m_u.protokoll(QStringLiteral("QZVN42491"));
            if (!platform::DateiKopierenWiederholt(pfad, kopie, 0.5)) {
                m_u.protokoll(QStringLiteral("Ergebnisdatei nicht gelesen: ") + pfad);
                if (anderePfad)
                    m_ergebnisPfad.clear(); // memory holds another file's results: no saves
                // The zero stamps make the next load try the copy again, even if the file is
                // unchanged.
                m_stempelErgebnisZeit = m_stempelErgebnisLaenge = 0;
            } else {
                m_u.protokoll(QStringLiteral("QZVN42494"));
                platform::GeteilteDatei d;
                if (platform::DateiOeffnenWiederholt(kopie, d, QStringLiteral("RANDOM"), ErgebnisDaten::Groesse,
                                                     true)) {
                    m_u.protokoll(QStringLiteral("QZVN42496"));
                    int gelesen = 0;
                    QByteArray satz;
                    while (gelesen < ErgebnisSaetze && d.satzLesen(gelesen + 1, satz))
                        m_ergebnis[size_t(++gelesen)].bytes = satz;
                    // For a new path, entries after the last record read are cleared up to 500, so
                    // that no results from the previous file remain. For the same path they keep
                    // their values.
                    if (anderePfad) {
                        for (int n = gelesen + 1; n <= MaxSchueler; ++n)
                            m_ergebnis[size_t(n)] = ErgebnisDaten{};
                    }
                    m_u.protokoll(QStringLiteral("QZVN42497"));
                    m_ergebnisPfad = pfad;
                    m_stempelErgebnisZeit = zeit;
                    m_stempelErgebnisLaenge = laenge;
                } else if (anderePfad) {
                    m_ergebnisPfad.clear();
                }
            }
        }
    }
    m_u.protokoll(QStringLiteral("QZVN4249B"));
    m_u.protokoll(QStringLiteral("QZVN4249C"));
    altern();
    m_u.protokoll(QStringLiteral("QZVN4249D"));
}

// Ages the results of each named pupil by at most one step per call. A date more than 300 days old
// is first reset to today. A date more than 30 days old moves forward 30 days, and each positive
// result of levels 1 to 20 grows by 1, while level 0 is left as it is. Example: today is 1000 and
// the date is 950; since 950 < 970, the date becomes 980 and the results grow by 1. On the next
// call, 980 is not below 970, so nothing changes.
void SchuelerSpeicher::altern()
{
    const int32_t heute = m_u.heute();
    const int letzter = LetzterSchueler();
    for (int n = 1; n <= letzter; ++n) {
        ErgebnisDaten& e = m_ergebnis[size_t(n)];
        if (e.datum() < heute - 300)
            e.setDatum(heute);
        if (e.datum() < heute - 30) {
            e.setDatum(e.datum() + 30);
            for (int s = 1; s < ErgebnisDaten::Stufen; ++s)
                if (e.ergebnis(s) > 0)
                    e.setErgebnis(s, e.ergebnis(s) + 1);
        }
    }
}

bool SchuelerSpeicher::ErgebnisDateiAnlegen(const QString& spielDatei, const QString& ordner)
{
    m_u.protokoll(QStringLiteral("QZVN4249A1"));
    const QString pfad = ergebnisDatei(spielDatei, ordner, QStringLiteral("Daten/"));
    m_u.protokoll(QStringLiteral("QZVN4249A2"));
    QByteArray inhalt;
    inhalt.reserve(ErgebnisSaetze * ErgebnisDaten::Groesse);
    // Entries 1 to 499 are written and the template in entry 0 is left out, so record n of the
    // file is pupil n.
    for (int n = 1; n <= ErgebnisSaetze; ++n)
        inhalt += m_ergebnis[size_t(n)].bytes;
    m_u.protokoll(QStringLiteral("QZVN4249A4"));
    // Written whole beside it and then linked in: a second station creating it at the same
    // moment keeps the first file instead of wiping results saved into it meanwhile.
    const platform::Veroeffentlicht v = platform::DateiVeroeffentlichen(pfad, inhalt);
    m_u.protokoll(QStringLiteral("QZVN4249A5"));
    m_u.protokoll(QStringLiteral("QZVN4249A6"));
    // The result is false when DateiVeroeffentlichen reports anything but Neu, that is, when the
    // file already existed or could not be written.
    return v == platform::Veroeffentlicht::Neu;
}

int SchuelerSpeicher::LetzterSchueler() const
{
    int n = 0;
    // Counts the consecutive named records from pupil 1. With 1 and 2 named, 3 empty and 4 named,
    // the result is 2.
    while (n < MaxSchueler && m_schueler[size_t(n + 1)].benannt())
        ++n;
    return n;
}

QString SchuelerSpeicher::NameVonSchueler(int n) const
{
    if (n < 1 || n >= MaxSchueler)
        return QString();
    return m_schueler[size_t(n)].name();
}

bool SchuelerSpeicher::NameVonSchueler(int n, const QString& text)
{
    if (n < 1 || n > MaxSchueler)
        return false;
    // Memory holds the new name even when the write fails, and the ranking cache is made stale
    // either way.
    m_schueler[size_t(n)].setName(platform::trimBlanks(text));
    geaendert();
    return SchuelerSpeichern(n);
}

int SchuelerSpeicher::NummerVonSchueler(const QString& text) const
{
    // The comparison ignores case through toUpper, and only the named run is searched. The first
    // match wins, and 0 means no match.
    const QString gesucht = platform::trimBlanks(text).toUpper();
    const int letzter = LetzterSchueler();
    for (int n = 1; n <= letzter; ++n)
        if (m_schueler[size_t(n)].name().toUpper() == gesucht)
            return n;
    return 0;
}

int32_t SchuelerSpeicher::SchuelerDatum(int n) const
{
    if (n < 1 || n >= 499)
        return 0;
    return m_schueler[size_t(n)].datum();
}

bool SchuelerSpeicher::listeSatzSchreiben(int n)
{
    m_u.protokoll(QStringLiteral("QZVN4249B22"));
    platform::GeteilteDatei d;
    // The record is written straight into the shared list, not into the working copy.
    if (!platform::DateiOeffnenWiederholt(schuelerDatei(), d, QStringLiteral("RANDOM"), SchuelerDaten::Groesse))
        return false;
    m_u.apiProtokoll(kSchuelerSchreiben);
    return d.satzSchreiben(n, m_schueler[size_t(n)].bytes);
}

bool SchuelerSpeicher::SchuelerSpeichern(int n)
{
    m_u.protokoll(QStringLiteral("QZVN4249B21"));
    if (n < 1 || n > MaxSchueler)
        return false;
    // A failed list write is logged, and the result record is still attempted. For pupil 500 the
    // result part counts as done.
    const bool liste = listeSatzSchreiben(n);
    if (!liste)
        m_u.protokoll(QStringLiteral("Schüler nicht gespeichert:") + platform::strNumber(n));
    // Pupil 500 has no result record (a result file holds 499).
    const bool spiel = n > ErgebnisSaetze
        || EinenSchuelerSpielSpeichern(m_u.aktSpielDatei(), m_u.spieleordner(), QStringLiteral("Daten/"), n);
    m_u.protokoll(QStringLiteral("QZVN4249B25"));
    return liste && spiel;
}

bool SchuelerSpeicher::EinenSchuelerSpielSpeichern(const QString& spielDatei, const QString& ordner,
                                                   const QString& unterordner, int n)
{
    if (n < 1 || n > ErgebnisSaetze)
        return false;
    const QString pfad = ergebnisDatei(spielDatei, ordner, unterordner);
    // The comparison is against the exact resolved path. An empty m_ergebnisPfad therefore refuses
    // every save.
    if (pfad != m_ergebnisPfad) {
        // The results in memory belong to another file (or none could be read): writing them
        // would put another exercise's results into this one.
        m_u.protokoll(QStringLiteral("Ergebnis nicht gespeichert, Ergebnisse nicht geladen: ") + pfad);
        return false;
    }
    platform::GeteilteDatei d;
    if (!platform::DateiOeffnenWiederholt(pfad, d, QStringLiteral("RANDOM"), ErgebnisDaten::Groesse))
        return false;
    m_u.apiProtokoll(kSpielSchreiben);
    return d.satzSchreiben(n, m_ergebnis[size_t(n)].bytes);
}

SchuelerSpeicher::NeuerSchueler SchuelerSpeicher::SchuelerNeuEintragen(const QString& name)
{
    NeuerSchueler antwort;
    m_u.protokoll(QStringLiteral("QZVN4249B21"));
    const QString gesucht = platform::trimBlanks(name);
    // A blank name returns Ungueltig with number 0, without opening the file.
    if (gesucht.isEmpty())
        return antwort;
    SchuelerDaten probe;
    probe.setName(gesucht);
    // The name is passed through setName and name(), so it has the stored code page and the
    // 30-byte cut. A 35-character name is therefore compared by its first 30 characters.
    const QString gesuchtGross = probe.name().toUpper(); // as it will stand in the file
    platform::GeteilteDatei d;
    m_u.protokoll(QStringLiteral("QZVN4249B22"));
    if (!platform::DateiOeffnenWiederholt(schuelerDatei(), d, QStringLiteral("RANDOM"), SchuelerDaten::Groesse)) {
        antwort.ergebnis = Eintrag::NichtGeoeffnet;
        return antwort;
    }
    geaendert();
    // Under the list's lock the file is the truth: its named records are taken into memory, and
    // a name another station entered meanwhile is found instead of being entered twice.
    int frei = 0;
    QByteArray satz;
    // Each named record read here replaces the entry in memory. The first record that is
    // unreadable or unnamed is the free one, and when all 500 records are named, frei stays 0.
    for (int n = 1; n <= MaxSchueler; ++n) {
        if (!d.satzLesen(n, satz)) {
            frei = n;
            break;
        }
        SchuelerDaten r;
        r.bytes = satz;
        if (!r.benannt()) {
            frei = n;
            break;
        }
        m_schueler[size_t(n)] = r;
        if (r.name().toUpper() == gesuchtGross) {
            antwort.ergebnis = Eintrag::SchonDa;
            antwort.nummer = n;
            return antwort;
        }
    }
    if (frei == 0) {
        m_u.protokoll(QStringLiteral("Schülerliste voll: ") + gesucht);
        antwort.ergebnis = Eintrag::Voll;
        return antwort;
    }
    SchuelerDaten& s = m_schueler[size_t(frei)];
    s.setName(gesucht);
    s.setDatum(m_u.heute());
    const int stufe = m_u.aktSpielStufe();
    // Points go only into the current level of entries 1 to 499, and pupil 500 gets no result
    // record.
    if (frei <= ErgebnisSaetze)
        m_ergebnis[size_t(frei)].setErgebnis(stufe, m_u.gesamtpunktZahl());
    m_u.apiProtokoll(kSchuelerSchreiben);
    const bool liste = d.satzSchreiben(frei, s.bytes);
    // The list is closed before the result file is opened, so another station can use the list
    // while the result is written.
    d.schliessen();
    const bool spiel = frei > ErgebnisSaetze
        || EinenSchuelerSpielSpeichern(m_u.aktSpielDatei(), m_u.spieleordner(), QStringLiteral("Daten/"), frei);
    m_u.protokoll(QStringLiteral("QZVN4249B25"));
    antwort.ergebnis = Eintrag::Neu;
    antwort.nummer = frei;
    // Neu is reported even when a write failed, and only gespeichert tells whether both records
    // reached the files.
    antwort.gespeichert = liste && spiel;
    return antwort;
}

} // namespace results
