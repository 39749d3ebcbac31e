#pragma once
// The boxes the microphone window shows, behind an interface so tests can answer them.
#include <QString>

class QWidget;

class TSAudioDialoge {
public:
    virtual ~TSAudioDialoge() = default;
    // A message box with an error icon.
    virtual void fehler(const QString& titel, const QString& text) = 0;
    // The open dialog for a settings file that must exist; "" when cancelled.
    virtual QString dateiOeffnen(const QString& titel, const QString& startOrdner) = 0;
};

// QMessageBox and QFileDialog over the given parent.
class TSAudioStandardDialoge : public TSAudioDialoge {
public:
    explicit TSAudioStandardDialoge(QWidget* eltern) : m_eltern(eltern) {}
    void fehler(const QString& titel, const QString& text) override;
    QString dateiOeffnen(const QString& titel, const QString& startOrdner) override;

private:
    QWidget* m_eltern;
};
