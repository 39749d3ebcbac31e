// The ranges of the exercise field's settings and how a value is brought into them.
#include "exercise/spielfeldeinstellungen.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <string>

TEST(FieldSettingsRanges, Table)
{
    // Key, lowest and highest allowed value, and whether a value outside is logged.
    struct Fall { const char* schluessel; int unten, oben; bool melden; };
    const Fall faelle[] = {
        {"ZeitFehler", 0, 300, true},     {"Metronom1", 0, 127, true},     {"Metronom2", 0, 127, true},
        {"MetronomKanal", 0, 15, true},   {"MetronomLaut", 0, 127, true},  {"MusikLaut", 0, 127, true},
        {"MusikKanal", 0, 15, true},      {"Spielstufe", 1, 20, true},     {"Zeitdehnung", 50, 150, true},
        {"Bewertung", -50, 50, true},     {"AnzahlVersuche", 2, 5, false}, {"AnzahlVersucheMin", 2, 5, false},
    };
    // The table must match einstellungsbereiche::alle in size and order, so adding, dropping or
    // moving a range fails here.
    ASSERT_EQ(einstellungsbereiche::alle.size(), std::size(faelle));
    for (size_t k = 0; k < std::size(faelle); ++k) {
        const Fall& f = faelle[k];
        const Einstellungsbereich& b = einstellungsbereiche::alle[k];
        EXPECT_EQ(std::string(b.schluessel), f.schluessel);
        EXPECT_EQ(b.unten, f.unten) << f.schluessel;
        EXPECT_EQ(b.oben, f.oben) << f.schluessel;
        EXPECT_EQ(b.melden, f.melden) << f.schluessel;
    }
}

TEST(FieldSettingsRanges, ValuesOutsideAreBroughtIntoRangeAndReported)
{
    // For each range: both bounds pass unchanged without a log line; one below the bottom and 1000
    // above the top are clamped.
    for (const Einstellungsbereich& b : einstellungsbereiche::alle) {
        QStringList log;
        // The log function gets a text and an int; only the text is kept.
        auto protokoll = [&](const QString& text, int) { log << text; };
        EXPECT_EQ(einstellungImBereich(b, b.unten, protokoll), b.unten) << b.schluessel;
        EXPECT_EQ(einstellungImBereich(b, b.oben, protokoll), b.oben) << b.schluessel;
        EXPECT_TRUE(log.isEmpty()) << b.schluessel;
        EXPECT_EQ(einstellungImBereich(b, b.unten - 1, protokoll), b.unten) << b.schluessel;
        EXPECT_EQ(einstellungImBereich(b, b.oben + 1000, protokoll), b.oben) << b.schluessel;
        if (b.melden) {
            // A reporting range logs once per clamp, two lines; the second has key, value read and
            // value used, e.g. "MetronomKanal 1015 -> 15".
            ASSERT_EQ(log.size(), 2) << b.schluessel;
            EXPECT_EQ(log[1], QStringLiteral("spielform einstellung ausserhalb: %1 %2 -> %3")
                                  .arg(QLatin1String(b.schluessel)).arg(b.oben + 1000).arg(b.oben));
        } else {
            // AnzahlVersuche and AnzahlVersucheMin clamp without logging.
            EXPECT_TRUE(log.isEmpty()) << b.schluessel;
        }
    }
    // No log function: the value is still brought into range.
    EXPECT_EQ(einstellungImBereich(einstellungsbereiche::MetronomKanal, 20, {}), 15);
}
