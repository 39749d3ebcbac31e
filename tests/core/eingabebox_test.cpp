// The input box and the teacher password, driven with key events and button clicks.
#include "core/eingabebox.h"
#include "core/textdienst.h"
#include "platform/inidatei.h"
#include "platform/paths.h"
#include "eingabebox_fahrplan.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using testhilfe::Fahrplan;
using testhilfe::taste;
using testhilfe::tippen;

namespace {

// Replaces the message service: each box is recorded as text|flags|title and answered from
// antworten in order, with 2 once the list is empty. The table's last case names that answer
// Cancel.
class MeldungAufzeichnung : public MeldungsDienst {
public:
    int Midi_Msg_Box2(const QString& text, int flags, const QString& title) override
    {
        aufrufe << QString("%1|%2|%3").arg(text).arg(flags).arg(title);
        return antworten.isEmpty() ? 2 : antworten.takeFirst();
    }
    QStringList aufrufe;
    QList<int> antworten;
};

class EingabeBoxTest : public ::testing::Test {
protected:
    // The settings file goes to a fresh temporary folder, so every test starts without a stored
    // password, and messages go to the recorder.
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        platform::setSettingsFolder(tmp.path() + "/");
        platform::setShippedDataFolder(QStringLiteral(VELMARIND_SOURCE_DATA "/"));
        setMeldungsDienst(&meldung);
    }
    // The service is reset so that no later code reaches the recorder once this fixture is
    // destroyed.
    void TearDown() override { setMeldungsDienst(nullptr); }

    static QString gespeichert()
    {
        return platform::IniDatei::lesen(platform::settingsFile(), "EingabeBox", "Passwort");
    }
    static void speichern(const QString& wert)
    {
        platform::IniDatei::schreiben(platform::settingsFile(), "EingabeBox", "Passwort", wert);
    }

    QTemporaryDir tmp;
    MeldungAufzeichnung meldung;
};

// The password table: how the box was left and what PasswortOk answers.
TEST_F(EingabeBoxTest, PasswordGateTable)
{
    // A digest is stored, so PasswortOk has to show the box.
    speichern(EingabeBox::PasswortDigest("lehrer"));
    enum class Weg { OkKnopf, Enter, Esc, CancelKnopf };
    struct Fall {
        const char* name;
        const char* getippt;
        Weg weg;
        bool antwort;
        bool torOffen;
        int meldungen;
    };
    // Only OK with the right text opens the gate. Enter presses the default Cancel button, so even
    // the right text leaves the gate shut while PasswortOk still answers true. A wrong text sent
    // with OK shows one message, answered 2 by the recorder, and the box is not shown again.
    const Fall faelle[] = {
        {"correct, ok", "lehrer", Weg::OkKnopf, true, true, 0},
        {"correct, Enter presses cancel", "lehrer", Weg::Enter, true, false, 0},
        {"correct, Esc", "lehrer", Weg::Esc, true, false, 0},
        {"wrong, Esc", "falsch", Weg::Esc, false, false, 0},
        {"wrong, Enter", "falsch", Weg::Enter, false, false, 0},
        {"wrong, cancel", "falsch", Weg::CancelKnopf, false, false, 0},
        {"wrong, ok, then Cancel in the retry box", "falsch", Weg::OkKnopf, false, false, 1},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        meldung.aufrufe.clear();
        EingabeBox box;
        Fahrplan plan(&box);
        // Runs once the box is shown modally inside PasswortOk; it checks that the field is masked
        // and Cancel is the default button, and it must close the box.
        plan.dann([&] {
            EXPECT_EQ(box.in()->echoMode(), QLineEdit::Password);
            EXPECT_TRUE(box.cancel()->isDefault());
            EXPECT_EQ(box.windowTitle(), "20026");
            EXPECT_EQ(box.Label1()->text(), "50007");
            tippen(box.in(), QString::fromUtf8(f.getippt));
            switch (f.weg) {
            case Weg::OkKnopf: box.ok()->click(); break;
            case Weg::CancelKnopf: box.cancel()->click(); break;
            case Weg::Enter: taste(box.in(), Qt::Key_Return); break;
            case Weg::Esc: taste(box.in(), Qt::Key_Escape); break;
            }
        });
        EXPECT_EQ(box.PasswortOk(), f.antwort);
        EXPECT_EQ(box.torOffen(), f.torOffen);
        // The box is shown exactly once per case.
        EXPECT_EQ(plan.gezeigt(), 1);
        EXPECT_EQ(meldung.aufrufe.size(), f.meldungen);
    }
}

TEST_F(EingabeBoxTest, NoPasswordAsksNothing)
{
    EingabeBox box;
    Fahrplan plan(&box);
    // With nothing stored, the answer is true and the box never appears.
    EXPECT_TRUE(box.PasswortOk());
    EXPECT_EQ(plan.gezeigt(), 0);
}

TEST_F(EingabeBoxTest, OpenGateAsksNoMoreUntilClosed)
{
    speichern(EingabeBox::PasswortDigest("lehrer"));
    EingabeBox box;
    Fahrplan plan(&box);
    plan.dann([&] { tippen(box.in(), "lehrer"); box.ok()->click(); });
    EXPECT_TRUE(box.PasswortOk());
    // After one success, the open gate answers without showing the box again until PasswortZu
    // closes it.
    EXPECT_TRUE(box.PasswortOk());
    EXPECT_EQ(plan.gezeigt(), 1);
    box.PasswortZu();
    // A second step is queued because the closed gate shows the box once more.
    plan.dann([&] { tippen(box.in(), "lehrer"); box.ok()->click(); });
    EXPECT_TRUE(box.PasswortOk());
    EXPECT_EQ(plan.gezeigt(), 2);
}

TEST_F(EingabeBoxTest, WrongThenRetryThenCorrect)
{
    speichern(EingabeBox::PasswortDigest("lehrer"));
    // The recorder answers the wrong-password message with 4, which this test treats as Retry, so
    // the box is shown a second time.
    meldung.antworten = {4};   // Retry
    EingabeBox box;
    Fahrplan plan(&box);
    plan.dann([&] { tippen(box.in(), "leher"); box.ok()->click(); });
    plan.dann([&] {
        // On the second showing, the field has been cleared.
        EXPECT_TRUE(box.in()->text().isEmpty());
        tippen(box.in(), "lehrer");
        box.ok()->click();
    });
    EXPECT_TRUE(box.PasswortOk());
    EXPECT_TRUE(box.torOffen());
    // Exactly one message is expected, for the one wrong entry.
    EXPECT_EQ(meldung.aufrufe, QStringList{"60018|21|60017"});
}

TEST_F(EingabeBoxTest, ChangeTypedMaskedAndTwiceAndStoredAtOnce)
{
    EingabeBox box;
    Fahrplan plan(&box);
    // Changing shows both fields masked with the repeat field visible; equal entries are stored at
    // once as a digest, and the gate stays closed.
    plan.dann([&] {
        EXPECT_EQ(box.in()->echoMode(), QLineEdit::Password);
        EXPECT_EQ(box.wiederholung()->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(box.wiederholung()->isVisible());
        EXPECT_EQ(box.windowTitle(), "20025");
        tippen(box.in(), "neu");
        tippen(box.wiederholung(), "neu");
        box.ok()->click();
    });
    box.PasswortAendern();
    const QString wert = gespeichert();
    EXPECT_TRUE(EingabeBox::istDigest(wert)) << wert.toStdString();
    EXPECT_TRUE(EingabeBox::PasswortPasst("neu", wert));
    EXPECT_FALSE(box.torOffen());

    // Two different entries change nothing.
    plan.dann([&] {
        tippen(box.in(), "anders");
        tippen(box.wiederholung(), "andres");
        box.ok()->click();
    });
    box.PasswortAendern();
    EXPECT_EQ(gespeichert(), wert);
    EXPECT_EQ(meldung.aufrufe, QStringList{"50092|48|20025"});

    // The new password opens the gate.
    plan.dann([&] { tippen(box.in(), "neu"); box.ok()->click(); });
    EXPECT_TRUE(box.PasswortOk());
}

TEST_F(EingabeBoxTest, EmptyNewPasswordRemovesIt)
{
    speichern(EingabeBox::PasswortDigest("lehrer"));
    EingabeBox box;
    Fahrplan plan(&box);
    // OK with both fields empty removes the stored password and opens the gate. Afterwards
    // PasswortOk answers true without the box even after PasswortZu, so the box is shown just
    // once.
    plan.dann([&] { box.ok()->click(); });
    box.PasswortAendern();
    EXPECT_TRUE(box.torOffen());
    EXPECT_TRUE(gespeichert().isEmpty());
    box.PasswortZu();
    EXPECT_TRUE(box.PasswortOk());
    EXPECT_EQ(plan.gezeigt(), 1);
}

TEST_F(EingabeBoxTest, CancelledChangeKeepsThePassword)
{
    const QString alt = EingabeBox::PasswortDigest("lehrer");
    speichern(alt);
    EingabeBox box;
    Fahrplan plan(&box);
    // Cancel discards even equal entries: the old digest stays and the gate stays closed.
    plan.dann([&] { tippen(box.in(), "x"); tippen(box.wiederholung(), "x"); box.cancel()->click(); });
    box.PasswortAendern();
    EXPECT_EQ(gespeichert(), alt);
    EXPECT_FALSE(box.torOffen());
}

TEST_F(EingabeBoxTest, NormalReturnsTheTextWhicheverButton)
{
    EingabeBox box;
    Fahrplan plan(&box);
    // The title comes from the first argument with plain text entry, and Normal returns what was
    // typed whether Cancel or Enter ended the box.
    plan.dann([&] {
        EXPECT_EQ(box.in()->echoMode(), QLineEdit::Normal);
        EXPECT_EQ(box.windowTitle(), "Name");
        tippen(box.in(), "Anna");
        box.cancel()->click();
    });
    EXPECT_EQ(box.Normal("Name", "Wie heisst du?", 0), "Anna");
    plan.dann([&] { tippen(box.in(), "Ben"); taste(box.in(), Qt::Key_Return); });
    EXPECT_EQ(box.Normal("Name", "Wie heisst du?", 3), "Ben");   // no picture of index 3: none shown
}

TEST_F(EingabeBoxTest, PlainValueOfAnEarlierVersionIsReplacedByItsDigest)
{
    // A stored value that is not a digest is replaced by one as soon as a box is created, and the
    // old text still opens the gate.
    speichern("geheim");
    EingabeBox box;
    const QString wert = gespeichert();
    EXPECT_TRUE(EingabeBox::istDigest(wert));
    EXPECT_EQ(box.Passwort(), wert);
    Fahrplan plan(&box);
    plan.dann([&] { tippen(box.in(), "geheim"); box.ok()->click(); });
    EXPECT_TRUE(box.PasswortOk());
}

TEST_F(EingabeBoxTest, DigestForm)
{
    const QString a = EingabeBox::PasswortDigest("Passwort mit Umlaut äöü und Länge");
    const QString b = EingabeBox::PasswortDigest("Passwort mit Umlaut äöü und Länge");
    EXPECT_NE(a, b);   // salted
    // Every digest, including those for empty and 200-character input, stays within 99 printable
    // ASCII characters, with no comma, quote, blank or equals sign.
    for (const QString& d : {a, b, EingabeBox::PasswortDigest(""), EingabeBox::PasswortDigest(QString(200, 'x'))}) {
        EXPECT_LE(d.size(), 99);
        EXPECT_FALSE(d.contains(',') || d.contains('"') || d.contains(' ') || d.contains('='));
        for (const QChar c : d)
            EXPECT_TRUE(c.unicode() > 32 && c.unicode() < 127);
        EXPECT_TRUE(EingabeBox::istDigest(d));
    }
    EXPECT_TRUE(EingabeBox::PasswortPasst("Passwort mit Umlaut äöü und Länge", a));
    EXPECT_FALSE(EingabeBox::PasswortPasst("passwort mit Umlaut äöü und Länge", a));
    // A stored value that is not a digest is compared as plain text.
    EXPECT_TRUE(EingabeBox::PasswortPasst("alt", "alt"));
    // A string of this shape is not accepted as a digest.
    EXPECT_FALSE(EingabeBox::istDigest("$p5$x$y$z"));
}

TEST_F(EingabeBoxTest, SettingAPasswordWritesItAtOnceAndClosesTheGate)
{
    EingabeBox box;
    // Setting writes the new digest to the settings file at once and leaves the gate closed.
    box.Passwort("neu");
    EXPECT_TRUE(EingabeBox::PasswortPasst("neu", gespeichert()));
    EXPECT_FALSE(box.torOffen());
}

TEST_F(EingabeBoxTest, KeyPictures)
{
    // Pictures exist for indexes 0 and 1; index 3 has none, which is why Normal above shows no
    // picture for it.
    EXPECT_FALSE(EingabeBox::Symbol(0).isNull());
    EXPECT_FALSE(EingabeBox::Symbol(1).isNull());
    EXPECT_TRUE(EingabeBox::Symbol(3).isNull());
}

} // namespace
