#pragma once
// The exercise field window `Spielform` (caption "Spielfeld"): a thin window around the engine
// `Spielfeld`. It shows the notation picture, the result boxes and the tempo-stretch bar,
// forwards the toolbar commands and the MIDI layer's tags to the engine, reports its activation
// to the main window by mode and hides instead of closing.
//
// Hits: every key of the window and its controls (classic key codes, auto-repeat kept apart),
// MIDI notes forwarded by the main window and the microphone window's notes go to the engine's
// hit entry with their arrival times; the hit markers of the pass model are drawn on the notation
// picture. Bar choice and the end window plug into the engine through SpielfeldStufen.
#include "exercise/spielfeld.h"
#include "exercise/spielfeldschnittstellen.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class NotationView;
class TSAudio;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QScrollBar;
class Spielende;
class SpielendeAnbindung;
class NotationStufen;

class Spielform : public QWidget, public SpielfeldAnzeige {
    Q_OBJECT
public:
    // Services the window does not own; missing ones (nullptr) are the program's own: the clock
    // object, the wall clock, a random generator, the MIDI layer, the core settings and files,
    // and a placeholder main window that logs its calls. anzeige and einsertimer are the
    // window's own.
    explicit Spielform(const Spielfeld::Dienste& dienste = {}, QWidget* parent = nullptr);
    ~Spielform() override;

    Spielfeld& feld() { return *m_feld; }
    // `Spielerqualität` of the exercise played.
    int Spielerqualitaet() const;
    // The end window and its stages (nullptr when the caller brought its own stages). In an MDI
    // area the end window is a child window of the same area, centred in it.
    SpielendeAnbindung* abschluss() { return m_abschluss.get(); }
    Spielende* spielende();
    QMdiSubWindow* spielendeFenster() const;
    NotationView& notation() { return *m_notation; }

    // The window lives in an MDI sub-window: its activation changes are reported from there.
    void anMdiFensterBinden(QMdiSubWindow* fenster);
    // True while the program itself closes: then the window may really close.
    void setProgrammEndet(bool ja) { m_programmEndet = ja; }

    // Keys for the hit entry (virtual key code, down or up, auto-repeat); unset: ignored.
    using TastenHaken = std::function<void(QKeyEvent* ereignis, bool gedrueckt)>;
    void setTastenHaken(TastenHaken haken) { m_tasten = std::move(haken); }
    // The description box (modal text editor); unset: the description is not shown.
    void setBeschreibungsBox(std::function<QString(const QString&)> box) { m_beschreibung = std::move(box); }

    // --- commands of the main window -------------------------------------------------------------
    void SpielMode();
    void cmdExit_Click() { m_feld->cmdExit_Click(); }
    void startknopf_Click() { m_feld->startknopf_Click(); }
    void stopknopf_Click() { m_feld->stopknopf_Click(); }
    void hoeren_Click() { m_feld->hoeren_Click(); }
    void MetroKlick() { m_feld->MetroKlick(); }
    void Testen_Click() { m_feld->Testen_Click(); }
    void InitMode() {}
    void BilderDatenBankLaden() {}

    // --- notation of the current bar -------------------------------------------------------------
    // `bildschirm_loeschen`: the pictures and syllables of the previous bar go.
    void bildschirm_loeschen();
    // `TaktAufBildschirmMalen`: lays out and draws the engine's current bar and fits the window
    // width to it. The error table of the bar is the scoring's, built just before.
    void TaktAufBildschirmMalen();

    // --- controls (for the main window and tests) --------------------------------------------------
    QLineEdit& Punkte() { return *m_punkte; }
    QLineEdit& Summenfenster() { return *m_summe; }
    QLineEdit& Erreicht() { return *m_erreicht; }
    QLineEdit& gesamt() { return *m_gesamt; }
    QScrollBar& scrZeitdehnung() { return *m_dehnung; }
    QLabel& lblTempo() { return *m_lblTempo; }
    QGroupBox& frmErgebnisse() { return *m_ergebnisse; }
    QTimer& BalkenTimer() { return m_balkenTimer; }

    // The microphone window's note events become hits (subscribed once, when the field loads).
    void mikrofonAnschliessen(TSAudio& mikrofon);

public slots:
    // A tag from the MIDI layer with the time it was played.
    void Taktende(int tag, std::chrono::steady_clock::time_point gespielt);
    // `MidiSchuss`: a note-on the main window forwards (velocity 0: a release), with its arrival.
    void MidiSchuss(int kanal, int note, int laut, std::chrono::steady_clock::time_point ankunft);
    // A MIDI input event as the MIDI layer reports it (status byte): the same for note events.
    void MidiInEvent(int status, int data1, int data2, std::chrono::steady_clock::time_point ankunft);
    // The microphone window's AudioTon: a note start (Laut above 0) or its end.
    void Ts_AudioTon(int note, int laut, std::chrono::steady_clock::time_point zeit);
    void aktiviert();
    void deaktiviert();

protected:
    // SpielfeldAnzeige
    void fokus() override;
    void zeigen() override;
    void verstecken() override;
    void nachrichtenVerarbeiten() override;
    void titelSetzen(const QString& titel) override;
    void ergebnisseGeaendert() override;
    void dehnbalken(bool sichtbar, int wert) override;
    void einserMarker(bool sichtbar, int tick) override;
    void balkenTimerStoppen() override;
    QString beschreibungZeigen(const QString& text) override;

    void closeEvent(QCloseEvent* ereignis) override;
    void changeEvent(QEvent* ereignis) override;
    void resizeEvent(QResizeEvent* ereignis) override;
    void keyPressEvent(QKeyEvent* ereignis) override;
    void keyReleaseEvent(QKeyEvent* ereignis) override;
    // The form sees every key first, also those meant for a focused control.
    bool eventFilter(QObject* ziel, QEvent* ereignis) override;

private:
    void aufbauen();
    // Field-clock ms now (keys are timed when their event arrives).
    int64_t jetzt();
    // A key event for the hit entry; true when it was taken.
    bool tasteVerarbeiten(QKeyEvent* ereignis, bool gedrueckt);
    void markerZeichnen(int i);
    void beschriften();
    // Result boxes and stretch bar under the notation picture.
    void unterNotationAnordnen();
    QWidget& rahmen();
    // Centres the sub-window in its area (a window on its own stays where it is).
    void imBereichZentrieren();

    // Services the window made itself.
    std::unique_ptr<SpielfeldUhr> m_eigeneUhr;
    std::unique_ptr<SpielfeldWanduhr> m_eigeneWanduhr;
    std::unique_ptr<SpielfeldZufall> m_eigenerZufall;
    std::unique_ptr<SpielfeldMidi> m_eigeneMidi;
    std::unique_ptr<SpielfeldUmgebung> m_eigeneUmgebung;
    std::unique_ptr<SpielfeldHauptfenster> m_eigenesHauptfenster;
    std::unique_ptr<SpielfeldZeitgeber> m_einsertimer;
    std::unique_ptr<SpielendeAnbindung> m_abschluss;
    std::unique_ptr<NotationStufen> m_notationStufen;
    std::unique_ptr<Spielfeld> m_feld;
    QMetaObject::Connection m_klickMelder;   // metronome clicks to the microphone

    NotationView* m_notation = nullptr;
    QLabel* m_hintergrund = nullptr;
    QGroupBox* m_ergebnisse = nullptr;
    QLineEdit* m_punkte = nullptr;
    QLineEdit* m_summe = nullptr;
    QLineEdit* m_erreicht = nullptr;
    QLineEdit* m_gesamt = nullptr;
    QLabel* m_lblPunkte = nullptr;
    QLabel* m_lblSumme = nullptr;
    QLabel* m_lblErreicht = nullptr;
    QLabel* m_lblGesamt = nullptr;
    QScrollBar* m_dehnung = nullptr;
    QLabel* m_lblTempo = nullptr;
    QTimer m_balkenTimer;
    QMdiSubWindow* m_mdi = nullptr;
    QPointer<QMdiSubWindow> m_endeFenster;
    bool m_programmEndet = false;
    bool m_aktiv = false;
    bool m_dehnungIntern = false;
    TastenHaken m_tasten;
    struct GesehenesEreignis {
        const void* ereignis = nullptr;
        quint64 zeit = 0;
        int taste = 0;
        int art = 0;
        bool operator==(const GesehenesEreignis&) const = default;
    };
    GesehenesEreignis m_gesehen;
    std::function<QString(const QString&)> m_beschreibung;
};
