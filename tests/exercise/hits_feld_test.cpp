// Hits through the whole exercise field: the engine with its scripted services (tags at their
// times, keys and MIDI notes with their arrival times), and the window's key, MIDI and marker paths.
#include "spielfeld_fakes.h"

#include "exercise/notationview.h"
#include "exercise/spielform.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

// Passes of the running bar: the downbeat tag at its time, taps, the next-pass tag.
struct Lauf {
    Prueffeld& p;
    int64_t beginn = 200;  // the first downbeat click is queued at 200 ms
    explicit Lauf(Prueffeld& pf) : p(pf) {}
    void durchgang(const std::vector<int>& taps, int taste = 'F')
    {
        Spielfeld& f = *p.feld;
        f.Message(MeldungTaktbeginn, beginn);
        bool tag1 = false;
        for (int t : taps) {
            if (!tag1 && t > 1500) {
                f.Message(MeldungNaechsterDurchgang, beginn + 1500);
                tag1 = true;
            }
            f.Form_KeyDown(taste, beginn + t);
            f.Form_KeyUp(taste, beginn + t + 60);
        }
        if (!tag1)
            f.Message(MeldungNaechsterDurchgang, beginn + 1500);
        beginn += 2000;
    }
};

} // namespace

TEST(HitsField, TapsOnTheNotesMoveToTheNextBar)
{
    Prueffeld p;
    p.fuenfTakte();
    Spielfeld& f = *p.feld;
    f.SpielMode();
    ASSERT_EQ(f.AktuellerSpielMode, ModusNachspielen);
    EXPECT_EQ(f.AktTakt, 1);
    EXPECT_EQ(f.Punkte, "170");
    EXPECT_EQ(f.RundeNr, 3);
    Lauf lauf(p);
    const std::vector<int> genau = {0, 500, 1000, 1500};
    lauf.durchgang(genau);  // lead-in
    lauf.durchgang(genau);  // pass 0 at 90 %
    EXPECT_EQ(f.Punkte, "153");
    lauf.durchgang(genau);  // pass 1
    EXPECT_EQ(f.AktTakt, 1);
    lauf.durchgang(genau);  // two perfect passes: early pass
    EXPECT_EQ(f.AktTakt, 2);
    EXPECT_EQ(f.Erreicht, "180");
    EXPECT_EQ(f.gesamt, "180");
    EXPECT_EQ(f.Punkte, "170");
    EXPECT_TRUE(p.logEnthaelt("WLND"));
    EXPECT_TRUE(p.logEnthaelt("MZ:"));
}

TEST(HitsField, LateTapsStayOnTheBarLonger)
{
    Prueffeld p;
    p.fuenfTakte();
    Spielfeld& f = *p.feld;
    f.SpielMode();
    Lauf lauf(p);
    const std::vector<int> spaet = {60, 560, 1060, 1560};
    for (int i = 0; i < 4; ++i)
        lauf.durchgang(spaet);
    EXPECT_EQ(f.AktTakt, 1);
    EXPECT_EQ(f.Summenfenster, "125");
    lauf.durchgang(spaet);
    EXPECT_EQ(f.AktTakt, 2);
    EXPECT_EQ(f.Erreicht, "125");
}

TEST(HitsField, CalibrationIsSubtracted)
{
    Prueffeld p;
    p.fuenfTakte();
    p.umgebung.setze("SpielfeldParameter", "ZeitFehler", "60");
    Spielfeld& f = *p.feld;
    f.SpielMode();
    ASSERT_EQ(f.Zeit_Fehler, 60);
    Lauf lauf(p);
    // Taps 60 ms late are on the notes once the calibration is taken off.
    const std::vector<int> spaet = {60, 560, 1060, 1560};
    for (int i = 0; i < 4; ++i)
        lauf.durchgang(spaet);
    EXPECT_EQ(f.AktTakt, 2);
}

TEST(HitsField, EchoNotesEndWithTheMode)
{
    Prueffeld p;
    p.fuenfTakte();
    p.umgebung.setze("SpielfeldParameter", "TastaturTonAn", "1");
    Spielfeld& f = *p.feld;
    f.SpielMode();
    f.Message(MeldungTaktbeginn, 200);
    f.Form_KeyDown(188, 300);  // comma
    f.MidiInEvent(0x92, 50, 99, p.uhr.steady(310));
    EXPECT_TRUE(p.midi.aufrufe.contains("MidiTonSofort 69 80 8"));
    EXPECT_TRUE(p.midi.aufrufe.contains("MidiTonSofort 50 99 8"));
    EXPECT_EQ(f.wertung().satzAnzahl(), 2);
    f.cmdExit_Click();  // both still held
    EXPECT_TRUE(p.midi.aufrufe.contains("MidiTonSofort 69 0 8"));
    EXPECT_TRUE(p.midi.aufrufe.contains("MidiTonSofort 50 0 8"));
    EXPECT_EQ(f.GedrueckteTaste(), 0);
    // The releases that arrive afterwards send nothing more.
    const qsizetype vorher = p.midi.aufrufe.size();
    f.Form_KeyUp(188, 900);
    f.MidiInEvent(0x82, 50, 0, p.uhr.steady(910));
    EXPECT_EQ(p.midi.aufrufe.size(), vorher);
}

TEST(HitsField, BarWithoutNotesIsPlayable)
{
    Prueffeld p;
    std::vector<SpielTakt> e;
    for (int i = 1; i <= 5; ++i) {
        TaktDaten t = viertelTakt(100 + i);
        for (int k = 1; k <= 4; ++k)
            t.Element[size_t(k)].Typ = TaktElement::Pause;
        t.GesamtSchwierigkeit = 0;
        p.umgebung.takte[t.Kennung] = t;
        e.push_back(eintrag(t, 120, 2));
    }
    p.umgebung.spiele[{"probe.vl1", 1}] = spielAus(e);
    Spielfeld& f = *p.feld;
    f.SpielMode();
    ASSERT_EQ(f.AktuellerSpielMode, ModusNachspielen);
    EXPECT_EQ(f.wertung().NotenZahl, 0);
    EXPECT_GE(f.MaxPunkte, Rundenauswertung::kMinMaxPunkte);
    Lauf lauf(p);
    for (int i = 0; i < 6; ++i)
        lauf.durchgang({0, 700});
    EXPECT_EQ(f.AktuellerSpielMode, ModusNachspielen);
    EXPECT_TRUE(p.logEnthaelt("spielform takt ohne noten"));
}

namespace {

void taste(QWidget* ziel, int key, QEvent::Type art, bool wiederholt = false)
{
    QKeyEvent e(art, key, Qt::NoModifier, QString(), wiederholt);
    QApplication::sendEvent(ziel, &e);
}

} // namespace

TEST(HitsField, WindowKeysMidiAndMarkers)
{
    Prueffeld p;
    p.fuenfTakte();
    p.umgebung.setze("SpielfeldParameter", "TastaturTonAn", "1");
    Spielform form(p.dienste());
    form.SpielMode();
    Spielfeld& f = form.feld();
    f.Taktbeginn = f.uhr().ausSteady(std::chrono::steady_clock::now());

    taste(&form, Qt::Key_Comma, QEvent::KeyPress);
    taste(&form, Qt::Key_Comma, QEvent::KeyPress, true);  // auto-repeat: no hit
    EXPECT_EQ(f.GedrueckteTaste(), 188);
    taste(&form, Qt::Key_Comma, QEvent::KeyRelease, true);
    taste(&form, Qt::Key_Comma, QEvent::KeyRelease);
    EXPECT_EQ(f.wertung().satzAnzahl(), 1);
    EXPECT_TRUE(p.midi.aufrufe.contains("MidiTonSofort 69 80 8"));
    EXPECT_TRUE(p.midi.aufrufe.contains("MidiTonSofort 69 0 8"));
    EXPECT_TRUE(form.notation().trefferSichtbar(0));

    // A key typed while a control has the focus counts once.
    taste(&form.scrZeitdehnung(), Qt::Key_Minus, QEvent::KeyPress);
    taste(&form.scrZeitdehnung(), Qt::Key_Minus, QEvent::KeyRelease);
    EXPECT_EQ(f.wertung().satzAnzahl(), 2);
    EXPECT_TRUE(p.midi.aufrufe.contains("MidiTonSofort 72 80 8"));
    taste(&form.Punkte(), Qt::Key_Space, QEvent::KeyPress);
    taste(&form.Punkte(), Qt::Key_Space, QEvent::KeyRelease);
    EXPECT_EQ(f.wertung().satzAnzahl(), 3);

    form.MidiInEvent(0x90, 64, 100, std::chrono::steady_clock::now());
    form.MidiInEvent(0x80, 64, 64, std::chrono::steady_clock::now());
    form.MidiInEvent(0xB0, 64, 100, std::chrono::steady_clock::now());  // a controller: no hit
    EXPECT_EQ(f.wertung().satzAnzahl(), 4);
    // As the main window forwards them: channel, note, velocity.
    form.MidiSchuss(2, 65, 90, std::chrono::steady_clock::now());
    form.MidiSchuss(2, 65, 0, std::chrono::steady_clock::now());
    EXPECT_EQ(f.wertung().satzAnzahl(), 5);
    form.Ts_AudioTon(50, 127, std::chrono::steady_clock::now());
    form.Ts_AudioTon(50, 0, std::chrono::steady_clock::now());
    EXPECT_EQ(f.wertung().satzAnzahl(), 6);

    // A new bar forgets the hits and hides the markers.
    form.Testen_Click();
    EXPECT_FALSE(form.notation().trefferSichtbar(0));
    EXPECT_EQ(f.wertung().satzAnzahl(), 0);
}
