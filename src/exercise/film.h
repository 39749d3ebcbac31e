#pragma once
// The reward film of the end window without any window: the script ("Film n.flm", items of
// FILM:/GOTO:/LANG:/TEMP: steps), the step-by-step player on a monotonic millisecond clock, and
// a QTimer-driven runner that wakes only when the next frame is due.
#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>

struct FilmSchrittDaten {
    enum Art { Leer = 0, Bild = 1, Sprung = 2, Laenge = 3, Takt = 4, Schluss = 9 };
    int Typ = Leer;
    int B = 0;     // frame number
    int Z = 0;     // time in ms, jump target, running time
    int R = 0;     // repeat count of a jump
    int Rest = 0;  // repeats left
    bool operator==(const FilmSchrittDaten&) const = default;
};

// `FilmSchritte`: 256 steps. Loading a script overwrites the steps it names and adds the closing
// step; the steps after it keep what an earlier script left there.
class FilmSkript {
public:
    static constexpr int kSchritte = 256;
    static constexpr int kGesehen = 200;  // the player looks at steps 0..199
    static constexpr int kBilder = 15;    // frames 1..15

    // Reads the items of a script text; false (script unchanged) for an empty text.
    // Returns the number of items read.
    int lesen(const QString& text);
    // `FilmSkriptLaden`: the file at path; false when it is missing (script unchanged).
    bool laden(const QString& path, int* items = nullptr);
    // Running time in ms: the last "LANG:" step before the closing step, else 5000.
    int laufzeitMs() const;

    std::array<FilmSchrittDaten, kSchritte> Schritte{};
    // A fresh script closes at step 0: the blank frame for the running time.
    FilmSkript() { Schritte[0].Typ = FilmSchrittDaten::Schluss; }
};

// The player: which frame shows when. Times in ms on a monotonic clock.
class FilmAblauf {
public:
    // Starts at time jetzt with the blank frame (0); the first step is due at once.
    void start(const FilmSkript& skript, int64_t jetzt);
    // Runs every step due at time jetzt; false once the running time is over (then stopped).
    // zeigen(frame) is called for each step that ran.
    bool weiter(int64_t jetzt, const std::function<void(int frame)>& zeigen = {});
    bool laeuft() const { return m_laeuft; }
    int bild() const { return m_bild; }
    int64_t naechsteZeit() const { return m_naechste; }
    int64_t endZeit() const { return m_ende; }

private:
    // `FilmSchritt`: the step at the pointer (after a due jump).
    void schritt();

    FilmSkript m_skript;
    bool m_laeuft = false;
    int m_zeiger = 0;
    int m_bild = 0;
    int m_schrittZeit = 0;
    int64_t m_naechste = 0;
    int64_t m_ende = 0;
};

// Drives a FilmAblauf with a single-shot QTimer: the thread sleeps between frames.
class FilmAbspieler : public QObject {
    Q_OBJECT
public:
    using Uhr = std::function<int64_t()>;
    // uhr empty: the steady clock in ms.
    explicit FilmAbspieler(Uhr uhr = {}, QObject* parent = nullptr);
    void abspielen(const FilmSkript& skript, std::function<void(int frame)> zeigen, std::function<void()> fertig);
    void anhalten();
    bool laeuft() const { return m_ablauf.laeuft(); }
    // One timer wake-up (public for tests that drive the clock themselves).
    void aufwachen();
    QTimer& timer() { return m_timer; }

private:
    void planen();

    Uhr m_uhr;
    QTimer m_timer;
    FilmAblauf m_ablauf;
    std::function<void(int)> m_zeigen;
    std::function<void()> m_fertig;
};
