#pragma once
// The one-line input box and the teacher password gate.
//
// The password is stored in [EingabeBox] Passwort of the user settings file as a salted digest
// "$p5$<iterations>$<salt>$<digest>" (PBKDF2-HMAC-SHA256, base64url without padding, 76
// characters), never as the password itself, and written as soon as it is set. A stored value
// not in that form is a plain password of an earlier version: it is accepted and replaced by
// its digest when first read. A new password is typed masked and twice.
#include <QDialog>
#include <QLineEdit>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

class EingabeBox : public QDialog {
    Q_OBJECT
public:
    explicit EingabeBox(QWidget* parent = nullptr);
    ~EingabeBox() override;

    // General question; returns the typed text whichever button closed the box.
    QString Normal(const QString& caption, const QString& prompt, int symbol);
    // Sets a new password (stored at once as a digest) and closes the gate.
    void Passwort(const QString& neu);
    // The stored value.
    QString Passwort() const { return m_gespeichert; }
    void PasswortZu() { m_torOffen = false; }
    bool PasswortOk();
    void PasswortAendern();

    bool torOffen() const { return m_torOffen; }

    // Digest form of a password, and the check of a typed text against a stored value.
    static QString PasswortDigest(const QString& passwort);
    static bool istDigest(const QString& gespeichert);
    static bool PasswortPasst(const QString& getippt, const QString& gespeichert);
    // Replaces a plain value in the settings by its digest (at start and on first use).
    static void PasswortMigrieren();

    // Controls, for tests.
    QLineEdit* in() const { return m_in; }
    QLineEdit* wiederholung() const { return m_wiederholung; }
    QPushButton* ok() const { return m_ok; }
    QPushButton* cancel() const { return m_cancel; }
    QLabel* Label1() const { return m_label1; }

    // Key pictures 0 and 1 from the shipped pictures.
    static QPixmap Symbol(int i);

private:
    bool fragen();   // shows modally; true when ok closed it
    void EinzeiligFragen(QLineEdit::EchoMode echo);
    void speichern();
    void laden();

    QLabel* m_label1 = nullptr;
    QLabel* m_image1 = nullptr;
    QLabel* m_label2 = nullptr;
    QLineEdit* m_in = nullptr;
    QLineEdit* m_wiederholung = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_ok = nullptr;
    QString m_gespeichert;
    QString m_getippt;
    bool m_bestaetigt = false;
    bool m_torOffen = false;
    bool m_cancelStandard = false;
};

// The box of the process, created on first use.
EingabeBox& Eingabe();
// Unloads the box when it was loaded in this run (writes "eingabebox unload" and saves).
void EingabeBoxEntladen();
