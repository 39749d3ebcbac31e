#include "core/textbox.h"

#include "core/main_start.h"
#include "core/platzierung.h"
#include "core/textdienst.h"
#include "platform/codepage.h"
#include "platform/units.h"
#include "platform/vb.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace {
int px(int twips) { return platform::twipsToPixels(twips); }
}

textbox::textbox(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint)
{
    setFixedSize(px(7560), px(4890));
    text1_ = new QPlainTextEdit(this);
    text1_->setGeometry(px(150), px(90), px(7305), px(4275));
    text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette pal = text1_->palette();
    pal.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
    text1_->setPalette(pal);
    text1_->installEventFilter(this);
    text1_->viewport()->installEventFilter(this);
    text1_->viewport()->setMouseTracking(true);
    weiter_ = new QPushButton(this);
    weiter_->setGeometry(px(6330), px(4440), px(1005), px(345));
    weiter_->setAutoDefault(false);
    label1_ = new QLabel(this);
    label1_->setGeometry(px(120), px(4470), px(4575), px(315));
    connect(weiter_, &QPushButton::clicked, this, [this] {
        ergebnisMerken();
        hide();
        done(QDialog::Accepted);
    });
    // Loading: texts, font, placement over the main window.
    weiter_->setText(texte().translation(32132));
    setWindowTitle(texte().translation(30173));
    texte().ChangeFont(*this);
    UeberFormZentrieren(Hauptfenster(), this);
    weiter_->setText(texte().translation(30132));
}

int textbox::gespeicherteLaenge(const QString& text)
{
    QString gespeichert = text;
    gespeichert.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    gespeichert.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return static_cast<int>(platform::toCodePage(gespeichert).size());
}

void textbox::ergebnisMerken()
{
    ergebnis_ = text1_->toPlainText();
    ergebnis_.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

QString textbox::oeffnen(const QString& text, double limit)
{
    QFont f = text1_->font();
    f.setPointSize(11);
    text1_->setFont(f);
    if (limit < 254) {
        // The smaller layout stays for later calls.
        klein_ = true;
        text1_->setGeometry(px(150), px(90), px(4800), px(1590));
        setFixedSize(px(5050), px(2400));
        weiter_->move(px(3750), px(1660));
    }
    limit_ = platform::roundHalfEven(limit);
    popUp_ = false;
    text1_->setReadOnly(false);
    QString t = platform::trimBlanks(text);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text1_->setPlainText(t);
    label1_->clear();
    exec();
    return ergebnis_;
}

void textbox::PopUp(const QString& text)
{
    popUp_ = true;
    startGesetzt_ = false;
    QFont f = text1_->font();
    f.setPointSize(9);
    text1_->setFont(f);
    text1_->setReadOnly(true);
    if (!klein_)
        setFixedHeight(px(4750));
    QString t = platform::trimBlanks(text);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text1_->setPlainText(t);
    exec();
    popUp_ = false;
}

bool textbox::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (objekt == text1_ && ereignis->type() == QEvent::KeyPress && !popUp_) {
        auto* taste = static_cast<QKeyEvent*>(ereignis);
        const QString zeichen = taste->text();
        const bool druckbar = !zeichen.isEmpty() && zeichen.at(0).unicode() >= 32
                              && !(taste->modifiers() & Qt::ControlModifier);
        if (druckbar && gespeicherteLaenge(text1_->toPlainText()) > limit_) {
            QApplication::beep();
            label1_->setText(texte().translation(32172));
            return true;
        }
    }
    if (objekt == text1_->viewport() && ereignis->type() == QEvent::MouseMove && popUp_) {
        const QPoint p = static_cast<QMouseEvent*>(ereignis)->position().toPoint();
        if (!startGesetzt_) {
            startGesetzt_ = true;
            startPunkt_ = p;
        } else if (std::abs(p.x() - startPunkt_.x()) > px(600) || std::abs(p.y() - startPunkt_.y()) > px(600)) {
            close();
        }
    }
    return QDialog::eventFilter(objekt, ereignis);
}

void textbox::closeEvent(QCloseEvent* ereignis)
{
    ergebnisMerken();
    QDialog::closeEvent(ereignis);
}

void textbox::reject()
{
    ergebnisMerken();
    QDialog::reject();
}

textbox& Textbox()
{
    static QPointer<textbox> box;
    if (!box)
        box = new textbox(Hauptfenster());
    return *box;
}
