#pragma once
// Services the core's own windows need from layers built on top of the core: texts by number,
// the language's font, and the message box that closes the MIDI ports around itself.
// The start-up installs the real ones (localisation, MIDI layer); tests install fakes.
#include <QString>

class QWidget;

class TextDienst {
public:
    virtual ~TextDienst() = default;
    // The text of a five-digit text number with its placeholders replaced.
    virtual QString translation(int nr, const QString& xy = QString()) = 0;
    // Switches a window to the language's font.
    virtual void ChangeFont(QWidget& form) = 0;
};

class MeldungsDienst {
public:
    virtual ~MeldungsDienst() = default;
    // A message box in the classic coding (buttons 0..5, icons 16/32/48/64; results 1 OK,
    // 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No).
    virtual int Midi_Msg_Box2(const QString& text, int flags, const QString& title) = 0;
};

// The installed services; without one a plain default stands in (number as text, no font
// change, a QMessageBox).
TextDienst& texte();
void setTextDienst(TextDienst* dienst);
MeldungsDienst& meldungen();
void setMeldungsDienst(MeldungsDienst* dienst);
