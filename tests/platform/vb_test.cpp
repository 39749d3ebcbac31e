/*
 * Pins the number and text helpers: val parsing, half-to-even rounding, flooring, number-to-text
 * with a sign blank, comma-and-line item splitting, and blank-only trimming.
 */
#include "platform/vb.h"

#include <gtest/gtest.h>

TEST(Vb, Val)
{
    struct Case { const char* text; double value; };
    // Blanks and tabs are skipped even between digits ("1 2" gives 12, "- 3" gives -3), and
    // parsing stops at any other character ("3,5" gives 3). "&H" and "&O" read hex and octal, with
    // "&HFFFF" signed at 16 bits and "&H8000000F" at 32 bits. "&X" gives 0.
    const Case cases[] = {
        {"", 0}, {"abc", 0}, {"7", 7}, {" 7", 7}, {"1 2", 12}, {" -3.5x", -3.5}, {"\t42\t", 42},
        {"2.5", 2.5}, {".5", 0.5}, {"1.2.3", 1.2}, {"+4", 4}, {"- 3", -3}, {"12abc", 12},
        {"= 1", 0}, {"3,5", 3}, {"&HFF", 255}, {"&hff00ff", 16711935}, {"&HFFFF", -1},
        {"&H8000000F", -2147483633.0}, {"&O17", 15}, {"&X1", 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(platform::val(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(Vb, RoundHalfEvenAndInt)
{
    struct Case { double v; int round; int floor; };
    // Exact halves round to even (2.5 gives 2, 3.5 gives 4, -2.5 gives -2), while vbInt floors
    // (-0.4 gives -1). Both clamp to the int range at ±1e12.
    const Case cases[] = {
        {2.5, 2, 2}, {3.5, 4, 3}, {-2.5, -2, -3}, {0.5, 0, 0}, {1.49, 1, 1}, {-0.4, 0, -1},
        {7, 7, 7}, {1e12, 2147483647, 2147483647}, {-1e12, -2147483647 - 1, -2147483647 - 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::roundHalfEven(c.v), c.round) << c.v;
        EXPECT_EQ(platform::vbInt(c.v), c.floor) << c.v;
    }
}

TEST(Vb, StrNumberWritesALeadingBlankForNonNegativeNumbers)
{
    struct Case { double v; const char* text; };
    // Non-negative numbers get a leading blank, and 0.5 loses its leading zero.
    const Case cases[] = {{7, " 7"}, {-7, "-7"}, {0, " 0"}, {2.5, " 2.5"}, {-2.5, "-2.5"},
                          {0.5, " .5"}, {1234567, " 1234567"}};
    for (const Case& c : cases)
        EXPECT_EQ(platform::strNumber(c.v), QLatin1String(c.text)) << c.v;
}

TEST(Vb, ReadItems)
{
    struct Case { const char* text; QStringList items; };
    // Items split at commas and line ends and lose their blanks. A quoted item keeps its comma,
    // and text after the closing quote is dropped up to the next comma. An empty line gives an
    // empty item; empty text gives no items.
    const Case cases[] = {
        {"a,b\r\nc", {"a", "b", "c"}},
        {"  x=1, y=2\n[A]\n", {"x=1", "y=2", "[A]"}},
        {"\"a,b\",c", {"a,b", "c"}},
        {"\"q\"rest,next", {"q", "next"}},
        {"one\r\n\r\ntwo", {"one", "", "two"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::readItems(QString::fromUtf8(c.text)), c.items) << c.text;
    // The second argument caps the number of items returned.
    EXPECT_EQ(platform::readItems(QStringLiteral("a,b,c,d"), 2), (QStringList{"a", "b"}));
}

TEST(Vb, TrimBlanksKeepsTabs)
{
    // Only spaces are trimmed; the tab stays.
    EXPECT_EQ(platform::trimBlanks(QStringLiteral("  abc \t ")), QStringLiteral("abc \t"));
    EXPECT_EQ(platform::trimBlanks(QStringLiteral("   ")), QString());
}
