/*
 * Provides one shared text dialog, reached through Textbox(), in two uses. oeffnen edits a text
 * under a byte limit and returns it. PopUp shows a text read-only and closes once the mouse has
 * moved far enough. Both set up the edit, then run the dialog modally. Every way out (the button,
 * the close box or Escape) stores the edit's text with CR LF line ends in m_ergebnis before the
 * dialog ends.
 */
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
    m_text1 = new QPlainTextEdit(this);
    m_text1->setGeometry(px(150), px(90), px(7305), px(4275));
    m_text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette pal = m_text1->palette();
    pal.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
    m_text1->setPalette(pal);
    m_text1->installEventFilter(this);
    m_text1->viewport()->installEventFilter(this);
    m_text1->viewport()->setMouseTracking(true);
    m_weiter = new QPushButton(this);
    m_weiter->setGeometry(px(6330), px(4440), px(1005), px(345));
    m_weiter->setAutoDefault(false);
    m_label1 = new QLabel(this);
    m_label1->setGeometry(px(120), px(4470), px(4575), px(315));
    connect(m_weiter, &QPushButton::clicked, this, [this] {
        ergebnisMerken();
        hide();
        done(QDialog::Accepted);
    });
    // Loading: texts, font, placement over the main window.
    m_weiter->setText(texte().translation(32132));
    setWindowTitle(texte().translation(30173));
    texte().ChangeFont(*this);
    UeberFormZentrieren(Hauptfenster(), this);
    m_weiter->setText(texte().translation(30132));
}

int textbox::gespeicherteLaenge(const QString& text)
{
    QString gespeichert = text;
    // Measures the text as it will be stored, with each line end as CR LF in the code page
    // encoding; "a\nb" counts 4 bytes. Existing CR LF pairs are folded first so they do not become
    // CR CR LF.
    gespeichert.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    gespeichert.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return static_cast<int>(platform::toCodePage(gespeichert).size());
}

void textbox::ergebnisMerken()
{
    m_ergebnis = m_text1->toPlainText();
    // QPlainTextEdit gives LF line ends; the result goes back with CR LF, the form oeffnen took
    // in.
    m_ergebnis.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

QString textbox::oeffnen(const QString& text, double limit)
{
    QFont f = m_text1->font();
    f.setPointSize(11);
    m_text1->setFont(f);
    if (limit < 254) {
        // The smaller layout stays for later calls.
        m_klein = true;
        m_text1->setGeometry(px(150), px(90), px(4800), px(1590));
        setFixedSize(px(5050), px(2400));
        m_weiter->move(px(3750), px(1660));
    }
    m_limit = platform::roundHalfEven(limit);
    m_popUp = false;
    m_text1->setReadOnly(false);
    QString t = platform::trimBlanks(text);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_text1->setPlainText(t);
    m_label1->clear();
    // Runs modally; every way out stores the text first, so m_ergebnis holds this call's text on
    // return.
    exec();
    return m_ergebnis;
}

void textbox::PopUp(const QString& text)
{
    m_popUp = true;
    // Clearing the flag makes the first mouse move over the text the reference point for closing.
    m_startGesetzt = false;
    QFont f = m_text1->font();
    f.setPointSize(9);
    m_text1->setFont(f);
    m_text1->setReadOnly(true);
    // In the small layout, the height set by oeffnen is kept.
    if (!m_klein)
        setFixedHeight(px(4750));
    QString t = platform::trimBlanks(text);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_text1->setPlainText(t);
    exec();
    m_popUp = false;
}

bool textbox::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (objekt == m_text1 && ereignis->type() == QEvent::KeyPress && !m_popUp) {
        auto* taste = static_cast<QKeyEvent*>(ereignis);
        const QString zeichen = taste->text();
        // Only keys that insert text are counted. Backspace (below 32), cursor keys (no text) and
        // Ctrl shortcuts pass, so the user can still delete at the limit.
        const bool druckbar = !zeichen.isEmpty() && zeichen.at(0).unicode() >= 32
                              && !(taste->modifiers() & Qt::ControlModifier);
        // The test is on the text before the key: at limit 10, a text of 10 bytes still takes one
        // more character, reaching 11.
        if (druckbar && gespeicherteLaenge(m_text1->toPlainText()) > m_limit) {
            QApplication::beep();
            m_label1->setText(texte().translation(32172));
            // Returning true swallows the key so it never reaches the edit.
            return true;
        }
    }
    if (objekt == m_text1->viewport() && ereignis->type() == QEvent::MouseMove && m_popUp) {
        const QPoint p = static_cast<QMouseEvent*>(ereignis)->position().toPoint();
        if (!m_startGesetzt) {
            m_startGesetzt = true;
            m_startPunkt = p;
        } else if (std::abs(p.x() - m_startPunkt.x()) > px(600) || std::abs(p.y() - m_startPunkt.y()) > px(600)) {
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
    // QPointer turns null when the dialog is deleted, for instance together with its parent, so
    // the next call builds a new one.
    static QPointer<textbox> box;
    if (!box)
        box = new textbox(Hauptfenster());
    return *box;
}
