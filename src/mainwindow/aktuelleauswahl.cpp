#include "mainwindow/aktuelleauswahl.h"

#include <exception>

AktuelleAuswahl::AktuelleAuswahl(AuswahlUmgebung umgebung) : m_u(std::move(umgebung)) {}

QString AktuelleAuswahl::Extension(const QString& name)
{
    const int punkt = name.lastIndexOf(QLatin1Char('.'));
    return punkt >= 0 ? name.mid(punkt + 1).toUpper() : QString();
}

void AktuelleAuswahl::setAktSpielListe(const QString& name)
{
    m_liste = name;
    if (m_u.iniSchreiben)
        m_u.iniSchreiben(QStringLiteral("AktSpielListe"), name);
    if (m_u.sendeNachricht)
        m_u.sendeNachricht(Extension(name));
    if (m_u.biboAktuell)
        m_u.biboAktuell();
}

void AktuelleAuswahl::setAktSpielDatei(const QString& name)
{
    m_datei = name;
    if (m_u.abfragenBeschriften)
        m_u.abfragenBeschriften(name);
    if (m_u.iniSchreiben)
        m_u.iniSchreiben(QStringLiteral("AktSpielDatei"), name);
    // A name that is not (yet) a file is kept and shown; only the composer is not told.
    if (m_u.sendeNachricht && m_u.spielDateiExistiert && m_u.spielDateiExistiert(name))
        m_u.sendeNachricht(Extension(name));
}

void AktuelleAuswahl::setAktSpielStufe(int stufe)
{
    m_stufe = stufe;
    QString name;
    if (m_u.alleSpieleNamen) {
        // A short or damaged collection file must not take the main window down with it.
        try {
            name = m_u.alleSpieleNamen(stufe);
        } catch (const std::exception& e) {
            if (m_u.protokoll)
                m_u.protokoll(QStringLiteral("AktSpielStufe: Sammlung nicht lesbar: ") + QString::fromLocal8Bit(e.what()));
            name.clear();
        }
    }
    if (!name.isEmpty())
        setAktSpielDatei(name);
    if (m_u.biboAktuell)
        m_u.biboAktuell();
}
