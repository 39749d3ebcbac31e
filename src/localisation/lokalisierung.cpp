/*
 * Adapts the Translation_Class reached through t_call to the start-up's localisation hooks and to
 * the TextDienst the core reads. Once loaded, it registers itself as that service.
 */
#include "localisation/lokalisierung.h"

#include "localisation/textkonstanten.h"
#include "localisation/translation_class.h"

Lokalisierung::~Lokalisierung()
{
    // Unregisters only while it is still the registered service, so a service registered later is
    // left in place.
    if (&texte() == this)
        setTextDienst(nullptr);
}

void Lokalisierung::laden()
{
    t_call();
    setTextDienst(this);
}

void Lokalisierung::einrichten(int projectNummer, const QString& pfad, int withIndex)
{
    Translation_Class& t = t_call();
    t.setProjectNummer(projectNummer);
    t.setPfad(pfad);
    t.Neu_laden();
    t.setWithIndex(withIndex);
}

void Lokalisierung::TexteUebersetzen()
{
    ::TexteUebersetzen();
}

QString Lokalisierung::translation(int nr, const QString& xy)
{
    return t_call().translation(nr, xy);
}

void Lokalisierung::ChangeFont(QWidget& form)
{
    t_call().ChangeFont(form);
}
