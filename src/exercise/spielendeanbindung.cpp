/*
 * Connects the bar-sequence levels to the end window: a missing environment is replaced by an
 * owned one, and spielende() builds the end window on its first call from the current environment,
 * MIDI and certificate dialog.
 */
#include "exercise/spielendeanbindung.h"

SpielendeAnbindung::SpielendeAnbindung(SpielfeldZufall& zufall, SpielfeldMidi& midi, SpielendeUmfeld* umfeld)
    : m_midi(midi)
    , m_platzhalter([this](const QString& text, int wichtigkeit) { m_umfeld->protokoll(text, wichtigkeit); })
    , m_urkunde(&m_platzhalter)
    , m_stufen(zufall)
{
    if (!umfeld) {
        m_eigenesUmfeld = std::make_unique<KernSpielendeUmfeld>();
        umfeld = m_eigenesUmfeld.get();
    }
    // The placeholder's log lambda reads m_umfeld when it is called, so it works only after this
    // assignment.
    m_umfeld = umfeld;
    m_stufen.setEnde([this](int qualitaet, int runden, int punkte) { spielende().ShowEnde(qualitaet, runden, punkte); });
}

SpielendeAnbindung::~SpielendeAnbindung() = default;

Spielende& SpielendeAnbindung::spielende()
{
    if (!m_spielende)
        m_spielende = std::make_unique<Spielende>(*m_umfeld, m_midi, *m_urkunde);
    return *m_spielende;
}

void SpielendeAnbindung::setUrkunde(UrkundeDialog& urkunde)
{
    m_urkunde = &urkunde;
    if (m_spielende)
        m_spielende->setUrkunde(urkunde);
}
