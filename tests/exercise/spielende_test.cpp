// End of a normal exercise: verdict table, the scripted five-bar exercise run to its end with its
// automatic exercises, film frames and tune, the certificate hand-over, and the shipped films.
#include "spielfeld_fakes.h"

#include "core/spieldateien.h"
#include "exercise/spielende.h"
#include "exercise/spielendeanbindung.h"
#include "exercise/spielform.h"
#include "exercise/taktfolgestufen.h"
#include "exercise/urkundeschnittstelle.h"
#include "localisation/translation_class.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

class FakeSpielendeUmfeld : public SpielendeUmfeld {
public:
    QTemporaryDir daten;
    int filme = 1;
    QMap<QString, int> parameter{{"GmSoundAn", -1}, {"UrkundeNutzen", -1}};
    int modus = 2;
    int64_t jetzt = 50000;
    QStringList log;
    std::vector<std::pair<QString, int>>* stufen = nullptr;  // also takes the importance

    QString datenOrdner() override { return daten.path() + "/"; }
    int filmeZeigen() override { return filme; }
    int generalParameter(const QString& k) override { return parameter.value(k, 0); }
    int programmModus() override { return modus; }
    int64_t jetztMs() override { return jetzt; }
    void protokoll(const QString& t, int w) override
    {
        log << t;
        if (stufen)
            stufen->push_back({t, w});
    }

    void datei(const QString& name, const QByteArray& inhalt)
    {
        QFile f(datenOrdner() + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    }
    void bild(const QString& name, QColor farbe)
    {
        QImage i(300, 200, QImage::Format_RGB32);
        i.fill(farbe);
        ASSERT_TRUE(i.save(datenOrdner() + name, "BMP"));
    }
    // Film and tune n: two frames changing every 400 ms for 2 s, one note at 240 units,
    // tempo 100.
    void filmUndLied(int n)
    {
        bild(QStringLiteral("Film %1 1.bmp").arg(n), Qt::red);
        bild(QStringLiteral("Film %1 2.bmp").arg(n), Qt::blue);
        datei(QStringLiteral("Film %1.flm").arg(n), "FILM: B1 Z400\r\nFILM: B2 Z400\r\nGOTO: Z0 R9\r\nLANG: Z2000\r\n");
        datei(QStringLiteral("Lied %1.lid").arg(n),
              "CODE TEMP 100\r\nLIED  240  60 100  48 00 01\r\nLIED    0   0   0   0 00 09\r\n");
    }
    bool hat(const QString& t) const { return log.contains(t); }
};

// Runs the film as the timer would: the clock jumps to each due time. Frame at each change.
std::vector<std::pair<int64_t, int>> filmLaufen(Spielende& ende, FakeSpielendeUmfeld& u)
{
    std::vector<std::pair<int64_t, int>> r;
    int letztes = ende.gezeigtesBild();
    for (int i = 0; i < 1000 && ende.abspieler().laeuft(); ++i) {
        EXPECT_TRUE(ende.abspieler().timer().isActive()) << "the film waits on its timer";
        u.jetzt += ende.abspieler().timer().interval();
        ende.abspieler().aufwachen();
        if (ende.gezeigtesBild() != letztes)
            r.push_back({u.jetzt, ende.gezeigtesBild()});
        letztes = ende.gezeigtesBild();
    }
    return r;
}

} // namespace

TEST(EndWindow, VerdictTable)
{
    struct Fall { int q, r, p, urteil; };
    const std::vector<Fall> faelle = {
        {90, 20, 49, 0}, {90, 1, 50, 0}, {26, 6, 500, 1}, {27, 6, 500, 4}, {56, 10, 500, 5},
        {55, 10, 500, 4}, {90, 5, 500, 2}, {0, 2, 50, 1},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(spielende::urteilFinden(f.q, f.r, f.p).urteil, f.urteil) << f.q << " " << f.r << " " << f.p;
    EXPECT_EQ(spielende::filmNummer(0), 5);
    EXPECT_EQ(spielende::filmNummer(1), 4);
    EXPECT_EQ(spielende::filmNummer(2), 6);
    EXPECT_EQ(spielende::filmNummer(4), 8);
    EXPECT_EQ(spielende::filmNummer(5), 7);
    // Verdicts 2 and 4 share the verdict text but not the line below it.
    EXPECT_EQ(spielende::urteilFinden(90, 5, 500).ergebnisText, spielende::urteilFinden(27, 6, 500).ergebnisText);
    EXPECT_NE(spielende::urteilFinden(90, 5, 500).zeileText, spielende::urteilFinden(27, 6, 500).zeileText);
}

TEST(EndWindow, ScriptedFiveBarExerciseRunToItsEnd)
{
    Prueffeld p;
    p.fuenfTakte();
    ASSERT_TRUE(QDir().mkpath(p.umgebung.spieleordner()));
    FakeSpielendeUmfeld u;
    u.filmUndLied(6);
    PlatzhalterUrkunde urkunde;
    SpielendeAnbindung anbindung(p.zufall, p.midi, &u);
    anbindung.setUrkunde(urkunde);
    TaktfolgeStufen& stufen = anbindung.stufen();
    Spielfeld::Dienste d = p.dienste();
    d.stufen = &stufen;
    Spielfeld feld(d);

    feld.SpielMode();
    ASSERT_EQ(feld.AktuellerSpielMode, ModusNachspielen);
    // Each bar reaches a share of its possible points, then the next bar comes.
    const std::vector<double> anteile = {1.0, 0.9, 0.7, 0.0, 1.1};
    int summe = 0;
    for (double a : anteile) {
        const int moeglich = Spielfeld::boxZahl(feld.Punkte);
        ASSERT_GT(moeglich, 0);
        const int s = int(std::lround(a * moeglich));
        summe += s;
        feld.Summenfenster = QString::number(s);
        feld.Testen_Click();
    }
    EXPECT_EQ(Spielfeld::boxZahl(feld.gesamt), summe);
    EXPECT_EQ(feld.AnzahlRunden, 4);
    EXPECT_EQ(stufen.Spielerqualitaet(feld), 92);

    p.midi.nachrichten.clear();
    EXPECT_FALSE(anbindung.spielendeVorhanden());
    feld.cmdExit_Click();
    ASSERT_TRUE(anbindung.spielendeVorhanden());
    Spielende& ende = anbindung.spielende();

    // The automatic exercises, read back through the loader.
    SpielDaten wdh, fehler;
    SpielLadenVergessen();
    ASSERT_TRUE(EinzelspielLaden(wdh, p.umgebung.spieleordner() + "Repeat.VL1"));
    ASSERT_TRUE(EinzelspielLaden(fehler, p.umgebung.spieleordner() + "Error.VL1"));
    std::vector<int> w, e;
    for (int i = 1; i <= wdh.Taktanzahl; ++i)
        w.push_back(wdh.Takt[size_t(i)].Kennung);
    for (int i = 1; i <= fehler.Taktanzahl; ++i)
        e.push_back(fehler.Takt[size_t(i)].Kennung);
    EXPECT_EQ(w, (std::vector<int>{101, 102, 103, 104, 105}));
    EXPECT_EQ(e, (std::vector<int>{104, 103, 102, 101, 105}));
    EXPECT_EQ(wdh.name(), QStringLiteral("Repeat"));
    EXPECT_EQ(fehler.name(), QStringLiteral("Fehler"));

    // Five bars, four with points, quality 92: too few rounds for more, film and tune 6.
    EXPECT_EQ(ende.Urteil, 2);
    EXPECT_EQ(ende.zeittext().text(), QString::number(summe));
    EXPECT_EQ(ende.richtigetext().text(), QStringLiteral("4"));
    EXPECT_EQ(ende.falschtext().text(), QStringLiteral("92%"));
    EXPECT_EQ(ende.ergebnistext().text(), t_call().translation(32504));
    EXPECT_EQ(ende.Label6().text(), t_call().translation(42501));
    EXPECT_TRUE(u.hat("Qualität zu wenig runden"));
    EXPECT_TRUE(u.hat("Qualität Runden4"));
    EXPECT_TRUE(u.hat("Qualität Qualität96"));
    EXPECT_EQ(ende.GeladenerFilm, 6);
    EXPECT_EQ(ende.GeladenesLied, 6);
    EXPECT_EQ(ende.filmBild(1).size(), QSize(300, 200));

    // The tune was queued in full before the film: 1430-1706 ms on a fresh queue.
    ASSERT_EQ(p.midi.notenAn().size(), 1u);
    EXPECT_EQ(p.midi.notenAn()[0].zeit, 1430);
    EXPECT_EQ(p.midi.nachrichten.back().zeit, 1706);

    // The film: frames 1, 2, 1, 2, 1 every 400 ms from the start, closed after 2 s.
    const int64_t start = u.jetzt;
    EXPECT_EQ(ende.gezeigtesBild(), 1);
    EXPECT_TRUE(ende.isVisible());
    const auto wechsel = filmLaufen(ende, u);
    const std::vector<std::pair<int64_t, int>> erwartet = {
        {start + 400, 2}, {start + 800, 1}, {start + 1200, 2}, {start + 1600, 1}, {start + 2000, 0},
    };
    EXPECT_EQ(wechsel, erwartet);
    EXPECT_FALSE(ende.abspieler().laeuft());
    EXPECT_FALSE(ende.isVisible());
    EXPECT_TRUE(u.hat("Spielende schließen ende"));
    EXPECT_EQ(urkunde.aufrufe, 0);  // verdict 2 is not a good player
}

TEST(EndWindow, GoodPlayerGetsTheCertificateOnlyOnAStandAloneStation)
{
    struct Fall { int modus, urkundeNutzen, aufrufe; };
    for (const Fall f : {Fall{2, -1, 1}, Fall{3, -1, 0}, Fall{4, -1, 0}, Fall{2, 0, 0}}) {
        FakeSpielendeUmfeld u;
        u.filme = 0;  // no film: the 2 s pause, then the closing
        u.modus = f.modus;
        u.parameter["UrkundeNutzen"] = f.urkundeNutzen;
        FakeMidi midi;
        PlatzhalterUrkunde urkunde([&](const QString& t, int) { u.log << t; });
        Spielende ende(u, midi, urkunde);
        ende.ShowEnde(60, 12, 900);
        EXPECT_EQ(ende.Urteil, 5);
        // The window shows for the pause on its timer; the closing comes after it.
        EXPECT_TRUE(ende.isVisible());
        ASSERT_TRUE(ende.pause().isActive());
        EXPECT_EQ(ende.pause().interval(), 2000);
        EXPECT_EQ(urkunde.aufrufe, 0);
        EXPECT_FALSE(u.hat("Spielende schließen"));
        ende.pauseVorbei();
        EXPECT_FALSE(ende.pause().isActive());
        EXPECT_EQ(urkunde.aufrufe, f.aufrufe) << f.modus;
        EXPECT_TRUE(u.hat("Spielende schließen Spieler war gut"));
        EXPECT_EQ(u.hat("Spielende schließen Highscore ja"), f.urkundeNutzen == -1);
        EXPECT_EQ(u.hat("Urkunde Aussehen Profi"), f.aufrufe == 1);
        // The ports are closed around the certificate and open again after it.
        if (f.urkundeNutzen == -1) {
            ASSERT_GE(midi.aufrufe.size(), 2);
            EXPECT_EQ(midi.aufrufe.back(), QStringLiteral("Midiport_Auf"));
        }
        EXPECT_FALSE(ende.isVisible());
    }
}

TEST(EndWindow, ShowingRunsNoWindowMessagesAndThePauseDoesNotBlock)
{
    // The end window opens in the middle of the exercise's end: a message queued before must
    // run only after it, and the pause leaves the thread free.
    FakeSpielendeUmfeld u;
    u.filme = 0;
    FakeMidi midi;
    PlatzhalterUrkunde urkunde;
    Spielende ende(u, midi, urkunde);
    bool gelaufen = false;
    QMetaObject::invokeMethod(&ende, [&] { gelaufen = true; }, Qt::QueuedConnection);
    int geschlossen = 0;
    QObject::connect(&ende, &Spielende::geschlossen, [&] { ++geschlossen; });
    ende.ShowEnde(60, 12, 900);
    EXPECT_FALSE(gelaufen);
    EXPECT_TRUE(ende.isVisible());
    QCoreApplication::processEvents();
    EXPECT_TRUE(gelaufen);
    EXPECT_TRUE(ende.isVisible());
    EXPECT_EQ(geschlossen, 0);
    ende.pauseVorbei();
    EXPECT_FALSE(ende.isVisible());
    EXPECT_EQ(geschlossen, 1);
    ende.pauseVorbei();  // no pause running: nothing more
    EXPECT_EQ(geschlossen, 1);

    // The film path as well.
    u.filme = 1;
    u.filmUndLied(7);
    gelaufen = false;
    QMetaObject::invokeMethod(&ende, [&] { gelaufen = true; }, Qt::QueuedConnection);
    ende.ShowEnde(60, 12, 900);
    EXPECT_FALSE(gelaufen);
    EXPECT_TRUE(ende.abspieler().laeuft());
    ende.abspieler().anhalten();
    QCoreApplication::processEvents();
    EXPECT_TRUE(gelaufen);
}

TEST(EndWindow, VerdictZeroBlanksTheValuesAndTuneOffQueuesNothing)
{
    FakeSpielendeUmfeld u;
    u.filmUndLied(5);
    u.parameter["GmSoundAn"] = 0;
    FakeMidi midi;
    PlatzhalterUrkunde urkunde;
    Spielende ende(u, midi, urkunde);
    ende.ShowEnde(90, 20, 49);
    EXPECT_EQ(ende.Urteil, 0);
    EXPECT_EQ(ende.zeittext().text(), QStringLiteral(" "));
    EXPECT_EQ(ende.falschtext().text(), QStringLiteral(" "));
    EXPECT_TRUE(ende.Label6().text().isEmpty());
    EXPECT_EQ(ende.GeladenerFilm, 5);
    EXPECT_TRUE(midi.nachrichten.empty());
    EXPECT_TRUE(ende.abspieler().laeuft());
    ende.abspieler().anhalten();
}

TEST(EndWindow, ShippedFilmsAndTunes)
{
    const QString daten = QStringLiteral(VELMARIND_SOURCE_DATA) + "/Daten/";
    for (int n = 4; n <= 8; ++n) {
        FilmSkript s;
        int items = 0;
        ASSERT_TRUE(s.laden(daten + QStringLiteral("Film %1.flm").arg(n), &items)) << n;
        EXPECT_GT(items, 1);
        EXPECT_GE(s.laufzeitMs(), 2000);
        int bilder = 0;
        while (bilder < 15 && QFile::exists(daten + QStringLiteral("Film %1 %2.bmp").arg(n).arg(bilder + 1)))
            ++bilder;
        ASSERT_GE(bilder, 2) << n;
        for (int i = 1; i <= bilder; ++i)
            EXPECT_EQ(QImage(daten + QStringLiteral("Film %1 %2.bmp").arg(n).arg(i)).size(), QSize(300, 200));
        // Every frame the script names exists.
        for (int i = 0; i < FilmSkript::kGesehen && s.Schritte[size_t(i)].Typ != FilmSchrittDaten::Schluss; ++i)
            EXPECT_LE(s.Schritte[size_t(i)].B, bilder) << n << " step " << i;

        Lied l;
        ASSERT_TRUE(l.laden(daten + QStringLiteral("Lied %1.lid").arg(n))) << n;
        EXPECT_GT(l.LiedTempo, 0);
        FakeMidi midi;
        midi.Midi_Ton_Schlange_Reset();
        l.schlange(midi, l.LiedTempo);
        EXPECT_GE(midi.notenAn().size(), 4u) << n;
        // The tune ends within the film.
        EXPECT_LE(midi.nachrichten.back().zeit, s.laufzeitMs() + 1000) << n;
    }
    EXPECT_EQ(QImage(daten + "Gewonnen.bmp").isNull(), false);
}

TEST(EndWindow, PointsRoundsAndQualityCountTheSameBars)
{
    // Five bars booked (shares of their possible points), a sixth being played with points in
    // its last-pass box: the end window counts the booked bars only, in all three values,
    // whether the pupil leaves or the play-time limit ends the exercise at the next bar.
    struct Fall {
        const char* name;
        bool frist;
    };
    for (const Fall fall : {Fall{"exit", false}, Fall{"deadline", true}}) {
        Prueffeld p;
        p.umgebung.setze("SpielfeldParameter", "MaximaleSpielzeit", "600");
        p.fuenfTakte();
        FakeSpielendeUmfeld u;
        u.filme = 0;
        SpielendeAnbindung anbindung(p.zufall, p.midi, &u);
        Spielfeld::Dienste d = p.dienste();
        d.stufen = &anbindung.stufen();
        Spielfeld feld(d);
        feld.SpielMode();
        ASSERT_EQ(feld.AktuellerSpielMode, ModusNachspielen) << fall.name;
        int summe = 0;
        for (double a : {1.0, 0.9, 0.7, 0.0, 1.1}) {
            const int s = int(std::lround(a * Spielfeld::boxZahl(feld.Punkte)));
            summe += s;
            feld.Summenfenster = QString::number(s);
            feld.Testen_Click();
        }
        ASSERT_EQ(Spielfeld::boxZahl(feld.gesamt), summe);
        feld.Summenfenster = QStringLiteral("90");
        if (fall.frist) {
            p.uhr.jetzt += 601 * 1000;
            feld.Testen_Click();
        } else {
            feld.cmdExit_Click();
        }
        ASSERT_EQ(feld.AktuellerSpielMode, ModusLeer) << fall.name;
        ASSERT_TRUE(anbindung.spielendeVorhanden());
        Spielende& ende = anbindung.spielende();
        // q: 1 + 0.9 + 0.7 + 0 + 1.1 over the four bars with points.
        EXPECT_EQ(feld.GesamtePunkte, summe) << fall.name;
        EXPECT_EQ(ende.zeittext().text(), QString::number(summe)) << fall.name;
        EXPECT_EQ(ende.richtigetext().text(), QStringLiteral("4")) << fall.name;
        EXPECT_EQ(ende.falschtext().text(), QStringLiteral("92%")) << fall.name;
        EXPECT_TRUE(u.hat(QStringLiteral("Qualität Punkte%1").arg(summe))) << fall.name;
        ende.pauseVorbei();
    }
}

TEST(EndWindow, EveryLogLineOfTheRoadAtItsImportance)
{
    // One recording log for the field window, the field and the end window, through a whole
    // exercise: open the field, start, taps, ten bars booked, exit, film and certificate.
    std::vector<std::pair<QString, int>> log;
    Prueffeld p;
    p.fuenfTakte();
    ASSERT_TRUE(QDir().mkpath(p.umgebung.spieleordner()));
    FakeSpielendeUmfeld u;
    u.stufen = &log;
    u.filmUndLied(7);
    PlatzhalterUrkunde urkunde;
    SpielendeAnbindung anbindung(p.zufall, p.midi, &u);
    anbindung.setUrkunde(urkunde);
    Spielfeld::Dienste d = p.dienste();
    d.stufen = &anbindung.stufen();
    d.protokoll = [&log](const QString& t, int w) { log.push_back({t, w}); };
    Spielform form(d);
    Spielfeld& feld = form.feld();
    feld.AktSpieleDatei();
    feld.AlleSpieleNamen(1);

    form.SpielMode();
    ASSERT_EQ(feld.AktuellerSpielMode, ModusNachspielen);
    int64_t beginn = 200;
    for (int durchgang = 0; durchgang < 2; ++durchgang) {
        feld.Message(MeldungTaktbeginn, beginn);
        for (int t : {0, 500, 1000})
            feld.Form_KeyDown('F', beginn + t), feld.Form_KeyUp('F', beginn + t + 60);
        feld.Message(MeldungNaechsterDurchgang, beginn + 1500);
        feld.Form_KeyDown('F', beginn + 1500), feld.Form_KeyUp('F', beginn + 1560);
        beginn += 2000;
    }
    for (int takt = 0; takt < 10; ++takt) {
        feld.Summenfenster = feld.Punkte;
        feld.Testen_Click();
    }
    const int punkte = Spielfeld::boxZahl(feld.gesamt);
    feld.cmdExit_Click();
    ASSERT_TRUE(anbindung.spielendeVorhanden());
    Spielende& ende = anbindung.spielende();
    EXPECT_EQ(ende.Urteil, 5);
    filmLaufen(ende, u);
    EXPECT_FALSE(ende.isVisible());

    // Lines by their beginning, with the importance the log filter sees.
    const std::vector<std::pair<QString, int>> erwartet = {
        {"spielform form init start", 0},
        {"spielform form init ende", 0},
        {"spielform parameter holen start", 0},
        {"spielform parameter holen ende", 0},
        {"Spieform Get AktSpieleDatei start ", 0},
        {"Spieform Get AktSpieleDatei ende ", 0},
        {"Spielform Alle Spielnamen start", 0},
        {"Spielform Alle Spielnamen ende", 0},
        {"spiel per zufall start", 1},
        {"spiel per zufall nach load", 1},
        {"spiel per zufall ende", 1},
        {"MZ: ", 0},
        {"WLND ", 1},
        {"Qualitäts Entscheidung", 0},
        {"Qualität Runden10", 0},
        {QStringLiteral("Qualität Punkte%1").arg(punkte), 0},
        {"Qualität Qualität110", 0},
        {"Qualität sehr gut", 0},
        {"Melodie start Nr.:7", 0},
        {"Melodie ende: 7", 0},
        {"Film dazu start: 7", 0},
        {"Film laden start Film 7.flm", 0},
        {"Film laden ende Zeilen:4", 0},
        {"Film dazu ende ", 0},
        {"Spielende schließen", 0},
        {"Spielende schließen Spieler war gut", 0},
        {"Spielende schließen Highscore ja", 0},
        {"Spielende schließen ende", 0},
    };
    for (const auto& [anfang, wichtigkeit] : erwartet) {
        int gefunden = 0;
        for (const auto& [text, w] : log) {
            if (!text.startsWith(anfang))
                continue;
            ++gefunden;
            EXPECT_EQ(w, wichtigkeit) << anfang.toStdString() << ": " << text.toStdString();
        }
        EXPECT_GT(gefunden, 0) << anfang.toStdString();
    }
    // The choice runs once per bar and writes its three lines in order each time.
    QStringList wahl;
    for (const auto& [text, w] : log)
        if (text.startsWith(QStringLiteral("spiel per zufall")))
            wahl << text;
    ASSERT_EQ(wahl.size(), 3 * 11);
    for (int i = 0; i < wahl.size(); i += 3)
        EXPECT_EQ(wahl.mid(i, 3), (QStringList{"spiel per zufall start", "spiel per zufall nach load",
                                                "spiel per zufall ende"}));
}
