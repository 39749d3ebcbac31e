/*
 * Stands in for the main window. Each interface call updates a small field (active window, enabled
 * buttons, button status, metronome period) and passes one text line to merken. merken keeps that
 * line in m_aufrufe and sends it to the optional log at level 1.
 */
#include "exercise/platzhalterhauptfenster.h"

PlatzhalterHauptfenster::PlatzhalterHauptfenster(Protokoll protokoll)
    : m_protokoll(std::move(protokoll))
{
    // All 24 buttons start enabled; SymbolleisteAn restores that state.
    m_frei.fill(true);
}

void PlatzhalterHauptfenster::merken(const QString& zeile)
{
    // Recorded even without a log callback, so tests can read aufrufe().
    m_aufrufe.append(zeile);
    if (m_protokoll)
        m_protokoll(QStringLiteral("platzhalter hauptfenster: ") + zeile, 1);
}

void PlatzhalterHauptfenster::TopIst(int fensterNummer)
{
    m_aktiv = fensterNummer;
    merken(QStringLiteral("TopIst %1").arg(fensterNummer));
}

void PlatzhalterHauptfenster::TopWar(int fensterNummer)
{
    // Only the window that is currently active is cleared; other numbers leave m_aktiv unchanged.
    if (m_aktiv == fensterNummer)
        m_aktiv = 0;
    merken(QStringLiteral("TopWar %1").arg(fensterNummer));
}

void PlatzhalterHauptfenster::SymbolleisteAn()
{
    m_frei.fill(true);
    merken(QStringLiteral("SymbolleisteAn"));
}

void PlatzhalterHauptfenster::ToolButtonFreigeben(int knopf, bool frei)
{
    // Out-of-range button numbers change nothing but are still recorded; setToolButtonStatus does
    // the same.
    if (knopf >= 0 && knopf < int(m_frei.size()))
        m_frei[size_t(knopf)] = frei;
    merken(QStringLiteral("ToolButtonFreigeben %1 %2").arg(knopf).arg(frei ? 1 : 0));
}

bool PlatzhalterHauptfenster::freigegeben(int knopf) const
{
    return knopf >= 0 && knopf < int(m_frei.size()) && m_frei[size_t(knopf)];
}

int PlatzhalterHauptfenster::ToolButtonStatus(int knopf)
{
    // Unset or out-of-range buttons report 0.
    return knopf >= 0 && knopf < int(m_status.size()) ? m_status[size_t(knopf)] : 0;
}

void PlatzhalterHauptfenster::setToolButtonStatus(int knopf, int status)
{
    if (knopf >= 0 && knopf < int(m_status.size()))
        m_status[size_t(knopf)] = status;
    merken(QStringLiteral("setToolButtonStatus %1 %2").arg(knopf).arg(status));
}

void PlatzhalterHauptfenster::setMetronomPeriode(int ms)
{
    m_periode = ms;
    merken(QStringLiteral("setMetronomPeriode %1").arg(ms));
}

void PlatzhalterHauptfenster::kurzbox(const QString& titel, const QString& text, int symbol, int sekunden)
{
    // Example: title "T", text "X", symbol 2, 5 seconds → "kurzbox T|X|2|5".
    merken(QStringLiteral("kurzbox %1|%2|%3|%4").arg(titel, text).arg(symbol).arg(sekunden));
}
