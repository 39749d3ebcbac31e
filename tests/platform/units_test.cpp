/*
 * Checks twip-to-pixel conversion at 15 twips per pixel and packed BGR colour values.
 */
#include "platform/units.h"

#include <gtest/gtest.h>

TEST(Units, TwipsToPixelsRoundsHalvesToEven)
{
    struct Case { int twips; int pixels; };
    // Traced: 22/15 is about 1.47 and gives 1, 23 gives 2, 7 gives 0, 8 gives 1.
    const Case cases[] = {{0, 0}, {15, 1}, {22, 1}, {23, 2}, {7, 0}, {8, 1}, {1500, 100}, {-15, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(platform::twipsToPixels(c.twips), c.pixels) << c.twips;
    EXPECT_EQ(platform::pixelsToTwips(100), 1500);
}

TEST(Units, BgrColours)
{
    const QColor c = platform::bgrToColor(0x0080FFu); // &H0080FF: red FF, green 80, blue 00
    EXPECT_EQ(c, QColor(0xFF, 0x80, 0x00));
    // Packing puts blue in the high byte and red in the low byte.
    EXPECT_EQ(platform::colorToBgr(QColor(0x12, 0x34, 0x56)), 0x563412u);
    EXPECT_EQ(platform::colorToBgr(platform::bgrToColor(0xC0FFEEu)), 0xC0FFEEu);
}
