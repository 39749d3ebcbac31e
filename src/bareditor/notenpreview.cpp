/*
 * The notation window: draws the shared bar-id list as pages of note lines into an image shown by
 * NotenBlatt. It also offers zoom, options, page choice, a test page and printing through
 * NotenDruck. ScreenMalen(0) lays out every page to fill the page combo box. It then draws the
 * first page again, and a page choice redraws from that page's first bar. The id list and its
 * change counter are static and shared by all windows, and optionenLesen compares against them
 * before each drawing. NotenPreviewKind creates the window once as an MDI sub-window and forwards
 * calls to it while it exists.
 */
#include "bareditor/notenpreview.h"

#include "bareditor/notendruck.h"
#include "core/protokoll.h"
#include "core/textdienst.h"
#include "mainwindow/fenstermelder.h"
#include "platform/units.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollBar>

#include <cmath>

namespace {

int px(int twips) { return platform::twipsToPixels(twips); }
int twips(int pixel) { return platform::pixelsToTwips(pixel); }
// About 3.78 pixels per millimetre. Painters are scaled by it so that drawing happens in
// millimetres.
constexpr double kPixelProMm = 96.0 / 25.4; // 15 twips per pixel

// Text up to its first ".", the whole text (without outer blanks) when it has none.
QString bisPunkt(const QString& text)
{
    const int punkt = text.indexOf(QLatin1Char('.'));
    // "Bench.VL1" gives "Bench". Blanks are trimmed only when the text has no dot.
    return punkt >= 0 ? text.left(punkt) : text.trimmed();
}

} // namespace

void NotenBlatt::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    if (!bild.isNull())
        p.drawImage(0, 0, bild);
}

std::array<int32_t, Notenzeichner::MaxKennung + 1>& NotenPreview::Kennungen()
{
    // One list for the whole program, written through KennungListe_statisch even when no window
    // exists.
    static std::array<int32_t, Notenzeichner::MaxKennung + 1> kennungen{};
    return kennungen;
}

QSizeF NotenPreview::druckerSeite(bool* hatDrucker)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (hatDrucker)
        *hatDrucker = !info.isNull();
    if (!info.isNull()) {
        // The default printer's printable area in millimetres is used when it is not empty;
        // otherwise the printable area of an A4 PDF page.
        QPrinter drucker(info);
        const QRectF r = drucker.pageLayout().paintRect(QPageLayout::Millimeter);
        if (r.width() > 0 && r.height() > 0)
            return r.size();
    }
    QPrinter pdf;
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    return pdf.pageLayout().paintRect(QPageLayout::Millimeter).size();
}

NotenPreview::NotenPreview(NotenPreviewAnbindung anbindung, QWidget* parent)
    : QWidget(parent), m_an(std::move(anbindung))
{
    setObjectName(QStringLiteral("NotenPreview"));
    resize(px(9195), px(10800));
    const QSizeF seite = druckerSeite();
    setSeite(seite.width(), seite.height());
    // Only installed when no other hook is set; the destructor clears it again.
    if (!Notenzeichner::fontFehltMelden)
        Notenzeichner::fontFehltMelden = [this] {
            if (m_an.Hinweis)
                m_an.Hinweis(texte().translation(46400), texte().translation(66400));
        };

    Combo1 = new QComboBox(this);
    Combo1->setGeometry(px(30), px(30), px(810), px(315));
    for (const char* e : {" 50%", " 75%", "100%", "150%", "200%"})
        Combo1->addItem(QString::fromLatin1(e));
    // Starts with no selection so that Form_Load's setCurrentIndex(2) fires the change signal and
    // draws.
    Combo1->setCurrentIndex(-1);
    Seite = new QComboBox(this);
    Seite->setGeometry(px(870), px(30), px(600), px(315));
    Seite->setEnabled(false);
    jetztDrucken = new QPushButton(QStringLiteral("drucken"), this);
    jetztDrucken->setGeometry(px(1500), px(30), px(1110), px(375));
    einzeln = new QCheckBox(QStringLiteral("einzeln"), this);
    einzeln->setGeometry(px(2670), px(90), px(1425), px(240));
    TaktNummern = new QCheckBox(QStringLiteral("mit Takt-Nr."), this);
    TaktNummern->setGeometry(px(2670), px(330), px(1425), px(240));
    MitZaehlen = new QCheckBox(QStringLiteral("mit Zählen"), this);
    MitZaehlen->setGeometry(px(4110), px(60), px(1600), px(240));
    MitNoten = new QCheckBox(QStringLiteral("mit Hals"), this);
    MitNoten->setGeometry(px(4110), px(330), px(1600), px(240));
    MitNoten->setChecked(true);
    MitNoten->setEnabled(false);
    Picture2 = new QWidget(this);
    Picture2->setAutoFillBackground(true);
    Picture2->move(px(30), px(690));
    Preview = new NotenBlatt(Picture2);
    Preview->setAutoFillBackground(false);
    Scroll = new QScrollBar(Qt::Vertical, Picture2);
    Command2 = new QPushButton(QStringLiteral("free"), this);
    Command2->setGeometry(px(5790), px(9570), px(1000), px(375));

    connect(Combo1, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 0)
            return;
        // Index 0 (" 50%") gives divisor 6, index 2 ("100%") gives 4, and index 4 ("200%") gives
        // 2.
        m_z.Zoomteiler = 6 - i;
        ScreenMalen(0);
    });
    connect(Seite, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Blocked while ScreenMalen rebuilds the page list. Each item's data is the first bar of
        // its page.
        if (m_seiteAufbau || i < 0)
            return;
        ScreenMalen(Seite->itemData(i).toInt());
    });
    for (QCheckBox* k : {einzeln, MitNoten, TaktNummern})
        connect(k, &QCheckBox::toggled, this, [this] { ScreenMalen(0); });
    connect(MitZaehlen, &QCheckBox::toggled, this, [this](bool an) {
        // The redraw comes first. Unchecking then forces MitNoten back on, and if that changes its
        // state its own toggled handler draws again.
        ScreenMalen(0);
        if (an) {
            MitNoten->setEnabled(true);
        } else {
            MitNoten->setChecked(true);
            MitNoten->setEnabled(false);
        }
    });
    connect(Scroll, &QScrollBar::valueChanged, this, [this](int v) { Preview->move(px(30), -v); });
    connect(Command2, &QPushButton::clicked, this, &NotenPreview::ProbeseiteMalen);
    connect(jetztDrucken, &QPushButton::clicked, this, &NotenPreview::jetztDrucken_Click);
    Form_Resize();
}

NotenPreview::~NotenPreview()
{
    if (m_istOffen && m_an.TopWar)
        m_an.TopWar(FensterNummer);
    Notenzeichner::fontFehltMelden = nullptr;
}

void NotenPreview::anMdiFensterBinden(QMdiSubWindow* fenster)
{
    if (!fenster)
        return;
    // Only changes of the active flag count, so the other window-state changes do not call the
    // activation handlers.
    connect(fenster, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates alt, Qt::WindowStates neu) {
        const bool war = alt.testFlag(Qt::WindowActive), ist = neu.testFlag(Qt::WindowActive);
        if (ist && !war)
            Form_Activate();
        else if (!ist && war)
            Form_Deactivate();
    });
}

void NotenPreview::setSeite(double breiteMm, double hoeheMm)
{
    m_z.Seitenbreite = breiteMm;
    m_z.Seitenhoehe = hoeheMm;
}

void NotenPreview::Form_Load()
{
    m_z.Zoomteiler = 4;
    m_z.vergessen();
    if (m_an.TopIst)
        m_an.TopIst(FensterNummer);
    m_aktiv = true;
    if (m_an.Spielname && m_an.Spielname().isEmpty() && m_an.Load_Click)
        m_an.Load_Click();
    TexteSetzen();
    // Index 2 is already set when the window is loaded again, and then no signal would fire, so it
    // draws directly.
    if (Combo1->currentIndex() == 2)
        ScreenMalen(0);
    else
        Combo1->setCurrentIndex(2);
    m_istOffen = true;
}

void NotenPreview::Form_Activate()
{
    m_aktiv = true;
    if (m_an.TopIst)
        m_an.TopIst(FensterNummer);
}

void NotenPreview::Form_Deactivate()
{
    m_aktiv = false;
    if (m_an.TopWar)
        m_an.TopWar(FensterNummer);
}

void NotenPreview::closeEvent(QCloseEvent* e)
{
    if (m_an.TopWar)
        m_an.TopWar(FensterNummer);
    m_istOffen = false;
    e->accept();
}

void NotenPreview::TexteSetzen()
{
    TextDienst& t = texte();
    setWindowTitle(bisPunkt(m_an.AktSpielDatei ? m_an.AktSpielDatei() : QString()));
    Combo1->setToolTip(t.translation(30038));
    Seite->setToolTip(t.translation(30209));
    Preview->setToolTip(t.translation(30210));
    jetztDrucken->setText(t.translation(30140));
    einzeln->setText(t.translation(30060) + QLatin1Char(' ') + t.translation(30179));
    TaktNummern->setText(t.translation(32559));
    MitZaehlen->setText(t.translation(30180));
    MitNoten->setText(t.translation(32607));
}

bool NotenPreview::KennungListe_statisch(int position, int32_t kennung)
{
    // Rejected positions leave both the list and the change counter untouched.
    if (position < 0 || position > Notenzeichner::MaxKennung) {
        ProtokollSchreiben(QStringLiteral("NotenPreview: KennungListe Position %1 außerhalb 0-100 abgewiesen")
                               .arg(position), 1);
        return false;
    }
    Kennungen()[static_cast<size_t>(position)] = kennung;
    // Incremented even when the same id is written again, so every window rereads its bars before
    // its next drawing.
    ++listenStand();
    return true;
}

void NotenPreview::SendeNachricht()
{
    // Forgets what was drawn before redrawing, whether or not the list changed.
    m_z.vergessen();
    ScreenMalen(0);
    setWindowTitle(bisPunkt(m_an.Spielname ? m_an.Spielname() : QString()));
}

void NotenPreview::ZaehlenSchreiben2(int32_t start, int32_t laenge, int32_t nenner)
{
    m_z.ZaehlenSchreiben2(start, laenge, nenner);
}

void NotenPreview::optionenLesen()
{
    m_z.optionen.einzeln = einzeln->isChecked();
    m_z.optionen.mitHals = MitNoten->isChecked();
    m_z.optionen.taktNummern = TaktNummern->isChecked();
    m_z.optionen.mitZaehlen = MitZaehlen->isChecked();
    // Bars are read again when the list was written since the last drawing (the composer
    // writes it whenever its exercise changes); a zoom or option click draws from memory.
    if (m_z.Kennungen != Kennungen() || m_listenStand != listenStand()) {
        m_z.Kennungen = Kennungen();
        m_listenStand = listenStand();
        m_z.vergessen();
    }
}

int& NotenPreview::listenStand()
{
    static int stand = 0;
    return stand;
}

double NotenPreview::previewMm() const
{
    // A 600-pixel preview is about 158.8 mm wide.
    return Preview->width() / kPixelProMm;
}

void NotenPreview::ScreenMalen(int start)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    optionenLesen();
    // Divisor 4 gives 40 mm between line tops; divisor 6 gives 48.99, rounded to 49.
    const double schritt = 20.0 * std::sqrt(double(m_z.Zoomteiler));
    const int schrittGanz = static_cast<int>(std::lround(schritt));
    const bool aufbau = start == 0;
    // The page has the printer's proportions.
    const int breite = std::max(1, Preview->width());
    // A 600-pixel width on a 190 x 277 mm page gives a 875-pixel height.
    const int hoehe = std::max(1, static_cast<int>(std::lround(breite * m_z.Seitenhoehe / m_z.Seitenbreite)));
    Preview->resize(breite, hoehe);
    QImage bild(breite, hoehe, QImage::Format_RGB32);
    bild.setDotsPerMeterX(static_cast<int>(std::lround(kPixelProMm * 1000)));
    bild.setDotsPerMeterY(static_cast<int>(std::lround(kPixelProMm * 1000)));
    m_z.Zeilenende = m_z.ZeilenendeBerechnen();
    // Millimetres per drawing unit, so that one line's Zeilenende units fill the preview less a 5
    // mm margin.
    const double s = (previewMm() - 5) / m_z.Zeilenende;
    m_z.Systemoben = 0;
    // At " 50%", einzelnErzwingen is set whatever the "einzeln" box shows.
    m_z.einzelnErzwingen = Combo1->currentIndex() == 0;
    int seiten = 0;
    if (aufbau) {
        // A rebuild starts at bar 1 and draws every page in turn. Each page's first bar is stored
        // as its item's data.
        start = 1;
        m_seiteAufbau = true;
        Seite->clear();
        Seite->setEnabled(false);
    }
    do {
        bild.fill(palette().color(QPalette::Window));
        m_zeilen.clear();
        if (aufbau) {
            ++seiten;
            Seite->addItem(QString::number(seiten), start);
        }
        QPainter p(&bild);
        p.scale(kPixelProMm, kPixelProMm);
        // Line tops run from 10 times the divisor down to 400 mm. The loop stops at the end of the
        // list, at a line where no bar fits, or past the end-of-page height.
        for (int y = m_z.Zoomteiler * 10; y <= 400; y += schrittGanz) {
            if (m_z.Kennung(start) == 0)
                break;
            m_z.Systemoben = y;
            const int vorher = start;
            m_z.ZeileMalen(p, s, start);
            if (m_z.LetzterZeilenTakt == -1)
                break;
            // Records the line's top and its first and next bar.
            m_zeilen.push_back({double(y), vorher, start});
            if (y > 1.4 * m_z.Zeilenende - schritt - 10)
                break;
        }
    } while (aufbau && m_z.LetzterZeilenTakt >= 0 && m_z.Kennung(start) != 0);
    m_seiteAufbau = false;
    Preview->bild = std::move(bild);
    Preview->update();

    // Recursion stops at index 0, where a too-narrow page simply stays as drawn.
    if (m_z.LetzterZeilenTakt == -1 && m_z.Kennung(start) != 0 && Combo1->currentIndex() > 0) {
        // Not even one bar fits: one zoom step smaller, which draws again.
        QGuiApplication::restoreOverrideCursor();
        Combo1->setCurrentIndex(Combo1->currentIndex() - 1);
        return;
    }
    // The image now holds the last page, so page 1 is drawn again. The guard keeps the index
    // change from triggering a second redraw.
    if (aufbau && seiten > 1) {
        Seite->setEnabled(true);
        m_seiteAufbau = true;
        Seite->setCurrentIndex(0);
        m_seiteAufbau = false;
        QGuiApplication::restoreOverrideCursor();
        ScreenMalen(1);
        return;
    }
    m_titel = false;
    // The title goes only on the first page; with a single page the combo box is at index 0.
    if (Seite->currentIndex() < 1)
        titelMalen();
    Scroll->setValue(0);
    QGuiApplication::restoreOverrideCursor();
}

void NotenPreview::titelMalen()
{
    QImage& bild = Preview->bild;
    if (bild.isNull())
        return;
    QPainter p(&bild);
    QFont f(QStringLiteral("Liberation Sans"));
    // Scales with the window: a 600-pixel preview is 9000 twips, which gives about 19.6 pt.
    f.setPointSizeF(std::max(1.0, twips(Preview->width()) / 460.0));
    p.setFont(f);
    p.setPen(Qt::black);
    const double s = (previewMm() - 5) / m_z.Zeilenende;
    const QFontMetricsF fm(f, &bild);
    // Five drawing units below the top, converted from millimetres to image pixels.
    const double y = 5 * s * kPixelProMm;
    const double x = (bild.width() - fm.horizontalAdvance(windowTitle())) / 2;
    p.drawText(QPointF(x, y + fm.ascent()), windowTitle());
    m_titel = true;
    Preview->update();
}

void NotenPreview::ProbeseiteMalen()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    optionenLesen();
    m_z.Zeilenende = m_z.ZeilenendeBerechnen();
    const double s = (previewMm() - 5) / m_z.Zeilenende;
    QImage& bild = Preview->bild;
    // The image is reused when it already matches the preview, so only a new size allocates a new
    // one.
    if (bild.isNull() || bild.size() != Preview->size())
        bild = QImage(Preview->size(), QImage::Format_RGB32);
    bild.fill(palette().color(QPalette::Window));
    QPainter p(&bild);
    p.scale(kPixelProMm, kPixelProMm);
    {
        QFont f(QStringLiteral("Liberation Serif"));
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(20 * 96.0 / 72.0))));
        p.setFont(f);
        const QFontMetricsF fm(f);
        p.save();
        // Back to pixels for the heading, since the font size is in pixels.
        p.scale(1 / kPixelProMm, 1 / kPixelProMm);
        const double breite = bild.width();
        p.drawText(QPointF((breite - fm.horizontalAdvance(QStringLiteral("TimesNewRoman"))) / 2,
                           5 * s * kPixelProMm + fm.ascent()),
                   QStringLiteral("Überschrift"));
        p.restore();
    }
    m_z.Systemoben = 35;
    m_z.NotenzeileVorbereiten(p, s, 0);
    const double skalaBreite = previewMm() / s;
    // Number of quarter glyphs, spaced 10 units apart, that fit from the cursor to the right edge
    // less 15 units.
    const int n = static_cast<int>(std::lround((skalaBreite - m_z.XCursor - 15) / 10));
    for (int i = 0; i <= n; ++i)
        m_z.GlyphSetzen(glyphcode::Viertel, 10.0 * i, i);
    m_z.ZeileBeenden();
    p.end();
    Preview->update();
    QGuiApplication::restoreOverrideCursor();
}

void NotenPreview::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Form_Resize();
}

void NotenPreview::Form_Resize()
{
    if (!Preview)
        return;
    // Enforcing the minimum width calls resize, which comes back here through resizeEvent with the
    // wider window.
    if (twips(width()) < MindestBreiteTwips) {
        resize(px(MindestBreiteTwips), height());
        return; // the resize comes back here
    }
    const int alteBreite = Preview->width();
    const int w = twips(width()), h = twips(height());
    Picture2->setGeometry(px(30), px(690), std::max(1, width() - px(60)), std::max(1, height() - px(720)));
    Scroll->setGeometry(px(w - 405), 0, px(240), std::max(1, px(h - 780)));
    // The preview is 1.4 times as high as it is wide. The scroll range is whatever part of that
    // height does not fit.
    Preview->setGeometry(px(-30), 0, px(w - 375), px(static_cast<int>((w - 375) * 1.4)));
    int b = Preview->height() - Scroll->height();
    if (b < 0) {
        b = 0;
        Scroll->setEnabled(false);
        resize(width(), Preview->height() + px(780)); // comes back here
    } else {
        Scroll->setEnabled(true);
    }
    Scroll->setValue(0);
    Scroll->setMaximum(b);
    Scroll->setPageStep(Scroll->height());
    Command2->raise();
    // Redraws only when the preview width actually changed. A chosen page keeps its position by
    // redrawing from its first bar.
    if (Preview->width() != alteBreite && m_previewBreite >= 0) {
        if (Seite->isEnabled() && Seite->currentIndex() >= 0)
            ScreenMalen(Seite->itemData(Seite->currentIndex()).toInt());
        else
            ScreenMalen(0);
    }
    m_previewBreite = Preview->width();
}

void NotenPreview::jetztDrucken_Click()
{
    NotenDruck druck(m_z, windowTitle());
    // The window title becomes the printed title, and Hinweis shows the print messages.
    druck.drucken(this, m_an.Hinweis);
}

// --- the MDI child ---------------------------------------------------------------------------------

NotenPreviewKind::NotenPreviewKind(Umgebung umgebung, NotenPreviewAnbindung anbindung)
    : m_umgebung(std::move(umgebung)), m_an(std::move(anbindung))
{
    // These hooks are cleared for the content window, so it does not report its activation through
    // them.
    m_an.TopIst = nullptr;
    m_an.TopWar = nullptr;
    if (!m_an.Hinweis)
        m_an.Hinweis = [](const QString& titel, const QString& text) { meldungen().Midi_Msg_Box2(text, 64, titel); };
}

NotenPreviewKind::~NotenPreviewKind()
{
    // Deleting the sub-window also deletes the content widget it owns as a Qt child.
    delete m_fenster.data();
}

void NotenPreviewKind::zeigen()
{
    const NachbarUmgebung u = m_umgebung ? m_umgebung() : NachbarUmgebung{};
    bool neu = false;
    // The window is created only when the main window's MDI area exists; without one, zeigen does
    // nothing.
    if (!m_fenster && u.bereich) {
        auto* inhalt = new NotenPreview(m_an);
        m_inhalt = inhalt;
        m_fenster = u.bereich->addSubWindow(inhalt);
        // Closing deletes the sub-window and its content; a later zeigen creates them again.
        m_fenster->setAttribute(Qt::WA_DeleteOnClose);
        m_fenster->setObjectName(QStringLiteral("NotenPreview"));
        if (u.berichte)
            new FensterMelder(m_fenster, *u.berichte, NotenPreview::FensterNummer);
        inhalt->anMdiFensterBinden(m_fenster);
        neu = true;
    }
    if (!m_fenster)
        return;
    m_fenster->show();
    if (QMdiArea* bereich = m_fenster->mdiArea())
        bereich->setActiveSubWindow(m_fenster);
    // Form_Load runs only for a new window, after it is shown and made active.
    if (neu && m_inhalt)
        m_inhalt->Form_Load();
}

void NotenPreviewKind::ScreenMalen(int ab)
{
    if (m_inhalt)
        m_inhalt->ScreenMalen(ab);
}

void NotenPreviewKind::setCaption(const QString& titel)
{
    if (m_inhalt)
        m_inhalt->setWindowTitle(titel);
}

bool NotenPreviewKind::sichtbar() const { return m_fenster && m_fenster->isVisible(); }

void NotenPreviewKind::entladen()
{
    if (m_fenster)
        m_fenster->close();
}

bool NotenPreviewKind::KennungListe(int position, int32_t kennung)
{
    // Writes the shared list directly, so it works whether or not the window is open.
    return NotenPreview::KennungListe_statisch(position, kennung);
}

bool NotenPreviewKind::IstOffen() const { return m_inhalt && m_inhalt->IstOffen(); }

void NotenPreviewKind::SendeNachricht()
{
    if (m_inhalt)
        m_inhalt->SendeNachricht();
}
