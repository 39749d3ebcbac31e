// Device tables, selection by name, opening and the port guard.
#include "midi_testhilfe.h"

#include <QDeadlineTimer>

#include <gtest/gtest.h>

using platform::midi::MidiZugriff;

namespace {

// namen builds the names basis1 to basisn, counting from 1.
QStringList namen(const QString& basis, int n)
{
    QStringList l;
    for (int i = 1; i <= n; ++i)
        l << basis + QString::number(i);
    return l;
}

} // namespace

TEST(MidiGeraete, LoadingListsDevicesAndTakesTheLastOfEach)
{
    MidiAufbau a({"Out A", "Out B"}, {"In A", "In B"});
    MidiClaas& m = *a.midi;
    EXPECT_EQ(m.InDeviceCount(), 2);
    // Three outputs, because the mapper named Recording Synthesizer is always entry 1 and the two
    // ports follow as entries 2 and 3.
    EXPECT_EQ(m.OutDeviceCount(), 3);
    EXPECT_EQ(m.OutDeviceName(1), "Recording Synthesizer");
    // By default the last listed device is taken in each direction.
    EXPECT_EQ(m.DefaultInDevice(), "In B");
    EXPECT_EQ(m.DefaultOutDevice(), "Out B");
    const QStringList erwartet{
        "midi class form load information  in devices:  2",
        "midi class form load information out devices:  3",
        "midiClass In:  1In A",
        "midiClass In:  2In B",
        "midiClass Out:  1Recording Synthesizer",
        "midiClass Out:  2Out A",
        "midiClass Out:  3Out B",
        "midi claas form load ready"};
    // Only the first lines are compared, so any lines logged after the ready line do not matter.
    EXPECT_EQ(a.hauptLog().mid(0, erwartet.size()), erwartet);
    EXPECT_EQ(m.OutDeviceType(1), platform::midi::ArtSoftwareSynth);
    EXPECT_EQ(m.OutDeviceType(2), platform::midi::ArtPort);
}

TEST(MidiGeraete, NoDevicesLeavesTheMapperAndNoInput)
{
    MidiAufbau a;
    MidiClaas& m = *a.midi;
    EXPECT_EQ(m.aktuellerEingang(), 0);
    // With no ports, the input entry is 0 and the output falls to entry 1, the mapper.
    EXPECT_EQ(m.aktuellerAusgang(), 1);
    EXPECT_EQ(m.DefaultInDevice(), "");
    m.InOpen(true);
    EXPECT_TRUE(a.hatLog("midi class inopen not ready"));
    EXPECT_FALSE(m.InOpen());
    m.Midiport_Auf();
    EXPECT_TRUE(m.OutOpen());
    // In the open-ports line -1 stands for open and 0 for closed. Here the output opened and the
    // input could not.
    EXPECT_TRUE(a.hatLog("Ports offen? IN: 0 OUT: -1"));
}

TEST(MidiGeraete, UnreadableLastOutputFallsBackToTheMapper)
{
    MidiAufbau a({"Out A", "Out B"}, {});
    // A second layer over a system whose last name cannot be read.
    a.system.nameUnlesbar(true, 1);
    a.log.clear();
    MidiClaas m(a.system, [&](const QString& t, int w) { a.log.push_back({t, w}); });
    EXPECT_EQ(m.OutDeviceName(3), "error");
    // The unreadable last output is not taken, and the default falls back to entry 1.
    EXPECT_EQ(m.aktuellerAusgang(), 1);
    EXPECT_TRUE(a.hatLog("midi claas form load default  3 error in 20"));
    EXPECT_TRUE(a.hatLog("midiClass form load default changed to:  1:Recording Synthesizer"));
}

TEST(MidiGeraete, NamesOfEntriesThatDoNotExistAreError)
{
    MidiAufbau a({"Out A"}, {"In A"});
    MidiClaas& m = *a.midi;
    const struct {
        bool ausgang;
        int eintrag;
        QString name;
    } faelle[] = {{false, 0, "error"}, {false, 1, "In A"}, {false, 2, "error"},
                  {true, 0, "error"},  {true, 1, "Recording Synthesizer"},
                  {true, 2, "Out A"},  {true, 3, "error"}, {true, 120, "error"}};
    // Entry 0 and anything past the last entry read as error in both directions. Outputs run one
    // further than inputs because of the mapper.
    for (const auto& f : faelle)
        EXPECT_EQ(f.ausgang ? m.OutDeviceName(f.eintrag) : m.InDeviceName(f.eintrag), f.name)
            << f.ausgang << " " << f.eintrag;
    // An unlisted output entry has type 0.
    EXPECT_EQ(m.OutDeviceType(120), 0);
}

TEST(MidiGeraete, SelectionByNameFollowsTheRulesOfEachDirection)
{
    struct Fall {
        const char* was;
        QString in, out;          // names asked for
        bool inOffen, outOffen;   // ports open while selecting
        QString inDanach, outDanach;
        QString logZeile;
    };
    const Fall faelle[] = {
        {"empty names keep the last devices", "", "", false, false, "In B", "Out B",
         "Midiclass ERROR OutDevice not exists: "},
        {"input by a name no longer listed takes the last one", "Gone", "Out B", false, false,
         "In B", "Out B", "Midiclass Cange Default In device -> Gone"},
        {"output by a name not listed stays", "In A", "Gone", false, false, "In A", "Out B",
         "Midiclass ERROR OutDevice not exists: Gone"},
        {"output while its port is open changes all the same", "In A", "Out A", false, true,
         "In A", "Out A", "Midiclass ERROR Default Out device:  anderes unbkanntes offen"},
        {"input while its port is open is refused", "In A", "Out B", true, false, "In B", "Out B",
         "Midiclass ERROR Default in device:  anderes unbkanntes offen"},
        {"both by their names", "In A", "Out A", false, false, "In A", "Out A",
         "Midiclass Cange Default Out device -> Out A"},
    };
    for (const Fall& f : faelle) {
        MidiAufbau a({"Out A", "Out B"}, {"In A", "In B"});
        MidiClaas& m = *a.midi;
        if (f.inOffen)
            m.InOpen(true);
        if (f.outOffen)
            m.OutOpen(true);
        // The input search stops before the name when the entry before is current already.
        if (f.in == "Gone")
            m.DefaultInDevice("In A");
        // The log is cleared, so only lines from MidiDeviceSetzen are checked.
        a.log.clear();
        QString in = f.in, out = f.out;
        // Both names are passed by reference and come back as the devices actually taken, which
        // the next checks compare with the table.
        m.MidiDeviceSetzen(in, out);
        EXPECT_EQ(in, f.inDanach) << f.was;
        EXPECT_EQ(out, f.outDanach) << f.was;
        EXPECT_EQ(m.DefaultInDevice(), f.inDanach) << f.was;
        EXPECT_EQ(m.DefaultOutDevice(), f.outDanach) << f.was;
        EXPECT_TRUE(a.hatLog(f.logZeile)) << f.was;
        // Whatever each case changed or refused, the names finally taken are logged in one line.
        EXPECT_TRUE(a.hatLog("QZVN64 genommen I:" + f.inDanach + " O:" + f.outDanach)) << f.was;
    }
}

TEST(MidiGeraete, SetzenWithTheCurrentNamesWritesNothing)
{
    MidiAufbau a({"Out A"}, {"In A"});
    a.log.clear();
    QString in = "In A", out = "Out A";
    a.midi->MidiDeviceSetzen(in, out);
    // When the names match the current devices, nothing is logged at all, not even the line with
    // the names taken.
    EXPECT_TRUE(a.log.empty());
    EXPECT_EQ(in, "In A");
}

TEST(MidiGeraete, DevicesBeyondTheTwentiethPlaceCannotBeSelected)
{
    MidiAufbau a(namen("Out ", 21), namen("In ", 21));
    MidiClaas& m = *a.midi;
    EXPECT_EQ(m.OutDeviceCount(), 22);
    // With 22 output entries the default is 19. Entries past 19 are skipped when the last one is
    // chosen.
    EXPECT_EQ(m.aktuellerAusgang(), 19);
    m.DefaultOutDevice("Out 1");
    ASSERT_EQ(m.aktuellerAusgang(), 2);
    m.DefaultOutDevice("Out 19");   // entry 20
    // Out 19 is entry 20, so it is refused as not existing and the output stays at entry 2.
    EXPECT_EQ(m.aktuellerAusgang(), 2);
    EXPECT_TRUE(a.hatLog("Midiclass ERROR OutDevice not exists: Out 19"));
    m.DefaultInDevice("In 1");
    m.DefaultInDevice("In 20");
    // An input at entry 20 is treated like an unlisted name, so the last selectable entry, 19, is
    // taken.
    EXPECT_EQ(m.aktuellerEingang(), 19);
    // The name can still be read.
    EXPECT_EQ(m.OutDeviceName(21), "Out 20");
}

TEST(MidiGeraete, DeviceTestAndSuggestionAcceptEveryListedEntry)
{
    MidiAufbau a({"Out A", "Out B"}, {"In A"});
    MidiClaas& m = *a.midi;
    const struct {
        int in, out, wert;
    } faelle[] = {{1, 1, 3}, {1, 3, 3}, {1, 4, 2}, {0, 2, 1}, {2, 3, 1}, {2, 0, 0}, {-1, 9, 0}};
    for (const auto& f : faelle)
        EXPECT_EQ(m.MidiDeviceTesten(f.in, f.out), f.wert) << f.in << "," << f.out;
    EXPECT_TRUE(a.hatLog("QZVN61") && a.hatLog("QZVN62") && a.hatLog("QZVN63"));
    int in = 5, out = 3;
    // The unlisted input 5 is replaced by entry 1, the current input. Output 3 is listed and
    // stays.
    m.MidiDeviceVorschlagen(in, out);
    EXPECT_EQ(in, 1);
    EXPECT_EQ(out, 3);
    in = 1;
    out = 4;
    m.DefaultOutDevice("Out A");
    m.MidiDeviceVorschlagen(in, out);
    // After Out A is chosen, the unlisted output 4 is replaced by the current output, entry 2.
    EXPECT_EQ(out, 2);
}

TEST(MidiGeraete, PortGuardClosesAndOpensBothPorts)
{
    MidiAufbau a({"Out A"}, {"In A"});
    MidiClaas& m = *a.midi;
    m.Midiport_Auf();
    EXPECT_TRUE(m.InOpen());
    EXPECT_TRUE(m.OutOpen());
    EXPECT_TRUE(a.hatLog("Ports offen? IN: -1 OUT: -1"));
    EXPECT_TRUE(a.system.in(0).isOpen());
    EXPECT_TRUE(a.system.out(0).isOpen());
    a.log.clear();
    m.Midiport_Zu();
    EXPECT_FALSE(m.InOpen());
    EXPECT_FALSE(m.OutOpen());
    // The output port is closed before the input port.
    EXPECT_EQ(a.hauptLog(), (QStringList{"midiclass: call midiport zu", "midiclass: outport schließen jetzt",
                                         "midiclass: inport schließen jetzt"}));
}

TEST(MidiGeraete, ClosingWhenClosedTouchesOnlyTheMapper)
{
    {
        MidiAufbau a({"Out A"}, {});
        a.log.clear();
        a.system.zugriffeLeeren();
        a.midi->Midiport_Zu();
        // When nothing is open, only the call is logged, and no reset is sent.
        EXPECT_EQ(a.hauptLog(), QStringList{"midiclass: call midiport zu"});
        EXPECT_EQ(a.zaehle(MidiZugriff::Reset), 0);
        EXPECT_FALSE(a.midi->schlangeAktiv());
    }
    {
        MidiAufbau a({"Out A"}, {});
        a.midi->DefaultOutDevice("Recording Synthesizer");
        a.midi->OutOpen(true);
        a.midi->Midiport_Zu();
        a.system.zugriffeLeeren();
        a.log.clear();
        // The mapper was opened and closed before this call.
        a.midi->Midiport_Zu();   // the mapper is reset and closed even when closed
        EXPECT_TRUE(a.hatLog("midiclass: outport schließen jetzt"));
        EXPECT_EQ(a.zaehle(MidiZugriff::Reset), 1);
        EXPECT_EQ(a.zaehle(MidiZugriff::Close), 1);
    }
}

TEST(MidiGeraete, RetryRuleRepeatsFourTimesThenSkips)
{
    const struct {
        int fehlschlaege;   // of the reset access (1000 = always)
        int resetZugriffe;
        int closeZugriffe;
    } faelle[] = {{0, 1, 1}, {1, 2, 1}, {4, 5, 1}, {1000, 5, 1}};
    for (const auto& f : faelle) {
        MidiAufbau a({"Out A"}, {});
        a.midi->Midiport_Auf();
        a.system.zugriffeLeeren();
        if (f.fehlschlaege == 1000)
            a.system.failAlways(MidiZugriff::Reset, true);
        else
            a.system.failNext(MidiZugriff::Reset, f.fehlschlaege);
        a.midi->Midiport_Zu();
        EXPECT_EQ(a.zaehle(MidiZugriff::Reset), f.resetZugriffe) << f.fehlschlaege;
        EXPECT_EQ(a.zaehle(MidiZugriff::Close), f.closeZugriffe) << f.fehlschlaege;
        // After five failures in the call every further failure skips at once.
        a.system.failAlways(MidiZugriff::Reset, false);
        EXPECT_FALSE(a.system.out(0).isOpen());
    }
    // Once the counter stands at five, a failing close is skipped without repeat.
    MidiAufbau a({"Out A"}, {});
    a.midi->Midiport_Auf();
    a.system.zugriffeLeeren();
    a.system.failAlways(MidiZugriff::Reset, true);
    a.system.failAlways(MidiZugriff::Close, true);
    a.midi->Midiport_Zu();
    EXPECT_EQ(a.zaehle(MidiZugriff::Close), 1);
}

TEST(MidiGeraete, OpeningAVanishedDeviceIsLoggedOnly)
{
    MidiAufbau a({"Out A"}, {"In A"});
    // The first argument picks the direction: true is the output. Both devices vanish after
    // loading, so the layer still holds their entries.
    a.system.entfernen(true, 0);
    a.system.entfernen(false, 0);
    a.midi->Midiport_Auf();
    EXPECT_TRUE(a.hatLog("midi class outopen error output device 0 is not present"));
    EXPECT_TRUE(a.hatLog("midi class inopen error input device 0 is not present"));
    // Opening failed in both directions, so both ports report closed.
    EXPECT_TRUE(a.hatLog("Ports offen? IN: 0 OUT: 0"));
}

TEST(MidiGeraete, MessageBoxesRunWithThePortsClosed)
{
    MidiAufbau a({"Out A"}, {"In A"});
    MidiClaas& m = *a.midi;
    // The box answers 4 and records whether each port was open while it was shown.
    ZeugenBox box(m, 4);
    m.setMsgBoxAnzeige(&box);
    m.Midiport_Auf();

    m.Midi_Msg_Box("Text", 48, "Titel");
    EXPECT_FALSE(box.inOffenWaehrend);
    EXPECT_FALSE(box.outOffenWaehrend);
    // After an ordinary box both ports are open again.
    EXPECT_TRUE(m.InOpen() && m.OutOpen());

    // The flags are set back to true, so the second box's observations are its own.
    box.inOffenWaehrend = box.outOffenWaehrend = true;
    // Midi_Msg_Box2 passes the flags through and returns the box's answer.
    EXPECT_EQ(m.Midi_Msg_Box2("Nochmal?", 21, "Frage"), 4);
    EXPECT_EQ(box.flagsGesehen, 21);
    EXPECT_FALSE(box.outOffenWaehrend);
    EXPECT_TRUE(m.OutOpen());

    m.Midi_Msg_Box_exit("Ende", 0, "Schluss");
    // The exit variant leaves both ports closed after its box.
    EXPECT_FALSE(m.InOpen());
    EXPECT_FALSE(m.OutOpen());
    ASSERT_EQ(box.gezeigt.size(), 3u);
    EXPECT_EQ(box.gezeigt[2].first, "Ende");
    EXPECT_EQ(box.gezeigt[2].second, "Schluss");
}

TEST(MidiGeraete, HardResetSilencesEveryChannelAndReopens)
{
    MidiAufbau a({"Out A"}, {"In A"});
    MidiClaas& m = *a.midi;
    m.Midiport_Auf();
    m.Midi_Ton_Schlange_Reset();
    // Earlier sends are cleared, so only what midi_reset sends is counted.
    a.system.out(0).leeren();
    m.midi_reset();
    EXPECT_FALSE(m.schlangeAktiv());
    EXPECT_TRUE(m.OutOpen());
    EXPECT_TRUE(m.InOpen());
    const auto gesendet = a.system.out(0).gesendet();
    ASSERT_EQ(gesendet.size(), 16u);
    for (int ch = 0; ch < 16; ++ch)
        EXPECT_EQ(gesendet[std::size_t(ch)].bytes, (platform::midi::MidiBytes{std::uint8_t(176 + ch), 123, 0}));
    EXPECT_TRUE(a.hatLog("midi-reset ende"));

    a.system.failAlways(MidiZugriff::ClearQueue, true);
    m.midi_reset();
    // A failing queue clear is logged with its error number and text.
    EXPECT_TRUE(a.hatLog("midi reset error 9injected failure"));
}

TEST(MidiGeraete, StopClosesTheOutputWithoutTouchingTheQueueState)
{
    MidiAufbau a({"Out A"}, {});
    MidiClaas& m = *a.midi;
    m.Midiport_Auf();
    m.Midi_Ton_Schlange_Reset();
    m.MidiStop();
    EXPECT_FALSE(m.OutOpen());
    // MidiStop closes the output but leaves the queue marked active.
    EXPECT_TRUE(m.schlangeAktiv());
}

TEST(MidiGeraete, ControlErrorsAreLogged)
{
    MidiAufbau a({"Out A"}, {});
    MidiClaas& m = *a.midi;
    m.Midiport_Auf();
    m.Midi_Ton_Schlange_Reset();
    a.system.out(0).setFailSend(true);
    // A send failure shows up only when the queue is advanced and the events are processed.
    m.outputControl().advanceTo(100);
    MidiAufbau::nachrichten();
    EXPECT_TRUE(a.hatLog("out error: 4port Out A refused the message"));
}

TEST(MidiGeraete, NachrichtIsKept)
{
    MidiAufbau a;
    a.midi->Nachricht("hallo");
    EXPECT_EQ(a.midi->Nachricht(), "hallo");
}

TEST(MidiGeraete, ServiceAccessorReturnsTheInstalledLayer)
{
    MidiAufbau a;
    setMidiDienst(a.midi.get());
    EXPECT_EQ(&MidiDienst(), a.midi.get());
    // The service pointer is cleared again, so it never points to a layer that has been destroyed.
    setMidiDienst(nullptr);
}

TEST(MidiGeraete, InfoPlaysTheGongOnEveryOutputInTurn)
{
    MidiAufbau a({"Out A"}, {"In A"});
    MidiClaas& m = *a.midi;
    // A pause of 1 keeps the wait between devices short, so the loop below ends quickly.
    m.setInfoPause(1);
    std::vector<QString> ergebnisse;
    m.Info([&](const QString& name) { ergebnisse.push_back(name); });
    // Info returned at once: the first output plays its gong, the second waits its turn.
    EXPECT_TRUE(m.infoLaeuft());
    EXPECT_TRUE(m.OutOpen());
    // The mapper, device -1, is opened first, and the port waits its turn.
    EXPECT_EQ(a.system.out(-1).oeffnungen(), 1);
    EXPECT_EQ(a.system.out(0).oeffnungen(), 0);
    EXPECT_TRUE(ergebnisse.empty());
    // A second request while one runs is refused.
    m.Info([&](const QString&) { ergebnisse.push_back("zweite"); });

    QDeadlineTimer frist(20000);
    // Info runs on through the event loop. Events are processed until it ends or 20 s have passed.
    while (m.infoLaeuft() && !frist.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // Only the port's name is reported.
    ASSERT_EQ(ergebnisse, std::vector<QString>{"Out A"});
    EXPECT_EQ(a.system.out(-1).oeffnungen(), 1);
    EXPECT_EQ(a.system.out(0).oeffnungen(), 1);
    // Each device got the gong on channel 1 (note 36 + 36 first).
    for (int d : {-1, 0}) {
        const auto v = a.system.out(d).eingereiht();
        // The first queued entry with a nonzero velocity is each device's first sounding gong
        // note.
        const auto erste = std::find_if(v.begin(), v.end(), [](const auto& n) { return n.bytes.data2 > 0; });
        ASSERT_NE(erste, v.end()) << d;
        EXPECT_EQ(erste->bytes, (platform::midi::MidiBytes{0x91, 72, 127})) << d;
    }
    // Once Info has finished, the output is closed.
    EXPECT_FALSE(m.OutOpen());
    EXPECT_TRUE(a.hatLog("midi info laeuft schon"));
}

TEST(MidiGeraete, PendingTagsDoNotRunInsideAnOperation)
{
    // A tag already waiting in the event queue is handled after the operation, not in its middle.
    const std::vector<std::pair<const char*, std::function<void(MidiClaas&)>>> operationen = {
        {"midi_reset", [](MidiClaas& m) { m.midi_reset(); }},
        {"midi_in", [](MidiClaas& m) { int ch = -1, ton = 0, ok = 0; m.midi_in(ch, ton, ok); }},
        {"Midi_in_was_da", [](MidiClaas& m) { m.Midi_in_was_da(5, false); }},
    };
    for (const auto& [name, operation] : operationen) {
        SCOPED_TRACE(name);
        MidiAufbau a({"Out A"}, {"In A"});
        MidiClaas& m = *a.midi;
        m.Midiport_Auf();
        // Two stored releases give midi_in and Midi_in_was_da entries to walk through during the
        // operation.
        m.InPutVonHand(60, 0);
        m.InPutVonHand(61, 0);
        int tags = 0;
        QObject::connect(&m, &MidiClaas::Taktende, [&](int, MidiZeit) { ++tags; });
        m.Midi_Ton_Schlange_Reset();
        m.Message(3);
        m.Midi_Ton_Schlange(100, 60, 100, 150, 0);
        // Advancing to the note's time makes its tag due. The tag waits in the event queue until
        // events are processed.
        m.outputControl().advanceTo(100);
        operation(m);
        // The operation must not process events itself, so the tag has not yet been counted.
        EXPECT_EQ(tags, 0);
        MidiAufbau::nachrichten();
        EXPECT_EQ(tags, 1);
    }
}

TEST(MidiGeraete, SoundGoesNowhereOnlyThroughASynthesiserWithoutAudioDevice)
{
    MidiAufbau a({"Out A"}, {});
    MidiClaas& m = *a.midi;
    // The system now reports no audio device for the synthesiser.
    a.system.setTonAusgabe(false);
    // The last port is the default output: an external device still sounds.
    EXPECT_EQ(m.DefaultOutDevice(), "Out A");
    EXPECT_TRUE(m.tonAusgabe());
    QString in;
    QString out = "Recording Synthesizer";
    // The empty input name keeps the current input. Only the output changes, to the mapper.
    m.MidiDeviceSetzen(in, out);
    ASSERT_EQ(m.aktuellerAusgang(), 1);
    // Through the mapper without an audio device nothing sounds. Once audio is reported again,
    // sound output is back.
    EXPECT_FALSE(m.tonAusgabe());
    a.system.setTonAusgabe(true);
    EXPECT_TRUE(m.tonAusgabe());
}
