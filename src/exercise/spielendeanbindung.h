#pragma once
// What the exercise field window plugs in after the scoring: the bar sequence with its booking,
// the automatic exercises and the end window with the certificate hand-over. The end window is
// made on first use and only hidden afterwards, so loaded frames and tunes are reused.
#include "exercise/spielende.h"
#include "exercise/taktfolgestufen.h"
#include "exercise/urkundeschnittstelle.h"

#include <memory>

class SpielfeldMidi;
class SpielfeldZufall;

class SpielendeAnbindung {
public:
    // umfeld nullptr: the program's own settings, clock and log.
    SpielendeAnbindung(SpielfeldZufall& zufall, SpielfeldMidi& midi, SpielendeUmfeld* umfeld = nullptr);
    ~SpielendeAnbindung();

    TaktfolgeStufen& stufen() { return m_stufen; }
    Spielende& spielende();
    bool spielendeVorhanden() const { return m_spielende != nullptr; }
    // The real certificate dialog, once the results window offers it.
    void setUrkunde(UrkundeDialog& urkunde);

private:
    SpielfeldMidi& m_midi;
    std::unique_ptr<SpielendeUmfeld> m_eigenesUmfeld;
    SpielendeUmfeld* m_umfeld;
    PlatzhalterUrkunde m_platzhalter;
    UrkundeDialog* m_urkunde;
    TaktfolgeStufen m_stufen;
    std::unique_ptr<Spielende> m_spielende;
};
