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

    caption_ = new QLabel(this);
    caption_->setGeometry(2, 2, width() - 4, 18);
    caption_->setAutoFillBackground(true);
    QPalette cp = caption_->palette();
    cp.setColor(QPalette::Window, palette().color(QPalette::Highlight));
    cp.setColor(QPalette::WindowText, palette().color(QPalette::HighlightedText));
    caption_->setPalette(cp);
    caption_->setIndent(4);

    const int oben = 20;   // below the caption strip
    label1_ = new QLabel(this);
    QFont f1 = label1_->font();
    f1.setPointSizeF(9.75);
    f1.setBold(true);
    label1_->setFont(f1);
    label1_->setGeometry(px(120), oben + px(120) - 8, px(6375), px(615));
    label1_->setWordWrap(true);
    label2_ = new QLabel(this);
    QFont f2 = label2_->font();
    f2.setPointSizeF(8.25);
    label2_->setFont(f2);
    label2_->setGeometry(px(840), oben + px(720) - 8, px(5595), px(675));
    label2_->setWordWrap(true);
    label2_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    image1_ = new QLabel(this);
    image1_->setGeometry(px(120), oben + px(840) - 16, px(480), px(480));
    image1_->setScaledContents(true);
    for (auto* w : findChildren<QWidget*>())
        w->setFocusPolicy(Qt::NoFocus);

    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { entladen(); });
    hide();
}

kurzbox::~kurzbox()
{
    if (zeigerGesetzt_ && QGuiApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

QString kurzbox::titel() const { return label1_->text(); }
QString kurzbox::text() const { return label2_->text(); }

QPixmap kurzbox::Symbol(int i)
{
    if (i < 0 || i >= kAnzahlSymbole)
        return QPixmap();
    return QPixmap(platform::resolveCi(platform::shippedDataFolder(),
                                       QStringLiteral("Symbole/Hinweis%1.png").arg(i, 2, 10, QLatin1Char('0'))));
}

void kurzbox::setBereich(QMdiArea* bereich)
{
    bereich_ = bereich;
}

void kurzbox::laden()
{
    // Each opening after a close: language font, texts, centred, hourglass pointer.
    texte().ChangeFont(*this);
    caption_->setText(texte().translation(20012));
    QMdiArea* bereich = bereich_ ? bereich_.data() : HauptfensterMdi();
    // Over the area, not inside its viewport: a child window raised later stays below it.
    if (bereich && parentWidget() != bereich) {
        setParent(bereich);
        bereich->viewport()->installEventFilter(this);
    } else if (!bereich && !parentWidget()) {
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        setAttribute(Qt::WA_ShowWithoutActivating);
    }
    platzieren();
    if (!zeigerGesetzt_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        zeigerGesetzt_ = true;
    }
    offen_ = true;
}

void kurzbox::platzieren()
{
    QWidget* p = parentWidget();
    if (!p)
        return;
    auto* bereich = qobject_cast<QMdiArea*>(p);
    const QRect innen = bereich ? bereich->viewport()->geometry() : p->rect();
    // Centred in the client area (halves to even, never negative).
    const int x = std::max(0, static_cast<int>(platform::roundHalfEven((innen.width() - width()) / 2.0)));
    const int y = std::max(0, static_cast<int>(platform::roundHalfEven((innen.height() - height()) / 2.0)));
    move(innen.x() + x, innen.y() + y);
}

void kurzbox::start(const QString& titel, const QString& text, int symbol, double sekunden)
{
    if (symbol < 0 || symbol >= kAnzahlSymbole)
        ProtokollSchreiben(QStringLiteral("kurzbox: kein Symbol ") + QString::number(symbol), 0);
    symbol_ = symbol;
    image1_->setPixmap(Symbol(symbol));
    label1_->setText(titel);
    label2_->setText(text);
    const int ms = std::max(0, static_cast<int>(platform::roundHalfEven(1000.0 * sekunden)));
    timer_.stop();
    timer_.setInterval(ms);
    if (ms > 0)
        timer_.start();
    if (!offen_)
        laden();
    show();
    raise();
    QCoreApplication::processEvents();
}

void kurzbox::StartAndWait(const QString& titel, const QString& text, int symbol)
{
    start(titel, text, symbol, 10);
}

void kurzbox::CloseNow()
{
    timer_.stop();
    entladen();
}

void kurzbox::entladen()
{
    if (!offen_)
        return;
    hide();
    offen_ = false;
    if (zeigerGesetzt_) {
        QApplication::restoreOverrideCursor();
        zeigerGesetzt_ = false;
    }
}

bool kurzbox::eventFilter(QObject* objekt, QEvent* ereignis)
{
    auto* bereich = qobject_cast<QMdiArea*>(parentWidget());
    const bool flaeche = objekt == parentWidget() || (bereich && objekt == bereich->viewport());
    if (ereignis->type() == QEvent::Resize && flaeche && offen_)
        platzieren();
    return QFrame::eventFilter(objekt, ereignis);
}

kurzbox& Kurzbox()
{
    static QPointer<kurzbox> box;
    if (!box)
        box = new kurzbox;
    return *box;
}
