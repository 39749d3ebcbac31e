#include "midi/midimsgbox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

namespace {
// Result codes of the classic coding.
enum { ErgOk = 1, ErgAbbrechen = 2, ErgAbbruch = 3, ErgWiederholen = 4, ErgIgnorieren = 5,
       ErgJa = 6, ErgNein = 7 };
} // namespace

int PlattformMsgBox::zeigen(const QString& text, int flags, const QString& title)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title);
    box.setText(text);
    switch (flags & 0xF0) {
    case 16: box.setIcon(QMessageBox::Critical); break;
    case 32: box.setIcon(QMessageBox::Question); break;
    case 48: box.setIcon(QMessageBox::Warning); break;
    case 64: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    std::vector<std::pair<QMessageBox::StandardButton, int>> knoepfe;
    switch (flags & 0x0F) {
    case 1: knoepfe = {{QMessageBox::Ok, ErgOk}, {QMessageBox::Cancel, ErgAbbrechen}}; break;
    case 2:
        knoepfe = {{QMessageBox::Abort, ErgAbbruch}, {QMessageBox::Retry, ErgWiederholen},
                   {QMessageBox::Ignore, ErgIgnorieren}};
        break;
    case 3:
        knoepfe = {{QMessageBox::Yes, ErgJa}, {QMessageBox::No, ErgNein},
                   {QMessageBox::Cancel, ErgAbbrechen}};
        break;
    case 4: knoepfe = {{QMessageBox::Yes, ErgJa}, {QMessageBox::No, ErgNein}}; break;
    case 5: knoepfe = {{QMessageBox::Retry, ErgWiederholen}, {QMessageBox::Cancel, ErgAbbrechen}}; break;
    default: knoepfe = {{QMessageBox::Ok, ErgOk}}; break;
    }
    QMessageBox::StandardButtons alle;
    for (const auto& k : knoepfe)
        alle |= k.first;
    box.setStandardButtons(alle);
    const std::size_t standard = std::size_t((flags >> 8) & 3);
    if (standard < knoepfe.size())
        box.setDefaultButton(knoepfe[standard].first);
    const int r = box.exec();
    for (const auto& k : knoepfe)
        if (k.first == r)
            return k.second;
    // Closed by the window's close button: Cancel where there is one, else the only button.
    for (const auto& k : knoepfe)
        if (k.second == ErgAbbrechen)
            return ErgAbbrechen;
    return knoepfe.front().second;
}
