#pragma once
// The platform message box behind the MIDI layer's guarded boxes: flags and results in the
// classic message-box coding.
#include "midi/midiclaas.h"

class PlattformMsgBox : public MidiMsgBoxAnzeige {
public:
    int zeigen(const QString& text, int flags, const QString& title) override;
};
