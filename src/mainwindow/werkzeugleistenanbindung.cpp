/*
 * Builds and owns what turns the mdi window's toolbar buttons and menu commands into actions: the
 * current selection (AktuelleAuswahl), the exercise starter (Spielstart), the command router, and
 * the adapter objects the router sends commands to. The constructor wires them in order. The
 * selection comes first, with functions that write ini entries and reach the sorter window. Next
 * comes the starter, which holds that selection and Ziele. Last comes the router, whose targets
 * are Ziele and the neighbour adapters. Calls to an absent neighbour are skipped, and calls with
 * no target yet are written to the log as Platzhalter lines. Menu commands reach menue through the
 * window's menueBefehl signal.
 */
#include "mainwindow/werkzeugleistenanbindung.h"

#include "core/apiclass.h"
#include "core/dienste.h"
#include "core/eingabebox.h"
#include "core/kurzbox.h"
#include "core/pfade.h"
#include "core/programmmodus.h"
#include "core/protokoll.h"
#include "core/spieldaten.h"
#include "core/spieldateien.h"
#include "exercise/spielform.h"
#include "mainwindow/mdi.h"
#include "mainwindow/nachbarn.h"
#include "mainwindow/uebungsfeldzugang.h"
#include "midi/midiclaas.h"
#include "midi/tsaudio.h"
#include "platform/inidatei.h"
#include "platform/paths.h"
#include "platform/vb.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QToolButton>

namespace {

// Writes to the program log, always passing 0 as the second argument.
void log(const QString& text)
{
    ProtokollSchreiben(text, 0);
}

void platzhalter(const QString& aufruf)
{
    log(QStringLiteral("Platzhalter ") + aufruf);
}


// The field's modes that later stages add; until then the call is logged.
template <typename Form>
void einerVonVier(Form& form)
{
    // The requires-expression checks at compile time whether Spielform has this member. When it
    // does not, the call only leaves a log line.
    if constexpr (requires { form.EinerVonVierMode(); })
        form.EinerVonVierMode();
    else
        platzhalter(QStringLiteral("Spielform.EinerVonVierMode"));
}

template <typename Form>
void alsVelo(Form& form, int art)
{
    // The same compile-time test, here for ShowAsVelo with the art argument.
    if constexpr (requires { form.ShowAsVelo(art); })
        form.ShowAsVelo(art);
    else
        platzhalter(QStringLiteral("Spielform.ShowAsVelo ") + QString::number(art));
}

} // namespace

// The main window and the exercise field as the router's targets.
class Werkzeugleistenanbindung::Ziele final : public WerkzeugleisteZiel, public SpielformBefehle {
public:
    Ziele(mdi& w, Werkzeugleistenanbindung& a) : m_w(w), m_a(a) {}

    // Without an installed MIDI service, the port calls go to the object that MidiDienst()
    // returns.
    MidiClaas& midi() { return m_w.dienste().midi ? *m_w.dienste().midi : MidiDienst(); }

    SpielformZugang* zugang()
    {
        // The window's own access is tried first. Otherwise the exercise field service is used,
        // but only when it is a SpielformZugang; anything else gives null.
        if (SpielformZugang* z = m_w.spielformZugang())
            return z;
        return dynamic_cast<SpielformZugang*>(m_w.dienste().uebungsfeld);
    }
    Spielform* form()
    {
        SpielformZugang* z = zugang();
        // Asking for the form makes the field window when it does not exist yet, so each field
        // command below may create it.
        return z ? &z->spielform() : nullptr;
    }

    // --- the main window ------------------------------------------------------------------------
    void knopfFreigeben(int knopf, bool frei) override
    {
        if (QToolButton* b = m_w.ToolButton(knopf))
            b->setEnabled(frei);
    }
    int knopfStatus(int knopf) override { return m_w.ToolButtonStatus(knopf); }
    void setKnopfStatus(int knopf, int status) override { m_w.setToolButtonStatus(knopf, status); }
    // The router unloads the main window by closing it.
    void hauptfensterEntladen() override { m_w.close(); }
    void Midiport_Zu() override { midi().Midiport_Zu(); }
    void Midiport_Auf() override { midi().Midiport_Auf(); }
    QString spielwahl(int art, bool vorschau) override
    {
        // The choice is only logged, and an empty name is returned.
        platzhalter(QStringLiteral("spielwahl.ShowMe %1 %2").arg(art).arg(vorschau ? 1 : 0));
        return QString();
    }
    void JetztWirklichLaden(const QString& name) override { m_a.m_start->JetztWirklichLaden(name); }
    void SpielDateiOeffnen() override { m_a.m_start->SpielDateiOeffnen(); }
    QString AktSpielDatei() override { return m_a.m_auswahl->AktSpielDatei(); }
    // Commands the router does not handle go back out through the window's menueBefehl signal,
    // which the constructor connects to menue.
    void weitererBefehl(const QString& name) override { emit m_w.menueBefehl(name); }
    void SpielmodusSetzen(int modus) override { m_w.SpielmodusSetzen(modus); }
    void LetztesSpielStarten() override { m_a.m_start->LetztesSpielStarten(); }

    // --- the exercise field ---------------------------------------------------------------------
    void SpielMode() override
    {
        if (Spielform* f = form())
            f->SpielMode();
        else
            platzhalter(QStringLiteral("Spielform.SpielMode"));
    }
    void EinerVonVierMode() override
    {
        if (Spielform* f = form())
            einerVonVier(*f);
        else
            platzhalter(QStringLiteral("Spielform.EinerVonVierMode"));
    }
    void ShowAsVelo(int art) override
    {
        if (Spielform* f = form())
            alsVelo(*f, art);
        else
            platzhalter(QStringLiteral("Spielform.ShowAsVelo ") + QString::number(art));
    }
    void startknopf_Click() override
    {
        if (Spielform* f = form())
            f->startknopf_Click();
    }
    void stopknopf_Click() override
    {
        if (Spielform* f = form())
            f->stopknopf_Click();
    }
    void Testen_Click() override
    {
        if (Spielform* f = form())
            f->Testen_Click();
    }
    void hoeren_Click() override
    {
        if (Spielform* f = form())
            f->hoeren_Click();
    }
    void MetroKlick() override
    {
        if (Spielform* f = form())
            f->MetroKlick();
    }
    // Unlike the other field commands there is no check here: dienste().uebungsfeld must be set
    // when this is called.
    void cmdExit_Click() override { m_w.dienste().uebungsfeld->cmdExit_Click(); }
    QString AlleSpieleNamen(int n) override
    {
        SpielformZugang* z = zugang();
        // vorhanden is used instead of form(), so asking for names never creates the field window.
        if (z && z->vorhanden())
            return z->vorhanden()->feld().AlleSpieleNamen(n);
        // Before the field window exists the names come from the files themselves; a single
        // exercise as the collection has no name until the field loaded it.
        const QString liste = m_a.m_auswahl->AktSpielListe();
        const QString endung = AktuelleAuswahl::Extension(liste);
        QString name;
        if (endung == QLatin1String("VLS")) {
            SpielDaten satz;
            // From a VLS file, record n is loaded. An empty name becomes "frei" plus the number,
            // for example "frei7" for n = 7.
            SpielLaden(satz, n, liste);
            name = satz.name().trimmed();
            if (name.isEmpty())
                name = QStringLiteral("frei") + QString::number(n);
        } else if (endung == QLatin1String("VLL") && platform::isPlainName(liste)) {
            // From a VLL collection, the value comes from key "Spiel n" in section "Sammlung" of
            // that file in the exercises folder, matched in any letter case. Other extensions, and
            // names that are not plain, give an empty name.
            name = platform::IniDatei::lesen(platform::resolveCi(Spieleordner, liste), QStringLiteral("Sammlung"),
                                             QStringLiteral("Spiel ") + QString::number(n));
        }
        return platform::trimBlanks(name);
    }

private:
    mdi& m_w;
    Werkzeugleistenanbindung& m_a;
};

namespace {

// The neighbouring windows as the main window knows them (installed or placeholders); calls
// their interfaces do not carry yet are logged.
class DrumZiel final : public DrumEditorBefehle {
public:
    // Each forward is skipped while no drum editor is installed. Load_Click is only logged.
    explicit DrumZiel(mdi& w) : m_w(w) {}
    DrumEditorDienst* d() { return m_w.dienste().drumeditor; }
    void entladen() override { if (d()) d()->entladen(); }
    void Save_Click() override { if (d()) d()->Save_Click(); }
    void Test_Click() override { if (d()) d()->Test_Click(); }
    void stop_Click() override { if (d()) d()->stop_Click(); }
    void MetroAn_Click() override { if (d()) d()->MetroAn_Click(); }
    void GridChange(int raster) override { if (d()) d()->GridChange(raster); }
    void RhythmChange() override { if (d()) d()->RhythmChange(); }
    void Load_Click() override { platzhalter(QStringLiteral("DrumEditor.Load_Click")); }

private:
    mdi& m_w;
};

class TaktZiel final : public TaktherstellerBefehle {
public:
    explicit TaktZiel(mdi& w) : m_w(w) {}
    // Each call is skipped when no bar maker service is installed.
    TaktherstellerDienst* d() { return m_w.dienste().takthersteller; }
    void entladen() override { if (d()) d()->entladen(); }
    void CmdSpeichern_Click() override { if (d()) d()->CmdSpeichern_Click(); }
    void reset_Click() override { if (d()) d()->reset_Click(); }
    void CmdLaden_Click(int kennung) override { if (d()) d()->CmdLaden_Click(kennung); }

private:
    mdi& m_w;
};

class SortZiel final : public TaktsortiererBefehle {
public:
    explicit SortZiel(mdi& w) : m_w(w) {}
    // Without a sorter, ShowAsDir gives 0 and lblSpielname gives an empty text. Both load commands
    // are only logged.
    TaktsortiererDienst* d() { return m_w.dienste().taktsortierer; }
    void entladen() override { if (d()) d()->entladen(); }
    void speichern_Click() override { if (d()) d()->speichern_Click(); }
    void SammlungSave_Click() override { if (d()) d()->SammlungSave_Click(); }
    void einfuegen_Click() override { if (d()) d()->einfuegen_Click(); }
    void cmdAdd_Click() override { if (d()) d()->cmdAdd_Click(); }
    void Muell_Click() override { if (d()) d()->Muell_Click(); }
    void BiblioMuell() override { if (d()) d()->BiblioMuell(); }
    void cmdLoad_Click() override { platzhalter(QStringLiteral("Taktsortierer.cmdLoad_Click")); }
    void Laden2() override { platzhalter(QStringLiteral("Taktsortierer.Laden2")); }
    int ShowAsDir() override { return d() ? d()->ShowAsDir() : 0; }
    void SendeNachricht(const QString& endung) override { if (d()) d()->SendeNachricht(endung); }
    QString lblSpielname() override { return d() ? d()->lblSpielname() : QString(); }

private:
    mdi& m_w;
};

class NotenZiel final : public NotenPreviewBefehle {
public:
    explicit NotenZiel(mdi& w) : m_w(w) {}
    // Each call is skipped when no notation preview is installed.
    NotenPreviewDienst* d() { return m_w.dienste().notenpreview; }
    void zeigen() override { if (d()) d()->zeigen(); }
    void entladen() override { if (d()) d()->entladen(); }
    void ScreenMalen(int ab) override { if (d()) d()->ScreenMalen(ab); }
    void setCaption(const QString& titel) override { if (d()) d()->setCaption(titel); }

private:
    mdi& m_w;
};

class HighZiel final : public HighscoreBefehle {
public:
    explicit HighZiel(mdi& w) : m_w(w) {}
    void entladen() override
    {
        if (HighscoreDienst* d = m_w.dienste().highscore)
            d->entladen();
    }

private:
    mdi& m_w;
};

struct Nachbarziele {
    // Holds one adapter per neighbour window, all on the same main window. The router keeps
    // pointers to them, so they must live as long as this object.
    explicit Nachbarziele(mdi& w) : drum(w), takt(w), sort(w), noten(w), high(w) {}
    DrumZiel drum;
    TaktZiel takt;
    SortZiel sort;
    NotenZiel noten;
    HighZiel high;
};

QString alsBeschriftung(QString text)
{
    // Doubles each '&' so Qt shows it as a character and not as a shortcut marker. menueText
    // undoes this when it reads a caption back.
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

// Gives the struct from the anonymous namespace a name nested in Werkzeugleistenanbindung, so the
// class can own it through m_nachbarn.
struct Werkzeugleistenanbindung::Nachbarn : Nachbarziele {
    using Nachbarziele::Nachbarziele;
};

// The lambdas below capture this and touch m_nachbarn, m_ziele and m_mdi only when they are
// called.
Werkzeugleistenanbindung::Werkzeugleistenanbindung(mdi& fenster)
    : m_mdi(fenster), m_ziele(std::make_unique<Ziele>(fenster, *this)),
      m_nachbarn(std::make_unique<Nachbarn>(fenster))
{
    AuswahlUmgebung au;
    // Settings go to the MdiParameter section through the API service, with an empty first
    // argument.
    au.iniSchreiben = [](const QString& schluessel, const QString& wert) {
        ApiDienst().IniSchreiben(QString(), QStringLiteral("MdiParameter"), schluessel, wert);
    };
    au.sendeNachricht = [this](const QString& endung) { m_nachbarn->sort.SendeNachricht(endung); };
    au.biboAktuell = [this] { m_mdi.BiboAktuell(); };
    au.abfragenBeschriften = [this](const QString& text) {
        if (QAction* a = m_mdi.menue(QStringLiteral("abfragen")))
            a->setText(alsBeschriftung(text));
    };
    // A file counts as existing only when the exercises folder is known, the name is plain, and a
    // regular file of that name in any letter case lies there.
    au.spielDateiExistiert = [](const QString& name) {
        return !Spieleordner.isEmpty() && platform::isPlainName(name)
               && QFileInfo(platform::resolveCi(Spieleordner, name)).isFile();
    };
    // Going through Ziele means the names come from the field when it exists and from the files
    // otherwise.
    au.alleSpieleNamen = [this](int n) { return m_ziele->AlleSpieleNamen(n); };
    au.protokoll = [](const QString& t) { log(t); };
    m_auswahl = std::make_unique<AktuelleAuswahl>(au);

    SpielstartUmgebung su;
    su.auswahl = m_auswahl.get();
    su.spielform = m_ziele.get();
    su.spielmodus = [this] { return m_mdi.Spielmodus(); };
    su.arbeiteAls = [this] { return m_mdi.dienste().netzkom ? m_mdi.dienste().netzkom->ArbeiteAls() : 0; };
    su.sendeVon = [this](const QString& typ, const QString& text) {
        if (NetzKomDienst* n = m_mdi.dienste().netzkom)
            n->SendeVon(typ, text);
    };
    // A function set through setNameFrage takes priority. Otherwise the program's input box asks,
    // with the title and prompt swapped into its argument order.
    su.nameFragen = [this](const QString& prompt, const QString& titel) {
        if (m_nameFrage)
            return m_nameFrage(prompt, titel);
        return Eingabe().Normal(titel, prompt, 0);
    };
    su.menueText = [this](const QString& name) {
        QAction* a = m_mdi.menue(name);
        // Reads back the caption written by alsBeschriftung, turning each "&&" into "&" again.
        return a ? a->text().replace(QStringLiteral("&&"), QStringLiteral("&")) : QString();
    };
    su.spieleordner = [] { return Spieleordner; };
    su.dateiDialog = [this] {
        if (m_dateiDialog)
            return m_dateiDialog();
        // The filter lists VL1 and VLL files in three letter-case spellings each. The dialog
        // starts in the exercises folder in read-only mode.
        return QFileDialog::getOpenFileName(&m_mdi, QString(), Spieleordner,
                                            QStringLiteral("Einzelspiel (*.VL1 *.vl1 *.Vl1);;SpieleListe (*.VLL *.vll *.Vll)"),
                                            nullptr, QFileDialog::ReadOnly);
    };
    su.jaNein = [this](const QString& text, const QString& titel) {
        return QMessageBox::question(&m_mdi, titel, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    su.kurzbox = [](const QString& titel, const QString& text, int symbol, double sekunden) {
        Kurzbox().start(titel, text, symbol, sekunden);
    };
    su.portsZu = [this] { m_ziele->Midiport_Zu(); };
    su.portsAuf = [this] { m_ziele->Midiport_Auf(); };
    // Processes pending events after the failure notice.
    su.nachrichten = [] { QCoreApplication::processEvents(); };
    su.biboAktuell = [this] { m_mdi.BiboAktuell(); };
    su.protokoll = [](const QString& t) { log(t); };
    m_start = std::make_unique<Spielstart>(su);

    BefehlsZiele z;
    z.hauptfenster = m_ziele.get();
    z.spielform = m_ziele.get();
    z.drumEditor = &m_nachbarn->drum;
    z.takthersteller = &m_nachbarn->takt;
    z.taktsortierer = &m_nachbarn->sort;
    z.notenPreview = &m_nachbarn->noten;
    z.highscore = &m_nachbarn->high;
    // The router calls this function each time it needs the active window.
    m_router = std::make_unique<Befehlsrouter>(z, [this] { return m_mdi.AktivesFenster(); });

    // Every menueBefehl from the window runs menue, including the commands passed back by
    // weitererBefehl.
    connect(&m_mdi, &mdi::menueBefehl, this, [this](const QString& name) { menue(name); });
}

Werkzeugleistenanbindung::~Werkzeugleistenanbindung() = default;

bool Werkzeugleistenanbindung::befehlsweg(int index)
{
    // Close is the main window's own (it also ends the program) and so is the notation window.
    if (index == 0 || index == 20)
        return false;
    // Every other index goes to the router, and the caller learns that the command was taken.
    m_router->nachUmschalten(index);
    return true;
}

bool Werkzeugleistenanbindung::menue(const QString& name)
{
    // Each name handled here returns true. Any other name goes to the start menu, which returns
    // false for names it does not know.
    if (name == QLatin1String("quiz")) {
        // quiz and train act as clicks on toolbar buttons 1 and 2.
        m_mdi.ToolButton_Click(1);
        return true;
    }
    if (name == QLatin1String("train")) {
        m_mdi.ToolButton_Click(2);
        return true;
    }
    if (name == QLatin1String("wechselspiel")) {
        m_router->SpieleWechseln();
        return true;
    }
    if (name == QLatin1String("laden")) {
        m_router->LadenMenue();
        return true;
    }
    if (name == QLatin1String("weise")) {
        AudioIn();
        return true;
    }
    return m_start->startMenue(name);
}

// One microphone window at a time, inside the MDI area; closing it unloads it and the next
// "Audio In" loads a new one. Clapping is the usual use, so it starts as the onset detector.
void Werkzeugleistenanbindung::AudioIn()
{
    // Only one window exists at a time: an existing one is not rebuilt, only shown and restarted.
    if (!m_mikrofon) {
        // A factory set through setMikrofonFabrik may return null, and then nothing is opened.
        TSAudio* t = m_mikrofonFabrik ? m_mikrofonFabrik() : new TSAudio();
        if (!t)
            return;
        m_mikrofon = t;
        if (QMdiArea* b = m_mdi.bereich())
            b->addSubWindow(t);
        else
            t->setParent(&m_mdi, Qt::Window);
        // Connects the microphone to the field access, so notes reach the field now or as soon as
        // it is made.
        if (SpielformZugang* z = m_ziele->zugang())
            z->mikrofonAnschliessen(*t);
    }
    TSAudio* t = m_mikrofon.data();
    // Inside the MDI area the subwindow frame has to be shown too, or the widget stays hidden.
    if (auto* rahmen = qobject_cast<QMdiSubWindow*>(t->parentWidget()))
        rahmen->show();
    t->show();
    // Pitch detection is turned off before starting, so the window runs as the onset detector.
    t->setMitTonhoehe(false);
    t->StartButton_Click();
    // The start may have shown an error box; the window stays the pupil's to use.
    if (m_mikrofon)
        m_mikrofon->setVisible(true);
}

TSAudio* Werkzeugleistenanbindung::mikrofon() const
{
    return m_mikrofon.data();
}

void Werkzeugleistenanbindung::setMikrofonFabrik(std::function<TSAudio*()> fabrik)
{
    // The factory is used the next time no microphone window exists.
    m_mikrofonFabrik = std::move(fabrik);
}

void Werkzeugleistenanbindung::setNameFrage(std::function<QString(const QString&, const QString&)> frage)
{
    // An empty function brings back the program's input box.
    m_nameFrage = std::move(frage);
}

void Werkzeugleistenanbindung::setDateiDialog(std::function<QString()> dialog)
{
    // An empty function brings back the program's file dialog.
    m_dateiDialog = std::move(dialog);
}
