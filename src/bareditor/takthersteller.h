#pragma once
// The bar editor window `Takthersteller` (window number 3): the tick grid with its pointer, the
// kind list, length, pitch and meter controls, the difficulty sliders and the staff. All editing
// goes to TaktherstellerModell; the two surfaces paint what taktzeichnung computes. The editor
// makes no sound.
#include "bareditor/notenarten.h"
#include "bareditor/taktherstellermodell.h"
#include "bareditor/taktzeichnung.h"
#include "mainwindow/nachbarn.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
#include <QMdiSubWindow>
class QPushButton;
class QScrollBar;
class QToolButton;

class TaktherstellerFenster final : public QWidget {
    Q_OBJECT
public:
    explicit TaktherstellerFenster(QWidget* parent = nullptr);
    ~TaktherstellerFenster() override;

    TaktherstellerModell& modell() { return *m_modell; }
    const taktzeichnung::Bild& bild() const { return m_bild; }

    // --- operations of the window ------------------------------------------------------------
    void reset_Click();
    void ListeZeichnen();
    void ListeSchreiben();
    void ListeMalen();
    void TaktFensterGestalten();
    // After the main window was told the window is active: save only for a full bar.
    void aktiviert();
    void CmdSpeichern_Click();
    void CmdLaden_Click(int kennung);

    // The save command of the main window follows the bar's full state through this.
    std::function<void(bool)> SichernFreigeben;

    // --- controls, for the main window's routing and for tests ---------------------------------
    QWidget* Anzeige() const { return m_anzeige; }
    QWidget* Picture2() const { return m_picture2; }
    QListWidget* List2() const { return m_list2; }
    QComboBox* cmbTypWahl() const { return m_typWahl; }
    QComboBox* TonHoehe() const { return m_tonHoehe; }
    QScrollBar* HScroll2() const { return m_hscroll2; }
    QScrollBar* HScroll3() const { return m_hscroll3; }
    QScrollBar* FensterScroll() const { return m_fensterScroll; }
    QScrollBar* Schwer(int i) const { return m_schwer[static_cast<size_t>(i)]; }
    QLineEdit* SchwerText(int i) const { return m_schwerText[static_cast<size_t>(i)]; }
    QCheckBox* ZweiTakte() const { return m_zweiTakte; }
    QFrame* wahlbox() const { return m_wahlbox; }
    QToolButton* tonlang(int k) const { return m_tonlang[static_cast<size_t>(k)]; }
    QPushButton* drop() const { return m_drop; }
    QPushButton* mal2() const { return m_mal2; }
    QPushButton* plus() const { return m_plus; }
    QPushButton* minus() const { return m_minus; }
    QPushButton* durch2() const { return m_durch2; }
    QPushButton* einfuegen() const { return m_einfuegen; }
    QPushButton* Entfernen() const { return m_entfernen; }
    QLabel* LaengenDarstellung() const { return m_laengenDarstellung; }

    // The hidden holders: current length (`HScroll1`/`lang`), cursor (`pos`), bar number.
    int HScroll1() const { return m_hscroll1; }
    void setHScroll1(int wert);
    int pos() const { return m_pos; }
    void setPos(int tick);
    QString TaktKennung() const { return m_taktKennung; }
    void setTaktKennung(const QString& text);
    int zeigerLinks() const { return m_zeigerLinks; }
    QString taktOben() const { return m_taktOben; }
    QString taktUnten() const { return m_taktUnten; }
    int zaehlerX() const;
    bool mausNoteSichtbar() const { return m_ziehStart > 0 && m_ziehBild; }
    QChar mausNote() const { return m_mausNote; }

    // Pointer on the grid surface, in twips of `Anzeige` (the widgets forward their events).
    void anzeigeDruecken(QPoint twips);
    void anzeigeZiehen(QPoint twips);
    void anzeigeLoslassen(QPoint twips);

    // A picture of the data folder, read once per name; a null image when missing.
    const QImage& datenBild(const QString& name);

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void aufbauen();
    void BeschriftungenUebersetzen();
    bool tasteVorab(int code);
    void typWahl(int index);
    void kindListeFuellen();
    void kindKlick();
    void kindDoppelKlick();
    void laengeAendern(int wert);
    void halbierenVerdoppeln(int richtung);
    void taktartAendern();
    void nennerAendern(int wert);
    void palettenWahl(int k);
    void schwerAnzeigen();
    void schwerGeaendert(int i, int wert);
    void zeigerSetzen(int links);
    void auswaehlen(int nr);

    std::unique_ptr<NotenArten> m_arten;
    std::unique_ptr<TaktherstellerModell> m_modell;
    taktzeichnung::Bild m_bild;
    QHash<QString, QImage> m_bilder;

    QFrame* m_picture1 = nullptr;
    QWidget* m_anzeige = nullptr;
    QScrollBar* m_fensterScroll = nullptr;
    QComboBox* m_typWahl = nullptr;
    QComboBox* m_tonHoehe = nullptr;
    QPushButton* m_drop = nullptr;
    QListWidget* m_list2 = nullptr;
    QPushButton* m_mal2 = nullptr;
    QPushButton* m_plus = nullptr;
    QPushButton* m_minus = nullptr;
    QPushButton* m_durch2 = nullptr;
    QPushButton* m_einfuegen = nullptr;
    QPushButton* m_entfernen = nullptr;
    QScrollBar* m_hscroll2 = nullptr;
    QScrollBar* m_hscroll3 = nullptr;
    QWidget* m_taktFenster = nullptr;
    QCheckBox* m_zweiTakte = nullptr;
    QFrame* m_schwerGrad = nullptr;
    std::array<QScrollBar*, 5> m_schwer{};
    std::array<QLineEdit*, 5> m_schwerText{};
    std::array<QLabel*, 5> m_schwerLabel{};
    QFrame* m_picture3 = nullptr;
    QWidget* m_picture2 = nullptr;
    QLabel* m_laengenDarstellung = nullptr;
    QLabel* m_lblNotenlaenge = nullptr;
    QLabel* m_lblTaktlaenge = nullptr;
    QFrame* m_wahlbox = nullptr;
    std::array<QToolButton*, 15> m_tonlang{};

    int m_hscroll1 = 12;
    int m_pos = 0;
    QString m_taktKennung = QStringLiteral("1");
    int m_zeigerLinks = -30;
    QString m_taktOben = QStringLiteral("4");
    QString m_taktUnten = QStringLiteral("4");
    int m_letzteStufe = 2;
    bool m_schwerSperre = false;
    const QEvent* m_tasteInArbeit = nullptr;

    // Kind list: the single click waits for a double click.
    QTimer m_klickWarten;

    // Pointer drags: `ZiehStart` (0 idle), the pressed target.
    enum class Ziel { Nichts, Anzeige, Zeiger, Bild, Balken };
    Ziel m_ziel = Ziel::Nichts;
    int32_t m_ziehStart = 0;
    int m_ziehTag = 0;
    int m_ziehBildOben = 0;
    int m_zeigerStartLinks = 0;
    bool m_ziehBild = false;
    int32_t m_tonZiehBasis = 150;
    bool m_klickUnterdruecken = false;
    QChar m_mausNote;
    QPoint m_mausNoteOrt;

    friend class AnzeigeFlaeche;
    friend class NotenFlaeche;
    friend class TaktAnzeige;
};

// The window as the main window reaches it: a fixed-size MDI child made when it is shown and
// destroyed when it closes.
class Takthersteller final : public TaktherstellerDienst {
public:
    using Umgebung = std::function<NachbarUmgebung()>;
    explicit Takthersteller(Umgebung umgebung, std::function<void(bool)> sichernFreigeben = {});
    ~Takthersteller() override;

    void zeigen() override;
    void reset_Click() override;
    void CmdLaden_Click(int kennung) override;
    void CmdSpeichern_Click() override;
    void entladen() override;

    TaktherstellerFenster* fenster() const { return m_inhalt.data(); }
    QMdiSubWindow* unterfenster() const { return m_fenster.data(); }

private:
    Umgebung m_umgebung;
    std::function<void(bool)> m_sichernFreigeben;
    QPointer<QMdiSubWindow> m_fenster;
    QPointer<TaktherstellerFenster> m_inhalt;
};
