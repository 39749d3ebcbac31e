// Drum patterns: the text reader, loading a bar's pattern, the default pattern per metre.
#include "spielfeld_fakes.h"

#include "exercise/beattext.h"
#include "exercise/optimalertakt.h"

#include <gtest/gtest.h>

namespace {
// Each token is a capital letter followed by three digits. As the next test's expectations show, Z
// sets the tick, V the velocity and S adds a note at them.
const QString kBeispiel = QStringLiteral(
    "H052R008U004O004I036I038I042I046I049I045I048I050I051M001T120Z000V097S036V067S042Z012S042Z024S042"
    "Z036S042Z048V097S036V067S042Z060S042Z072S042Z084S042");
}

TEST(BeatText, ReadsTheEditorsFileForm)
{
    // The trailing CRLF is added here as a file on disk would end.
    const BeatInhalt b = BeatText::lesen(kBeispiel + "\r\n");
    EXPECT_EQ(b.metronomAn, 1);
    EXPECT_EQ(b.tempo, 120);
    EXPECT_EQ(b.programm, 0);
    // Each parse ends with the entry {999, 0, 127}. That is the extra one counted in the sizes
    // below.
    const std::vector<BeatEreignis> erwartet = {
        {0, 36, 97}, {0, 42, 67}, {12, 42, 67}, {24, 42, 67}, {36, 42, 67},
        {48, 36, 97}, {48, 42, 67}, {60, 42, 67}, {72, 42, 67}, {84, 42, 67}, {999, 0, 127},
    };
    EXPECT_EQ(b.ereignisse, erwartet);
}

TEST(BeatText, TestFormAndOddTokens)
{
    // A metronome value of -1 expects no M token to have been read.
    struct Fall { QString text; int programm, metronom, tempo; size_t noten; bool tempoVerworfen; };
    const Fall faelle[] = {
        {"M000T090K025S036", 25, 0, 90, 1, false},
        {"", 0, -1, 0, 0, false},
        {"T000S036", 0, -1, 0, 1, true},          // tempo 0 is skipped
        {"X123Q999S040", 0, -1, 0, 1, false},     // unknown letters skipped
        {"S03", 0, -1, 0, 1, false},              // short last token still read
        {"m001t100", 0, -1, 0, 0, false},         // lower case is not a token
    };
    for (const auto& f : faelle) {
        const BeatInhalt b = BeatText::lesen(f.text);
        EXPECT_EQ(b.programm, f.programm) << f.text.toStdString();
        EXPECT_EQ(b.metronomAn, f.metronom) << f.text.toStdString();
        EXPECT_EQ(b.tempo, f.tempo) << f.text.toStdString();
        EXPECT_EQ(b.ereignisse.size(), f.noten + 1) << f.text.toStdString();
        EXPECT_EQ(b.tempoVerworfen, f.tempoVerworfen) << f.text.toStdString();
        EXPECT_EQ(b.ereignisse.back(), (BeatEreignis{999, 0, 127}));
    }
}

TEST(BeatText, AtMostOneHundredNotes)
{
    // 150 notes are cut to 100. With the closing entry that makes 101, and the cut is flagged.
    QString text;
    for (int i = 0; i < 150; ++i)
        text += "S036";
    const BeatInhalt b = BeatText::lesen(text);
    EXPECT_EQ(b.ereignisse.size(), 101u);
    EXPECT_TRUE(b.ereignisseGekuerzt);
}

// --- a bar's pattern ------------------------------------------------------------------------------

namespace {
// Builds five bars that use the pattern and switches on MitBeat before Aktiviert runs.
void mitMuster(Prueffeld& p, const QString& muster, int tempo = 120)
{
    p.fuenfTakte(tempo, 2, 0, muster);
    p.umgebung.setze("SpielfeldParameter", "MitBeat", "1");
    p.feld->Aktiviert();
}
} // namespace

TEST(BeatText, PatternFileIsPlayedOnTheMetronomeChannel)
{
    Prueffeld p;
    p.umgebung.datei("Daten/Rock.drm", (kBeispiel + "\r\n").toLatin1());
    mitMuster(p, "Rock");
    p.feld->SpielMode();
    ASSERT_EQ(p.feld->AktuellerSpielMode, ModusNachspielen);
    EXPECT_EQ(p.feld->BeatAlt, "Rock");
    EXPECT_EQ(p.feld->Beatfile, kBeispiel + "\r\n");
    // Drum notes 1 ms after their tick, 10 ms long, at the pattern's velocity, channel 9.
    std::vector<std::pair<int, int>> drums;
    for (const auto& n : p.midi.notenAn(9))
        if (n.d1 == 36 || (n.d1 == 42 && n.d2 == 67))
            drums.push_back({n.zeit, n.d1});
    // Keeps only the kick and the velocity-67 hi-hat, which gives the ten notes of kBeispiel.
    ASSERT_EQ(drums.size(), 10u);
    // The pattern spans 96 ticks, so at tempo 120 a 2000 ms bar gives 20.83 ms per tick. Tick 84
    // comes at 1750 ms, and each note is 200 ms in plus 1 ms.
    EXPECT_EQ(drums[0], std::make_pair(201, 36));
    EXPECT_EQ(drums[2], std::make_pair(201 + 250, 42));   // tick 12 at 20.83 ms
    EXPECT_EQ(drums.back(), std::make_pair(200 + 1751, 42));  // tick 84
}

TEST(BeatText, TempoTokenSetsTheBarLength)
{
    Prueffeld p;
    p.umgebung.datei("Daten/Langsam.DRM", "M001T060Z000S036");
    mitMuster(p, "Langsam");
    p.feld->SpielMode();
    EXPECT_EQ(p.feld->Tempo, 60);
    // At tempo 60 a four-quarter bar lasts 4000 ms. The queue time and the last tagged message are
    // both 200 ms later.
    EXPECT_EQ(p.feld->MsProTakt, 4000);
    EXPECT_EQ(p.feld->Warteschlangenzeit, 4200);
    EXPECT_EQ(p.midi.getaggt().back().zeit, 4200);
}

TEST(BeatText, MetronomeTokenOffPressesTheButton)
{
    Prueffeld p;
    p.umgebung.datei("Daten/Still.DRM", "M000T120Z000S036");
    mitMuster(p, "Still");
    p.feld->SpielMode();
    EXPECT_EQ(p.feld->MetronomAn, 0);
    EXPECT_EQ(p.haupt.ToolButtonStatus(9), 1);
    // Clicks silent but present with their tags.
    EXPECT_EQ(p.midi.getaggt().size(), 3u);
}

TEST(BeatText, KitProgramSentAtEveryPass)
{
    Prueffeld p;
    p.umgebung.datei("Daten/Kit.DRM", "K025Z000S036");
    mitMuster(p, "Kit");
    p.feld->SpielMode();
    // 0xC9 is a MIDI program change on channel index 9. One is expected from SpielMode and one
    // more after this Message call.
    p.feld->Message(1, 1700);
    int programme = 0;
    for (const auto& n : p.midi.nachrichten)
        if (n.status == 0xC9) {
            EXPECT_EQ(n.d1, 25);
            ++programme;
        }
    EXPECT_EQ(programme, 2);
}

TEST(BeatText, SamePatternOnTheNextBarIsNotReadAgain)
{
    Prueffeld p;
    p.umgebung.datei("Daten/Rock.DRM", "T060Z000S036");
    mitMuster(p, "Rock", 120);
    p.feld->SpielMode();
    EXPECT_EQ(p.feld->Tempo, 60);
    p.feld->Testen_Click();
    // The next bar names the same pattern, so the file is not read again and the bar's own tempo
    // of 120 stays.
    EXPECT_EQ(p.feld->AktTakt, 2);
    EXPECT_EQ(p.feld->Tempo, 120);   // the bar keeps its own tempo
    // After the window was deactivated the pattern is read again.
    p.feld->Deaktiviert();
    p.feld->Testen_Click();
    EXPECT_EQ(p.feld->Tempo, 60);
}

TEST(BeatText, DrumNoteBeyondTheBarIsNotPlayed)
{
    Prueffeld p;
    std::vector<SpielTakt> e;
    for (int i = 1; i <= 5; ++i) {
        // Makes five 3/4 bars. The pattern's note at tick 96 lies past their end, so only the note
        // at tick 0 is expected.
        const TaktDaten t = viertelTakt(400 + i, 3, 4);
        p.umgebung.takte[t.Kennung] = t;
        e.push_back(eintrag(t, 120, 2, 0, "Drei"));
    }
    p.umgebung.spiele[{"probe.vl1", 1}] = spielAus(e);
    p.umgebung.datei("Daten/Drei.DRM", "Z000S036Z096S038");
    p.umgebung.setze("SpielfeldParameter", "MitBeat", "1");
    p.feld->Aktiviert();
    p.feld->SpielMode();
    int s36 = 0, s38 = 0;
    for (const auto& n : p.midi.notenAn(9)) {
        s36 += n.d1 == 36;
        s38 += n.d1 == 38;
    }
    EXPECT_EQ(s36, 1);
    EXPECT_EQ(s38, 0);
}

TEST(BeatText, MissingPatternMeansMetronome)
{
    Prueffeld p;
    mitMuster(p, "Fehlt");
    p.feld->SpielMode();
    EXPECT_EQ(p.feld->Beatfile, "");
    EXPECT_EQ(p.feld->MetronomAn, 1);
    EXPECT_EQ(p.haupt.ToolButtonStatus(9), 0);
    EXPECT_TRUE(p.logEnthaelt("schlagzeugmuster fehlt: Fehlt"));
    // Without a pattern, only five notes reach channel 9.
    EXPECT_EQ(p.midi.notenAn(9).size(), 5u);
}

TEST(BeatText, PatternNameWithSeparatorsIsRefused)
{
    // Each name holds a path separator, "..", or a drive colon. The files it would reach exist, so
    // the refusal is what keeps Beatfile empty.
    for (const QString name : {"../Geheim", "..\\Geheim", "a/b", "C:Geheim"}) {
        Prueffeld p;
        p.umgebung.datei("Geheim.DRM", "Z000S036");
        p.umgebung.datei("Daten/a/b.DRM", "Z000S036");
        mitMuster(p, name);
        p.feld->SpielMode();
        EXPECT_EQ(p.feld->Beatfile, "") << name.toStdString();
        EXPECT_EQ(p.feld->MetronomAn, 1);
        EXPECT_TRUE(p.logEnthaelt("kein einfacher name")) << name.toStdString();
    }
}

TEST(BeatText, NetworkStationCopiesAMissingPattern)
{
    Prueffeld p;
    p.umgebung.modus = 3;
    p.umgebung.netzAn = true;
    // The last argument puts the file only in the network folder. The test then expects a copy in
    // the program folder.
    p.umgebung.datei("Daten/Netz.DRM", "Z000S039", true);
    mitMuster(p, "Netz");
    p.feld->SpielMode();
    EXPECT_EQ(p.feld->Beatfile, "Z000S039");
    EXPECT_TRUE(QFileInfo::exists(p.umgebung.programmPfad() + "Daten/Netz.DRM"));
}

TEST(BeatText, DefaultPatternThroughTheSettings)
{
    Prueffeld p;
    p.umgebung.datei("Daten/Standard44.DRM", "Z000S035Z048S035");
    p.umgebung.setze("Beat", "Nimm bei 4/4", "Standard44.DRM");
    mitMuster(p, "DEFAULT");
    p.feld->SpielMode();
    EXPECT_EQ(p.feld->Beatfile, "Z000S035Z048S035");
    EXPECT_EQ(p.feld->BeatAlt, "");   // DEFAULT is resolved again at every bar
    EXPECT_TRUE(p.logEnthaelt("Optimaler Takt: "));
    int kicks = 0;
    for (const auto& n : p.midi.notenAn(9))
        kicks += n.d1 == 35;
    EXPECT_EQ(kicks, 2);
}

TEST(BeatText, DrumEditorHandOverIsParsedUnchanged)
{
    Prueffeld p;
    mitMuster(p, "Egal");
    p.feld->Beatfile = "M001T100K000Z000S036";
    // A BeatNeu of -1 makes SpielMode parse the Beatfile it was given and reset BeatNeu to 0. The
    // two events are one note plus the closing entry.
    p.feld->BeatNeu = -1;
    p.feld->SpielMode();
    EXPECT_EQ(p.feld->BeatNeu, 0);
    EXPECT_EQ(p.feld->Tempo, 100);
    EXPECT_EQ(p.feld->BeatEreignisse.size(), 2u);
}

// --- default pattern per metre --------------------------------------------------------------------

TEST(DefaultPattern, KeyNames)
{
    EXPECT_EQ(NimmBeiSchluessel(4, 4), "Nimm bei 4/4");
    EXPECT_EQ(NimmBeiSchluessel(6, 8), "Nimm bei 6/8");
    // A fractional numerator is written with its decimal point.
    EXPECT_EQ(NimmBeiSchluessel(2.5, 4), "Nimm bei 2.5/4");
}

TEST(DefaultPattern, FallBacks)
{
    struct Fall {
        const char* name;
        std::vector<std::pair<QString, QString>> schluessel;
        QStringList dateien;
        int z, n;
        QString ergebnis;   // file title, "" = the folder itself
    };
    // A 3/4 bar with no key of its own takes the 6/8 key even without a file. A 6/8 bar takes the
    // 3/4 key. A 5/8 bar counts up to 7/8. When 4/4's file is missing, the existing 8/8 file is
    // passed over and counting up reaches 6/4.
    const std::vector<Fall> faelle = {
        {"own key", {{"Nimm bei 4/4", "Vier.DRM"}}, {"Vier.DRM"}, 4, 4, "Vier.DRM"},
        {"doubled key taken untested", {{"Nimm bei 6/8", "T.DRM"}}, {}, 3, 4, "T.DRM"},
        {"halved key", {{"Nimm bei 3/4", "Drei.DRM"}}, {"Drei.DRM"}, 6, 8, "Drei.DRM"},
        {"counting up", {{"Nimm bei 7/8", "Sieben.DRM"}}, {"Sieben.DRM"}, 5, 8, "Sieben.DRM"},
        {"deleted file: no doubling, count up",
         {{"Nimm bei 4/4", "Weg.DRM"}, {"Nimm bei 8/8", "Acht.DRM"}, {"Nimm bei 6/4", "Sechs.DRM"}},
         {"Acht.DRM", "Sechs.DRM"}, 4, 4, "Sechs.DRM"},
        {"no keys at all", {}, {}, 4, 4, ""},
        {"title with a folder is not used", {{"Nimm bei 4/4", "../x.DRM"}}, {}, 4, 4, ""},
    };
    for (const auto& f : faelle) {
        FakeUmgebung u;
        for (const auto& [k, v] : f.schluessel)
            u.setze("Beat", k, v);
        for (const auto& d : f.dateien)
            u.datei("Daten/" + d, "Z000S036");
        QStringList log;
        // The callback collects every log text so the "Optimaler Takt: " line can be checked for
        // each case.
        const QString pfad = OptimalerTakt(f.z, f.n, u, [&](const QString& t, int) { log << t; });
        EXPECT_EQ(pfad, u.programmPfad() + "Daten/" + f.ergebnis) << f.name;
        EXPECT_TRUE(log.contains("Optimaler Takt: " + pfad)) << f.name;
    }
}

TEST(DefaultPattern, NetworkStationUsesTheNetworkFolder)
{
    FakeUmgebung u;
    u.modus = 4;
    u.netzAn = true;
    u.setze("Beat", "Nimm bei 4/4", "N.DRM");
    u.datei("Daten/N.DRM", "Z000S036", true);
    // A station in mode 4 with the network on resolves the key in the network folder.
    EXPECT_EQ(OptimalerTakt(4, 4, u, {}), u.netzwerkOrdner() + "Daten/N.DRM");
}
