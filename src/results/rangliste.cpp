// The ranking of one level: the named pupils with a positive result and ten computer entries
// whose results grow with the level's difficulty figure G, ordered by an exchange sort.
#include "results/schuelerspeicher.h"

#include "platform/vb.h"

namespace results {

namespace {

// Pupils removed in the pupil grid keep a name beginning with "zz"; they take no place.
bool entfernt(const SchuelerDaten& s) { return s.beginntMit("zz"); }

} // namespace

int32_t SchuelerSpeicher::Ergebniss(int n, int stufe) const
{
    if (stufe < 0 || stufe >= ErgebnisDaten::Stufen || n < 1)
        return 0;
    if (n >= MaxSchueler)
        return n <= 509 ? (n - 499) * 10 * m_u.gesamtProblem(stufe) : 0;
    return m_ergebnis[size_t(n)].ergebnis(stufe);
}

bool SchuelerSpeicher::Ergebniss(int n, int stufe, int32_t wert)
{
    if (n < 1 || n > ErgebnisSaetze || stufe < 0 || stufe >= ErgebnisDaten::Stufen)
        return false;
    m_ergebnis[size_t(n)].setErgebnis(stufe, wert);
    geaendert();
    return SchuelerSpeichern(n);
}

std::array<int32_t, SchuelerSpeicher::Plaetze + 1> SchuelerSpeicher::RanglisteBerechnen(int stufe,
                                                                                       int16_t ordnung) const
{
    std::array<int32_t, Plaetze + 1> nummer{};
    std::array<int32_t, Plaetze + 1> wert{};
    const int letzter = LetzterSchueler();
    // Pupil 500 has no result record (its number reads as the first computer entry).
    for (int i = 1; i <= letzter && i <= ErgebnisSaetze; ++i) {
        const int32_t e = m_ergebnis[size_t(i)].ergebnis(stufe);
        if (e > 0 && !entfernt(m_schueler[size_t(i)])) {
            nummer[size_t(i)] = i;
            wert[size_t(i)] = e;
        }
    }
    const int p = letzter + 1;
    int ende = letzter; // last position taken
    for (int j = 0; j <= 9; ++j) {
        if (p + j > Plaetze) {
            // More than 490 named pupils: the ranking keeps its 500 places.
            m_u.protokoll(QStringLiteral("Rangliste voll, Computereinträge ausgelassen ab")
                          + platform::strNumber(500 + j));
            break;
        }
        nummer[size_t(p + j)] = 500 + j;
        wert[size_t(p + j)] = m_u.gesamtProblem(stufe) * 10 * (j + 1);
        ende = p + j;
    }
    if (ordnung == 0 || ordnung == -1) {
        for (int k = 1; k < ende; ++k) {
            for (int l = k + 1; l <= ende; ++l) {
                const bool tauschen = ordnung == 0 ? wert[size_t(l)] < wert[size_t(k)]
                                                   : wert[size_t(k)] < wert[size_t(l)];
                if (tauschen) {
                    std::swap(nummer[size_t(k)], nummer[size_t(l)]);
                    std::swap(wert[size_t(k)], wert[size_t(l)]);
                }
            }
        }
    }
    return nummer;
}

const std::array<int32_t, SchuelerSpeicher::Plaetze + 1>& SchuelerSpeicher::rangliste(int stufe,
                                                                                      int16_t ordnung) const
{
    // G is a function of the level; the tables change only through this class.
    const int32_t g = m_u.gesamtProblem(stufe);
    Zwischenstand& z = m_rangliste;
    if (!z.gueltig || z.stand != m_stand || z.stufe != stufe || z.ordnung != ordnung || z.g != g) {
        z.liste = RanglisteBerechnen(stufe, ordnung);
        z.gueltig = true;
        z.stand = m_stand;
        z.stufe = stufe;
        z.ordnung = ordnung;
        z.g = g;
    }
    return z.liste;
}

std::array<int32_t, SchuelerSpeicher::Plaetze + 1> SchuelerSpeicher::HighscoreListe(int stufe,
                                                                                   int16_t ordnung) const
{
    return rangliste(stufe, ordnung);
}

int32_t SchuelerSpeicher::BesterSchueler(int stufe, int rang, int16_t ordnung) const
{
    const auto& liste = rangliste(stufe, ordnung);
    if (rang < 0 || rang > Plaetze)
        return 0;
    return liste[size_t(rang)];
}

int SchuelerSpeicher::Platz(int n, int stufe) const
{
    if (n < 1)
        return Plaetze + 1;
    const auto& liste = rangliste(stufe, -1);
    for (int k = 1; k <= Plaetze; ++k)
        if (liste[size_t(k)] == n)
            return k;
    return Plaetze + 1;
}

} // namespace results
