#pragma once
// The microphone window: a pupil claps or sings instead of tapping keys. It lists the capture
// devices, starts and stops the recogniser, loads its settings, filters the recognised note
// starts by time, transposes sung notes and raises AudioTon, which the exercise field takes as
// the key with code 60.
#include "midi/tsaudioeinstellungen.h"
#include "midi/tsaudiofilter.h"
#include "midi/tsaudioklickfilter.h"

#include <QWidget>

#include <chrono>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QSlider;
class QTimer;
class TSAudioDialoge;
class TSAudioPegel;
namespace platform::audio {
class AudioToMidi;
}

class TSAudio : public QWidget {
    Q_OBJECT
public:
    // steuerung: the recogniser (nullptr: one over the capture devices, owned by the window);
    // dialoge: nullptr for the standard boxes; einstellungen: where "now.a2m" lives.
    explicit TSAudio(platform::audio::AudioToMidi* steuerung = nullptr, TSAudioDialoge* dialoge = nullptr,
                     const TSAudioEinstellungen& einstellungen = TSAudioEinstellungen(),
                     QWidget* parent = nullptr);
    ~TSAudio() override;

    bool MitTonhoehe() const { return mitTonhoehe_; }
    void setMitTonhoehe(bool wert);

    // True from the end of loading until the window is unloaded.
    bool IsActiv = false;

    // The window's controls, as the user works them.
    void StartButton_Click();
    void StopButton_Click();
    void WaveDeviceCombo_Click(int index);
    void LoadSettingsButton_Click();
    void Sens_Change(int wert);
    void Sharpness_Change(int wert);
    void Transposer_Change(int wert);
    void Transpose_Click();
    void Timer1_Timer();

    // A click of the program's own metronome sounds at this time (steady clock): an onset that
    // is this click heard through the microphone is no tap (see TSAudioKlickFilter).
    void klickGespielt(std::chrono::steady_clock::time_point klingt) { klicks_.klick(klingt); }

    platform::audio::AudioToMidi& steuerung() { return *steuerung_; }
    const TSAudioFilter& filter() const { return filter_; }
    const TSAudioKlickFilter& klickFilter() const { return klicks_; }
    // Top of the yellow level shape on the picture's scale 0 (top) to 1.305 (bottom).
    double gelbTop() const { return gelbTop_; }

    QComboBox* waveDeviceCombo() const { return waveDeviceCombo_; }
    QPushButton* startButton() const { return startButton_; }
    QPushButton* stopButton() const { return stopButton_; }
    QPushButton* loadSettingsButton() const { return loadSettingsButton_; }
    QLabel* settingName() const { return settingName_; }
    QSlider* sens() const { return sens_; }
    QSlider* sharpness() const { return sharpness_; }
    QScrollBar* transposer() const { return transposer_; }
    QLineEdit* transpose() const { return transpose_; }
    QLabel* eventLabel() const { return eventLabel_; }
    QLabel* pitchLabel() const { return pitchLabel_; }
    QLabel* timeLabel() const { return timeLabel_; }

    // Text shown for a transposition: "-3", "0", "+5".
    static QString transposeText(int wert);

signals:
    // Laut 127 at an accepted note start, 0 at the end of the sounding note; zeit is when the
    // recogniser heard it.
    void AudioTon(int Note, int Laut, std::chrono::steady_clock::time_point zeit);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void OnNoteOn(int note, int mlscTime, std::chrono::steady_clock::time_point zeit, double pegelDb);
    void OnNoteOff(int note, int mlscTime, std::chrono::steady_clock::time_point zeit);
    void geraetAusgefallen(const QString& text);
    void knoepfeAktualisieren();
    void settingsNachSchieber();
    void ereignisZeigen(const QString& was, int note, int ms);

    std::unique_ptr<platform::audio::AudioToMidi> eigeneSteuerung_;
    platform::audio::AudioToMidi* steuerung_;
    std::unique_ptr<TSAudioDialoge> eigeneDialoge_;
    TSAudioDialoge* dialoge_;
    TSAudioEinstellungen einstellungen_;
    TSAudioFilter filter_;
    TSAudioKlickFilter klicks_;
    bool mitTonhoehe_ = false;
    double gelbTop_ = 1000.0;

    QLabel* label4_ = nullptr;
    QComboBox* waveDeviceCombo_ = nullptr;
    QPushButton* loadSettingsButton_ = nullptr;
    QLabel* settingName_ = nullptr;
    QSlider* sens_ = nullptr;
    QSlider* sharpness_ = nullptr;
    TSAudioPegel* picture1_ = nullptr;
    QScrollBar* transposer_ = nullptr;
    QLineEdit* transpose_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    QPushButton* startButton_ = nullptr;
    QLabel* eventLabel_ = nullptr;
    QLabel* pitchLabel_ = nullptr;
    QLabel* timeLabel_ = nullptr;
    QTimer* timer1_ = nullptr;
};
