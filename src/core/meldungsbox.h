#pragma once
// The one translation of the classic message-box coding into a QMessageBox: flags carry the
// buttons (0..5), the icon (16/32/48/64) and the default button (0, 256, 512); the result is
// the classic code (1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No).
#include <QMessageBox>
#include <QString>

#include <vector>

class QWidget;

struct MeldungsKnopf {
    QMessageBox::StandardButton knopf;
    int ergebnis;
};

struct MeldungsForm {
    QMessageBox::Icon symbol = QMessageBox::NoIcon;
    std::vector<MeldungsKnopf> knoepfe;
    int standard = 0; // index into knoepfe
    // What closing the box by its window button answers: Cancel where there is one, else
    // the first button.
    int ergebnisBeimSchliessen = 1;
};

MeldungsForm MeldungsFormAusFlags(int flags);

// Shows the box modally over `eltern` and answers the classic result code.
int MeldungsBoxZeigen(const QString& text, int flags, const QString& title, QWidget* eltern);
