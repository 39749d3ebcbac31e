/*
 * Holds the installed text and message services behind two file-level pointers. texte() and
 * meldungen() return the installed service, or a default built on the first call while the pointer
 * is null. The setters only store the pointer, so passing nullptr brings the default back.
 */
#include "core/textdienst.h"

#include "core/meldungsbox.h"

#include <QApplication>

namespace {

class NurNummern final : public TextDienst {
public:
    QString translation(int nr, const QString&) override { return QString::number(nr); }
    void ChangeFont(QWidget&) override {}
};

class StandardMeldung final : public MeldungsDienst {
public:
    int Midi_Msg_Box2(const QString& text, int flags, const QString& title) override
    {
        // Passes the window that is active at the moment of the call, which is null when no window
        // of the application is active.
        return MeldungsBoxZeigen(text, flags, title, QApplication::activeWindow());
    }
};

TextDienst* g_text = nullptr;
MeldungsDienst* g_meldung = nullptr;

} // namespace

TextDienst& texte()
{
    static NurNummern standard;
    return g_text ? *g_text : standard;
}

void setTextDienst(TextDienst* dienst) { g_text = dienst; }

MeldungsDienst& meldungen()
{
    static StandardMeldung standard;
    return g_meldung ? *g_meldung : standard;
}

void setMeldungsDienst(MeldungsDienst* dienst) { g_meldung = dienst; }
