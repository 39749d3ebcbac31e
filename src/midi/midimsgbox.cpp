/*
 * Passes each box of the MIDI layer to the shared message-box routine over the active window.
 */
#include "midi/midimsgbox.h"

#include "core/meldungsbox.h"

#include <QApplication>

int PlattformMsgBox::zeigen(const QString& text, int flags, const QString& title)
{
    return MeldungsBoxZeigen(text, flags, title, QApplication::activeWindow());
}
