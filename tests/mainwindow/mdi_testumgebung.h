/*
 * MdiTest builds a fresh main window for each test through neuesFenster, handing it the fixture's
 * MIDI object, a password callback and the two fakes through MdiDienste. SetUp has to run first:
 * it points the platform folders and the globals at the temporary directory, creates the settings
 * service and opens the MIDI ports. Tests then read the outcome from the fakes' call lists, the
 * password counters, the settings file via ini and the log file via zaehleLog. TearDown destroys
 * the window before the MIDI object and resets the globals that tests change.
 */
#pragma once
// Surroundings of the main window tests: a temporary program folder and settings file, the
// MIDI layer over the recording backend, a scripted password and recording fakes of the
// classroom network window and the exercise field.
#include "core/apiclass.h"
#include "core/dienste.h"
#include "core/pfade.h"
#include "core/programmmodus.h"
#include "core/protokoll.h"
#include "mainwindow/mdi.h"
#include "mainwindow/nachbarn.h"
#include "mainwindow/uebungsfeldzugang.h"
#include "midi/midiclaas.h"
#include "platform/midi/recordingmidisystem.h"
#include "platform/paths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

// Each overridden call appends one word to aufrufe, optionally with its argument. endeOk lets a
// test script the answer of EndeOK, and ArbeiteAls always answers 0.
struct NetzKomFake : NetzKomDienst {
    // The event callback is only kept in m_an; it is never invoked here.
    void binden(AnEreignis an) override { aufrufe << "binden"; m_an = std::move(an); }
    int ArbeiteAls() const override { return 0; }
    bool EndeOK() const override { return endeOk; }
    void LaeuftIn(const QString& k) override { aufrufe << "LaeuftIn " + k; }
    void SendeVon(const QString& t, const QString& n) override { aufrufe << "SendeVon " + t + "=" + n; }
    void zeigen() override { aufrufe << "zeigen"; }
    void verstecken() override { aufrufe << "verstecken"; }
    void entladen() override { aufrufe << "entladen"; }
    bool endeOk = true;
    QStringList aufrufe;
    AnEreignis m_an;
};

// Forwarded MIDI and end notifications become text lines, so tests can compare the whole sequence
// at once; the MidiZeit argument is dropped.
struct FeldFake : UebungsfeldZugang {
    void MidiSchuss(int kanal, int note, int velocity, MidiZeit) override
    {
        aufrufe << QStringLiteral("MidiSchuss %1 %2 %3").arg(kanal).arg(note).arg(velocity);
    }
    void Message(int tag, MidiZeit) override { aufrufe << QStringLiteral("Message %1").arg(tag); }
    void cmdExit_Click() override { aufrufe << "cmdExit_Click"; }
    void programmEndet() override { aufrufe << "programmEndet"; }
    QStringList aufrufe;
};

class MdiTest : public ::testing::Test {
protected:
    // The folders are set before ApiClass is created, so the settings file lands in the temporary
    // cfg folder. The ports are opened at the end, so each test starts with OutOpen true.
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        programm = tmp.path() + QStringLiteral("/prog/");
        einstellungen = tmp.path() + QStringLiteral("/cfg/");
        QDir().mkpath(programm);
        QDir().mkpath(einstellungen);
        platform::setProgramFolder(programm);
        platform::setSettingsFolder(einstellungen);
        ProgrammPfad = programm;
        ProtokollStufe = 0;
        // Mode 2 is the default for every test; tests that switch to 3 rely on TearDown to put it
        // back.
        ProgrammModus = 2;
        ProgrammStart = true;
        api = std::make_unique<ApiClass>();
        setApiDienst(api.get());
        system = std::make_unique<platform::midi::RecordingMidiSystem>(QStringList{}, QStringList{});
        // Messages reported by the MIDI layer through this callback are ignored.
        midi = std::make_unique<MidiClaas>(*system, [](const QString&, int) {});
        midi->Midiport_Auf();
    }

    void TearDown() override
    {
        // The window is destroyed first because it holds the raw MIDI pointer from d.midi.
        fenster.reset();
        midi.reset();
        setApiDienst(nullptr);
        platform::setProgramFolder(QString());
        platform::setSettingsFolder(QString());
        ProgrammModus = 2;
        ProgrammStart = false;
    }

    // Each call replaces the previous window. Passing laden = false skips loading so a test can
    // see the state before it. The password callback counts its calls and records whether the
    // output port was open at that moment, then returns passwortRichtig.
    mdi& neuesFenster(bool laden = true)
    {
        MdiDienste d;
        d.midi = midi.get();
        d.passwortOk = [this] {
            ++passwortFragen;
            portsOffenBeiFrage = midi->OutOpen();
            return passwortRichtig;
        };
        d.netzkom = &netz;
        d.uebungsfeld = &feld;
        fenster = std::make_unique<mdi>(d);
        if (laden)
            fenster->laden();
        QCoreApplication::processEvents();
        return *fenster;
    }

    // If the log file is missing, the result is an empty list. Lines are read as Latin-1 and
    // trimmed, so a trailing carriage return does not stop a suffix match.
    static QStringList logZeilen()
    {
        QFile f(protokoll::datei());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList z;
        for (const QByteArray& l : f.readAll().split('\n'))
            z << QString::fromLatin1(l).trimmed();
        return z;
    }
    // Counts lines by their ending; for example, ":ENDE:" once per program end.
    static int zaehleLog(const QString& endung)
    {
        int n = 0;
        for (const QString& z : logZeilen())
            if (z.endsWith(endung))
                ++n;
        return n;
    }
    // The empty first argument is passed straight to ApiClass for both reading and writing.
    QString ini(const QString& sektion, const QString& schluessel)
    {
        return api->IniLesen(QString(), sektion, schluessel);
    }
    void iniSchreiben(const QString& sektion, const QString& schluessel, const QString& wert)
    {
        api->IniSchreiben(QString(), sektion, schluessel, wert);
    }

    QTemporaryDir tmp;
    QString programm;
    QString einstellungen;
    std::unique_ptr<ApiClass> api;
    std::unique_ptr<platform::midi::RecordingMidiSystem> system;
    std::unique_ptr<MidiClaas> midi;
    NetzKomFake netz;
    FeldFake feld;
    bool passwortRichtig = true;
    int passwortFragen = 0;
    // Starts true, so a false value only appears after a password question found the ports closed.
    bool portsOffenBeiFrage = true;
    std::unique_ptr<mdi> fenster;
};
