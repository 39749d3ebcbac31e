#pragma once
// The short notice: a title, a text and one of eleven stock icons for a few seconds, then it
// closes by itself. It lies as an overlay on the main window's MDI area and never takes the
// focus, so the active child window (and the main window's menus) stay as they are.
#include <QFrame>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

class QLabel;
class QMdiArea;

class kurzbox : public QFrame {
    Q_OBJECT
public:
    static constexpr int kAnzahlSymbole = 11;
    static constexpr int kBreiteTwips = 6825;
    static constexpr int kHoeheTwips = 1950;

    explicit kurzbox(QWidget* parent = nullptr);
    ~kurzbox() override;

    // Shows the notice (loading it when needed) and returns at once; the countdown of
    // 1000 * sekunden ms (whole number) starts now, also when the notice was already open.
    // 0 seconds: it stays until CloseNow. An icon index outside 0..10 shows no icon.
    void start(const QString& titel, const QString& text, int symbol, double sekunden);
    // start with 10 seconds.
    void StartAndWait(const QString& titel, const QString& text, int symbol);
    // Closes the notice at once.
    void CloseNow();

    // The MDI area to lie on; by default the main window's (core/main_start.h).
    void setBereich(QMdiArea* bereich);

    bool offen() const { return m_offen; }
    int intervall() const { return m_timer.interval(); }
    bool timerLaeuft() const { return m_timer.isActive(); }
    QString titel() const;
    QString text() const;
    int symbol() const { return m_symbol; }

    // Stock icon i (0..10) from the shipped pictures; a null pixmap when missing.
    static QPixmap Symbol(int i);

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void laden();
    void entladen();
    void platzieren();

    QLabel* m_caption = nullptr;
    QLabel* m_label1 = nullptr;
    QLabel* m_label2 = nullptr;
    QLabel* m_image1 = nullptr;
    QTimer m_timer;
    QPointer<QMdiArea> m_bereich;
    bool m_offen = false;
    bool m_zeigerGesetzt = false;
    int m_symbol = -1;
};

// The notice of the process, created on first use.
kurzbox& Kurzbox();
