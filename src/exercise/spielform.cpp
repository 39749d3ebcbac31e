#include "exercise/spielform.h"

#include "core/notenabstaende.h"
#include "core/platzierung.h"
#include "exercise/midiclaasausgabe.h"
#include "exercise/notationview.h"
#include "exercise/platzhalterhauptfenster.h"
#include "exercise/spielendeanbindung.h"
#include "exercise/spielfelddienste.h"
#include "exercise/tastencodes.h"
#include "localisation/translation_class.h"
#include "midi/midiclaas.h"
#include "midi/tsaudio.h"
#include "platform/paths.h"
#include "platform/units.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>

namespace {
int px(int twips)
{
    return platform::twipsToPixels(twips);
}
// Left and top of the notation picture in the window.
constexpr int kNotationLinks = 300;
constexpr int kNotationOben = 120;
} // namespace

// The window's own stage: the notation of the loaded bar. Everything else goes on to the
// stages the window was given.
class NotationStufen final : public SpielfeldStufen {
public:
    NotationStufen(Spielform& form, SpielfeldStufen& weiter) : m_form(form), m_weiter(weiter) {}

    int NaechsterTakt(Spielfeld& feld, int init) override { return m_weiter.NaechsterTakt(feld, init); }
    void spielzufallNachbereiten(Spielfeld& feld) override { m_weiter.spielzufallNachbereiten(feld); }
    void RundeVergessen(Spielfeld& feld) override { m_weiter.RundeVergessen(feld); }
    void taktGeladen(Spielfeld& feld) override
    {
        m_form.bildschirm_loeschen();
        m_form.TaktAufBildschirmMalen();
        m_weiter.taktGeladen(feld);
    }
    void punkteNeuerTakt(Spielfeld& feld) override { m_weiter.punkteNeuerTakt(feld); }
    bool sondertaktWaehlen(Spielfeld& feld) override { return m_weiter.sondertaktWaehlen(feld); }
    void VierTakteAufgabe(Spielfeld& feld) override { m_weiter.VierTakteAufgabe(feld); }
    void zeitbalkenAbgelaufen(Spielfeld& feld) override { m_weiter.zeitbalkenAbgelaufen(feld); }
    void AutomatikSpieleSchreiben(Spielfeld& feld) override { m_weiter.AutomatikSpieleSchreiben(feld); }
    void SpielendeZeigen(Spielfeld& feld) override
    {
        // The end window opens in the field's area.
        m_form.spielende();
        m_weiter.SpielendeZeigen(feld);
    }
    void justierungZurueck(Spielfeld& feld, int fehler) override { m_weiter.justierungZurueck(feld, fehler); }

private:
    Spielform& m_form;
    SpielfeldStufen& m_weiter;
};

namespace {
// The frame of the end window in the MDI area. The end window belongs to its stages: whoever goes
// first, the frame never takes it along.
class EndeRahmen final : public QMdiSubWindow {
public:
    ~EndeRahmen() override
    {
        if (widget())
            setWidget(nullptr);
    }
};
} // namespace

Spielform::Spielform(const Spielfeld::Dienste& vorgabe, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Spielform"));
    setWindowTitle(QStringLiteral("Spielfeld"));
    setFocusPolicy(Qt::StrongFocus);
    m_balkenTimer.setTimerType(Qt::PreciseTimer);

    Spielfeld::Dienste d = vorgabe;
    if (!d.uhr)
        d.uhr = (m_eigeneUhr = std::make_unique<KernUhr>()).get();
    if (!d.wanduhr)
        d.wanduhr = (m_eigeneWanduhr = std::make_unique<SystemWanduhr>()).get();
    if (!d.zufall)
        d.zufall = (m_eigenerZufall = std::make_unique<StandardZufall>()).get();
    if (!d.midi)
        d.midi = (m_eigeneMidi = std::make_unique<MidiClaasAusgabe>(MidiDienst())).get();
    if (!d.umgebung)
        d.umgebung = (m_eigeneUmgebung = std::make_unique<KernUmgebung>()).get();
    if (!d.hauptfenster)
        d.hauptfenster = (m_eigenesHauptfenster = std::make_unique<PlatzhalterHauptfenster>(&SpielfeldProtokoll)).get();
    if (!d.protokoll)
        d.protokoll = &SpielfeldProtokoll;
    if (!d.einsertimer)
        d.einsertimer = (m_einsertimer = std::make_unique<QtZeitgeber>()).get();
    // Bar sequence, automatic exercises and end window, unless the caller brings its own stages.
    if (!d.stufen) {
        m_abschluss = std::make_unique<SpielendeAnbindung>(*d.zufall, *d.midi);
        d.stufen = &m_abschluss->stufen();
    }
    // The notation is drawn by the window itself, whichever stages come after it.
    m_notationStufen = std::make_unique<NotationStufen>(*this, *d.stufen);
    d.stufen = m_notationStufen.get();
    d.anzeige = this;
    if (!d.balkenTimer) {
        d.balkenTimer = [this](int ms) {
            if (ms > 0)
                m_balkenTimer.start(ms);
            else
                m_balkenTimer.stop();
        };
    }
    if (!d.XPosition)
        d.XPosition = [this](int tick) { return m_notation ? int(m_notation->XPosition(tick)) : tick * 75; };
    if (!d.markerGeaendert)
        d.markerGeaendert = [this](int i) { markerZeichnen(i); };
    m_feld = std::make_unique<Spielfeld>(d);
    connect(&m_balkenTimer, &QTimer::timeout, this, [this] { m_feld->BalkenTimerTick(jetzt()); });

    aufbauen();
    // Keys typed while a control has the focus reach the form first.
    for (QWidget* kind : findChildren<QWidget*>())
        kind->installEventFilter(this);
    m_feld->protokoll(QStringLiteral("spielform form init start"), 0);
    m_feld->BeschreibungZeigen = -1;
    m_feld->ParameterHolen();
    m_feld->protokoll(QStringLiteral("spielform form init ende"), 0);
    // The ports stay open while the field exists; every mode end closes them.
    m_feld->midi().Midiport_Auf();
}

Spielform::~Spielform()
{
    if (m_endeFenster) {
        if (QWidget* ende = m_endeFenster->widget())
            ende->removeEventFilter(this);
        delete m_endeFenster.data();
    }
}

int Spielform::Spielerqualitaet() const
{
    return TaktfolgeStufen::Spielerqualitaet(*m_feld);
}

Spielende* Spielform::spielende()
{
    if (!m_abschluss)
        return nullptr;
    Spielende& ende = m_abschluss->spielende();
    QMdiArea* bereich = m_mdi ? m_mdi->mdiArea() : nullptr;
    if (bereich && !m_endeFenster && !ende.parentWidget()) {
        // A child window of the main window without close box; its frame shows and hides with it.
        // The window keeps its designed size inside the frame.
        ende.setMinimumSize(ende.size());
        auto* rahmen = new EndeRahmen;
        rahmen->setWidget(&ende);
        m_endeFenster = bereich->addSubWindow(rahmen, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        m_endeFenster->setObjectName(QStringLiteral("SpielendeFenster"));
        m_endeFenster->setAttribute(Qt::WA_DeleteOnClose, false);
        m_endeFenster->adjustSize();
        m_endeFenster->hide();
        ende.installEventFilter(this);
    }
    return &ende;
}

QMdiSubWindow* Spielform::spielendeFenster() const
{
    return m_endeFenster.data();
}

void Spielform::aufbauen()
{
    resize(px(10000), px(5000));

    m_hintergrund = new QLabel(this);
    m_hintergrund->setScaledContents(true);
    const QString bild = platform::resolveCi(m_feld->umgebung().programmPfad(), QStringLiteral("Daten/Spiel.gif"));
    if (QFileInfo(bild).isFile())
        m_hintergrund->setPixmap(QPixmap(bild));
    m_hintergrund->lower();

    m_notation = new NotationView(this);
    m_notation->move(px(kNotationLinks), px(kNotationOben));

    m_ergebnisse = new QGroupBox(this);
    m_ergebnisse->setObjectName(QStringLiteral("frmErgebnisse"));
    auto box = [this](const char* name, QLineEdit*& feld, QLabel*& label, int zeile) {
        label = new QLabel(m_ergebnisse);
        label->move(px(120), px(240 + zeile * 360));
        feld = new QLineEdit(m_ergebnisse);
        feld->setObjectName(QLatin1String(name));
        feld->setReadOnly(true);
        feld->setFocusPolicy(Qt::NoFocus);
        feld->setAlignment(Qt::AlignRight);
    };
    box("Punkte", m_punkte, m_lblPunkte, 0);
    box("Summenfenster", m_summe, m_lblSumme, 1);
    box("Erreicht", m_erreicht, m_lblErreicht, 2);
    box("gesamt", m_gesamt, m_lblGesamt, 3);

    m_dehnung = new QScrollBar(Qt::Horizontal, this);
    m_dehnung->setObjectName(QStringLiteral("scrZeitdehnung"));
    m_dehnung->setRange(10, 30);
    m_dehnung->setPageStep(5);
    m_dehnung->setValue(20);
    m_lblTempo = new QLabel(QStringLiteral("-50% Tempo +50%"), this);
    m_lblTempo->setObjectName(QStringLiteral("lblTempo"));
    m_dehnung->hide();
    m_lblTempo->hide();
    connect(m_dehnung, &QScrollBar::valueChanged, this, [this](int wert) {
        if (!m_dehnungIntern)
            m_feld->scrZeitdehnung_Change(wert);
    });

    beschriften();
    ergebnisseGeaendert();
}

void Spielform::beschriften()
{
    auto& t = t_call();
    m_ergebnisse->setTitle(t.translation(32501));
    m_lblPunkte->setText(t.translation(32524));
    m_lblSumme->setText(t.translation(32526));
    m_lblErreicht->setText(t.translation(32525));
    m_lblGesamt->setText(t.translation(32527));
    for (QLabel* l : {m_lblPunkte, m_lblSumme, m_lblErreicht, m_lblGesamt})
        l->adjustSize();
    unterNotationAnordnen();
}

void Spielform::unterNotationAnordnen()
{
    // The result boxes (two by two) and the stretch bar lie under the notation picture, so
    // they stay inside the window when its width follows the bar.
    constexpr int kRand = 8, kBoxBreite = 52, kZeile = 26, kBoxHoehe = 22;
    int labelBreite = 0;
    for (QLabel* l : {m_lblPunkte, m_lblSumme, m_lblErreicht, m_lblGesamt})
        labelBreite = std::max(labelBreite, l->width());
    const int spalte = labelBreite + 4 + kBoxBreite + 12;
    const int titel = m_ergebnisse->fontMetrics().height() + 4;
    const QList<std::pair<QLabel*, QLineEdit*>> paare = {
        {m_lblPunkte, m_punkte}, {m_lblSumme, m_summe}, {m_lblErreicht, m_erreicht}, {m_lblGesamt, m_gesamt}};
    for (int i = 0; i < paare.size(); ++i) {
        const int x = kRand + (i % 2) * spalte;
        const int y = titel + (i / 2) * kZeile;
        paare[i].first->move(x, y + (kBoxHoehe - paare[i].first->height()) / 2);
        paare[i].second->setGeometry(x + labelBreite + 4, y, kBoxBreite, kBoxHoehe);
    }
    const int oben = m_notation->geometry().bottom() + 1 + kRand;
    const int links = m_notation->x();
    m_ergebnisse->setGeometry(links, oben, kRand + 2 * spalte, titel + 2 * kZeile + kRand);

    const int balkenLinks = m_ergebnisse->geometry().right() + 1 + 2 * kRand;
    const int balkenBreite = std::max(120, m_notation->geometry().right() + 1 - balkenLinks);
    m_dehnung->setGeometry(balkenLinks, oben + titel, balkenBreite, px(255));
    m_lblTempo->adjustSize();
    m_lblTempo->move(balkenLinks + (balkenBreite - m_lblTempo->width()) / 2, m_dehnung->geometry().bottom() + 4);
}

void Spielform::bildschirm_loeschen()
{
    m_notation->bildschirm_loeschen();
}

void Spielform::TaktAufBildschirmMalen()
{
    const TaktDaten& takt = m_feld->AktTaktDaten;
    NotenAbstandsListe liste;
    NotenAbstaendeBerechnen(takt, liste, takt.ZweiTakte, 9000);
    const int zaehlhilfe = m_feld->aktuellerEintrag().Zaehlhilfe;
    m_notation->TaktAufBildschirmMalen(takt, liste, zaehlhilfe);
    unterNotationAnordnen();

    // The window is as wide as the bar needs; it grows in height only when the boxes under
    // the picture would not fit.
    QWidget& r = rahmen();
    const int rand = r.width() - width();
    const int unten = std::max(m_ergebnisse->geometry().bottom(), m_lblTempo->geometry().bottom()) + 8;
    const int hoehe = r.height() + std::max(0, unten - height());
    // The window keeps its centre where the pupil sees it.
    const QPoint mitte = r.geometry().center();
    r.resize(std::max(px(m_notation->fensterBreite()), m_notation->geometry().right() + 1 + rand), hoehe);
    if (m_mdi)
        r.move(std::max(0, mitte.x() - r.width() / 2), std::max(0, mitte.y() - r.height() / 2));
}

QWidget& Spielform::rahmen()
{
    return m_mdi ? static_cast<QWidget&>(*m_mdi) : static_cast<QWidget&>(*this);
}

void Spielform::imBereichZentrieren()
{
    if (m_mdi && m_mdi->mdiArea())
        InFormZentrieren(m_mdi->mdiArea(), m_mdi);
}

void Spielform::anMdiFensterBinden(QMdiSubWindow* fenster)
{
    m_mdi = fenster;
    if (!fenster)
        return;
    connect(fenster, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates alt, Qt::WindowStates neu) {
                const bool warAktiv = alt.testFlag(Qt::WindowActive);
                const bool istAktiv = neu.testFlag(Qt::WindowActive);
                if (istAktiv && !warAktiv)
                    aktiviert();
                else if (!istAktiv && warAktiv)
                    deaktiviert();
            });
}

// --- commands -----------------------------------------------------------------------------------

void Spielform::SpielMode()
{
    rahmen().resize(px(10000), px(5000));
    imBereichZentrieren();
    beschriften();
    m_ergebnisse->show();
    m_feld->SpielMode();
}

void Spielform::Taktende(int tag, std::chrono::steady_clock::time_point gespielt)
{
    m_feld->MessageBei(tag, gespielt);
}

void Spielform::aktiviert()
{
    if (m_aktiv)
        return;
    m_aktiv = true;
    m_feld->Aktiviert();
}

void Spielform::deaktiviert()
{
    if (!m_aktiv)
        return;
    m_aktiv = false;
    // A key released while another window is active never reaches the field.
    m_feld->allesLoslassen();
    m_feld->Deaktiviert();
}

// --- what the engine shows ----------------------------------------------------------------------

void Spielform::fokus()
{
    setFocus(Qt::OtherFocusReason);
}

void Spielform::zeigen()
{
    rahmen().show();
    if (m_mdi)
        m_mdi->raise();
    show();
    if (m_mdi) {
        // Hidden and shown again while it stays the area's active child, the sub-window reports
        // no activation: the field makes itself active and reports, so the main window always
        // follows the field the pupil sees.
        if (QMdiArea* bereich = m_mdi->mdiArea()) {
            if (bereich->activeSubWindow() != m_mdi)
                bereich->setActiveSubWindow(m_mdi);
            if (bereich->activeSubWindow() == m_mdi)
                aktiviert();
        }
    } else {
        activateWindow();
        // Offscreen and under some window managers no activation event follows.
        aktiviert();
    }
}

void Spielform::verstecken()
{
    // Hiding emits nothing: the engine reports the deactivation itself.
    m_aktiv = false;
    rahmen().hide();
}

void Spielform::nachrichtenVerarbeiten()
{
    // The engine calls this in the middle of a mode change; running window messages there would
    // let a queued close, key or tag run inside it. A repaint is asked for instead, and the
    // messages run once control is back in the event loop.
    update();
}

void Spielform::titelSetzen(const QString& titel)
{
    setWindowTitle(titel);
    if (m_mdi)
        m_mdi->setWindowTitle(titel);
}

void Spielform::ergebnisseGeaendert()
{
    const Spielfeld& f = *m_feld;
    m_punkte->setText(f.Punkte);
    m_summe->setText(f.Summenfenster);
    m_erreicht->setText(f.Erreicht);
    m_gesamt->setText(f.gesamt);
    QPalette pal = m_summe->palette();
    pal.setColor(QPalette::Base, platform::bgrToColor(f.SummenfensterFarbe));
    m_summe->setPalette(pal);
}

void Spielform::dehnbalken(bool sichtbar, int wert)
{
    m_dehnungIntern = true;
    m_dehnung->setValue(wert);
    m_dehnungIntern = false;
    m_dehnung->setVisible(sichtbar);
    m_lblTempo->setVisible(sichtbar);
}

void Spielform::einserMarker(bool sichtbar, int tick)
{
    if (sichtbar)
        m_notation->EinserZeigen(m_notation->XPosition(tick));
    else
        m_notation->EinserVerbergen();
}

void Spielform::balkenTimerStoppen()
{
    m_balkenTimer.stop();
}

QString Spielform::beschreibungZeigen(const QString& text)
{
    return m_beschreibung ? m_beschreibung(text) : text;
}

// --- window events ------------------------------------------------------------------------------

void Spielform::closeEvent(QCloseEvent* ereignis)
{
    m_balkenTimer.stop();
    m_feld->midi().Midiport_Zu();
    m_feld->cmdExit_Click();
    verstecken();
    // Closed by the user the field survives hidden; only the program's end really closes it.
    if (m_programmEndet)
        ereignis->accept();
    else
        ereignis->ignore();
}

void Spielform::changeEvent(QEvent* ereignis)
{
    if (ereignis->type() == QEvent::ActivationChange && !m_mdi) {
        if (isActiveWindow())
            aktiviert();
        else
            deaktiviert();
    }
    QWidget::changeEvent(ereignis);
}

void Spielform::resizeEvent(QResizeEvent* ereignis)
{
    m_hintergrund->setGeometry(0, 0, width(), height());
    QWidget::resizeEvent(ereignis);
}

int64_t Spielform::jetzt()
{
    return m_feld->uhr().ausSteady(std::chrono::steady_clock::now());
}

bool Spielform::tasteVerarbeiten(QKeyEvent* ereignis, bool gedrueckt)
{
    // A key a control did not take comes up to the form again: it was counted already.
    const GesehenesEreignis dieses{ereignis, ereignis->timestamp(), ereignis->key(), int(ereignis->type())};
    if (dieses == m_gesehen) {
        m_gesehen = {};
        return true;
    }
    if (m_tasten) {
        m_tasten(ereignis, gedrueckt);
        return true;
    }
    const int code = tastencodes::virtuellerCode(ereignis->key(), ereignis->modifiers());
    m_feld->taste(code, gedrueckt, ereignis->isAutoRepeat(), jetzt());
    return true;
}

void Spielform::keyPressEvent(QKeyEvent* ereignis)
{
    tasteVerarbeiten(ereignis, true);
}

void Spielform::keyReleaseEvent(QKeyEvent* ereignis)
{
    tasteVerarbeiten(ereignis, false);
}

bool Spielform::eventFilter(QObject* ziel, QEvent* ereignis)
{
    const auto art = ereignis->type();
    if (m_endeFenster && ziel == m_endeFenster->widget()) {
        // The end window shows and hides itself; its frame follows.
        if (art == QEvent::ShowToParent) {
            m_endeFenster->show();
            m_endeFenster->raise();
            InFormZentrieren(m_endeFenster->mdiArea(), m_endeFenster);
        } else if (art == QEvent::HideToParent) {
            m_endeFenster->hide();
        }
        return false;
    }
    if (art == QEvent::KeyPress || art == QEvent::KeyRelease) {
        auto* taste = static_cast<QKeyEvent*>(ereignis);
        tasteVerarbeiten(taste, art == QEvent::KeyPress);
        m_gesehen = {taste, taste->timestamp(), taste->key(), int(art)};
        // Space goes on as the letter A, which no control of the field acts on.
        if (taste->key() == Qt::Key_Space)
            return true;
    }
    return QWidget::eventFilter(ziel, ereignis);
}

void Spielform::MidiSchuss(int kanal, int note, int laut, std::chrono::steady_clock::time_point ankunft)
{
    m_feld->MidiSchuss(kanal, note, laut, m_feld->uhr().ausSteady(ankunft));
}

void Spielform::MidiInEvent(int status, int data1, int data2, std::chrono::steady_clock::time_point ankunft)
{
    m_feld->MidiInEvent(status, data1, data2, ankunft);
}

void Spielform::Ts_AudioTon(int note, int laut, std::chrono::steady_clock::time_point zeit)
{
    m_feld->Ts_AudioTon(note, laut, m_feld->uhr().ausSteady(zeit));
}

void Spielform::mikrofonAnschliessen(TSAudio& mikrofon)
{
    connect(&mikrofon, &TSAudio::AudioTon, this, &Spielform::Ts_AudioTon, Qt::UniqueConnection);
    // The microphone hears the metronome's clicks too; it is told when each one sounds.
    auto* ausgabe = dynamic_cast<MidiClaasAusgabe*>(&m_feld->midi());
    if (!ausgabe)
        return;
    disconnect(m_klickMelder);
    m_klickMelder = connect(&ausgabe->midi(), &MidiClaas::NoteGeplant, this,
                            [this, m = QPointer<TSAudio>(&mikrofon)](int kanal, int note, int laut, MidiZeit klingt) {
                                // A silenced metronome still sends its clicks, at velocity 1.
                                if (m && laut > 1 && kanal == m_feld->Metronom_Kanal()
                                    && (note == m_feld->Metronom(1) || note == m_feld->Metronom(2)))
                                    m->klickGespielt(klingt);
                            });
}

void Spielform::markerZeichnen(int i)
{
    if (!m_notation)
        return;
    const int von = i < 0 ? 0 : i;
    const int bis = i < 0 ? Rundenauswertung::kSaetze - 1 : i;
    for (int k = von; k <= bis && k < NotationView::AnzahlMarker; ++k) {
        const Treffermarker& m = m_feld->trefferMarker(k);
        if (m.sichtbar)
            m_notation->setTreffer(k, m.links, m.oben, m.breite, m.form == Treffermarker::Rechteck,
                                   platform::bgrToColor(m.farbe));
        else
            m_notation->trefferVerbergen(k);
    }
}
