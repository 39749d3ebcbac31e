// Qt's own texts follow the language of the language file.
#include "mainwindow/qtuebersetzung.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The '&' mnemonic markers are stripped so the button text compares as plain text.
QString abbrechenText()
{
    QDialogButtonBox knoepfe(QDialogButtonBox::Cancel);
    return knoepfe.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&'));
}

} // namespace

TEST(QtUebersetzung, LanguageNamesOfTheLanguageFile)
{
    // Names are matched regardless of case and surrounding blanks, in their own language or as a
    // code; unknown or empty names give QLocale::C.
    const std::pair<const char*, QLocale::Language> faelle[] = {
        {"Deutsch", QLocale::German}, {"GERMAN", QLocale::German}, {"de", QLocale::German},
        {"Français", QLocale::French}, {" English ", QLocale::English}, {"Klingonisch", QLocale::C}, {"", QLocale::C},
    };
    for (const auto& [name, sprache] : faelle)
        EXPECT_EQ(sprachLocale(QString::fromUtf8(name)).language(), sprache) << name;
}

TEST(QtUebersetzung, GermanLanguageFileGivesGermanButtonsAndAnUnknownOneQtsEnglish)
{
    // Precondition: Qt starts in English, otherwise the German check proves nothing.
    ASSERT_EQ(abbrechenText(), "Cancel");
    const QLocale::Language vorher = QLocale().language();
    EXPECT_EQ(QtUebersetzungLaden(QStringLiteral("Deutsch")), "de");
    EXPECT_EQ(abbrechenText(), "Abbrechen");
    EXPECT_EQ(QLocale().language(), QLocale::German);
    // Loading again replaces the catalogue; a language without one leaves Qt's English.
    EXPECT_EQ(QtUebersetzungLaden(QStringLiteral("Deutsch")), "de");
    EXPECT_EQ(QtUebersetzungLaden(QStringLiteral("Klingonisch")), "");
    EXPECT_EQ(abbrechenText(), "Cancel");
    // A failed load restores the locale that was active before.
    EXPECT_EQ(QLocale().language(), vorher);
    QTemporaryDir leer;
    // A folder without a catalogue gives an empty result and English buttons, even for a known
    // language.
    EXPECT_EQ(QtUebersetzungLaden(QStringLiteral("Deutsch"), leer.path()), "");
    EXPECT_EQ(abbrechenText(), "Cancel");
}
