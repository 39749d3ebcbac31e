#pragma once
// The MDI area of the main window with its background: a plain colour and, when one was
// found, the background picture centred over it (not tiled).
#include <QColor>
#include <QMdiArea>
#include <QPixmap>

class MdiBereich : public QMdiArea {
    Q_OBJECT
public:
    explicit MdiBereich(QWidget* parent = nullptr);
    void setHintergrund(const QColor& farbe, const QPixmap& bild);
    QColor farbe() const { return m_farbe; }
    const QPixmap& bild() const { return m_bild; }

protected:
    void paintEvent(QPaintEvent* ereignis) override;

private:
    QColor m_farbe;
    QPixmap m_bild;
};
