/*
 * Turns the classic flag word into an icon, a button set and a default button, shows a QMessageBox
 * with them and maps the button pressed back to the classic result code. MeldungsFormAusFlags
 * holds the whole rule without showing anything, and MeldungsBoxZeigen only builds and runs the
 * dialog from it.
 */
#include "core/meldungsbox.h"

namespace {
enum { ErgOk = 1, ErgAbbrechen = 2, ErgAbbruch = 3, ErgWiederholen = 4, ErgIgnorieren = 5,
       ErgJa = 6, ErgNein = 7 };
} // namespace

MeldungsForm MeldungsFormAusFlags(int flags)
{
    MeldungsForm f;
    // Bits 4 to 6 pick the icon; any other value, such as 80, leaves NoIcon.
    switch (flags & 0x70) {
    case 16: f.symbol = QMessageBox::Critical; break;
    case 32: f.symbol = QMessageBox::Question; break;
    case 48: f.symbol = QMessageBox::Warning; break;
    case 64: f.symbol = QMessageBox::Information; break;
    default: break;
    }
    // Code 0 and the unlisted codes 6 and 7 fall to OK alone, so knoepfe always has at least one
    // entry, which front() below needs.
    switch (flags & 0x07) {
    case 1: f.knoepfe = {{QMessageBox::Ok, ErgOk}, {QMessageBox::Cancel, ErgAbbrechen}}; break;
    case 2:
        f.knoepfe = {{QMessageBox::Abort, ErgAbbruch}, {QMessageBox::Retry, ErgWiederholen},
                     {QMessageBox::Ignore, ErgIgnorieren}};
        break;
    case 3:
        f.knoepfe = {{QMessageBox::Yes, ErgJa}, {QMessageBox::No, ErgNein},
                     {QMessageBox::Cancel, ErgAbbrechen}};
        break;
    case 4: f.knoepfe = {{QMessageBox::Yes, ErgJa}, {QMessageBox::No, ErgNein}}; break;
    case 5: f.knoepfe = {{QMessageBox::Retry, ErgWiederholen}, {QMessageBox::Cancel, ErgAbbrechen}}; break;
    default: f.knoepfe = {{QMessageBox::Ok, ErgOk}}; break;
    }
    const int standard = (flags >> 8) & 3;
    // An index past the set falls back to the first button: 512 (index 2) with Yes/No makes Yes
    // the default.
    f.standard = standard < int(f.knoepfe.size()) ? standard : 0;
    f.ergebnisBeimSchliessen = f.knoepfe.front().ergebnis;
    for (const auto& k : f.knoepfe)
        if (k.ergebnis == ErgAbbrechen)
            f.ergebnisBeimSchliessen = ErgAbbrechen;
    return f;
}

int MeldungsBoxZeigen(const QString& text, int flags, const QString& title, QWidget* eltern)
{
    const MeldungsForm f = MeldungsFormAusFlags(flags);
    QMessageBox box(eltern);
    box.setWindowTitle(title);
    box.setText(text);
    box.setIcon(f.symbol);
    QMessageBox::StandardButtons alle;
    for (const auto& k : f.knoepfe)
        alle |= k.knopf;
    box.setStandardButtons(alle);
    box.setDefaultButton(f.knoepfe[std::size_t(f.standard)].knopf);
    const int r = box.exec();
    // exec() answers the standard button pressed; a value matching none of the set ends in
    // ergebnisBeimSchliessen.
    for (const auto& k : f.knoepfe)
        if (k.knopf == r)
            return k.ergebnis;
    return f.ergebnisBeimSchliessen;
}
