// The current selection: its three properties and their side effects.
#include "mainwindow/aktuelleauswahl.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <map>
#include <stdexcept>

namespace {

// Each callback appends a line to log, so a test can compare the exact order of side effects.
struct AuswahlStand {
    QStringList log;
    std::map<int, QString> namen;
    QStringList dateien{QStringLiteral("Da.VL1")};
    bool werfen = false;
    // auswahl is declared last, so log, namen, dateien and werfen are built before the callbacks
    // that use them.
    AktuelleAuswahl auswahl{AuswahlUmgebung{
        [this](const QString& k, const QString& w) { log << QStringLiteral("ini %1=%2").arg(k, w); },
        [this](const QString& e) { log << QStringLiteral("sende %1").arg(e); },
        [this] { log << QStringLiteral("bibo"); },
        [this](const QString& t) { log << QStringLiteral("abfragen %1").arg(t); },
        [this](const QString& n) { return dateien.contains(n, Qt::CaseInsensitive); },
        [this](int n) -> QString {
            // Setting werfen makes the level lookup throw, so tests can check that the selection
            // catches and logs it.
            if (werfen)
                throw std::runtime_error("kurze Datei");
            auto it = namen.find(n);
            // A level with no entry yields an empty name, which leaves the current exercise
            // unchanged.
            return it == namen.end() ? QString() : it->second;
        },
        [this](const QString& t) { log << QStringLiteral("log ") + t; }}};
};

TEST(Auswahl, CollectionIsStoredWrittenAnnouncedAndTheLibraryRenewed)
{
    AuswahlStand s;
    s.auswahl.setAktSpielListe(QStringLiteral("Grund.vll"));
    EXPECT_EQ(s.auswahl.AktSpielListe(), "Grund.vll");
    // The order is fixed: store, write to the settings, announce the extension, then renew the
    // library.
    EXPECT_EQ(s.log, QStringList({"ini AktSpielListe=Grund.vll", "sende VLL", "bibo"}));
}

TEST(Auswahl, ExerciseTellsTheComposerOnlyWhenTheFileExists)
{
    AuswahlStand s;
    s.auswahl.setAktSpielDatei(QStringLiteral("da.vl1"));
    // A file that does not exist is still queried, stored and written, but not announced.
    EXPECT_EQ(s.log, QStringList({"abfragen da.vl1", "ini AktSpielDatei=da.vl1", "sende VL1"}));
    s.log.clear();
    s.auswahl.setAktSpielDatei(QStringLiteral("Fehlt.VL1"));
    EXPECT_EQ(s.auswahl.AktSpielDatei(), "Fehlt.VL1");
    EXPECT_EQ(s.log, QStringList({"abfragen Fehlt.VL1", "ini AktSpielDatei=Fehlt.VL1"}));
}

TEST(Auswahl, LevelWithAnEntryMakesItTheCurrentExercise)
{
    AuswahlStand s;
    s.namen[14] = QStringLiteral("Da.VL1");
    s.auswahl.setAktSpielStufe(14);
    EXPECT_EQ(s.auswahl.AktSpielStufe(), 14);
    EXPECT_EQ(s.auswahl.AktSpielDatei(), "Da.VL1");
    // A level with an entry takes the same path as setAktSpielDatei and then renews the library.
    EXPECT_EQ(s.log, QStringList({"abfragen Da.VL1", "ini AktSpielDatei=Da.VL1", "sende VL1", "bibo"}));
}

TEST(Auswahl, LevelWithoutAnEntryKeepsTheExercise)
{
    AuswahlStand s;
    s.auswahl.setGespeicherteDatei(QStringLiteral("Alt.VL1"));
    s.auswahl.setAktSpielStufe(3);
    EXPECT_EQ(s.auswahl.AktSpielDatei(), "Alt.VL1");
    EXPECT_EQ(s.log, QStringList({"bibo"}));
}

TEST(Auswahl, UnreadableCollectionIsLoggedAndTheWindowGoesOn)
{
    AuswahlStand s;
    s.werfen = true;
    s.auswahl.setGespeicherteDatei(QStringLiteral("Alt.VL1"));
    s.auswahl.setAktSpielStufe(5);
    EXPECT_EQ(s.auswahl.AktSpielStufe(), 5);
    EXPECT_EQ(s.auswahl.AktSpielDatei(), "Alt.VL1");
    // The exception becomes one log line; the level is still set, the file is unchanged and the
    // library is still renewed.
    ASSERT_EQ(s.log.size(), 2);
    EXPECT_TRUE(s.log[0].startsWith("log AktSpielStufe"));
    EXPECT_EQ(s.log[1], "bibo");
}

TEST(Auswahl, StoredNameHasNoSideEffects)
{
    AuswahlStand s;
    s.auswahl.setGespeicherteDatei(QStringLiteral("Da.VL1"));
    EXPECT_EQ(s.auswahl.AktSpielDatei(), "Da.VL1");
    EXPECT_TRUE(s.log.isEmpty());
}

TEST(Auswahl, ExtensionIsTheUpperCaseTextAfterTheLastDot)
{
    // "a.b.vll" gives "VLL"; a name without a dot, or an empty one, gives an empty extension.
    EXPECT_EQ(AktuelleAuswahl::Extension("a.b.vll"), "VLL");
    EXPECT_EQ(AktuelleAuswahl::Extension("ohne"), "");
    EXPECT_EQ(AktuelleAuswahl::Extension(""), "");
}

} // namespace
