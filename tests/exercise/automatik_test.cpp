// Automatic repeat and error exercises, written through the exercise writer and read back.
#include "spielfeld_fakes.h"

#include "core/spieldateien.h"
#include "exercise/automatikspiele.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every field differs per bar. Kennung is 1000 plus the bar number, so kennungen can get the bar
// number back by subtracting 1000.
SpielDaten zehnTakte(const QString& name)
{
    SpielDaten s;
    for (int i = 1; i <= 10; ++i) {
        SpielTakt& t = s.Takt[size_t(i)];
        t.Kennung = 1000 + i;
        t.Laenge = 48;
        t.Zaehler = 4;
        t.Nenner = 4;
        t.TempoVon = 80 + i;
        t.TempoBis = 90 + i;
        t.Metronom = 2;
        t.Mitspielen = i % 4;
        t.Zaehlhilfe = 1 + i % 5;
        t.GesamtSchwierigkeit = 10 * i;
        t.setSchlagzeugMuster(QStringLiteral("Beat %1").arg(i));
    }
    s.Taktanzahl = 10;
    s.Reihenfolge = 1;
    s.setName(name);
    s.setBeschreibung(QStringLiteral("Etwas"));
    return s;
}

// The order of the calls is the booking order that the repeat file keeps. Each call passes a fixed
// 100 along with the percentage.
void buchen(Taktfolge& f, const std::vector<std::pair<int, int>>& takte)
{
    for (const auto& [takt, prozent] : takte)
        f.spielzufallNachbereiten(takt, 100, prozent);
}

std::vector<int> kennungen(const SpielDaten& s)
{
    std::vector<int> r;
    // Stops at the first entry whose Kennung is 0, so only the filled prefix is listed.
    for (int i = 1; i <= SpielDaten::MaxTakte && s.Takt[size_t(i)].Kennung != 0; ++i)
        r.push_back(s.Takt[size_t(i)].Kennung - 1000);
    return r;
}

struct Ordner {
    QTemporaryDir dir;
    QString pfad() const { return dir.path() + "/"; }
    SpielDaten lesen(const QString& name)
    {
        SpielDaten s;
        SpielLadenVergessen();
        EXPECT_TRUE(EinzelspielLaden(s, pfad() + name));
        return s;
    }
    bool gibt(const QString& name) const { return QFile::exists(pfad() + name); }
};

} // namespace

TEST(AutomaticExercises, RepeatInBookingOrderErrorByLowestResult)
{
    Ordner o;
    FakeZufall zufall;
    Taktfolge f(zufall);
    SpielDaten gespielt = zehnTakte(QStringLiteral("Uebung Eins"));
    // Bar 1 twice: its lower result counts; bars 4 and 9 share 50 % and keep their order.
    buchen(f, {{3, 90}, {1, 70}, {4, 50}, {1, 40}, {5, 100}, {9, 50}, {2, 20}});
    // The library refresh after the first file may load other exercises into the field's record.
    setBiboAktuell([&] { gespielt = zehnTakte(QStringLiteral("Anderes")); gespielt.Takt[1].Kennung = 9999; });
    EXPECT_TRUE(AutomatikSpieleSchreiben(gespielt, f, o.pfad()));
    setBiboAktuell({});

    const SpielDaten wdh = o.lesen(QStringLiteral("Repeat.VL1"));
    // The repeat file keeps the booking order, and bar 1's second booking adds no second entry: 3,
    // 1, 4, 5, 9, 2.
    EXPECT_EQ(kennungen(wdh), (std::vector<int>{3, 1, 4, 5, 9, 2}));
    EXPECT_EQ(wdh.name(), QStringLiteral("Repeat"));
    EXPECT_EQ(wdh.Taktanzahl, 6);
    EXPECT_EQ(wdh.Reihenfolge, 2);
    // The exercise name is padded to 50 characters, and only the whole description is trimmed.
    const QString feldName = QStringLiteral("Uebung Eins").leftJustified(50, ' ');
    EXPECT_EQ(wdh.beschreibung(), (QStringLiteral("Gleiche Reihenfolge wie letztes Spiel") + feldName).trimmed());
    // Whole copies of the entries, everything else empty.
    const SpielDaten vorlage = zehnTakte(QStringLiteral("Uebung Eins"));
    EXPECT_EQ(wdh.Takt[1], vorlage.Takt[3]);
    EXPECT_EQ(wdh.Takt[6], vorlage.Takt[2]);
    // Slot 0 and the slots after the sixth bar stay default-constructed.
    EXPECT_EQ(wdh.Takt[0], SpielTakt{});
    EXPECT_EQ(wdh.Takt[7], SpielTakt{});

    const SpielDaten fehler = o.lesen(QStringLiteral("Error.VL1"));
    // Sorted by each bar's lowest result: bar 2 at 20, bar 1 at 40 (not 70), bars 4 and 9 at 50 in
    // booking order, then bar 3 at 90 and bar 5 at 100.
    EXPECT_EQ(kennungen(fehler), (std::vector<int>{2, 1, 4, 9, 3, 5}));
    EXPECT_EQ(fehler.name(), QStringLiteral("Fehler"));
    EXPECT_EQ(fehler.Taktanzahl, 6);
    EXPECT_EQ(fehler.Reihenfolge, 2);
    EXPECT_EQ(fehler.beschreibung(), (QStringLiteral("Sortiert nach Fehlern bei Spiel") + feldName).trimmed());
    EXPECT_EQ(fehler.Takt[1], vorlage.Takt[2]);

    // The results are cleared for the next exercise.
    EXPECT_EQ(f.ergebnisAnzahl(), 0);
}

TEST(AutomaticExercises, FiveBarsAreWrittenFourAreNot)
{
    Ordner o;
    FakeZufall zufall;
    Taktfolge f(zufall);
    const SpielDaten gespielt = zehnTakte(QStringLiteral("Probe"));
    buchen(f, {{1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, 50}});
    EXPECT_TRUE(AutomatikSpieleSchreiben(gespielt, f, o.pfad()));
    EXPECT_EQ(kennungen(o.lesen("Repeat.VL1")).size(), 5u);
    EXPECT_EQ(kennungen(o.lesen("Error.VL1")).size(), 5u);

    // Four bars: nothing written, the previous files stay, and no old index reaches the next one.
    buchen(f, {{6, 10}, {7, 20}, {8, 30}, {9, 40}});
    // Four bookings are too few, so nothing is written and the files from the first call remain.
    // The results are still cleared.
    EXPECT_FALSE(AutomatikSpieleSchreiben(gespielt, f, o.pfad()));
    EXPECT_EQ(kennungen(o.lesen("Repeat.VL1")), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(f.ergebnisAnzahl(), 0);
}

TEST(AutomaticExercises, AnAutomaticExerciseWritesNothing)
{
    // Each name is refused despite stray spaces or a different case, and the results are cleared
    // even so.
    for (const QString name : {QStringLiteral("repeat "), QStringLiteral(" Fehler"), QStringLiteral("REPEAT")}) {
        Ordner o;
        FakeZufall zufall;
        Taktfolge f(zufall);
        buchen(f, {{1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, 50}, {6, 60}});
        EXPECT_FALSE(AutomatikSpieleSchreiben(zehnTakte(name), f, o.pfad())) << name.toStdString();
        EXPECT_FALSE(o.gibt("Repeat.VL1"));
        EXPECT_FALSE(o.gibt("Error.VL1"));
        EXPECT_EQ(f.ergebnisAnzahl(), 0);
    }
}
