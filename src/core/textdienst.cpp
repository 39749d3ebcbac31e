#include "core/textdienst.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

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
        QMessageBox box;
        box.setText(text);
        box.setWindowTitle(title);
        switch (flags & 0x70) {
        case 16: box.setIcon(QMessageBox::Critical); break;
        case 32: box.setIcon(QMessageBox::Question); break;
        case 48: box.setIcon(QMessageBox::Warning); break;
        case 64: box.setIcon(QMessageBox::Information); break;
        default: break;
        }
        struct Knopf { QMessageBox::StandardButton b; int code; };
        std::vector<Knopf> knoepfe;
        switch (flags & 7) {
        case 1: knoepfe = {{QMessageBox::Ok, 1}, {QMessageBox::Cancel, 2}}; break;
        case 2: knoepfe = {{QMessageBox::Abort, 3}, {QMessageBox::Retry, 4}, {QMessageBox::Ignore, 5}}; break;
        case 3: knoepfe = {{QMessageBox::Yes, 6}, {QMessageBox::No, 7}, {QMessageBox::Cancel, 2}}; break;
        case 4: knoepfe = {{QMessageBox::Yes, 6}, {QMessageBox::No, 7}}; break;
        case 5: knoepfe = {{QMessageBox::Retry, 4}, {QMessageBox::Cancel, 2}}; break;
        default: knoepfe = {{QMessageBox::Ok, 1}}; break;
        }
        QMessageBox::StandardButtons alle;
        for (const auto& k : knoepfe)
            alle |= k.b;
        box.setStandardButtons(alle);
        const auto gewaehlt = box.exec();
        for (const auto& k : knoepfe)
            if (k.b == gewaehlt)
                return k.code;
        return 2;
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
