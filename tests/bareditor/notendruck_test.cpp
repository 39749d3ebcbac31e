// Printing the notation into PDF on a 200 x 280 mm page without margins, checked with poppler:
// staff bands where the lines belong, the title on the first page only, one page per document.
#include "bareditor/notendruck.h"
#include "bareditor/notenzeichner.h"
#include "notenzeichner_testbars.h"
#include "core/pfade.h"
#include "core/textdienst.h"
#include "platform/paths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// At 100 dpi a pixel is 0.254 mm, well inside the 0.6 mm tolerance used for the bands.
constexpr int kDpi = 100;

// Runs a poppler tool, waits up to 60 s and returns only standard output. If the program cannot
// run, the result is an empty string.
QString ausfuehren(const QString& programm, const QStringList& argumente)
{
    QProcess p;
    p.start(programm, argumente);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Messages come by number: the fake shows the number and the caller's values.
class NummernTexte final : public TextDienst {
public:
    // Because the fake puts the message number first, tests can recognise a message by a prefix
    // such as "66404 ".
    QString translation(int nr, const QString& xy) override { return QString::number(nr) + QLatin1Char(' ') + xy; }
    void ChangeFont(QWidget&) override {}
};

class NotenDruckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testbars::einrichten(z, bars);
        ASSERT_TRUE(tmp.isValid());
        // The text service is global. TearDown removes this member again before it is destroyed.
        setTextDienst(&nummern);
    }
    void TearDown() override { setTextDienst(nullptr); }

    NummernTexte nummern;

    void takte(int anzahl)
    {
        // Every entry from anzahl + 1 on stays 0, and that 0 ends the bar list.
        z.Kennungen.fill(0);
        for (int i = 1; i <= anzahl; ++i)
            z.Kennungen[static_cast<size_t>(i)] = testbars::kVierViertel;
    }

    std::unique_ptr<QPrinter> drucker(double breite = 200, double hoehe = 280)
    {
        // The printer writes a PDF with no margins, so page positions in millimetres are the same
        // as the positions measured in the rendered image.
        auto d = std::make_unique<QPrinter>(QPrinter::HighResolution);
        d->setOutputFormat(QPrinter::PdfFormat);
        d->setPageSize(QPageSize(QSizeF(breite, hoehe), QPageSize::Millimeter));
        d->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        d->setOutputFileName(pdf());
        return d;
    }
    QString pdf() const { return tmp.path() + QStringLiteral("/noten.pdf"); }

    int seitenZahl() const
    {
        // The page count comes from pdfinfo's "Pages:" line. -1 means the line is missing, for
        // example when no PDF exists.
        const QString info = ausfuehren(QStringLiteral("pdfinfo"), {pdf()});
        for (const QString& zeile : info.split(QLatin1Char('\n')))
            if (zeile.startsWith(QLatin1String("Pages:")))
                return zeile.mid(6).trimmed().toInt();
        return -1;
    }
    QString text(int seite) const
    {
        // Extracts the text of one page to standard output, which "-" selects.
        return ausfuehren(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(seite), QStringLiteral("-l"),
                                                        QString::number(seite), pdf(), QStringLiteral("-")});
    }
    // Tops (mm) of the staff bands of a page: rows mostly dark between 30 and 150 mm.
    std::vector<double> baender(int seite) const
    {
        const QString stamm = tmp.path() + QStringLiteral("/seite");
        // Vector antialiasing is off so that staff lines render as solid dark rows. -singlefile
        // writes stamm.pgm with no page suffix.
        ausfuehren(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-gray"),
                                                QStringLiteral("-aaVector"), QStringLiteral("no"), QStringLiteral("-f"),
                                                QString::number(seite), QStringLiteral("-l"), QString::number(seite),
                                                QStringLiteral("-singlefile"), pdf(), stamm});
        QImage bild(stamm + QStringLiteral(".pgm"));
        EXPECT_FALSE(bild.isNull());
        std::vector<double> oben;
        const double pxProMm = kDpi / 25.4;
        // The band window runs from x 118 to 590 px. A row counts as dark when more than 283 of
        // its 472 pixels are darker than gray 128.
        const int x1 = static_cast<int>(30 * pxProMm), x2 = static_cast<int>(150 * pxProMm);
        double letzte = -100;
        for (int y = 0; y < bild.height(); ++y) {
            int dunkel = 0;
            for (int x = x1; x < x2; ++x)
                dunkel += qGray(bild.pixel(x, y)) < 128;
            if (dunkel > (x2 - x1) * 6 / 10) {
                const double mm = y / pxProMm;
                // A new band starts only when a dark row lies more than 15 mm below the last one.
                // The other lines of the same staff are closer than that, so only each staff's top
                // line is recorded. The start value of -100 makes the first dark row open a band.
                if (mm - letzte > 15)
                    oben.push_back(mm);
                letzte = mm;
            }
        }
        // The rendered page is saved under test-artifacts, named by zoom divisor and page number.
        QDir().mkpath(QStringLiteral("test-artifacts"));
        bild.save(QStringLiteral("test-artifacts/notendruck_z%1_seite%2.png").arg(z.Zoomteiler).arg(seite));
        return oben;
    }

    Notenzeichner z;
    std::map<int32_t, TaktDaten> bars;
    QTemporaryDir tmp;
    QStringList meldungen;
    // Only the message text is collected. The first argument is ignored.
    NotenDruck::Meldung meldung = [this](const QString&, const QString& t) { meldungen.push_back(t); };
};

} // namespace

TEST_F(NotenDruckTest, LineTopsFollowTheZoom)
{
    // With 4 the tops run from 20 in steps of 43, and with 2 they run in steps of 65. A 60 mm page
    // has room for no line at all.
    EXPECT_EQ(NotenDruck::zeilenOben(280, 4), (std::vector<int>{20, 63, 106, 149, 192, 235}));
    EXPECT_EQ(NotenDruck::zeilenOben(280, 2), (std::vector<int>{20, 85, 150, 215}));
    EXPECT_TRUE(NotenDruck::zeilenOben(60, 4).empty());
}

TEST_F(NotenDruckTest, At100PercentSixStaffBandsAPageAndTheTitleOnPageOne)
{
    // At 30 bars a page, 40 bars need two pages, and only the first page carries the title.
    takte(40); // 30 bars a page
    NotenDruck druck(z, QStringLiteral("Erste Übung"));
    auto d = drucker();
    EXPECT_EQ(druck.seitenDrucken(*d, false, meldung), 2);
    // The printer is destroyed before poppler reads the PDF.
    d.reset();
    EXPECT_TRUE(meldungen.isEmpty());
    EXPECT_EQ(seitenZahl(), 2);
    EXPECT_TRUE(text(1).contains(QStringLiteral("Erste Übung")));
    EXPECT_FALSE(text(2).contains(QStringLiteral("Erste Übung")));
    // The top staff line lies 5 units (5 mm at 100 %) below each line's top.
    const std::vector<double> b = baender(1);
    const std::vector<double> erwartet{25, 68, 111, 154, 197, 240};
    ASSERT_EQ(b.size(), erwartet.size());
    for (size_t i = 0; i < b.size(); ++i)
        EXPECT_NEAR(b[i], erwartet[i], 0.6) << i;
    // Page 2 holds bars 31 to 40, which are two lines of five.
    EXPECT_EQ(baender(2).size(), 2u); // bars 31..40
}

TEST_F(NotenDruckTest, At200PercentTwoLinesAPage)
{
    takte(6);
    z.Zoomteiler = 2;
    NotenDruck druck(z, QStringLiteral("Zwei"));
    auto d = drucker();
    EXPECT_EQ(druck.seitenDrucken(*d, false, meldung), 2);
    d.reset();
    const std::vector<double> b = baender(1);
    ASSERT_EQ(b.size(), 2u);
    // At 200 % the top staff line lies 10 mm below the line top, so the bands are 20 + 10 and 85 +
    // 10.
    EXPECT_NEAR(b[0], 30, 0.6);
    EXPECT_NEAR(b[1], 95, 0.6);
}

TEST_F(NotenDruckTest, EmptyListPrintsTheTitleAlone)
{
    takte(0);
    NotenDruck druck(z, QStringLiteral("Leer"));
    auto d = drucker();
    EXPECT_EQ(druck.seitenDrucken(*d, false, meldung), 1);
    d.reset();
    EXPECT_EQ(seitenZahl(), 1);
    EXPECT_TRUE(text(1).contains(QStringLiteral("Leer")));
    EXPECT_TRUE(baender(1).empty());
}

TEST_F(NotenDruckTest, CancelPrintsNothing)
{
    takte(5);
    NotenDruck druck(z, QStringLiteral("Abbruch"));
    auto d = drucker();
    // After 200 ms the open modal print dialog is closed, which counts as a cancel. No PDF may be
    // written.
    QTimer::singleShot(200, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    EXPECT_FALSE(druck.mitDialogDrucken(*d, nullptr, meldung));
    EXPECT_TRUE(druck.abgebrochen());
    d.reset();
    EXPECT_FALSE(QFile::exists(pdf()));
}

TEST_F(NotenDruckTest, APageTooNarrowOrTooShortEndsWithAMessage)
{
    takte(5);
    NotenDruck druck(z, QStringLiteral("Schmal"));
    // A 40 mm page stops after at most one page with message 66404. A 60 mm tall page gets no line
    // at all, so nothing is printed and message 66402 follows.
    auto schmal = drucker(40, 280);
    EXPECT_LE(druck.seitenDrucken(*schmal, false, meldung), 1);
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_TRUE(meldungen[0].startsWith(QStringLiteral("66404 ")));
    schmal.reset();
    meldungen.clear();
    auto kurz = drucker(200, 60);
    EXPECT_EQ(druck.seitenDrucken(*kurz, false, meldung), 0);
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_TRUE(meldungen[0].startsWith(QStringLiteral("66402 ")));
    // The window's line length is left as it was.
    EXPECT_EQ(z.Seitenbreite, 200);
}

TEST_F(NotenDruckTest, AnUnwritableFileGetsAMessage)
{
    takte(5);
    NotenDruck druck(z, QStringLiteral("Fehler"));
    auto d = drucker();
    // The folder does not exist, so printing cannot begin and message 66403 names the file as its
    // first value.
    d->setOutputFileName(tmp.path() + QStringLiteral("/fehlt/ordner/noten.pdf"));
    EXPECT_EQ(druck.seitenDrucken(*d, false, meldung), 0);
    ASSERT_EQ(meldungen.size(), 1);
    // The print cannot begin: the message names the file.
    EXPECT_EQ(meldungen[0], QStringLiteral("66403 1:[") + d->outputFileName() + QLatin1Char(']'));
}

TEST_F(NotenDruckTest, WithoutAPrinterOnePdfInTheProgramFolderAndANoticeNamingIt)
{
    // With a default printer installed, drucken would print there instead of writing the PDF, so
    // the test is skipped.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a default printer is installed";
    platform::setProgramFolder(tmp.path() + QLatin1Char('/'));
    takte(40);
    NotenDruck druck(z, QStringLiteral("Lied: 7"));
    druck.drucken(nullptr, meldung);
    // The colon of the title becomes an underscore in the file name. The file lands in the program
    // folder, which is reset at the end of the test.
    const QString datei = tmp.path() + QStringLiteral("/Lied_ 7.pdf");
    EXPECT_EQ(druck.pdfDatei(), datei);
    EXPECT_TRUE(QFile::exists(datei));
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_EQ(meldungen[0], QStringLiteral("66401 1:[") + datei + QLatin1Char(']'));
    platform::setProgramFolder(QString());
}
