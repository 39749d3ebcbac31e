// End of a normal exercise: verdict table, the scripted five-bar exercise run to its end with its
// automatic exercises, film frames and tune, the certificate hand-over, and the shipped films.
#include "spielfeld_fakes.h"

#include "core/spieldateien.h"
#include "exercise/spielende.h"
#include "exercise/spielendeanbindung.h"
#include "exercise/taktfolgestufen.h"
#include "exercise/urkundeschnittstelle.h"
#include "localisation/translation_class.h"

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
    std::vector<double> pausen;
    QStringList log;

    QString datenOrdner() override { return daten.path() + "/"; }
    int filmeZeigen() override { return filme; }
    int generalParameter(const QString& k) override { return parameter.value(k, 0); }
    int programmModus() override { return modus; }
    void warten(double s) override { pausen.push_back(s); }
    int64_t jetztMs() override { return jetzt; }
    void protokoll(const QString& t, int) override { log << t; }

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
        EXPECT_EQ(u.pausen, std::vector<double>{2});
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
