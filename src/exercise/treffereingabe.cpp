#include "exercise/treffereingabe.h"

#include "exercise/tastencodes.h"
#include "exercise/zeitmodell.h"
#include "platform/vb.h"

#include <algorithm>

Treffereingabe::Treffereingabe(TrefferZiel& ziel)
    : m_ziel(ziel)
{
}

int Treffereingabe::trefferTick(int64_t zeitMs) const
{
    return zeitmodell::trefferTick(zeitMs, m_ziel.taktbeginn(), m_ziel.zeitFehler(), m_ziel.msProTick());
}

bool Treffereingabe::tastenModus() const
{
    const int m = m_ziel.modus();
    return m == 1 || m == 3;
}

void Treffereingabe::echoAus(int note)
{
    m_ziel.MidiTonSofort(note, 0, 0, kEchoKanal);
}

int Treffereingabe::klingendeEchos() const
{
    int n = 0;
    for (int e : m_tastenEcho)
        n += e != 0;
    for (bool b : m_midiEcho)
        n += b;
    return n;
}

void Treffereingabe::Form_KeyDown(int tastencode, int64_t zeitMs)
{
    if (!tastenModus())
        return;
    // The same key again without a release: the keyboard repeats it.
    if (tastencode == GedrueckteTaste)
        return;
    GedrueckteTaste = tastencode;
    if (tastencode == tastencodes::kLeertaste)
        tastencode = tastencodes::kLeertasteWeiter;
    if (!m_ziel.spielLaeuft())
        return;
    if (m_ziel.tastaturTonAn()) {
        const int note = tastencodes::EchoNote(tastencode);
        const size_t k = size_t(std::clamp(tastencode, 0, 255));
        // A key whose echo still sounds (its release was lost) is ended before it sounds again.
        if (m_tastenEcho[k] != 0)
            echoAus(m_tastenEcho[k]);
        m_ziel.MidiTonSofort(note, 80, 300, kEchoKanal);
        m_tastenEcho[k] = note;
    }
    const int64_t beginn = m_ziel.taktbeginn();
    const double msProTick = m_ziel.msProTick();
    const double differenz = double(zeitMs - beginn - m_ziel.zeitFehler());
    m_ziel.protokoll(QStringLiteral("MZ:") + QLatin1Char(' ') + platform::strNumber(double(zeitMs))
                         + QLatin1Char(' ') + platform::strNumber(double(beginn)) + QLatin1Char(' ')
                         + platform::strNumber(msProTick) + QLatin1Char(' ') + platform::strNumber(differenz)
                         + QLatin1Char(' ') + platform::strNumber(msProTick),
                     0);
    m_ziel.SchussEintragen(trefferTick(zeitMs), zeitMs);
}

void Treffereingabe::Form_KeyUp(int tastencode, int64_t zeitMs)
{
    // A release always clears the repeat guard and ends the key's echo, in every mode: a key
    // held through a mode change must neither block its next press nor keep sounding.
    if (tastencode == GedrueckteTaste)
        GedrueckteTaste = 0;
    if (tastencode == tastencodes::kLeertaste)
        tastencode = tastencodes::kLeertasteWeiter;
    const size_t k = size_t(std::clamp(tastencode, 0, 255));
    if (m_tastenEcho[k] != 0) {
        echoAus(m_tastenEcho[k]);
        m_tastenEcho[k] = 0;
    }
    if (!tastenModus() || !m_ziel.spielLaeuft())
        return;
    if (m_ziel.mitLaenge())
        m_ziel.HalteNoteZeichnen(trefferTick(zeitMs));
}

void Treffereingabe::KeyPress(int64_t zeitMs)
{
    if (m_ziel.modus() == 1 && m_ziel.spielLaeuft() && m_ziel.mitLaenge())
        m_ziel.HalteNoteZeichnen(trefferTick(zeitMs));
}

void Treffereingabe::taste(int tastencode, bool gedrueckt, bool wiederholt, int64_t zeitMs)
{
    if (wiederholt) {
        // Auto-repeat arrives as press and release pairs: only the presses count, and only
        // for the held-note bar.
        if (gedrueckt)
            KeyPress(zeitMs);
        return;
    }
    if (gedrueckt)
        Form_KeyDown(tastencode, zeitMs);
    else
        Form_KeyUp(tastencode, zeitMs);
}

void Treffereingabe::MidiSchuss(int /*kanal*/, int note, int laut, int64_t zeitMs)
{
    if (note < 0 || note > 127)
        return;
    // The echo of a released note always ends, also after playback stopped.
    if (laut <= 0 && m_midiEcho[size_t(note)]) {
        echoAus(note);
        m_midiEcho[size_t(note)] = false;
    }
    if (!m_ziel.spielLaeuft())
        return;
    const int modus = m_ziel.modus();
    if (modus == 5) {
        m_ziel.veloNote(note, laut, zeitMs);
        return;
    }
    if (modus < 1 || modus > 4)
        return;
    if (m_ziel.tastaturTonAn() && laut > 0) {
        m_ziel.MidiTonSofort(note, std::min(laut, 127), 300, kEchoKanal);
        m_midiEcho[size_t(note)] = true;
    }
    if (laut > 0) {
        // The bar of a held note grows while it is held.
        if (m_ziel.mitLaenge())
            m_ziel.balkenTimer(50);
        m_ziel.SchussEintragen(trefferTick(zeitMs), zeitMs);
    } else if (m_ziel.mitLaenge()) {
        m_ziel.balkenTimer(0);
        m_ziel.HalteNoteZeichnen(trefferTick(zeitMs));
    }
}

void Treffereingabe::Ts_AudioTon(int /*note*/, int laut, int64_t zeitMs)
{
    if (laut > 0)
        Form_KeyDown(tastencodes::kMikrofon, zeitMs);
    else
        Form_KeyUp(tastencodes::kMikrofon, zeitMs);
}

void Treffereingabe::BalkenTimerTick(int64_t zeitMs)
{
    const int modus = m_ziel.modus();
    if (modus == 1) {
        if (m_ziel.spielLaeuft() && m_ziel.mitLaenge())
            m_ziel.HalteNoteZeichnen(trefferTick(zeitMs));
    } else if (modus == 5) {
        m_ziel.veloTimer();
    }
}

void Treffereingabe::allesLoslassen()
{
    for (int& e : m_tastenEcho) {
        if (e != 0)
            echoAus(e);
        e = 0;
    }
    for (size_t n = 0; n < m_midiEcho.size(); ++n) {
        if (m_midiEcho[n])
            echoAus(int(n));
        m_midiEcho[n] = false;
    }
    GedrueckteTaste = 0;
    m_ziel.balkenTimer(0);
}
