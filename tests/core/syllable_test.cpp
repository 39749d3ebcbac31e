/*
 * Checks two parts of the core notation logic against fixed cases. ZaehlSilbe turns a note's tick
 * position and length within a bar into a counting-syllable string. NotenAbstaendeBerechnen fills
 * a list that pairs the ticks of a bar's picture notes with horizontal positions, and
 * NotenPositionSuchen looks up a tick in that list. The helpers build the inputs: silben gives a
 * fixed set of short syllables so the expected strings stay readable, taktMit numbers picture
 * notes from 1 upward, and eintraege builds the expected lists. One test writes a settings file in
 * a temporary folder and clears that folder again at its end.
 */
#include "core/notenabstaende.h"
#include "core/zaehlsilbe.h"
#include "platform/inidatei.h"
#include "platform/paths.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// With the default empty taZahl, the beat cases expect plain beat numbers. The one case that sets
// it, at tick 12, expects "T" where "2" would otherwise stand.
ZaehlSilben silben(const char* taZahl = "")
{
    ZaehlSilben s;
    s.Und = QStringLiteral("u");
    s.Dann = QStringLiteral("d");
    s.TaZahl = QString::fromUtf8(taZahl);
    s.TaUnd = QStringLiteral("tu");
    s.Ka = QStringLiteral("k");
    return s;
}

TaktElement bild(int nr, int32_t pos, int32_t lang, int32_t typ = TaktElement::Bildnote)
{
    TaktElement e;
    e.Nr = nr;
    e.Typ = typ;
    e.Pos = pos;
    e.Lang = lang;
    return e;
}

// Slot 0 of Element is left untouched, and notes go into slots 1, 2, 3 in list order. This matters
// because the spacing code stops at the first empty number.
TaktDaten taktMit(int32_t laenge, std::initializer_list<std::pair<int32_t, int32_t>> bilder)
{
    TaktDaten t;
    t.Laenge = laenge;
    int nr = 0;
    for (const auto& [pos, lang] : bilder) {
        ++nr;
        t.Element[static_cast<size_t>(nr)] = bild(nr, pos, lang);
    }
    return t;
}

std::vector<NotenAbstand> eintraege(std::initializer_list<std::pair<int32_t, int32_t>> l)
{
    std::vector<NotenAbstand> v;
    for (const auto& [t, w] : l)
        v.push_back(NotenAbstand{t, w});
    return v;
}

} // namespace

TEST(Zaehlsilbe, Cases)
{
    // pos and lang are in ticks, nenner is the denominator, zweiTakte is the two-bar flag and
    // laenge is the bar length. In a 48-tick 4/4 bar a quarter is 12 ticks, so 6 is an eighth, 3 a
    // sixteenth and 4 a triplet eighth. For example, {6, 30} starts on the "and" of beat 1 and
    // covers beats 2 and 3, which gives "u2,3".
    struct Fall { int32_t pos, lang, nenner, zweiTakte, laenge; const char* taZahl; const char* silbe; };
    const Fall faelle[] = {
        // on a beat
        {0, 12, 4, 0, 48, "", "1"},
        {0, 24, 4, 0, 48, "", "1,2"},
        {0, 18, 4, 0, 48, "", "1,2"},
        {0, 8, 4, 0, 48, "", "1u"},
        {0, 3, 4, 0, 48, "", "1"},
        {12, 3, 4, 0, 48, "T", "T"},
        {24, 9, 4, 0, 48, "", "3tu"},
        {0, 48, 4, 0, 48, "", "1,2,3,4"},
        {12, 6, 4, 0, 48, "", "2"},
        // between two beats
        {6, 6, 4, 0, 48, "", "u"},
        {6, 12, 4, 0, 48, "", "u2"},
        {6, 30, 4, 0, 48, "", "u2,3"},
        {6, 3, 4, 0, 48, "", "tu"},
        // second and fourth sixteenth
        {3, 3, 4, 0, 48, "", "k"},
        {9, 15, 4, 0, 48, "", "k,2"},
        {3, 6, 4, 0, 48, "", "k,u"},
        // triplets and odd ticks
        {4, 4, 4, 0, 48, "", "u"},
        {8, 4, 4, 0, 48, "", "d"},
        {4, 8, 4, 0, 48, "", "ud"},
        {8, 8, 4, 0, 48, "", "d2"},
        {20, 16, 4, 0, 48, "", "d3"},
        {1, 2, 4, 0, 48, "", ""},
        // eighths count as beats; both halves of a two-bar bar count alike
        {6, 6, 8, 0, 36, "", "2"},
        {60, 12, 4, 1, 96, "", "2"},
    };
    // The cases have no names, so the streamed pos, lang and denominator identify which case
    // failed.
    for (const Fall& f : faelle)
        EXPECT_EQ(ZaehlSilbe(f.pos, f.lang, f.nenner, f.zweiTakte, f.laenge, silben(f.taZahl)),
                  QString::fromUtf8(f.silbe))
            << f.pos << "/" << f.lang << " in /" << f.nenner;
}

TEST(Zaehlsilbe, OddInputGivesAnAnswerWithoutFailing)
{
    // A two-bar bar of length 0 still gets an answer: an empty string.
    EXPECT_EQ(ZaehlSilbe(7, 5, 4, 1, 0, silben()), QString()); // two-bar bar of length 0
    // A position before the bar counts from beat 0.
    EXPECT_EQ(ZaehlSilbe(-12, 12, 4, 0, 48, silben()), QStringLiteral("0"));
    // A huge length is cut off. Eleven commas means twelve numbers at most.
    EXPECT_EQ(ZaehlSilbe(0, 1000000, 4, 0, 48, silben()).count(QLatin1Char(',')), 11); // at most 12 numbers
}

TEST(Zaehlsilbe, SyllablesComeFromTheSettingsOnEveryCall)
{
    QTemporaryDir tmp;
    // Points the settings at an empty temporary folder so the real settings file is not touched.
    // The last line of the test clears the override again.
    platform::setSettingsFolder(tmp.path());
    const QString datei = platform::settingsFile();
    platform::IniDatei::schreiben(datei, QStringLiteral("SpielfeldParameter"), QStringLiteral("Und"), QStringLiteral("und"));
    // No syllables are passed here, so ZaehlSilbe takes "Und" from section SpielfeldParameter. The
    // second write shows the key is read again on each call.
    EXPECT_EQ(ZaehlSilbe(6, 6, 4, 0, 48), QStringLiteral("und"));
    platform::IniDatei::schreiben(datei, QStringLiteral("SpielfeldParameter"), QStringLiteral("Und"), QStringLiteral("+"));
    EXPECT_EQ(ZaehlSilbe(6, 6, 4, 0, 48), QStringLiteral("+"));
    platform::setSettingsFolder(QString());
}

TEST(Notenabstaende, ThreeQuartersInTheNotationWidth)
{
    // The bar has 48 ticks with quarters at 0, 12 and 24, and its last quarter is empty. Each
    // quarter gap is 630, and the 24 ticks from 24 to the bar end at 48 get 660.
    const TaktDaten t = taktMit(48, {{0, 12}, {12, 12}, {24, 12}});
    NotenAbstandsListe l;
    NotenAbstaendeBerechnen(t, l, 0, 10000);
    EXPECT_EQ(l.eintraege(), eintraege({{0, 0}, {12, 630}, {24, 1260}, {48, 1920}}));
    // Only ticks that have an entry give a position. Tick 36 lies inside the last gap, so it gives
    // nullopt.
    EXPECT_EQ(NotenPositionSuchen(l, 12), 630);
    EXPECT_EQ(NotenPositionSuchen(l, 48), 1920);
    EXPECT_EQ(NotenPositionSuchen(l, 36), std::nullopt);

    // The exercise field's width leaves room enough for the full factor 1.5.
    NotenAbstaendeBerechnen(t, l, 0, 9000);
    EXPECT_EQ(l.eintraege(), eintraege({{0, 0}, {12, 630}, {24, 1260}, {48, 1920}}));
}

TEST(Notenabstaende, NarrowWidthScalesDown)
{
    // Scale (3000 - 1050) / (1272 + 50): 0, 625, 1251, 1876 before snapping to 30.
    NotenAbstandsListe l;
    // After snapping, 1251 becomes 1260 and 1876 becomes 1890. Only the bar end differs from the
    // wide case.
    NotenAbstaendeBerechnen(taktMit(48, {{0, 12}, {12, 12}, {24, 12}}), l, 0, 3000);
    EXPECT_EQ(l.eintraege(), eintraege({{0, 0}, {12, 630}, {24, 1260}, {48, 1890}}));
}

TEST(Notenabstaende, TwoBarBarGetsAMiddleEntryAndAShortGapBeforeIt)
{
    // Halves: the half note before the middle gets the gap of a quarter (12).
    NotenAbstandsListe l;
    NotenAbstaendeBerechnen(taktMit(96, {{0, 24}, {24, 24}, {48, 24}, {72, 24}}), l, 1, 10000);
    // The extra entry at tick 47 sits one tick before the middle. The gaps are 900, then 630 from
    // 24 to 47, then 360 to 48, then 900 and 900.
    EXPECT_EQ(l.eintraege(), eintraege({{0, 0}, {24, 900}, {47, 1530}, {48, 1890}, {72, 2790}, {96, 3690}}));

    // Not for a single picture note, and only with the two-bar flag.
    NotenAbstaendeBerechnen(taktMit(96, {{0, 96}}), l, 1, 10000);
    // A single whole note gives only the start and the bar end.
    EXPECT_EQ(l.anzahl(), 2);
    NotenAbstaendeBerechnen(taktMit(96, {{0, 48}, {48, 48}}), l, 0, 10000);
    // Without the flag, two halves give the entries 0, 48 and 96, with no entry at 47.
    EXPECT_EQ(l.anzahl(), 3);
}

TEST(Notenabstaende, OnlyPictureNotesUpToTheFirstEmptyNumberCount)
{
    TaktDaten t = taktMit(48, {{0, 12}, {12, 12}});
    // Ton and Balken elements are not picture notes, so slots 3 and 4 add nothing. Slot 6 comes
    // after empty slot 5, so it is never reached and the list is 0, 12, 48.
    t.Element[3] = bild(3, 24, 12, TaktElement::Ton);
    t.Element[4] = bild(4, 24, 24, TaktElement::Balken);
    t.Element[6] = bild(6, 36, 12); // behind the empty slot 5
    NotenAbstandsListe l;
    NotenAbstaendeBerechnen(t, l, 0, 10000);
    ASSERT_EQ(l.anzahl(), 3);
    EXPECT_EQ(l[2].tick, 48);
}

TEST(Notenabstaende, PositionSearchNeedsTwoEntries)
{
    NotenAbstandsListe l;
    // An empty list has nothing to look up.
    EXPECT_EQ(NotenPositionSuchen(l, 0), std::nullopt);
    NotenAbstaendeBerechnen(TaktDaten{}, l, 0, 10000); // no picture notes: only the bar end
    EXPECT_EQ(l.anzahl(), 1);
    EXPECT_EQ(NotenPositionSuchen(l, 0), std::nullopt);
}
