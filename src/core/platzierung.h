#pragma once
// Placement of windows while they load. The rules work in twips (15 per pixel); the widget
// forms convert from and to pixels.
#include <QPoint>
#include <QPointF>

class QWidget;

// Child in the client area of its parent: ((inner width - width) / 2, (inner height - height) / 2),
// whole numbers with halves to even, negative values set to 0.
QPoint InFormZentrierenTwips(int innenBreite, int innenHoehe, int breite, int hoehe);
// Window on the screen: ((screen width - width) / 2, ...), not rounded, not limited.
QPointF FormZentrierenTwips(int schirmBreite, int schirmHoehe, int breite, int hoehe);
// Window over its owner: (left + (owner width - width) / 2, top + (owner height - height) / 2),
// whole numbers with halves to even, negative values set to 0.
QPoint UeberFormZentrierenTwips(int links, int oben, int besitzerBreite, int besitzerHoehe,
                                int breite, int hoehe);

// Widget forms. A QMainWindow parent offers its central widget's area (for an MDI area, its
// viewport); a null parent or owner leaves the window where it is.
void InFormZentrieren(QWidget* parent, QWidget* kind);
void FormZentrieren(QWidget* fenster);
void UeberFormZentrieren(QWidget* besitzer, QWidget* fenster);
