#pragma once
// Placeholders for the windows of subsystems not built yet. Child windows are empty MDI
// children titled with the window's name that report their window number; every call is
// written to the log as "Platzhalter <window>.<call>".
#include "mainwindow/nachbarn.h"

#include <QPointer>

#include <functional>

class QMdiSubWindow;
class QWidget;

// An empty child window that reports `nummer` while it is active.
class PlatzhalterKind {
public:
    PlatzhalterKind(QString name, int nummer, NachbarUmgebung umgebung);
    // A window whose number follows its role.
    PlatzhalterKind(QString name, std::function<int()> nummer, NachbarUmgebung umgebung);
    ~PlatzhalterKind();
    void zeigen();
    void entladen();
    bool sichtbar() const;
    QMdiSubWindow* fenster() const { return m_fenster.data(); }
    void setTitel(const QString& titel);
    // Called when the child window has closed (not when the program ends).
    void setGeschlossen(std::function<void()> geschlossen) { m_geschlossen = std::move(geschlossen); }

private:
    QString m_name;
    std::function<int()> m_nummer;
    NachbarUmgebung m_umgebung;
    QPointer<QMdiSubWindow> m_fenster;
    std::function<void()> m_geschlossen;
    QPointer<QWidget> m_inhalt;
};

class PlatzhalterTakthersteller final : public TaktherstellerDienst {
public:
    explicit PlatzhalterTakthersteller(NachbarUmgebung umgebung);
    void zeigen() override;
    void reset_Click() override;
    void CmdLaden_Click(int kennung) override;
    void CmdSpeichern_Click() override;
    void entladen() override;
    PlatzhalterKind& kind() { return m_kind; }

private:
    PlatzhalterKind m_kind;
};

class PlatzhalterNotenPreview final : public NotenPreviewDienst {
public:
    explicit PlatzhalterNotenPreview(NachbarUmgebung umgebung);
    void zeigen() override;
    void ScreenMalen(int ab) override;
    void setCaption(const QString& titel) override;
    bool sichtbar() const override;
    void entladen() override;
    bool KennungListe(int position, int32_t kennung) override;
    bool IstOffen() const override;
    void SendeNachricht() override;
    PlatzhalterKind& kind() { return m_kind; }

private:
    PlatzhalterKind m_kind;
};

class PlatzhalterFrmParam final : public EinstellungenDienst {
public:
    explicit PlatzhalterFrmParam(NachbarUmgebung umgebung);
    void AlsKlassikStarten() override;
    void AlsAssistentStarten() override;
    void entladen() override;
    PlatzhalterKind& kind() { return m_kind; }

private:
    PlatzhalterKind m_kind;
};

class PlatzhalterDrumEditor final : public DrumEditorDienst {
public:
    explicit PlatzhalterDrumEditor(NachbarUmgebung umgebung);
    void ShowAls(bool alsBibliothek) override;
    void GridChange(int reset) override;
    void RhythmChange() override;
    void Save_Click() override;
    void MetroAn_Click() override;
    void Test_Click() override;
    void stop_Click() override;
    void entladen() override;

private:
    PlatzhalterKind m_kind;
};

// Shows an empty composer child; the picker returns no bar.
class PlatzhalterTaktsortierer final : public TaktsortiererDienst {
public:
    explicit PlatzhalterTaktsortierer(NachbarUmgebung umgebung);
    int ShowAsDir() override;
    void ShowAsSpiele() override;
    void ShowAsSammlungen() override;
    void SendeNachricht(const QString& extension) override;
    QString lblSpielname() const override { return QString(); }
    void Muell_Click() override;
    void BiblioMuell() override;
    void einfuegen_Click() override;
    void cmdAdd_Click() override;
    void speichern_Click() override;
    void SammlungSave_Click() override;
    void entladen() override;

private:
    NachbarUmgebung m_umgebung;
    int m_rolle = 4;
    PlatzhalterKind m_kind;
};

class PlatzhalterHighscore final : public HighscoreDienst {
public:
    // portsAuf: reopens the MIDI ports when the list closes.
    PlatzhalterHighscore(NachbarUmgebung umgebung, std::function<void()> portsAuf);
    void zeigen() override;
    void entladen() override;

private:
    PlatzhalterKind m_kind;
};

// Not in a class: no pupil role, ending always allowed.
class PlatzhalterNetzKom final : public NetzKomDienst {
public:
    void binden(AnEreignis an) override;
    int ArbeiteAls() const override { return 0; }
    bool EndeOK() const override { return true; }
    void LaeuftIn(const QString& programmKennung) override;
    void SendeVon(const QString& messageTyp, const QString& nachricht) override;
    void zeigen() override;
    void verstecken() override;
    void entladen() override;

    // Raises the window's `an` event (for tests of remote commands).
    void an(const QString& messageTyp, const QString& nachricht);

private:
    AnEreignis m_an;
};
