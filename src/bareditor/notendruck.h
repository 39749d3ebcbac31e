#pragma once
// Printing the notation window's exercise: the same lines as on screen, drawn straight onto
// the page with the line picture's transform (4 mm per unit, reduced by the zoom divisor), so
// that texts stay texts in a PDF. Title at 24 pt on the first page, line tops at
// 20 + k * round(S) mm with S = (H - 45 - 80 / Z) / (Z + 1).
#include <QString>

#include <functional>
#include <vector>

class Notenzeichner;
class QPrinter;
class QWidget;

class NotenDruck {
public:
    using Meldung = std::function<void(const QString& titel, const QString& text)>;

    NotenDruck(Notenzeichner& zeichner, QString titel);

    // The button: with a default printer through the printer dialog (Cancel prints nothing),
    // without one into a PDF file in the program folder named after the title, then a notice.
    void drucken(QWidget* parent, const Meldung& meldung);

    // The printer dialog on drucker; false (nothing printed) on Cancel.
    bool mitDialogDrucken(QPrinter& drucker, QWidget* parent, const Meldung& meldung);

    // Prints every page onto drucker: each page a document of its own (a real printer), or
    // one file with a page per document (PDF). Returns the pages ended; stops with a message
    // on a page too narrow for one bar or too short for one line and on a write error
    // (pages already ended stay).
    int seitenDrucken(QPrinter& drucker, bool jedeSeiteEinDokument, const Meldung& meldung);

    // The PDF file used without a printer.
    QString pdfDatei() const;

    // Line tops in millimetres on a page of height H at zoom divisor Z (no more than fit).
    static std::vector<int> zeilenOben(double hoeheMm, int zoomteiler);

    bool abgebrochen() const { return m_abbruch; }

private:
    Notenzeichner& m_z;
    QString m_titel;
    bool m_abbruch = false;
};
