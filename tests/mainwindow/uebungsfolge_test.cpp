// A pupil's session through the real main window and the real exercise field: two exercises in
// a row, each ended with the field's close box, with the toolbar and the menus following what
// the pupil sees. Also where the windows of the road appear.
#include "../neue_installation.h"

#include "core/apiclass.h"
#include "core/dienste.h"
#include "core/kurzbox.h"
#include "core/pfade.h"
#include "core/programmmodus.h"
#include "core/protokoll.h"
#include "core/textbox.h"
#include "exercise/bilder.h"
#include "exercise/spielende.h"
#include "exercise/spielfeld.h"
#include "exercise/spielform.h"
#include "localisation/lokalisierung.h"
#include "localisation/translation_class.h"
#include "mainwindow/mdi.h"
#include "mainwindow/uebungsfeldzugang.h"
#include "midi/midiclaas.h"
#include "platform/midi/midioutput.h"
#include "platform/midi/recordingmidisystem.h"
#include "platform/paths.h"
#include "platform/units.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class Uebungsfolge : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        programm = neueinstallation::einrichten(tmp.path());
        ProgrammPfad = programm;
        ProtokollStufe = 0;
        ProgrammModus = 2;
        ProgrammStart = true;
        api = std::make_unique<ApiClass>();
        setApiDienst(api.get());
        // No film: the end window closes after its short pause.
        api->IniSchreiben(QString(), QStringLiteral("ProgrammParameter"), QStringLiteral("FilmeZeigen"),
                          QStringLiteral("0"));
        lokalisierung = std::make_unique<Lokalisierung>();
        lokalisierung->laden();
        lokalisierung->einrichten(2, platform::resolveCi(programm, QStringLiteral("Daten")) + QLatin1Char('/'), 0);
        lokalisierung->TexteUebersetzen();
        bilder.ladenAusProgrammOrdner();
        setBilderDienst(&bilder);

        midi = std::make_unique<MidiClaas>(system, [](const QString&, int) {});
        midi->outputControl().setManualClock(true);
        setMidiDienst(midi.get());
        midi->Midiport_Auf();

        MdiDienste d;
        d.midi = midi.get();
        d.passwortOk = [] { return true; };
        fenster = std::make_unique<mdi>(d);
        fenster->laden();
        fenster->resize(900, 700);
        fenster->show();
        fenster->activateWindow();
        QApplication::setActiveWindow(fenster.get());
        QCoreApplication::processEvents();
        ProgrammStart = false;

        // The pupil reads the description box and goes on.
        QObject::connect(&leser, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<textbox*>(QApplication::activeModalWidget())) {
                beschreibungen << box->Text1()->toPlainText();
                box->weiter()->click();
            }
        });
        leser.start(20);
        Kurzbox().setBereich(fenster->bereich());
    }

    void TearDown() override
    {
        fenster.reset();
        setMidiDienst(nullptr);
        midi.reset();
        setBilderDienst(nullptr);
        lokalisierung.reset();
        setApiDienst(nullptr);
        platform::setProgramFolder(QString());
        platform::setSettingsFolder(QString());
        ProgrammStart = false;
    }

    Spielform* form() const
    {
        SpielformZugang* z = fenster->spielformZugang();
        return z ? z->vorhanden() : nullptr;
    }

    QMdiSubWindow* feldFenster() const
    {
        Spielform* f = form();
        return f ? qobject_cast<QMdiSubWindow*>(f->parentWidget()) : nullptr;
    }

    // The toolbar and the menus of a running exercise (window 2; start already pressed).
    void spielZustandPruefen(const char* wann)
    {
        SCOPED_TRACE(wann);
        mdi& w = *fenster;
        ASSERT_NE(form(), nullptr);
        EXPECT_EQ(form()->feld().AktuellerSpielMode, ModusNachspielen);
        EXPECT_TRUE(form()->isVisible()) << "the pupil sees the field";
        EXPECT_EQ(w.AktivesFenster(), 2);
        for (int k : {0, 6, 7, 8, 9, 20})
            EXPECT_TRUE(w.ToolButton(k)->isEnabled()) << "button " << k;
        for (int k : {1, 2, 3, 5, 10, 21})
            EXPECT_FALSE(w.ToolButton(k)->isEnabled()) << "button " << k;
        EXPECT_FALSE(w.menue(QStringLiteral("start"))->isEnabled());
        EXPECT_TRUE(w.menue(QStringLiteral("ende"))->isEnabled());
    }

    // Closed with the field's close box: the end window comes and goes, the main window is idle.
    void mitSchliessfeldBeenden()
    {
        ASSERT_NE(feldFenster(), nullptr);
        feldFenster()->close();
        QCoreApplication::processEvents();
        // The pupil waits for the end window to go.
        form()->spielende()->pauseVorbei();
        EXPECT_EQ(form()->feld().AktuellerSpielMode, ModusLeer);
        EXPECT_FALSE(form()->isVisible());
        EXPECT_EQ(fenster->AktivesFenster(), 0);
        EXPECT_TRUE(fenster->ToolButton(1)->isEnabled());
        EXPECT_FALSE(fenster->ToolButton(6)->isEnabled());
    }

    QTemporaryDir tmp;
    QString programm;
    std::unique_ptr<ApiClass> api;
    std::unique_ptr<Lokalisierung> lokalisierung;
    Bilder bilder;
    platform::midi::RecordingMidiSystem system{QStringList{}, QStringList{}};
    std::unique_ptr<MidiClaas> midi;
    std::unique_ptr<mdi> fenster;
    QTimer leser;
    QStringList beschreibungen;
};

// Centre of a child of the MDI area, in the area's viewport, and the viewport's own centre.
void mittigPruefen(const QRect& kind, QMdiArea* bereich, const char* was)
{
    const QPoint mitte = bereich->viewport()->rect().center();
    EXPECT_NEAR(kind.center().x(), mitte.x(), 2) << was;
    EXPECT_NEAR(kind.center().y(), mitte.y(), 2) << was;
}

TEST_F(Uebungsfolge, WindowsOfTheRoadAppearWhereThePupilLooks)
{
    mdi& w = *fenster;
    w.ToolButton_Click(1);
    QCoreApplication::processEvents();
    QMdiSubWindow* feld = feldFenster();
    ASSERT_NE(feld, nullptr);
    mittigPruefen(feld->geometry(), w.bereich(), "exercise field");
    // The start notice lies over the field that opened after it.
    ASSERT_TRUE(Kurzbox().isVisible());
    QWidget* oben = w.bereich()->childAt(Kurzbox().geometry().center());
    EXPECT_TRUE(oben == &Kurzbox() || Kurzbox().isAncestorOf(oben));

    w.ToolButton_Click(8);
    EXPECT_TRUE(w.ToolButton(8)->isChecked());
    feld->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.ToolButton(8)->isChecked()) << "listen is drawn up once the exercise ended";
    // The end window was a child window of the main window, centred in it.
    QMdiSubWindow* ende = form()->spielendeFenster();
    ASSERT_NE(ende, nullptr);
    EXPECT_TRUE(w.bereich()->subWindowList().contains(ende));
    ASSERT_TRUE(qobject_cast<Spielende*>(ende->widget()));
    EXPECT_EQ(ende->widget()->size(), QSize(platform::twipsToPixels(7410), platform::twipsToPixels(4530)))
        << "the frame holds the whole end window";
    ASSERT_TRUE(ende->isVisible());
    mittigPruefen(ende->geometry(), w.bereich(), "end window");
    static_cast<Spielende*>(ende->widget())->pauseVorbei();
    EXPECT_FALSE(ende->isVisible()) << "the frame goes with the end window";
}

TEST_F(Uebungsfolge, SecondExerciseRunsWithTheToolbarOfAnExercise)
{
    mdi& w = *fenster;
    ASSERT_FALSE(w.AktSpielDatei().isEmpty()) << "a new installation has a current exercise";

    w.ToolButton_Click(1);
    QCoreApplication::processEvents();
    spielZustandPruefen("first exercise");
    // The first exercise of the field shows its description once.
    ASSERT_EQ(beschreibungen.size(), 1);
    EXPECT_EQ(beschreibungen[0], form()->feld().AktSpiel.beschreibung().trimmed());
    EXPECT_FALSE(beschreibungen[0].isEmpty());
    mitSchliessfeldBeenden();

    w.ToolButton_Click(1);
    QCoreApplication::processEvents();
    spielZustandPruefen("second exercise");
    // The close command of the toolbar ends the exercise, not the program.
    w.ToolButton_Click(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(form()->feld().AktuellerSpielMode, ModusLeer);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.AktivesFenster(), 0);

    w.ToolButton_Click(1);
    QCoreApplication::processEvents();
    spielZustandPruefen("third exercise");
    EXPECT_EQ(beschreibungen.size(), 1);
}

// An exercise of four bars ends at once with a notice and no end window: the field was shown
// and hidden again while it stayed the area's active child. The next exercise still reports.
TEST_F(Uebungsfolge, ExerciseAfterOneCutShortRunsWithTheToolbarOfAnExercise)
{
    mdi& w = *fenster;
    const QString normal = w.AktSpielDatei();
    QFile quelle(platform::resolveCi(Spieleordner, normal));
    ASSERT_TRUE(quelle.open(QIODevice::ReadOnly));
    QByteArray satz = quelle.readAll();
    ASSERT_EQ(satz.size(), 16000);
    satz.replace(5 * 150, 150, QByteArray(150, '\0'));   // bar entry 5 empty: four bars left
    QFile kurz(Spieleordner + QStringLiteral("Kurz.VL1"));
    ASSERT_TRUE(kurz.open(QIODevice::WriteOnly));
    kurz.write(satz);
    kurz.close();

    w.setAktSpielDatei(QStringLiteral("Kurz.VL1"));
    w.ToolButton_Click(1);
    QCoreApplication::processEvents();
    ASSERT_NE(form(), nullptr);
    EXPECT_EQ(form()->feld().AktuellerSpielMode, ModusLeer);
    EXPECT_FALSE(form()->isVisible());
    EXPECT_EQ(w.AktivesFenster(), 0);

    w.setAktSpielDatei(normal);
    w.ToolButton_Click(1);
    QCoreApplication::processEvents();
    spielZustandPruefen("exercise after the short one");
}

TEST_F(Uebungsfolge, MenuItemAndToolbarButtonOfOneCommandShareTheirText)
{
    mdi& w = *fenster;
    w.SchaltaufVersion(2);   // as the start-up ends: the texts of window 0 apply
    const std::pair<const char*, int> zwillinge[] = {{"quiz", 1},         {"train", 2},   {"drummer", 3},
                                                     {"laden", 10},       {"cloose", 13}, {"sonst", 15},
                                                     {"arriange", 16},    {"hilfe", 18},  {"highscore", 19},
                                                     {"hoehle", 21},      {"anzeigeVelo", 22}, {"pruefung", 23}};
    for (const auto& [menue, knopf] : zwillinge) {
        const QString text = w.menue(QString::fromLatin1(menue))->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
        EXPECT_FALSE(text.isEmpty()) << menue;
        EXPECT_EQ(w.ToolButton(knopf)->toolTip(), text) << menue << " / button " << knopf;
    }
}

// "Beenden" in the File menu is the close command of the active window: during an exercise it
// ends the exercise; with no child window left it ends the program. Closing the main window
// itself ends the exercise first and then the program.
TEST_F(Uebungsfolge, EndMenuEndsTheExerciseThenTheProgram)
{
    mdi& w = *fenster;
    w.ToolButton_Click(1);
    QCoreApplication::processEvents();
    ASSERT_EQ(w.AktivesFenster(), 2);
    w.menue(QStringLiteral("ende"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(form()->feld().AktuellerSpielMode, ModusLeer);
    EXPECT_FALSE(w.beendet());
    EXPECT_TRUE(w.isVisible());
    w.menue(QStringLiteral("ende"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.beendet());
}

TEST_F(Uebungsfolge, ClosingTheMainWindowDuringAnExerciseEndsBoth)
{
    mdi& w = *fenster;
    w.ToolButton_Click(1);
    QCoreApplication::processEvents();
    ASSERT_EQ(w.AktivesFenster(), 2);
    EXPECT_TRUE(w.close());
    EXPECT_EQ(form()->feld().AktuellerSpielMode, ModusLeer);
    EXPECT_FALSE(form()->isVisible());
    EXPECT_TRUE(w.beendet());
}

} // namespace
