#pragma once
// The main window `mdi`: the program's multiple-document frame. It carries the menu bar, the
// toolbar box `picture1` with two rows of buttons (the second row is the box `profi`), the MDI
// area with its background, the current selection, the enabling of buttons and tagged menus by
// the active window number, the forwarding of the MIDI layer's events to the exercise field and
// the closing of the program.
//
// For other windows:
//   - a child reports itself with TopIst(n) / TopWar(n) (FensterMelder does it for an MDI child
//     from its activation changes);
//   - ToolButton_Click(i) is the toolbar's click, also called by program code; the command
//     routing plugs in with setBefehlsweg (close and notation are served here until then);
//   - every other menu command is announced by the signal menueBefehl(control name);
//   - button states: ToolButton(i), ToolButtonStatus / setToolButtonStatus (8 and 9 latch),
//     metronomPeriode (button 9's number property).
#include "mainwindow/fensterberichte.h"
#include "mainwindow/freigabemodell.h"
#include "midi/midiclaas.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>

class DrumEditorDienst;
class EinstellungenDienst;
class HighscoreDienst;
class TaktsortiererDienst;
class MdiBereich;
class NetzKomDienst;
class NotenPreviewDienst;
class QAction;
class QListWidget;
class QMdiArea;
class QMenu;
class QToolButton;
class SpielformZugang;
class TaktherstellerDienst;
class UebungsfeldZugang;
class Werkzeugleistenanbindung;
class SpielfeldUhr;
class SpielfeldHauptfenster;
class SpielfeldMidi;

// Services the window does not own; missing ones are the program's own (the MIDI layer, the
// teacher password, the exercise field window) or placeholders that log their calls.
struct MdiDienste {
    MidiClaas* midi = nullptr;
    std::function<bool()> passwortOk;
    NetzKomDienst* netzkom = nullptr;
    TaktherstellerDienst* takthersteller = nullptr;
    NotenPreviewDienst* notenpreview = nullptr;
    EinstellungenDienst* einstellungen = nullptr;
    DrumEditorDienst* drumeditor = nullptr;
    TaktsortiererDienst* taktsortierer = nullptr;
    HighscoreDienst* highscore = nullptr;
    UebungsfeldZugang* uebungsfeld = nullptr;
    // The exercise field's clock; nullptr: the program's clock (tests set their own).
    SpielfeldUhr* feldUhr = nullptr;
    // Shows an exercise's description and returns it as edited; unset: the program's text box.
    std::function<QString(const QString&)> beschreibungsBox;
};

class mdi : public QMainWindow, public Fensterberichte {
    Q_OBJECT
public:
    static constexpr int kKnoepfe = 24;


    using Dienste = MdiDienste;
    explicit mdi(const MdiDienste& dienste = MdiDienste(), QWidget* parent = nullptr);
    ~mdi() override;

    // The window's loading, ending with the window shown.
    void laden();

    // --- current selection --------------------------------------------------------------------
    QString AktSpielListe() const;
    QString AktSpielDatei() const;
    int AktSpielStufe() const;
    void setAktSpielListe(const QString& name);
    void setAktSpielDatei(const QString& name);
    void setAktSpielStufe(int stufe);
    // Makes a file current by its extension (VL1 exercise, VLL collection) and renews the library.
    void JetztWirklichLaden(const QString& name);
    // The load command by active window (toolbar button 10, the notation window).
    void Load_Click();
    // Toolbar routing, start commands and the open dialog.
    Werkzeugleistenanbindung& werkzeugleiste() { return *m_werkzeug; }

    // --- program mode, parameters, toolbar -----------------------------------------------------
    void SchaltaufVersion(int modus);
    void ParameterHolen();
    void MdiParameterSichern();
    void SymbolleisteAn();
    void SymbolleisteAus();
    void ToolButton_Click(int index);
    void BiboAktuell();
    int Spielmodus() const { return m_spielmodus; }
    void SpielmodusSetzen(int modus);
    // The command routing of the toolbar (returns true when it handled the index).
    using Befehlsweg = std::function<bool(int index)>;
    void setBefehlsweg(Befehlsweg weg) { m_befehlsweg = std::move(weg); }
    // Closes the active child window (or, with none or window 99, the program).
    void SchliessenBefehl();

    // --- enabling by window number --------------------------------------------------------------
    void TopIst(int fenster) override;
    void TopWar(int fenster) override;
    int AktivesFenster() const { return m_freigabe->AktivesFenster(); }
    const Freigabemodell& freigabe() const { return *m_freigabe; }

    // --- MIDI layer events ----------------------------------------------------------------------
    void m2_MidiInEvent(int Message, int data1, int data2, MidiZeit ankunft);
    void m2_Taktende(int MessageTag, MidiZeit gespielt);

    // --- controls ---------------------------------------------------------------------------------
    QToolButton* ToolButton(int index) const;
    int ToolButtonStatus(int index) const;
    void setToolButtonStatus(int index, int status);
    int metronomPeriode() const { return m_metronomPeriode; }
    void setMetronomPeriode(int ms) { m_metronomPeriode = ms; }
    // A menu by its control name ("datei", "bibo(0)", "s1(3)", "pruefung", ...); nullptr if none.
    QAction* menue(const QString& name) const;
    QStringList menueNamen() const { return m_menueReihenfolge; }
    QWidget* picture1() const { return m_picture1; }
    QWidget* profi() const { return m_profi; }
    QListWidget* FilesAufA() const { return m_filesAufA; }
    QMdiArea* bereich() const;
    // The background picture as loaded (null when none was found).
    QPixmap hintergrund() const;

    // The exercise field window (made on first use) and the link the field uses to reach here.
    SpielformZugang* spielformZugang() const { return m_spielform.get(); }
    SpielfeldHauptfenster& spielfeldAnbindung();

    // The neighbouring windows (the installed ones or their placeholders).
    const MdiDienste& dienste() const { return m_dienste; }

    // Whether the program's close was accepted.
    bool beendet() const { return m_beendet; }

signals:
    // A menu command that this window does not carry out itself, by control name.
    void menueBefehl(const QString& name);
    // A remote command of the classroom network window (its event `an`).
    void NetzkomI_an(const QString& messageTyp, const QString& nachricht);

protected:
    void closeEvent(QCloseEvent* ereignis) override;
    void resizeEvent(QResizeEvent* ereignis) override;

private:
    void aufbauen();
    void menuesAufbauen();
    void symbolleisteAufbauen();
    void MenueTexteSetzen();
    void layoutRegel();
    void alleFreigeben();
    void freigabeAnwenden();
    void knopfGeklickt(int index);
    void befehl(int index);
    void alleFensterEntladen();
    bool erlaubnis();
    QString kopfzeile(int modus) const;

    QAction* eintrag(QMenu* menu, const QString& name, const QString& tag = QString(),
                     const QKeySequence& kurz = QKeySequence());
    QMenu* untermenue(QMenu* oben, const QString& name, const QString& tag = QString());
    void merken(QAction* aktion, const QString& name, const QString& tag);

    Dienste m_dienste;
    std::unique_ptr<NetzKomDienst> m_eigenesNetzKom;
    std::unique_ptr<TaktherstellerDienst> m_eigenerTakthersteller;
    std::unique_ptr<NotenPreviewDienst> m_eigeneNotenPreview;
    std::unique_ptr<EinstellungenDienst> m_eigeneEinstellungen;
    std::unique_ptr<DrumEditorDienst> m_eigenerDrumEditor;
    std::unique_ptr<TaktsortiererDienst> m_eigenerTaktsortierer;
    std::unique_ptr<HighscoreDienst> m_eigeneHighscore;
    std::unique_ptr<SpielformZugang> m_spielform;
    std::unique_ptr<SpielfeldHauptfenster> m_anbindung;
    std::unique_ptr<SpielfeldMidi> m_feldMidi;
    MidiClaas* m_m2 = nullptr;

    MdiBereich* m_bereich = nullptr;
    QWidget* m_picture1 = nullptr;
    QWidget* m_profi = nullptr;
    QListWidget* m_filesAufA = nullptr;
    std::array<QToolButton*, kKnoepfe> m_knoepfe{};
    QHash<QString, QAction*> m_menues;
    QStringList m_menueReihenfolge;
    std::vector<QAction*> m_tagMenues;
    QStringList m_tags;
    std::unique_ptr<Freigabemodell> m_freigabe;

    std::unique_ptr<Werkzeugleistenanbindung> m_werkzeug;
    int m_spielmodus = 1;
    int m_metronomPeriode = 0;
    Befehlsweg m_befehlsweg;
    bool m_schliesst = false;
    bool m_beendet = false;
};
