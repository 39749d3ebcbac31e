// The description box: the limit in bytes of the stored text, layouts, trimming.
#include "core/textbox.h"
#include "platform/units.h"
#include "eingabebox_fahrplan.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using testhilfe::Fahrplan;
using testhilfe::taste;
using testhilfe::tippen;

namespace {

TEST(TextBox, LimitCountsStoredBytes)
{
    textbox box;
    Fahrplan plan(&box);
    const QString start(250, QLatin1Char('a'));
    plan.dann([&] {
        box.Text1()->moveCursor(QTextCursor::End);
        tippen(box.Text1(), "bcdefg");   // five accepted, the sixth refused
        EXPECT_EQ(box.Label1()->text(), "32172");
        taste(box.Text1(), Qt::Key_Backspace);   // control keys always pass
        taste(box.Text1(), Qt::Key_Return, "\r");   // a line break even beyond the limit
        box.weiter()->click();
    });
    const QString ergebnis = box.oeffnen(start, 254);
    EXPECT_EQ(ergebnis, start + "bcde\r\n");
    EXPECT_FALSE(box.kleinesLayout());
}

TEST(TextBox, UmlautsAndLineBreaksCountAsStored)
{
    EXPECT_EQ(textbox::gespeicherteLaenge("äöü"), 3);
    EXPECT_EQ(textbox::gespeicherteLaenge("a\nb"), 4);
    EXPECT_EQ(textbox::gespeicherteLaenge("a\r\nb"), 4);
}

TEST(TextBox, TrimmedEvenWhenNothingIsTyped)
{
    textbox box;
    Fahrplan plan(&box);
    plan.dann([&] { box.weiter()->click(); });
    EXPECT_EQ(box.oeffnen("  Beschreibung  ", 255), "Beschreibung");
    EXPECT_EQ(box.windowTitle(), "30173");
    EXPECT_EQ(box.weiter()->text(), "30132");
}

TEST(TextBox, SmallLayoutBelow254Stays)
{
    textbox box;
    Fahrplan plan(&box);
    plan.dann([&] {
        EXPECT_EQ(box.width(), platform::twipsToPixels(5050));
        box.weiter()->click();
    });
    box.oeffnen("x", 100);
    EXPECT_TRUE(box.kleinesLayout());
    plan.dann([&] { taste(box.Text1(), Qt::Key_Escape); });
    EXPECT_EQ(box.oeffnen("y", 254), "y");   // closed otherwise: the text is still stored
    EXPECT_TRUE(box.kleinesLayout());
}

} // namespace
