/*
 * Declares fakes for each service the exercise engine takes, all of them driven by the test. The
 * clock returns whatever the test sets. The random source hands out queued values. The MIDI fake
 * records messages under the queue rules. The timer fires only when ablaufen is called. The
 * environment keeps settings, exercises and bars in maps and files in temporary folders. Prueffeld
 * owns one of each fake, and dienste hands the engine raw pointers to them, so the fixture must
 * outlive every engine built from it.
 */
#pragma once
// Scripted services for the exercise field engine: a clock the test sets, a recording output
// queue with the MIDI layer's queue rules, settings in memory, exercises and bars in memory.
#include "core/spieldaten.h"
#include "core/taktdaten.h"
#include "exercise/platzhalterhauptfenster.h"
#include "exercise/spielfeld.h"
#include "exercise/spielfeldschnittstellen.h"

#include <QMap>
#include <QPair>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <map>
#include <set>
#include <vector>

class FakeUhr : public SpielfeldUhr {
public:
    // Milliseconds returned by milliTime. Tests move this forward by hand.
    int64_t jetzt = 0;
    // ausSteady and steady convert in both directions relative to this origin: steady(200) gives
    // an origin plus 200 ms, and ausSteady of that gives 200. The MIDI test sets it to the output
    // queue's origin so that played times agree.
    std::chrono::steady_clock::time_point ursprung = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    int64_t milliTime() override { return jetzt; }
    int64_t ausSteady(std::chrono::steady_clock::time_point t) override
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(t - ursprung).count();
    }
    std::chrono::steady_clock::time_point steady(int64_t ms) const { return ursprung + std::chrono::milliseconds(ms); }
};

class FakeWanduhr : public SpielfeldWanduhr {
public:
    // Seconds since midnight, 36000 by default.
    double sekunden = 36000;
    double sekundenSeitMitternacht() override { return sekunden; }
};

class FakeZufall : public SpielfeldZufall {
public:
    std::deque<double> werte;
    // Stays at -1 until saat records a seed.
    double saatWert = -1;
    void saat(double w) override { saatWert = w; }
    double naechste() override
    {
        // Once the queued values run out, every call returns 0.5.
        if (werte.empty())
            return 0.5;
        const double w = werte.front();
        werte.pop_front();
        return w;
    }
};

// One message the queue took: note-on (velocity > 0), note-off (velocity 0), program change.
struct GesendeteNachricht {
    int zeit = 0;     // queue clock ms (offset applied)
    int status = 0;
    int d1 = 0;
    int d2 = 0;
    // Tag last passed to Message, attached to the next accepted note-on. It is 0 otherwise.
    int tag = 0;
};

// The queue rules of the MIDI layer (checks, active flag, offset, pending tag, silent note).
class FakeMidi : public SpielfeldMidi {
public:
    std::vector<GesendeteNachricht> nachrichten;
    QStringList aufrufe;
    bool aktiv = false;
    int offset = 0;
    // Latest queue time with offset applied, so a following pass can start after it.
    int ende = 0;
    int wartendeMeldung = 0;

    void midi_reset() override { aufrufe << "midi_reset"; aktiv = false; }
    void Midi_Ton_Schlange_Reset() override
    {
        aufrufe << "Reset";
        // While the queue is active, a reset appends rather than clearing: later times are shifted
        // by ende, so a pass queued at 0 lands after the previous one.
        if (aktiv) {
            offset = ende;
            return;
        }
        offset = 0;
        ende = 0;
        aktiv = true;
        nachrichten.clear();
        // The queue starts with a silent note-on at 30 ms on channel 0. Its velocity is 0, so
        // notenAn skips it.
        nachrichten.push_back({30, 0x90, 0, 0, 0});
    }
    void Midi_Sound_Schlange(int zeit, int sound, int kanal) override
    {
        // A program change with an out-of-range value is dropped. An accepted one activates the
        // queue, whereas notes need an active queue.
        if (kanal < 0 || kanal > 15 || sound < 0 || sound > 127)
            return;
        aktiv = true;
        ende = std::max(ende, zeit + offset);
        nachrichten.push_back({zeit + offset, 0xC0 + kanal, sound, 0, 0});
    }
    void Message(int tag) override { wartendeMeldung = tag; }
    void Midi_Ton_Schlange(int zeit, int ton, int laut, int endeZeit, int kanal) override
    {
        // A rejected note keeps the pending tag for the next note that is accepted.
        if (laut < 1 || laut > 127 || kanal < 0 || kanal > 15 || ton < 0 || ton > 127 || !aktiv)
            return;
        const int start = zeit + offset;
        const int stop = endeZeit + offset;
        ende = std::max(ende, stop);
        nachrichten.push_back({start, 0x90 + kanal, ton, laut, wartendeMeldung});
        wartendeMeldung = 0;
        // A note with zero or negative length gets no note-off.
        if (stop > start)
            nachrichten.push_back({stop, 0x90 + kanal, ton, 0, 0});
    }
    void Midiport_Zu() override { aufrufe << "Midiport_Zu"; aktiv = false; offset = 0; ende = 0; }
    void Midiport_Auf() override { aufrufe << "Midiport_Auf"; }
    // Immediate notes are only logged in aufrufe and never enter nachrichten.
    void MidiTonSofort(int ton, int laut, int, int kanal) override
    {
        aufrufe << QStringLiteral("MidiTonSofort %1 %2 %3").arg(ton).arg(laut).arg(kanal);
    }

    // Note-ons (velocity > 0) in queue order, optionally of one channel.
    std::vector<GesendeteNachricht> notenAn(int kanal = -1) const
    {
        // Keeps note-ons with velocity above 0. A kanal of 9, for example, selects status 0x99.
        std::vector<GesendeteNachricht> r;
        for (const auto& n : nachrichten)
            if ((n.status & 0xF0) == 0x90 && n.d2 > 0 && (kanal < 0 || (n.status & 0x0F) == kanal))
                r.push_back(n);
        return r;
    }
    // Messages that carried a tag, in queue order.
    std::vector<GesendeteNachricht> getaggt() const
    {
        std::vector<GesendeteNachricht> r;
        for (const auto& n : nachrichten)
            if (n.tag > 0)
                r.push_back(n);
        return r;
    }
};

class FakeZeitgeber : public SpielfeldZeitgeber {
public:
    bool laeuft = false;
    int ms = 0;
    std::function<void()> cb;
    void start(int m, std::function<void()> f) override { laeuft = true; ms = m; cb = std::move(f); }
    void stop() override { laeuft = false; }
    void ablaufen()
    {
        if (laeuft && cb) {
            // The flag is cleared before the callback runs, so the callback can restart the timer.
            // Each start fires at most once.
            laeuft = false;
            cb();
        }
    }
};

class FakeUmgebung : public SpielfeldUmgebung {
public:
    QTemporaryDir programm;
    QTemporaryDir netz;
    // Both section and key are lowercased on read and write, so lookups ignore case. A missing
    // entry reads as an empty string.
    QMap<QPair<QString, QString>, QString> ini;
    // Keyed by exercise file name and exercise number.
    std::map<std::pair<QString, int>, SpielDaten> spiele;
    std::map<int, TaktDaten> takte;
    int modus = 2;
    bool netzAn = false;

    FakeUmgebung();
    QString iniLesen(const QString& s, const QString& k) override { return ini.value({s.toLower(), k.toLower()}); }
    void iniSchreiben(const QString& s, const QString& k, const QString& w) override { ini[{s.toLower(), k.toLower()}] = w; }
    void setze(const QString& s, const QString& k, const QString& w) { iniSchreiben(s, k, w); }
    QString programmPfad() override { return programm.path() + "/"; }
    // Without netzAn the network folder is reported as an empty string.
    QString netzwerkOrdner() override { return netzAn ? netz.path() + "/" : QString(); }
    int programmModus() override { return modus; }
    void SpielLaden(SpielDaten& spiel, int n, const QString& datei) override;
    bool TaktLaden(TaktDaten& takt, int kennung) override
    {
        auto it = takte.find(kennung);
        if (it == takte.end())
            return false;
        takt = it->second;
        return true;
    }
    // Bar ids whose file is there but broken.
    std::set<int> kaputt;
    bool TaktDateiUnbrauchbar(int kennung) override { return kaputt.count(kennung) > 0; }
    QString spieleordner() override { return programm.path() + "/Spiele/"; }
    // A file counts as existing only if exercise 1 is registered under exactly that name.
    bool spielDateiExistiert(const QString& d) override { return spiele.count({d, 1}) > 0; }
    // Writes a file below the program folder (or the network folder), creating folders.
    void datei(const QString& relativ, const QByteArray& inhalt, bool imNetz = false);
};

// Bars and exercises for the tests.
TaktDaten viertelTakt(int kennung, int zaehler = 4, int nenner = 4, int zweiTakte = 0);
SpielTakt eintrag(const TaktDaten& takt, int tempo, int metronom, int mitspielen = 0,
                  const QString& muster = QString());
SpielDaten spielAus(const std::vector<SpielTakt>& eintraege, const QString& name = "Probe");

// The engine with all fakes, settings as the template ships them.
struct Prueffeld {
    FakeUhr uhr;
    FakeWanduhr wanduhr;
    FakeZufall zufall;
    FakeMidi midi;
    FakeUmgebung umgebung;
    PlatzhalterHauptfenster haupt;
    FakeZeitgeber einser;
    QStringList log;
    // Declared last so that it is destroyed first, before the fakes it points to. It is built in
    // the constructor body, after the settings are filled.
    std::unique_ptr<Spielfeld> feld;

    Prueffeld();
    // The same services for a second engine or a window.
    Spielfeld::Dienste dienste();
    // Five 4/4 bars at the given tempo and metronome code, as exercise 1 of "probe.vl1".
    void fuenfTakte(int tempo = 120, int metronom = 2, int mitspielen = 0, const QString& muster = QString());
    // True if any log line contains teil as a substring.
    bool logEnthaelt(const QString& teil) const;
};
