// The exercise field window offscreen: result boxes, stretch bar, reports, hiding on close.
#include "spielfeld_fakes.h"
#include "../midi/midi_testhilfe.h"

#include "exercise/midiclaasausgabe.h"
#include "exercise/notationview.h"
#include "exercise/spielende.h"
#include "exercise/spielform.h"
#include "midi/tsaudio.h"
#include "platform/audio/audiotomidi.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(Spielform, PlayBackModeShowsTheBoxesAndTheStretchBar)
{
    Prueffeld p;
    p.fuenfTakte();
    Spielform form(p.dienste());
    form.SpielMode();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), "Probe");
    EXPECT_EQ(form.Punkte().text(), "170");
    EXPECT_EQ(form.gesamt().text(), "0");
    EXPECT_EQ(form.Summenfenster().text(), "0");
    EXPECT_TRUE(form.Punkte().isReadOnly());
    EXPECT_FALSE(form.scrZeitdehnung().isHidden());
    EXPECT_EQ(form.scrZeitdehnung().value(), 20);
    EXPECT_EQ(form.lblTempo().text(), "-50% Tempo +50%");
    EXPECT_EQ(p.haupt.AktivesFenster(), 2);

    form.scrZeitdehnung().setValue(25);
    EXPECT_EQ(form.feld().Zeitdehnung, 125);
    EXPECT_EQ(form.feld().Tempo, 150);
}

TEST(Spielform, StretchBarHiddenWithoutTheSetting)
{
    Prueffeld p;
    p.umgebung.setze("SpielfeldParameter", "ZeitFenster", "0");
    p.fuenfTakte();
    Spielform form(p.dienste());
    form.SpielMode();
    EXPECT_TRUE(form.scrZeitdehnung().isHidden());
    EXPECT_TRUE(form.lblTempo().isHidden());
}

TEST(Spielform, TagFromTheMidiLayerAndTheDownbeatMarker)
{
    Prueffeld p;
    p.fuenfTakte();
    Spielform form(p.dienste());
    form.SpielMode();
    form.Taktende(2, p.uhr.steady(2200));
    EXPECT_EQ(form.feld().Taktbeginn, 2200);
    EXPECT_TRUE(form.notation().einserSichtbar());
    p.einser.ablaufen();
    EXPECT_FALSE(form.notation().einserSichtbar());
}

TEST(Spielform, ClosingHidesAndEndsTheMode)
{
    Prueffeld p;
    p.fuenfTakte();
    QMdiArea bereich;
    auto* form = new Spielform(p.dienste());
    QMdiSubWindow* fenster = bereich.addSubWindow(form);
    form->anMdiFensterBinden(fenster);
    bereich.show();
    form->SpielMode();
    EXPECT_TRUE(fenster->isVisible());
    form->feld().gesamt = "55";
    EXPECT_FALSE(fenster->close());
    EXPECT_FALSE(fenster->isVisible());
    EXPECT_EQ(form->feld().AktuellerSpielMode, ModusLeer);
    EXPECT_EQ(form->feld().GesamtePunkte, 55);
    EXPECT_TRUE(p.haupt.aufrufe().contains("TopWar 2"));
    // The field survives hidden; the end window is the area's other child window.
    ASSERT_NE(form->spielendeFenster(), nullptr);
    EXPECT_EQ(bereich.subWindowList(), (QList<QMdiSubWindow*>{fenster, form->spielendeFenster()}));
    // Shown again for the next exercise.
    form->SpielMode();
    EXPECT_TRUE(fenster->isVisible());
}

TEST(Spielform, ShortExerciseLeavesTheWindowHidden)
{
    Prueffeld p;
    Spielform form(p.dienste());
    form.SpielMode();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.feld().AktuellerSpielMode, ModusLeer);
}

TEST(Spielform, ModeStartAndEndRunNoWindowMessages)
{
    // A message queued before the mode starts (a close, a key, a tag) must not run inside the
    // start or the end of the mode, only once control is back in the event loop.
    Prueffeld p;
    p.fuenfTakte();
    Spielform form(p.dienste());
    bool gelaufen = false;
    QMetaObject::invokeMethod(&form, [&] { gelaufen = true; }, Qt::QueuedConnection);
    form.SpielMode();
    ASSERT_EQ(form.feld().AktuellerSpielMode, ModusNachspielen);
    EXPECT_FALSE(gelaufen);
    form.feld().cmdExit_Click();
    EXPECT_FALSE(gelaufen);
    QCoreApplication::processEvents();
    EXPECT_TRUE(gelaufen);
    if (Spielende* ende = form.spielende()) {
        ende->abspieler().anhalten();
        ende->pause().stop();
    }
}

TEST(Spielform, TheMetronomesClicksAreToldToTheMicrophone)
{
    Prueffeld p;
    p.fuenfTakte(120, 2);
    MidiAufbau m;
    m.midi->Midiport_Auf();
    MidiClaasAusgabe ausgabe(*m.midi);
    Spielfeld::Dienste d = p.dienste();
    d.midi = &ausgabe;
    Spielform form(d);
    QTemporaryDir ordner;
    platform::audio::AudioToMidi steuerung(std::make_unique<platform::audio::KeinGeraetBackend>());
    TSAudio mikrofon(&steuerung, nullptr, TSAudioEinstellungen(ordner.path(), QStringLiteral(VELMARIND_SOURCE_DATA)));
    form.mikrofonAnschliessen(mikrofon);
    form.mikrofonAnschliessen(mikrofon);  // twice, as the main window may: still one report per click
    form.SpielMode();
    // The first pass: five clicks on the metronome's channel; the program change is no click.
    EXPECT_EQ(mikrofon.klickFilter().bekannteKlicks(), 5u);
}
