#pragma once
// The enabling lists of the main window: which toolbar buttons and which tagged menus a window
// number enables. A list is a text of items "dd" or "dd-dd", each followed by a comma (the last
// comma may be missing); it is read exactly as the classic reader did, two characters at a time.
#include <QString>

#include <vector>

class FreigabeListe {
public:
    // The numbers a list names, in the order read (a range j < i names nothing).
    static std::vector<int> Nummern(const QString& liste);

    // The buttons list and the menus list of a window number (unlisted numbers: those of 0).
    static QString Knoepfe(int fenster);
    static QString Menues(int fenster);
};
