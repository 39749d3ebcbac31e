#include "exercise/taktfolgestufen.h"

#include "exercise/spielfeld.h"

#include <cmath>

TaktfolgeStufen::TaktfolgeStufen(SpielfeldZufall& zufall, SpielfeldStufen* weiter)
    : m_weiter(weiter ? weiter : &m_standard)
    , m_folge(zufall, [this](const QString& text, int wichtigkeit) {
        if (m_feld)
            m_feld->protokoll(text, wichtigkeit);
    })
{
}

namespace {
// The sequence writes into the log of the field it serves, for the length of one call.
class FeldImDienst {
public:
    FeldImDienst(Spielfeld*& platz, Spielfeld& feld) : m_platz(platz), m_vorher(platz) { m_platz = &feld; }
    ~FeldImDienst() { m_platz = m_vorher; }
    FeldImDienst(const FeldImDienst&) = delete;
    FeldImDienst& operator=(const FeldImDienst&) = delete;

private:
    Spielfeld*& m_platz;
    Spielfeld* m_vorher;
};
} // namespace

int TaktfolgeStufen::Spielerqualitaet(const Spielfeld& feld)
{
    if (feld.AnzahlRunden <= 0)
        return 0;
    return int(std::floor(feld.ErgebnisSumme / feld.AnzahlRunden * 100.0));
}

int TaktfolgeStufen::NaechsterTakt(Spielfeld& feld, int init)
{
    const FeldImDienst dienst(m_feld, feld);
    if (init == -1) {
        // A new exercise never inherits the results of one that ended without writing them.
        m_folge.TaktErgebnisseLeeren();
        return m_folge.NaechsterTakt(feld.AktSpiel, feld.AktTakt, -1);
    }
    if (feld.AktSpiel.Taktanzahl == 0) {
        // No exercise yet: the level of the main window's current exercise file.
        feld.umgebung().SpielLaden(feld.AktSpiel, feld.Spielstufe, feld.hauptfenster().AktSpielDatei());
        feld.AktSpiel.Taktanzahl = feld.AktSpiel.TaktanzahlZaehlen();
        feld.anzeige().titelSetzen(feld.AktSpiel.name());
        m_folge.SpielZufallVorbereiten(feld.AktSpiel);
    }
    return m_folge.NaechsterTakt(feld.AktSpiel, feld.AktTakt, 0);
}

void TaktfolgeStufen::spielzufallNachbereiten(Spielfeld& feld)
{
    const FeldImDienst dienst(m_feld, feld);
    // The field keeps the statistics (the start of an exercise clears them there).
    m_folge.ErgebnisSumme = feld.ErgebnisSumme;
    m_folge.AnzahlRunden = feld.AnzahlRunden;
    m_folge.spielzufallNachbereiten(feld.AktTakt, Spielfeld::boxZahl(feld.Punkte),
                                    Spielfeld::boxZahl(feld.Summenfenster));
    feld.ErgebnisSumme = m_folge.ErgebnisSumme;
    feld.AnzahlRunden = m_folge.AnzahlRunden;
}

void TaktfolgeStufen::AutomatikSpieleSchreiben(Spielfeld& feld)
{
    ::AutomatikSpieleSchreiben(feld.AktSpiel, m_folge, feld.umgebung().spieleordner(), m_schreiber,
                               [&feld](const QString& text, int wichtigkeit) { feld.protokoll(text, wichtigkeit); });
}

void TaktfolgeStufen::SpielendeZeigen(Spielfeld& feld)
{
    const int q = Spielerqualitaet(feld);
    if (m_ende)
        m_ende(q, feld.AnzahlRunden, feld.GesamtpunktZahl());
    else
        feld.protokoll(QStringLiteral("Spielende ohne Fenster: Qualität %1 Runden %2 Punkte %3")
                           .arg(q)
                           .arg(feld.AnzahlRunden)
                           .arg(feld.GesamtpunktZahl()),
                       0);
}
