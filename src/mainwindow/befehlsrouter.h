#pragma once
// The toolbar's commands and the routing of the general ones (close, save, start, stop, next
// bar, listen, metronome, load, add, new, change exercise) to whichever child window is active.
// No widgets here: the windows are reached through the small interfaces below, so the routing
// table can be checked against recording stand-ins.
#include <QString>

#include <functional>

// The exercise field's commands as the main window gives them.
class SpielformBefehle {
public:
    virtual ~SpielformBefehle() = default;
    virtual void SpielMode() = 0;
    virtual void EinerVonVierMode() = 0;
    virtual void ShowAsVelo(int art) = 0;
    virtual void startknopf_Click() = 0;
    virtual void stopknopf_Click() = 0;
    virtual void Testen_Click() = 0;
    virtual void hoeren_Click() = 0;
    virtual void MetroKlick() = 0;
    virtual void cmdExit_Click() = 0;
    // Name of exercise n of the current collection ("" when none).
    virtual QString AlleSpieleNamen(int n) = 0;
};

// The drum editor (window number 1).
class DrumEditorBefehle {
public:
    virtual ~DrumEditorBefehle() = default;
    virtual void entladen() = 0;
    virtual void Save_Click() = 0;
    virtual void Test_Click() = 0;
    virtual void stop_Click() = 0;
    virtual void MetroAn_Click() = 0;
    virtual void GridChange(int raster) = 0;
    virtual void RhythmChange() = 0;
    virtual void Load_Click() = 0;
};

// The bar editor (window number 3).
class TaktherstellerBefehle {
public:
    virtual ~TaktherstellerBefehle() = default;
    virtual void entladen() = 0;
    virtual void CmdSpeichern_Click() = 0;
    virtual void reset_Click() = 0;
    virtual void CmdLaden_Click(int kennung) = 0;
};

// The exercise and collection composer (window numbers 4 and 5); closing hides it.
class TaktsortiererBefehle {
public:
    virtual ~TaktsortiererBefehle() = default;
    virtual void entladen() = 0;
    virtual void speichern_Click() = 0;
    virtual void SammlungSave_Click() = 0;
    virtual void einfuegen_Click() = 0;
    virtual void cmdAdd_Click() = 0;
    virtual void Muell_Click() = 0;
    virtual void BiblioMuell() = 0;
    virtual void cmdLoad_Click() = 0;
    virtual void Laden2() = 0;
    // The bar picker: the chosen bar id, 0 when cancelled.
    virtual int ShowAsDir() = 0;
    // A changed selection: the extension of the new name ("VLL", "VL1", ...).
    virtual void SendeNachricht(const QString& endung) = 0;
    // Caption of the composer's exercise name label.
    virtual QString lblSpielname() = 0;
};

// The notation window (window number 6).
class NotenPreviewBefehle {
public:
    virtual ~NotenPreviewBefehle() = default;
    virtual void zeigen() = 0;
    virtual void entladen() = 0;
    virtual void ScreenMalen(int ab) = 0;
    virtual void setCaption(const QString& titel) = 0;
};

// The high-score list (window number 8).
class HighscoreBefehle {
public:
    virtual ~HighscoreBefehle() = default;
    virtual void entladen() = 0;
};

// What the commands need of the main window itself.
class WerkzeugleisteZiel {
public:
    virtual ~WerkzeugleisteZiel() = default;
    virtual void knopfFreigeben(int knopf, bool frei) = 0;
    // Pressed state 0/1 of the latching buttons 8 and 9.
    virtual int knopfStatus(int knopf) = 0;
    virtual void setKnopfStatus(int knopf, int status) = 0;
    // Ends the program through the main window's own closing.
    virtual void hauptfensterEntladen() = 0;
    virtual void Midiport_Zu() = 0;
    virtual void Midiport_Auf() = 0;
    // The file chooser on the exercises folder; the chosen name or "" after a cancel.
    // art: 1 single exercises, 3 collections and single exercises.
    virtual QString spielwahl(int art, bool vorschau) = 0;
    virtual void JetztWirklichLaden(const QString& name) = 0;
    // The program's open dialog (exercises from any folder).
    virtual void SpielDateiOeffnen() = 0;
    virtual QString AktSpielDatei() = 0;
    // A command served elsewhere in the main window, by name ("drummer", "cloose",
    // "MidiPauseUmschalten", "TaktEditorOeffnen", "LektionErstellen", "param_anders", "hilfe",
    // "highscore").
    virtual void weitererBefehl(const QString& name) = 0;
    // Play mode and the start command (buttons 1 and 2).
    virtual void SpielmodusSetzen(int modus) = 0;
    virtual void LetztesSpielStarten() = 0;
};

struct BefehlsZiele {
    WerkzeugleisteZiel* hauptfenster = nullptr;
    SpielformBefehle* spielform = nullptr;
    DrumEditorBefehle* drumEditor = nullptr;
    TaktherstellerBefehle* takthersteller = nullptr;
    TaktsortiererBefehle* taktsortierer = nullptr;
    NotenPreviewBefehle* notenPreview = nullptr;
    HighscoreBefehle* highscore = nullptr;
};

class Befehlsrouter {
public:
    // aktivesFenster: the window number at the moment of a command.
    Befehlsrouter(BefehlsZiele ziele, std::function<int()> aktivesFenster);

    // The toolbar's click (also called by program code); indexes outside 0..23 do nothing.
    void ToolButton_Click(int index);
    // Button 8 or 9 was already toggled by the toolbar control itself: route only.
    void nachUmschalten(int index);

    void SchliessenBefehl();
    void SpeichernBefehl();
    void StartBefehl();
    void StopBefehl();
    void WeiterBefehl();
    void HoerenBefehl();
    void MetronomBefehl();
    void HinzufuegenBefehl();
    void NeuBefehl();
    void NotenBefehl();
    // Menu `wechselspiel`.
    void SpieleWechseln();
    // Toolbar button 10 and the notation window's load.
    void Load_Click();
    // Menu `laden`.
    void LadenMenue();

private:
    void befehl(int index);
    void waehlerOhneErgebnis();
    void waehlerDannOeffnen();

    BefehlsZiele m_z;
    std::function<int()> m_fenster;
};
