#pragma once
// Placeholders for the services Main() calls in subsystems that are not built yet. Each one
// writes "Platzhalter <service>.<call>" to the log; the main window placeholder is an empty
// frame with an MDI area. Each later subsystem replaces its placeholder.
#include "core/main_start.h"

#include <QPointer>

class QMainWindow;

class PlatzhalterStartHauptfenster final : public StartHauptfenster {
public:
    ~PlatzhalterStartHauptfenster() override;
    // Shows an empty frame; sets Spieleordner from [MdiParameter] Spielepfad as the main window does.
    void zeigen() override;
    void SchaltaufVersion(int modus) override;
    QWidget* fenster() override;
    QMdiArea* mdiBereich() override;

private:
    void anlegen();
    QPointer<QMainWindow> m_fenster;
    QPointer<QMdiArea> m_mdi;
};

class PlatzhalterMidi final : public StartMidi {
public:
    void laden() override;
    void MidiDeviceSetzen(QString& inDevice, QString& outDevice) override;
    void Midiport_Auf() override;
};

class PlatzhalterLokalisierung final : public StartLokalisierung {
public:
    void laden() override;
    void einrichten(int projectNummer, const QString& pfad, int withIndex) override;
    void TexteUebersetzen() override;
};

class PlatzhalterBilder final : public StartBilder {
public:
    void laden() override;
};

class PlatzhalterKomponist final : public StartKomponist {
public:
    void VerstecktLaden() override;
};

class PlatzhalterEinstellungen final : public StartEinstellungen {
public:
    void AlsAssistentStarten() override;
};

class PlatzhalterInfo final : public StartInfo {
public:
    void ShowAs(int seite) override;
};

class PlatzhalterNetzwerk final : public StartNetzwerk {
public:
    void MasterParameterHolen() override;
    void NetzwerkUpdate() override;
};

// One of each, as Main() uses them when nothing else is installed.
struct Platzhalter {
    PlatzhalterStartHauptfenster hauptfenster;
    PlatzhalterMidi midi;
    PlatzhalterLokalisierung lokalisierung;
    PlatzhalterBilder bilder;
    PlatzhalterKomponist komponist;
    PlatzhalterEinstellungen einstellungen;
    PlatzhalterInfo info;
    PlatzhalterNetzwerk netzwerk;
};
