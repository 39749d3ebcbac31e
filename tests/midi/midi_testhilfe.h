#pragma once
// Shared set-up of the MIDI layer tests: a recording system, a captured log and a layer whose
// queue runs on a manual clock.
#include "midi/midiclaas.h"
#include "platform/midi/midioutput.h"
#include "platform/midi/recordingmidisystem.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

struct LogZeile {
    QString text;
    int wichtigkeit;
};

struct MidiAufbau {
    explicit MidiAufbau(const QStringList& outs = {}, const QStringList& ins = {})
        : system(outs, ins)
    {
        midi = std::make_unique<MidiClaas>(system, [this](const QString& t, int w) {
            log.push_back({t, w});
        });
        midi->outputControl().setManualClock(true);
    }

    bool hatLog(const QString& text) const
    {
        return std::any_of(log.begin(), log.end(), [&](const LogZeile& z) { return z.text == text; });
    }
    // The lines of importance 0 only.
    QStringList hauptLog() const
    {
        QStringList l;
        for (const LogZeile& z : log)
            if (z.wichtigkeit == 0)
                l << z.text;
        return l;
    }
    int zaehle(platform::midi::MidiZugriff z) const
    {
        const auto v = system.zugriffe();
        return int(std::count(v.begin(), v.end(), z));
    }
    static void nachrichten()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    platform::midi::RecordingMidiSystem system;
    std::vector<LogZeile> log;
    std::unique_ptr<MidiClaas> midi;
};

// A message box that answers at once and notes the port states it saw.
struct ZeugenBox : MidiMsgBoxAnzeige {
    explicit ZeugenBox(MidiClaas& m, int antwort) : midi(m), antwort(antwort) {}
    int zeigen(const QString& text, int flags, const QString& title) override
    {
        gezeigt.push_back({text, title});
        flagsGesehen = flags;
        inOffenWaehrend = midi.InOpen();
        outOffenWaehrend = midi.OutOpen();
        return antwort;
    }
    MidiClaas& midi;
    int antwort;
    int flagsGesehen = -1;
    bool inOffenWaehrend = true;
    bool outOffenWaehrend = true;
    std::vector<std::pair<QString, QString>> gezeigt;
};
