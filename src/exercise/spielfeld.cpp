/*
 * Runs the exercise field. SpielMode reads the settings, loads the exercise, drops bars whose
 * files are unusable and sets up the first bar through Testen_Click and TaktVorbereiten. Each bar
 * is picked by the stufen object, which is either the one passed in or the field's own. Its timing
 * comes from zeitmodell, and MusikSortieren builds the event list that MusikSetzen queues on the
 * MIDI service at a queue time that advances one bar per pass. Tags handed back through Message
 * set the downbeat time that hit entry and Rundenauswertung measure against, and both ways out of
 * an exercise end in beendenIntern.
 */
#include "exercise/spielfeld.h"

#include "core/taktnamen.h"
#include "exercise/durchgangsplan.h"
#include "exercise/schlagzeugmusterladen.h"
#include "exercise/spielfeldeinstellungen.h"
#include "exercise/zeitmodell.h"
#include "localisation/translation_class.h"
#include "platform/inidatei.h"
#include "platform/paths.h"
#include "platform/vb.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Ini section used by every parameter read and write in this file.
const QString kSektion = QStringLiteral("SpielfeldParameter");

// Used to clamp MIDI notes to 0–127, channels to 0–15 and the stretch slider to 10–30.
int begrenzt(int wert, int unten, int oben)
{
    return std::clamp(wert, unten, oben);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Stand-in for the bar choice until the bar sequence exists: the bars in order.

int SpielfeldStufen::NaechsterTakt(Spielfeld& feld, int init)
{
    // An init of -1 rewinds the sequence; any other call returns bars 1..anzahl in turn. With 6
    // bars, position 5 returns 6 and wraps the position to 0, so the next call returns 1. With
    // fewer than 5 bars it returns 0, which eintragSpielbar rejects.
    if (init == -1) {
        feld.m_sequenzPosition = 0;
        return 0;
    }
    const int anzahl = feld.AktSpiel.Taktanzahl;
    if (anzahl < 5)
        return 0;
    const int ergebnis = feld.m_sequenzPosition % anzahl + 1;
    feld.m_sequenzPosition = (feld.m_sequenzPosition + 1) % anzahl;
    return ergebnis;
}

// ---------------------------------------------------------------------------------------------
// What hit entry reads and drives: the field's state and services.

class Spielfeld::Trefferziel : public TrefferZiel {
public:
    // Adapter that hit entry reads the field through. SpielLaeuft and TastaturTonAn use -1 for
    // true but MitLaenge uses 1, so each getter converts its own flag.
    explicit Trefferziel(Spielfeld& feld)
        : m_feld(feld)
    {
    }
    int modus() override { return m_feld.AktuellerSpielMode; }
    bool spielLaeuft() override { return m_feld.SpielLaeuft == -1; }
    bool tastaturTonAn() override { return m_feld.TastaturTonAn == -1; }
    bool mitLaenge() override { return m_feld.MitLaenge == 1; }
    int64_t taktbeginn() override { return m_feld.Taktbeginn; }
    int zeitFehler() override { return m_feld.Zeit_Fehler; }
    double msProTick() override { return m_feld.MsProTick; }
    void SchussEintragen(int tick, int64_t zeitMs) override { m_feld.SchussEintragen(tick, zeitMs); }
    void HalteNoteZeichnen(int tick) override { m_feld.HalteNoteZeichnen(tick); }
    void MidiTonSofort(int ton, int laut, int lang, int kanal) override
    {
        m_feld.m_dienste.midi->MidiTonSofort(ton, laut, lang, kanal);
    }
    // A provided bar-timer callback gets every request; without one, only a stop (ms <= 0) is
    // honoured, through the display, and start requests are dropped.
    void balkenTimer(int ms) override
    {
        if (m_feld.m_dienste.balkenTimer)
            m_feld.m_dienste.balkenTimer(ms);
        else if (ms <= 0)
            m_feld.m_anzeige->balkenTimerStoppen();
    }
    void protokoll(const QString& text, int wichtigkeit) override { m_feld.protokoll(text, wichtigkeit); }

private:
    Spielfeld& m_feld;
};

// ---------------------------------------------------------------------------------------------

Spielfeld::Spielfeld(const Dienste& dienste)
    : m_dienste(dienste)
    , m_stufen(dienste.stufen ? dienste.stufen : &m_standardStufen)
    , m_anzeige(dienste.anzeige ? dienste.anzeige : &m_keineAnzeige)
{
    // These six services are used without further tests here and in the other methods, so they
    // must be set; stufen and anzeige fall back to the field's own members instead.
    Q_ASSERT(m_dienste.uhr && m_dienste.wanduhr && m_dienste.zufall && m_dienste.midi
             && m_dienste.umgebung && m_dienste.hauptfenster);
    // Empty event list: a start of -1 is the end marker that ereignisZahl and MusikSetzen stop at.
    MusikEreignisse[0].start = -1;
    TicksProTakt = 0;
    // The round scoring gets callbacks into this field, so a scored round can redraw the results
    // or set up the next bar through Testen_Click.
    Rundenauswertung::Umfeld u;
    u.XPosition = m_dienste.XPosition;
    u.Testen_Click = [this] { Testen_Click(); };
    u.markerGeaendert = m_dienste.markerGeaendert;
    u.ergebnisseGeaendert = [this] { m_anzeige->ergebnisseGeaendert(); };
    u.protokoll = m_dienste.protokoll;
    m_wertung = std::make_unique<Rundenauswertung>(Pass, std::move(u));
    // m_trefferziel has to exist before m_eingabe, which is constructed from it.
    m_trefferziel = std::make_unique<Trefferziel>(*this);
    m_eingabe = std::make_unique<Treffereingabe>(*m_trefferziel);
}

void Spielfeld::SchussEintragen(int tick, int64_t zeitMs)
{
    // Calibration never leaves a bar early.
    Pass.Kalibrierung = AktuellerSpielMode == ModusJustieren;
    m_wertung->SchussEintragen(tick, zeitMs);
}

void Spielfeld::MidiInEvent(int status, int data1, int data2, std::chrono::steady_clock::time_point ankunft)
{
    // Only note-on (0x9n) and note-off (0x8n) pass. A note-off becomes velocity 0, so MidiSchuss
    // sees one form; status 0x85 gives channel 5 with velocity 0.
    const int art = status & 0xF0;
    if (art != 0x90 && art != 0x80)
        return;
    const int laut = art == 0x80 ? 0 : data2;
    // The arrival time is converted to the millisecond clock, the same one MessageBei uses for
    // Taktbeginn, so hits and downbeats compare.
    MidiSchuss(status & 0x0F, data1, laut, m_dienste.uhr->ausSteady(ankunft));
}

Spielfeld::~Spielfeld()
{
    // The marker timer's callback captures this, so it is stopped before the field goes away.
    if (m_dienste.einsertimer)
        m_dienste.einsertimer->stop();
}

void Spielfeld::protokoll(const QString& text, int wichtigkeit) const
{
    if (m_dienste.protokoll)
        m_dienste.protokoll(text, wichtigkeit);
}

// Turns a result box text into an int; the points are kept as text and added up through this.
int Spielfeld::boxZahl(const QString& text)
{
    return platform::roundHalfEven(platform::val(text));
}

const SpielTakt& Spielfeld::aktuellerEintrag() const
{
    // AktTakt is clamped into the table, so 0 (no bar yet) or a value out of range still reads an
    // existing entry.
    const int i = std::clamp(AktTakt, 0, SpielDaten::AnzahlEintraege - 1);
    return AktSpiel.Takt[size_t(i)];
}

// --- settings -----------------------------------------------------------------------------------

QString Spielfeld::parameterText(const QString& schluessel)
{
    return m_dienste.umgebung->iniLesen(kSektion, schluessel);
}

int Spielfeld::parameterZahl(const QString& schluessel)
{
    return platform::roundHalfEven(platform::val(parameterText(schluessel)));
}

void Spielfeld::parameterSchreiben(const QString& schluessel, const QString& wert)
{
    m_dienste.umgebung->iniSchreiben(kSektion, schluessel, wert);
}

void Spielfeld::ParameterHolen()
{
    protokoll(QStringLiteral("spielform parameter holen start"), 0);
    namespace b = einstellungsbereiche;
    // Reads the key named by the range entry and hands the raw number, with the log callback, to
    // einstellungImBereich.
    auto lesen = [this](const Einstellungsbereich& bereich) {
        return einstellungImBereich(bereich, parameterZahl(QLatin1String(bereich.schluessel)), m_dienste.protokoll);
    };
    parameterZahl(QStringLiteral("FensterLeft"));
    parameterZahl(QStringLiteral("FensterTop"));
    Zeit_Fehler = lesen(b::ZeitFehler);
    Metronom1 = lesen(b::Metronom1);
    Metronom2 = lesen(b::Metronom2);
    MetronomKanal = lesen(b::MetronomKanal);
    MetronomLaut = lesen(b::MetronomLaut);
    MusikLaut = lesen(b::MusikLaut);
    MusikKanal = lesen(b::MusikKanal);
    Spielstufe = lesen(b::Spielstufe);
    // A missing stretch (0) means the normal tempo, not a fallback tempo for every bar.
    const int dehnung = parameterZahl(QLatin1String(b::Zeitdehnung.schluessel));
    Zeitdehnung = dehnung == 0 ? zeitmodell::kDehnungNormal
                               : einstellungImBereich(b::Zeitdehnung, dehnung, m_dienste.protokoll);
    // Any non-zero stored value turns keyboard echo on, kept as -1 because that is what
    // Trefferziel::tastaturTonAn tests.
    TastaturTonAn = parameterZahl(QStringLiteral("TastaturTonAn")) != 0 ? -1 : 0;
    const int bewertung = lesen(b::Bewertung);
    // The rating is a percentage on top of 1: a stored 20 gives a factor of 1.2.
    Bewertungsfaktor = float(double(bewertung) / 100.0 + 1.0);
    AnzahlVersuche = lesen(b::AnzahlVersuche);
    AnzahlVersucheMin = lesen(b::AnzahlVersucheMin);
    protokoll(QStringLiteral("spielform parameter holen ende"), 0);
}

void Spielfeld::setMetronom(int nummer, int note)
{
    // Any nummer other than 1 sets the second metronome note.
    note = begrenzt(note, 0, 127);
    if (nummer == 1)
        Metronom1 = note;
    else
        Metronom2 = note;
}

void Spielfeld::setMusik_Kanal(int kanal)
{
    // Channels are 0-based here, 0–15.
    MusikKanal = begrenzt(kanal, 0, 15);
}

void Spielfeld::setMetronom_Kanal(int kanal)
{
    MetronomKanal = begrenzt(kanal, 0, 15);
}

// --- properties ---------------------------------------------------------------------------------

int Spielfeld::GesamtProblem(int stufe)
{
    // Always reload: the level asked for is then the exercise measured.
    AktSpiel.leeren();
    m_dienste.umgebung->SpielLaden(AktSpiel, stufe, m_dienste.hauptfenster->AktSpielDatei());
    // Rewinds the bar sequence because AktSpiel was just replaced.
    m_stufen->NaechsterTakt(*this, -1);
    // Average GesamtSchwierigkeit over bars 1..anzahl (entry 0 is skipped), capped at MaxTakte:
    // difficulties 3, 4 and 4 give 11/3, returned as 3.
    const int anzahl = std::min(AktSpiel.Taktanzahl, SpielDaten::MaxTakte);
    if (anzahl <= 0)
        return 0;
    double summe = 0;
    for (int i = 1; i <= anzahl; ++i)
        summe += AktSpiel.Takt[size_t(i)].GesamtSchwierigkeit;
    return platform::vbInt(summe / anzahl);
}

QString Spielfeld::AktSpieleDatei()
{
    protokoll(QStringLiteral("Spieform Get AktSpieleDatei start "), 0);
    const QString datei = m_dienste.hauptfenster->AktSpielDatei();
    // Cuts a four-character tail such as a ".vls" extension; a name of four characters or fewer
    // gives an empty string.
    const QString ergebnis = datei.size() <= 4 ? QString() : datei.left(datei.size() - 4);
    protokoll(QStringLiteral("Spieform Get AktSpieleDatei ende "), 0);
    return ergebnis;
}

bool Spielfeld::setAktSpieleDatei(QString& name)
{
    // A valid name also asks SpielMode to show the description once; an unknown name is
    // overwritten with the current file, so the caller sees which name stays in effect.
    if (m_dienste.umgebung->spielDateiExistiert(name)) {
        m_aktSpieleDatei = name;
        BeschreibungZeigen = -1;
        return true;
    }
    name = m_aktSpieleDatei;
    return false;
}

QString Spielfeld::AlleSpieleNamen(int n)
{
    protokoll(QStringLiteral("Spielform Alle Spielnamen start"), 0);
    const QString liste = m_dienste.hauptfenster->AktSpielListe();
    const int punkt = liste.lastIndexOf(QLatin1Char('.'));
    // The list's extension decides how name n is found: VLS reads record n, VLL reads key "Spiel
    // n" in the Sammlung section of the list file, VL1 returns the loaded exercise's name, and any
    // other extension gives an empty string.
    const QString endung = punkt >= 0 ? liste.mid(punkt + 1).toUpper() : QString();
    QString ergebnis;
    if (endung == QLatin1String("VLS")) {
        // A local record: asking for names must not replace the exercise being played.
        SpielDaten satz;
        m_dienste.umgebung->SpielLaden(satz, n, liste);
        ergebnis = satz.name().trimmed();
        // An empty record is named "frei" plus its number, such as "frei3".
        if (ergebnis.isEmpty())
            ergebnis = QStringLiteral("frei") + QString::number(n);
    } else if (endung == QLatin1String("VLL")) {
        // Only a plain name is looked up, and it is resolved against the exercises folder.
        if (platform::isPlainName(liste)) {
            const QString datei = platform::resolveCi(m_dienste.umgebung->spieleordner(), liste);
            ergebnis = platform::IniDatei::lesen(datei, QStringLiteral("Sammlung"),
                                                 QStringLiteral("Spiel ") + QString::number(n));
        }
    } else if (endung == QLatin1String("VL1")) {
        ergebnis = AktSpiel.name();
    }
    protokoll(QStringLiteral("Spielform Alle Spielnamen ende"), 0);
    return platform::trimBlanks(ergebnis);
}

// --- window life --------------------------------------------------------------------------------

int Spielfeld::aktivierungsNummer() const
{
    // Number reported to the main window; 0 means nothing is reported. Activation and deactivation
    // differ: calibration reports 9 on activation but 0 on deactivation, and the empty and
    // recognition modes report 7 on both.
    switch (AktuellerSpielMode) {
    case ModusNachspielen:
        return 2;
    case ModusJustieren:
    case ModusVelo:
        return 9;
    case ModusDrumTest:
        return 0;
    default:
        return 7;
    }
}

int Spielfeld::deaktivierungsNummer() const
{
    switch (AktuellerSpielMode) {
    case ModusNachspielen:
        return 2;
    case ModusVelo:
        return 9;
    case ModusLeer:
    case ModusErkennen:
        return 7;
    default:
        return 0;
    }
}

void Spielfeld::Aktiviert()
{
    const int nummer = aktivierungsNummer();
    if (nummer != 0)
        m_dienste.hauptfenster->TopIst(nummer);
    // Calibration and velocity play without the drum pattern and leave MitLaenge at whatever value
    // it had.
    if (AktuellerSpielMode == ModusJustieren || AktuellerSpielMode == ModusVelo) {
        MitBeat = 0;
        return;
    }
    MitBeat = parameterZahl(QStringLiteral("MitBeat"));
    MitLaenge = parameterZahl(QStringLiteral("MitLänge"));
}

void Spielfeld::deaktivierungMelden()
{
    const int nummer = deaktivierungsNummer();
    if (nummer != 0)
        m_dienste.hauptfenster->TopWar(nummer);
    // The pattern is read again at the next bar.
    BeatAlt = QStringLiteral("!!!");
}

void Spielfeld::Deaktiviert()
{
    deaktivierungMelden();
}

// --- modes --------------------------------------------------------------------------------------

void Spielfeld::SpielzeitSetzen(int sekunden)
{
    // Spielzeitende holds seconds since midnight; only the millisecond deadline on uhr is tested,
    // by SpielzeitAbgelaufen.
    Spielzeitende = platform::roundHalfEven(m_dienste.wanduhr->sekundenSeitMitternacht() + sekunden);
    m_spielzeitEndeMs = m_dienste.uhr->milliTime() + int64_t(sekunden) * 1000;
    m_spielzeitAktiv = true;
}

bool Spielfeld::SpielzeitAbgelaufen()
{
    // False until SpielzeitSetzen has run, and again after beendenIntern cleared the flag.
    return m_spielzeitAktiv && m_dienste.uhr->milliTime() > m_spielzeitEndeMs;
}

void Spielfeld::SpielMode()
{
    // The time limit is set first, and ParameterHolen runs before Zeit_Fehler and Zeitdehnung are
    // used below.
    SpielzeitSetzen(zeitmodell::spielzeitSekunden(parameterZahl(QStringLiteral("MaximaleSpielzeit"))));
    AktuellerSpielMode = ModusNachspielen;
    Beendet = 0;
    ParameterHolen();
    m_anzeige->zeigen();
    gesamt = QStringLiteral("0");
    ErgebnisSumme = 0;
    AnzahlRunden = 0;
    // Empty result boxes and no bar: the first set-up books nothing of the previous exercise.
    Punkte = QStringLiteral("0");
    Summenfenster = QStringLiteral("0");
    Erreicht = QStringLiteral("0");
    AktTakt = 0;
    // The calibration tolerance is a tenth of the timing tolerance: Zeit_Fehler 85 gives 8.5,
    // rounded half to even to 8.
    Justierfehler = platform::roundHalfEven(double(Zeit_Fehler) / 10.0);
    ZeitFenster = parameterZahl(QStringLiteral("ZeitFenster"));
    // The slider runs in fifths of Zeitdehnung: a stretch of 100 puts it at 20, the inverse of
    // scrZeitdehnung_Change.
    m_anzeige->dehnbalken(ZeitFenster == 1, platform::roundHalfEven(double(Zeitdehnung) / 5.0));
    m_anzeige->ergebnisseGeaendert();
    m_anzeige->nachrichtenVerarbeiten();

    AktSpiel.leeren();
    m_dienste.umgebung->SpielLaden(AktSpiel, Spielstufe, m_dienste.hauptfenster->AktSpielDatei());
    // No name and no bars means the file could not be read. No name but some bars leaves through
    // cmdExit_Click, which evaluates as a normal end would.
    if (AktSpiel.Name[0] == 0) {
        if (AktSpiel.TaktanzahlZaehlen() == 0) {
            // Nothing came from the file (damaged, unreadable): a notice, not an end window
            // that blames the pupil for playing too short.
            const QString datei = m_dienste.hauptfenster->AktSpielDatei();
            protokoll(QStringLiteral("spielform spiel nicht lesbar: ") + datei, 0);
            auto& t = t_call();
            m_dienste.hauptfenster->kurzbox(t.translation(66200),
                                            t.translation(66201, QStringLiteral("1:[") + datei + QStringLiteral("]")), 2, 6);
            beendenIntern(false);
            return;
        }
        protokoll(QStringLiteral("spielform spiel ohne namen"), 0);
        cmdExit_Click();
        return;
    }
    // Taktanzahl is set by counting the loaded entries.
    AktSpiel.Taktanzahl = AktSpiel.TaktanzahlZaehlen();
    // Bars whose file is there but broken would play as an empty bar that any tap passes:
    // they are left out of the exercise.
    {
        QStringList kaputt;
        int behalten = 0;
        // Usable bars are moved down toward index 1 in order, copying each entry before its slot
        // may be overwritten. Bars 1..6 with bar 3 broken leave 1, 2, 4, 5, 6 in slots 1..5, and
        // slot 6 is cleared below.
        for (int i = 1; i <= AktSpiel.Taktanzahl; ++i) {
            const SpielTakt eintrag = AktSpiel.Takt[size_t(i)];
            if (m_dienste.umgebung->TaktDateiUnbrauchbar(eintrag.Kennung))
                kaputt << RichtigerTaktName(eintrag.Kennung) + QStringLiteral(".tkt");
            else
                AktSpiel.Takt[size_t(++behalten)] = eintrag;
        }
        if (!kaputt.isEmpty()) {
            for (int i = behalten + 1; i <= AktSpiel.Taktanzahl; ++i)
                AktSpiel.Takt[size_t(i)] = SpielTakt{};
            AktSpiel.Taktanzahl = behalten;
            protokoll(QStringLiteral("spielform takte ausgelassen: ") + kaputt.join(QStringLiteral(", ")), 0);
            auto& t = t_call();
            // One broken bar gives a message naming it; several give a message with the first name
            // and the count.
            const QString text = kaputt.size() == 1
                                     ? t.translation(66202, QStringLiteral("1:[") + kaputt.first() + QStringLiteral("]"))
                                     : t.translation(66203, QStringLiteral("1:[") + kaputt.first() + QStringLiteral("]2:[")
                                                                + QString::number(kaputt.size()) + QStringLiteral("]"));
            m_dienste.hauptfenster->kurzbox(t.translation(66200), text, 8, 6);
        }
    }
    // The bar choice needs five bars; fewer would leave no bar to play (entry 0 has no metre).
    if (AktSpiel.Taktanzahl < 5) {
        spielAbbrechen(QStringLiteral("spielform weniger als 5 takte: %1").arg(AktSpiel.Taktanzahl));
        return;
    }
    // The description is shown once after setAktSpieleDatei chose a new exercise, and only when
    // its first byte is above 1; the text the window returns replaces the stored description.
    if (BeschreibungZeigen == -1) {
        BeschreibungZeigen = 0;
        if (uchar(AktSpiel.Beschreibung[0]) > 1)
            AktSpiel.setBeschreibung(m_anzeige->beschreibungZeigen(AktSpiel.beschreibung()));
    }
    m_anzeige->titelSetzen(AktSpiel.name());
    // Rewound again after the broken bars were removed, so positions refer to the compacted table.
    m_stufen->NaechsterTakt(*this, -1);
    // Prepares the first bar; an unusable bar makes spielAbbrechen end the mode and set ModusLeer,
    // which the check below catches.
    Testen_Click();
    if (AktuellerSpielMode != ModusNachspielen)
        return; // the first bar could not be set up
    startknopf_Click();
    m_dienste.hauptfenster->ToolButtonFreigeben(5, false);
}

void Spielfeld::spielAbbrechen(const QString& grund)
{
    protokoll(grund, 0);
    auto& t = t_call();
    m_dienste.hauptfenster->kurzbox(t.translation(12500), t.translation(50015), 4, 5);
    // Nothing was played: no points, no automatic exercises, no end window.
    beendenIntern(false);
}

void Spielfeld::cmdExit_Click()
{
    beendenIntern(true);
}

void Spielfeld::beendenIntern(bool auswerten)
{
    // No echo note may outlive the mode, and a key held now must not block its next press.
    m_eingabe->allesLoslassen();
    SpielLaeuft = 0;
    Beendet = -1;
    // Reset here, so only the evaluated branch of ModusNachspielen sets the total points.
    GesamtePunkte = 0;
    m_spielzeitAktiv = false;
    m_dienste.midi->Midiport_Zu();
    switch (AktuellerSpielMode) {
    case ModusJustieren:
        // Calibration hands its measured tolerance to the stufen object.
        m_stufen->justierungZurueck(*this, Justierfehler);
        m_dienste.midi->Midiport_Zu();
        m_anzeige->verstecken();
        break;
    case ModusNachspielen:
        if (auswerten) {
            // Only booked bars count: the bar still being played enters neither the points nor
            // the rounds and quality.
            GesamtePunkte = boxZahl(gesamt);
            m_stufen->AutomatikSpieleSchreiben(*this);
        }
        m_anzeige->verstecken();
        if (auswerten)
            m_stufen->SpielendeZeigen(*this);
        break;
    case ModusDrumTest:
        m_anzeige->verstecken();
        break;
    default:
        AnzahlRunden = 0;
        ZeitbalkenTop = 300;
        m_anzeige->nachrichtenVerarbeiten();
        m_dienste.midi->Midiport_Zu();
        m_anzeige->verstecken();
        break;
    }
    m_dienste.hauptfenster->SymbolleisteAn();
    deaktivierungMelden();
    // ModusLeer marks the field as idle; an unplayable bar met in TaktVorbereiten after this is
    // only logged instead of aborting a second time.
    AktuellerSpielMode = ModusLeer;
    m_anzeige->balkenTimerStoppen();
}

// --- commands -----------------------------------------------------------------------------------

void Spielfeld::startknopf_Click()
{
    // -1 makes the next MusikSortieren put the start click into the list.
    ErsterSchlag = -1;
    m_anzeige->fokus();
    // Other modes build a four-bar task and queue music at once. In ModusNachspielen the timing is
    // recomputed from the current entry, and the queue starts only if playback was stopped.
    if (AktuellerSpielMode != ModusNachspielen) {
        m_stufen->VierTakteAufgabe(*this);
        m_anzeige->nachrichtenVerarbeiten();
        Warteschlangenzeit = 200;
        m_dienste.midi->Midi_Ton_Schlange_Reset();
        MusikSetzen();
        return;
    }
    const SpielTakt& e = aktuellerEintrag();
    // The bar record's metre; the entry's when no bar record could be loaded.
    const int nenner = AktTaktDaten.Nenner > 0 ? AktTaktDaten.Nenner : e.Nenner;
    MetronomAbstand = zeitmodell::metronomAbstand(nenner, e.Metronom);
    MsProTakt = zeitmodell::msProTakt(e.Zaehler, e.Nenner, Tempo);
    TicksProTakt = zeitmodell::ticksProTakt(e.Zaehler, e.Nenner);
    if (SpielLaeuft == 0) {
        m_dienste.midi->midi_reset();
        SpielLaeuft = -1;
        Warteschlangenzeit = 200;
        MusikSortieren(0);
        m_dienste.midi->Midi_Ton_Schlange_Reset();
        MusikSetzen();
    }
    // Uses the old RundeNr before it is reset to AnzahlVersuche.
    ZeilenY = RundeNr * ZeilenAbstand + ZeilenAnfang;
    RundeNr = AnzahlVersuche;
}

void Spielfeld::stopknopf_Click()
{
    m_anzeige->fokus();
    SpielLaeuft = 0;
    Warteschlangenzeit = 200;
}

void Spielfeld::hoeren_Click()
{
    m_anzeige->fokus();
    // A second press cancels the play-along. Otherwise the entry's Mitspielen sets the number of
    // passes played for the pupil, and listening costs points: 2 gives 3 passes at 70 % of
    // MaxPunkte, 3 gives one pass at 90 %, 1 gives 99 passes at no cost. MaxPunkte 100 with
    // Mitspielen 3 becomes 90, and Punkte shows vbInt(90 * 0.85) = 76. State 3 turns into 1 at the
    // next MusikSetzen.
    if (VorspielRunden > 0) {
        VorspielRunden = 0;
    } else {
        VorspielZustand = 3;
        switch (aktuellerEintrag().Mitspielen) {
        case 0:
            VorspielRunden = 0;
            break;
        case 1:
            VorspielRunden = 99;
            break;
        case 2:
            VorspielRunden = 3;
            MaxPunkte = platform::roundHalfEven(MaxPunkte * 0.7);
            break;
        case 3:
            VorspielRunden = 1;
            MaxPunkte = platform::roundHalfEven(MaxPunkte * 0.9);
            break;
        default:
            VorspielRunden = 44;
            break;
        }
    }
    Punkte = QString::number(platform::vbInt(MaxPunkte * 0.85));
    m_anzeige->ergebnisseGeaendert();
    MusikSortieren(1);
}

void Spielfeld::MetroKlick()
{
    m_anzeige->fokus();
    // Button 9 shows the inverse: status 1 means the metronome is off, MetronomAn 0.
    MetronomAn = 1 - m_dienste.hauptfenster->ToolButtonStatus(9);
    MusikSortieren(1);
}

void Spielfeld::Testen_Click()
{
    switch (AktuellerSpielMode) {
    case ModusNachspielen:
        VorspielRunden = 0;
        m_anzeige->fokus();
        // The sum box goes back to white for the new bar.
        SummenfensterFarbe = 0xFFFFFF;
        m_anzeige->ergebnisseGeaendert();
        TaktVorbereiten();
        break;
    case ModusJustieren:
        m_anzeige->fokus();
        TaktVorbereiten();
        break;
    case ModusDrumTest:
        TaktVorbereiten();
        break;
    case ModusErkennen:
        m_anzeige->fokus();
        m_stufen->VierTakteAufgabe(*this);
        break;
    default:
        break;
    }
    // Rows restart at AnzahlVersuche: 3 attempts, a spacing of 20 and a start of 40 give y 100.
    RundeNr = AnzahlVersuche;
    ZeilenY = AnzahlVersuche * ZeilenAbstand + ZeilenAnfang;
}

void Spielfeld::tempoAnzeigen()
{
    m_dienste.hauptfenster->setMetronomPeriode(zeitmodell::metronomPeriode(Tempo));
}

void Spielfeld::scrZeitdehnung_Change(int wert)
{
    // Slider values 10..30 give a stretch of 50..150 in steps of 5, and the tempo is taken from
    // the entry's TempoBis with that stretch.
    wert = begrenzt(wert, 10, 30);
    Zeitdehnung = wert * 5;
    const SpielTakt& e = aktuellerEintrag();
    Tempo = zeitmodell::tempoAusDehnung(e.TempoBis, Zeitdehnung);
    tempoAnzeigen();
    // Without a metre (Zaehler 0, as in entry 0) only the tempo display changes, so no timing is
    // derived from an empty entry.
    if (e.Zaehler > 0) {
        MsProTakt = zeitmodell::msProTakt(e.Zaehler, e.Nenner, Tempo);
        MsProTick = zeitmodell::msProTick(int(MsProTakt), TicksProTakt);
        // Outside ModusNachspielen the list is rebuilt with flag 1, which passes the bar record to
        // the plan.
        MusikSortieren(AktuellerSpielMode != ModusNachspielen ? 1 : 0);
    }
}

// --- timing -------------------------------------------------------------------------------------

bool Spielfeld::eintragSpielbar(int index, QString& grund) const
{
    // Checks the index range, metre and length; on failure grund gets a log text naming the bar.
    // Index 0 always fails, so the 0 from NaechsterTakt ends the mode.
    if (index < 1 || index > SpielDaten::MaxTakte) {
        grund = QStringLiteral("kein takt (index %1)").arg(index);
        return false;
    }
    const SpielTakt& e = AktSpiel.Takt[size_t(index)];
    if (!zeitmodell::taktartGueltig(e.Zaehler, e.Nenner)) {
        grund = QStringLiteral("taktart %1/%2 unbrauchbar (takt %3)").arg(e.Zaehler).arg(e.Nenner).arg(index);
        return false;
    }
    if (e.Laenge < 1 || e.Laenge > kMaxTaktLaenge) {
        grund = QStringLiteral("taktlaenge %1 unbrauchbar (takt %2)").arg(e.Laenge).arg(index);
        return false;
    }
    return true;
}

// Tempo comes from TempoBis and the stretch, then the bar length in ms and in ticks and the
// metronome spacing; ms per tick comes last because it needs both lengths.
void Spielfeld::TaktZeitenBerechnen()
{
    const SpielTakt& e = aktuellerEintrag();
    Tempo = zeitmodell::tempoAusDehnung(e.TempoBis, Zeitdehnung);
    MsProTakt = zeitmodell::msProTakt(e.Zaehler, e.Nenner, Tempo);
    TicksProTakt = zeitmodell::ticksProTakt(e.Zaehler, e.Nenner);
    MetronomAbstand = zeitmodell::metronomAbstand(e.Nenner, e.Metronom);
    // A spacing of 0 or less is only logged here; the bar still plays.
    if (MetronomAbstand <= 0)
        protokoll(QStringLiteral("spielform metronom code ausserhalb: %1 (ohne klick)").arg(e.Metronom), 0);
    MsProTick = zeitmodell::msProTick(int(MsProTakt), TicksProTakt);
}

int Spielfeld::TrefferTick(int64_t t) const
{
    // Turns a hit time into a tick of the current bar, measured from the downbeat time Taktbeginn
    // with Zeit_Fehler and MsProTick.
    return zeitmodell::trefferTick(t, Taktbeginn, Zeit_Fehler, MsProTick);
}

void Spielfeld::ZeitbalkenKleiner(int betrag)
{
    // Ignored after the end. The bar shrinks by raising its top, and past 2600 the stufen object
    // handles the timeout: from 300, the value set when leaving other modes, eight steps of 300
    // reach 2700.
    if (Beendet)
        return;
    ZeitbalkenTop += betrag;
    if (ZeitbalkenTop > 2600)
        m_stufen->zeitbalkenAbgelaufen(*this);
}

// --- next-bar set-up ----------------------------------------------------------------------------

void Spielfeld::TaktVorbereiten()
{
    // A deadline ends the exercise before the bar that ends is booked: the end window counts
    // the same bars in its points, rounds and quality.
    if (SpielzeitAbgelaufen())
        cmdExit_Click();
    // The stufen object finishes the previous bar first, then the random numbers are reseeded from
    // the seconds since midnight for each bar.
    m_stufen->spielzufallNachbereiten(*this);
    m_dienste.zufall->saat(m_dienste.wanduhr->sekundenSeitMitternacht());

    const bool sondermodus = AktuellerSpielMode == ModusJustieren || AktuellerSpielMode == ModusDrumTest;
    if (sondermodus) {
        // Calibration and drum test pick a special bar; the others take the next bar in the
        // sequence and clear the previous round in both scorers.
        m_stufen->sondertaktWaehlen(*this);
    } else {
        AktTakt = m_stufen->NaechsterTakt(*this, 0);
        m_wertung->RundeVergessen();
        m_stufen->RundeVergessen(*this);
    }
    QString grund;
    if (!eintragSpielbar(AktTakt, grund)) {
        // No usable bar: end the mode with a notice instead of dividing by a zero metre.
        if (AktuellerSpielMode != ModusLeer)
            spielAbbrechen(QStringLiteral("spielform takt nicht spielbar: ") + grund);
        else
            protokoll(QStringLiteral("spielform takt nicht spielbar: ") + grund, 0);
        return;
    }
    TaktZeitenBerechnen();

    // Special modes always load bar record 75.
    const int kennung = sondermodus ? 75 : aktuellerEintrag().Kennung;
    // A missing bar file keeps the previous bar (it is drawn and scored again).
    if (!m_dienste.umgebung->TaktLaden(AktTaktDaten, kennung))
        protokoll(QStringLiteral("spielform takt nicht geladen: %1").arg(kennung), 0);

    // With the drum pattern on, its file follows the entry; otherwise the metronome is forced on
    // and button 9 is set to status 0, which shows it on.
    if (MitBeat == 1) {
        BeatLaden(aktuellerEintrag().schlagzeugMuster());
    } else {
        MetronomAn = 1;
        m_dienste.hauptfenster->setToolButtonStatus(9, 0);
    }
    tempoAnzeigen();

    // Error table and number of notes, then the notation.
    m_wertung->taktGeladen(AktTaktDaten);
    m_stufen->taktGeladen(*this);
    MusikSortieren(0);

    // Never 0 points: such a bar could not be passed.
    m_wertung->maxPunkteNeuerTakt(AktTaktDaten.GesamtSchwierigkeit);
    // Books the finished bar: its sum moves to Erreicht and is added to gesamt, and the sum box
    // restarts at 0. gesamt "120" with a sum of "35" gives Erreicht "35" and gesamt "155".
    Erreicht = Summenfenster;
    gesamt = QString::number(boxZahl(gesamt) + boxZahl(Summenfenster));
    Summenfenster = QStringLiteral("0");
    m_anzeige->ergebnisseGeaendert();

    // Special modes start playback themselves on their first bar, with 99 play-along passes.
    if (sondermodus && SpielLaeuft == 0) {
        VorspielRunden = 99;
        m_dienste.midi->midi_reset();
        Warteschlangenzeit = 200;
        ErsterSchlag = -1;
        MusikSortieren(0);
        m_dienste.midi->Midi_Ton_Schlange_Reset();
        SpielLaeuft = -1;
        MusikSetzen();
    }
}

// --- scheduling ---------------------------------------------------------------------------------

int Spielfeld::ereignisZahl() const
{
    // Counts entries up to the -1 end marker, at most kMaxMusikEreignisse.
    int i = 0;
    while (i < kMaxMusikEreignisse && MusikEreignisse[size_t(i)].start != -1)
        ++i;
    return i;
}

// Rebuilds MusikEreignisse for one pass; flag 1 passes the bar record to the plan, and 0 passes
// none.
void Spielfeld::MusikSortieren(int flag)
{
    MsProTick = zeitmodell::msProTick(int(MsProTakt), TicksProTakt);
    // A pass is twice the bar length in ticks; a zero length or tick time puts the end marker
    // first, which empties the list.
    const int l2 = 2 * aktuellerEintrag().Laenge;
    // Written as !(x > 0), so a NaN tick time is rejected too.
    if (l2 <= 0 || l2 > 2 * kMaxTaktLaenge || !(MsProTick > 0.0)) {
        protokoll(QStringLiteral("spielform ereignisliste leer: laenge %1, ms pro tick %2").arg(l2).arg(MsProTick), 0);
        MusikEreignisse[0].start = -1;
        return;
    }
    Durchgangsplan plan;
    plan.l2 = l2;
    plan.msProTick = MsProTick;
    plan.metronomAbstand = MetronomAbstand;
    plan.nenner = AktTaktDaten.Nenner > 0 ? AktTaktDaten.Nenner : aktuellerEintrag().Nenner;
    plan.zweiTakte = AktTaktDaten.ZweiTakte == 1;
    plan.metronom1 = Metronom1;
    plan.metronom2 = Metronom2;
    plan.metronomKanal = MetronomKanal;
    // A silenced metronome still sends its clicks (at velocity 1) because they carry the tags.
    plan.klickLaut = MetronomAn == 1 ? std::max(1, MetronomLaut) : 1;
    plan.beat = MitBeat == 1 ? &BeatEreignisse : nullptr;
    plan.takt = flag == 1 ? &AktTaktDaten : nullptr;
    plan.musikKanal = MusikKanal;
    plan.musikLaut = MusikLaut;
    plan.maxTaktLaenge = kMaxTaktLaenge;
    m_ersterSchlagInListe = false;
    // The start click is added only on the first build after ErsterSchlag was set to -1;
    // m_ersterSchlagInListe tells MusikSetzen that index 0 holds it.
    if (ErsterSchlag == -1) {
        ErsterSchlag = 0;
        plan.ersterSchlag = true;
        m_ersterSchlagInListe = true;
        m_ersterSchlagGesendet = false;
    }
    const DurchgangsplanErgebnis ergebnis = durchgangsplanErstellen(plan, MusikEreignisse);
    // The overflow is logged only the first time.
    if (ergebnis.gekuerzt && !m_ueberlaufGemeldet) {
        m_ueberlaufGemeldet = true;
        protokoll(QStringLiteral("spielform ereignisliste voll: %1 ereignisse").arg(kMaxMusikEreignisse), 0);
    }
}

void Spielfeld::MusikSetzen()
{
    // Play-along bookkeeping: state 3 from hoeren_Click becomes 1, and each pass in state 1 uses
    // up one round. When none are left, the list is rebuilt without the bar's notes, button 8 is
    // set and the state returns to 0. With 3 rounds the rebuild happens on the fourth call, after
    // which the count is -1.
    if (VorspielZustand == 3)
        VorspielZustand = 1;
    if (VorspielZustand == 1) {
        if (VorspielRunden <= 0) {
            MusikSortieren(0);
            m_dienste.hauptfenster->setToolButtonStatus(8, 1);
            VorspielZustand = 0;
        }
        --VorspielRunden;
    }
    // Only a running playback (-1) is queued.
    if (SpielLaeuft != -1)
        return;
    if (!(MsProTakt > 0)) {
        protokoll(QStringLiteral("spielform kein durchgang: taktlaenge 0 ms"), 0);
        return;
    }
    SpielfeldMidi& midi = *m_dienste.midi;
    // Each note is queued relative to the running queue time w, which then moves on by one bar: w
    // 200 with MsProTakt 2000 starts the next pass at 2200.
    const int w = Warteschlangenzeit;
    midi.Midi_Sound_Schlange(w, BeatProgramm, MetronomKanal);
    // Later passes of the same list leave out the start click: it would double the downbeat
    // click (and its tag) of the pass before.
    const int erstes = (m_ersterSchlagInListe && m_ersterSchlagGesendet) ? 1 : 0;
    for (int k = erstes; k < kMaxMusikEreignisse; ++k) {
        const MusikEreignis& e = MusikEreignisse[size_t(k)];
        if (e.start == -1)
            break;
        // A tagged event passes its tag to the MIDI service before its note is queued.
        if (e.tag > 0)
            midi.Message(e.tag);
        midi.Midi_Ton_Schlange(w + e.start, e.note, e.velocity, w + e.ende, e.kanal);
    }
    m_ersterSchlagGesendet = true;
    Warteschlangenzeit = platform::roundHalfEven(w + MsProTakt);
}

void Spielfeld::MessageBei(int tag, std::chrono::steady_clock::time_point gespielt)
{
    // Converts the steady-clock time of the played event to the millisecond clock before the tag
    // is handled.
    Message(tag, m_dienste.uhr->ausSteady(gespielt));
}

void Spielfeld::Message(int tag, int64_t gespieltMs)
{
    protokoll(QStringLiteral("Midi Message flag:") + QString::number(tag) + QStringLiteral(" Milli: ")
                  + QString::number(m_dienste.uhr->milliTime()),
              1);
    // In recognition mode only two tags count. The next-pass tag may start a new four-bar task, on
    // timeout or once solved, and always queues the next pass; the downbeat tag shrinks the time
    // bar by 300.
    if (AktuellerSpielMode == ModusErkennen) {
        if (tag == MeldungNaechsterDurchgang) {
            if (ZeitbalkenTop > 2600)
                m_stufen->VierTakteAufgabe(*this);
            if (Geloest == -1)
                m_stufen->VierTakteAufgabe(*this);
            MusikSetzen();
            Geloest = 0;
            KlickZahl = 0;
        } else if (tag == MeldungTaktbeginn) {
            ZeitbalkenKleiner(300);
        }
        return;
    }
    // Tags that arrive after Beendet was set are ignored.
    if (Beendet)
        return;
    switch (tag) {
    case MeldungNaechsterDurchgang:
        // A hit seen in this pass is remembered, and SchussInRunde is cleared at the next
        // downbeat.
        SchussInRundeGemerkt = SchussInRunde == -1 ? -1 : 0;
        MusikSetzen();
        break;
    case MeldungTaktbeginn:
        // Downbeat: the marker is shown at tick 0, and the timer hides it after 250 ms.
        EinserTick = 0;
        EinserSichtbar = true;
        m_anzeige->einserMarker(true, EinserTick);
        if (m_dienste.einsertimer)
            m_dienste.einsertimer->start(250, [this] { EinsertimerAbgelaufen(); });
        if (SchussInRundeGemerkt == -1) {
            SchussInRunde = 0;
            SchussInRundeGemerkt = 0;
        }
        // The time the downbeat was played, not the time this thread got to it.
        Taktbeginn = gespieltMs;
        break;
    case MeldungTaktmitte:
        // Mid-bar tag: the marker sits two ticks before the bar record's length, so a length of 96
        // puts it at 94.
        EinserTick = AktTaktDaten.Laenge - 2;
        EinserSichtbar = true;
        m_anzeige->einserMarker(true, EinserTick);
        if (m_dienste.einsertimer)
            m_dienste.einsertimer->start(250, [this] { EinsertimerAbgelaufen(); });
        break;
    default:
        break;
    }
}

void Spielfeld::EinsertimerAbgelaufen()
{
    if (m_dienste.einsertimer)
        m_dienste.einsertimer->stop();
    // Hides the marker at the tick where it was last shown.
    EinserSichtbar = false;
    m_anzeige->einserMarker(false, EinserTick);
}

// --- drum pattern -------------------------------------------------------------------------------

void Spielfeld::BeatLaden(const QString& rohname)
{
    const QString name = platform::trimBlanks(rohname);
    const int zaehler = AktTaktDaten.Zaehler;
    const int nenner = AktTaktDaten.Nenner;
    // The same name and metre keep the loaded pattern unless BeatNeu is -1; the "!!!" name set by
    // deaktivierungMelden forces a reload.
    if (BeatAlt == name && BeatTaktZaehler == zaehler && BeatTaktNenner == nenner && BeatNeu != -1)
        return;

    // No pattern: the metronome is on, a single fixed event is kept and the program is 0.
    auto keinMuster = [this] {
        Beatfile.clear();
        MetronomAn = 1;
        m_dienste.hauptfenster->setToolButtonStatus(9, 0);
        BeatEreignisse.assign(1, {999, 0, 127});
        BeatProgramm = 0;
    };

    // BeatNeu -1 applies the current Beatfile text once without reading a file, then clears the
    // flag.
    if (BeatNeu == -1) {
        BeatNeu = 0;
        BeatTextAnwenden(Beatfile);
        return;
    }
    if (name.isEmpty()) {
        keinMuster();
        return;
    }
    // DEFAULT builds a text for the bar's metre. BeatAlt is not updated here, so the next bar
    // builds it again.
    if (name == QLatin1String("DEFAULT")) {
        BeatTaktZaehler = zaehler;
        BeatTaktNenner = nenner;
        Beatfile = schlagzeugmuster::standardText(zaehler, nenner, *m_dienste.umgebung, m_dienste.protokoll);
        BeatTextAnwenden(Beatfile);
        return;
    }
    const std::optional<QString> pfad = schlagzeugmuster::dateiSuchen(name, *m_dienste.umgebung, m_dienste.protokoll);
    // A file that is not found gives no pattern; BeatAlt stays as it was, so the search runs again
    // at the next bar.
    if (!pfad) {
        keinMuster();
        return;
    }
    BeatAlt = name;
    BeatTaktZaehler = zaehler;
    BeatTaktNenner = nenner;
    Beatfile = schlagzeugmuster::dateiLesen(*pfad);
    BeatTextAnwenden(Beatfile);
}

void Spielfeld::BeatTextAnwenden(const QString& text)
{
    // Program and events come from the parsed text. The metronome state is applied only when the
    // text sets it (>= 0), and a tempo only when it gives a positive bar length, after which the
    // tick time and the event list are recomputed.
    const BeatInhalt inhalt = BeatText::lesen(text);
    BeatProgramm = inhalt.programm;
    BeatEreignisse = inhalt.ereignisse;
    if (inhalt.ereignisseGekuerzt)
        protokoll(QStringLiteral("spielform schlagzeugmuster gekuerzt auf %1 noten").arg(BeatText::kMaxEreignisse), 0);
    if (inhalt.tempoVerworfen)
        protokoll(QStringLiteral("spielform schlagzeugmuster tempo 0 uebergangen"), 0);
    if (inhalt.metronomAn >= 0) {
        MetronomAn = inhalt.metronomAn;
        m_dienste.hauptfenster->setToolButtonStatus(9, 1 - MetronomAn);
    }
    if (inhalt.tempo > 0) {
        const SpielTakt& e = aktuellerEintrag();
        const int ms = zeitmodell::msProTakt(e.Zaehler, e.Nenner, inhalt.tempo);
        if (ms > 0) {
            Tempo = inhalt.tempo;
            MsProTakt = ms;
            MsProTick = zeitmodell::msProTick(ms, TicksProTakt);
            MusikSortieren(0);
        }
    }
}
