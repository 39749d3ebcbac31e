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

    bool MitTonhoehe() const { return m_mitTonhoehe; }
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
    void klickGespielt(std::chrono::steady_clock::time_point klingt) { m_klicks.klick(klingt); }

    platform::audio::AudioToMidi& steuerung() { return *m_steuerung; }
    const TSAudioFilter& filter() const { return m_filter; }
    const TSAudioKlickFilter& klickFilter() const { return m_klicks; }
    // Top of the yellow level shape on the picture's scale 0 (top) to 1.305 (bottom).
    double gelbTop() const { return m_gelbTop; }

    QComboBox* waveDeviceCombo() const { return m_waveDeviceCombo; }
    QPushButton* startButton() const { return m_startButton; }
    QPushButton* stopButton() const { return m_stopButton; }
    QPushButton* loadSettingsButton() const { return m_loadSettingsButton; }
    QLabel* settingName() const { return m_settingName; }
    QSlider* sens() const { return m_sens; }
    QSlider* sharpness() const { return m_sharpness; }
    QScrollBar* transposer() const { return m_transposer; }
    QLineEdit* transpose() const { return m_transpose; }
    QLabel* eventLabel() const { return m_eventLabel; }
    QLabel* pitchLabel() const { return m_pitchLabel; }
    QLabel* timeLabel() const { return m_timeLabel; }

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

    std::unique_ptr<platform::audio::AudioToMidi> m_eigeneSteuerung;
    platform::audio::AudioToMidi* m_steuerung;
    std::unique_ptr<TSAudioDialoge> m_eigeneDialoge;
    TSAudioDialoge* m_dialoge;
    TSAudioEinstellungen m_einstellungen;
    TSAudioFilter m_filter;
    TSAudioKlickFilter m_klicks;
    bool m_mitTonhoehe = false;
    double m_gelbTop = 1000.0;

    QLabel* m_label4 = nullptr;
    QComboBox* m_waveDeviceCombo = nullptr;
    QPushButton* m_loadSettingsButton = nullptr;
    QLabel* m_settingName = nullptr;
    QSlider* m_sens = nullptr;
    QSlider* m_sharpness = nullptr;
    TSAudioPegel* m_picture1 = nullptr;
    QScrollBar* m_transposer = nullptr;
    QLineEdit* m_transpose = nullptr;
    QPushButton* m_stopButton = nullptr;
    QPushButton* m_startButton = nullptr;
    QLabel* m_eventLabel = nullptr;
    QLabel* m_pitchLabel = nullptr;
    QLabel* m_timeLabel = nullptr;
    QTimer* m_timer1 = nullptr;
};
