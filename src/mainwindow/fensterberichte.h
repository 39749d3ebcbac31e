#pragma once
// What a child window tells the main window about itself: its window number became active
// (TopIst) or stopped being active (TopWar). Numbers: 0 none, 1 drum editor, 2 exercise field in
// an exercise, 3 bar editor, 4/5 composer, 6 notation, 7 exercise field otherwise, 8 high
// scores, 9 calibration or velocity trainer, 99 all commands off.
class Fensterberichte {
public:
    virtual ~Fensterberichte() = default;
    virtual void TopIst(int fenster) = 0;
    virtual void TopWar(int fenster) = 0;
};
