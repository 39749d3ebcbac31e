/*
 * Converts twips to pixels at 15 per pixel, and &HBBGGRR integers to QColor.
 */
#include "platform/units.h"

#include "platform/vb.h"

namespace platform {

// 100 twips gives 6.67, rounded to 7 pixels.
int twipsToPixels(int twips) { return roundHalfEven(double(twips) / kTwipsPerPixel); }

int pixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

QColor bgrToColor(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

quint32 colorToBgr(const QColor& c)
{
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

} // namespace platform
