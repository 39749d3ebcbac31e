#pragma once
// The notation window `NotenPreview` (window number 6): the bars of the current exercise as
// pages of music notation in the proportions of the printer's page, with zoom, page choice,
// the four drawing options, a test page and printing.
#include "bareditor/notenzeichner.h"
#include "mainwindow/nachbarn.h"

#include <QImage>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QPushButton;
class QScrollBar;

// What the window needs of the main window and the composer.
struct NotenPreviewAnbindung {
    std::function<void(int)> TopIst;
    std::function<void(int)> TopWar;
    std::function<void()> Load_Click;          // main window's load command (window 6 active)
    std::function<QString()> AktSpielDatei;    // main window's current exercise file
    std::function<QString()> Spielname;        // composer's `lblSpielname`
    std::function<void(const QString& titel, const QString& text)> Hinweis; // short notice
};

// The page picture: keeps its drawing as an image.
class NotenBlatt : public QWidget {
public:
    using QWidget::QWidget;
    QImage bild;
protected:
    void paintEvent(QPaintEvent*) override;
};

class NotenPreview : public QWidget {
    Q_OBJECT
public:
    static constexpr int FensterNummer = 6;
    static constexpr int MindestBreiteTwips = 6000;

    explicit NotenPreview(NotenPreviewAnbindung anbindung = {}, QWidget* parent = nullptr);
    ~NotenPreview() override;

    void anMdiFensterBinden(QMdiSubWindow* fenster);

    // `Form_Load`.
    void Form_Load();

    // Public members for the composer and the main window.
    bool KennungListe(int position, int32_t kennung) { return KennungListe_statisch(position, kennung); }
    // The same without a window (the list outlives it).
    static bool KennungListe_statisch(int position, int32_t kennung);
    void ScreenMalen(int start);
    void SendeNachricht();
    bool IstOffen() const { return m_istOffen; }
    void ZaehlenSchreiben2(int32_t start, int32_t laenge, int32_t nenner);

    // `Kennungen` outlive the window: closing and opening again keeps them.
    static std::array<int32_t, Notenzeichner::MaxKennung + 1>& Kennungen();

    // Printable page in millimetres: the default printer's, or the PDF target's A4 page.
    void setSeite(double breiteMm, double hoeheMm);
    static QSizeF druckerSeite(bool* hatDrucker = nullptr);

    // Button handlers.
    void ProbeseiteMalen();
    void jetztDrucken_Click();

    Notenzeichner& zeichner() { return m_z; }
    QString caption() const { return windowTitle(); }

    // What the last page drawing did (lines' y and first index; whether the title was printed).
    struct Zeile {
        double y;
        int erster;
        int bis; // index after the line's last bar
    };
    const std::vector<Zeile>& zeilen() const { return m_zeilen; }
    bool titelGezeichnet() const { return m_titel; }

    // Controls.
    QComboBox* Combo1 = nullptr;
    QComboBox* Seite = nullptr;
    QPushButton* jetztDrucken = nullptr;
    QCheckBox* einzeln = nullptr;
    QCheckBox* TaktNummern = nullptr;
    QCheckBox* MitZaehlen = nullptr;
    QCheckBox* MitNoten = nullptr;
    QWidget* Picture2 = nullptr;
    NotenBlatt* Preview = nullptr;
    QScrollBar* Scroll = nullptr;
    QPushButton* Command2 = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Form_Resize();
    void TexteSetzen();
    void optionenLesen();
    void Form_Activate();
    void Form_Deactivate();
    double previewMm() const; // width of the page picture in millimetres
    void titelMalen();

    static int& listenStand(); // counts writes to the list
    int m_listenStand = -1;
    NotenPreviewAnbindung m_an;
    Notenzeichner m_z;
    bool m_istOffen = false;
    bool m_aktiv = false;
    bool m_seiteAufbau = false;
    int m_previewBreite = -1;
    std::vector<Zeile> m_zeilen;
    bool m_titel = false;
};

// The window as the main window and the composer reach it: an MDI child made when it is shown
// and destroyed when it closes; the bar list lives on without it.
class NotenPreviewKind final : public NotenPreviewDienst {
public:
    using Umgebung = std::function<NachbarUmgebung()>;
    // Activation is reported to the main window through the surroundings, so the connection's
    // TopIst/TopWar stay unused; a missing Hinweis shows a message box.
    explicit NotenPreviewKind(Umgebung umgebung, NotenPreviewAnbindung anbindung = {});
    ~NotenPreviewKind() override;

    void zeigen() override;
    void ScreenMalen(int ab) override;
    void setCaption(const QString& titel) override;
    bool sichtbar() const override;
    void entladen() override;
    bool KennungListe(int position, int32_t kennung) override;
    bool IstOffen() const override;
    void SendeNachricht() override;

    NotenPreview* fenster() const { return m_inhalt.data(); }
    QMdiSubWindow* unterfenster() const { return m_fenster.data(); }

private:
    Umgebung m_umgebung;
    NotenPreviewAnbindung m_an;
    QPointer<QMdiSubWindow> m_fenster;
    QPointer<NotenPreview> m_inhalt;
};
