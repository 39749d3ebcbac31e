// The translated text constants filled once at start-up.
#include "lokal_testumgebung.h"

#include "localisation/lokalisierung.h"
#include "localisation/textkonstanten.h"

#include <QSet>

namespace {

class TextKonstantenTest : public LokalTest {};

TEST_F(TextKonstantenTest, EveryMemberHasItsOwnNumber)
{
    // The set built from this list has the same size only when no two constants share a number.
    const std::vector<int> n = TextKonstantenNummern();
    EXPECT_EQ(n.size(), 93u);   // 91 constants and the two texts that used to stay empty
    const QSet<int> eindeutig(n.begin(), n.end());
    EXPECT_EQ(eindeutig.size(), static_cast<int>(n.size()));
    EXPECT_TRUE(eindeutig.contains(10001));
    EXPECT_TRUE(eindeutig.contains(60037));
    EXPECT_TRUE(eindeutig.contains(10058));
    EXPECT_TRUE(eindeutig.contains(60018));
}

TEST_F(TextKonstantenTest, WithoutLanguageFileEveryMemberReportsIt)
{
    t->Neu_laden();
    // TexteUebersetzen copies the texts into the global Text members; with no language file, each
    // member gets the file-missing text.
    TexteUebersetzen();
    EXPECT_EQ(Text10001, QStringLiteral("Err:DateiNotFound"));
    EXPECT_EQ(Text60037, QStringLiteral("Err:DateiNotFound"));
}

TEST_F(TextKonstantenTest, PersonalTextWithPlaceholdersAndMissingNumbers)
{
    uebersetzung({QStringLiteral("10001\tStart"), QStringLiteral("30212\tMikrofon")});
    persoenlich({QStringLiteral(" 10001\t 0\tGo to the [T:30212]")});
    t->Neu_laden();
    // withIndex 0 keeps number prefixes out of the stored constants.
    t->setWithIndex(0);
    TexteUebersetzen();
    EXPECT_EQ(Text10001, QStringLiteral("Go to the Mikrofon"));
    // 10003 is in neither file, so it gets the ERR text and appears exactly once among the missing
    // numbers.
    EXPECT_EQ(Text10003, QStringLiteral("ERR10003"));
    EXPECT_EQ(t->FehlendeNummern().count(10003), 1);
    // Later changes do not reach the members.
    t->setWithIndex(2);
    EXPECT_EQ(Text10001, QStringLiteral("Go to the Mikrofon"));
}

TEST_F(TextKonstantenTest, ShippedFileFillsEveryMember)
{
    // VELMARIND_SOURCE_DATA is supplied by the build, so this test reads the real shipped file and
    // requires it to cover every constant.
    t->setPfad(QStringLiteral(VELMARIND_SOURCE_DATA "/Daten/"));
    t->Neu_laden();
    TexteUebersetzen();
    EXPECT_TRUE(t->FehlendeNummern().isEmpty()) << t->FehlendeNummern().size();
    EXPECT_EQ(Text10039, QStringLiteral("Datei"));
    EXPECT_FALSE(Text10058.isEmpty());
    EXPECT_FALSE(Text60018.isEmpty());
}

TEST_F(TextKonstantenTest, StartUpHooks)
{
    uebersetzung({QStringLiteral("10001\tStart"), QStringLiteral("30132\tOK")});
    Lokalisierung l;
    l.laden();
    // The assertions show that einrichten acts on the fixture's registered t: it sets project
    // number 2, and the two entries written above are loaded.
    l.einrichten(2, daten, 0);
    EXPECT_EQ(t->ProjectNummer(), 2);
    EXPECT_EQ(t->count(), 2);
    l.TexteUebersetzen();
    EXPECT_EQ(Text10001, QStringLiteral("Start"));
    // The core's windows fetch their texts through the same object; 32132 falls back to 30132.
    EXPECT_EQ(texte().translation(32132), QStringLiteral("OK"));
}

} // namespace
