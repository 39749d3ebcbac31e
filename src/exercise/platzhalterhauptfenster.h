#pragma once
// Placeholder for the main window until it exists: answers the field's questions from its own
// small state and logs every call (and keeps the calls for tests).
#include "exercise/spielfeldschnittstellen.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class PlatzhalterHauptfenster : public SpielfeldHauptfenster {
public:
    using Protokoll = std::function<void(const QString&, int)>;
    explicit PlatzhalterHauptfenster(Protokoll protokoll = {});

    void TopIst(int fensterNummer) override;
    void TopWar(int fensterNummer) override;
    void SymbolleisteAn() override;
    void ToolButtonFreigeben(int knopf, bool frei) override;
    int ToolButtonStatus(int knopf) override;
    void setToolButtonStatus(int knopf, int status) override;
    void setMetronomPeriode(int ms) override;
    QString AktSpielDatei() override { return m_spielDatei; }
    QString AktSpielListe() override { return m_spielListe; }
    void kurzbox(const QString& titel, const QString& text, int symbol, int sekunden) override;

    void setAktSpielDatei(const QString& datei) { m_spielDatei = datei; }
    void setAktSpielListe(const QString& liste) { m_spielListe = liste; }
    int AktivesFenster() const { return m_aktiv; }
    int metronomPeriode() const { return m_periode; }
    bool freigegeben(int knopf) const;
    // Every call as one line, "TopIst 2", "kurzbox <title>|<text>", ...
    const QStringList& aufrufe() const { return m_aufrufe; }

private:
    void merken(const QString& zeile);

    Protokoll m_protokoll;
    QString m_spielDatei;
    QString m_spielListe;
    int m_aktiv = 0;
    int m_periode = 0;
    std::array<int, 24> m_status{};
    std::array<bool, 24> m_frei{};
    QStringList m_aufrufe;
};
