/*
 * Implements the exercise field's main-window interface by passing each call on to the mdi window
 * it holds by reference. Only SymbolleisteAn adds a step of its own. The short notice is opened
 * directly as a Kurzbox and does not go through the window.
 */
#include "mainwindow/spielfeldanbindung.h"

#include "core/kurzbox.h"
#include "mainwindow/mdi.h"

#include <QToolButton>

void SpielfeldAnbindung::TopIst(int fensterNummer) { m_mdi.TopIst(fensterNummer); }
void SpielfeldAnbindung::TopWar(int fensterNummer) { m_mdi.TopWar(fensterNummer); }
void SpielfeldAnbindung::SymbolleisteAn()
{
    // A mode ended: nothing is listened to any more, so the listen button is drawn up again.
    m_mdi.setToolButtonStatus(8, 0);
    m_mdi.SymbolleisteAn();
}

void SpielfeldAnbindung::ToolButtonFreigeben(int knopf, bool frei)
{
    // The window is asked for the button by its number. When it has no such button, the call does
    // nothing.
    if (QToolButton* b = m_mdi.ToolButton(knopf))
        b->setEnabled(frei);
}

int SpielfeldAnbindung::ToolButtonStatus(int knopf) { return m_mdi.ToolButtonStatus(knopf); }
void SpielfeldAnbindung::setToolButtonStatus(int knopf, int status) { m_mdi.setToolButtonStatus(knopf, status); }
void SpielfeldAnbindung::setMetronomPeriode(int ms) { m_mdi.setMetronomPeriode(ms); }
QString SpielfeldAnbindung::AktSpielDatei() { return m_mdi.AktSpielDatei(); }
QString SpielfeldAnbindung::AktSpielListe() { return m_mdi.AktSpielListe(); }

void SpielfeldAnbindung::kurzbox(const QString& titel, const QString& text, int symbol, int sekunden)
{
    Kurzbox().start(titel, text, symbol, sekunden);
}
