/*
 * Shows a transient notice panel. start fills the texts and icon and arms a single-shot timer
 * whose timeout calls entladen. laden runs once per opening: it sets the language font and
 * caption, lies over the MDI area, centres the panel and pushes the wait cursor. entladen hides
 * the panel and pops the cursor. The flags m_offen and m_zeigerGesetzt keep each push matched by
 * one pop; the panel object itself is reused, not deleted.
 */
#include "core/kurzbox.h"

#include "core/main_start.h"
#include "core/protokoll.h"
#include "core/textdienst.h"
#include "platform/paths.h"
#include "platform/units.h"
#include "platform/vb.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMdiArea>
#include <QPainter>
#include <QVBoxLayout>

namespace {
// Layout values are given in twips and converted here through platform::twipsToPixels.
int px(int twips) { return platform::twipsToPixels(twips); }
}

kurzbox::kurzbox(QWidget* parent) : QFrame(parent)
{
    // Never activated, never focused: the active child window keeps its number.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);
    setFixedSize(px(kBreiteTwips), px(kHoeheTwips));

    m_caption = new QLabel(this);
    // An 18 px caption strip, inset 2 px on each side to clear the frame border of line width 2.
    m_caption->setGeometry(2, 2, width() - 4, 18);
    m_caption->setAutoFillBackground(true);
    QPalette cp = m_caption->palette();
    cp.setColor(QPalette::Window, palette().color(QPalette::Highlight));
    cp.setColor(QPalette::WindowText, palette().color(QPalette::HighlightedText));
    m_caption->setPalette(cp);
    m_caption->setIndent(4);

    const int oben = 20;   // below the caption strip
    m_label1 = new QLabel(this);
    QFont f1 = m_label1->font();
    f1.setPointSizeF(9.75);
    f1.setBold(true);
    m_label1->setFont(f1);
    // Child positions are twips below the 20 px caption minus a small pixel shift; the title's top
    // is 20 + px(120) - 8.
    m_label1->setGeometry(px(120), oben + px(120) - 8, px(6375), px(615));
    m_label1->setWordWrap(true);
    m_label2 = new QLabel(this);
    QFont f2 = m_label2->font();
    f2.setPointSizeF(8.25);
    m_label2->setFont(f2);
    m_label2->setGeometry(px(840), oben + px(720) - 8, px(5595), px(675));
    m_label2->setWordWrap(true);
    m_label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_image1 = new QLabel(this);
    m_image1->setGeometry(px(120), oben + px(840) - 16, px(480), px(480));
    m_image1->setScaledContents(true);
    // Every child label gets no focus as well, not only the frame.
    for (auto* w : findChildren<QWidget*>())
        w->setFocusPolicy(Qt::NoFocus);

    m_timer.setSingleShot(true);
    // A timeout only hides the panel; the same object serves the next start.
    connect(&m_timer, &QTimer::timeout, this, [this] { entladen(); });
    hide();
}

kurzbox::~kurzbox()
{
    if (m_zeigerGesetzt && QGuiApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

QString kurzbox::titel() const { return m_label1->text(); }
QString kurzbox::text() const { return m_label2->text(); }

QPixmap kurzbox::Symbol(int i)
{
    // For example, i = 3 loads "Symbole/Hinweis03.png". A missing file yields a null QPixmap.
    if (i < 0 || i >= kAnzahlSymbole)
        return QPixmap();
    return QPixmap(platform::resolveCi(platform::shippedDataFolder(),
                                       QStringLiteral("Symbole/Hinweis%1.png").arg(i, 2, 10, QLatin1Char('0'))));
}

void kurzbox::setBereich(QMdiArea* bereich)
{
    // Takes effect at the next laden. When the area is destroyed the QPointer becomes null and the
    // main window's area is used instead.
    m_bereich = bereich;
}

void kurzbox::laden()
{
    // Each opening after a close: language font, texts, centred, hourglass pointer.
    texte().ChangeFont(*this);
    m_caption->setText(texte().translation(20012));
    QMdiArea* bereich = m_bereich ? m_bereich.data() : HauptfensterMdi();
    // Over the area, not inside its viewport: a child window raised later stays below it.
    if (bereich && parentWidget() != bereich) {
        setParent(bereich);
        bereich->viewport()->installEventFilter(this);
    } else if (!bereich && !parentWidget()) {
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        setAttribute(Qt::WA_ShowWithoutActivating);
    }
    platzieren();
    // The cursor is pushed only once, so the single restore in entladen balances it.
    if (!m_zeigerGesetzt) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_zeigerGesetzt = true;
    }
    m_offen = true;
}

void kurzbox::platzieren()
{
    QWidget* p = parentWidget();
    if (!p)
        return;
    auto* bereich = qobject_cast<QMdiArea*>(p);
    // For an MDI area, the viewport's geometry in the area's coordinates is used; otherwise the
    // parent's whole rect.
    const QRect innen = bereich ? bereich->viewport()->geometry() : p->rect();
    // Centred in the client area (halves to even, never negative).
    const int x = std::max(0, static_cast<int>(platform::roundHalfEven((innen.width() - width()) / 2.0)));
    const int y = std::max(0, static_cast<int>(platform::roundHalfEven((innen.height() - height()) / 2.0)));
    move(innen.x() + x, innen.y() + y);
}

void kurzbox::start(const QString& titel, const QString& text, int symbol, double sekunden)
{
    // The notice is still shown, just without an icon.
    if (symbol < 0 || symbol >= kAnzahlSymbole)
        ProtokollSchreiben(QStringLiteral("kurzbox: kein Symbol ") + QString::number(symbol), 0);
    m_symbol = symbol;
    m_image1->setPixmap(Symbol(symbol));
    m_label1->setText(titel);
    m_label2->setText(text);
    // For example, 2.5 s gives 2500 ms. A negative or tiny value gives 0, so no timer runs and the
    // panel stays until CloseNow.
    const int ms = std::max(0, static_cast<int>(platform::roundHalfEven(1000.0 * sekunden)));
    // Stopping first restarts a running countdown with the new interval.
    m_timer.stop();
    m_timer.setInterval(ms);
    if (ms > 0)
        m_timer.start();
    if (!m_offen)
        laden();
    show();
    raise();
    // Lets the panel paint before control returns to a busy caller.
    QCoreApplication::processEvents();
}

void kurzbox::StartAndWait(const QString& titel, const QString& text, int symbol)
{
    // Returns at once like start; it does not wait.
    start(titel, text, symbol, 10);
}

void kurzbox::CloseNow()
{
    m_timer.stop();
    entladen();
}

void kurzbox::entladen()
{
    // The guard keeps a second close from restoring the cursor twice.
    if (!m_offen)
        return;
    hide();
    m_offen = false;
    if (m_zeigerGesetzt) {
        QApplication::restoreOverrideCursor();
        m_zeigerGesetzt = false;
    }
}

bool kurzbox::eventFilter(QObject* objekt, QEvent* ereignis)
{
    auto* bereich = qobject_cast<QMdiArea*>(parentWidget());
    const bool flaeche = objekt == parentWidget() || (bereich && objekt == bereich->viewport());
    // Events pass on unchanged; only the parent's or viewport's resizes while open re-centre the
    // panel.
    if (ereignis->type() == QEvent::Resize && flaeche && m_offen)
        platzieren();
    return QFrame::eventFilter(objekt, ereignis);
}

kurzbox& Kurzbox()
{
    // Once reparented, the panel is deleted with its area. The QPointer then reads null, and the
    // next call creates a new one.
    static QPointer<kurzbox> box;
    if (!box)
        box = new kurzbox;
    return *box;
}
