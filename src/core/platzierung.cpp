/*
 * Centres windows three ways, in a parent's client area, on the screen and over an owner, each as
 * a pure twip rule with a widget form around it. The widget forms measure in pixels, convert to
 * twips, apply the rule, convert the result back and move the widget.
 */
#include "core/platzierung.h"

#include "platform/units.h"
#include "platform/vb.h"

#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>

namespace {

int ganz(double v)
{
    // Halves go to even and anything below 0 becomes 0, so a child larger than its area sits at
    // the left or top edge rather than beyond it.
    const int n = platform::roundHalfEven(v);
    return n < 0 ? 0 : n;
}

QSize aussenGroesse(const QWidget* w)
{
    // A top-level window is measured with its frame and title bar, a child by its widget size
    // alone.
    return w->isWindow() ? w->frameGeometry().size() : w->size();
}

} // namespace

QPoint InFormZentrierenTwips(int innenBreite, int innenHoehe, int breite, int hoehe)
{
    // Example: inner width 9000 and width 4000 give x 2500; width 10000 would give -500, which
    // becomes 0.
    return {ganz((innenBreite - breite) / 2.0), ganz((innenHoehe - hoehe) / 2.0)};
}

QPointF FormZentrierenTwips(int schirmBreite, int schirmHoehe, int breite, int hoehe)
{
    return {(schirmBreite - breite) / 2.0, (schirmHoehe - hoehe) / 2.0};
}

QPoint UeberFormZentrierenTwips(int links, int oben, int besitzerBreite, int besitzerHoehe,
                                int breite, int hoehe)
{
    return {ganz(links + (besitzerBreite - breite) / 2.0), ganz(oben + (besitzerHoehe - hoehe) / 2.0)};
}

void InFormZentrieren(QWidget* parent, QWidget* kind)
{
    if (!parent || !kind)
        return;
    QWidget* bereich = parent;
    if (auto* mw = qobject_cast<QMainWindow*>(parent); mw && mw->centralWidget())
        bereich = mw->centralWidget();
    // QMdiArea is a scroll area, so the usable area is its viewport, without scroll bars and
    // frame.
    if (auto* scroll = qobject_cast<QAbstractScrollArea*>(bereich))
        bereich = scroll->viewport();
    const QSize innen = bereich->contentsRect().size();
    const QSize gross = aussenGroesse(kind);
    using platform::pixelsToTwips;
    using platform::twipsToPixels;
    const QPoint t = InFormZentrierenTwips(pixelsToTwips(innen.width()), pixelsToTwips(innen.height()),
                                           pixelsToTwips(gross.width()), pixelsToTwips(gross.height()));
    QPoint p(twipsToPixels(t.x()), twipsToPixels(t.y()));
    // A separate top-level window is placed over the area in screen coordinates.
    if (kind->isWindow())
        p = bereich->mapToGlobal(p);
    kind->move(p);
}

void FormZentrieren(QWidget* fenster)
{
    if (!fenster)
        return;
    QScreen* schirm = fenster->screen() ? fenster->screen() : QGuiApplication::primaryScreen();
    if (!schirm)
        return;
    const QRect s = schirm->geometry();
    const QSize gross = aussenGroesse(fenster);
    const QPointF t = FormZentrierenTwips(platform::pixelsToTwips(s.width()), platform::pixelsToTwips(s.height()),
                                          platform::pixelsToTwips(gross.width()), platform::pixelsToTwips(gross.height()));
    // The twips are divided and cut to whole pixels here: a 1920-pixel screen and an 800-pixel
    // window give 28800 and 12000 twips, offset 8400, so x 560 from the screen's left edge.
    fenster->move(s.x() + static_cast<int>(t.x() / platform::kTwipsPerPixel),
                  s.y() + static_cast<int>(t.y() / platform::kTwipsPerPixel));
}

void UeberFormZentrieren(QWidget* besitzer, QWidget* fenster)
{
    if (!besitzer || !fenster)
        return;
    const QRect b = besitzer->frameGeometry();
    const QSize gross = aussenGroesse(fenster);
    using platform::pixelsToTwips;
    using platform::twipsToPixels;
    const QPoint t = UeberFormZentrierenTwips(pixelsToTwips(b.x()), pixelsToTwips(b.y()),
                                              pixelsToTwips(b.width()), pixelsToTwips(b.height()),
                                              pixelsToTwips(gross.width()), pixelsToTwips(gross.height()));
    // The owner's frame geometry is used as is, so the result is in the coordinates the owner's
    // position uses, the screen for a top-level owner.
    fenster->move(twipsToPixels(t.x()), twipsToPixels(t.y()));
}
