#pragma once
// Drives modal dialogs in tests: each step runs once the dialog is shown, inside its modal loop,
// and must close it; the next step waits for the next showing. Keys are sent as key events.
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace testhilfe {

class Fahrplan : public QObject {
public:
    explicit Fahrplan(QWidget* dialog) : m_dialog(dialog)
    {
        m_timer.setInterval(2);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
        m_timer.start();
    }
    void dann(std::function<void()> schritt) { m_schritte.push_back(std::move(schritt)); }
    int gezeigt() const { return m_gezeigt; }
    bool fertig() const { return m_schritte.empty(); }

private:
    void tick()
    {
        if (!m_dialog)
            return;
        if (m_warten) {
            if (!m_dialog->isVisible())
                m_warten = false;
            return;
        }
        if (m_dialog->isVisible()) {
            ++m_gezeigt;
            m_warten = true;
            if (m_schritte.empty()) {
                m_dialog->close();   // an unexpected showing: close it so the test cannot hang
                if (!m_dialog->isVisible())
                    m_warten = false;
                return;
            }
            auto s = std::move(m_schritte.front());
            m_schritte.erase(m_schritte.begin());
            s();
            // The step closed the dialog synchronously; its next showing may come before this
            // timer runs again.
            if (m_dialog && !m_dialog->isVisible())
                m_warten = false;
        }
    }

    QPointer<QWidget> m_dialog;
    QTimer m_timer;
    std::vector<std::function<void()>> m_schritte;
    bool m_warten = false;
    int m_gezeigt = 0;
};

inline void taste(QWidget* w, int key, const QString& text = QString(), Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QKeyEvent druck(QEvent::KeyPress, key, mod, text);
    QApplication::sendEvent(w, &druck);
    QKeyEvent los(QEvent::KeyRelease, key, mod, text);
    QApplication::sendEvent(w, &los);
}

inline void tippen(QWidget* w, const QString& text)
{
    for (const QChar c : text)
        taste(w, c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : Qt::Key_unknown, QString(c));
}

} // namespace testhilfe
