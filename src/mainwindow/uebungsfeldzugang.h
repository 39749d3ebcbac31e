#pragma once
// The exercise field as the main window reaches it: the two forwards of MIDI events and the
// close command. SpielformZugang is the program's one exercise field window (Spielform), made
// on first use inside the MDI area; until it exists there is no exercise to take the events,
// and they are dropped as the field itself would ignore them.
#include "exercise/spielfeld.h"
#include "midi/midiclaas.h"

#include <QPointer>

#include <functional>
#include <memory>

class QMdiArea;
class QMdiSubWindow;
class Spielform;
class TSAudio;

class UebungsfeldZugang {
public:
    virtual ~UebungsfeldZugang() = default;
    // A received note: channel, note, velocity and when it arrived.
    virtual void MidiSchuss(int kanal, int note, int velocity, MidiZeit ankunft) = 0;
    // A bar-position tag played by the output queue, unchanged.
    virtual void Message(int tag, MidiZeit gespielt) = 0;
    virtual void cmdExit_Click() = 0;
    // The program ends: the field may close for good.
    virtual void programmEndet() = 0;
};

class SpielformZugang final : public UebungsfeldZugang {
public:
    using BeschreibungsBox = std::function<QString(const QString&)>;
    // bereich: where the window lives; dienste: the field's services (the main window's link in
    // `hauptfenster`), asked for when the window is made; box: shows an exercise's description
    // (unset: the program's text box).
    SpielformZugang(QMdiArea* bereich, std::function<Spielfeld::Dienste()> dienste, BeschreibungsBox box = {});
    ~SpielformZugang() override;

    // The window, made now when it does not exist yet.
    Spielform& spielform();
    // The window when it exists, else nullptr.
    Spielform* vorhanden() const;

    // The microphone window's notes go to the field, now when it exists and else once it is made.
    void mikrofonAnschliessen(TSAudio& mikrofon);

    void MidiSchuss(int kanal, int note, int velocity, MidiZeit ankunft) override;
    void Message(int tag, MidiZeit gespielt) override;
    void cmdExit_Click() override;
    void programmEndet() override;

private:
    QMdiArea* m_bereich;
    std::function<Spielfeld::Dienste()> m_dienste;
    BeschreibungsBox m_box;
    QPointer<Spielform> m_form;
    QPointer<QMdiSubWindow> m_fenster;
    QPointer<TSAudio> m_mikrofon;
};
