#pragma once
// The bar sequence, the automatic exercises and the end window as stages of the exercise field:
// the field calls them at its fixed points (next bar, booking, end of a normal exercise). Every
// other stage is passed on to `weiter` (the stand-ins when none).
#include "exercise/automatikspiele.h"
#include "exercise/spielfeldschnittstellen.h"
#include "exercise/taktfolge.h"

#include <functional>

class TaktfolgeStufen : public SpielfeldStufen {
public:
    // The end window: quality Q, bars R, points P of the exercise that ended.
    using Ende = std::function<void(int qualitaet, int runden, int punkte)>;

    explicit TaktfolgeStufen(SpielfeldZufall& zufall, SpielfeldStufen* weiter = nullptr);

    Taktfolge& folge() { return m_folge; }
    void setWeiter(SpielfeldStufen* weiter) { m_weiter = weiter ? weiter : &m_standard; }
    void setEnde(Ende ende) { m_ende = std::move(ende); }
    // Writes the automatic exercises (empty: SpielSpeichern).
    void setSchreiber(automatikspiele::Schreiber schreiber) { m_schreiber = std::move(schreiber); }

    // `Spielerqualität` of the field's booked bars.
    static int Spielerqualitaet(const Spielfeld& feld);

    int NaechsterTakt(Spielfeld& feld, int init) override;
    void spielzufallNachbereiten(Spielfeld& feld) override;
    void AutomatikSpieleSchreiben(Spielfeld& feld) override;
    void SpielendeZeigen(Spielfeld& feld) override;

    void RundeVergessen(Spielfeld& feld) override { m_weiter->RundeVergessen(feld); }
    void taktGeladen(Spielfeld& feld) override { m_weiter->taktGeladen(feld); }
    void punkteNeuerTakt(Spielfeld& feld) override { m_weiter->punkteNeuerTakt(feld); }
    bool sondertaktWaehlen(Spielfeld& feld) override { return m_weiter->sondertaktWaehlen(feld); }
    void VierTakteAufgabe(Spielfeld& feld) override { m_weiter->VierTakteAufgabe(feld); }
    void zeitbalkenAbgelaufen(Spielfeld& feld) override { m_weiter->zeitbalkenAbgelaufen(feld); }
    void justierungZurueck(Spielfeld& feld, int fehler) override { m_weiter->justierungZurueck(feld, fehler); }

private:
    SpielfeldStufen m_standard;
    SpielfeldStufen* m_weiter;
    Spielfeld* m_feld = nullptr;  // the field being served (its log takes the sequence's lines)
    Taktfolge m_folge;
    Ende m_ende;
    automatikspiele::Schreiber m_schreiber;
};
