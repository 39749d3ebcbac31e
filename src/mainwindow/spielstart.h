#pragma once
// Starting exercises (the start command, the level items, the automatic exercises and the
// velocity trainer entries of the start menu), making a file current (JetztWirklichLaden) and
// the program's open dialog, which also fetches an exercise from any other folder into the
// exercises folder. Dialogs and notices are reached through functions so all of it runs in tests.
#include "mainwindow/aktuelleauswahl.h"
#include "mainwindow/befehlsrouter.h"

#include <QString>

#include <functional>

struct SpielstartUmgebung {
    AktuelleAuswahl* auswahl = nullptr;
    SpielformBefehle* spielform = nullptr;
    // The play mode: 3 play back the bars, otherwise recognise the bar.
    std::function<int()> spielmodus;
    // Classroom role of this station (1 or 2: pupil in a class) and a message to the teacher.
    std::function<int()> arbeiteAls;
    std::function<void(const QString& typ, const QString& nachricht)> sendeVon;
    // Input box: the answer, "" after Cancel.
    std::function<QString(const QString& prompt, const QString& titel)> nameFragen;
    // Caption of a menu by control name ("s1(3)", "s11(14)").
    std::function<QString(const QString& menue)> menueText;
    // The exercises folder with a trailing '/'.
    std::function<QString()> spieleordner;
    // Open dialog: the chosen path, "" after Cancel.
    std::function<QString()> dateiDialog;
    // Yes/No question: true for Yes.
    std::function<bool(const QString& text, const QString& titel)> jaNein;
    std::function<void(const QString& titel, const QString& text, int symbol, double sekunden)> kurzbox;
    std::function<void()> portsZu;
    std::function<void()> portsAuf;
    std::function<void()> nachrichten;
    std::function<void()> biboAktuell;
    std::function<void(const QString& text)> protokoll;
};

class Spielstart {
public:
    explicit Spielstart(SpielstartUmgebung umgebung);

    // The start as last time: an automatic repeat or error exercise as the current one starts
    // the last ordinary exercise instead.
    void LetztesSpielStarten();
    // The current exercise in the current play mode (asks a pupil in a class for the name).
    void SpielStarten();
    // A command of the start menu by control name; false when the name is not one of them.
    bool startMenue(const QString& name);
    // Makes a file current by its extension: VL1 the exercise, VLL the collection.
    void JetztWirklichLaden(const QString& name);
    // The open dialog.
    void SpielDateiOeffnen();

    // Copies quelle over ziel through a temporary file in ziel's folder: the old ziel stays
    // intact until the copy is complete. False (with a reason) when nothing was replaced.
    static bool ersetzenDurchKopie(const QString& quelle, const QString& ziel, QString* fehler = nullptr);

    // Name of a file of the exercises folder as it lies on disk (any letter case); the name
    // itself when there is none.
    QString dateiAufPlatte(const QString& name) const;

private:
    void automatikStarten(const QString& name);
    void log(const QString& text) const;

    SpielstartUmgebung m_u;
};
