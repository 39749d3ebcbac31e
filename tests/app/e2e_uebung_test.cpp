// The road of one exercise through the whole program: the main window with the real exercise
// field in its MDI area, the MIDI layer over the recording backend with the queue clock moved
// by hand, the default exercise of a new installation started through the toolbar, taps on the
// keyboard at the times the backend played the bar's notes, and the end window at the close.
#include "../neue_installation.h"

#include "core/apiclass.h"
#include "core/dienste.h"
#include "core/pfade.h"
#include "core/programmmodus.h"
#include "core/protokoll.h"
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

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <optional>
#include <set>

namespace {

// With VELMARIND_BILDER set to a folder, the run leaves pictures of its windows there.
void bildSichern(QWidget& fenster, const char* name)
{
    const QString ordner = qEnvironmentVariable("VELMARIND_BILDER");
    if (ordner.isEmpty())
        return;
    QDir().mkpath(ordner);
    fenster.grab().save(QDir(ordner).filePath(QString::fromLatin1(name)));
}

using Steady = std::chrono::steady_clock;

// The field's clock on the queue's time scale: tags carry the queue time they were played at;
// a key pressed by the test happens at the queue time the test says.
struct QueueUhr final : SpielfeldUhr {
    Steady::time_point ursprung = Steady::now();
    int64_t jetzt = 0;
    std::optional<int64_t> gestellt;
    int64_t milliTime() override { return gestellt ? *gestellt : jetzt; }
    int64_t ausSteady(Steady::time_point t) override
    {
        if (gestellt)
            return *gestellt;
        return std::chrono::duration_cast<std::chrono::milliseconds>(t - ursprung).count();
    }
};

class E2eUebung : public ::testing::Test {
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
        d.feldUhr = &uhr;
        d.beschreibungsBox = [](const QString& text) { return text; };
        fenster = std::make_unique<mdi>(d);
        fenster->laden();
        fenster->show();
        fenster->activateWindow();
        QApplication::setActiveWindow(fenster.get());
        QCoreApplication::processEvents();
        ProgrammStart = false;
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

    // Plays the queue up to ms and delivers its tags.
    void bis(int64_t ms)
    {
        midi->outputControl().advanceTo(int(ms));
        uhr.jetzt = ms;
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    void taste(QWidget* ziel, QEvent::Type art, int64_t ms)
    {
        uhr.gestellt = ms;
        QKeyEvent e(art, Qt::Key_F, Qt::NoModifier, QStringLiteral("f"));
        QCoreApplication::sendEvent(ziel, &e);
        uhr.gestellt.reset();
    }

    // Downbeats of the passes: the clicks that carry the time-origin tag.
    std::vector<int> taktStarts()
    {
        std::vector<int> r;
        for (const auto& n : system.out(-1).eingereiht())
            if (n.tag == 2)
                r.push_back(n.queueMs);
        return r;
    }

    // The bar's notes as the backend received them (music channel, note-on).
    std::vector<int> notenZeiten()
    {
        std::vector<int> r;
        for (const auto& n : system.out(-1).eingereiht())
            if ((n.bytes.status & 0xF0) == 0x90 && (n.bytes.status & 0x0F) != 9 && n.bytes.data2 > 0)
                r.push_back(n.queueMs);
        return r;
    }

    QTemporaryDir tmp;
    QString programm;
    std::unique_ptr<ApiClass> api;
    std::unique_ptr<Lokalisierung> lokalisierung;
    Bilder bilder;
    platform::midi::RecordingMidiSystem system{QStringList{}, QStringList{}};
    std::unique_ptr<MidiClaas> midi;
    QueueUhr uhr;
    std::unique_ptr<mdi> fenster;
};

TEST_F(E2eUebung, DefaultExerciseFromTheToolbarToTheEndWindow)
{
    mdi& w = *fenster;
    ASSERT_FALSE(w.AktSpielDatei().isEmpty()) << "a new installation has a current exercise";

    w.ToolButton_Click(1);   // play the bars back
    QCoreApplication::processEvents();
    ASSERT_NE(form(), nullptr) << "the exercise field opened";
    Spielform& f = *form();
    Spielfeld& feld = f.feld();
    ASSERT_EQ(feld.AktuellerSpielMode, ModusNachspielen) << "the exercise started in play-back mode";
    EXPECT_EQ(w.AktivesFenster(), 2);
    EXPECT_EQ(w.Spielmodus(), 3);
    uhr.ursprung = midi->outputControl().queueOrigin();

    // Listen: the bar's notes are played with the clicks, so the backend tells when to tap.
    w.ToolButton_Click(8);
    EXPECT_EQ(w.ToolButtonStatus(8), 1);

    // Like a pupil: listen to a bar once, then tap its notes in every pass until the bar changes.
    int takt = feld.AktTakt;
    std::set<int> takte{takt};
    std::set<int64_t> getippt;
    std::set<int> versatz;          // the current bar's notes, ms after their pass's downbeat
    size_t gehoert = 0;             // backend notes already learned
    int64_t taktSeit = 0;           // first downbeat of the current bar
    int64_t t = 0;
    const int64_t grenze = 600000;
    const int kTakte = 12;
    int bewertet = 0;
    QString letzteSumme = f.Summenfenster().text();
    int wechsel = 0;
    for (; t < grenze && wechsel < kTakte && feld.AktuellerSpielMode == ModusNachspielen; t += 10) {
        bis(t);
        const std::vector<int> starts = taktStarts();
        const std::vector<int> noten = notenZeiten();
        for (; gehoert < noten.size(); ++gehoert) {
            const int n = noten[gehoert];
            int p = 0;
            for (int s : starts)
                if (s <= n)
                    p = s;
            if (p >= taktSeit)
                versatz.insert(n - p);
        }
        for (int s : starts) {
            if (s < taktSeit)
                continue;
            for (int v : versatz) {
                const int64_t zeit = int64_t(s) + v;
                if (zeit <= t && getippt.insert(zeit).second) {
                    taste(&f, QEvent::KeyPress, zeit);
                    taste(&f, QEvent::KeyRelease, zeit + 60);
                }
            }
        }
        if (f.Summenfenster().text() != letzteSumme) {
            letzteSumme = f.Summenfenster().text();
            ++bewertet;
            if (bewertet == 3)
                bildSichern(w, "spielfeld_durchgang.png");
        }
        if (feld.AktTakt != takt) {
            // A new bar: forget the old notes and listen to the new one.
            takt = feld.AktTakt;
            takte.insert(takt);
            ++wechsel;
            versatz.clear();
            gehoert = notenZeiten().size();
            taktSeit = starts.empty() ? t : starts.back();
            w.ToolButton_Click(8);
        }
    }
    std::cerr << "e2e: ran to " << t << " ms, mode " << feld.AktuellerSpielMode << ", taps " << getippt.size()
              << ", Punkte " << f.Punkte().text().toStdString() << ", Summe " << f.Summenfenster().text().toStdString() << ", scored " << bewertet << ", bar changes " << wechsel << ", gesamt " << f.gesamt().text().toStdString()
              << ", starts " << taktStarts().size() << ", notes " << notenZeiten().size() << ", learned "
              << versatz.size() << ", listen " << w.ToolButtonStatus(8) << std::endl;
    EXPECT_FALSE(getippt.empty()) << "the backend played notes of the bar";
    EXPECT_GT(bewertet, 0) << "passes were scored";
    EXPECT_EQ(wechsel, kTakte) << "good passes moved on to the next bar";

    // Close the exercise: the end window follows with its verdict.
    w.ToolButton_Click(0);
    QCoreApplication::processEvents();
    Spielende* ende = nullptr;
    for (QWidget* k : QApplication::allWidgets())
        if (auto* s = qobject_cast<Spielende*>(k); s && s->isVisible())
            ende = s;
    ASSERT_NE(ende, nullptr) << "closing the exercise shows the end window";
    bildSichern(w, "hauptfenster_ende.png");
    bildSichern(*ende, "spielende.png");
    std::cerr << "e2e: verdict " << ende->Urteil << " " << ende->ergebnistext().text().toStdString() << std::endl;
    // Twelve bars played cleanly: the best verdict.
    EXPECT_EQ(ende->Urteil, 5);
    EXPECT_EQ(ende->ergebnistext().text(), t_call().translation(30112));
}

} // namespace
