// The engine over the real MIDI layer with the recording backend and the queue clock driven by
// hand: the pass list as the port receives it, and the tags coming back through Taktende.
#include "spielfeld_fakes.h"

#include "exercise/midiclaasausgabe.h"
#include "midi/midiclaas.h"
#include "platform/midi/midioutput.h"
#include "platform/midi/recordingmidisystem.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

using platform::midi::AufgezeichneteNachricht;

namespace {

struct MitMidi {
    MitMidi()
    {
        midi = std::make_unique<MidiClaas>(system, [](const QString&, int) {});
        midi->outputControl().setManualClock(true);
        midi->Midiport_Auf();
        ausgabe = std::make_unique<MidiClaasAusgabe>(*midi);
        Spielfeld::Dienste d;
        d.uhr = &p.uhr;
        d.wanduhr = &p.wanduhr;
        d.zufall = &p.zufall;
        d.midi = ausgabe.get();
        d.umgebung = &p.umgebung;
        d.hauptfenster = &p.haupt;
        d.einsertimer = &p.einser;
        feld = std::make_unique<Spielfeld>(d);
        QObject::connect(midi.get(), &MidiClaas::Taktende, [this](int tag, MidiZeit gespielt) {
            feld->MessageBei(tag, gespielt);
        });
    }
    // Plays the queue up to ms and delivers the tags on this thread.
    void bis(int ms)
    {
        midi->outputControl().advanceTo(ms);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    std::vector<AufgezeichneteNachricht> klicks()
    {
        std::vector<AufgezeichneteNachricht> r;
        for (const auto& n : system.out(-1).eingereiht())
            if (n.bytes.status == 0x99 && n.bytes.data2 > 0)
                r.push_back(n);
        return r;
    }

    Prueffeld p;
    platform::midi::RecordingMidiSystem system{QStringList{}, QStringList{}};
    std::unique_ptr<MidiClaas> midi;
    std::unique_ptr<MidiClaasAusgabe> ausgabe;
    std::unique_ptr<Spielfeld> feld;
};

} // namespace

TEST(BarSchedulingMidi, OnePassAheadThroughTheOutputQueue)
{
    MitMidi m;
    m.p.fuenfTakte(120, 2);
    m.feld->SpielMode();
    ASSERT_EQ(m.feld->AktuellerSpielMode, ModusNachspielen);
    m.p.uhr.ursprung = m.midi->outputControl().queueOrigin();

    struct Erwartet { int ms, note, tag; };
    const std::vector<Erwartet> erster = {{200, 37, 2}, {700, 42, 0}, {1200, 42, 0}, {1700, 42, 1}, {2200, 37, 2}};
    auto k = m.klicks();
    ASSERT_EQ(k.size(), erster.size());
    for (size_t i = 0; i < k.size(); ++i) {
        EXPECT_EQ(k[i].queueMs, erster[i].ms) << i;
        EXPECT_EQ(k[i].bytes.data1, erster[i].note) << i;
        EXPECT_EQ(k[i].tag, erster[i].tag) << i;
    }

    // The first downbeat fixes the time origin at the time it was played.
    m.bis(200);
    EXPECT_EQ(m.feld->Taktbeginn, 200);
    // Nothing more is queued before tag 1 is played.
    m.bis(1699);
    EXPECT_EQ(m.klicks().size(), 5u);
    m.bis(1700);
    k = m.klicks();
    ASSERT_EQ(k.size(), 9u);
    EXPECT_EQ(k[5].queueMs, 2700);
    EXPECT_EQ(k[7].queueMs, 3700);
    EXPECT_EQ(k[7].tag, 1);
    EXPECT_EQ(k[8].queueMs, 4200);
    EXPECT_EQ(k[8].tag, 2);
    m.bis(2200);
    EXPECT_EQ(m.feld->Taktbeginn, 2200);

    // Stop: the queued pass plays out, the next tag 1 queues nothing.
    m.feld->stopknopf_Click();
    m.bis(3700);
    EXPECT_EQ(m.klicks().size(), 9u);
}

TEST(BarSchedulingMidi, DrumsAndListeningNotesOnTheirChannels)
{
    MitMidi m;
    m.p.umgebung.datei("Daten/Rock.DRM", "Z000V100S036Z048S038");
    m.p.fuenfTakte(120, 2, 1, "Rock");
    m.p.umgebung.setze("SpielfeldParameter", "MitBeat", "1");
    m.feld->Aktiviert();
    m.feld->SpielMode();
    m.feld->hoeren_Click();
    m.bis(1700);
    int drums = 0, musik = 0;
    for (const auto& n : m.system.out(-1).eingereiht()) {
        if (n.queueMs < 2200 || n.bytes.data2 == 0)
            continue;
        if (n.bytes.status == 0x99 && (n.bytes.data1 == 36 || n.bytes.data1 == 38))
            ++drums;
        if (n.bytes.status == 0x90)
            ++musik;
    }
    EXPECT_EQ(drums, 2);
    EXPECT_EQ(musik, 4);
}
