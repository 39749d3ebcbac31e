// Main() on a temporary program folder, settings folder and shipped-data folder, with recording
// services in place of the later subsystems.
#include "core/apiclass.h"
#include "core/dienste.h"
#include "core/entpacker.h"
#include "core/main_start.h"
#include "core/pfade.h"
#include "core/programmmodus.h"
#include "core/protokoll.h"
#include "core/seeding.h"
#include "core/splash.h"
#include "platform/inidatei.h"
#include "platform/paths.h"
#include "startup_hilfen.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QMdiArea>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using testhilfe::dateiLesen;
using testhilfe::dateiSchreiben;
using testhilfe::zipErstellen;

namespace {

struct Ablauf {
    QStringList aufrufe;
};

// Records each service call made by Main() as a string in aufrufe, so the tests can check their
// order. Messages keep their text in meldungen, and notices go to hinweisTexte as title: text.
class AufzeichnendeDienste : public StartHauptfenster,
                             public StartMidi,
                             public StartLokalisierung,
                             public StartBilder,
                             public StartKomponist,
                             public StartEinstellungen,
                             public StartInfo,
                             public StartNetzwerk,
                             public StartMeldung,
                             public EntpackerFragen {
public:
    QStringList aufrufe;
    QStringList meldungen;
    bool sprachdateiDa = false;   // when the language files were loaded

    void zeigen() override
    {
        aufrufe << "mdi.Show";
        // Sets the exercises folder the way the tests expect after the main window is shown:
        // ProgrammPfad plus Spiele/.
        Spieleordner = ProgrammPfad + "Spiele/";
    }
    void SchaltaufVersion(int modus) override { aufrufe << QString("SchaltaufVersion %1").arg(modus); }
    QWidget* fenster() override { return nullptr; }
    QMdiArea* mdiBereich() override { return nullptr; }
    void laden() override { aufrufe << "laden"; }
    void MidiDeviceSetzen(QString& in, QString& out) override { aufrufe << "MidiDeviceSetzen " + in + "|" + out; }
    void Midiport_Auf() override { aufrufe << "Midiport_Auf"; }
    void einrichten(int nr, const QString& pfad, int index) override
    {
        // A pfad equal to the program's Daten folder is recorded as Daten/, so the expected
        // strings do not depend on the temporary path.
        aufrufe << QString("einrichten %1 %2 %3").arg(nr).arg(pfad == ProgrammPfad + "Daten/" ? "Daten/" : pfad).arg(index);
        // Records whether the language file already exists when the translations are set up.
        sprachdateiDa = QFileInfo::exists(pfad + "Translation.dat");
    }
    void TexteUebersetzen() override { aufrufe << "TexteUebersetzen"; }
    void VerstecktLaden() override { aufrufe << "VerstecktLaden"; }
    void AlsAssistentStarten() override { aufrufe << "AlsAssistentStarten"; }
    void ShowAs(int seite) override { aufrufe << QString("ShowAs %1").arg(seite); }
    void MasterParameterHolen() override { aufrufe << "MasterParameterHolen"; }
    void NetzwerkUpdate() override { aufrufe << "NetzwerkUpdate"; }
    void meldung(const QString& text, const QString& titel) override
    {
        aufrufe << "meldung " + titel;
        meldungen << text;
    }
    void hinweise(const QList<StartHinweis>& liste) override
    {
        for (const auto& h : liste)
            hinweisTexte << h.titel + ": " + h.text;
    }
    QStringList hinweisTexte;
    // Every replace question is answered with ErsetzenJa, and the results are not recorded.
    int ersetzen(const QString&) override { return Entpacker::ErsetzenJa; }
    void ergebnisMelden(int) override {}
};

// Bilder and the main window share laden(); tell them apart.
class BilderAufzeichnung : public StartBilder {
public:
    // Writes into the main recorder's list, so picture loading shows up among the other calls as
    // Bilder laden.
    explicit BilderAufzeichnung(QStringList& a) : aufrufe(a) {}
    void laden() override { aufrufe << "Bilder laden"; }
    QStringList& aufrufe;
};

class LokalAufzeichnung : public StartLokalisierung {
public:
    // Forwards setup and translation to the main recorder; only laden() is recorded under its own
    // name.
    explicit LokalAufzeichnung(AufzeichnendeDienste& d) : d_(d) {}
    void laden() override { d_.aufrufe << "t_call laden"; }
    void einrichten(int nr, const QString& pfad, int index) override { d_.einrichten(nr, pfad, index); }
    void TexteUebersetzen() override { d_.TexteUebersetzen(); }

private:
    AufzeichnendeDienste& d_;
};

class MidiAufzeichnung : public StartMidi {
public:
    explicit MidiAufzeichnung(AufzeichnendeDienste& d) : d_(d) {}
    void laden() override { d_.aufrufe << "MidiDienst laden"; }
    void MidiDeviceSetzen(QString& in, QString& out) override { d_.MidiDeviceSetzen(in, out); }
    void Midiport_Auf() override { d_.Midiport_Auf(); }
    // Returns ton, which starten() copies from the fixture's tonDa to simulate a missing audio
    // device.
    bool tonAusgabe() override { return ton; }
    bool ton = true;

private:
    AufzeichnendeDienste& d_;
};

// The template begins with User, so by the merge rules tested in merge_test the user's existing
// values are kept and missing keys are added.
const QByteArray kVorlage = "User\r\n[ProgrammParameter]\r\nProtokoll=0\r\nNetzwerkPfad=\r\nArchivPasswort=\r\n"
                            "[SpielfeldParameter]\r\nMidiInDevice=Keyboard In\r\nMidiOutDevice=Synth Out\r\n"
                            "[Netzwerk]\r\nTeilnehmerNr=0\r\n";

class StartupTest : public ::testing::Test {
protected:
    // Points the program, settings and shipped-data folders into a fresh temporary folder and
    // installs a new ApiClass as the API service. It then fills the shipped data with a version,
    // the template, Sprache.Id and four archives of one member each.
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        pp = tmp.filePath("prog") + "/";
        versand = tmp.filePath("share") + "/";
        platform::setProgramFolder(pp);
        platform::setSettingsFolder(tmp.filePath("config") + "/");
        platform::setShippedDataFolder(versand);
        api = std::make_unique<ApiClass>();
        setApiDienst(api.get());
        // Globals left by an earlier test would otherwise leak into the checks of the log level,
        // ProgrammPfad and Spieleordner.
        ProtokollStufe = 0;
        ProgrammPfad.clear();
        Spieleordner.clear();
        ASSERT_TRUE(dateiSchreiben(versand + "Version.txt", "1.0.0\r\n"));
        ASSERT_TRUE(dateiSchreiben(versand + "Velmarind.Ini", kVorlage));
        ASSERT_TRUE(dateiSchreiben(versand + "Sprache.Id", "[Internet]\r\nEmail=a@b.example\r\n"));
        ASSERT_TRUE(zipErstellen(versand + "common.zip", {{"Takt 00000 0001.tkt", "takt"}}));
        ASSERT_TRUE(zipErstellen(versand + "daten.zip", {{"Translation.dat", "texte"}}));
        ASSERT_TRUE(zipErstellen(versand + "vlanleit.zip", {{"index.htm", "<html>"}}));
        ASSERT_TRUE(zipErstellen(versand + "Spiele.zip", {{"start.vl1", "spiel"}}));
    }
    void TearDown() override
    {
        // Unregisters the services before the recorders owned by the fixture are destroyed.
        setStartDienste(StartDienste{});
        setApiDienst(nullptr);
        ProtokollStufe = 0;
    }

    // Builds fresh recorders on each call, so the returned list and d's messages hold only this
    // run. The fixture owns them so they outlive Main().
    QStringList starten()
    {
        d = std::make_unique<AufzeichnendeDienste>();
        bilder = std::make_unique<BilderAufzeichnung>(d->aufrufe);
        lokal = std::make_unique<LokalAufzeichnung>(*d);
        midi = std::make_unique<MidiAufzeichnung>(*d);
        midi->ton = tonDa;
        StartDienste s;
        s.hauptfenster = d.get();
        s.midi = midi.get();
        s.lokalisierung = lokal.get();
        s.bilder = bilder.get();
        s.komponist = d.get();
        s.einstellungen = d.get();
        s.info = d.get();
        s.netzwerk = d.get();
        s.meldung = d.get();
        s.entpackerFragen = d.get();
        s.splashZeigen = true;
        s.programmVersion = "1.0.0";
        setStartDienste(s);
        Main();
        return d->aufrufe;
    }

    // Reads the log as CRLF lines and strips the time prefix, so 10:00:00:Unzip becomes Unzip.
    // Lines of nine characters or fewer, or without colons at positions 2 and 5, stay whole.
    QStringList logTexte() const
    {
        QStringList texte;
        const auto zeilen = QString::fromLatin1(dateiLesen(protokoll::datei())).split("\r\n", Qt::SkipEmptyParts);
        for (const auto& z : zeilen)
            texte << (z.size() > 9 && z[2] == ':' && z[5] == ':' ? z.mid(9) : z);
        return texte;
    }

    // True when every text of erwartet appears in haystack in this order.
    static ::testing::AssertionResult inReihenfolge(const QStringList& heuhaufen, const QStringList& erwartet)
    {
        // Each expected text is searched from just after the previous match, so {a, a} needs two
        // separate a entries and a reversed pair fails.
        int pos = 0;
        for (const auto& e : erwartet) {
            const int i = heuhaufen.indexOf(e, pos);
            if (i < 0)
                return ::testing::AssertionFailure() << "missing or out of order: " << e.toStdString()
                                                     << "\nin: " << heuhaufen.join(" | ").toStdString();
            pos = i + 1;
        }
        return ::testing::AssertionSuccess();
    }

    bool tonDa = true;
    QTemporaryDir tmp;
    QString pp;
    QString versand;
    std::unique_ptr<ApiClass> api;
    std::unique_ptr<AufzeichnendeDienste> d;
    std::unique_ptr<BilderAufzeichnung> bilder;
    std::unique_ptr<LokalAufzeichnung> lokal;
    std::unique_ptr<MidiAufzeichnung> midi;
};

TEST_F(StartupTest, FirstStartRunsTheStepsInOrderAndUnpacksEveryArchive)
{
    const QStringList aufrufe = starten();

    // The log must name the steps in this order, with every archive unpacked before the pictures
    // and translations are loaded.
    EXPECT_TRUE(inReihenfolge(logTexte(),
                              {"Start", "IniDateiAbgleichen", "Parameterholen", "Set Classes", "Unzip",
                               "Unzip ok: common.zip", "Unzip ok: daten.zip", "Unzip ok: vlanleit.zip",
                               "Unzip ok: Spiele.zip", "Bilder laden", "Translation", "Translation Ende",
                               "Spielform Init Ende", "mdi show Ende", "Midi Devices Start",
                               "Midi Devices Ende", "Main Ende"}));
    // The services must be called in this order: MIDI and translations are set up before the
    // pictures, the window is shown before the mode switch, and the assistant and the network
    // update come last.
    EXPECT_TRUE(inReihenfolge(aufrufe,
                              {"MidiDienst laden", "t_call laden", "einrichten 2 Daten/ 0", "Bilder laden",
                               "TexteUebersetzen", "mdi.Show", "SchaltaufVersion 2", "MasterParameterHolen",
                               "MidiDeviceSetzen Keyboard In|Synth Out", "Midiport_Auf", "VerstecktLaden",
                               "AlsAssistentStarten", "meldung 20100", "NetzwerkUpdate"}));
    EXPECT_FALSE(aufrufe.contains("ShowAs 4"));   // a first start is no update
    // A first start records exactly one message, with this text.
    EXPECT_EQ(d->meldungen, QStringList{"42504"});
    // The language file arrives with the data archive and is loaded once it is unpacked.
    EXPECT_TRUE(d->sprachdateiDa);

    // Each archive in its folder, and no archive left behind.
    EXPECT_EQ(dateiLesen(pp + "Takte/1 Common/Takt 00000 0001.tkt"), QByteArray("takt"));
    EXPECT_EQ(dateiLesen(pp + "Daten/Translation.dat"), QByteArray("texte"));
    EXPECT_EQ(dateiLesen(pp + "Anleitung/index.htm"), QByteArray("<html>"));
    EXPECT_EQ(dateiLesen(pp + "Spiele/start.vl1"), QByteArray("spiel"));
    // No shipped archive may be left in the program folder after a successful unpack.
    for (const auto& a : DatenArchive())
        EXPECT_FALSE(QFileInfo::exists(pp + a)) << a.toStdString();
    // Sprache.Id is copied unchanged from the shipped data.
    EXPECT_EQ(dateiLesen(pp + "Sprache.Id"), dateiLesen(versand + "Sprache.Id"));

    // The template was merged and removed; the paths are set.
    EXPECT_FALSE(QFileInfo::exists(pp + "Velmarind.Ini"));
    EXPECT_EQ(platform::IniDatei::lesen(platform::settingsFile(), "SpielfeldParameter", "MidiOutDevice"), "Synth Out");
    EXPECT_EQ(ProgrammPfad, pp);
    EXPECT_EQ(NotentabellePfad, pp + "Daten/Notentabelle.Ini");
    EXPECT_EQ(ProgrammModus, 2);
    EXPECT_EQ(NetzwerkOrdner, pp);
    EXPECT_EQ(Spieleordner, pp + "Spiele/");
    EXPECT_FALSE(ProgrammStart);
    // ApplicationPath gives the program folder without its trailing separator.
    EXPECT_EQ(ApiDienst().ApplicationPath() + "/", pp);
}

TEST_F(StartupTest, SecondStartUnpacksNothingAndSkipsTheAssistant)
{
    starten();
    // The FirstRun marker in Daten and a changed language file make the next start a repeat start,
    // which must leave the user's file alone.
    ASSERT_TRUE(dateiSchreiben(pp + "Daten/FirstRun", ""));
    ASSERT_TRUE(dateiSchreiben(pp + "Daten/Translation.dat", "vom Nutzer"));
    const QStringList aufrufe = starten();
    const QStringList log = logTexte();
    EXPECT_FALSE(log.contains("Unzip ok: daten.zip", Qt::CaseSensitive) && log.lastIndexOf("Unzip ok: daten.zip") > log.lastIndexOf("Start"));
    EXPECT_EQ(dateiLesen(pp + "Daten/Translation.dat"), QByteArray("vom Nutzer"));
    EXPECT_FALSE(aufrufe.contains("AlsAssistentStarten"));
    EXPECT_TRUE(d->meldungen.isEmpty());
}

TEST_F(StartupTest, NewerShippedVersionSeedsAgainAndRecordsTheUpdate)
{
    starten();
    ASSERT_TRUE(dateiSchreiben(pp + "Daten/FirstRun", ""));
    // A higher shipped version and a new data archive make the next start an update.
    ASSERT_TRUE(dateiSchreiben(versand + "Version.txt", "1.0.1\r\n"));
    ASSERT_TRUE(zipErstellen(versand + "daten.zip", {{"Translation.dat", "neue texte"}}));
    const QStringList aufrufe = starten();

    // The update page is shown after the hidden load and before the network update.
    EXPECT_TRUE(inReihenfolge(aufrufe, {"VerstecktLaden", "ShowAs 4", "NetzwerkUpdate"}));
    // The Update.txt marker is consumed during the start.
    EXPECT_FALSE(QFileInfo::exists(pp + "Update.txt"));
    EXPECT_EQ(dateiLesen(pp + "Daten/Translation.dat"), QByteArray("neue texte"));
    const QString historie = QString::fromLatin1(dateiLesen(pp + "UpdateHistory.Txt"));
    // The history gains exactly one CRLF-terminated line, ending in : 1.0.0.
    EXPECT_TRUE(historie.trimmed().endsWith(": 1.0.0")) << historie.toStdString();
    EXPECT_EQ(historie.count("\r\n"), 1);

    // The same version again: no update.
    const QStringList danach = starten();
    // Starting again without a version change shows no update page.
    EXPECT_FALSE(danach.contains("ShowAs 4"));
}

TEST_F(StartupTest, FailedUnpackKeepsTheArchiveAndSaysSo)
{
    // A damaged exercises archive, and a data archive with a password the settings do not give.
    ASSERT_TRUE(dateiSchreiben(versand + "Spiele.zip", "kein zip"));
    ASSERT_TRUE(zipErstellen(versand + "daten.zip", {{"Translation.dat", "texte"}}, "geheim"));
    QByteArray vorlage = kVorlage;
    // The settings give a wrong archive password, so the encrypted data archive cannot be
    // unpacked.
    vorlage.replace("ArchivPasswort=", "ArchivPasswort=falsch");
    ASSERT_TRUE(dateiSchreiben(versand + "Velmarind.Ini", vorlage));
    starten();

    // Archives that failed stay in the program folder, while the good ones are unpacked and
    // removed.
    EXPECT_TRUE(QFileInfo::exists(pp + "Spiele.zip"));
    EXPECT_TRUE(QFileInfo::exists(pp + "daten.zip"));
    EXPECT_FALSE(QFileInfo::exists(pp + "common.zip"));
    EXPECT_FALSE(QFileInfo::exists(pp + "vlanleit.zip"));
    EXPECT_FALSE(QFileInfo::exists(pp + "Daten/Translation.dat"));
    const QStringList log = logTexte();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const QString& z) {
        return z.startsWith("Unzip Fehler") && z.endsWith("daten.zip bleibt erhalten");
    })) << log.join(" | ").toStdString();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const QString& z) {
        return z.startsWith("Unzip Fehler") && z.endsWith("Spiele.zip bleibt erhalten");
    }));
    // One message is expected for each failed archive.
    EXPECT_EQ(d->meldungen.count("60091"), 2);

    // With the right password the next start unpacks what was kept.
    platform::IniDatei::schreiben(platform::settingsFile(), "ProgrammParameter", "ArchivPasswort", "geheim");
    // With the right password now in the settings, the kept data archive is unpacked on this
    // start.
    starten();
    EXPECT_FALSE(QFileInfo::exists(pp + "daten.zip"));
    EXPECT_EQ(dateiLesen(pp + "Daten/Translation.dat"), QByteArray("texte"));
}

TEST_F(StartupTest, PlainTeacherPasswordIsStoredAsItsDigest)
{
    // A settings file holding a plain password already exists before the template merge.
    ASSERT_TRUE(dateiSchreiben(tmp.filePath("config") + "/Velmarind.Ini", "[EingabeBox]\r\nPasswort=klartext\r\n"));
    starten();
    const QString wert = platform::IniDatei::lesen(platform::settingsFile(), "EingabeBox", "Passwort");
    // After the start, the stored value carries the $p5$ prefix and no longer holds the plain
    // text.
    EXPECT_TRUE(wert.startsWith("$p5$")) << wert.toStdString();
    EXPECT_FALSE(wert.contains("klartext"));
}

TEST_F(StartupTest, LogLevelFromTheSettingsAfterACleanRun)
{
    starten();
    // Marks the run as cleanly ended, so the level 1 checked below cannot come from an unclean
    // previous run.
    protokoll::zeileSchreiben("ENDE:");
    platform::IniDatei::schreiben(platform::settingsFile(), "ProgrammParameter", "Protokoll", "1");
    ProtokollStufe = 0;
    starten();
    EXPECT_EQ(ProtokollStufe, 1);
}

TEST_F(StartupTest, RoleTable)
{
    const QString pp2 = "/p/";
    const QString netz = tmp.filePath("netz");
    ASSERT_TRUE(QDir().mkpath(netz));
    const QString netzOhneMaster = tmp.filePath("leer");
    ASSERT_TRUE(QDir().mkpath(netzOhneMaster));
    // Writes master.ini in the network folder with the given Master value; later rows see the file
    // that an earlier row wrote.
    auto master = [&](const char* wert) {
        dateiSchreiben(netz + "/master.ini", QByteArray("[Konfiguration]\r\nMaster=") + wert + "\r\n");
    };
    struct Fall {
        const char* name;
        QString pfad;
        const char* masterWert;   // nullptr: keep the file as it is
        int teilnehmer;
        int modus;
        QString ordner;
        QString spiele;
    };
    // Without a network folder or master file, the station keeps mode 2 and the passed folders.
    // With one, it gets mode 4 when the participant number equals a nonzero Master (3 and 3, 7 and
    // 7), otherwise mode 3 (5 against 3, or Master 0), and a missing trailing separator is added.
    const std::vector<Fall> faelle = {
        {"no network folder", "", nullptr, 3, 2, pp2, "/mdi/"},
        {"no Master.Ini", netzOhneMaster, nullptr, 3, 2, pp2, "/mdi/"},
        {"teacher", netz + "/", "3", 3, 4, netz + "/", netz + "/Spiele/"},
        {"pupil", netz + "/", "3", 5, 3, netz + "/", netz + "/Spiele/"},
        {"no teacher chosen yet", netz + "/", "0", 0, 3, netz + "/", netz + "/Spiele/"},
        {"folder without separator", netz, "7", 7, 4, netz + "/", netz + "/Spiele/"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        if (f.masterWert)
            master(f.masterWert);
        const Stationsrolle r = StationsrolleErmitteln(f.pfad, f.teilnehmer, pp2, "/mdi/");
        EXPECT_EQ(r.modus, f.modus);
        EXPECT_EQ(r.netzwerkOrdner, f.ordner);
        EXPECT_EQ(r.spieleordner, f.spiele);
    }
}

TEST_F(StartupTest, TeacherStationFromTheSettings)
{
    const QString netz = tmp.filePath("netz") + "/";
    ASSERT_TRUE(dateiSchreiben(netz + "Master.Ini", "[Konfiguration]\r\nMaster=4\r\n"));
    QByteArray vorlage = kVorlage;
    vorlage.replace("NetzwerkPfad=", "NetzwerkPfad=" + netz.toUtf8());
    // The space after the equals sign must not stop the number 4 from matching Master=4.
    vorlage.replace("TeilnehmerNr=0", "TeilnehmerNr= 4");
    ASSERT_TRUE(dateiSchreiben(versand + "Velmarind.Ini", vorlage));
    const QStringList aufrufe = starten();
    EXPECT_TRUE(aufrufe.contains("SchaltaufVersion 4"));
    EXPECT_EQ(ProgrammModus, 4);
    EXPECT_EQ(NetzwerkOrdner, netz);
    EXPECT_EQ(Spieleordner, netz + "Spiele/");
}

TEST(StartupRegeln, BegrenzenAndUpdateMarker)
{
    // Clamps the third argument into the range of the first two: 1 rises to 2, 7 falls to 5, and 3
    // stays.
    EXPECT_EQ(Begrenzen(2, 5, 1), 2);
    EXPECT_EQ(Begrenzen(2, 5, 7), 5);
    EXPECT_EQ(Begrenzen(2, 5, 3), 3);
    QTemporaryDir tmp;
    ProgrammPfad = tmp.path() + "/";
    // UpdateGemacht reports the Update.txt marker and deletes it, so a second call gives false.
    EXPECT_FALSE(UpdateGemacht());
    ASSERT_TRUE(dateiSchreiben(ProgrammPfad + "Update.txt", "1.0.1"));
    EXPECT_TRUE(UpdateGemacht());
    EXPECT_FALSE(QFileInfo::exists(ProgrammPfad + "Update.txt"));
    EXPECT_FALSE(UpdateGemacht());
}

TEST(StartupRegeln, SeedingVersions)
{
    // The three parts are weighted by a million, a thousand and one, so 1.2.3 gives 1002003; fewer
    // than three parts give 0.
    EXPECT_EQ(SeedVersionWert("1.2.3"), 1002003);
    EXPECT_EQ(SeedVersionWert("1.2"), 0);
    EXPECT_EQ(SeedVersionWert(""), 0);
    QTemporaryDir tmp;
    const QString versand = tmp.filePath("share") + "/";
    const QString pp = tmp.filePath("prog") + "/";
    ASSERT_TRUE(dateiSchreiben(versand + "Version.txt", "2.0.0\r\n"));
    ASSERT_TRUE(dateiSchreiben(versand + "Velmarind.Ini", "[A]\r\nx=1\r\n"));
    ASSERT_TRUE(dateiSchreiben(versand + "now.a2m", "[Default]\r\n"));
    ASSERT_TRUE(dateiSchreiben(versand + "RHYTHM/Rock.DRM", "H052"));

    // A first run into an empty program folder seeds without counting as an update.
    SeedErgebnis e = ProgrammordnerEinrichten(versand, pp);
    EXPECT_TRUE(e.geseedet);
    EXPECT_FALSE(e.update);
    EXPECT_FALSE(QFileInfo::exists(pp + "Update.txt"));
    EXPECT_TRUE(QFileInfo::exists(pp + "Velmarind.Ini"));
    EXPECT_TRUE(QFileInfo::exists(pp + "RHYTHM/Rock.DRM"));

    // A file the user changed is kept on an upgrade; the template comes again.
    ASSERT_TRUE(dateiSchreiben(pp + "now.a2m", "[Default]\r\nAbsGate=5\r\n"));
    QFile::remove(pp + "Velmarind.Ini");
    e = ProgrammordnerEinrichten(versand, pp);
    // With the same version nothing is seeded, so the removed template stays away.
    EXPECT_FALSE(e.geseedet);   // same version
    EXPECT_FALSE(QFileInfo::exists(pp + "Velmarind.Ini"));
    // A higher version seeds again: the template returns, Update.txt marks the update, and the
    // user's changed now.a2m keeps its content.
    ASSERT_TRUE(dateiSchreiben(versand + "Version.txt", "2.1.0\r\n"));
    e = ProgrammordnerEinrichten(versand, pp);
    EXPECT_TRUE(e.update);
    EXPECT_TRUE(QFileInfo::exists(pp + "Update.txt"));
    EXPECT_TRUE(QFileInfo::exists(pp + "Velmarind.Ini"));
    EXPECT_EQ(dateiLesen(pp + "now.a2m"), QByteArray("[Default]\r\nAbsGate=5\r\n"));

    // An older shipped version changes nothing.
    QFile::remove(pp + "Update.txt");
    // A lower shipped version neither seeds nor marks an update.
    ASSERT_TRUE(dateiSchreiben(versand + "Version.txt", "1.9.9\r\n"));
    e = ProgrammordnerEinrichten(versand, pp);
    EXPECT_FALSE(e.geseedet);
    EXPECT_FALSE(QFileInfo::exists(pp + "Update.txt"));
}

TEST(StartupRegeln, UnwritableProgramFolderIsReported)
{
    QTemporaryDir tmp;
    const QString versand = tmp.filePath("share") + "/";
    ASSERT_TRUE(dateiSchreiben(versand + "Version.txt", "1.0.0\r\n"));
    ASSERT_TRUE(dateiSchreiben(tmp.filePath("datei"), "x"));
    // A program folder below a plain file cannot be created.
    const SeedErgebnis e = ProgrammordnerEinrichten(versand, tmp.filePath("datei") + "/prog/");
    EXPECT_FALSE(e.geseedet);
    EXPECT_FALSE(e.fehler.isEmpty());
}

} // namespace

// Before the unpack the program folder has no pictures, so both splash pictures must come from the
// shipped Daten folder.
TEST_F(StartupTest, SplashOfAFirstStartShowsTheShippedPicture)
{
    // The program folder is still empty (its pictures wait in "daten.zip"); the shipped data
    // has them.
    QImage bild(8, 8, QImage::Format_RGB32);
    bild.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer puffer(&png);
    puffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(bild.save(&puffer, "PNG"));
    ASSERT_TRUE(dateiSchreiben(versand + "Daten/Spiel.gif", png));
    ASSERT_TRUE(dateiSchreiben(versand + "Daten/Metronom.Gif", png));
    ASSERT_FALSE(QFileInfo::exists(pp + "Daten/Spiel.gif"));
    {
        // Scoped so that this splash is gone before the program folder gets its own picture.
        Splash splash;
        splash.laden();
        EXPECT_TRUE(splash.hatBild1());
        EXPECT_TRUE(splash.hatBild2());
    }
    // Once unpacked, the program folder's own pictures are the ones shown.
    QImage rot(8, 8, QImage::Format_RGB32);
    rot.fill(Qt::red);
    ASSERT_TRUE(QDir().mkpath(pp + "Daten"));
    ASSERT_TRUE(rot.save(pp + "Daten/Spiel.gif", "PNG"));
    Splash splash;
    splash.laden();
    ASSERT_TRUE(splash.hatBild1());
    // The red pixel shows that the program folder's picture wins over the shipped green one.
    EXPECT_EQ(splash.bild1().pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(StartupTest, GarbageSettingsFileIsKeptAsideAndReplacedByTheTemplate)
{
    starten();
    // Marks the first run as done before each broken settings file is tried.
    ASSERT_TRUE(dateiSchreiben(pp + "Daten/FirstRun", ""));
    const QString haupt = platform::settingsFile();
    struct Fall { const char* name; QByteArray inhalt; };
    // The binary bytes are given with their length, 15, because the literal holds zero bytes that
    // would otherwise end it.
    const Fall faelle[] = {
        {"binary", QByteArray("\x7f" "ELF\x02\x01\x00\x00\xff\xfe[x]\r\n", 15)},
        {"text", "Lorem ipsum dolor sit amet\r\nconsectetur=adipiscing\r\n"},
        {"empty", ""},
    };
    int n = 0;
    for (const auto& fall : faelle) {
        ASSERT_TRUE(dateiSchreiben(haupt, fall.inhalt));
        starten();
        // The first broken file is kept as .defekt and later ones as .defekt2 and .defekt3, which
        // matches n for the three cases.
        const QString kopie = haupt + (n == 0 ? QString(".defekt") : QString(".defekt%1").arg(n + 1));
        EXPECT_EQ(dateiLesen(kopie), fall.inhalt) << fall.name;
        // The replacement comes from the template, whose MidiOutDevice is Synth Out.
        EXPECT_EQ(platform::IniDatei::lesen(haupt, "SpielfeldParameter", "MidiOutDevice"), "Synth Out") << fall.name;
        EXPECT_EQ(d->hinweisTexte, QStringList{"66200: 66204"}) << fall.name;
        ++n;
    }
    // A sound settings file stays as it is, without a notice.
    platform::IniDatei::schreiben(haupt, "SpielfeldParameter", "MidiOutDevice", "Mein Synth");
    starten();
    EXPECT_EQ(platform::IniDatei::lesen(haupt, "SpielfeldParameter", "MidiOutDevice"), "Mein Synth");
    EXPECT_TRUE(d->hinweisTexte.isEmpty());
    // A fourth copy would mean the valid file had been set aside.
    EXPECT_FALSE(QFileInfo::exists(haupt + ".defekt4"));
}

TEST_F(StartupTest, NoAudioDeviceIsToldOnceAtStart)
{
    starten();
    EXPECT_TRUE(d->hinweisTexte.isEmpty());
    // The MIDI recorder now reports no audio output; this must arrive as one notice, not as a
    // message.
    tonDa = false;
    const QStringList aufrufe = starten();
    EXPECT_EQ(d->hinweisTexte, QStringList{"66205: 66206"});
    EXPECT_TRUE(d->meldungen.isEmpty() || !d->meldungen.contains("66206"));
}

TEST_F(StartupTest, ProgramFolderThatCannotBeWrittenIsToldOnce)
{
    // A folder below a plain file cannot be made or written, whoever runs the test.
    ASSERT_TRUE(dateiSchreiben(tmp.filePath("datei"), "x"));
    // The program folder lies below a plain file, so it can neither be created nor written.
    pp = tmp.filePath("datei") + "/prog/";
    platform::setProgramFolder(pp);
    starten();
    // This is told in exactly one message, and the other message text must not appear.
    EXPECT_EQ(d->meldungen.count("66207"), 1) << d->meldungen.join(" | ").toStdString();
    EXPECT_FALSE(d->meldungen.contains("60092"));
}
