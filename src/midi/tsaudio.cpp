/*
 * Builds the microphone window over an audio-to-MIDI recogniser and a set of dialogs, each either
 * lent by the caller or created and owned here. A note start from the recogniser passes the click
 * filter, then the time filter, and only a note the filter reports leaves as AudioTon with
 * velocity 127. Note ends go through the same filter and leave with velocity 0. The sliders write
 * now.a2m through TSAudioEinstellungen, and the recogniser reloads that file after each change. A
 * 25 ms timer lets the yellow level shape fall back after an accepted note start.
 */
#include "midi/tsaudio.h"

#include "core/protokoll.h"
#include "localisation/translation_class.h"
#include "midi/tsaudiodialoge.h"
#include "platform/audio/audiotomidi.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>

namespace {

// The error titles are the recogniser's own and not translated.
const QString kFehlerStart = QStringLiteral("Error on start");
const QString kFehlerGeraet = QStringLiteral("Error on wave device changed");
const QString kFehlerLaden = QStringLiteral("Error on loading settings");

// For example, top 0 fills the whole height yellow, top 0.6525 on a 130 px picture starts the fill
// at y 65 (the lower half), and from 1.305 up nothing is filled.
constexpr double kBildHoehe = 1.305;  // vertical scale of the level picture

} // namespace

// The narrow level picture with its yellow shape: shown from the top value down to the bottom.
class TSAudioPegel : public QWidget {
public:
    // Holds a reference to the window's level value, so each repaint reads the current value
    // without the window passing it in.
    explicit TSAudioPegel(const double& top, QWidget* parent) : QWidget(parent), m_top(top)
    {
        setFixedWidth(14);
        setMinimumHeight(80);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Window).darker(110));
        // The shape grows from the bottom: y is the top value's share of the scale, times the
        // height.
        if (m_top < kBildHoehe) {
            const int y = static_cast<int>(m_top / kBildHoehe * height());
            p.fillRect(QRect(0, y, width(), height() - y), Qt::yellow);
        }
    }

private:
    const double& m_top;
};

TSAudio::TSAudio(platform::audio::AudioToMidi* steuerung, TSAudioDialoge* dialoge,
                 const TSAudioEinstellungen& einstellungen, QWidget* parent)
    : QWidget(parent), m_einstellungen(einstellungen)
{
    // A null recogniser or dialog set is replaced by one the window owns in a unique_ptr. The raw
    // pointers used after this point at either kind.
    if (!steuerung) {
        m_eigeneSteuerung = std::make_unique<platform::audio::AudioToMidi>();
        steuerung = m_eigeneSteuerung.get();
    }
    m_steuerung = steuerung;
    if (!dialoge) {
        m_eigeneDialoge = std::make_unique<TSAudioStandardDialoge>(this);
        dialoge = m_eigeneDialoge.get();
    }
    m_dialoge = dialoge;

    m_label4 = new QLabel(QStringLiteral("Audio Device:"), this);
    m_waveDeviceCombo = new QComboBox(this);
    m_loadSettingsButton = new QPushButton(this);
    m_settingName = new QLabel(QStringLiteral("(no)"), this);
    m_settingName->setFrameShape(QFrame::Box);
    m_settingName->setStyleSheet(QStringLiteral("color: grey"));
    m_sens = new QSlider(Qt::Horizontal, this);
    m_sharpness = new QSlider(Qt::Horizontal, this);
    for (QSlider* s : {m_sens, m_sharpness}) {
        s->setRange(0, 100);
        s->setTracking(false);  // one change when the user lets go, not one per pixel
    }
    m_sens->setToolTip(QStringLiteral("Sens"));
    m_sharpness->setToolTip(QStringLiteral("Sharpness"));
    m_picture1 = new TSAudioPegel(m_gelbTop, this);
    m_transposer = new QScrollBar(Qt::Vertical, this);
    // The range is two octaves either way, in semitones. The read-only field below shows the
    // value, and the event filter resets it to 0 when the field is clicked.
    m_transposer->setRange(-24, 24);
    m_transposer->setValue(0);
    m_transpose = new QLineEdit(QStringLiteral("0"), this);
    m_transpose->setReadOnly(true);
    m_transpose->setAlignment(Qt::AlignCenter);
    m_transpose->setFixedWidth(40);
    m_transpose->installEventFilter(this);
    m_stopButton = new QPushButton(this);
    m_stopButton->setStyleSheet(QStringLiteral("background-color: #ffc0c0"));
    m_startButton = new QPushButton(this);
    m_startButton->setStyleSheet(QStringLiteral("background-color: #c0ffc0"));
    m_eventLabel = new QLabel(QStringLiteral("(EMPTY)"), this);
    m_pitchLabel = new QLabel(QStringLiteral("(EMPTY)"), this);
    m_timeLabel = new QLabel(QStringLiteral("(EMPTY)"), this);
    for (QLabel* l : {m_eventLabel, m_pitchLabel, m_timeLabel})
        l->hide();  // kept for tracing, outside what the user sees

    auto* raster = new QGridLayout(this);
    raster->addWidget(m_label4, 0, 0, 1, 3);
    raster->addWidget(m_waveDeviceCombo, 1, 0, 1, 3);
    raster->addWidget(m_loadSettingsButton, 2, 0);
    raster->addWidget(m_settingName, 2, 1, 1, 2);
    raster->addWidget(m_sens, 3, 0, 1, 3);
    raster->addWidget(m_sharpness, 4, 0, 1, 3);
    raster->addWidget(m_picture1, 0, 3, 6, 1);
    raster->addWidget(m_transposer, 0, 4, 5, 1);
    raster->addWidget(m_transpose, 5, 4);
    raster->addWidget(m_stopButton, 5, 0);
    raster->addWidget(m_startButton, 5, 1);

    // Loading.
    m_loadSettingsButton->setText(t_call().translation(30211));
    setWindowTitle(t_call().translation(30212));
    m_stopButton->setText(t_call().translation(32521));
    m_startButton->setText(t_call().translation(10001));
    m_transpose->setToolTip(QStringLiteral("Transpose"));

    // The recogniser starts with the settings the sliders last wrote.
    int sensWert = 0, sharpWert = 0;
    // The slider values are set before any signal is connected, so loading does not fire
    // Sens_Change or Sharpness_Change and write the file back.
    if (m_einstellungen.werteLesen(sensWert, sharpWert)) {
        m_sens->setValue(sensWert);
        m_sharpness->setValue(sharpWert);
        if (!m_steuerung->LoadSettings(m_einstellungen.nowDatei()))
            ProtokollSchreiben(QStringLiteral("now.a2m: ") + m_steuerung->GetLastErrorText(), 0);
    } else {
        // No usable file: the sliders show what the recogniser works with.
        ProtokollSchreiben(QStringLiteral("now.a2m nicht lesbar: ") + m_einstellungen.nowDatei(), 0);
        // Nothing is written to now.a2m here; the file is only written once the user moves a
        // slider.
        m_sens->setValue(m_steuerung->settings().absGate);
        m_sharpness->setValue(m_steuerung->settings().sharpness);
    }

    const int anzahl = m_steuerung->GetWaveDeviceCount();
    // Algorithm 1 matches the start value false of m_mitTonhoehe, the same choice that
    // setMitTonhoehe(false) makes.
    m_steuerung->SelectAlgorithm(1);
    for (int n = 0; n < anzahl; ++n)
        m_waveDeviceCombo->addItem(m_steuerung->WaveDeviceToName(n));

    // activated fires only for a choice the user makes, not for setCurrentIndex, so the combo
    // changes made in code do not loop back through this connection.
    connect(m_waveDeviceCombo, &QComboBox::activated, this, &TSAudio::WaveDeviceCombo_Click);
    connect(m_startButton, &QPushButton::clicked, this, &TSAudio::StartButton_Click);
    connect(m_stopButton, &QPushButton::clicked, this, &TSAudio::StopButton_Click);
    connect(m_loadSettingsButton, &QPushButton::clicked, this, &TSAudio::LoadSettingsButton_Click);
    connect(m_sens, &QSlider::valueChanged, this, &TSAudio::Sens_Change);
    connect(m_sharpness, &QSlider::valueChanged, this, &TSAudio::Sharpness_Change);
    connect(m_transposer, &QScrollBar::valueChanged, this, &TSAudio::Transposer_Change);
    connect(m_steuerung, &platform::audio::AudioToMidi::OnNoteOn, this, &TSAudio::OnNoteOn);
    connect(m_steuerung, &platform::audio::AudioToMidi::OnNoteOff, this, &TSAudio::OnNoteOff);
    connect(m_steuerung, &platform::audio::AudioToMidi::geraetFehler, this, &TSAudio::geraetAusgefallen);

    m_waveDeviceCombo->setCurrentIndex(m_steuerung->CurrentWaveDevice());
    // Called directly because setCurrentIndex does not emit activated; this applies the device in
    // use and sets the buttons.
    WaveDeviceCombo_Click(m_steuerung->CurrentWaveDevice());

    m_timer1 = new QTimer(this);
    m_timer1->setTimerType(Qt::PreciseTimer);
    m_timer1->setInterval(25);
    connect(m_timer1, &QTimer::timeout, this, &TSAudio::Timer1_Timer);
    m_timer1->start();

    IsActiv = true;
}

TSAudio::~TSAudio()
{
    IsActiv = false;
    // The recogniser goes with the window; one that was lent to it just stops reporting here.
    if (m_steuerung && !m_eigeneSteuerung)
        disconnect(m_steuerung, nullptr, this, nullptr);
}

void TSAudio::closeEvent(QCloseEvent* e)
{
    // Closing clears IsActiv even while the widget still exists.
    IsActiv = false;
    QWidget::closeEvent(e);
}

bool TSAudio::eventFilter(QObject* o, QEvent* e)
{
    // A press on the transpose field resets the transposer; the event is then handed on to the
    // base filter.
    if (o == m_transpose && e->type() == QEvent::MouseButtonPress)
        Transpose_Click();
    return QWidget::eventFilter(o, e);
}

QString TSAudio::transposeText(int wert)
{
    return wert > 0 ? QStringLiteral("+") + QString::number(wert) : QString::number(wert);
}

void TSAudio::setMitTonhoehe(bool wert)
{
    // With pitch on, the recogniser uses algorithm 0 and a settings file may be loaded. With pitch
    // off, it uses algorithm 1 with fixed settings, shown as "(optimal)". The pitch branch leaves
    // the sliders' visibility as it is.
    m_mitTonhoehe = wert;
    if (wert) {
        m_steuerung->SelectAlgorithm(0);
        m_loadSettingsButton->setEnabled(true);
        m_settingName->setEnabled(true);
        m_settingName->setText(QStringLiteral("(no)"));
    } else {
        m_steuerung->SelectAlgorithm(1);
        m_loadSettingsButton->setEnabled(false);
        m_sens->hide();
        m_sharpness->hide();
        m_settingName->setEnabled(false);
        m_settingName->setText(QStringLiteral("(optimal)"));
    }
}

void TSAudio::knoepfeAktualisieren()
{
    // The button states are read back from the recogniser, not taken from the click: Start is
    // enabled only while it is stopped, and Stop only while it runs.
    const bool laeuft = m_steuerung->IsStarted();
    m_startButton->setEnabled(!laeuft);
    m_stopButton->setEnabled(laeuft);
}

void TSAudio::StartButton_Click()
{
    if (!m_steuerung->Start())
        m_dialoge->fehler(kFehlerStart, m_steuerung->GetLastErrorText());
    knoepfeAktualisieren();
    // Both filters are cleared after every start attempt, so timings kept from an earlier run
    // cannot hold back the first new note starts.
    m_filter.zuruecksetzen();
    m_klicks.zuruecksetzen();
}

void TSAudio::StopButton_Click()
{
    m_steuerung->Stop();
    knoepfeAktualisieren();
}

void TSAudio::WaveDeviceCombo_Click(int index)
{
    // A non-empty last error text after the switch counts as failure. The combo is then put back
    // on the device the recogniser still uses, and that device is applied again. The recursion
    // ends as soon as the device in use equals the index asked for.
    m_steuerung->setCurrentWaveDevice(index);
    const QString fehler = m_steuerung->GetLastErrorText();
    if (!fehler.isEmpty()) {
        m_dialoge->fehler(kFehlerGeraet, fehler);
        const int inBenutzung = m_steuerung->CurrentWaveDevice();
        if (inBenutzung != index) {
            m_waveDeviceCombo->setCurrentIndex(inBenutzung);
            WaveDeviceCombo_Click(inBenutzung);
        }
    }
    knoepfeAktualisieren();
}

void TSAudio::LoadSettingsButton_Click()
{
    const QString datei = m_dialoge->dateiOeffnen(t_call().translation(30211), m_einstellungen.startOrdner());
    // An empty name means the dialog was cancelled, and nothing changes.
    if (datei.isEmpty())
        return;
    // The chosen file is checked before it replaces "now.a2m": a refused file leaves the
    // working settings as they were.
    QString fehler;
    // Ungueltig means the file did not load as settings, so the error is shown.
    // KopieFehlgeschlagen means the working file could not be replaced; that is already logged, so
    // no box is shown.
    switch (m_einstellungen.uebernehmen(datei, fehler)) {
    case TSAudioEinstellungen::Uebernahme::Ungueltig:
        m_dialoge->fehler(kFehlerLaden, fehler);
        knoepfeAktualisieren();
        return;
    case TSAudioEinstellungen::Uebernahme::KopieFehlgeschlagen:
        return;
    case TSAudioEinstellungen::Uebernahme::Ok:
        break;
    }
    if (m_steuerung->LoadSettings(datei)) {
        m_settingName->setText(QFileInfo(datei).fileName());
        // The blockers keep these slider updates from firing Sens_Change and Sharpness_Change.
        // Those would write one value into both keys of each pair in now.a2m, replacing the file's
        // own RelGate and Selectivity.
        const QSignalBlocker a(m_sens), b(m_sharpness);
        m_sens->setValue(m_steuerung->settings().absGate);
        m_sharpness->setValue(m_steuerung->settings().sharpness);
    } else {
        m_dialoge->fehler(kFehlerLaden, m_steuerung->GetLastErrorText());
    }
    knoepfeAktualisieren();
}

void TSAudio::settingsNachSchieber()
{
    // Reloads the working file after a slider wrote it. The name label is cleared because the
    // settings no longer match the file the user picked.
    if (m_steuerung->LoadSettings(m_einstellungen.nowDatei()))
        m_settingName->setText(QString());
    else
        m_dialoge->fehler(kFehlerLaden, m_steuerung->GetLastErrorText());
    knoepfeAktualisieren();
}

void TSAudio::Sens_Change(int wert)
{
    // One slider value goes to both AbsGate and RelGate. A failed write is only logged and the
    // reload still runs, so the recogniser takes whatever the file holds.
    if (!m_einstellungen.sensSchreiben(wert))
        ProtokollSchreiben(QStringLiteral("now.a2m nicht geschrieben: ") + m_einstellungen.nowDatei(), 0);
    settingsNachSchieber();
}

void TSAudio::Sharpness_Change(int wert)
{
    // Works as Sens_Change does, for Sharpness and Selectivity.
    if (!m_einstellungen.sharpnessSchreiben(wert))
        ProtokollSchreiben(QStringLiteral("now.a2m nicht geschrieben: ") + m_einstellungen.nowDatei(), 0);
    settingsNachSchieber();
}

// The device failed while recording (unplugged, taken away): say so; the window stays usable.
void TSAudio::geraetAusgefallen(const QString& text)
{
    m_dialoge->fehler(kFehlerGeraet, text);
    knoepfeAktualisieren();
}

void TSAudio::Transposer_Change(int wert) { m_transpose->setText(transposeText(wert)); }

void TSAudio::Transpose_Click() { m_transposer->setValue(0); }

void TSAudio::Timer1_Timer()
{
    // An accepted note start sets the top to 0. One tick adds 50, which is past the 1.305 bottom,
    // so the yellow shape shows only until the next tick, at most 25 ms later. From 1000 on, the
    // timer stops repainting.
    if (m_gelbTop < 1000.0) {
        m_gelbTop += 50.0;
        m_picture1->update();
    }
}

void TSAudio::ereignisZeigen(const QString& was, int note, int ms)
{
    // The labels are hidden, so they only keep the last event for tracing.
    m_eventLabel->setText(was);
    m_pitchLabel->setText(QString::number(note));
    m_timeLabel->setText(QString::number(ms));
}

void TSAudio::OnNoteOn(int note, int mlscTime, std::chrono::steady_clock::time_point zeit, double pegelDb)
{
    // The program's own click is left out before the time filter: it must not hold back a tap
    // that follows it.
    if (m_klicks.istKlick(zeit, pegelDb))
        return;
    // The filter gets the pitch mode and the transposer value. It returns the note to report, or
    // nothing for a note start it holds back.
    const auto gemeldet = m_filter.start(note, mlscTime, m_mitTonhoehe, m_transposer->value());
    if (!gemeldet)
        return;
    // Only accepted note starts reach the exercise field, carrying the recogniser's own time
    // rather than the time of this call.
    emit AudioTon(*gemeldet, 127, zeit);
    m_eventLabel->setText(QStringLiteral("Note ON"));
    m_gelbTop = 0.0;
    m_picture1->update();
    m_pitchLabel->setText(QString::number(note));
    m_timeLabel->setText(QString::number(mlscTime));
}

void TSAudio::OnNoteOff(int note, int mlscTime, std::chrono::steady_clock::time_point zeit)
{
    // Every note end is shown before the filter runs, while a note start is shown only once it is
    // accepted.
    ereignisZeigen(QStringLiteral("Note OFF"), note, mlscTime);
    const auto gemeldet = m_filter.ende(note, mlscTime, m_mitTonhoehe, m_transposer->value());
    // Only an end the filter reports goes out, with velocity 0.
    if (gemeldet)
        emit AudioTon(*gemeldet, 0, zeit);
}
