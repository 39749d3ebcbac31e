#pragma once
// The exercise field's link to the main window: reports, toolbar states and the selection go
// to the one main window.
#include "exercise/spielfeldschnittstellen.h"

class mdi;

class SpielfeldAnbindung final : public SpielfeldHauptfenster {
public:
    explicit SpielfeldAnbindung(mdi& fenster) : m_mdi(fenster) {}
    void TopIst(int fensterNummer) override;
    void TopWar(int fensterNummer) override;
    void SymbolleisteAn() override;
    void ToolButtonFreigeben(int knopf, bool frei) override;
    int ToolButtonStatus(int knopf) override;
    void setToolButtonStatus(int knopf, int status) override;
    void setMetronomPeriode(int ms) override;
    QString AktSpielDatei() override;
    QString AktSpielListe() override;
    void kurzbox(const QString& titel, const QString& text, int symbol, int sekunden) override;

private:
    mdi& m_mdi;
};
