#pragma once
// The windows of later subsystems as the main window uses them. Each is a small interface; until
// its subsystem exists a placeholder stands in (platzhalternachbarn.h) that logs its calls as
// "Platzhalter <window>.<call>" and, for child windows, shows an empty child that reports its
// window number.
#include <QString>

#include <cstdint>
#include <functional>

class Fensterberichte;
class QMdiArea;

// The bar editor `Takthersteller` (window number 3).
class TaktherstellerDienst {
public:
    virtual ~TaktherstellerDienst() = default;
    virtual void zeigen() = 0;
    virtual void reset_Click() = 0;
    virtual void CmdLaden_Click(int kennung) = 0;
    virtual void CmdSpeichern_Click() = 0;
    virtual void entladen() = 0;
};

// The notation window `NotenPreview` (window number 6).
class NotenPreviewDienst {
public:
    virtual ~NotenPreviewDienst() = default;
    virtual void zeigen() = 0;
    virtual void ScreenMalen(int ab) = 0;
    virtual void setCaption(const QString& titel) = 0;
    virtual bool sichtbar() const = 0;
    virtual void entladen() = 0;
    // For the composer: its bar ids at positions 1 to n and a 0 after them (false when the
    // position is outside 0-100), and whether the window is loaded.
    virtual bool KennungListe(int position, int32_t kennung) = 0;
    virtual bool IstOffen() const = 0;
    // Redraws from the first bar and takes the composer's exercise name as caption.
    virtual void SendeNachricht() = 0;
};

// The drum-pattern editor `DrumEditor` (window number 1).
class DrumEditorDienst {
public:
    virtual ~DrumEditorDienst() = default;
    virtual void ShowAls(bool alsBibliothek) = 0;
    virtual void GridChange(int reset) = 0;
    virtual void RhythmChange() = 0;
    virtual void Save_Click() = 0;
    virtual void MetroAn_Click() = 0;
    virtual void Test_Click() = 0;
    virtual void stop_Click() = 0;
    virtual void entladen() = 0;
};

// The bar picker and composer `Taktsortierer` (window numbers 4 and 5; 99 while picking).
class TaktsortiererDienst {
public:
    virtual ~TaktsortiererDienst() = default;
    virtual int ShowAsDir() = 0;   // the chosen bar id, 0 when cancelled
    virtual void ShowAsSpiele() = 0;
    virtual void ShowAsSammlungen() = 0;
    virtual void SendeNachricht(const QString& extension) = 0;
    virtual QString lblSpielname() const = 0;
    virtual void Muell_Click() = 0;
    virtual void BiblioMuell() = 0;
    virtual void einfuegen_Click() = 0;
    virtual void cmdAdd_Click() = 0;
    virtual void speichern_Click() = 0;
    virtual void SammlungSave_Click() = 0;
    // Asked to close: it reports itself inactive and stays loaded.
    virtual void entladen() = 0;
};

// The high-score list `frmHighscore` (window number 8); it reopens the MIDI ports when it closes.
class HighscoreDienst {
public:
    virtual ~HighscoreDienst() = default;
    virtual void zeigen() = 0;
    virtual void entladen() = 0;
};

// The settings window `frmParam` (window number 99 while open).
class EinstellungenDienst {
public:
    virtual ~EinstellungenDienst() = default;
    virtual void AlsKlassikStarten() = 0;
    virtual void AlsAssistentStarten() = 0;
    virtual void entladen() = 0;
};

// The classroom network window `NetzKom`.
class NetzKomDienst {
public:
    using AnEreignis = std::function<void(const QString& messageTyp, const QString& nachricht)>;
    virtual ~NetzKomDienst() = default;
    // Binding loads the window and starts its mailbox polling; `an` receives its remote commands.
    virtual void binden(AnEreignis an) = 0;
    virtual int ArbeiteAls() const = 0;   // 0 none, 1/2 pupil, 4 teacher
    virtual bool EndeOK() const = 0;
    virtual void LaeuftIn(const QString& programmKennung) = 0;
    virtual void SendeVon(const QString& messageTyp, const QString& nachricht) = 0;
    virtual void zeigen() = 0;
    virtual void verstecken() = 0;
    // Unloading sends the station's leave messages.
    virtual void entladen() = 0;
};

// Where the child windows live and whom they report to.
struct NachbarUmgebung {
    QMdiArea* bereich = nullptr;
    Fensterberichte* berichte = nullptr;
};
