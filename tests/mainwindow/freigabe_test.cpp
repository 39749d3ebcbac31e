// Enabling lists and the enabling model without windows.
#include "mainwindow/freigabeliste.h"
#include "mainwindow/freigabemodell.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Fifteen menu tags. The model addresses menus by their index in this list, and freieTags maps
// those indices back to tags.
const QStringList kTags = {"100", "102", "103", "104", "105", "106", "107", "108",
                           "109", "110", "111", "120", "140", "160", "180"};

std::set<int> freieKnoepfe(const Freigabemodell& m)
{
    std::set<int> s;
    // Collects every enabled button from 0 to kKnoepfe - 1.
    for (int k = 0; k < Freigabemodell::kKnoepfe; ++k)
        if (m.knopfFrei(k))
            s.insert(k);
    return s;
}

std::set<int> freieTags(const Freigabemodell& m)
{
    std::set<int> s;
    for (int i = 0; i < m.menueZahl(); ++i)
        if (m.menueFrei(i))
            s.insert(m.menueTag(i).toInt());
    return s;
}

// Both ends are included; bis below von gives an empty set.
std::set<int> bereich(int von, int bis)
{
    std::set<int> s;
    for (int i = von; i <= bis; ++i)
        s.insert(i);
    return s;
}

std::set<int> vereint(std::initializer_list<std::set<int>> teile)
{
    std::set<int> s;
    for (const auto& t : teile)
        s.insert(t.begin(), t.end());
    return s;
}

struct Zeile {
    int fenster;
    std::set<int> knoepfe;
    std::set<int> tags;
};

} // namespace

TEST(FreigabeListe, ReadsItemsTwoCharactersAtATime)
{
    struct Fall {
        const char* liste;
        std::vector<int> nummern;
    };
    // Items are two characters long, with "a-b" an inclusive range; a trailing comma is accepted,
    // and an empty list gives no numbers.
    const Fall faelle[] = {
        {"", {}},
        {"00", {0}},
        {"00,", {0}},
        {"00-03,11,", {0, 1, 2, 3, 11}},
        {"05-03,07", {7}},                 // a range downwards names nothing
        {"01-03,10,13-23,", {1, 2, 3, 10, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}},
        {"00,09,20", {0, 9, 20}},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(FreigabeListe::Nummern(QString::fromLatin1(f.liste)), f.nummern) << f.liste;
}

TEST(Freigabemodell, EveryWindowNumberEnablesItsLists)
{
    // Window 0, and every number not listed separately below, enables these buttons and menus.
    const std::set<int> null = vereint({{1, 2, 3, 10}, bereich(13, 23)});
    const std::set<int> nullMenues = {100, 102, 103, 106, 107, 108, 109, 110, 111, 120, 140, 160, 180};
    // 99 disables everything, while 10, 98, 100 and -1 behave exactly like 0.
    const Zeile tabelle[] = {
        {1, {0, 4, 5, 6, 9, 10, 12, 18}, {100, 102, 103, 105, 111}},
        {2, {0, 5, 6, 7, 8, 9, 20}, {100, 111}},
        {3, vereint({bereich(0, 4), {10, 12}, bereich(16, 20)}), {100, 103, 104, 111, 120, 140, 160, 180}},
        {4, vereint({bereich(0, 4), {10, 12, 15}, bereich(17, 20)}), {100, 102, 103, 105, 111, 120, 140, 160, 180}},
        {5, vereint({bereich(0, 4), {10, 11, 12, 15}, bereich(17, 20)}), {100, 102, 103, 105, 111, 120, 140, 160, 180}},
        {6, vereint({bereich(0, 3), {10, 12, 15}, bereich(17, 20)}), {100, 102, 103, 111, 120, 140, 160, 180}},
        {7, {0, 9, 20}, {100, 111}},
        {8, {0}, {100, 111}},
        {9, {0}, {100, 111}},
        {99, {}, {}},
        {0, null, nullMenues},
        {10, null, nullMenues},
        {98, null, nullMenues},
        {100, null, nullMenues},
        {-1, null, nullMenues},
    };
    for (const Zeile& z : tabelle) {
        Freigabemodell m(kTags, {}, {});
        // Start from the opposite state so that every entry must be set by the report.
        m.TopIst(z.fenster == 99 ? 0 : 99);
        m.TopIst(z.fenster);
        EXPECT_EQ(m.AktivesFenster(), z.fenster);
        EXPECT_EQ(freieKnoepfe(m), z.knoepfe) << "window " << z.fenster;
        EXPECT_EQ(freieTags(m), z.tags) << "window " << z.fenster;
    }
}

TEST(Freigabemodell, TopWarFallsBackOnlyForTheActiveNumber)
{
    Freigabemodell m(kTags, {}, {});
    m.TopIst(2);
    // TopWar for a number that is not active returns false and leaves the state unchanged.
    EXPECT_FALSE(m.TopWar(3));
    EXPECT_EQ(m.AktivesFenster(), 2);
    EXPECT_EQ(freieKnoepfe(m), (std::set<int>{0, 5, 6, 7, 8, 9, 20}));
    EXPECT_TRUE(m.TopWar(2));
    // Ending the active window resets the model to the window 0 state.
    EXPECT_EQ(m.AktivesFenster(), 0);
    EXPECT_EQ(freieKnoepfe(m), vereint({{1, 2, 3, 10}, bereich(13, 23)}));
}

TEST(Freigabemodell, TranslateSectionOverridesTooltipsAndCaptionsOfEnabledItems)
{
    // [Translate 2] 5=40001, 6=0, 7=text; [Translate 0] 103=10058, 4=30191 (button 4 is off in 0).
    const std::map<std::pair<QString, QString>, int> ini = {
        {{"Translate 2", "5"}, 40001}, {{"Translate 2", "6"}, 0},     {{"Translate 2", "7"}, 0},
        {{"Translate 0", "103"}, 10058}, {{"Translate 0", "4"}, 30191},
    };
    Freigabemodell m(
        kTags,
        [&](const QString& s, const QString& k) {
            const auto it = ini.find({s, k});
            // Absent keys read as 0, and 0 leaves a caption empty, as buttons 6 and 7 show.
            return it == ini.end() ? 0 : it->second;
        },
        [](int n) { return QStringLiteral("T%1").arg(n); });

    m.TopIst(2);
    EXPECT_EQ(m.knopfText(5), "T40001");
    EXPECT_EQ(m.knopfText(6), "");
    EXPECT_EQ(m.knopfText(7), "");
    m.TopIst(0);
    // Button 5 is not enabled for window 0, and the Translate 2 values no longer apply after the
    // switch.
    EXPECT_EQ(m.knopfText(5), "");
    EXPECT_EQ(m.knopfText(4), "");   // button 4 is not enabled for window 0
    // menueText takes a list index, not a tag; "103" is at index 2, and its Translate 0 entry
    // 10058 gives "T10058".
    const int laden = static_cast<int>(kTags.indexOf("103"));
    EXPECT_EQ(m.menueText(laden), "T10058");
}
