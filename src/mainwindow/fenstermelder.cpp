/*
 * Turns a sub-window's state changes into TopIst and TopWar reports, by comparing the WindowActive
 * flag before and after each change. The int constructor wraps its fixed number in a lambda, so
 * both forms share one path. After trennen, neither report is sent.
 */
#include "mainwindow/fenstermelder.h"

#include <QMdiSubWindow>

FensterMelder::FensterMelder(QMdiSubWindow* fenster, Fensterberichte& ziel, Nummer nummer)
    : QObject(fenster), m_fenster(fenster), m_ziel(ziel), m_nummer(std::move(nummer))
{
    connect(fenster, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates alt, Qt::WindowStates neu) {
                const bool war = alt.testFlag(Qt::WindowActive);
                const bool ist = neu.testFlag(Qt::WindowActive);
                if (ist && !war)
                    meldeAktiv();
                else if (war && !ist)
                    meldeInaktiv();
            });
}

FensterMelder::FensterMelder(QMdiSubWindow* fenster, Fensterberichte& ziel, int nummer)
    : FensterMelder(fenster, ziel, Nummer([nummer] { return nummer; }))
{
}

void FensterMelder::meldeAktiv()
{
    if (!m_getrennt)
        m_ziel.TopIst(m_nummer());
}

void FensterMelder::meldeInaktiv()
{
    if (!m_getrennt)
        m_ziel.TopWar(m_nummer());
}
