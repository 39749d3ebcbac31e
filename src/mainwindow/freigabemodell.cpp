/*
 * Works out the enabled state and the replacement texts of the 24 buttons and of the tagged menus
 * from the enabling lists. TopIst first disables every button and every menu whose Tag is above
 * 99, then enables what the lists of the window name. Menu numbers from the lists are offset by
 * 100 to meet the Tags. The results are read back only through the accessors.
 */
#include "mainwindow/freigabemodell.h"

#include "mainwindow/freigabeliste.h"
#include "platform/vb.h"

Freigabemodell::Freigabemodell(QStringList menueTags, Zahlleser leser, Textgeber texte)
    : m_tags(menueTags.begin(), menueTags.end()), m_leser(std::move(leser)), m_texte(std::move(texte)),
      m_menueFrei(m_tags.size(), true), m_menueText(m_tags.size())
{
    // Until the first report everything stays as the window's loading left it (enabled).
    m_knopfFrei.fill(true);
}

// Looks the key up in 'Translate <active number>'. A number of 0 or less, or a missing reader or
// text source, gives an empty text.
QString Freigabemodell::ueberschreibung(const QString& schluessel) const
{
    if (!m_leser || !m_texte)
        return QString();
    const int nummer = m_leser(sektion(m_aktiv), schluessel);
    return nummer > 0 ? m_texte(nummer) : QString();
}

void Freigabemodell::TopIst(int fenster)
{
    m_aktiv = fenster;

    // The button texts are cleared too, so a button left disabled by this report carries no
    // replacement.
    m_knopfFrei.fill(false);
    for (QString& t : m_knopfText)
        t.clear();
    for (int k : FreigabeListe::Nummern(FreigabeListe::Knoepfe(fenster))) {
        // The lists name buttons 0 to 23 only; anything else has no button.
        if (k < 0 || k >= kKnoepfe)
            continue;
        m_knopfFrei[static_cast<size_t>(k)] = true;
        m_knopfText[static_cast<size_t>(k)] = ueberschreibung(QString::number(k));
    }

    for (size_t m = 0; m < m_tags.size(); ++m) {
        m_menueText[m].clear();
        // Only menus whose Tag is above 99 are switched off; a menu with a lower Tag keeps its
        // state through every report.
        if (platform::val(m_tags[m]) > 99)
            m_menueFrei[m] = false;
    }
    for (int nummer : FreigabeListe::Nummern(FreigabeListe::Menues(fenster))) {
        // Example: list item 3 selects Tag '103'. Every menu with that Tag is enabled, since
        // several may share one.
        const int tag = nummer + 100;
        for (size_t m = 0; m < m_tags.size(); ++m) {
            if (static_cast<int>(platform::val(m_tags[m])) != tag)
                continue;
            m_menueFrei[m] = true;
            m_menueText[m] = ueberschreibung(m_tags[m]);
        }
    }
}

// A late report from a window that has already lost its place (another TopIst came first) changes
// nothing and returns false.
bool Freigabemodell::TopWar(int fenster)
{
    if (fenster != m_aktiv)
        return false;
    TopIst(0);
    return true;
}

bool Freigabemodell::knopfFrei(int knopf) const
{
    return knopf >= 0 && knopf < kKnoepfe && m_knopfFrei[static_cast<size_t>(knopf)];
}

bool Freigabemodell::menueFrei(int index) const
{
    return index >= 0 && index < menueZahl() && m_menueFrei[static_cast<size_t>(index)];
}

QString Freigabemodell::knopfText(int knopf) const
{
    return knopf >= 0 && knopf < kKnoepfe ? m_knopfText[static_cast<size_t>(knopf)] : QString();
}

QString Freigabemodell::menueText(int index) const
{
    return index >= 0 && index < menueZahl() ? m_menueText[static_cast<size_t>(index)] : QString();
}

// A linear scan over all Tags; true as soon as any menu with that Tag is enabled.
bool Freigabemodell::tagFrei(int tag) const
{
    for (size_t m = 0; m < m_tags.size(); ++m)
        if (static_cast<int>(platform::val(m_tags[m])) == tag && m_menueFrei[m])
            return true;
    return false;
}
