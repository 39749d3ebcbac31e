/*
 * Shows the microphone window's error box and its open dialog over the parent given at
 * construction.
 */
#include "midi/tsaudiodialoge.h"

#include <QFileDialog>
#include <QMessageBox>

void TSAudioStandardDialoge::fehler(const QString& titel, const QString& text)
{
    QMessageBox::critical(m_eltern, titel, text);
}

QString TSAudioStandardDialoge::dateiOeffnen(const QString& titel, const QString& startOrdner)
{
    QFileDialog d(m_eltern, titel, startOrdner);
    d.setFileMode(QFileDialog::ExistingFile);
    d.setOption(QFileDialog::ReadOnly, false);
    // A cancel and an empty selection both give the empty string, which the caller takes as a
    // cancel.
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return QString();
    return d.selectedFiles().first();
}
