#pragma once
// Twips and &HBBGGRR colours of stored settings and layouts.
#include <QColor>

namespace platform {

constexpr int kTwipsPerPixel = 15;
int twipsToPixels(int twips); // rounded, halves to even
int pixelsToTwips(int pixels);

// &HBBGGRR (as stored in settings and tables) to a QColor and back.
QColor bgrToColor(quint32 bgr);
quint32 colorToBgr(const QColor& c);

} // namespace platform
