/*
 * Sends each toolbar index (0 to 23) and each general menu command either to the main window or to
 * the child window that m_fenster names at the moment of the command. ToolButton_Click flips the
 * latching buttons 8 and 9 and then dispatches through befehl; nachUmschalten dispatches without
 * that flip. Each routed command asks m_fenster again, so one index can reach different windows as
 * the active number changes. The chooser paths close the MIDI ports around spielwahl and reopen
 * them before they look at the result.
 */
#include "mainwindow/befehlsrouter.h"

Befehlsrouter::Befehlsrouter(BefehlsZiele ziele, std::function<int()> aktivesFenster)
    : m_z(ziele), m_fenster(std::move(aktivesFenster))
{
}

void Befehlsrouter::ToolButton_Click(int index)
{
    // Indexes out of range return before any button is flipped, so a stray index changes no state.
    if (index < 0 || index > 23)
        return;
    // The latching buttons change state in every window, even where the command does nothing.
    if (index == 8 || index == 9)
        m_z.hauptfenster->setKnopfStatus(index, 1 - m_z.hauptfenster->knopfStatus(index));
    befehl(index);
}

// The toolbar control has already flipped 8 or 9, and flipping them again would undo the click.
// Every other index takes the full path through ToolButton_Click, including its range check.
void Befehlsrouter::nachUmschalten(int index)
{
    if (index == 8 || index == 9)
        befehl(index);
    else
        ToolButton_Click(index);
}

// Indexes with no case do nothing. Commands 1 and 2 set play mode 3 or 2 first and only then start
// the last exercise.
void Befehlsrouter::befehl(int index)
{
    WerkzeugleisteZiel& h = *m_z.hauptfenster;
    switch (index) {
    case 0: SchliessenBefehl(); break;
    case 1:
        h.SpielmodusSetzen(3);
        h.LetztesSpielStarten();
        break;
    case 2:
        h.SpielmodusSetzen(2);
        h.LetztesSpielStarten();
        break;
    case 3: h.weitererBefehl(QStringLiteral("drummer")); break;
    case 4: SpeichernBefehl(); break;
    case 5: StartBefehl(); break;
    case 6: StopBefehl(); break;
    case 7: WeiterBefehl(); break;
    case 8: HoerenBefehl(); break;
    case 9: MetronomBefehl(); break;
    case 10: Load_Click(); break;
    case 11: HinzufuegenBefehl(); break;
    case 12: NeuBefehl(); break;
    case 13: h.weitererBefehl(QStringLiteral("cloose")); break;
    case 14: h.weitererBefehl(QStringLiteral("MidiPauseUmschalten")); break;
    case 15: h.weitererBefehl(QStringLiteral("TaktEditorOeffnen")); break;
    case 16: h.weitererBefehl(QStringLiteral("LektionErstellen")); break;
    case 17: h.weitererBefehl(QStringLiteral("param_anders")); break;
    case 18: h.weitererBefehl(QStringLiteral("hilfe")); break;
    case 19: h.weitererBefehl(QStringLiteral("highscore")); break;
    case 20: NotenBefehl(); break;
    // Buttons 21, 22 and 23 pass 2, 3 and 1: the art does not follow the index order.
    case 21: m_z.spielform->ShowAsVelo(2); break;
    case 22: m_z.spielform->ShowAsVelo(3); break;
    case 23: m_z.spielform->ShowAsVelo(1); break;
    default: break;
    }
}

// 0 and 99 end the program through the main window. 2, 7 and 9 leave through the exercise field's
// exit. 4 and 5 both unload the composer. Any other number does nothing.
void Befehlsrouter::SchliessenBefehl()
{
    switch (m_fenster()) {
    case 0:
    case 99: m_z.hauptfenster->hauptfensterEntladen(); break;
    case 1: m_z.drumEditor->entladen(); break;
    case 2:
    case 7:
    case 9: m_z.spielform->cmdExit_Click(); break;
    case 3: m_z.takthersteller->entladen(); break;
    case 4:
    case 5: m_z.taktsortierer->entladen(); break;
    case 6: m_z.notenPreview->entladen(); break;
    case 8: m_z.highscore->entladen(); break;
    default: break;
    }
}

// This is the fallback of the save command: the chooser for collections and single exercises (art
// 3) with preview, shown while the ports are closed. The chosen name is dropped.
void Befehlsrouter::waehlerOhneErgebnis()
{
    // The chooser's own confirmation already opens the chosen file.
    m_z.hauptfenster->Midiport_Zu();
    m_z.hauptfenster->spielwahl(3, true);
    m_z.hauptfenster->Midiport_Auf();
}

// Uses the same chooser as waehlerOhneErgebnis, but passes its result to JetztWirklichLaden before
// the ports reopen.
void Befehlsrouter::waehlerDannOeffnen()
{
    m_z.hauptfenster->Midiport_Zu();
    const QString name = m_z.hauptfenster->spielwahl(3, true);
    // Also after a cancel: an empty name only refreshes the library.
    m_z.hauptfenster->JetztWirklichLaden(name);
    m_z.hauptfenster->Midiport_Auf();
}

// Windows without a save of their own (0, 2, 6 to 9, 99) get the chooser instead.
void Befehlsrouter::SpeichernBefehl()
{
    switch (m_fenster()) {
    case 1: m_z.drumEditor->Save_Click(); break;
    case 3: m_z.takthersteller->CmdSpeichern_Click(); break;
    case 4: m_z.taktsortierer->speichern_Click(); break;
    case 5: m_z.taktsortierer->SammlungSave_Click(); break;
    default: waehlerOhneErgebnis(); break;
    }
}

// Whatever the window, stop (6) is enabled and start (5) disabled afterwards. Listen (8) is
// enabled only for window 2.
void Befehlsrouter::StartBefehl()
{
    switch (m_fenster()) {
    case 1: m_z.drumEditor->Test_Click(); break;
    case 2:
        m_z.spielform->startknopf_Click();
        m_z.hauptfenster->knopfFreigeben(8, true);
        break;
    default: break;
    }
    m_z.hauptfenster->knopfFreigeben(6, true);
    m_z.hauptfenster->knopfFreigeben(5, false);
}

// This mirrors StartBefehl. The buttons are reset before routing, so they return to the
// start-ready state even when no window takes the stop. Window 9 treats stop as its exit.
void Befehlsrouter::StopBefehl()
{
    m_z.hauptfenster->knopfFreigeben(5, true);
    m_z.hauptfenster->knopfFreigeben(6, false);
    m_z.hauptfenster->knopfFreigeben(8, false);
    switch (m_fenster()) {
    case 1: m_z.drumEditor->stop_Click(); break;
    case 2: m_z.spielform->stopknopf_Click(); break;
    case 9: m_z.spielform->cmdExit_Click(); break;
    default: break;
    }
}

// Only window 2 has a next-bar command; anywhere else this does nothing.
void Befehlsrouter::WeiterBefehl()
{
    if (m_fenster() == 2)
        m_z.spielform->Testen_Click();
}

void Befehlsrouter::HoerenBefehl()
{
    if (m_fenster() == 2)
        m_z.spielform->hoeren_Click();
}

// Window 7 shares the exercise field's metronome with window 2. For button 9 the latch has already
// been flipped before this runs.
void Befehlsrouter::MetronomBefehl()
{
    switch (m_fenster()) {
    case 1: m_z.drumEditor->MetroAn_Click(); break;
    case 2:
    case 7: m_z.spielform->MetroKlick(); break;
    default: break;
    }
}

void Befehlsrouter::HinzufuegenBefehl()
{
    switch (m_fenster()) {
    case 4: m_z.taktsortierer->einfuegen_Click(); break;
    case 5: m_z.taktsortierer->cmdAdd_Click(); break;
    default: break;
    }
}

// Each window has its own "new" action; in the drum editor it is GridChange with -1.
void Befehlsrouter::NeuBefehl()
{
    switch (m_fenster()) {
    case 1: m_z.drumEditor->GridChange(-1); break;
    case 3: m_z.takthersteller->reset_Click(); break;
    case 4: m_z.taktsortierer->Muell_Click(); break;
    case 5: m_z.taktsortierer->BiblioMuell(); break;
    default: break;
    }
}

// Shows the notation window whatever the active window number.
void Befehlsrouter::NotenBefehl()
{
    m_z.notenPreview->zeigen();
}

// 4 and 5 reuse Load_Click, which branches on the window number again: 4 takes the single-exercise
// chooser and 5 the composer's own load.
void Befehlsrouter::SpieleWechseln()
{
    switch (m_fenster()) {
    case 1: m_z.drumEditor->RhythmChange(); break;
    case 4:
    case 5: Load_Click(); break;
    default: waehlerDannOeffnen(); break;
    }
}

// Case 3 opens the bar picker first and passes its id (0 after a cancel) to the bar editor's load.
// Cases 4 and 6 use art 1 and reload only when a name came back; 6 then redraws from 0 and sets
// the caption to the current exercise file. The default drops the chooser's result.
void Befehlsrouter::Load_Click()
{
    WerkzeugleisteZiel& h = *m_z.hauptfenster;
    switch (m_fenster()) {
    case 1: m_z.drumEditor->RhythmChange(); break;
    case 3: m_z.takthersteller->CmdLaden_Click(m_z.taktsortierer->ShowAsDir()); break;
    case 4: {
        h.Midiport_Zu();
        const QString name = h.spielwahl(1, true);
        h.Midiport_Auf();
        if (!name.isEmpty())
            m_z.taktsortierer->Laden2();
        break;
    }
    case 5: m_z.taktsortierer->cmdLoad_Click(); break;
    case 6: {
        h.Midiport_Zu();
        const QString name = h.spielwahl(1, true);
        // The ports reopen after a cancel too, or they would stay closed.
        h.Midiport_Auf();
        if (!name.isEmpty()) {
            m_z.taktsortierer->Laden2();
            m_z.notenPreview->ScreenMalen(0);
            m_z.notenPreview->setCaption(h.AktSpielDatei());
        }
        break;
    }
    default:
        h.Midiport_Zu();
        h.spielwahl(3, true);
        h.Midiport_Auf();
        break;
    }
}

// Case 6 takes the composer's label up to the first '.', or the whole label trimmed when it has no
// dot. For example, 'Walzer.vl1' gives 'Walzer'.
void Befehlsrouter::LadenMenue()
{
    switch (m_fenster()) {
    case 1: m_z.drumEditor->Load_Click(); break;
    case 3: m_z.takthersteller->CmdLaden_Click(m_z.taktsortierer->ShowAsDir()); break;
    case 6: {
        m_z.notenPreview->ScreenMalen(0);
        const QString name = m_z.taktsortierer->lblSpielname();
        const int punkt = name.indexOf(QLatin1Char('.'));
        m_z.notenPreview->setCaption(punkt >= 0 ? name.left(punkt) : name.trimmed());
        break;
    }
    default: m_z.hauptfenster->SpielDateiOeffnen(); break;
    }
}
