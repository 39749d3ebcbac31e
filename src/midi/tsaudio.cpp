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

constexpr double kBildHoehe = 1.305;  // vertical scale of the level picture

} // namespace

// The narrow level picture with its yellow shape: shown from the top value down to the bottom.
class TSAudioPegel : public QWidget {
public:
    explicit TSAudioPegel(const double& top, QWidget* parent) : QWidget(parent), top_(top)
    {
        setFixedWidth(14);
        setMinimumHeight(80);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Window).darker(110));
        if (top_ < kBildHoehe) {
            const int y = static_cast<int>(top_ / kBildHoehe * height());
            p.fillRect(QRect(0, y, width(), height() - y), Qt::yellow);
        }
    }

private:
    const double& top_;
};

TSAudio::TSAudio(platform::audio::AudioToMidi* steuerung, TSAudioDialoge* dialoge,
                 const TSAudioEinstellungen& einstellungen, QWidget* parent)
    : QWidget(parent), einstellungen_(einstellungen)
{
    if (!steuerung) {
        eigeneSteuerung_ = std::make_unique<platform::audio::AudioToMidi>();
        steuerung = eigeneSteuerung_.get();
    }
    steuerung_ = steuerung;
    if (!dialoge) {
        eigeneDialoge_ = std::make_unique<TSAudioStandardDialoge>(this);
        dialoge = eigeneDialoge_.get();
    }
    dialoge_ = dialoge;

    label4_ = new QLabel(QStringLiteral("Audio Device:"), this);
    waveDeviceCombo_ = new QComboBox(this);
    loadSettingsButton_ = new QPushButton(this);
    settingName_ = new QLabel(QStringLiteral("(no)"), this);
    settingName_->setFrameShape(QFrame::Box);
    settingName_->setStyleSheet(QStringLiteral("color: grey"));
    sens_ = new QSlider(Qt::Horizontal, this);
    sharpness_ = new QSlider(Qt::Horizontal, this);
    for (QSlider* s : {sens_, sharpness_}) {
        s->setRange(0, 100);
        s->setTracking(false);  // one change when the user lets go, not one per pixel
    }
    sens_->setToolTip(QStringLiteral("Sens"));
    sharpness_->setToolTip(QStringLiteral("Sharpness"));
    picture1_ = new TSAudioPegel(gelbTop_, this);
    transposer_ = new QScrollBar(Qt::Vertical, this);
    transposer_->setRange(-24, 24);
    transposer_->setValue(0);
    transpose_ = new QLineEdit(QStringLiteral("0"), this);
    transpose_->setReadOnly(true);
    transpose_->setAlignment(Qt::AlignCenter);
    transpose_->setFixedWidth(40);
    transpose_->installEventFilter(this);
    stopButton_ = new QPushButton(this);
    stopButton_->setStyleSheet(QStringLiteral("background-color: #ffc0c0"));
    startButton_ = new QPushButton(this);
    startButton_->setStyleSheet(QStringLiteral("background-color: #c0ffc0"));
    eventLabel_ = new QLabel(QStringLiteral("(EMPTY)"), this);
    pitchLabel_ = new QLabel(QStringLiteral("(EMPTY)"), this);
    timeLabel_ = new QLabel(QStringLiteral("(EMPTY)"), this);
    for (QLabel* l : {eventLabel_, pitchLabel_, timeLabel_})
        l->hide();  // kept for tracing, outside what the user sees

    auto* raster = new QGridLayout(this);
    raster->addWidget(label4_, 0, 0, 1, 3);
    raster->addWidget(waveDeviceCombo_, 1, 0, 1, 3);
    raster->addWidget(loadSettingsButton_, 2, 0);
    raster->addWidget(settingName_, 2, 1, 1, 2);
    raster->addWidget(sens_, 3, 0, 1, 3);
    raster->addWidget(sharpness_, 4, 0, 1, 3);
    raster->addWidget(picture1_, 0, 3, 6, 1);
    raster->addWidget(transposer_, 0, 4, 5, 1);
    raster->addWidget(transpose_, 5, 4);
    raster->addWidget(stopButton_, 5, 0);
    raster->addWidget(startButton_, 5, 1);

    // Loading.
    loadSettingsButton_->setText(t_call().translation(30211));
    setWindowTitle(t_call().translation(30212));
    stopButton_->setText(t_call().translation(32521));
    startButton_->setText(t_call().translation(10001));
    transpose_->setToolTip(QStringLiteral("Transpose"));

    // The recogniser starts with the settings the sliders last wrote.
    int sensWert = 0, sharpWert = 0;
    if (einstellungen_.werteLesen(sensWert, sharpWert)) {
        sens_->setValue(sensWert);
        sharpness_->setValue(sharpWert);
        if (!steuerung_->LoadSettings(einstellungen_.nowDatei()))
            ProtokollSchreiben(QStringLiteral("now.a2m: ") + steuerung_->GetLastErrorText(), 0);
    } else {
        // No usable file: the sliders show what the recogniser works with.
        ProtokollSchreiben(QStringLiteral("now.a2m nicht lesbar: ") + einstellungen_.nowDatei(), 0);
        sens_->setValue(steuerung_->settings().absGate);
        sharpness_->setValue(steuerung_->settings().sharpness);
    }

    const int anzahl = steuerung_->GetWaveDeviceCount();
    steuerung_->SelectAlgorithm(1);
    for (int n = 0; n < anzahl; ++n)
        waveDeviceCombo_->addItem(steuerung_->WaveDeviceToName(n));

    connect(waveDeviceCombo_, &QComboBox::activated, this, &TSAudio::WaveDeviceCombo_Click);
    connect(startButton_, &QPushButton::clicked, this, &TSAudio::StartButton_Click);
    connect(stopButton_, &QPushButton::clicked, this, &TSAudio::StopButton_Click);
    connect(loadSettingsButton_, &QPushButton::clicked, this, &TSAudio::LoadSettingsButton_Click);
    connect(sens_, &QSlider::valueChanged, this, &TSAudio::Sens_Change);
    connect(sharpness_, &QSlider::valueChanged, this, &TSAudio::Sharpness_Change);
    connect(transposer_, &QScrollBar::valueChanged, this, &TSAudio::Transposer_Change);
    connect(steuerung_, &platform::audio::AudioToMidi::OnNoteOn, this, &TSAudio::OnNoteOn);
    connect(steuerung_, &platform::audio::AudioToMidi::OnNoteOff, this, &TSAudio::OnNoteOff);
    connect(steuerung_, &platform::audio::AudioToMidi::geraetFehler, this, &TSAudio::geraetAusgefallen);

    waveDeviceCombo_->setCurrentIndex(steuerung_->CurrentWaveDevice());
    WaveDeviceCombo_Click(steuerung_->CurrentWaveDevice());

    timer1_ = new QTimer(this);
    timer1_->setTimerType(Qt::PreciseTimer);
    timer1_->setInterval(25);
    connect(timer1_, &QTimer::timeout, this, &TSAudio::Timer1_Timer);
    timer1_->start();

    IsActiv = true;
}

TSAudio::~TSAudio()
{
    IsActiv = false;
    // The recogniser goes with the window; one that was lent to it just stops reporting here.
    if (steuerung_ && !eigeneSteuerung_)
        disconnect(steuerung_, nullptr, this, nullptr);
}

void TSAudio::closeEvent(QCloseEvent* e)
{
    IsActiv = false;
    QWidget::closeEvent(e);
}

bool TSAudio::eventFilter(QObject* o, QEvent* e)
{
    if (o == transpose_ && e->type() == QEvent::MouseButtonPress)
        Transpose_Click();
    return QWidget::eventFilter(o, e);
}

QString TSAudio::transposeText(int wert)
{
    return wert > 0 ? QStringLiteral("+") + QString::number(wert) : QString::number(wert);
}

void TSAudio::setMitTonhoehe(bool wert)
{
    mitTonhoehe_ = wert;
    if (wert) {
        steuerung_->SelectAlgorithm(0);
        loadSettingsButton_->setEnabled(true);
        settingName_->setEnabled(true);
        settingName_->setText(QStringLiteral("(no)"));
    } else {
        steuerung_->SelectAlgorithm(1);
        loadSettingsButton_->setEnabled(false);
        sens_->hide();
        sharpness_->hide();
        settingName_->setEnabled(false);
        settingName_->setText(QStringLiteral("(optimal)"));
    }
}

void TSAudio::knoepfeAktualisieren()
{
    const bool laeuft = steuerung_->IsStarted();
    startButton_->setEnabled(!laeuft);
    stopButton_->setEnabled(laeuft);
}

void TSAudio::StartButton_Click()
{
    if (!steuerung_->Start())
        dialoge_->fehler(kFehlerStart, steuerung_->GetLastErrorText());
    knoepfeAktualisieren();
    filter_.zuruecksetzen();
    klicks_.zuruecksetzen();
}

void TSAudio::StopButton_Click()
{
    steuerung_->Stop();
    knoepfeAktualisieren();
}

void TSAudio::WaveDeviceCombo_Click(int index)
{
    steuerung_->setCurrentWaveDevice(index);
    const QString fehler = steuerung_->GetLastErrorText();
    if (!fehler.isEmpty()) {
        dialoge_->fehler(kFehlerGeraet, fehler);
        const int inBenutzung = steuerung_->CurrentWaveDevice();
        if (inBenutzung != index) {
            waveDeviceCombo_->setCurrentIndex(inBenutzung);
            WaveDeviceCombo_Click(inBenutzung);
        }
    }
    knoepfeAktualisieren();
}

void TSAudio::LoadSettingsButton_Click()
{
    const QString datei = dialoge_->dateiOeffnen(t_call().translation(30211), einstellungen_.startOrdner());
    if (datei.isEmpty())
        return;
    // The chosen file is checked before it replaces "now.a2m": a refused file leaves the
    // working settings as they were.
    QString fehler;
    switch (einstellungen_.uebernehmen(datei, fehler)) {
    case TSAudioEinstellungen::Uebernahme::Ungueltig:
        dialoge_->fehler(kFehlerLaden, fehler);
        knoepfeAktualisieren();
        return;
    case TSAudioEinstellungen::Uebernahme::KopieFehlgeschlagen:
        return;
    case TSAudioEinstellungen::Uebernahme::Ok:
        break;
    }
    if (steuerung_->LoadSettings(datei)) {
        settingName_->setText(QFileInfo(datei).fileName());
        const QSignalBlocker a(sens_), b(sharpness_);
        sens_->setValue(steuerung_->settings().absGate);
        sharpness_->setValue(steuerung_->settings().sharpness);
    } else {
        dialoge_->fehler(kFehlerLaden, steuerung_->GetLastErrorText());
    }
    knoepfeAktualisieren();
}

void TSAudio::settingsNachSchieber()
{
    if (steuerung_->LoadSettings(einstellungen_.nowDatei()))
        settingName_->setText(QString());
    else
        dialoge_->fehler(kFehlerLaden, steuerung_->GetLastErrorText());
    knoepfeAktualisieren();
}

void TSAudio::Sens_Change(int wert)
{
    if (!einstellungen_.sensSchreiben(wert))
        ProtokollSchreiben(QStringLiteral("now.a2m nicht geschrieben: ") + einstellungen_.nowDatei(), 0);
    settingsNachSchieber();
}

void TSAudio::Sharpness_Change(int wert)
{
    if (!einstellungen_.sharpnessSchreiben(wert))
        ProtokollSchreiben(QStringLiteral("now.a2m nicht geschrieben: ") + einstellungen_.nowDatei(), 0);
    settingsNachSchieber();
}

// The device failed while recording (unplugged, taken away): say so; the window stays usable.
void TSAudio::geraetAusgefallen(const QString& text)
{
    dialoge_->fehler(kFehlerGeraet, text);
    knoepfeAktualisieren();
}

void TSAudio::Transposer_Change(int wert) { transpose_->setText(transposeText(wert)); }

void TSAudio::Transpose_Click() { transposer_->setValue(0); }

void TSAudio::Timer1_Timer()
{
    if (gelbTop_ < 1000.0) {
        gelbTop_ += 50.0;
        picture1_->update();
    }
}

void TSAudio::ereignisZeigen(const QString& was, int note, int ms)
{
    eventLabel_->setText(was);
    pitchLabel_->setText(QString::number(note));
    timeLabel_->setText(QString::number(ms));
}

void TSAudio::OnNoteOn(int note, int mlscTime, std::chrono::steady_clock::time_point zeit, double pegelDb)
{
    // The program's own click is left out before the time filter: it must not hold back a tap
    // that follows it.
    if (klicks_.istKlick(zeit, pegelDb))
        return;
    const auto gemeldet = filter_.start(note, mlscTime, mitTonhoehe_, transposer_->value());
    if (!gemeldet)
        return;
    emit AudioTon(*gemeldet, 127, zeit);
    eventLabel_->setText(QStringLiteral("Note ON"));
    gelbTop_ = 0.0;
    picture1_->update();
    pitchLabel_->setText(QString::number(note));
    timeLabel_->setText(QString::number(mlscTime));
}

void TSAudio::OnNoteOff(int note, int mlscTime, std::chrono::steady_clock::time_point zeit)
{
    ereignisZeigen(QStringLiteral("Note OFF"), note, mlscTime);
    const auto gemeldet = filter_.ende(note, mlscTime, mitTonhoehe_, transposer_->value());
    if (gemeldet)
        emit AudioTon(*gemeldet, 0, zeit);
}
