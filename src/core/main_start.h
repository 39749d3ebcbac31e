#pragma once
// The start procedure Main() and the services it calls in subsystems built on top of the core.
// Each service is a small interface; until its subsystem exists a placeholder stands in that
// logs its calls (core/placeholders.h). The executable installs the real ones before Main().
#include <QList>
#include <QString>

class QMdiArea;
class QWidget;
class EntpackerFragen;

// The main window `mdi`.
class StartHauptfenster {
public:
    virtual ~StartHauptfenster() = default;
    // Shows the main window; its loading reads [MdiParameter] and sets Spieleordner.
    virtual void zeigen() = 0;
    virtual void SchaltaufVersion(int modus) = 0;
    // The window and its MDI area (parents of notices and dialogs); may be null.
    virtual QWidget* fenster() = 0;
    virtual QMdiArea* mdiBereich() = 0;
};

// The MIDI layer `MidiDienst`.
class StartMidi {
public:
    virtual ~StartMidi() = default;
    virtual void laden() = 0;   // creates the layer; it enumerates the devices
    virtual void MidiDeviceSetzen(QString& inDevice, QString& outDevice) = 0;
    virtual void Midiport_Auf() = 0;
    // False when what is played goes nowhere (the built-in synthesiser found no audio device).
    virtual bool tonAusgabe() { return true; }
};

// The localisation object `t_call`.
class StartLokalisierung {
public:
    virtual ~StartLokalisierung() = default;
    virtual void laden() = 0;   // creates the object (and makes the core's texts use it)
    // ProjectNummer, Pfad, Neu_laden, WithIndex in this order.
    virtual void einrichten(int projectNummer, const QString& pfad, int withIndex) = 0;
    virtual void TexteUebersetzen() = 0;
};

// The hidden picture cache window `Bilder`.
class StartBilder {
public:
    virtual ~StartBilder() = default;
    virtual void laden() = 0;
};

// The exercise composer `Taktsortierer`.
class StartKomponist {
public:
    virtual ~StartKomponist() = default;
    virtual void VerstecktLaden() = 0;
};

// The settings window `frmParam`.
class StartEinstellungen {
public:
    virtual ~StartEinstellungen() = default;
    virtual void AlsAssistentStarten() = 0;
};

// The information window `Autor`.
class StartInfo {
public:
    virtual ~StartInfo() = default;
    virtual void ShowAs(int seite) = 0;
};

// Classroom settings import and the program update check.
class StartNetzwerk {
public:
    virtual ~StartNetzwerk() = default;
    virtual void MasterParameterHolen() = 0;
    virtual void NetzwerkUpdate() = 0;
};

// A short notice (kurzbox) the start-up leaves for the user.
struct StartHinweis {
    QString titel;
    QString text;
    int symbol = 0;
    int sekunden = 5;
};

// A message box with an OK button only; short notices.
class StartMeldung {
public:
    virtual ~StartMeldung() = default;
    virtual void meldung(const QString& text, const QString& titel) = 0;
    // Shows the notices one after the other in the short-notice window, each for its seconds.
    virtual void hinweise(const QList<StartHinweis>& liste);
};

// Services used by Main(); a null entry uses its placeholder (message boxes for meldung).
struct StartDienste {
    StartHauptfenster* hauptfenster = nullptr;
    StartMidi* midi = nullptr;
    StartLokalisierung* lokalisierung = nullptr;
    StartBilder* bilder = nullptr;
    StartKomponist* komponist = nullptr;
    StartEinstellungen* einstellungen = nullptr;
    StartInfo* info = nullptr;
    StartNetzwerk* netzwerk = nullptr;
    StartMeldung* meldung = nullptr;
    EntpackerFragen* entpackerFragen = nullptr;   // the replace question while unpacking
    bool splashZeigen = true;
    QString programmVersion;                      // "major.minor.revision"
};

void setStartDienste(const StartDienste& dienste);
StartDienste& startDienste();

// The main window of this run (after step 15), for notices and dialogs; may be null.
QWidget* Hauptfenster();
QMdiArea* HauptfensterMdi();

// The start procedure: seeds the program folder, then runs the start-up steps in order.
void Main();
