/*
 * Turns the bar results of a finished exercise into two follow-up exercises and writes them.
 * saetzeBauen copies the bars in booking order into the repeat record. It then fills the error
 * record by repeatedly choosing the lowest untaken percentage. AutomatikSpieleSchreiben skips
 * automatic exercises and runs of fewer than five bars. Otherwise it writes both records through
 * the given writer or SpielSpeichern. At the end it clears the sequence's results whatever
 * happened.
 */
#include "exercise/automatikspiele.h"

#include "core/spieldateien.h"
#include "core/spieldaten.h"

#include <memory>

namespace automatikspiele {

bool istAutomatikSpiel(const SpielDaten& spiel)
{
    const QString name = spiel.name().trimmed().toUpper();
    return name == QLatin1String("REPEAT") || name == QLatin1String("FEHLER");
}

namespace {
QString mitName(const char* text, const SpielDaten& gespielt)
{
    // The description carries the whole 50-character name field, blanks included.
    QString name = gespielt.name();
    // Pads with blanks to BreiteName and, with truncate set, cuts a longer name to that width.
    name = name.leftJustified(SpielDaten::BreiteName, QLatin1Char(' '), true);
    return QString::fromLatin1(text) + name;
}
} // namespace

int saetzeBauen(const SpielDaten& gespielt, const std::array<TaktErgebnis, Taktfolge::kEintraege>& ergebnisse,
                SpielDaten& wiederholung, SpielDaten& fehler)
{
    wiederholung.leeren();
    fehler.leeren();
    // The played bars in booking order (indexes that do not name a bar of this exercise end it).
    std::array<TaktErgebnis, Taktfolge::kEintraege> liste{};
    int n = 0;
    // Entry 0 is used only when it names a bar; otherwise reading starts at entry 1.
    const int erster = ergebnisse[0].Takt >= 1 ? 0 : 1;
    // Record bars are numbered from 1, so the n-th played bar goes to Takt[n], and at most
    // MaxTakte bars are taken.
    for (int i = erster; i < Taktfolge::kEintraege && n < SpielDaten::MaxTakte; ++i) {
        const TaktErgebnis& e = ergebnisse[size_t(i)];
        // The first invalid index ends the list; valid entries after it are ignored.
        if (e.Takt < 1 || e.Takt > SpielDaten::MaxTakte)
            break;
        liste[size_t(n)] = e;
        ++n;
        wiederholung.Takt[size_t(n)] = gespielt.Takt[size_t(e.Takt)];
    }
    wiederholung.setName(QStringLiteral("Repeat"));
    wiederholung.setBeschreibung(mitName("Gleiche Reihenfolge wie letztes Spiel", gespielt));
    wiederholung.Taktanzahl = n;
    wiederholung.Reihenfolge = 2;

    std::array<bool, Taktfolge::kEintraege> genommen{};
    for (int j = 1; j <= n; ++j) {
        // The lowest result not taken yet; strictly lower, so on equal results the bar booked
        // first stays first. Results of 888 % and more (far above the possible points) follow
        // in booking order.
        int bester = -1;
        // With percentages 40, 20, 40 the error order is the 20 bar, the first 40 bar, then the
        // second 40 bar.
        int tiefste = 888;
        for (int k = 0; k < n; ++k) {
            if (!genommen[size_t(k)] && liste[size_t(k)].Prozent < tiefste) {
                tiefste = liste[size_t(k)].Prozent;
                bester = k;
            }
        }
        // When every remaining result is 888 or more, the first untaken entry in booking order is
        // chosen. Because j never exceeds n, such an entry always exists.
        for (int k = 0; k < n && bester < 0; ++k)
            if (!genommen[size_t(k)])
                bester = k;
        fehler.Takt[size_t(j)] = gespielt.Takt[size_t(liste[size_t(bester)].Takt)];
        genommen[size_t(bester)] = true;
    }
    fehler.setName(QStringLiteral("Fehler"));
    fehler.setBeschreibung(mitName("Sortiert nach Fehlern bei Spiel", gespielt));
    fehler.Taktanzahl = n;
    fehler.Reihenfolge = 2;
    return n;
}

} // namespace automatikspiele

bool AutomatikSpieleSchreiben(const SpielDaten& gespieltRef, Taktfolge& folge, const QString& spieleordner,
                              const automatikspiele::Schreiber& schreiber, const Taktfolge::Protokoll& protokoll)
{
    auto log = [&](const QString& text) {
        if (protokoll)
            protokoll(text, 0);
    };
    const SpielDaten gespielt = gespieltRef;
    bool geschrieben = false;
    if (automatikspiele::istAutomatikSpiel(gespielt)) {
        log(QStringLiteral("Automatikspiele: automatisches Spiel, nichts geschrieben"));
    } else {
        auto wiederholung = std::make_unique<SpielDaten>();
        auto fehler = std::make_unique<SpielDaten>();
        const int n = automatikspiele::saetzeBauen(gespielt, folge.TaktErgebnisse, *wiederholung, *fehler);
        // Below five bars nothing is written, but the results are still cleared further down.
        if (n < 5) {
            log(QStringLiteral("Automatikspiele: nur %1 Takte gespielt, nichts geschrieben").arg(n));
        } else {
            const automatikspiele::Schreiber schreiben = schreiber ? schreiber : automatikspiele::Schreiber(&SpielSpeichern);
            QString ordner = spieleordner;
            // A slash is added only to a non-empty folder; an empty folder leaves bare file names.
            if (!ordner.isEmpty() && !ordner.endsWith(QLatin1Char('/')))
                ordner += QLatin1Char('/');
            // Both writes are attempted even when the first fails; the result is true only when
            // both succeed.
            const bool a = schreiben(*wiederholung, ordner + QStringLiteral("Repeat.VL1"));
            const bool b = schreiben(*fehler, ordner + QStringLiteral("Error.VL1"));
            geschrieben = a && b;
            if (!geschrieben)
                log(QStringLiteral("Automatikspiele: Schreiben fehlgeschlagen in ") + ordner);
        }
    }
    folge.TaktErgebnisseLeeren();
    return geschrieben;
}
