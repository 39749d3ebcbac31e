// The shipped catalogue serves the editor, and the shipped bars load into it.
#include "bareditor/notenarten.h"
#include "bareditor/taktherstellermodell.h"
#include "core/notentabelle.h"
#include "core/pfade.h"
#include "core/taktdateien.h"
#include "platform/inidatei.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class GeliefertesMaterial : public ::testing::Test {
protected:
    // The program folder is an empty temporary folder, while the note table is read from the
    // source data. The catalogue therefore comes from shipped files only, with nothing cached from
    // earlier runs.
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ProgrammPfad = tmp.path() + QStringLiteral("/");
        platform::setProgramFolder(ProgrammPfad);
        NotentabellePfad = QStringLiteral(VELMARIND_SOURCE_DATA "/Daten/Notentabelle.Ini");
        // The length table must be built before any kind can be listed for a length.
        arten.LaengenTabelleAufbauen();
    }
    void TearDown() override
    {
        // These paths are global, so they are cleared for the tests that follow.
        ProgrammPfad.clear();
        NotentabellePfad.clear();
        platform::setProgramFolder(QString());
    }

    QTemporaryDir tmp;
    NotenArten arten;
};

TEST_F(GeliefertesMaterial, EveryTypeOfTheTypeListOffersKinds)
{
    // Types 0 to 5 must each offer at least one kind at some allowed length, and every kind must
    // have a text and a Name in the table. Type 6 is checked through BogenArt below.
    for (int32_t typ = 0; typ <= 5; ++typ) {
        int kinds = 0;
        for (int32_t l = 1; l <= NotenArten::MaxSuchLaenge; ++l) {
            for (const KindEintrag& k : arten.KindAuswahlFuellen(typ, l, {})) {
                ++kinds;
                EXPECT_FALSE(k.text.isEmpty()) << k.id;
                EXPECT_FALSE(NotentabelleLesen(k.id, QStringLiteral("Name")).isEmpty()) << k.id;
                EXPECT_TRUE(arten.ErlaubteLaenge(l)) << k.id;
            }
        }
        EXPECT_GT(kinds, 0) << typ;
    }
    EXPECT_EQ(NotentabelleLesenVal(TaktherstellerModell::BogenArt, QStringLiteral("Typ")), 6);
    EXPECT_FALSE(NotentabelleLesen(TaktherstellerModell::BogenArt, QStringLiteral("Name")).isEmpty());
    EXPECT_FALSE(NotentabelleLesen(TaktherstellerModell::BogenArt, QStringLiteral("Trans")).isEmpty());
    EXPECT_FALSE(NotentabelleLesen(TaktherstellerModell::BogenArt, QStringLiteral("Bild")).isEmpty());
}

TEST_F(GeliefertesMaterial, CompositePartsStartInsideTheirNote)
{
    // Parts are read as Kind1, Kind2 and so on up to Kind10, stopping at the first 0. A part may
    // start at 0 even when the note's Lang is 0, and otherwise it must start before Lang.
    for (const QString& s : platform::IniDatei::sektionen(NotentabelleDatei())) {
        const int32_t lang = NotentabelleLesenVal(s, QStringLiteral("Lang"));
        for (int n = 1; n <= 10; ++n) {
            const int32_t teil = NotentabelleLesenVal(s, QStringLiteral("Kind%1").arg(n));
            if (teil == 0)
                break;
            const int32_t pos = NotentabelleLesenVal(s, QStringLiteral("Pos%1").arg(n));
            EXPECT_TRUE(pos >= 0 && (pos < lang || pos == 0)) << qPrintable(s) << " part " << teil;
            // A part that sounds must end inside its note as well.
            if (teil / 1000 <= 1) {
                EXPECT_LE(pos + NotentabelleLesenVal(teil, QStringLiteral("Lang")), lang) << qPrintable(s);
            }
        }
    }
}

TEST_F(GeliefertesMaterial, NoKindCacheIsShipped)
{
    // The kind cache file must be absent from both the source data and the shipped data. It is
    // looked up with resolveCi in each.
    for (const char* ordner : {VELMARIND_SOURCE_DATA, VELMARIND_SHIPPED_DATA})
        EXPECT_FALSE(QFileInfo::exists(platform::resolveCi(QString::fromUtf8(ordner), QStringLiteral("Daten/GibEs.Dat"))))
            << ordner;
}

TEST_F(GeliefertesMaterial, CommonBarsLoadFullWithTheirOwnRating)
{
    const QDir common(QStringLiteral(VELMARIND_SOURCE_DATA "/Takte/1 Common"));
    const QStringList dateien = common.entryList({QStringLiteral("*.tkt")}, QDir::Files);
    ASSERT_FALSE(dateien.isEmpty());
    // One model takes over every bar in turn, so each TaktUebernehmen must replace the previous
    // bar completely.
    TaktherstellerModell modell(arten);
    bool sichern = false;
    modell.SichernFreigeben = [&sichern](bool an) { sichern = an; };
    for (const QString& d : dateien) {
        TaktDaten t;
        ASSERT_TRUE(TaktDateiLaden(t, common.filePath(d))) << qPrintable(d);
        modell.TaktUebernehmen(t);
        EXPECT_TRUE(modell.VollBelegt) << qPrintable(d);
        EXPECT_TRUE(sichern) << qPrintable(d);
        // After loading, the insertion point sits at the bar's end. The shortest note and the five
        // ratings the model computes must equal the values stored in the file.
        EXPECT_EQ(modell.EinfuegePos, t.Laenge) << qPrintable(d);
        EXPECT_EQ(modell.KuerzesteLaenge, t.KuerzesteNote) << qPrintable(d);
        EXPECT_EQ(modell.NoteSchwer(), t.NotenSchwierigkeit) << qPrintable(d);
        EXPECT_EQ(modell.PauseSchwer(), t.PausenSchwierigkeit) << qPrintable(d);
        EXPECT_EQ(modell.TrioleSchwer(), t.TriolenSchwierigkeit) << qPrintable(d);
        EXPECT_EQ(modell.Syncopeschwer(), t.SynkopenSchwierigkeit) << qPrintable(d);
        EXPECT_EQ(modell.GesamtSchwer(), t.GesamtSchwierigkeit) << qPrintable(d);
        const auto arten = t.Arten;
        // The kind ids are rebuilt from the elements and must equal the list stored in the file.
        modell.KindKennungenSetzen();
        EXPECT_EQ(modell.ArbeitsTakt.Arten, arten) << qPrintable(d);
    }
}

} // namespace
