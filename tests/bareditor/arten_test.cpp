// Kind tables and text forms: the cache "GibEs.Dat", snapping, the kind list, the element rows
// and the kind ids of the bar header.
#include "bareditor/textformen.h"
#include "takthersteller_testumgebung.h"

#include <QDateTime>

namespace {

// Returns the whole file, or an empty array when it cannot be opened, so a missing cache compares
// unequal to any expected text instead of stopping the test here.
QByteArray lesen(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void schreiben(const QString& pfad, const QByteArray& inhalt)
{
    QFile f(pfad);
    // An ASSERT in a void helper only returns from the helper, so a failed open skips the write
    // but the calling test goes on and fails later on its own checks.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(inhalt);
}

std::vector<bool> vorhanden(const NotenArten& a)
{
    std::vector<bool> v;
    // Samples one id below zero and one above MaxArt as well, so two tables that give equal
    // vectors also agree on how they reject out-of-range ids.
    for (int32_t id = -1; id <= NotenArten::MaxArt + 1; ++id)
        v.push_back(a.KindVorhanden(id));
    return v;
}

std::vector<bool> erlaubt(const NotenArten& a)
{
    std::vector<bool> v;
    // Same sampling for lengths, from -1 to MaxLaenge + 1.
    for (int32_t l = -1; l <= NotenArten::MaxLaenge + 1; ++l)
        v.push_back(a.ErlaubteLaenge(l));
    return v;
}

// The cache text the catalogue produces: ten kind ids, one per line, each with a leading space and
// ending in CRLF.
const QByteArray kGoldenerCache(" 1\r\n 2\r\n 4\r\n 5\r\n 6\r\n 1004\r\n 1006\r\n 2004\r\n 2006\r\n 3006\r\n");

TEST_F(TaktherstellerTest, CacheIsWrittenOnceAndReadBackToTheSameTables)
{
    // The fixture built the tables from the catalogue, not from the cache, and wrote the cache as
    // it went.
    EXPECT_FALSE(arten.AusCacheGeladen());
    EXPECT_EQ(lesen(NotenArten::CacheDatei()), kGoldenerCache);
    // Within 0..100 the only allowed lengths are 6, 12, 24 and 48.
    for (int32_t l = 0; l <= 100; ++l)
        EXPECT_EQ(arten.ErlaubteLaenge(l), l == 6 || l == 12 || l == 24 || l == 48) << l;
    EXPECT_FALSE(arten.KindVorhanden(6001));
    EXPECT_FALSE(arten.KindVorhanden(7));

    // A second instance now finds the cache just written and must answer every sampled id and
    // length as the first one did.
    NotenArten wieder;
    wieder.LaengenTabelleAufbauen();
    EXPECT_TRUE(wieder.AusCacheGeladen());
    EXPECT_EQ(vorhanden(wieder), vorhanden(arten));
    EXPECT_EQ(erlaubt(wieder), erlaubt(arten));
}

TEST_F(TaktherstellerTest, CacheOlderThanTheCatalogueIsRebuilt)
{
    // A one-line cache backdated by an hour counts as older than the catalogue. It is ignored:
    // kind 1006, absent from it, is present, and the file is rewritten in full.
    schreiben(NotenArten::CacheDatei(), " 1\r\n");
    QFile cache(NotenArten::CacheDatei());
    ASSERT_TRUE(cache.open(QIODevice::ReadWrite));
    ASSERT_TRUE(cache.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    cache.close();
    NotenArten neu;
    neu.LaengenTabelleAufbauen();
    EXPECT_FALSE(neu.AusCacheGeladen());
    EXPECT_TRUE(neu.KindVorhanden(1006));
    EXPECT_EQ(lesen(NotenArten::CacheDatei()), kGoldenerCache);
}

struct Cachefall {
    const char* name;
    const char* inhalt;
    // Kinds the parsed cache must yield.
    std::vector<int32_t> ids; // expected kinds; empty: rebuilt from the catalogue
};

class BoeserCache : public TaktherstellerTest, public ::testing::WithParamInterface<Cachefall> {};

TEST_P(BoeserCache, IsIgnoredLineByLineOrRebuilt)
{
    schreiben(NotenArten::CacheDatei(), GetParam().inhalt);
    NotenArten a;
    a.LaengenTabelleAufbauen();
    // No usable line means the tables come from the catalogue and the cache is rewritten.
    if (GetParam().ids.empty()) {
        EXPECT_FALSE(a.AusCacheGeladen());
        EXPECT_EQ(lesen(NotenArten::CacheDatei()), kGoldenerCache);
        return;
    }
    EXPECT_TRUE(a.AusCacheGeladen());
    std::vector<int32_t> ids;
    // Ids are collected in ascending order, so each expectation is sorted whatever the order of
    // the lines in the file.
    for (int32_t id = 0; id <= NotenArten::MaxArt; ++id)
        if (a.KindVorhanden(id))
            ids.push_back(id);
    EXPECT_EQ(ids, GetParam().ids);
}

INSTANTIATE_TEST_SUITE_P(
    Takthersteller, BoeserCache,
    ::testing::Values(Cachefall{"NotNumbers", " 4\r\nabc\r\n\r\n 6x\r\n 1006\r\n", {4, 1006}},
                      Cachefall{"OutsideTheIds", " -1\r\n 10001\r\n 99999999999\r\n 10000\r\n 2004", {2004, 10000}},
                      Cachefall{"Empty", "", {}}, Cachefall{"NothingUsable", "x\r\n-5\r\n", {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct Rastfall {
    // Current length, requested length, bar length and the length expected after snapping, all in
    // ticks.
    int32_t alt, gewuenscht, takt, ergebnis;
};

class Einrasten : public TaktherstellerTest, public ::testing::WithParamInterface<Rastfall> {};

TEST_P(Einrasten, SnapsInTheDirectionOfTheChange)
{
    const Rastfall f = GetParam();
    modell->TaktlaengeAendern(f.takt);
    EXPECT_EQ(modell->LaengeEinrasten(f.alt, f.gewuenscht), f.ergebnis);
}

INSTANTIATE_TEST_SUITE_P(Takthersteller, Einrasten,
                         ::testing::Values(Rastfall{12, 18, 48, 24}, Rastfall{24, 18, 48, 12}, Rastfall{12, 60, 48, 48},
                                           Rastfall{12, 12, 48, 12}, Rastfall{6, 5, 48, 6},
                                           Rastfall{6, 3, 48, 6}, Rastfall{48, 50, 96, 48},
                                           Rastfall{24, 30, 24, 24}, Rastfall{12, 0, 48, 12},
                                           Rastfall{12, 13, 36, 24}),
                         [](const auto& info) {
                             const Rastfall& f = info.param;
                             return QStringLiteral("From%1To%2In%3").arg(f.alt).arg(f.gewuenscht).arg(f.takt).toStdString();
                         });

TEST(Textformen, LaengeAusgabe)
{
    const std::pair<int32_t, const char*> faelle[] = {
        {48, " 1/1"}, {96, " 2/1"}, {36, " 3/4"}, {18, " 3/8"}, {9, " 3/16"}, {8, " 1/4-Triole"},
        {32, " 2/2-Triole"}, {10, " 5/16-Triole"}, {1, " 1"}, {5, " 5"}, {0, " 0/1"}, {12, " 1/4"}, {24, " 1/2"},
    };
    for (const auto& [n, text] : faelle)
        EXPECT_EQ(LaengeAusgabe(n), QLatin1String(text)) << n;
}

TEST(Textformen, PositionsText)
{
    const std::pair<int32_t, const char*> faelle[] = {
        {0, " 1.--.--"}, {3, " 1.--.3"}, {6, " 1.+.--"}, {9, " 1.+.3"}, {14, " 2.--.2"}, {47, " 4.+.5"},
    };
    for (const auto& [t, text] : faelle)
        EXPECT_EQ(PositionsText(t), QLatin1String(text)) << t;
}

TEST(Textformen, TypName)
{
    // Names are padded to eight characters. Types 4 to 6 read "free", 7 is an empty string and -1
    // a null QString.
    const char* namen[] = {"Ton     ", "Pause   ", "Bildnote", "Balken  ", "free    ", "free    ", "free    ", ""};
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(TypName(n), QLatin1String(namen[n])) << n;
    EXPECT_EQ(TypName(-1), QString());
}

TEST_F(TaktherstellerTest, ElementRowsPadOrCutTheKindName)
{
    struct Fall {
        int32_t art;
        QString feld;
    };
    const Fall faelle[] = {
        {7, QStringLiteral("Zwanzig Zeichen lang          ")},
        {8, QStringLiteral("Einundzwanzig Zeichen    ")},
        {9, QStringLiteral("Vierzig Zeichen lang, wei")},
        {12345, QString(30, QLatin1Char(' '))},
    };
    for (const Fall& f : faelle) {
        modell->ListeReset();
        // Position 14 and length 18 appear as " 2.--.2" and " 3/8" in the shown row, while List1
        // keeps the raw numbers.
        modell->TaktInListeNehmen(3, 0, f.art, 14, 18);
        ASSERT_EQ(modell->Zeilenfenster.size(), 1);
        EXPECT_EQ(modell->Zeilenfenster[0], QStringLiteral("Ton     \t") + f.feld + QStringLiteral("\t 2.--.2\t 3/8"))
            << f.art;
        EXPECT_EQ(modell->List1[0], QStringLiteral(" 3\t 0\t ") + QString::number(f.art) + QStringLiteral("\t 14\t 18"));
    }
}

TEST_F(TaktherstellerTest, RowsFollowTheChosenTypeAndKeepTheirSelection)
{
    // Kind 5 also inserts a picture, so the elements are 1 (note), 2 (picture), 3 (eighth) and 4
    // (type 3). ZeileSelected returns the element number of the selected row: row 0 is 1, row 1 is
    // 3.
    setzen(0, 5, 0, 12);
    setzen(0, 6, 12, 6);
    setzen(3, 3006, 12, 6);
    modell->AktTyp = 0;
    modell->ListeSchreiben();
    ASSERT_EQ(modell->List1.size(), 2);
    EXPECT_EQ(modell->ZeileSelected(), 1);
    modell->ZeilenAuswahl = 1;
    modell->ListeSchreiben();
    EXPECT_EQ(modell->ZeileSelected(), 3);
    // The remembered row is gone: the last row.
    modell->AktTyp = 2;
    modell->ListeSchreiben();
    ASSERT_EQ(modell->List1.size(), 1);
    EXPECT_EQ(modell->ZeileSelected(), 2);
    modell->AktTyp = 6;
    modell->ListeSchreiben();
    ASSERT_EQ(modell->List1.size(), 1);
    EXPECT_EQ(modell->ZeileSelected(), 4);
    // An empty bar leaves no row, so the selection is -1 and the element number is 0.
    modell->Leeren();
    modell->ListeSchreiben();
    EXPECT_EQ(modell->ZeilenAuswahl, -1);
    EXPECT_EQ(modell->ZeileSelected(), 0);
}

TEST_F(TaktherstellerTest, KindListOffersTheKindsOfTypeAndLengthWithTheirTexts)
{
    // The language file renames "Viertel", so kind 4 shows the new text while kind 5 keeps its own
    // name. The first listed kind becomes GewaehlteArt.
    schreiben(programm + QStringLiteral("Sprache.Id"), "[Noten]\r\nViertel=quarter note\r\n");
    EXPECT_TRUE(modell->KindAuswahlFuellen(0, 12));
    EXPECT_EQ(modell->KindListe, (std::vector<KindEintrag>{{QStringLiteral("quarter note"), 4},
                                                           {QStringLiteral("Viertelnote mit Bild"), 5}}));
    EXPECT_EQ(modell->GewaehlteArt, 4);
    EXPECT_TRUE(modell->KindAuswahlFuellen(1, 6));
    EXPECT_EQ(modell->KindListe, (std::vector<KindEintrag>{{QStringLiteral("Achtelpause"), 1006}}));
    // No rest kind has length 24. The list empties, nothing is chosen and the call reports false,
    // as it does for types 6 and 11.
    EXPECT_FALSE(modell->KindAuswahlFuellen(1, 24));
    EXPECT_TRUE(modell->KindListe.empty());
    EXPECT_EQ(modell->GewaehlteArt, TaktherstellerModell::KeineArt);
    EXPECT_FALSE(modell->KindAuswahlFuellen(6, 0));
    EXPECT_FALSE(modell->KindAuswahlFuellen(11, 12));
}

TEST_F(TaktherstellerTest, SixtyNotesFillFiftyTwoKindIdsAndPicturesNeverEnter)
{
    TaktDaten& t = modell->ArbeitsTakt;
    int slot = 0;
    // Thirty rounds insert a note and a picture, thirty more only a note, filling ninety slots.
    // Notes take kind 100 + i and pictures 2004.
    for (int i = 0; i < 60; ++i) {
        for (int32_t typ : {0, 2}) {
            if (i >= 30 && typ == 2)
                continue;
            TaktElement& e = t.Element[static_cast<size_t>(++slot)];
            e.Nr = slot;
            // Odd rounds turn the note into a rest, so rests count toward the kind ids too.
            e.Typ = i % 2 && typ == 0 ? 1 : typ;
            e.Untertyp = typ == 2 ? 2004 : 100 + i;
        }
    }
    ASSERT_EQ(slot, 90);
    modell->KindKennungenSetzen();
    // The kind ids follow slot order without the pictures: 100, 101, … up to AnzahlArten of them,
    // and the later notes find no room.
    for (int k = 0; k < TaktDaten::AnzahlArten; ++k)
        EXPECT_EQ(t.Arten[static_cast<size_t>(k)], 100 + k) << k;
}

} // namespace
