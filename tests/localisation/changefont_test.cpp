// Switching a window to the language's font.
#include "lokal_testumgebung.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace {

class ChangeFontTest : public LokalTest {
protected:
    // A window with a label in the old standard font, a button in a font of its own, a symbol
    // box, a plain label that follows the window, and a timer among its children.
    struct Fenster {
        QWidget form;
        QLabel* label;
        QPushButton* knopf;
        QLabel* symbol;
        QLabel* schlicht;
    };
    // The window is kept on the heap so the form's address stays put while its children hold it as
    // their parent. The form owns those children and deletes them with itself.
    std::unique_ptr<Fenster> fenster()
    {
        auto f = std::make_unique<Fenster>();
        f->form.setObjectName(QStringLiteral("Testfenster"));
        f->label = new QLabel(QStringLiteral("Label"), &f->form);
        QFont standard(QStringLiteral("MS Sans Serif"), 8);
        standard.setBold(true);
        f->label->setFont(standard);
        f->knopf = new QPushButton(QStringLiteral("Knopf"), &f->form);
        f->knopf->setFont(QFont(QStringLiteral("Arial Black"), 10));
        f->symbol = new QLabel(QStringLiteral("x"), &f->form);
        f->symbol->setFont(QFont(QStringLiteral("MS Sans Serif"), 14));
        // Marked with the symbol character set, so ChangeFont must leave this box's family alone.
        f->symbol->setProperty("zeichensatz", Translation_Class::kSymbolCharset);
        f->schlicht = new QLabel(QStringLiteral("schlicht"), &f->form);
        // A child that is not a widget, so the font switch meets an object without a font among
        // the form's children.
        new QTimer(&f->form);
        return f;
    }
};

TEST_F(ChangeFontTest, ControlsTakeTheLanguageFontAsDesigned)
{
    // Header 5 names the language font and header 7 the character set 0.
    uebersetzung({QStringLiteral(" 5\tLiberation Sans\tx"), QStringLiteral(" 7\t0\tx"),
                  QStringLiteral("30001\tEins")});
    t->Neu_laden();
    auto f = fenster();
    // Log lines are counted first, so only those written by this ChangeFont call are checked
    // below.
    const int zeilenVorher = protokollZeilen().size();
    t->ChangeFont(f->form);

    // Only the family changes. The label keeps its designed size 8 and bold, the button keeps its
    // own font, the symbol box keeps its family, and the plain label follows the form.
    EXPECT_EQ(f->form.font().family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(f->label->font().family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(f->label->font().pointSize(), 8);
    EXPECT_TRUE(f->label->font().bold());
    EXPECT_EQ(f->knopf->font().family(), QStringLiteral("Arial Black"));
    EXPECT_EQ(f->knopf->font().pointSize(), 10);
    EXPECT_EQ(f->symbol->font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(f->schlicht->font().family(), QStringLiteral("Liberation Sans"));

    const QStringList neu = protokollZeilen().mid(zeilenVorher);
    // One call writes three lines: the window's name, the font before and the font after.
    ASSERT_EQ(neu.size(), 3) << qPrintable(neu.join('|'));
    EXPECT_EQ(neu[0], QStringLiteral("Change Font in Testfenster"));
    EXPECT_TRUE(neu[1].startsWith(QStringLiteral("Font:"))) << qPrintable(neu[1]);
    EXPECT_TRUE(neu[1].endsWith(QStringLiteral(", Liberation Sans")));
    EXPECT_EQ(neu[2], QStringLiteral("nachher Font:Liberation Sans, Liberation Sans"));
}

TEST_F(ChangeFontTest, PersonalFontWins)
{
    // The personal file's font header overrides the shipped one, while its size 12 does not alter
    // the label's designed size 8.
    uebersetzung({QStringLiteral(" 5\tLiberation Sans\tx"), QStringLiteral("30001\tEins")});
    persoenlich({QStringLiteral(" 5\tLiberation Serif\tx"), QStringLiteral(" 6\t12\tx")});
    t->Neu_laden();
    auto f = fenster();
    t->ChangeFont(f->form);
    EXPECT_EQ(f->label->font().family(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(f->label->font().pointSize(), 8);
}

TEST_F(ChangeFontTest, WithoutLanguageFileFontsStayAsDesigned)
{
    // With no language file the families stay as designed, yet the three log lines are still
    // written.
    t->Neu_laden();
    auto f = fenster();
    const QString vorher = f->form.font().family();
    const int zeilenVorher = protokollZeilen().size();
    t->ChangeFont(f->form);
    EXPECT_EQ(f->form.font().family(), vorher);
    EXPECT_EQ(f->label->font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(f->knopf->font().family(), QStringLiteral("Arial Black"));
    EXPECT_EQ(protokollZeilen().size() - zeilenVorher, 3);
}

TEST_F(ChangeFontTest, UnnamedWindowIsLoggedByItsClass)
{
    // A widget without an objectName is logged under its class name.
    QWidget w;
    t->ChangeFont(w);
    EXPECT_TRUE(protokollZeilen().contains(QStringLiteral("Change Font in QWidget")));
}

} // namespace
