#pragma once
// The ordinary services of the exercise field over the program's own service objects: the clock
// `ZeitDienst`, the wall clock, a random generator, a Qt one-shot timer, and the settings, files
// and station globals of the core. Tests use their own implementations instead.
#include "exercise/spielfeldschnittstellen.h"

#include <QObject>
#include <QTimer>

#include <random>

// Milliseconds of the program's clock object (`zeit`), one origin for hits and tags.
class KernUhr : public SpielfeldUhr {
public:
    int64_t milliTime() override;
    int64_t ausSteady(std::chrono::steady_clock::time_point t) override;
};

class SystemWanduhr : public SpielfeldWanduhr {
public:
    double sekundenSeitMitternacht() override;
};

class StandardZufall : public SpielfeldZufall {
public:
    void saat(double wert) override;
    double naechste() override;

private:
    std::mt19937 m_gen{12345u};
    std::uniform_real_distribution<double> m_vert{0.0, 1.0};
};

// A single-shot QTimer on the user-interface thread.
class QtZeitgeber : public SpielfeldZeitgeber {
public:
    QtZeitgeber();
    void start(int ms, std::function<void()> abgelaufen) override;
    void stop() override;

private:
    QTimer m_timer;
    std::function<void()> m_abgelaufen;
};

// Settings in the user settings file, exercises and bars through the core loaders, folders and
// the station role from the start-up globals.
class KernUmgebung : public SpielfeldUmgebung {
public:
    QString iniLesen(const QString& sektion, const QString& schluessel) override;
    void iniSchreiben(const QString& sektion, const QString& schluessel, const QString& wert) override;
    QString programmPfad() override;
    QString netzwerkOrdner() override;
    int programmModus() override;
    void SpielLaden(SpielDaten& spiel, int n, const QString& datei) override;
    bool TaktLaden(TaktDaten& takt, int kennung) override;
    bool TaktDateiUnbrauchbar(int kennung) override;
    QString spieleordner() override;
    bool spielDateiExistiert(const QString& datei) override;
};

// The core log writer, for Spielfeld::Dienste::protokoll.
void SpielfeldProtokoll(const QString& text, int wichtigkeit);
