#pragma once
// Turns the activation changes and the closing of an MDI child into reports to the main window:
// gaining the active state reports TopIst(number), losing it reports TopWar(number); closing the
// active child loses the active state first, so a close reports as well.
// The number is asked for at each change, so a window that changes its role reports its current
// one. Hiding a child emits nothing in Qt: code that hides a child reports itself (melden...).
#include "mainwindow/fensterberichte.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QMdiSubWindow;

class FensterMelder : public QObject {
    Q_OBJECT
public:
    using Nummer = std::function<int()>;

    // The reporter lives as long as the sub-window (it is its child).
    FensterMelder(QMdiSubWindow* fenster, Fensterberichte& ziel, Nummer nummer);
    FensterMelder(QMdiSubWindow* fenster, Fensterberichte& ziel, int nummer);

    // Reports from now on go nowhere (the main window is closing).
    void trennen() { m_getrennt = true; }

    void meldeAktiv();
    void meldeInaktiv();

private:
    QMdiSubWindow* m_fenster;
    Fensterberichte& m_ziel;
    Nummer m_nummer;
    bool m_getrennt = false;
};
