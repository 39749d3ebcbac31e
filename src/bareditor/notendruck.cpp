/*
 * Prints the notation window's bar list through a Notenzeichner onto a QPrinter. drucken chooses
 * between the system printer dialog and a PDF in the program folder, and both lead to
 * seitenDrucken. seitenDrucken temporarily sets the drawer's page width and line top to the
 * printed page. The Zustand guard puts them back when it returns. Each page gets line tops from
 * zeilenOben, one line per top, drawn until the list ends. Every failure is logged and passed to
 * the caller's Meldung callback.
 */
#include "bareditor/notendruck.h"

#include "bareditor/notenzeichner.h"
#include "core/protokoll.h"
#include "core/textdienst.h"
#include "platform/paths.h"

#include <QDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

namespace {

// 1440 twips per inch, 25.4 mm per inch.
constexpr double kTwipsInMm = 25.4 / 1440.0;

// Message numbers of the printing; [X:1] is the printer or the file.
constexpr int kKeinDrucker = 66401;
constexpr int kZuKurz = 66402;
constexpr int kBeginntNicht = 66403;
constexpr int kZuSchmal = 66404;
constexpr int kNaechsteSeite = 66405;
constexpr int kNichtAbgeschlossen = 66406;
constexpr int kDateiFehlt = 66407;
constexpr int kTitelDrucken = 30140;

QString meldungText(int nr, const QString& wert = QString())
{
    // When a value is given, it is passed to the translation as the "1:[value]" placeholder that
    // fills [X:1] in the message text.
    return texte().translation(nr, wert.isNull() ? QString() : QStringLiteral("1:[") + wert + QStringLiteral("]"));
}

void melden(const NotenDruck::Meldung& meldung, int nr, const QString& wert = QString())
{
    const QString text = meldungText(nr, wert);
    ProtokollSchreiben(QStringLiteral("NotenPreview Druck: ") + text, 1);
    if (meldung)
        meldung(texte().translation(kTitelDrucken), text);
}

// Restores the drawing state the printing changes (the window draws anew afterwards).
struct Zustand {
    // Saves the page width, page height and line top when created. The destructor restores them
    // and recomputes Zeilenende from the restored width, on every return path of seitenDrucken.
    explicit Zustand(Notenzeichner& z) : z(z), breite(z.Seitenbreite), hoehe(z.Seitenhoehe), oben(z.Systemoben) {}
    ~Zustand()
    {
        z.Seitenbreite = breite;
        z.Seitenhoehe = hoehe;
        z.Systemoben = oben;
        z.Zeilenende = z.ZeilenendeBerechnen();
    }
    Notenzeichner& z;
    double breite, hoehe, oben;
};

} // namespace

NotenDruck::NotenDruck(Notenzeichner& zeichner, QString titel) : m_z(zeichner), m_titel(std::move(titel)) {}

QString NotenDruck::pdfDatei() const
{
    QString name = m_titel.trimmed();
    // Characters not allowed in file names become '_', so the title "A/B: C" gives "A_B_ C.pdf".
    // An empty or all-blank title falls back to "Noten".
    for (const QChar c : QStringLiteral("/\\:*?\"<>|"))
        name.replace(c, QLatin1Char('_'));
    if (name.isEmpty())
        name = QStringLiteral("Noten");
    return platform::programFolder() + name + QStringLiteral(".pdf");
}

std::vector<int> NotenDruck::zeilenOben(double hoeheMm, int zoomteiler)
{
    std::vector<int> oben;
    const double z = zoomteiler;
    // Example: H = 277 and Z = 4 give a step of round(212 / 5) = 42 and a limit of 237, so the
    // tops are 20, 62, 104, 146, 188 and 230 mm. A page too short for a positive step gets no
    // tops.
    const int schritt = static_cast<int>(std::lround((hoeheMm - 45 - 80 / z) / (z + 1)));
    const int grenze = static_cast<int>(std::lround(hoeheMm - 20 - 80 / z));
    if (schritt <= 0)
        return oben;
    for (int yy = 20; yy <= grenze; yy += schritt)
        oben.push_back(yy);
    return oben;
}

void NotenDruck::drucken(QWidget* parent, const Meldung& meldung)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull()) {
        QPrinter drucker(info, QPrinter::HighResolution);
        mitDialogDrucken(drucker, parent, meldung);
        return;
    }
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setOutputFileName(pdfDatei());
    // The notice naming the PDF file is shown only when at least one page was written. Failures
    // have already been reported by seitenDrucken.
    const int seiten = seitenDrucken(pdf, false, meldung);
    if (seiten > 0 && meldung)
        meldung(texte().translation(kTitelDrucken), meldungText(kKeinDrucker, pdfDatei()));
}

bool NotenDruck::mitDialogDrucken(QPrinter& drucker, QWidget* parent, const Meldung& meldung)
{
    QPrintDialog dialog(&drucker, parent);
    if (dialog.exec() != QDialog::Accepted) {
        // Cancel only sets the flag that abgebrochen reports; nothing is drawn.
        m_abbruch = true;
        return false;
    }
    // A native printer gets one document per page; a PDF written through the dialog gets all pages
    // in one file.
    seitenDrucken(drucker, drucker.outputFormat() == QPrinter::NativeFormat, meldung);
    return true;
}

int NotenDruck::seitenDrucken(QPrinter& drucker, bool jedeSeiteEinDokument, const Meldung& meldung)
{
    Zustand zustand(m_z);
    m_z.vergessen();
    drucker.setColorMode(QPrinter::GrayScale);
    drucker.setDocName(m_titel);
    const QRectF seite = drucker.pageLayout().paintRect(QPageLayout::Millimeter);
    const double w = seite.width(), h = seite.height();
    const int z = m_z.Zoomteiler;
    // The same step as zeilenOben, but unrounded. It is used only in the end-of-page test below.
    const double s = (h - 45 - 80.0 / z) / (z + 1);
    const std::vector<int> oben = zeilenOben(h, z);
    if (oben.empty()) {
        melden(meldung, kZuKurz);
        return 0;
    }
    // The line length follows the page printed on.
    m_z.Seitenbreite = w;
    m_z.Zeilenende = m_z.ZeilenendeBerechnen();
    // Printer dots per millimetre; at 1200 dpi that is about 47.2. With this scale the lines are
    // drawn in millimetres.
    const double pxProMm = drucker.resolution() / 25.4;

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QPainter p;
    int seiten = 0;
    int index = 1;
    bool ersteSeite = true;
    // Starts the painter only when it is not active. After a page ends its document with p.end(),
    // the next pass opens a new one.
    auto beginnen = [&] {
        if (p.isActive())
            return true;
        if (!p.begin(&drucker)) {
            melden(meldung, kBeginntNicht,
                   drucker.outputFileName().isEmpty() ? drucker.printerName() : drucker.outputFileName());
            return false;
        }
        return true;
    };
    do {
        if (!beginnen())
            break;
        p.resetTransform();
        p.scale(pxProMm, pxProMm);
        if (ersteSeite) {
            // In the printer's own pixels, where 24 points are resolved for its resolution.
            p.save();
            p.resetTransform();
            QFont f(QStringLiteral("Liberation Sans"));
            f.setPointSizeF(24);
            p.setFont(f);
            p.setPen(Qt::black);
            const QFontMetricsF fm(f, &drucker);
            const double breite = fm.horizontalAdvance(m_titel);
            p.drawText(QPointF((w * pxProMm - breite) / 2, 5 * pxProMm + fm.ascent()), m_titel);
            p.restore();
            ersteSeite = false;
        }
        bool zuSchmal = false;
        for (int yy : oben) {
            // A zero id ends the bar list; ZeileMalen moves index past the bars it drew.
            if (m_z.Kennung(index) == 0)
                break;
            p.save();
            p.translate(0, yy);
            // One drawing unit is 4 mm (the 4 passed to ZeileMalen), shrunk by the zoom divisor.
            p.scale(1.0 / z, 1.0 / z);
            // The line picture: Zeilenende x 228 twips wide, 6000 twips high.
            p.setClipRect(QRectF(0, 0, m_z.Zeilenende * 228 * kTwipsInMm, 6000 * kTwipsInMm));
            m_z.Systemoben = 5;
            m_z.ZeileMalen(p, 4, index);
            p.restore();
            // -1 means not even one bar fit on the line. Printing stops after this page and
            // reports the page as too narrow.
            if (m_z.LetzterZeilenTakt == -1) {
                zuSchmal = true;
                break;
            }
            if (yy > 1.4 * m_z.Zeilenende - s - 10)
                break;
        }
        // Counted even when the page stopped early, so pages already drawn are included in the
        // result.
        ++seiten;
        if (zuSchmal) {
            melden(meldung, kZuSchmal);
            break;
        }
        if (m_z.Kennung(index) == 0)
            break;
        if (jedeSeiteEinDokument) {
            p.end();
        } else if (!drucker.newPage()) {
            melden(meldung, kNaechsteSeite);
            break;
        }
    } while (true);
    if (p.isActive() && !p.end())
        melden(meldung, kNichtAbgeschlossen);
    QGuiApplication::restoreOverrideCursor();
    // The painter can end without error and still leave no file behind. In that case the call
    // reports zero pages.
    if (!drucker.outputFileName().isEmpty() && seiten > 0 && !QFileInfo::exists(drucker.outputFileName())) {
        melden(meldung, kDateiFehlt, drucker.outputFileName());
        return 0;
    }
    return seiten;
}
