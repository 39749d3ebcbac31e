// The shipped catalogue, common bars and exercises load through the program's own loaders and
// agree with each other.
#include "core/notentabelle.h"
#include "core/pfade.h"
#include "core/programmmodus.h"
#include "core/spieldateien.h"
#include "core/taktdateien.h"
#include "core/taktnamen.h"
#include "platform/inidatei.h"
#include "platform/paths.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>

namespace {

// Fixture that points the program's global paths at the data folder in the source tree, so the
// tests read exactly the files that ship, while the log goes to a temporary folder.
class Geliefert : public ::testing::Test {
protected:
    // Sets the globals that the loaders read: the program and exercise folders come from the data
    // folder, the catalogue and network paths are cleared, and the loaders are told to forget
    // earlier state, so a fall-back recorded by an earlier test cannot change this one's result.
    void SetUp() override
    {
        platform::setProgramFolder(log.path()); // the log goes here, not into data/
        daten = QStringLiteral(VELMARIND_SOURCE_DATA "/");
        ProgrammPfad = daten;
        Spieleordner = daten + QStringLiteral("Spiele/");
        NotentabellePfad.clear();
        NetzwerkOrdner.clear();
        ProgrammModus = 2;
        SpielLadenVergessen();
        TaktOrdnerVergessen();
        setTaktOrdnerListe({});
    }
    // Clears the same globals again, so tests that run later in the same binary do not quietly
    // read the shipped data.
    void TearDown() override
    {
        ProgrammPfad.clear();
        Spieleordner.clear();
        TaktOrdnerVergessen();
        SpielLadenVergessen();
        platform::setProgramFolder(QString());
    }

    // Names of the *.tkt files in the common bars folder, sorted by name so failures are reported
    // in a stable order.
    QStringList taktDateien() const
    {
        return QDir(daten + QStringLiteral("Takte/1 Common")).entryList({QStringLiteral("*.tkt")}, QDir::Files, QDir::Name);
    }

    QTemporaryDir log;
    QString daten;
};

} // namespace

// Every common bar must load by its number, keep the difficulties that recomputation gives, and
// fill its bar exactly. Bar length counts 48 ticks per whole note, so 4/4 gives 4*48/4 = 48, 3/8
// gives 18 and 6/8 gives 36.
TEST_F(Geliefert, CommonBarsLoadAndCarryTheirOwnRating)
{
    const QStringList dateien = taktDateien();
    EXPECT_GE(dateien.size(), 40);
    std::set<QString> taktarten;
    for (const QString& name : dateien) {
        // The bar number is the four characters from index 11 of the file name; the name built
        // back from that number must equal the file name, so a misnamed file fails here.
        const int32_t id = name.mid(11, 4).toInt();
        ASSERT_EQ(RichtigerTaktName(id) + QStringLiteral(".tkt"), name);
        TaktDaten t;
        ASSERT_TRUE(TaktLaden(t, id)) << qPrintable(name);
        EXPECT_EQ(t.Kennung, id);
        EXPECT_EQ(t.Laenge, t.Zaehler * 48 / t.Nenner) << qPrintable(name);
        int32_t n, p, tr, s;
        // Recomputes the four difficulties from the loaded elements; the stored values must equal
        // them.
        SchwierigkeitenBerechnen(n, p, tr, s, t);
        EXPECT_EQ(t.NotenSchwierigkeit, n) << qPrintable(name);
        EXPECT_EQ(t.PausenSchwierigkeit, p) << qPrintable(name);
        EXPECT_EQ(t.TriolenSchwierigkeit, tr) << qPrintable(name);
        EXPECT_EQ(t.SynkopenSchwierigkeit, s) << qPrintable(name);

        // Notes and rests cover the bar without gaps or overlaps.
        std::vector<int> belegt(static_cast<size_t>(t.Laenge), 0);
        // Elements are numbered from 1; only types below 2 take up ticks, so each tick must be
        // counted exactly once: a gap leaves 0, an overlap gives 2.
        for (int i = 1; i <= t.benutzteElemente(); ++i) {
            const TaktElement& e = t.Element[static_cast<size_t>(i)];
            if (e.Typ < 2)
                for (int k = e.Pos; k < e.Pos + e.Lang; ++k)
                    ++belegt[static_cast<size_t>(k)];
        }
        for (int k = 0; k < t.Laenge; ++k)
            EXPECT_EQ(belegt[static_cast<size_t>(k)], 1) << qPrintable(name) << " tick " << k;
        // Collects the time signatures, so the loop below can require that each of the five common
        // ones occurs in at least one bar.
        taktarten.insert(QStringLiteral("%1/%2").arg(t.Zaehler).arg(t.Nenner));
    }
    for (const char* ta : {"2/4", "3/4", "4/4", "3/8", "6/8"})
        EXPECT_TRUE(taktarten.count(QString::fromUtf8(ta))) << ta;
}

// Bar 75 is the first bar of the start exercise; with 12 ticks per quarter, four quarters start at
// 0, 12, 24 and 36.
TEST_F(Geliefert, BarSeventyFiveIsFourQuarterNotes)
{
    TaktDaten t;
    ASSERT_TRUE(TaktLaden(t, 75));
    EXPECT_EQ(t.Zaehler, 4);
    EXPECT_EQ(t.Nenner, 4);
    std::vector<std::pair<int32_t, int32_t>> noten;
    for (int i = 1; i <= t.benutzteElemente(); ++i)
        if (t.Element[static_cast<size_t>(i)].Typ == TaktElement::Ton)
            noten.emplace_back(t.Element[static_cast<size_t>(i)].Pos, t.Element[static_cast<size_t>(i)].Lang);
    EXPECT_EQ(noten, (std::vector<std::pair<int32_t, int32_t>>{{0, 12}, {12, 12}, {24, 12}, {36, 12}}));
}

// Each element's subtype is its key in the note catalogue, and the element must carry that entry's
// type, length and weights.
TEST_F(Geliefert, ElementsFollowTheCatalogue)
{
    for (const QString& name : taktDateien()) {
        TaktDaten t;
        // Loads by path rather than by number, so this test also covers the file loader directly.
        ASSERT_TRUE(TaktDateiLaden(t, daten + QStringLiteral("Takte/1 Common/") + name));
        // A tie lengthens its first note (syncopation weight 50); the tie marker starts with it.
        std::set<int32_t> gebunden;
        for (int i = 1; i <= t.benutzteElemente(); ++i)
            if (t.Element[static_cast<size_t>(i)].Typ == TaktElement::Bogen)
                gebunden.insert(t.Element[static_cast<size_t>(i)].Pos);
        for (int i = 1; i <= t.benutzteElemente(); ++i) {
            const TaktElement& e = t.Element[static_cast<size_t>(i)];
            const int32_t k = e.Untertyp;
            EXPECT_EQ(NotentabelleLesenVal(k, QStringLiteral("Typ")), e.Typ) << k;
            if (e.Typ < 2) {
                // For a tied note only the length and the syncopation weight differ from the
                // catalogue; the other weights must still match it.
                const bool bogen = e.Typ == TaktElement::Ton && gebunden.count(e.Pos);
                if (!bogen) {
                    EXPECT_EQ(NotentabelleLesenVal(k, QStringLiteral("Lang")), e.Lang) << k;
                    EXPECT_EQ(NotentabelleLesenVal(k, QStringLiteral("SyncG")), e.SyncG) << k;
                } else {
                    EXPECT_EQ(e.SyncG, 50) << k;
                }
                EXPECT_EQ(NotentabelleLesenVal(k, QStringLiteral("NoteG")), e.NoteG) << k;
                EXPECT_EQ(NotentabelleLesenVal(k, QStringLiteral("TrioG")), e.TrioG) << k;
                EXPECT_EQ(NotentabelleLesenVal(k, QStringLiteral("PauseG")), e.PauseG) << k;
            } else {
                // Elements of type 2 or more have no length to check, only a picture name in the
                // catalogue.
                EXPECT_FALSE(NotentabelleLesen(k, QStringLiteral("Bild")).isEmpty()) << k;
            }
        }
    }
}

// Walks every catalogue section: the type is the thousands of the key, e.g. 6001 gives 6 and 5002
// gives 5; the length lies in 0..100, Hoch is 0 or -1, and Name and Trans are set.
TEST_F(Geliefert, CatalogueKindsAreCompleteAndFitTheEditorTables)
{
    const QString datei = NotentabelleDatei();
    const QStringList sektionen = platform::IniDatei::sektionen(datei);
    ASSERT_FALSE(sektionen.isEmpty());
    std::set<QString> bilder;
    for (const QString& s : sektionen) {
        const int32_t id = s.toInt();
        const int32_t typ = NotentabelleLesenVal(s, QStringLiteral("Typ"));
        EXPECT_EQ(typ, id / 1000) << qPrintable(s);
        const int32_t lang = NotentabelleLesenVal(s, QStringLiteral("Lang"));
        EXPECT_TRUE(lang >= 0 && lang <= 100) << qPrintable(s);
        EXPECT_FALSE(NotentabelleLesen(s, QStringLiteral("Name")).isEmpty()) << qPrintable(s);
        EXPECT_FALSE(NotentabelleLesen(s, QStringLiteral("Trans")).isEmpty()) << qPrintable(s);
        const int32_t hoch = NotentabelleLesenVal(s, QStringLiteral("Hoch"));
        EXPECT_TRUE(hoch == 0 || hoch == -1) << qPrintable(s);
        if (typ >= 2)
            bilder.insert(NotentabelleLesen(s, QStringLiteral("Bild")));
        // Parts are listed as Kind1..Kind10 and end at the first 0; each listed part must itself
        // be a section.
        for (int n = 1; n <= 10; ++n) {
            const int32_t teil = NotentabelleLesenVal(s, QStringLiteral("Kind%1").arg(n));
            if (teil == 0)
                break;
            EXPECT_TRUE(sektionen.contains(QString::number(teil))) << qPrintable(s) << " part " << teil;
        }
    }
    // The names the notation draws by; the tie and the kinds of each picture type exist.
    for (const char* b : {"Viertel", "Halbe", "Ganze Note", "Viertel Pause", "Halbe Pause", "Achtel Pause",
                          "Sechs Pause", "Sechs Links", "Sechs Rechts", "Punkt", "2 F\u00e4hnchen", "F\u00e4hnchen"})
        EXPECT_TRUE(bilder.count(QString::fromUtf8(b))) << b;
    // Read as text: the entry must be stored as the plain text 6.
    EXPECT_EQ(NotentabelleLesen(6001, QStringLiteral("Typ")), QStringLiteral("6"));
    for (int k = 5002; k <= 5003; ++k)
        EXPECT_EQ(NotentabelleLesenVal(k, QStringLiteral("Typ")), 5);
}

// Loads record 1 of start.vl1, whose first bar is bar 75 at a fixed tempo of 120.
TEST_F(Geliefert, ExercisesLoadAndNameExistingBars)
{
    SpielDaten start;
    ASSERT_TRUE(SpielLaden(start, 1, QStringLiteral("start.vl1")));
    EXPECT_EQ(start.Takt[1].Kennung, 75);
    EXPECT_EQ(start.Takt[1].Zaehler, 4);
    EXPECT_EQ(start.Takt[1].Nenner, 4);
    EXPECT_EQ(start.Takt[1].TempoVon, 120);
    EXPECT_EQ(start.Takt[1].TempoBis, 120);

    const QStringList einzeln =
        QDir(Spieleordner).entryList({QStringLiteral("*.VL1"), QStringLiteral("*.vl1")}, QDir::Files, QDir::Name);
    int mitFuenf = 0;
    for (const QString& datei : einzeln) {
        SpielDaten r;
        ASSERT_TRUE(SpielLaden(r, 1, datei)) << qPrintable(datei);
        EXPECT_FALSE(r.name().isEmpty()) << qPrintable(datei);
        if (r.Taktanzahl >= 5)
            ++mitFuenf;
        // Bars are numbered 1..Taktanzahl. Each bar's copy of length, time signature and overall
        // difficulty must match the bar file, and the metronome and counting-aid choices must lie
        // in 1..3 and 1..5.
        for (int i = 1; i <= r.Taktanzahl; ++i) {
            const SpielTakt& st = r.Takt[static_cast<size_t>(i)];
            TaktDaten t;
            ASSERT_TRUE(TaktLaden(t, st.Kennung)) << qPrintable(datei) << " bar " << st.Kennung;
            EXPECT_EQ(st.Laenge, t.Laenge);
            EXPECT_EQ(st.Zaehler, t.Zaehler);
            EXPECT_EQ(st.Nenner, t.Nenner);
            EXPECT_EQ(st.GesamtSchwierigkeit, t.GesamtSchwierigkeit);
            EXPECT_TRUE(st.Metronom >= 1 && st.Metronom <= 3);
            EXPECT_TRUE(st.Zaehlhilfe >= 1 && st.Zaehlhilfe <= 5);
        }
    }
    EXPECT_GE(mitFuenf, 7); // Start and at least six exercises

    // The collection names its exercises; every level loads.
    const QStringList sammlungen = QDir(Spieleordner).entryList({QStringLiteral("*.VLL")}, QDir::Files);
    ASSERT_FALSE(sammlungen.isEmpty());
    for (const QString& vll : sammlungen) {
        int stufen = 0;
        for (int n = 1; n <= 20; ++n) {
            const QString wert = platform::IniDatei::lesen(Spieleordner + vll, QStringLiteral("Sammlung"),
                                                           QStringLiteral("Spiel %1").arg(n));
            if (wert.isEmpty())
                continue;
            ++stufen;
            SpielDaten r;
            EXPECT_TRUE(SpielLaden(r, n, vll)) << qPrintable(vll) << " " << n;
            SpielDaten direkt;
            ASSERT_TRUE(SpielLaden(direkt, 1, wert));
            EXPECT_EQ(r, direkt) << n;
        }
        EXPECT_GE(stufen, 6) << qPrintable(vll);
    }

    // "Default.Vls" holds one exercise per record.
    SpielDaten satz;
    // The same record is reused; each of records 1..6 must load on its own.
    for (int n = 1; n <= 6; ++n)
        EXPECT_TRUE(SpielLaden(satz, n, QStringLiteral("Default.Vls"))) << n;
}
