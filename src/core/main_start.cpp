#include "core/main_start.h"

#include "core/apiclass.h"
#include "core/dienste.h"
#include "core/eingabebox.h"
#include "core/entpacker.h"
#include "core/iniabgleich.h"
#include "core/kurzbox.h"
#include "core/pfade.h"
#include "core/placeholders.h"
#include "core/programmmodus.h"
#include "core/protokoll.h"
#include "core/seeding.h"
#include "core/splash.h"
#include "core/textdienst.h"
#include "core/zeit.h"
#include "platform/paths.h"

#include <QApplication>
#include <QCursor>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryFile>
#include <QTimer>

#include <algorithm>

#include <memory>
#include <vector>

namespace {

StartDienste g_dienste;

// What the start-up has to tell the user once the splash is gone: text number and placeholders.
struct SpaeterMelden {
    int nr;
    QString xy;
};
std::vector<SpaeterMelden> g_spaeterMelden;
// Short notices for the user once the start-up is done: title and text numbers, placeholders.
struct SpaeterHinweis {
    int titel;
    int text;
    QString xy;
    int symbol;
    int sekunden;
};
std::vector<SpaeterHinweis> g_hinweise;

class BoxMeldung final : public StartMeldung {
public:
    void meldung(const QString& text, const QString& titel) override
    {
        // The start-up shows the hourglass; a question to the user gets the normal pointer.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        QMessageBox::information(Hauptfenster(), titel, text, QMessageBox::Ok);
        QApplication::restoreOverrideCursor();
    }
};

// During the start-up the failure of an archive is told by one message of its own.
class StartEntpackerFragen final : public EntpackerFragen {
public:
    explicit StartEntpackerFragen(EntpackerFragen* weiter) : m_weiter(weiter) {}
    int ersetzen(const QString& datei) override
    {
        if (m_weiter)
            return m_weiter->ersetzen(datei);
        const auto antwort = QMessageBox::warning(
            Hauptfenster(), QStringLiteral("Velmarind"), QStringLiteral("Overwrite ") + datei + QStringLiteral("?"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        if (antwort == QMessageBox::Yes)
            return Entpacker::ErsetzenJa;
        if (antwort == QMessageBox::No)
            return Entpacker::ErsetzenNein;
        return Entpacker::ErsetzenKeine;
    }
    void ergebnisMelden(int) override {}

private:
    EntpackerFragen* m_weiter;
};

struct Archiv {
    const char* datei;
    const char* ordner;
};

// Archives and their folders in the order they are unpacked.
constexpr Archiv kArchive[] = {
    {"common.zip", "Takte/1 Common"},
    {"daten.zip", "Daten"},
    {"vlanleit.zip", "Anleitung"},
    {"Spiele.zip", "Spiele"},
};

void log(const char* text) { ProtokollSchreiben(QString::fromUtf8(text), 0); }

// Whether a file can be made in the folder (creating the folder when missing). Asked by a real
// write: the permission bits do not tell (a read-only mount, a full disk).
bool beschreibbar(const QString& ordner)
{
    QDir().mkpath(ordner);
    QTemporaryFile probe(QDir(ordner).filePath(QStringLiteral(".schreibprobe-XXXXXX")));
    return probe.open();
}

void ArchiveEntpacken(StartDienste& d)
{
    StartEntpackerFragen fragen(d.entpackerFragen);
    Entpacker entpacker(&fragen);
    for (const auto& a : kArchive) {
        const QString archiv = platform::resolveCi(ProgrammPfad, QString::fromUtf8(a.datei));
        if (!QFileInfo(archiv).isFile())
            continue;
        const QString ordner = platform::resolveCi(ProgrammPfad, QString::fromUtf8(a.ordner)) + QLatin1Char('/');
        const int code = entpacker.Extrakt(archiv, ordner);
        if (code == 0) {
            // Only an archive that was unpacked completely is deleted.
            if (!QFile::remove(archiv))
                ProtokollSchreiben(QStringLiteral("Unzip: cannot delete ") + archiv, 0);
            ProtokollSchreiben(QStringLiteral("Unzip ok: ") + QString::fromUtf8(a.datei), 0);
        } else {
            ProtokollSchreiben(QStringLiteral("Unzip Fehler ") + QString::number(code) + QStringLiteral(": ")
                                   + QString::fromUtf8(a.datei) + QStringLiteral(" bleibt erhalten"),
                               0);
            g_spaeterMelden.push_back({60091, QStringLiteral("1:[") + QString::fromUtf8(a.datei)
                                                  + QStringLiteral("]2:[") + QString::number(code)
                                                  + QStringLiteral("]")});
        }
    }
}

} // namespace

void StartMeldung::hinweise(const QList<StartHinweis>& liste)
{
    int nachMs = 0;
    for (const StartHinweis& h : liste) {
        if (nachMs == 0)
            Kurzbox().start(h.titel, h.text, h.symbol, h.sekunden);
        else
            QTimer::singleShot(nachMs, &Kurzbox(), [h] { Kurzbox().start(h.titel, h.text, h.symbol, h.sekunden); });
        nachMs += std::max(h.sekunden, 1) * 1000;
    }
}

void setStartDienste(const StartDienste& dienste) { g_dienste = dienste; }
StartDienste& startDienste() { return g_dienste; }

QWidget* Hauptfenster()
{
    return g_dienste.hauptfenster ? g_dienste.hauptfenster->fenster() : nullptr;
}

QMdiArea* HauptfensterMdi()
{
    return g_dienste.hauptfenster ? g_dienste.hauptfenster->mdiBereich() : nullptr;
}

void Main()
{
    StartDienste& d = g_dienste;
    static Platzhalter platzhalter;
    static BoxMeldung boxMeldung;
    if (!d.hauptfenster) d.hauptfenster = &platzhalter.hauptfenster;
    if (!d.midi) d.midi = &platzhalter.midi;
    if (!d.lokalisierung) d.lokalisierung = &platzhalter.lokalisierung;
    if (!d.bilder) d.bilder = &platzhalter.bilder;
    if (!d.komponist) d.komponist = &platzhalter.komponist;
    if (!d.einstellungen) d.einstellungen = &platzhalter.einstellungen;
    if (!d.info) d.info = &platzhalter.info;
    if (!d.netzwerk) d.netzwerk = &platzhalter.netzwerk;
    if (!d.meldung) d.meldung = &boxMeldung;
    g_spaeterMelden.clear();
    g_hinweise.clear();

    // Before anything else: the program folder gets the shipped template and archives, as an
    // installer would place them.
    const SeedErgebnis seed =
        ProgrammordnerEinrichten(platform::shippedDataFolder(), platform::programFolder());

    // 1.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // 2.
    ApiDienst();
    ZeitDienst();
    // 3.
    std::unique_ptr<Splash> splash;
    if (d.splashZeigen) {
        splash = std::make_unique<Splash>();
        splash->laden();
    }
    // 4.
    log("Start");
    if (seed.geseedet)
        ProtokollSchreiben(QStringLiteral("Programmordner eingerichtet: ") + seed.version
                               + (seed.update ? QStringLiteral(" (Update)") : QString()),
                           0);
    // Folders nothing can be saved in: told once, instead of every failed write on stderr.
    QStringList gesperrt;
    for (const QString& ordner : {platform::programFolder(), platform::settingsFolder()})
        if (!gesperrt.contains(ordner) && !beschreibbar(ordner))
            gesperrt << ordner;
    if (!gesperrt.isEmpty()) {
        ProtokollSchreiben(QStringLiteral("Ordner nicht beschreibbar: ") + gesperrt.join(QStringLiteral(", ")), 0);
        g_spaeterMelden.push_back({66207, QStringLiteral("1:[") + gesperrt.join(QStringLiteral(", ")) + QStringLiteral("]")});
    }
    if (!seed.fehler.isEmpty()) {
        ProtokollSchreiben(QStringLiteral("Programmordner: nicht geschrieben: ") + seed.fehler.join(QStringLiteral(", ")), 0);
        if (!gesperrt.contains(platform::programFolder()))
            g_spaeterMelden.push_back({60092, QStringLiteral("1:[") + platform::programFolder() + QStringLiteral("]")});
    }
    // A settings file that is no settings text would leave every setting empty: set it aside.
    const QString sicherung = EinstellungsdateiPruefen(MainParameterSpeichern);
    if (!sicherung.isEmpty())
        g_hinweise.push_back({66200, 66204, QStringLiteral("1:[") + QFileInfo(sicherung).fileName() + QStringLiteral("]"),
                              2, 8});
    // 5.
    if (ProtokollStufe == 0)
        ProtokollStufe = ApiDienst().FindValParameter(QStringLiteral("Protokoll"));
    // 6.
    IniDateiAbgleichen(MainParameterSpeichern);
    // 7.
    log("IniDateiAbgleichen");
    log("Parameterholen");
    // 8.
    PfadeSetzen();
    ApiDienst().ApplicationPath(ProgrammPfad);
    QCoreApplication::processEvents();
    // 9.
    log("Set Classes");
    d.midi->laden();
    d.lokalisierung->laden();
    // 10.
    NotentabellePfad = platform::resolveCi(ProgrammPfad, QStringLiteral("Daten/Notentabelle.Ini"));
    // 11. The language files come with the data archive: while it still waits to be unpacked
    // (a first start, an update) they are loaded right after the unpacking.
    const QString datenOrdner = platform::resolveCi(ProgrammPfad, QStringLiteral("Daten")) + QLatin1Char('/');
    const bool sprachdateienKommenNoch = QFileInfo(platform::resolveCi(ProgrammPfad, QStringLiteral("daten.zip"))).isFile();
    if (!sprachdateienKommenNoch)
        d.lokalisierung->einrichten(2, datenOrdner, 0);
    // 12.
    ProgrammStart = true;
    log("Unzip");
    // 13.
    ArchiveEntpacken(d);
    if (sprachdateienKommenNoch)
        d.lokalisierung->einrichten(2, datenOrdner, 0);
    // 14.
    log("Bilder laden");
    d.bilder->laden();
    log("Translation");
    d.lokalisierung->TexteUebersetzen();
    log("Translation Ende");
    QCoreApplication::processEvents();
    log("Spielform Init Ende");
    // 15.
    d.hauptfenster->zeigen();
    // The splash stays in front until it is removed (also where no window manager keeps it on top).
    if (splash)
        splash->raise();
    log("mdi show Ende");
    // 16.
    StationsrolleBestimmen();
    d.hauptfenster->SchaltaufVersion(ProgrammModus);
    // 17.
    d.netzwerk->MasterParameterHolen();
    // A teacher password left in plain form (an earlier version, an older teacher station) is
    // stored as its digest from now on.
    EingabeBox::PasswortMigrieren();
    // 18.
    log("Midi Devices Start");
    QString inDevice = MainParameterLesen(QStringLiteral("MidiInDevice"), QStringLiteral("SpielfeldParameter"));
    QString outDevice = MainParameterLesen(QStringLiteral("MidiOutDevice"), QStringLiteral("SpielfeldParameter"));
    d.midi->MidiDeviceSetzen(inDevice, outDevice);
    d.midi->Midiport_Auf();
    if (!d.midi->tonAusgabe())
        g_hinweise.push_back({66205, 66206, QString(), 4, 6});
    log("Midi Devices Ende");
    // 19.
    d.komponist->VerstecktLaden();
    log("Main Ende");
    // 20.
    if (!QFileInfo::exists(platform::resolveCi(ProgrammPfad, QStringLiteral("Daten/FirstRun")))) {
        d.einstellungen->AlsAssistentStarten();
        d.meldung->meldung(texte().translation(42504), texte().translation(20100));
    }
    // 21.
    if (UpdateGemacht()) {
        QString version = d.programmVersion;
        if (version.isEmpty())
            version = ApiDienst().Version();
        ApiDienst().UpdateHistory(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat)
                                  + QStringLiteral(": ") + version);
        d.info->ShowAs(4);
    }
    // 22.
    QApplication::restoreOverrideCursor();
    ProgrammStart = false;
    splash.reset();
    for (const auto& m : g_spaeterMelden)
        d.meldung->meldung(texte().translation(m.nr, m.xy), texte().translation(60093));
    if (!g_hinweise.empty()) {
        QList<StartHinweis> liste;
        for (const auto& h : g_hinweise)
            liste << StartHinweis{texte().translation(h.titel), texte().translation(h.text, h.xy), h.symbol, h.sekunden};
        d.meldung->hinweise(liste);
    }
    d.netzwerk->NetzwerkUpdate();
}
