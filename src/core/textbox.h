#pragma once
// The modal box that shows and edits the free description text of an exercise. Typing stops
// once the stored text (8-bit code page, line breaks as CR LF) is longer than the limit in bytes;
// pasted text is not held back (callers cut the result to the record field themselves).
#include <QDialog>
#include <QPoint>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class textbox : public QDialog {
    Q_OBJECT
public:
    explicit textbox(QWidget* parent = nullptr);

    // Shows text (trimmed of blanks) for editing and returns the edited text.
    QString oeffnen(const QString& text, double limit);
    // Shows text read-only; closes when the pointer moves more than 600 twips away.
    void PopUp(const QString& text);

    // Bytes the text takes when stored.
    static int gespeicherteLaenge(const QString& text);

    QPlainTextEdit* Text1() const { return m_text1; }
    QPushButton* weiter() const { return m_weiter; }
    QLabel* Label1() const { return m_label1; }
    bool kleinesLayout() const { return m_klein; }

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    void closeEvent(QCloseEvent* ereignis) override;
    void reject() override;

private:
    void ergebnisMerken();

    QPlainTextEdit* m_text1 = nullptr;
    QPushButton* m_weiter = nullptr;
    QLabel* m_label1 = nullptr;
    QString m_ergebnis;
    int m_limit = 0;
    bool m_popUp = false;
    bool m_klein = false;
    bool m_startGesetzt = false;
    QPoint m_startPunkt;
};

// The box of the process, loaded on first use; it stays loaded between uses.
textbox& Textbox();
