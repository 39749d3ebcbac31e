#pragma once
// Ties the toolbar routing, the current selection and the start commands to the main window:
// the toolbar's click goes through the router, the start, load and change-exercise menus are
// served here, as is "Audio In" with the microphone window, and the router's targets are the
// main window's neighbours (or their placeholders) and the exercise field window.
#include "mainwindow/aktuelleauswahl.h"
#include "mainwindow/befehlsrouter.h"
#include "mainwindow/spielstart.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class mdi;
class SpielformZugang;
class TSAudio;

class Werkzeugleistenanbindung : public QObject {
    Q_OBJECT
public:
    explicit Werkzeugleistenanbindung(mdi& fenster);
    ~Werkzeugleistenanbindung() override;

    AktuelleAuswahl& auswahl() { return *m_auswahl; }
    Spielstart& start() { return *m_start; }
    Befehlsrouter& router() { return *m_router; }

    // The toolbar's command after the main window handled the latching state; false when the
    // main window serves the index itself.
    bool befehlsweg(int index);
    // A menu command by control name; false when it is not one of those served here.
    bool menue(const QString& name);

    // The microphone window while it is loaded, else nullptr.
    TSAudio* mikrofon() const;

    // For tests: the answer of the name prompt and of the open dialog instead of the dialogs.
    void setNameFrage(std::function<QString(const QString&, const QString&)> frage);
    void setDateiDialog(std::function<QString()> dialog);
    // For tests: makes the microphone window (with its own recogniser and boxes).
    void setMikrofonFabrik(std::function<TSAudio*()> fabrik);

private:
    void AudioIn();

    class Ziele;
    struct Nachbarn;
    mdi& m_mdi;
    std::unique_ptr<Ziele> m_ziele;
    std::unique_ptr<Nachbarn> m_nachbarn;
    std::unique_ptr<AktuelleAuswahl> m_auswahl;
    std::unique_ptr<Spielstart> m_start;
    std::unique_ptr<Befehlsrouter> m_router;
    std::function<QString(const QString&, const QString&)> m_nameFrage;
    std::function<QString()> m_dateiDialog;
    std::function<TSAudio*()> m_mikrofonFabrik;
    QPointer<TSAudio> m_mikrofon;
};
