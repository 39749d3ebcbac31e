/*
 * Tests how classic message-box flag numbers map to an icon, a list of button results, a default
 * button and the result for closing without a button. The table case builds the form with
 * MeldungsFormAusFlags only. The second case shows a real modal box through MeldungsBoxZeigen and
 * answers it from a zero-delay timer, checking the value returned.
 */
#include "core/meldungsbox.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// One row holds the flags, the expected icon, each button's result in order, the default button's
// result and the result of closing the box.
struct FormFall {
    int flags;
    QMessageBox::Icon symbol;
    std::vector<int> ergebnisse;
    int standardErgebnis;
    int beimSchliessen;
};

} // namespace

TEST(MeldungsBox, ClassicFlagsGiveIconButtonsDefaultAndCloseResult)
{
    // Low values pick the buttons, 16, 32, 48 and 64 pick the icon, and 256 or 512 move the
    // default to the second or third button; closing answers 2 where a button with result 2
    // exists, otherwise the first button's result.
    const FormFall faelle[] = {
        {0, QMessageBox::NoIcon, {1}, 1, 1},
        {1 + 48, QMessageBox::Warning, {1, 2}, 1, 2},
        {2 + 16, QMessageBox::Critical, {3, 4, 5}, 3, 3},
        {2 + 16 + 256, QMessageBox::Critical, {3, 4, 5}, 4, 3},
        {3 + 32 + 512, QMessageBox::Question, {6, 7, 2}, 2, 2},
        {4 + 32 + 256, QMessageBox::Question, {6, 7}, 7, 6},
        {5 + 16, QMessageBox::Critical, {4, 2}, 4, 2},
        {21, QMessageBox::Critical, {4, 2}, 4, 2},
        {64 + 512, QMessageBox::Information, {1}, 1, 1}, // default past the buttons: the first
        {128 + 4, QMessageBox::NoIcon, {6, 7}, 6, 6},     // not an icon bit of the coding
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.flags);
        const MeldungsForm m = MeldungsFormAusFlags(f.flags);
        EXPECT_EQ(m.symbol, f.symbol);
        std::vector<int> ergebnisse;
        for (const auto& k : m.knoepfe)
            ergebnisse.push_back(k.ergebnis);
        EXPECT_EQ(ergebnisse, f.ergebnisse);
        // The default is an index into knoepfe.
        EXPECT_EQ(m.knoepfe[std::size_t(m.standard)].ergebnis, f.standardErgebnis);
        EXPECT_EQ(m.ergebnisBeimSchliessen, f.beimSchliessen);
    }
}

TEST(MeldungsBox, TheShownBoxAnswersItsDefaultButtonAndCloseResult)
{
    // Yes/No/Cancel with the second button as default: Enter answers No.
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->defaultButton()->click();
    });
    EXPECT_EQ(MeldungsBoxZeigen("Speichern?", 3 + 32 + 256, "Frage", nullptr), 7);

    // Closed without a button: Cancel.
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // reject closes without a button, so flags 5 + 16 answer 2, the close result from the
        // table.
        box->reject();
    });
    EXPECT_EQ(MeldungsBoxZeigen("Nochmal?", 5 + 16, "Frage", nullptr), 2);
}
