// The exercise field engine: one pass queued ahead, tags, listening, metronome, modes.
#include "spielfeld_fakes.h"

#include "exercise/zeitmodell.h"
#include "core/pfade.h"
#include "core/programmmodus.h"
#include "core/taktdateien.h"
#include "core/taktnamen.h"
#include "exercise/spielfelddienste.h"
#include "localisation/translation_class.h"
#include "platform/paths.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One note-on of the metronome channel reduced to its time in ms, its first data byte (the note
// number) and the tag the fake recorded with it.
struct Klick { int zeit, note, tag; };

// Collects every note-on the fake saw on one channel, in the order it recorded them; channel 9 is
// the metronome channel in these tests.
std::vector<Klick> klicks(const FakeMidi& midi, int kanal = 9)
{
    std::vector<Klick> r;
    for (const auto& n : midi.notenAn(kanal))
        r.push_back({n.zeit, n.d1, n.tag});
    return r;
}

} // namespace

TEST(BarScheduling, FirstPassOfFourFourAt120WithQuarterClicks)
{
    Prueffeld p;
    // Tempo 120 with metronome code 2; the clicks expected below show that code gives one click on
    // every quarter.
    p.fuenfTakte(120, 2);
    p.feld->SpielMode();
    ASSERT_EQ(p.feld->AktuellerSpielMode, ModusNachspielen);
    EXPECT_EQ(p.feld->AktTakt, 1);
    EXPECT_EQ(p.feld->Tempo, 120);
    // 2000 ms is four quarters of 500 ms at 120 per minute, and 96 ticks give 24 ticks per
    // quarter, which is the click interval.
    EXPECT_EQ(p.feld->MsProTakt, 2000);
    EXPECT_EQ(p.feld->TicksProTakt, 96);
    EXPECT_EQ(p.feld->MetronomAbstand, 24);

    // The queue opens with the silent note at 30 ms, then the program change at 200 ms.
    ASSERT_GE(p.midi.nachrichten.size(), 2u);
    EXPECT_EQ(p.midi.nachrichten[0].zeit, 30);
    EXPECT_EQ(p.midi.nachrichten[1].status, 0xC9);
    EXPECT_EQ(p.midi.nachrichten[1].zeit, 200);

    // The pass starts at 200: downbeat note 37 with tag 2, note 42 every 500 ms with tag 1 on the
    // last quarter at 1700, and the next downbeat closes the pass at 200 + 2000 = 2200 with tag 2
    // again.
    const std::vector<Klick> erwartet = {
        {200, 37, 2}, {700, 42, 0}, {1200, 42, 0}, {1700, 42, 1}, {2200, 37, 2},
    };
    const auto ist = klicks(p.midi);
    ASSERT_EQ(ist.size(), erwartet.size());
    for (size_t i = 0; i < ist.size(); ++i) {
        EXPECT_EQ(ist[i].zeit, erwartet[i].zeit) << i;
        EXPECT_EQ(ist[i].note, erwartet[i].note) << i;
        EXPECT_EQ(ist[i].tag, erwartet[i].tag) << i;
    }
    // Clicks last 20 ms.
    for (const auto& n : p.midi.nachrichten)
        if (n.d2 == 0 && n.d1 == 42)
            EXPECT_EQ((n.zeit - 200) % 500, 20);
    // The queue ends exactly on the closing downbeat, 200 + 2000.
    EXPECT_EQ(p.feld->Warteschlangenzeit, 2200);
    EXPECT_FALSE(p.haupt.freigegeben(5));
    EXPECT_EQ(p.haupt.metronomPeriode(), 480);

    // Tag 1 at 1700 queues the next pass one bar later; no second click at its 0 ms.
    p.uhr.jetzt = 1700;
    p.feld->Message(1, 1700);
    const auto zwei = klicks(p.midi);
    // Five clicks of the first pass plus four new ones: the new pass reuses the downbeat already
    // queued at 2200, so it adds only its three quarters and its own closing downbeat.
    ASSERT_EQ(zwei.size(), 9u);
    const std::vector<Klick> weiter = {{2700, 42, 0}, {3200, 42, 0}, {3700, 42, 1}, {4200, 37, 2}};
    for (size_t i = 0; i < weiter.size(); ++i) {
        EXPECT_EQ(zwei[5 + i].zeit, weiter[i].zeit) << i;
        EXPECT_EQ(zwei[5 + i].tag, weiter[i].tag) << i;
    }
    // The queue end moves by one bar, 2200 + 2000.
    EXPECT_EQ(p.feld->Warteschlangenzeit, 4200);
}

TEST(BarScheduling, DownbeatIsTheTimeTheTagWasPlayed)
{
    Prueffeld p;
    p.fuenfTakte();
    p.feld->SpielMode();
    // The user-interface thread handles the tag 40 ms late; the origin stays at the played time.
    p.uhr.jetzt = 2240;
    // MessageBei takes the time the tag was played, 2200 on the steady clock, while the clock
    // already reads 2240.
    p.feld->MessageBei(2, p.uhr.steady(2200));
    EXPECT_EQ(p.feld->Taktbeginn, 2200);
    EXPECT_TRUE(p.feld->EinserSichtbar);
    EXPECT_TRUE(p.einser.laeuft);
    // The downbeat marker runs on a 250 ms timer; letting it run out hides the marker again.
    EXPECT_EQ(p.einser.ms, 250);
    // A hit 500 ms after the played downbeat lies on beat 2 (tick 24).
    EXPECT_EQ(p.feld->TrefferTick(2700), 24);
    p.einser.ablaufen();
    EXPECT_FALSE(p.feld->EinserSichtbar);
}

TEST(BarScheduling, DownbeatClearsThePassFlagOnlyWhenTheLastTagSawAHit)
{
    Prueffeld p;
    p.fuenfTakte();
    p.feld->SpielMode();
    // A negative SchussInRunde at tag 1 is copied into SchussInRundeGemerkt; the following
    // downbeat resets both to 0.
    p.feld->SchussInRunde = -1;
    p.feld->Message(1, 1700);
    EXPECT_EQ(p.feld->SchussInRundeGemerkt, -1);
    p.feld->Message(2, 2200);
    EXPECT_EQ(p.feld->SchussInRunde, 0);
    EXPECT_EQ(p.feld->SchussInRundeGemerkt, 0);

    p.feld->Message(1, 3700);   // no hit in this pass
    p.feld->SchussInRunde = -1; // a hit after tag 1 opens the next pass early
    p.feld->Message(2, 4200);
    // The remembered value was 0, so the downbeat leaves the -1 set after tag 1 standing.
    EXPECT_EQ(p.feld->SchussInRunde, -1);
}

TEST(BarScheduling, TwoBarBarHasHalfBarTag)
{
    Prueffeld p;
    std::vector<SpielTakt> e;
    for (int i = 1; i <= 5; ++i) {
        TaktDaten t = viertelTakt(200 + i, 8, 4, 1);   // written as two 4/4 bars, L 96
        p.umgebung.takte[t.Kennung] = t;
        e.push_back(eintrag(t, 120, 2));
    }
    // The field loads the exercise under the key ("probe.vl1", 1), the same key fuenfTakte fills
    // in the other tests.
    p.umgebung.spiele[{"probe.vl1", 1}] = spielAus(e);
    p.feld->SpielMode();
    const auto k = klicks(p.midi);
    // 0 ms downbeat plus clicks at 24..192 ticks.
    ASSERT_EQ(k.size(), 9u);
    // Tick 96 is the middle of the written pair, 2000 ms after the start at 200; it gets the
    // downbeat note 37 and tag 3 instead of a plain click.
    EXPECT_EQ(k[4].zeit, 200 + 2000);   // tick 96
    EXPECT_EQ(k[4].note, 37);
    EXPECT_EQ(k[4].tag, 3);
    EXPECT_EQ(k[7].tag, 1);             // tick 168
    EXPECT_EQ(k[8].tag, 2);             // tick 192
    // Tag 3 at the half-bar shows the downbeat marker as well.
    p.feld->Message(3, 2200);
    EXPECT_EQ(p.feld->EinserTick, 94);
    EXPECT_TRUE(p.feld->EinserSichtbar);
}

TEST(BarScheduling, StopEndsAfterTheQueuedPassAndStartWhileRunningQueuesNothing)
{
    Prueffeld p;
    p.fuenfTakte();
    p.feld->SpielMode();
    // Number of messages the first pass queued; neither start nor stop below may add any.
    const size_t nachStart = p.midi.nachrichten.size();
    // Start while a pass is running queues nothing new and resets the MIDI output once.
    p.feld->startknopf_Click();
    EXPECT_EQ(p.midi.nachrichten.size(), nachStart);
    EXPECT_EQ(p.midi.aufrufe.count("Reset"), 1);
    // After stop, tag 1 of the running pass queues no further pass, so playing ends after the pass
    // already queued.
    p.feld->stopknopf_Click();
    p.feld->Message(1, 1700);
    EXPECT_EQ(p.midi.nachrichten.size(), nachStart);
    EXPECT_EQ(p.feld->Warteschlangenzeit, 200);
}

TEST(BarScheduling, SilencedMetronomeStillCarriesTags)
{
    Prueffeld p;
    p.fuenfTakte();
    p.feld->SpielMode();
    p.haupt.setToolButtonStatus(9, 1);   // the main window toggled the button: metronome off
    // MetroKlick reads the button state set just above and turns the metronome off.
    p.feld->MetroKlick();
    EXPECT_EQ(p.feld->MetronomAn, 0);
    p.feld->Message(1, 1700);
    const auto k = klicks(p.midi);
    // From index 5 on are the clicks of the pass queued by tag 1; each is kept with velocity 1
    // instead of its click volume, and the last still carries tag 2.
    for (size_t i = 5; i < k.size(); ++i)
        EXPECT_EQ(p.midi.notenAn(9)[i].d2, 1);
    EXPECT_EQ(k.back().tag, 2);
}

TEST(BarScheduling, ListeningNotesOnTheMusicChannelAndDrumsOnTheMetronomeChannel)
{
    Prueffeld p;
    // The third argument is the play-along value; per the table below, 2 gives three listening
    // passes and lowers MaxPunkte to 70.
    p.fuenfTakte(120, 2, 2);
    p.feld->SpielMode();
    p.feld->MaxPunkte = 100;
    p.feld->hoeren_Click();
    EXPECT_EQ(p.feld->VorspielRunden, 3);
    EXPECT_EQ(p.feld->MaxPunkte, 70);
    // The box shows 85 percent of the lowered maximum: int(70 × 0.85) = 59.
    EXPECT_EQ(p.feld->Punkte, "59");
    // Tag 1 queues the first listening pass, which opens at the downbeat 2200.
    p.feld->Message(1, 1700);
    // Pass 2 carries the four quarter notes of the bar on channel 0, pitches 48, 50, 52, 53.
    const auto noten = p.midi.notenAn(0);
    ASSERT_EQ(noten.size(), 4u);
    const int w = 2200;
    // The first note starts 15 ms after the downbeat, with velocity 90.
    EXPECT_EQ(noten[0].zeit, w + 15);
    EXPECT_EQ(noten[0].d1, 48);
    EXPECT_EQ(noten[1].d1, 50);
    EXPECT_EQ(noten[2].d1, 52);
    EXPECT_EQ(noten[3].d1, 53);
    EXPECT_EQ(noten[0].d2, 90);
    // Note off of the first quarter: nearest(24 * 20.83 - 15) = 485.
    bool aus = false;
    for (const auto& n : p.midi.nachrichten)
        if (n.status == 0x90 && n.d1 == 48 && n.d2 == 0 && n.zeit == w + 485)
            aus = true;
    EXPECT_TRUE(aus);
    // Queuing one listening pass sets the state to 1 and uses up one of the three passes.
    EXPECT_EQ(p.feld->VorspielZustand, 1);
    EXPECT_EQ(p.feld->VorspielRunden, 2);
}

TEST(BarScheduling, PlayAlongTable)
{
    struct Fall { int wert, runden, maxNachher; };
    // Play-along value, listening passes it gives, and MaxPunkte after hoeren_Click starting from
    // 100; e.g. value 3 gives one pass and 90, value 7 gives 44 passes and leaves 100.
    const Fall faelle[] = {{0, 0, 100}, {1, 99, 100}, {2, 3, 70}, {3, 1, 90}, {7, 44, 100}};
    for (const auto& f : faelle) {
        Prueffeld p;
        p.fuenfTakte(120, 2, f.wert);
        p.feld->SpielMode();
        p.feld->MaxPunkte = 100;
        p.feld->hoeren_Click();
        EXPECT_EQ(p.feld->VorspielRunden, f.runden) << f.wert;
        EXPECT_EQ(p.feld->MaxPunkte, f.maxNachher) << f.wert;
        // The box always shows 85 percent of the new maximum, e.g. int(90 × 0.85) = 76.
        EXPECT_EQ(Spielfeld::boxZahl(p.feld->Punkte), int(f.maxNachher * 0.85)) << f.wert;
    }
}

TEST(BarScheduling, ListeningEndsAfterItsPassesAndReleasesTheButton)
{
    Prueffeld p;
    p.fuenfTakte(120, 2, 3);   // one pass
    p.feld->SpielMode();
    p.feld->hoeren_Click();
    p.feld->Message(1, 1700);   // the listening pass
    // The listening pass added exactly the four quarter notes of the bar.
    EXPECT_EQ(p.midi.notenAn(0).size(), 4u);
    p.feld->Message(1, 3700);   // no passes left: plain pass again, button 8 back to 1
    // The plain pass adds no further notes on the music channel.
    EXPECT_EQ(p.midi.notenAn(0).size(), 4u);
    EXPECT_EQ(p.haupt.ToolButtonStatus(8), 1);
    EXPECT_EQ(p.feld->VorspielZustand, 0);
}

TEST(BarScheduling, MusicChannelNineGivesShortSnareNotes)
{
    Prueffeld p;
    // The music channel is set before the exercise is built, so the listening events are made for
    // channel 9.
    p.umgebung.setze("SpielfeldParameter", "MusikKanal", "9");
    p.fuenfTakte(120, 2, 1);
    p.feld->SpielMode();
    p.feld->hoeren_Click();
    int snare = 0;
    for (int i = 0; i <= p.feld->ereignisZahl(); ++i) {
        const auto& e = p.feld->MusikEreignisse[size_t(i)];
        // Each of the four quarters becomes note 38 lasting 20 ms, whatever its written length.
        if (e.note == 38) {
            ++snare;
            EXPECT_EQ(e.ende - e.start, 20);
        }
    }
    EXPECT_EQ(snare, 4);
}

TEST(BarScheduling, EventListSortedAndClosed)
{
    Prueffeld p;
    p.fuenfTakte(120, 3, 1);
    p.feld->SpielMode();
    p.feld->hoeren_Click();
    // ereignisZahl() is the index of the closing entry, whose start is -1; the starts before it
    // never decrease.
    const int n = p.feld->ereignisZahl();
    EXPECT_EQ(p.feld->MusikEreignisse[size_t(n)].start, -1);
    for (int i = 1; i < n; ++i)
        EXPECT_LE(p.feld->MusikEreignisse[size_t(i - 1)].start, p.feld->MusikEreignisse[size_t(i)].start);
}

TEST(ExerciseField, ExitReportsByModeAndLaterTagsAreIgnored)
{
    Prueffeld p;
    p.fuenfTakte();
    p.feld->SpielMode();
    // In this mode activation reports the field to the main window as active window 2.
    p.feld->Aktiviert();
    EXPECT_EQ(p.haupt.AktivesFenster(), 2);
    // The total box text is what cmdExit_Click turns into GesamtePunkte.
    p.feld->gesamt = "37";
    p.feld->cmdExit_Click();
    EXPECT_EQ(p.feld->AktuellerSpielMode, ModusLeer);
    EXPECT_EQ(p.feld->GesamtePunkte, 37);
    // Exit marks the run with -1 and records the main-window calls "TopWar 2" and
    // "SymbolleisteAn".
    EXPECT_EQ(p.feld->Beendet, -1);
    EXPECT_TRUE(p.haupt.aufrufe().contains("TopWar 2"));
    EXPECT_TRUE(p.haupt.aufrufe().contains("SymbolleisteAn"));
    EXPECT_EQ(p.feld->BeatAlt, "!!!");
    const size_t vorher = p.midi.nachrichten.size();
    const int64_t beginn = p.feld->Taktbeginn;
    // Once the mode has ended, tags at 5000 and 5500 queue nothing and leave the downbeat origin
    // where it was.
    p.feld->Message(1, 5000);
    p.feld->Message(2, 5500);
    EXPECT_EQ(p.midi.nachrichten.size(), vorher);
    EXPECT_EQ(p.feld->Taktbeginn, beginn);
}

TEST(ExerciseField, ActivationNumbers)
{
    struct Fall { int modus, an, ab; };
    // Mode, number given on activation, number given on deactivation; of these six modes only mode
    // 3 gives two different numbers, 9 and 0.
    const Fall faelle[] = {{0, 7, 7}, {1, 2, 2}, {2, 7, 7}, {3, 9, 0}, {4, 0, 0}, {5, 9, 9}};
    for (const auto& f : faelle) {
        Prueffeld p;
        p.feld->AktuellerSpielMode = f.modus;
        EXPECT_EQ(p.feld->aktivierungsNummer(), f.an) << f.modus;
        EXPECT_EQ(p.feld->deaktivierungsNummer(), f.ab) << f.modus;
    }
}

TEST(ExerciseField, SettingsReadAndBroughtIntoRange)
{
    Prueffeld p;
    // Values read from SpielfeldParameter: those out of range are clamped, empty ones fall back to
    // a default.
    p.umgebung.setze("SpielfeldParameter", "MetronomKanal", "20");
    p.umgebung.setze("SpielfeldParameter", "Metronom1", "300");
    p.umgebung.setze("SpielfeldParameter", "Zeitdehnung", "");
    p.umgebung.setze("SpielfeldParameter", "AnzahlVersuche", "");
    p.umgebung.setze("SpielfeldParameter", "AnzahlVersucheMin", "9");
    p.umgebung.setze("SpielfeldParameter", "Bewertung", "50");
    p.umgebung.setze("SpielfeldParameter", "TastaturTonAn", "1");
    p.feld->ParameterHolen();
    // 20 is clamped to 15, and the log line checked at the end names both numbers.
    EXPECT_EQ(p.feld->MetronomKanal, 15);
    EXPECT_EQ(p.feld->Metronom1, 127);
    // An empty text gives Zeitdehnung 100 and AnzahlVersuche 2; AnzahlVersucheMin 9 becomes 5, the
    // top of its range.
    EXPECT_EQ(p.feld->Zeitdehnung, 100);
    EXPECT_EQ(p.feld->AnzahlVersuche, 2);
    EXPECT_EQ(p.feld->AnzahlVersucheMin, 5);
    // A Bewertung of 50, the top of its range, gives a factor of 1.5.
    EXPECT_FLOAT_EQ(p.feld->Bewertungsfaktor, 1.5f);
    // A TastaturTonAn of "1" is held as -1.
    EXPECT_EQ(p.feld->TastaturTonAn, -1);
    EXPECT_TRUE(p.logEnthaelt("MetronomKanal 20 -> 15"));
    EXPECT_TRUE(p.logEnthaelt("spielform parameter holen start"));
    EXPECT_TRUE(p.logEnthaelt("spielform parameter holen ende"));
}

TEST(ExerciseField, StretchBarKeepsItsOwnGuardAndRebuilds)
{
    Prueffeld p;
    p.fuenfTakte(200, 2);
    p.feld->SpielMode();
    EXPECT_EQ(p.feld->Tempo, 200);
    // The scroll change rebuilds tempo, bar length and metronome period at once, before any new
    // pass is queued.
    p.feld->scrZeitdehnung_Change(30);
    EXPECT_EQ(p.feld->Zeitdehnung, 150);
    EXPECT_EQ(p.feld->Tempo, 240);
    EXPECT_EQ(p.feld->MsProTakt, 992);
    EXPECT_EQ(p.haupt.metronomPeriode(), 230);
    // The rebuilt list takes effect with the next queued pass.
    p.feld->Message(1, 1700);
    const auto k = klicks(p.midi);
    // The last click of the pass queued afterwards lies exactly on the queue end, so that pass was
    // built from the rebuilt bar length.
    EXPECT_EQ(k.back().zeit, p.feld->Warteschlangenzeit);
}

TEST(ExerciseField, PlayTimeLimitOnTheSteadyClock)
{
    Prueffeld p;
    p.umgebung.setze("SpielfeldParameter", "MaximaleSpielzeit", "7");
    p.wanduhr.sekunden = 86399;   // a second before midnight
    p.fuenfTakte();
    p.feld->SpielMode();
    // The end is 86399 + 7 = 86406 and is not wrapped at 86400.
    EXPECT_EQ(p.feld->Spielzeitende, 86406);
    // Expiry is measured on the steady clock: exactly 7000 ms later the time still runs, one ms
    // more ends it.
    p.uhr.jetzt += 7000;
    EXPECT_FALSE(p.feld->SpielzeitAbgelaufen());
    p.uhr.jetzt += 1;
    EXPECT_TRUE(p.feld->SpielzeitAbgelaufen());
    // Next bar after the limit ends the mode instead of preparing bar 2.
    p.feld->Testen_Click();
    EXPECT_EQ(p.feld->AktuellerSpielMode, ModusLeer);
}

TEST(ExerciseField, NextBarBooksTheBoxes)
{
    Prueffeld p;
    p.fuenfTakte();
    p.feld->SpielMode();
    EXPECT_EQ(p.feld->MaxPunkte, 200);   // sqrt(1) * 40 * 5
    // 85 percent of 200.
    EXPECT_EQ(p.feld->Punkte, "170");
    p.feld->Summenfenster = "120";
    p.feld->SummenfensterFarbe = 0x7777FF;
    // Next bar moves the sum box into Erreicht and gesamt, clears it to "0" in white and restarts
    // the attempt count at AnzahlVersuche.
    p.feld->Testen_Click();
    EXPECT_EQ(p.feld->AktTakt, 2);
    EXPECT_EQ(p.feld->Erreicht, "120");
    EXPECT_EQ(p.feld->gesamt, "120");
    EXPECT_EQ(p.feld->Summenfenster, "0");
    EXPECT_EQ(p.feld->SummenfensterFarbe, 0xFFFFFFu);
    EXPECT_EQ(p.feld->RundeNr, p.feld->AnzahlVersuche);
    EXPECT_EQ(p.feld->ZeilenY, 3 * 240 + 2250);
}

// --- bad input ----------------------------------------------------------------------------------

namespace {
// The shipped German texts, so that a notice shows its placeholders filled.
struct DeutscheTexte {
    Translation_Class t;
    // Loads the shipped texts of project 2 and installs them as the global text source for as long
    // as this object lives.
    DeutscheTexte()
    {
        t.setPfad(QStringLiteral(VELMARIND_SHIPPED_DATA "/Daten/"));
        t.setProjectNummer(2);
        t.Neu_laden();
        setTCall(&t);
    }
    // Clears the global pointer before t is destroyed, so later tests never reach a destroyed
    // object.
    ~DeutscheTexte() { setTCall(nullptr); }
};
} // namespace

TEST(ExerciseFieldBadInput, ShortExerciseEndsWithANotice)
{
    // One to four bars, each count below the five bars an exercise needs.
    for (int anzahl = 1; anzahl <= 4; ++anzahl) {
        Prueffeld p;
        std::vector<SpielTakt> e;
        for (int i = 1; i <= anzahl; ++i) {
            const TaktDaten t = viertelTakt(100 + i);
            p.umgebung.takte[t.Kennung] = t;
            e.push_back(eintrag(t, 120, 2));
        }
        p.umgebung.spiele[{"probe.vl1", 1}] = spielAus(e);
        p.feld->SpielMode();
        EXPECT_EQ(p.feld->AktuellerSpielMode, ModusLeer) << anzahl;
        EXPECT_EQ(p.feld->SpielLaeuft, 0);
        // No note-on was recorded at all.
        EXPECT_TRUE(p.midi.notenAn().empty());
        bool notiz = false;
        for (const QString& a : p.haupt.aufrufe())
            notiz = notiz || a.startsWith("kurzbox");
        EXPECT_TRUE(notiz) << anzahl;
        EXPECT_TRUE(p.logEnthaelt("weniger als 5 takte"));
    }
}

TEST(ExerciseFieldBadInput, EmptyExerciseEndsTheMode)
{
    Prueffeld p;
    // Without fuenfTakte no exercise record exists for the file.
    p.feld->SpielMode();
    EXPECT_EQ(p.feld->AktuellerSpielMode, ModusLeer);
    EXPECT_TRUE(p.midi.notenAn().empty());
}

TEST(ExerciseFieldBadInput, UnusableBarEntryEndsWithANotice)
{
    Prueffeld p;
    p.fuenfTakte();
    auto& s = p.umgebung.spiele[{"probe.vl1", 1}];
    // Entries count from 1, so this is the first bar; a denominator of 0 makes it unusable.
    s.Takt[1].Nenner = 0;
    p.feld->SpielMode();
    EXPECT_EQ(p.feld->AktuellerSpielMode, ModusLeer);
    EXPECT_TRUE(p.logEnthaelt("taktart 4/0"));
}

TEST(ExerciseFieldBadInput, BrokenBarFilesAreLeftOutOfTheExercise)
{
    struct Fall { std::vector<int> kaputt; bool spielt; };
    // Broken bar ids and whether the rest still plays: 7 − 1 = 6 and 7 − 2 = 5 bars play, 7 − 3 =
    // 4 is too few.
    const Fall faelle[] = {{{103}, true}, {{101, 107}, true}, {{102, 104, 105}, false}};
    DeutscheTexte texte;
    for (const auto& fall : faelle) {
        Prueffeld p;
        std::vector<SpielTakt> e;
        for (int i = 1; i <= 7; ++i) {
            const TaktDaten t = viertelTakt(100 + i);
            p.umgebung.takte[t.Kennung] = t;
            e.push_back(eintrag(t, 120, 2));
        }
        p.umgebung.spiele[{"probe.vl1", 1}] = spielAus(e);
        for (int k : fall.kaputt) {
            // A broken bar is gone from the loaded bars and listed as unusable.
            p.umgebung.takte.erase(k);
            p.umgebung.kaputt.insert(k);
        }
        p.feld->SpielMode();
        const int frei = 7 - int(fall.kaputt.size());
        QStringList notizen;
        for (const QString& a : p.haupt.aufrufe())
            if (a.startsWith("kurzbox"))
                notizen << a;
        ASSERT_FALSE(notizen.isEmpty());
        // The file name is "Takt 00000 0" plus the three-digit id, e.g. 103 gives "Takt 00000
        // 0103.tkt".
        EXPECT_TRUE(p.logEnthaelt("spielform takte ausgelassen: Takt 00000 0" + QString::number(fall.kaputt[0])
                                  + ".tkt"));
        if (!fall.spielt) {
            // Four usable bars are too few: the notice of a short exercise ends it.
            EXPECT_EQ(p.feld->AktuellerSpielMode, ModusLeer);
            EXPECT_TRUE(p.logEnthaelt("weniger als 5 takte: 4"));
        // Here the first notice names bar 102, the first broken one.
        EXPECT_TRUE(notizen[0].contains("Takt 00000 0102.tkt")) << notizen[0].toStdString();
            continue;
        }
        ASSERT_EQ(p.feld->AktuellerSpielMode, ModusNachspielen);
        EXPECT_TRUE(notizen[0].contains("Takt 00000 0" + QString::number(fall.kaputt[0]) + ".tkt"))
            << notizen[0].toStdString();
        // The exercise is rebuilt without the broken entries, so both its stored count and a
        // recount equal the usable bars.
        EXPECT_EQ(p.feld->AktSpiel.Taktanzahl, frei);
        EXPECT_EQ(p.feld->AktSpiel.TaktanzahlZaehlen(), frei);
        for (int i = 1; i <= frei; ++i)
            EXPECT_EQ(p.umgebung.kaputt.count(p.feld->AktSpiel.Takt[size_t(i)].Kennung), 0u);
        // Every bar of the round comes from a usable file.
        for (int n = 0; n < 2 * frei; ++n) {
            p.feld->TaktVorbereiten();
            EXPECT_EQ(p.feld->AktTaktDaten.Kennung, p.feld->AktSpiel.Takt[size_t(p.feld->AktTakt)].Kennung);
            EXPECT_GT(p.feld->AktTaktDaten.Laenge, 0);
        }
        EXPECT_FALSE(p.logEnthaelt("spielform takt nicht geladen"));
    }
}

TEST(ExerciseFieldBadInput, MetronomeCodeOutOfRangeGivesSilentCarriers)
{
    // Codes above and below the range the field accepts.
    for (int code : {4, 99, -3}) {
        Prueffeld p;
        p.fuenfTakte(120, code);
        p.feld->SpielMode();
        ASSERT_EQ(p.feld->AktuellerSpielMode, ModusNachspielen) << code;
        const auto k = p.midi.notenAn(9);
        // Five note-ons, as with a valid code: downbeat, three quarters and the closing downbeat.
        ASSERT_EQ(k.size(), 5u) << code;
        // Every note after the first is sent with velocity 1, yet tags 1 and 2 stay where quarter
        // clicks put them.
        for (size_t i = 1; i < k.size(); ++i)
            EXPECT_EQ(k[i].d2, 1) << code;   // no audible click
        EXPECT_EQ(k[3].tag, 1);
        EXPECT_EQ(k[4].tag, 2);
        EXPECT_TRUE(p.logEnthaelt("metronom code ausserhalb"));
    }
}

TEST(ExerciseFieldBadInput, MetronomeVolumeZeroKeepsTheTagsOnTheClicks)
{
    Prueffeld p;
    p.umgebung.setze("SpielfeldParameter", "MetronomLaut", "0");
    p.fuenfTakte();
    p.feld->SpielMode();
    // Three tagged messages, and tag 1 still lies at 1700 as with audible clicks.
    const auto g = p.midi.getaggt();
    ASSERT_EQ(g.size(), 3u);
    // 0x99 is a note-on on channel 9 counted from 0, so each tag still rides on a note-on.
    for (const auto& n : g)
        EXPECT_EQ(n.status, 0x99);
    EXPECT_EQ(g[1].zeit, 1700);
}

TEST(ExerciseFieldBadInput, BarLengthNotAMultipleOfTheIntervalStillCarriesBothTags)
{
    Prueffeld p;
    p.fuenfTakte();
    auto& s = p.umgebung.spiele[{"probe.vl1", 1}];
    for (int i = 1; i <= 5; ++i)
        s.Takt[size_t(i)].Laenge = 50;   // not what a 4/4 bar holds
    p.feld->SpielMode();
    // Even with 50 ticks the pass gets one tag 1 and one closing tag 2.
    const auto g = p.midi.getaggt();
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[1].tag, 1);
    EXPECT_EQ(g[2].tag, 2);
    EXPECT_EQ(g[2].zeit, 200 + 2083);   // tick 100 at 2000/96 ms
}

TEST(ExerciseFieldBadInput, LongBarWithEighthClicksDrumsAndRhythmFitsAndKeepsTags)
{
    Prueffeld p;
    std::vector<SpielTakt> e;
    for (int i = 1; i <= 5; ++i) {
        // 24/8 written as two bars with eighth clicks (48 clicks) and 120 notes: more than fits.
        TaktDaten t = viertelTakt(300 + i, 24, 8, 1);
        // Every element from 1 on becomes a tone, far more notes than the event list holds.
        for (int k = 1; k < TaktDaten::AnzahlElemente; ++k)
            t.Element[size_t(k)] = TaktElement{k, TaktElement::Ton, 0, k, 1};
        p.umgebung.takte[t.Kennung] = t;
        // Metronome code 3 with the drum pattern named "VIEL".
        e.push_back(eintrag(t, 120, 3, 1, "VIEL"));
    }
    p.umgebung.spiele[{"probe.vl1", 1}] = spielAus(e);
    // Pattern text: "M001", then 100 steps; step z is written as z × 2 in three digits and names
    // notes 036 and 038.
    QByteArray muster = "M001";
    for (int z = 0; z < 100; ++z)
        muster += QByteArray("Z") + QByteArray::number(z * 2).rightJustified(3, '0') + "S036S038";
    p.umgebung.datei("Daten/VIEL.DRM", muster);
    p.umgebung.setze("SpielfeldParameter", "MitBeat", "1");
    p.feld->Aktiviert();
    p.feld->SpielMode();
    p.feld->hoeren_Click();
    // The list stops at its capacity, yet exactly one tag 1 and one tag 2 survive the cut, and
    // both the full list and the cut are logged.
    EXPECT_EQ(p.feld->ereignisZahl(), Spielfeld::kMaxMusikEreignisse);
    int tag1 = 0, tag2 = 0;
    for (int i = 0; i < p.feld->ereignisZahl(); ++i) {
        tag1 += p.feld->MusikEreignisse[size_t(i)].tag == 1;
        tag2 += p.feld->MusikEreignisse[size_t(i)].tag == 2;
    }
    EXPECT_EQ(tag1, 1);
    EXPECT_EQ(tag2, 1);
    EXPECT_TRUE(p.logEnthaelt("ereignisliste voll"));
    EXPECT_TRUE(p.logEnthaelt("gekuerzt auf 100")) << p.log.join("\n").toStdString();
}

// --- properties ---------------------------------------------------------------------------------

TEST(ExerciseFieldProperties, NamesOfTheCurrentCollection)
{
    Prueffeld p;
    // An empty name shows as "frei" plus the slot number.
    SpielDaten drei = spielAus({}, "");
    p.umgebung.spiele[{"satz.vls", 3}] = drei;
    p.umgebung.spiele[{"satz.vls", 2}] = spielAus({}, "Zweite Übung");
    p.haupt.setAktSpielListe("satz.vls");
    // The running exercise's name, which the name queries below must leave alone.
    p.feld->AktSpiel.setName("Läuft gerade");
    EXPECT_EQ(p.feld->AlleSpieleNamen(3), "frei3");
    EXPECT_EQ(p.feld->AlleSpieleNamen(2), "Zweite Übung");
    // Asking for names does not replace the exercise being played.
    EXPECT_EQ(p.feld->AktSpielname(), "Läuft gerade");

    // A .VLL collection maps slot numbers to file names in its [Sammlung] section; a slot it does
    // not list gives an empty name.
    p.umgebung.datei("Spiele/Sammlung.VLL", "[Sammlung]\r\nSpiel 3=Dritte.VL1\r\n");
    p.haupt.setAktSpielListe("Sammlung.VLL");
    EXPECT_EQ(p.feld->AlleSpieleNamen(3), "Dritte.VL1");
    EXPECT_EQ(p.feld->AlleSpieleNamen(4), "");

    // For a single .vl1 file slot 1 is the running exercise; an unknown file type gives an empty
    // name.
    p.haupt.setAktSpielListe("einzeln.vl1");
    EXPECT_EQ(p.feld->AlleSpieleNamen(1), "Läuft gerade");
    p.haupt.setAktSpielListe("bild.gif");
    EXPECT_EQ(p.feld->AlleSpieleNamen(1), "");
}

TEST(ExerciseFieldProperties, ExerciseFileAndDifficulty)
{
    Prueffeld p;
    p.haupt.setAktSpielDatei("Grundlagen.VL1");
    // The extension is cut off; a name that is only an extension leaves nothing.
    EXPECT_EQ(p.feld->AktSpieleDatei(), "Grundlagen");
    p.haupt.setAktSpielDatei(".VL1");
    EXPECT_EQ(p.feld->AktSpieleDatei(), "");

    p.fuenfTakte();
    p.haupt.setAktSpielDatei("probe.vl1");
    auto& s = p.umgebung.spiele[{"probe.vl1", 1}];
    for (int i = 1; i <= 5; ++i)
        s.Takt[size_t(i)].GesamtSchwierigkeit = 10 * i + 1;   // mean 31
    // (11 + 21 + 31 + 41 + 51) / 5 = 155 / 5 = 31.
    EXPECT_EQ(p.feld->GesamtProblem(1), 31);

    QString name = "probe.vl1";
    // The name is passed by reference: an existing file is accepted, a missing one returns false
    // and the argument is overwritten with the current file name.
    EXPECT_TRUE(p.feld->setAktSpieleDatei(name));
    QString fehlt = "fehlt.vl1";
    EXPECT_FALSE(p.feld->setAktSpieleDatei(fehlt));
    EXPECT_EQ(fehlt, "probe.vl1");
}

TEST(ExerciseFieldProperties, SettingsWindowValuesStayInRange)
{
    Prueffeld p;
    // Volumes clamp into 0..127 and channels into 0..15: 200 → 127, 16 → 15, -1 → 0, while 40
    // stays.
    p.feld->setMetronom(1, 200);
    p.feld->setMetronom(2, 40);
    p.feld->setMetronom_Kanal(16);
    p.feld->setMusik_Kanal(-1);
    EXPECT_EQ(p.feld->Metronom(1), 127);
    EXPECT_EQ(p.feld->Metronom(2), 40);
    EXPECT_EQ(p.feld->Metronom_Kanal(), 15);
    EXPECT_EQ(p.feld->Musik_Kanal(), 0);
}

TEST(ExerciseFieldBadInput, MissingBarFilePlaysTheEntrysMetre)
{
    Prueffeld p;
    p.fuenfTakte();
    // Every bar file is removed; only the exercise entries remain.
    p.umgebung.takte.clear();
    p.feld->SpielMode();
    // Missing files do not end the exercise; the log names the first one, 101.
    ASSERT_EQ(p.feld->AktuellerSpielMode, ModusNachspielen);
    EXPECT_TRUE(p.logEnthaelt("spielform takt nicht geladen: 101"));
    const auto k = p.midi.notenAn(9);
    ASSERT_EQ(k.size(), 5u);
    // A click at 700 shows the entry's own 4/4 at 120 is played.
    EXPECT_EQ(k[1].zeit, 700);
    EXPECT_EQ(k[3].tag, 1);
}

namespace {
// Stage callbacks that only count their calls; justiert keeps the last value passed back and stays
// -1 if none was.
struct ZaehlendeStufen : SpielfeldStufen {
    int aufgaben = 0, abgelaufen = 0, justiert = -1, ende = 0, automatik = 0;
    void VierTakteAufgabe(Spielfeld&) override { ++aufgaben; }
    void zeitbalkenAbgelaufen(Spielfeld&) override { ++abgelaufen; }
    void justierungZurueck(Spielfeld&, int wert) override { justiert = wert; }
    void SpielendeZeigen(Spielfeld&) override { ++ende; }
    void AutomatikSpieleSchreiben(Spielfeld&) override { ++automatik; }
};
} // namespace

TEST(ExerciseField, RecogniseModeTags)
{
    Prueffeld p;
    ZaehlendeStufen stufen;
    // The field gets its own services so the counting stages replace the usual ones.
    auto d = p.dienste();
    d.stufen = &stufen;
    Spielfeld feld(d);
    feld.AktuellerSpielMode = ModusErkennen;
    feld.Beendet = 0;
    feld.Geloest = -1;
    feld.KlickZahl = 2;
    feld.ZeitbalkenTop = 2700;
    // With Geloest -1 and the time bar at 2700, one tag 1 leaves Geloest and KlickZahl at 0.
    feld.Message(1, 1000);
    EXPECT_EQ(stufen.aufgaben, 2);   // run out and solved: set up twice
    EXPECT_EQ(feld.Geloest, 0);
    EXPECT_EQ(feld.KlickZahl, 0);
    feld.ZeitbalkenTop = 0;
    // Nine tag 2 messages take the time bar from 0 to 2700, and reaching it counts one expiry.
    for (int i = 0; i < 9; ++i)
        feld.Message(2, 2000 + i);
    EXPECT_EQ(feld.ZeitbalkenTop, 2700);
    EXPECT_EQ(stufen.abgelaufen, 1);
}

TEST(ExerciseField, ExitByMode)
{
    struct Fall { int modus, justiert, ende, automatik; bool zweimalZu; };
    // Mode, value passed to justierungZurueck, end-window and automatic-writing calls, and whether
    // the MIDI port is closed twice.
    const Fall faelle[] = {
        {ModusNachspielen, -1, 1, 1, false},
        {ModusJustieren, 7, 0, 0, true},
        {ModusDrumTest, -1, 0, 0, false},
        {ModusErkennen, -1, 0, 0, true},
        {ModusVelo, -1, 0, 0, true},
    };
    for (const auto& f : faelle) {
        Prueffeld p;
        ZaehlendeStufen stufen;
        auto d = p.dienste();
        d.stufen = &stufen;
        Spielfeld feld(d);
        feld.AktuellerSpielMode = f.modus;
        feld.Justierfehler = 7;
        feld.AnzahlRunden = 4;
        feld.cmdExit_Click();
        EXPECT_EQ(stufen.justiert, f.justiert) << f.modus;
        EXPECT_EQ(stufen.ende, f.ende) << f.modus;
        EXPECT_EQ(stufen.automatik, f.automatik) << f.modus;
        // Justieren, Erkennen and Velo close the port twice, Nachspielen and DrumTest once.
        EXPECT_EQ(p.midi.aufrufe.count("Midiport_Zu"), f.zweimalZu ? 2 : 1) << f.modus;
        EXPECT_EQ(feld.AktuellerSpielMode, ModusLeer);
        // For Erkennen and Velo the round count goes to 0 and the time bar back to 300.
        if (f.modus == ModusErkennen || f.modus == ModusVelo) {
            EXPECT_EQ(feld.AnzahlRunden, 0);
            EXPECT_EQ(feld.ZeitbalkenTop, 300);
        }
    }
}

TEST(ExerciseFieldBadInput, UnreadableExerciseGivesANoticeAndNoEndWindow)
{
    // The loader leaves the record empty when the file is damaged.
    DeutscheTexte texte;
    Prueffeld p;
    ZaehlendeStufen stufen;
    auto d = p.dienste();
    d.stufen = &stufen;
    Spielfeld feld(d);
    feld.SpielMode();
    EXPECT_EQ(feld.AktuellerSpielMode, ModusLeer);
    // An unreadable exercise shows no end window, writes no automatic exercises and gives exactly
    // one notice naming the file.
    EXPECT_EQ(stufen.ende, 0);
    EXPECT_EQ(stufen.automatik, 0);
    EXPECT_TRUE(p.logEnthaelt("spielform spiel nicht lesbar: probe.vl1"));
    QStringList notizen;
    for (const QString& a : p.haupt.aufrufe())
        if (a.startsWith("kurzbox"))
            notizen << a;
    ASSERT_EQ(notizen.size(), 1);
    EXPECT_TRUE(notizen[0].contains("probe.vl1")) << notizen[0].toStdString();
}

TEST(ExerciseFieldBadInput, BarFileTooShortIsUnusableAMissingOneIsNot)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // The global program folder and mode are saved here and put back at the end, because other
    // tests read them.
    const QString altesProgramm = ProgrammPfad;
    const int alterModus = ProgrammModus;
    ProgrammPfad = tmp.path() + "/";
    ProgrammModus = 2;
    platform::setProgramFolder(ProgrammPfad);
    TaktOrdnerVergessen();
    setTaktOrdnerListe({});
    // Bar 43 is written through the normal save function into "Takte/1 Common/".
    ASSERT_TRUE(TaktSpeichern(viertelTakt(43), 43, "Takte/1 Common/", "Takt 00000 "));
    {
        QFile kurz(ProgrammPfad + "Takte/1 Common/Takt 00000 0042.tkt");
        ASSERT_TRUE(kurz.open(QIODevice::WriteOnly));
        // Bar 42 gets only the first 10 bytes of its data.
        kurz.write(viertelTakt(42).alsBytes().left(10));
    }
    KernUmgebung u;
    // 42 is unusable, 43 is usable, and 44, which has no file, is not reported unusable.
    EXPECT_TRUE(u.TaktDateiUnbrauchbar(42));
    EXPECT_FALSE(u.TaktDateiUnbrauchbar(43));
    EXPECT_FALSE(u.TaktDateiUnbrauchbar(44));   // missing: the field keeps its previous bar
    TaktOrdnerVergessen();
    platform::setProgramFolder(QString());
    ProgrammPfad = altesProgramm;
    ProgrammModus = alterModus;
}
