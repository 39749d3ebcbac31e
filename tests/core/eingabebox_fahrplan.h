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
    explicit Fahrplan(QWidget* dialog) : dialog_(dialog)
    {
        timer_.setInterval(2);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
        timer_.start();
    }
    void dann(std::function<void()> schritt) { schritte_.push_back(std::move(schritt)); }
    int gezeigt() const { return gezeigt_; }
    bool fertig() const { return schritte_.empty(); }

private:
    void tick()
    {
        if (!dialog_)
            return;
        if (warten_) {
            if (!dialog_->isVisible())
                warten_ = false;
            return;
        }
        if (dialog_->isVisible()) {
            ++gezeigt_;
            warten_ = true;
            if (schritte_.empty()) {
                dialog_->close();   // an unexpected showing: close it so the test cannot hang
                if (!dialog_->isVisible())
                    warten_ = false;
                return;
            }
            auto s = std::move(schritte_.front());
            schritte_.erase(schritte_.begin());
            s();
            // The step closed the dialog synchronously; its next showing may come before this
            // timer runs again.
            if (dialog_ && !dialog_->isVisible())
                warten_ = false;
        }
    }

    QPointer<QWidget> dialog_;
    QTimer timer_;
    std::vector<std::function<void()>> schritte_;
    bool warten_ = false;
    int gezeigt_ = 0;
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
