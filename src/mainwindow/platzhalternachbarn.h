#pragma once
// Placeholders for the windows of subsystems not built yet. Child windows are empty MDI
// children titled with the window's name that report their window number; every call is
// written to the log as "Platzhalter <window>.<call>".
#include "mainwindow/nachbarn.h"

#include <QPointer>

class QMdiSubWindow;

// An empty child window that reports `nummer` while it is active.
class PlatzhalterKind {
public:
    PlatzhalterKind(QString name, int nummer, NachbarUmgebung umgebung);
    ~PlatzhalterKind();
    void zeigen();
    void entladen();
    bool sichtbar() const;
    QMdiSubWindow* fenster() const { return m_fenster.data(); }
    void setTitel(const QString& titel);

private:
    QString m_name;
    int m_nummer;
    NachbarUmgebung m_umgebung;
    QPointer<QMdiSubWindow> m_fenster;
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
