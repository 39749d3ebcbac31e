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

    QPlainTextEdit* Text1() const { return text1_; }
    QPushButton* weiter() const { return weiter_; }
    QLabel* Label1() const { return label1_; }
    bool kleinesLayout() const { return klein_; }

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    void closeEvent(QCloseEvent* ereignis) override;
    void reject() override;

private:
    void ergebnisMerken();

    QPlainTextEdit* text1_ = nullptr;
    QPushButton* weiter_ = nullptr;
    QLabel* label1_ = nullptr;
    QString ergebnis_;
    int limit_ = 0;
    bool popUp_ = false;
    bool klein_ = false;
    bool startGesetzt_ = false;
    QPoint startPunkt_;
};

// The box of the process, loaded on first use; it stays loaded between uses.
textbox& Textbox();
