/*
 * Paints the MDI area's background: setHintergrund stores the colour and picture, and paintEvent
 * fills the colour and then centres the picture over it.
 */
#include "mainwindow/mdibereich.h"

#include <QPainter>
#include <QPaintEvent>

MdiBereich::MdiBereich(QWidget* parent) : QMdiArea(parent) {}

void MdiBereich::setHintergrund(const QColor& farbe, const QPixmap& bild)
{
    m_farbe = farbe;
    m_bild = bild;
    setBackground(farbe);
    viewport()->update();
}

void MdiBereich::paintEvent(QPaintEvent* ereignis)
{
    QPainter p(viewport());
    p.fillRect(ereignis->rect(), m_farbe);
    if (!m_bild.isNull()) {
        const QSize flaeche = viewport()->size();
        // Centred by halving the leftover space; e.g. a 400-wide picture in a 1000-wide viewport
        // starts at x 300.
        const QPoint ort((flaeche.width() - m_bild.width()) / 2, (flaeche.height() - m_bild.height()) / 2);
        p.drawPixmap(ort, m_bild);
    }
}
