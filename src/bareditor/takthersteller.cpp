/*
 * The bar editor window, built and drawn in twips that are turned into pixels only when widgets
 * are placed or painted. TaktherstellerFenster owns the notation kinds and a TaktherstellerModell
 * that edits the working bar; controls write into the model, and the model calls back ListeMalen,
 * which asks taktzeichnung::ListeMalen for a picture (m_bild) that the grid surface and the staff
 * surface then paint entry by entry. Mouse events on the grid surface come back in twips to move
 * the insertion pointer, drag a note's pitch or select an element, and keys are caught by an event
 * filter on every child. Takthersteller wraps the window in an MDI sub window that it creates on
 * the first show and forwards the main window's commands to.
 */
#include "bareditor/takthersteller.h"

#include "bareditor/textformen.h"
#include "core/pfade.h"
#include "core/protokoll.h"
#include "exercise/tastencodes.h"
#include "localisation/translation_class.h"
#include "mainwindow/fenstermelder.h"
#include "platform/paths.h"
#include "platform/units.h"
#include "platform/vb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

using namespace taktzeichnung;

namespace {

// Every layout number in this file is in twips; this is the one conversion to pixels.
int px(int twips) { return platform::twipsToPixels(twips); }
QRect pxRect(const QRect& t) { return QRect(px(t.left()), px(t.top()), px(t.width()), px(t.height())); }
// Mouse positions go back to twips, rounded, so hit tests compare against the twip rectangles of
// the picture entries and the pointer.
QPoint twips(const QPointF& p)
{
    return QPoint(platform::pixelsToTwips(qRound(p.x())), platform::pixelsToTwips(qRound(p.y())));
}
QColor farbe(quint32 bgr) { return platform::bgrToColor(bgr); }
QString text(int nr) { return t_call().translation(nr); }

// Top and side of the insertion pointer's square in twips; painting and the press test both use
// these two values.
constexpr int kZeigerOben = 1500;
constexpr int kZeigerGroesse = 240;

// Draws one picture entry by its kind. QRect's right() and bottom() stop one short of left+width
// and top+height, hence the +1 on a line's end point; the -1 adjustments keep a one-pixel outline
// inside its rectangle.
void eintragMalen(QPainter& p, const Eintrag& e, TaktherstellerFenster& f)
{
    switch (e.art) {
    case Eintrag::Linie:
        p.setPen(farbe(e.farbe));
        p.drawLine(px(e.ort.left()), px(e.ort.top()), px(e.ort.right() + 1), px(e.ort.bottom() + 1));
        break;
    case Eintrag::Schrift:
        p.setPen(farbe(e.farbe));
        // Text is placed by the top of its cell, so the baseline sits one ascent below ort's top.
        p.drawText(QPoint(px(e.ort.left()), px(e.ort.top()) + p.fontMetrics().ascent()), e.text);
        break;
    case Eintrag::Laengenbalken:
        p.setPen(Qt::black);
        p.setBrush(farbe(e.farbe));
        p.drawRect(pxRect(e.ort).adjusted(0, 0, -1, -1));
        break;
    case Eintrag::Strich:
        p.fillRect(pxRect(e.ort), farbe(e.farbe));
        break;
    case Eintrag::Bild: {
        // An entry without a picture name gets a null image and so the red box.
        const QImage& bild = e.text.isEmpty() ? QImage() : f.datenBild(e.text);
        const QRect r = pxRect(e.ort);
        if (bild.isNull()) {
            // Neither the picture nor the error picture: a box in its place.
            p.setPen(QColor(Qt::red));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r.adjusted(0, 0, -1, -1));
        } else if (e.gestreckt) {
            // Stretched pictures take the entry's width but keep their own height.
            p.drawImage(QRect(r.topLeft(), QSize(r.width(), bild.height())), bild);
        } else {
            p.drawImage(r.topLeft(), bild);
        }
        break;
    }
    }
}

} // namespace

// --- surfaces ------------------------------------------------------------------------------------

class AnzeigeFlaeche final : public QWidget {
public:
    // The scrollable grid of the bar: paints the entries of the window's picture, the insertion
    // pointer and, while a note is dragged, the step letter, and hands every mouse event to the
    // window in twips.
    explicit AnzeigeFlaeche(TaktherstellerFenster& f, QWidget* parent) : QWidget(parent), m_f(f)
    {
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
        setObjectName(QStringLiteral("Anzeige"));
    }

protected:
    // Order matters: entries first, then the pointer over them, then the letter box on top of
    // both.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QFont schrift = font();
        schrift.setPointSize(8);
        p.setFont(schrift);
        for (const Eintrag& e : m_f.m_bild.gitter.eintraege)
            eintragMalen(p, e, m_f);
        // The insertion pointer under the grid.
        const int l = px(m_f.m_zeigerLinks), o = px(kZeigerOben), g = px(kZeigerGroesse);
        // An upward triangle: apex at the middle of the top edge, base corners two pixels in from
        // the sides and bottom of the square.
        const QPoint spitze[3] = {{l + g / 2, o}, {l + g - 2, o + g - 2}, {l + 2, o + g - 2}};
        p.setPen(Qt::darkRed);
        p.setBrush(QColor(0xE0, 0x20, 0x20));
        p.drawPolygon(spitze, 3);
        if (m_f.mausNoteSichtbar()) {
            // The letter box is 14 by 16 pixels, not twips, placed at the dragged note's top-left
            // corner.
            const QRect r(px(m_f.m_mausNoteOrt.x()), px(m_f.m_mausNoteOrt.y()), 14, 16);
            p.fillRect(r, QColor(255, 255, 200));
            p.setPen(Qt::black);
            p.drawRect(r.adjusted(0, 0, -1, -1));
            p.drawText(r, Qt::AlignCenter, QString(m_f.m_mausNote));
        }
    }
    void mousePressEvent(QMouseEvent* e) override { m_f.anzeigeDruecken(twips(e->position())); }
    void mouseMoveEvent(QMouseEvent* e) override { m_f.anzeigeZiehen(twips(e->position())); }
    void mouseReleaseEvent(QMouseEvent* e) override { m_f.anzeigeLoslassen(twips(e->position())); }

private:
    TaktherstellerFenster& m_f;
};

// The staff surface under the grid: five staff lines, the clef, the meter texts set by
// TaktFensterGestalten, then the picture's staff entries.
class NotenFlaeche final : public QWidget {
public:
    explicit NotenFlaeche(TaktherstellerFenster& f, QWidget* parent) : QWidget(parent), m_f(f)
    {
        setObjectName(QStringLiteral("Picture2"));
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        // Staff lines, where the background picture stands.
        p.setPen(QPen(Qt::black, 1));
        for (int i = 0; i < 5; ++i) {
            const int y = px(NotenlinieOben + i * NotenlinienAbstand);
            p.drawLine(0, y, width(), y);
        }
        // Clef.
        const QImage& schluessel = m_f.datenBild(QStringLiteral("Schluessel klein.gif"));
        // Without the clef picture the musical G clef character is drawn in DejaVu Sans in the
        // same box, enlarged a little around it.
        const QRect clef = pxRect(QRect(120, 180, 360, 1050));
        if (!schluessel.isNull()) {
            p.drawImage(clef, schluessel);
        } else {
            QFont s(QStringLiteral("DejaVu Sans"));
            s.setPixelSize(px(1150));
            p.setFont(s);
            p.setPen(Qt::black);
            p.drawText(clef.adjusted(-4, -6, 8, 10), Qt::AlignCenter, QString::fromUcs4(U"\U0001D11E"));
        }
        // Time signature.
        const Grossschrift lage = GrossschriftLage(15);
        QFont ziffern(QStringLiteral("DejaVu Serif"));
        ziffern.setPointSize(lage.schriftGroesse);
        ziffern.setBold(true);
        p.setFont(ziffern);
        p.drawText(pxRect(lage.taktOben), Qt::AlignHCenter | Qt::AlignTop, m_f.m_taktOben);
        p.drawText(pxRect(lage.taktUnten), Qt::AlignHCenter | Qt::AlignTop, m_f.m_taktUnten);
        for (const Eintrag& e : m_f.m_bild.staff)
            eintragMalen(p, e, m_f);
    }

private:
    TaktherstellerFenster& m_f;
};

// The meter box between the two meter scrollbars: the numerator from HScroll2 on the upper half,
// the denominator as HScroll3 times 4 (1 gives 4, 2 gives 8) on the lower half.
class TaktAnzeige final : public QWidget {
public:
    explicit TaktAnzeige(TaktherstellerFenster& f, QWidget* parent) : QWidget(parent), m_f(f)
    {
        setObjectName(QStringLiteral("TaktFenster"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        QFont s = font();
        s.setBold(true);
        s.setPixelSize(height() / 2 - 2);
        p.setFont(s);
        p.setPen(Qt::black);
        const int zeile = height() / 2;
        const int basis = 4;
        // The numerator's x shifts by ZaehlerX of its value.
        p.drawText(basis + px(m_f.zaehlerX()), zeile - 2, QString::number(m_f.m_hscroll2->value()));
        p.drawText(basis, 2 * zeile - 2, QStringLiteral(" ") + QString::number(m_f.m_hscroll3->value() * 4));
    }

private:
    TaktherstellerFenster& m_f;
};

// --- the window ----------------------------------------------------------------------------------

TaktherstellerFenster::TaktherstellerFenster(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Takthersteller"));
    t_call().ChangeFont(*this);
    // A wait cursor covers the build; it is restored before the first full layout in
    // TaktFensterGestalten.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_arten = std::make_unique<NotenArten>();
    m_modell = std::make_unique<TaktherstellerModell>(*m_arten);
    // The window's SichernFreigeben is read at call time, since Takthersteller::zeigen assigns it
    // only after construction; until then requests are dropped.
    m_modell->SichernFreigeben = [this](bool an) {
        if (SichernFreigeben)
            SichernFreigeben(an);
    };
    m_modell->ListeMalen = [this] { ListeMalen(); };
    // The same 5505 twips that aufbauen gives the notation box.
    m_modell->NotenBreite = 5505;

    // A click of the kind list previews only after 200 ms, so a double click can stop the timer
    // and set the element instead.
    m_klickWarten.setSingleShot(true);
    m_klickWarten.setInterval(200);
    connect(&m_klickWarten, &QTimer::timeout, this, [this] { m_modell->ElementVorschau(); });

    // Widgets must exist before anything below touches them.
    aufbauen();
    BeschriftungenUebersetzen();
    // The combos and scrollbars already hold these values, so no change signal fires here;
    // typWahl(0) is therefore called directly to fill the kind list.
    m_tonHoehe->setCurrentIndex(0);
    m_arten->LaengenTabelleAufbauen();
    m_typWahl->setCurrentIndex(0);
    typWahl(0);
    // Length 12, the value the V key also picks; with a 4/4 meter the bar length is 48.
    setHScroll1(12);
    m_hscroll2->setValue(4);
    m_hscroll3->setValue(1);
    m_modell->ArbeitsTakt.Laenge = 48;
    m_modell->BestaetigterTakt.Laenge = 48;
    // Index 2 differs from the current 0, so the signal sets the model's step to 2 (E).
    m_tonHoehe->setCurrentIndex(2);
    zeigerSetzen(-30);
    QApplication::restoreOverrideCursor();
    // Lays out the meter and paints the bar once, after the cursor is back.
    TaktFensterGestalten();
}

TaktherstellerFenster::~TaktherstellerFenster() = default;

void TaktherstellerFenster::aufbauen()
{
    // The whole window has a fixed size; setzen places children by twip geometry.
    setFixedSize(px(9075), px(5220));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, farbe(0xFF8080));
    setPalette(pal);

    const auto setzen = [](QWidget* w, int l, int o, int b, int h) { w->setGeometry(px(l), px(o), px(b), px(h)); };

    m_picture1 = new QFrame(this);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    m_picture1->setAutoFillBackground(true);
    QPalette weiss = m_picture1->palette();
    weiss.setColor(QPalette::Window, Qt::white);
    m_picture1->setPalette(weiss);
    // Picture1 clips the grid surface, which at 13065 twips is wider than the frame; scrolling
    // moves the surface inside it.
    setzen(m_picture1, 60, 60, 6075, 2415);
    m_anzeige = new AnzeigeFlaeche(*this, m_picture1);
    setzen(m_anzeige, 150, 120, 13065, AnzeigeHoehe);
    m_fensterScroll = new QScrollBar(Qt::Horizontal, m_picture1);
    m_fensterScroll->setObjectName(QStringLiteral("FensterScroll"));
    setzen(m_fensterScroll, 0, 2160, 5955, 195);
    // The scrollbar value turns into the surface's left edge through AnzeigeLinks.
    connect(m_fensterScroll, &QScrollBar::valueChanged, this,
            [this](int v) { m_anzeige->move(px(AnzeigeLinks(v)), m_anzeige->y()); });

    m_typWahl = new QComboBox(this);
    m_typWahl->setObjectName(QStringLiteral("cmbTypWahl"));
    setzen(m_typWahl, 6210, 75, 2445, 315);
    // Seven entry types; typWahl treats index 6 as the one without kinds and pitch.
    for (int i = 0; i < 7; ++i)
        m_typWahl->addItem(text(32537 + i));
    connect(m_typWahl, &QComboBox::currentIndexChanged, this, [this](int i) { typWahl(i); });

    m_lblNotenlaenge = new QLabel(this);
    m_lblNotenlaenge->setObjectName(QStringLiteral("lblNotenlänge"));
    setzen(m_lblNotenlaenge, 6210, 450, 960, 240);
    m_laengenDarstellung = new QLabel(this);
    m_laengenDarstellung->setObjectName(QStringLiteral("LängenDarstellung"));
    setzen(m_laengenDarstellung, 7170, 450, 645, 240);

    m_tonHoehe = new QComboBox(this);
    m_tonHoehe->setObjectName(QStringLiteral("TonHöhe"));
    m_tonHoehe->setEditable(true);
    m_tonHoehe->addItems({QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("F"),
                          QStringLiteral("G")});
    setzen(m_tonHoehe, 8100, 405, 585, 315);
    // Only indexes 0..4 (C..G) set the step; -1, as when the list is cleared, leaves it.
    connect(m_tonHoehe, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0 && i <= 4)
            m_modell->Tonhoehenstufe = m_letzteStufe = i;
    });
    // The combo is editable: the typed text is matched case-insensitively, so "f" gives step 3,
    // while "x" keeps m_letzteStufe.
    connect(m_tonHoehe, &QComboBox::editTextChanged, this, [this](const QString& t) {
        // A text that names no step keeps the last one.
        const int i = m_tonHoehe->findText(t.trimmed(), Qt::MatchFixedString);
        m_modell->Tonhoehenstufe = m_letzteStufe = (i >= 0 ? i : m_letzteStufe);
    });

    m_drop = new QPushButton(QStringLiteral("\u25BE"), this);
    m_drop->setObjectName(QStringLiteral("drop"));
    setzen(m_drop, 7830, 450, 255, 240);

    m_list2 = new QListWidget(this);
    m_list2->setObjectName(QStringLiteral("List2"));
    setzen(m_list2, 6210, 720, 2475, 2595);
    connect(m_list2, &QListWidget::currentRowChanged, this, [this](int r) {
        const auto& liste = m_modell->KindListe;
        // A row outside the kind list, such as -1 after clearing, leaves no kind chosen.
        m_modell->GewaehlteArt = r >= 0 && r < int(liste.size()) ? liste[size_t(r)].id : TaktherstellerModell::KeineArt;
    });
    connect(m_list2, &QListWidget::itemClicked, this, [this] { kindKlick(); });
    connect(m_list2, &QListWidget::itemDoubleClicked, this, [this] { kindDoppelKlick(); });

    // Four buttons stacked 645 twips apart in the column right of the kind list.
    const auto knopf = [&](QPushButton*& k, const char* name, const QString& beschriftung, int o) {
        k = new QPushButton(beschriftung, this);
        k->setObjectName(QLatin1String(name));
        setzen(k, 8700, o, 330, 645);
    };
    knopf(m_mal2, "mal2", QStringLiteral("x2"), 720);
    knopf(m_plus, "plus", QStringLiteral("+"), 1365);
    knopf(m_minus, "minus", QStringLiteral("-"), 2010);
    knopf(m_durch2, "durch2", QStringLiteral("\u00BD"), 2655);
    connect(m_mal2, &QPushButton::clicked, this, [this] { halbierenVerdoppeln(1); });
    connect(m_durch2, &QPushButton::clicked, this, [this] { halbierenVerdoppeln(-1); });
    // Plus and minus step the length by one within 0..32767; setHScroll1 then snaps it.
    connect(m_plus, &QPushButton::clicked, this, [this] {
        if (m_hscroll1 < 32767)
            setHScroll1(m_hscroll1 + 1);
    });
    connect(m_minus, &QPushButton::clicked, this, [this] {
        if (m_hscroll1 > 0)
            setHScroll1(m_hscroll1 - 1);
    });

    m_einfuegen = new QPushButton(this);
    m_einfuegen->setObjectName(QStringLiteral("einfügen"));
    setzen(m_einfuegen, 60, 2520, 1425, 375);
    m_entfernen = new QPushButton(this);
    m_entfernen->setObjectName(QStringLiteral("Entfernen"));
    setzen(m_entfernen, 60, 2940, 1425, 375);
    connect(m_entfernen, &QPushButton::clicked, this, [this] { m_modell->ElementEntfernen(); });

    // Meter: numerator, display, denominator; the two-bar option below.
    m_lblTaktlaenge = new QLabel(this);
    m_lblTaktlaenge->setObjectName(QStringLiteral("lblTaktlänge"));
    m_lblTaktlaenge->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setzen(m_lblTaktlaenge, 1560, 2640, 2130, 240);
    m_hscroll2 = new QScrollBar(Qt::Horizontal, this);
    m_hscroll2->setObjectName(QStringLiteral("HScroll2"));
    // Numerators 2..8 at first; nennerAendern widens this to 12 when the denominator is 8.
    m_hscroll2->setRange(2, 8);
    m_hscroll2->setValue(4);
    setzen(m_hscroll2, 3750, 2610, 480, 240);
    m_taktFenster = new TaktAnzeige(*this, this);
    setzen(m_taktFenster, 4260, 2490, 360, 510);
    m_hscroll3 = new QScrollBar(Qt::Horizontal, this);
    m_hscroll3->setObjectName(QStringLiteral("HScroll3"));
    m_hscroll3->setRange(1, 2);
    setzen(m_hscroll3, 4650, 2610, 480, 240);
    connect(m_hscroll2, &QScrollBar::valueChanged, this, [this] { taktartAendern(); });
    connect(m_hscroll3, &QScrollBar::valueChanged, this, [this](int v) { nennerAendern(v); });
    m_zweiTakte = new QCheckBox(this);
    m_zweiTakte->setObjectName(QStringLiteral("ZweiTakte"));
    setzen(m_zweiTakte, 3750, 2940, 2400, 270);
    connect(m_zweiTakte, &QCheckBox::clicked, this, [this] { TaktFensterGestalten(); });

    // Difficulties.
    m_schwerGrad = new QFrame(this);
    m_schwerGrad->setObjectName(QStringLiteral("SchwerGrad"));
    m_schwerGrad->setFrameShape(QFrame::Box);
    m_schwerGrad->setAutoFillBackground(true);
    QPalette gruen = m_schwerGrad->palette();
    gruen.setColor(QPalette::Window, farbe(0xA0FFA0));
    m_schwerGrad->setPalette(gruen);
    setzen(m_schwerGrad, 6210, 3450, 2835, 1695);
    // Object names differ from index order; index 4 is the overall difficulty and alone ranges to
    // 200.
    static const char* const schieber[5] = {"HScroll8", "HScroll9", "HScroll7", "HScroll10", "HScroll11"};
    for (int i = 0; i < 5; ++i) {
        // Rows start 240 twips down, 285 twips apart, each with label, slider and read-only
        // percent text.
        const int o = 240 + i * 285;
        auto* l = new QLabel(m_schwerGrad);
        l->setGeometry(px(60), px(o), px(975), px(240));
        m_schwerLabel[size_t(i)] = l;
        auto* s = new QScrollBar(Qt::Horizontal, m_schwerGrad);
        s->setObjectName(QLatin1String(schieber[i]));
        s->setRange(0, i == 4 ? 200 : 100);
        s->setSingleStep(5);
        s->setGeometry(px(1050), px(o), px(1080), px(225));
        m_schwer[size_t(i)] = s;
        auto* t = new QLineEdit(QStringLiteral("0%"), m_schwerGrad);
        t->setReadOnly(true);
        t->setGeometry(px(2160), px(o - 15), px(600), px(255));
        m_schwerText[size_t(i)] = t;
        // Each slider reports its own index, so schwerGeaendert knows which category moved.
        connect(s, &QScrollBar::valueChanged, this, [this, i](int v) { schwerGeaendert(i, v); });
    }

    // Notation box.
    m_picture3 = new QFrame(this);
    m_picture3->setObjectName(QStringLiteral("Picture3"));
    m_picture3->setAutoFillBackground(true);
    m_picture3->setPalette(weiss);
    setzen(m_picture3, 90, 3510, 5505, 1665);
    m_picture2 = new NotenFlaeche(*this, m_picture3);
    setzen(m_picture2, 0, 30, 5505, Picture2Hoehe);

    // Length palette.
    m_wahlbox = new QFrame(this);
    m_wahlbox->setObjectName(QStringLiteral("wahlbox"));
    m_wahlbox->setFrameShape(QFrame::Box);
    m_wahlbox->setAutoFillBackground(true);
    m_wahlbox->setPalette(weiss);
    setzen(m_wahlbox, 7230, 720, 915, 2265);
    // Fallback captions for the 14 length buttons when their pictures are missing; button 14 shows
    // "x" and palettenWahl treats it as a close without a length.
    static const char* const namen[14] = {"1", "1/2T", "1.", "1/2", "1/4T", "1/2.", "1/4", "1/8T", "1/4.",
                                          "1/8", "1/16T", "1/8.", "1/16", "1/32T"};
    for (int k = 0; k < 15; ++k) {
        auto* b = new QToolButton(m_wahlbox);
        b->setObjectName(QStringLiteral("tonlang(%1)").arg(k));
        const QPoint o = PalettenOrt(k);
        // One pixel inside the palette's frame, with the button's length stored in its "Tag"
        // property.
        b->setGeometry(px(o.x()) + 1, px(o.y()) + 1, px(300), px(450));
        b->setProperty("Tag", PalettenTag(k));
        const QImage& bild = datenBild(QStringLiteral("Palette %1.gif").arg(k));
        if (!bild.isNull())
            b->setIcon(QPixmap::fromImage(bild));
        else
            b->setText(k < 14 ? QLatin1String(namen[k]) : QStringLiteral("x"));
        m_tonlang[size_t(k)] = b;
        connect(b, &QToolButton::clicked, this, [this, k] { palettenWahl(k); });
    }
    // The palette stays hidden until the drop button shows and focuses it.
    m_wahlbox->hide();
    connect(m_drop, &QPushButton::clicked, this, [this] {
        m_wahlbox->show();
        m_wahlbox->raise();
        m_wahlbox->setFocus();
    });

    // Keys reach the window before the focused control.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    installEventFilter(this);
}

void TaktherstellerFenster::BeschriftungenUebersetzen()
{
    setWindowTitle(text(12504));
    m_lblTaktlaenge->setText(text(32546));
    m_einfuegen->setText(text(20031));
    m_entfernen->setText(text(30171));
    m_picture2->setToolTip(text(30210));
    m_zweiTakte->setText(text(32558));
    m_lblNotenlaenge->setText(text(30170));
    m_schwerGrad->setToolTip(text(32560));
    static constexpr int schwer[5] = {32549, 32551, 32552, 32550, 32553};
    for (int i = 0; i < 5; ++i)
        m_schwerLabel[size_t(i)]->setText(text(schwer[i]));
}

// Pictures from the Daten folder are cached by name, misses included: a missing file becomes a
// null image without a log line, an existing but unreadable one is logged once, and later calls
// return the cached entry.
const QImage& TaktherstellerFenster::datenBild(const QString& name)
{
    auto it = m_bilder.find(name);
    if (it == m_bilder.end()) {
        QImage bild;
        const QString datei = platform::resolveCi(ProgrammPfad, QStringLiteral("Daten/") + name);
        if (QFile::exists(datei) && !bild.load(datei))
            ProtokollSchreiben(QStringLiteral("takthersteller: bild nicht lesbar ") + name, 0);
        it = m_bilder.insert(name, bild);
    }
    return *it;
}

// --- drawing ---------------------------------------------------------------------------------------

void TaktherstellerFenster::ListeSchreiben()
{
    // The two-bar flag must reach the model before it writes the list; the sliders then show the
    // difficulties that result.
    m_modell->ZweiTakte = m_zweiTakte->isChecked() ? 1 : 0;
    m_modell->ListeSchreiben();
    schwerAnzeigen();
}

void TaktherstellerFenster::ListeZeichnen()
{
    ListeSchreiben();
    ListeMalen();
}

void TaktherstellerFenster::ListeMalen()
{
    schwerAnzeigen();
    // The size callback reports a picture's pixel size in twips, so the layout stays in twips; a
    // missing picture gives an empty size.
    m_bild = taktzeichnung::ListeMalen(*m_modell, m_zweiTakte->isChecked(), [this](const QString& name) {
        const QImage& b = datenBild(name);
        return b.isNull() ? QSize() : QSize(b.width() * platform::kTwipsPerPixel, b.height() * platform::kTwipsPerPixel);
    });
    const Gitter& g = m_bild.gitter;
    // The grid width, frame width and scroll range all come from the laid-out grid; the scrollbar
    // stays 45 twips narrower than the frame.
    m_anzeige->resize(px(g.anzeigeBreite), m_anzeige->height());
    m_picture1->resize(px(g.rahmenBreite), m_picture1->height());
    m_fensterScroll->setMaximum(g.scrollMax);
    m_fensterScroll->setEnabled(g.scrollAn);
    m_fensterScroll->resize(px(g.rahmenBreite - 45), m_fensterScroll->height());
    m_picture2->resize(px(m_bild.staffBreite), m_picture2->height());
    // The cursor follows the model (an insertion moves it to the first free tick).
    if (m_modell->EinfuegePos != m_pos)
        setPos(m_modell->EinfuegePos);
    m_anzeige->update();
    m_picture2->update();
}

// Recomputes the bar after a meter change. The length follows numerator and denominator, and
// spacing is computed with the two-bar flag. An odd numerator cannot be split into two bars, so
// the option is cleared, disabled and the spacing computed again without it; the shown numerator
// is halved when two bars stay, e.g. 6 shows 3. The full test and second paint then follow the
// final spacing.
void TaktherstellerFenster::TaktFensterGestalten()
{
    const int zaehler = m_hscroll2->value();
    m_modell->ArbeitsTakt.Laenge = Taktlaenge(zaehler, m_hscroll3->value());
    m_modell->ZweiTakte = m_zweiTakte->isChecked() ? 1 : 0;
    NotenAbstaendeBerechnen(m_modell->ArbeitsTakt, m_modell->List3, m_modell->ZweiTakte, m_modell->NotenBreite);
    ListeMalen();
    if (zaehler % 2 != 0) {
        m_zweiTakte->setChecked(false);
        m_zweiTakte->setEnabled(false);
        m_modell->ZweiTakte = 0;
        NotenAbstaendeBerechnen(m_modell->ArbeitsTakt, m_modell->List3, 0, m_modell->NotenBreite);
    } else {
        m_zweiTakte->setEnabled(true);
    }
    m_taktOben = QString::number(m_zweiTakte->isChecked() ? zaehler / 2 : zaehler);
    m_taktUnten = QString::number(m_hscroll3->value() * 4);
    m_taktFenster->update();
    m_modell->VollBelegtTesten();
    ListeMalen();
}

int TaktherstellerFenster::zaehlerX() const { return ZaehlerX(m_hscroll2->value()); }

// m_schwerSperre keeps schwerGeaendert from writing these values back; the text shows the slider's
// value after range clamping, so a model value of 150 in a 0..100 slider shows 100%.
void TaktherstellerFenster::schwerAnzeigen()
{
    const int werte[5] = {m_modell->NoteSchwer(), m_modell->PauseSchwer(), m_modell->TrioleSchwer(),
                          m_modell->Syncopeschwer(), m_modell->GesamtSchwer()};
    m_schwerSperre = true;
    for (int i = 0; i < 5; ++i) {
        m_schwer[size_t(i)]->setValue(werte[i]);
        m_schwerText[size_t(i)]->setText(QString::number(m_schwer[size_t(i)]->value()) + QLatin1Char('%'));
    }
    m_schwerSperre = false;
}

void TaktherstellerFenster::schwerGeaendert(int i, int wert)
{
    // The percent text follows every move, including the ones made by schwerAnzeigen.
    m_schwerText[size_t(i)]->setText(QString::number(wert) + QLatin1Char('%'));
    if (m_schwerSperre)
        return;
    switch (i) {
    case 0: m_modell->setNoteSchwer(wert); break;
    case 1: m_modell->setPauseSchwer(wert); break;
    case 2: m_modell->setTrioleSchwer(wert); break;
    case 3: m_modell->setSyncopeschwer(wert); break;
    default: m_modell->setGesamtSchwer(wert); break;
    }
    // Re-reads all five from the model, so every slider shows what the model holds after the
    // change.
    schwerAnzeigen();
}

// --- commands of the main window -----------------------------------------------------------------

void TaktherstellerFenster::reset_Click()
{
    // The pointer follows the emptied model's insertion tick before the list is reset and painted.
    m_modell->Leeren();
    setPos(m_modell->EinfuegePos);
    m_modell->ListeReset();
    ListeMalen();
}

// Each activation re-runs the full test of the working bar.
void TaktherstellerFenster::aktiviert() { m_modell->VollBelegtTesten(); }

void TaktherstellerFenster::CmdSpeichern_Click()
{
    // A bar with gaps is never saved, whatever the toolbar shows.
    if (!m_modell->VollBelegt) {
        ProtokollSchreiben(QStringLiteral("Takthersteller.CmdSpeichern_Click: takt nicht voll, nicht gesichert"), 0);
        return;
    }
    ProtokollSchreiben(QStringLiteral("Takthersteller.CmdSpeichern_Click"), 0);
}

void TaktherstellerFenster::CmdLaden_Click(int kennung)
{
    ProtokollSchreiben(QStringLiteral("Takthersteller.CmdLaden_Click ") + QString::number(kennung), 0);
}

// --- input ---------------------------------------------------------------------------------------

bool TaktherstellerFenster::eventFilter(QObject* objekt, QEvent* ereignis)
{
    // Each press once, however many filters it passes on its way up to the window.
    if (ereignis->type() == QEvent::KeyPress) {
        // The same key event passes the filter of the focused child and of every parent it bubbles
        // to; its address makes tasteVorab run once per press, and the release clears it. The
        // result of tasteVorab is not used: the event continues to its target.
        auto* k = static_cast<QKeyEvent*>(ereignis);
        if (m_tasteInArbeit != k) {
            m_tasteInArbeit = k;
            tasteVorab(tastencodes::virtuellerCode(k->key(), k->modifiers()));
        }
    } else if (ereignis->type() == QEvent::KeyRelease) {
        m_tasteInArbeit = nullptr;
    }
    return QWidget::eventFilter(objekt, ereignis);
}

// Virtual key codes: 38 and 40 are the arrows, 46 Delete, and 106, 107, 109, 111 the keypad's
// multiply, add, subtract and divide, which click the matching buttons. The arrows move the kind
// list only when it lacks focus, since a focused list moves itself. Letters set lengths 48, 24, 12
// or 6, or types 0 and 1.
bool TaktherstellerFenster::tasteVorab(int code)
{
    const bool listeFokus = m_list2->hasFocus();
    switch (code) {
    case 38: // Up
        if (!listeFokus && m_list2->currentRow() > 0)
            m_list2->setCurrentRow(m_list2->currentRow() - 1);
        return true;
    case 40: // Down
        if (!listeFokus && m_list2->currentRow() + 1 < m_list2->count())
            m_list2->setCurrentRow(m_list2->currentRow() + 1);
        return true;
    case 46: m_entfernen->click(); return true;
    case 'G': setHScroll1(48); return true;
    case 'H': setHScroll1(24); return true;
    case 'V': setHScroll1(12); return true;
    case 'A':
    case 'S': setHScroll1(6); return true;
    case 'N': m_typWahl->setCurrentIndex(0); return true;
    case 'P': m_typWahl->setCurrentIndex(1); return true;
    case 106: m_mal2->click(); return true;
    case 107: m_plus->click(); return true;
    case 109: m_minus->click(); return true;
    case 111: m_durch2->click(); return true;
    default: return false;
    }
}

// Type 6 has no kinds, length, pitch or palette: those controls are disabled and the list greyed;
// other types refill the kind list for the current length.
void TaktherstellerFenster::typWahl(int index)
{
    m_modell->AktTyp = index;
    const bool bogen = index == 6;
    m_list2->setEnabled(!bogen);
    m_laengenDarstellung->setEnabled(!bogen);
    m_tonHoehe->setEnabled(!bogen);
    m_drop->setEnabled(!bogen);
    QPalette pal = m_list2->palette();
    pal.setColor(QPalette::Base, bogen ? farbe(0xDDDDDD) : QColor(Qt::white));
    m_list2->setPalette(pal);
    if (!bogen)
        kindListeFuellen();
    ListeSchreiben();
}

void TaktherstellerFenster::kindListeFuellen()
{
    // The model's chosen kind after filling is kept aside, because selecting row 0 is meant to
    // show, not to choose.
    const bool gefuellt = m_modell->KindAuswahlFuellen(m_modell->AktTyp, m_modell->AktLaenge);
    const int32_t erste = m_modell->GewaehlteArt;
    // With signals blocked until the end of the function, row changes do not reach the model and
    // the preview has to be started by hand.
    const QSignalBlocker sperre(m_list2);
    m_list2->clear();
    for (const KindEintrag& e : m_modell->KindListe)
        m_list2->addItem(e.text);
    // Inserting needs at least one kind.
    m_einfuegen->setEnabled(gefuellt);
    if (gefuellt) {
        m_list2->setCurrentRow(0);
        m_modell->GewaehlteArt = erste;
        // Choosing the first entry is a click of the list: it previews.
        kindKlick();
    }
}

// A click restarts the 200 ms wait, so only the last of quick clicks previews.
void TaktherstellerFenster::kindKlick() { m_klickWarten.start(); }

void TaktherstellerFenster::kindDoppelKlick()
{
    m_klickWarten.stop();
    m_modell->ElementSetzen();
}

void TaktherstellerFenster::setHScroll1(int wert)
{
    // The snapped value stays; a snap that changes nothing ends the change.
    const int gerastet = m_modell->LaengeEinrasten(m_modell->AktLaenge, wert);
    m_hscroll1 = gerastet;
    m_modell->AktLaenge = gerastet;
    if (m_modell->AktTyp != 6)
        kindListeFuellen();
    m_laengenDarstellung->setText(LaengeAusgabe(m_hscroll1));
}

void TaktherstellerFenster::halbierenVerdoppeln(int richtung)
{
    // Doubling or halving, then snapping from the current length; e.g. 12 doubled is 24 before the
    // snap.
    const int a = richtung < 0 ? Halbieren(m_hscroll1) : m_hscroll1 * 2;
    setHScroll1(m_modell->LaengeEinrasten(m_modell->AktLaenge, a));
}

void TaktherstellerFenster::palettenWahl(int k)
{
    // Button 14 only closes the palette.
    if (k < 14)
        setHScroll1(m_modell->LaengeEinrasten(m_modell->AktLaenge, PalettenTag(k)));
    m_wahlbox->hide();
}

void TaktherstellerFenster::taktartAendern()
{
    // A pending preview is dropped before the bar length changes under it.
    m_klickWarten.stop();
    m_modell->TaktlaengeAendern(Taktlaenge(m_hscroll2->value(), m_hscroll3->value()));
    TaktFensterGestalten();
}

void TaktherstellerFenster::nennerAendern(int wert)
{
    // Denominator 4 caps the numerator at 8; lowering it fires its own valueChanged, so
    // taktartAendern runs once through that signal and once more below.
    if (wert == 1) {
        if (m_hscroll2->value() > 8)
            m_hscroll2->setValue(8);
        m_hscroll2->setMaximum(8);
    } else {
        m_hscroll2->setMaximum(12);
    }
    taktartAendern();
}

// A tick is the single source of the pointer: model and window take it, and the pointer's x is
// derived from it.
void TaktherstellerFenster::setPos(int tick)
{
    m_pos = tick;
    m_modell->EinfuegePos = tick;
    m_zeigerLinks = ZeigerLinksBeiTick(tick);
    m_anzeige->update();
}

// The pointer's x becomes a tick, and setPos puts it back at that tick's x, which snaps the
// pointer.
void TaktherstellerFenster::zeigerSetzen(int links)
{
    m_zeigerLinks = links;
    setPos(ZeigerTick(links));
}

void TaktherstellerFenster::setTaktKennung(const QString& t)
{
    // An empty id falls back to "1".
    m_taktKennung = t.isEmpty() ? QStringLiteral("1") : t;
}

void TaktherstellerFenster::auswaehlen(int nr)
{
    m_modell->AuswahlNr = nr;
    ListeMalen();
}

// Hit order on press: the pointer first, then the entries from the last drawn to the first, so the
// topmost wins, skipping untagged ones. The +1000 offset keeps m_ziehStart above 0 while a drag
// runs, as anzeigeZiehen requires; a press 30 twips into the pointer stores 1030.
void TaktherstellerFenster::anzeigeDruecken(QPoint t)
{
    m_ziel = Ziel::Anzeige;
    const QRect zeiger(m_zeigerLinks, kZeigerOben, kZeigerGroesse, kZeigerGroesse);
    if (zeiger.contains(t)) {
        m_ziel = Ziel::Zeiger;
        m_ziehStart = t.x() - m_zeigerLinks + 1000;
        m_zeigerStartLinks = m_zeigerLinks;
        return;
    }
    const auto& liste = m_bild.gitter.eintraege;
    for (auto it = liste.rbegin(); it != liste.rend(); ++it) {
        if (it->tag == 0 || !it->ort.contains(t))
            continue;
        m_ziehTag = it->tag;
        // A length bar only selects on release; it starts no drag.
        if (it->art == Eintrag::Laengenbalken) {
            m_ziel = Ziel::Balken;
            return;
        }
        m_ziel = Ziel::Bild;
        m_ziehBild = true;
        m_ziehBildOben = it->ort.top();
        m_ziehStart = t.y() - it->ort.top() + 1000;
        // Elements are numbered from 1 and Nr 0 ends the list; the dragged note's pitch sets the
        // drag base and the shown letter.
        for (int32_t i = 1; i <= TaktDaten::MaxElemente; ++i) {
            const TaktElement& e = m_modell->ArbeitsTakt.Element[size_t(i)];
            if (e.Nr == 0)
                break;
            if (e.Nr == m_ziehTag) {
                m_tonZiehBasis = TonZiehBasis(e.Untertyp, e.Tonhoehe);
                m_mausNote = StufenBuchstabe(e.Tonhoehe);
                break;
            }
        }
        m_mausNoteOrt = it->ort.topLeft();
        m_anzeige->update();
        return;
    }
    // A press in the pointer row moves the pointer at once.
    if (t.y() > 1400)
        zeigerSetzen(ZeigerLinksBeiKlick(t.x()));
}

// Pointer drags subtract the grab offset: with 1030 stored and the mouse at x 500 the new left is
// 470 before ZeigerZiehen limits it. Pitch drags ignore steps outside 0..4, so letter and picture
// stay at the last valid step, and every picture entry of the dragged tag moves with it.
void TaktherstellerFenster::anzeigeZiehen(QPoint t)
{
    if (m_ziehStart <= 0)
        return;
    if (m_ziel == Ziel::Zeiger) {
        const int neu = t.x() + 1000 - m_ziehStart;
        m_zeigerLinks = ZeigerZiehen(m_zeigerLinks, neu);
        m_anzeige->update();
    } else if (m_ziel == Ziel::Bild) {
        const int32_t a = TonZiehStufe(t.y(), m_ziehStart, m_tonZiehBasis);
        if (a < 0 || a > 4)
            return;
        m_mausNoteOrt.setY(TonZiehOben(t.y(), m_ziehStart));
        m_mausNote = StufenBuchstabe(a);
        for (Eintrag& e : m_bild.gitter.eintraege)
            if (e.art == Eintrag::Bild && e.tag == m_ziehTag)
                e.ort.moveTop(m_mausNoteOrt.y());
        m_anzeige->update();
    }
}

void TaktherstellerFenster::anzeigeLoslassen(QPoint t)
{
    // The target is reset at once, so every later event starts from Nichts.
    const Ziel ziel = std::exchange(m_ziel, Ziel::Nichts);
    switch (ziel) {
    case Ziel::Zeiger: {
        const int neu = t.x() + 1000 - m_ziehStart;
        m_ziehStart = 0;
        zeigerSetzen(ZeigerLoslassen(neu));
        break;
    }
    case Ziel::Bild: {
        // The release clamps the step to 0..4; a pitch change swallows the selection that would
        // follow the release.
        const int32_t a = std::clamp(TonZiehStufe(t.y(), m_ziehStart, m_tonZiehBasis), 0, 4);
        m_ziehStart = 0;
        m_ziehBild = false;
        if (m_modell->TonhoeheSetzen(m_ziehTag, a))
            m_klickUnterdruecken = true;
        ListeMalen();
        // The click after the release selects, unless the drag changed the step.
        if (!m_klickUnterdruecken)
            auswaehlen(m_ziehTag);
        m_klickUnterdruecken = false;
        break;
    }
    case Ziel::Balken:
        auswaehlen(m_ziehTag);
        break;
    // A plain click moves the pointer there; above 1400 twips, in the grid rather than the pointer
    // row, it also sets the element at the new position.
    case Ziel::Anzeige:
        zeigerSetzen(ZeigerLinksBeiKlick(t.x()));
        if (t.y() < 1400)
            m_modell->ElementSetzen();
        break;
    case Ziel::Nichts:
        break;
    }
}

// --- the MDI child ---------------------------------------------------------------------------------

Takthersteller::Takthersteller(Umgebung umgebung, std::function<void(bool)> sichernFreigeben)
    : m_umgebung(std::move(umgebung)), m_sichernFreigeben(std::move(sichernFreigeben))
{
}

Takthersteller::~Takthersteller()
{
    // Deleting the sub window also deletes the content it holds.
    delete m_fenster.data();
}

// The sub window is built on the first call that finds an MDI area and then kept; later calls only
// show, centre and activate it. Its size is fixed to its size hint, and a report helper is
// attached when reports exist.
void Takthersteller::zeigen()
{
    const NachbarUmgebung u = m_umgebung ? m_umgebung() : NachbarUmgebung{};
    if (!m_fenster && u.bereich) {
        auto* inhalt = new TaktherstellerFenster;
        inhalt->SichernFreigeben = m_sichernFreigeben;
        m_inhalt = inhalt;
        m_fenster = u.bereich->addSubWindow(inhalt, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                         | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        m_fenster->setAttribute(Qt::WA_DeleteOnClose);
        m_fenster->setObjectName(QStringLiteral("Takthersteller"));
        m_fenster->setWindowTitle(inhalt->windowTitle());
        m_fenster->setFixedSize(m_fenster->sizeHint());
        if (u.berichte)
            new FensterMelder(m_fenster, *u.berichte, 3);
        // After the report of the activation: the save button follows the bar.
        QObject::connect(m_fenster, &QMdiSubWindow::windowStateChanged, inhalt,
                         [inhalt](Qt::WindowStates alt, Qt::WindowStates neu) {
                             // Only a change from inactive to active counts.
                             if (neu.testFlag(Qt::WindowActive) && !alt.testFlag(Qt::WindowActive))
                                 inhalt->aktiviert();
                         });
    }
    if (!m_fenster)
        return;
    m_fenster->show();
    if (QMdiArea* bereich = m_fenster->mdiArea()) {
        // Centred in the main window.
        const QSize frei = bereich->viewport()->size() - m_fenster->size();
        m_fenster->move(std::max(0, frei.width() / 2), std::max(0, frei.height() / 2));
        bereich->setActiveSubWindow(m_fenster);
    }
    // Also called here, since activating an already active window brings no state change.
    if (m_inhalt)
        m_inhalt->aktiviert();
}

void Takthersteller::reset_Click()
{
    // Commands are ignored while no content exists.
    if (m_inhalt)
        m_inhalt->reset_Click();
}

void Takthersteller::CmdLaden_Click(int kennung)
{
    if (m_inhalt)
        m_inhalt->CmdLaden_Click(kennung);
}

void Takthersteller::CmdSpeichern_Click()
{
    if (m_inhalt)
        m_inhalt->CmdSpeichern_Click();
}

void Takthersteller::entladen()
{
    // Closing deletes the sub window through WA_DeleteOnClose.
    if (m_fenster)
        m_fenster->close();
}
