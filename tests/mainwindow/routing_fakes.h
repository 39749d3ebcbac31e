/*
 * Every struct implements one command interface of the router by appending a word to a single
 * shared Aufzeichnung, so a test reads the order of calls across all targets from one string.
 * RoutingStand owns all the fakes and builds the router last, giving it the targets and a lambda
 * that returns the current window number from its fenster field. Tests set fenster, send a command
 * to router and compare a.text().
 */
#pragma once
// Recording stand-ins for every window the toolbar commands reach: each call appends one word
// to a shared log.
#include "mainwindow/befehlsrouter.h"

#include <QString>
#include <QStringList>

#include <map>

struct Aufzeichnung {
    QStringList log;
    void operator()(const QString& s) { log << s; }
    // For example, the log {"zu", "auf"} gives "zu auf".
    QString text() const { return log.join(QLatin1Char(' ')); }
};

struct AufzeichnendeSpielform final : SpielformBefehle {
    explicit AufzeichnendeSpielform(Aufzeichnung& a) : r(a) {}
    Aufzeichnung& r;
    std::map<int, QString> namen;
    void SpielMode() override { r("SpielMode"); }
    void EinerVonVierMode() override { r("EinerVonVierMode"); }
    void ShowAsVelo(int art) override { r(QStringLiteral("ShowAsVelo(%1)").arg(art)); }
    void startknopf_Click() override { r("startknopf"); }
    void stopknopf_Click() override { r("stopknopf"); }
    void Testen_Click() override { r("Testen"); }
    void hoeren_Click() override { r("hoeren"); }
    void MetroKlick() override { r("MetroKlick"); }
    void cmdExit_Click() override { r("cmdExit"); }
    // An unknown number gives an empty string.
    QString AlleSpieleNamen(int n) override
    {
        auto it = namen.find(n);
        return it == namen.end() ? QString() : it->second;
    }
};

struct AufzeichnenderDrumEditor final : DrumEditorBefehle {
    explicit AufzeichnenderDrumEditor(Aufzeichnung& a) : r(a) {}
    Aufzeichnung& r;
    void entladen() override { r("drum.entladen"); }
    void Save_Click() override { r("drum.Save"); }
    void Test_Click() override { r("drum.Test"); }
    void stop_Click() override { r("drum.stop"); }
    void MetroAn_Click() override { r("drum.MetroAn"); }
    void GridChange(int raster) override { r(QStringLiteral("drum.GridChange(%1)").arg(raster)); }
    void RhythmChange() override { r("drum.RhythmChange"); }
    void Load_Click() override { r("drum.Load"); }
};

struct AufzeichnenderTakthersteller final : TaktherstellerBefehle {
    explicit AufzeichnenderTakthersteller(Aufzeichnung& a) : r(a) {}
    Aufzeichnung& r;
    void entladen() override { r("takt.entladen"); }
    void CmdSpeichern_Click() override { r("takt.Speichern"); }
    void reset_Click() override { r("takt.reset"); }
    void CmdLaden_Click(int kennung) override { r(QStringLiteral("takt.Laden(%1)").arg(kennung)); }
};

struct AufzeichnenderTaktsortierer final : TaktsortiererBefehle {
    explicit AufzeichnenderTaktsortierer(Aufzeichnung& a) : r(a) {}
    Aufzeichnung& r;
    QString spielname = QStringLiteral("Walzer.VL1");
    void entladen() override { r("sort.entladen"); }
    void speichern_Click() override { r("sort.speichern"); }
    void SammlungSave_Click() override { r("sort.SammlungSave"); }
    void einfuegen_Click() override { r("sort.einfuegen"); }
    void cmdAdd_Click() override { r("sort.cmdAdd"); }
    void Muell_Click() override { r("sort.Muell"); }
    void BiblioMuell() override { r("sort.BiblioMuell"); }
    void cmdLoad_Click() override { r("sort.cmdLoad"); }
    void Laden2() override { r("sort.Laden2"); }
    // Logs the call and always returns 7, so a test can follow that fixed number through the
    // router.
    int ShowAsDir() override
    {
        r("sort.ShowAsDir");
        return 7;
    }
    void SendeNachricht(const QString& endung) override { r(QStringLiteral("sort.SendeNachricht(%1)").arg(endung)); }
    QString lblSpielname() override { return spielname; }
};

struct AufzeichnendeNoten final : NotenPreviewBefehle {
    explicit AufzeichnendeNoten(Aufzeichnung& a) : r(a) {}
    Aufzeichnung& r;
    void zeigen() override { r("noten.zeigen"); }
    void entladen() override { r("noten.entladen"); }
    void ScreenMalen(int ab) override { r(QStringLiteral("noten.ScreenMalen(%1)").arg(ab)); }
    void setCaption(const QString& titel) override { r(QStringLiteral("noten.Caption(%1)").arg(titel)); }
};

struct AufzeichnendeHighscore final : HighscoreBefehle {
    explicit AufzeichnendeHighscore(Aufzeichnung& a) : r(a) {}
    Aufzeichnung& r;
    void entladen() override { r("high.entladen"); }
};

struct AufzeichnendesHauptfenster final : WerkzeugleisteZiel {
    explicit AufzeichnendesHauptfenster(Aufzeichnung& a) : r(a) {}
    Aufzeichnung& r;
    // Both arrays are indexed by button number, 0 to 23.
    int status[24] = {};
    bool frei[24] = {};
    QString wahl = QStringLiteral("Gewaehlt.VL1");
    void knopfFreigeben(int knopf, bool f) override
    {
        frei[knopf] = f;
        r(QStringLiteral("frei(%1,%2)").arg(knopf).arg(f ? 1 : 0));
    }
    // Reading does not log, so only changes show up in the record.
    int knopfStatus(int knopf) override { return status[knopf]; }
    void setKnopfStatus(int knopf, int s) override
    {
        status[knopf] = s;
        r(QStringLiteral("status(%1,%2)").arg(knopf).arg(s));
    }
    void hauptfensterEntladen() override { r("mdi.entladen"); }
    void Midiport_Zu() override { r("zu"); }
    void Midiport_Auf() override { r("auf"); }
    // Logs the arguments, with the flag as 0 or 1, and returns wahl, which a test may change
    // before routing.
    QString spielwahl(int art, bool vorschau) override
    {
        r(QStringLiteral("spielwahl(%1,%2)").arg(art).arg(vorschau ? 1 : 0));
        return wahl;
    }
    void JetztWirklichLaden(const QString& name) override { r(QStringLiteral("JetztWirklichLaden(%1)").arg(name)); }
    void SpielDateiOeffnen() override { r("oeffnen"); }
    QString AktSpielDatei() override { return QStringLiteral("Akt.VL1"); }
    void weitererBefehl(const QString& name) override { r(QStringLiteral("menue(%1)").arg(name)); }
    void SpielmodusSetzen(int modus) override { r(QStringLiteral("Spielmodus(%1)").arg(modus)); }
    void LetztesSpielStarten() override { r("LetztesSpielStarten"); }
};

struct RoutingStand {
    Aufzeichnung a;
    AufzeichnendeSpielform spielform{a};
    AufzeichnenderDrumEditor drum{a};
    AufzeichnenderTakthersteller takt{a};
    AufzeichnenderTaktsortierer sort{a};
    AufzeichnendeNoten noten{a};
    AufzeichnendeHighscore high{a};
    AufzeichnendesHauptfenster haupt{a};
    int fenster = 0;
    // Declared last so that every target is built before the router; the lambda reads fenster at
    // each call, so changes made after construction still count.
    Befehlsrouter router{BefehlsZiele{&haupt, &spielform, &drum, &takt, &sort, &noten, &high}, [this] { return fenster; }};
};
