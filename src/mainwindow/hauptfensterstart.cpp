/*
 * Creates the main window on the first zeigen and loads it on every call. The QPointer goes null
 * when the window deletes itself, so later calls then do nothing or return nullptr.
 */
#include "mainwindow/hauptfensterstart.h"

HauptfensterStart::~HauptfensterStart()
{
    delete m_fenster.data();
}

void HauptfensterStart::zeigen()
{
    if (!m_fenster) {
        m_fenster = new mdi(m_dienste);
        m_fenster->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_fenster->laden();
}

void HauptfensterStart::SchaltaufVersion(int modus)
{
    if (m_fenster)
        m_fenster->SchaltaufVersion(modus);
}

QWidget* HauptfensterStart::fenster()
{
    return m_fenster.data();
}

QMdiArea* HauptfensterStart::mdiBereich()
{
    return m_fenster ? m_fenster->bereich() : nullptr;
}
