#include "mainwindow/platzhalternachbarn.h"

#include "core/protokoll.h"
#include "mainwindow/fenstermelder.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {
void aufruf(const QString& text) { ProtokollSchreiben(QStringLiteral("Platzhalter ") + text, 0); }
} // namespace

PlatzhalterKind::PlatzhalterKind(QString name, int nummer, NachbarUmgebung umgebung)
    : m_name(std::move(name)), m_nummer(nummer), m_umgebung(umgebung)
{
}

PlatzhalterKind::~PlatzhalterKind() = default;

void PlatzhalterKind::zeigen()
{
    aufruf(m_name + QStringLiteral(".Show"));
    if (!m_umgebung.bereich)
        return;
    if (!m_fenster) {
        auto* inhalt = new QLabel;
        inhalt->setMinimumSize(320, 200);
        m_fenster = m_umgebung.bereich->addSubWindow(inhalt);
        m_fenster->setObjectName(m_name);
        m_fenster->setWindowTitle(m_name);
        if (m_umgebung.berichte)
            new FensterMelder(m_fenster, *m_umgebung.berichte, m_nummer);
    }
    m_fenster->show();
    m_umgebung.bereich->setActiveSubWindow(m_fenster);
}

void PlatzhalterKind::entladen()
{
    aufruf(m_name + QStringLiteral(".Unload"));
    if (m_fenster)
        m_fenster->close();
}

bool PlatzhalterKind::sichtbar() const
{
    return m_fenster && m_fenster->isVisible();
}

void PlatzhalterKind::setTitel(const QString& titel)
{
    if (m_fenster)
        m_fenster->setWindowTitle(titel);
}

PlatzhalterTakthersteller::PlatzhalterTakthersteller(NachbarUmgebung umgebung)
    : m_kind(QStringLiteral("Takthersteller"), 3, umgebung)
{
}
void PlatzhalterTakthersteller::zeigen() { m_kind.zeigen(); }
void PlatzhalterTakthersteller::reset_Click() { aufruf(QStringLiteral("Takthersteller.reset_Click")); }
void PlatzhalterTakthersteller::CmdLaden_Click(int kennung)
{
    aufruf(QStringLiteral("Takthersteller.CmdLaden_Click ") + QString::number(kennung));
}
void PlatzhalterTakthersteller::CmdSpeichern_Click() { aufruf(QStringLiteral("Takthersteller.CmdSpeichern_Click")); }
void PlatzhalterTakthersteller::entladen() { m_kind.entladen(); }

PlatzhalterNotenPreview::PlatzhalterNotenPreview(NachbarUmgebung umgebung)
    : m_kind(QStringLiteral("NotenPreview"), 6, umgebung)
{
}
void PlatzhalterNotenPreview::zeigen() { m_kind.zeigen(); }
void PlatzhalterNotenPreview::ScreenMalen(int ab)
{
    aufruf(QStringLiteral("NotenPreview.ScreenMalen ") + QString::number(ab));
}
void PlatzhalterNotenPreview::setCaption(const QString& titel)
{
    aufruf(QStringLiteral("NotenPreview.Caption ") + titel);
    m_kind.setTitel(titel);
}
bool PlatzhalterNotenPreview::sichtbar() const { return m_kind.sichtbar(); }
void PlatzhalterNotenPreview::entladen() { m_kind.entladen(); }

PlatzhalterFrmParam::PlatzhalterFrmParam(NachbarUmgebung umgebung)
    : m_kind(QStringLiteral("frmParam"), 99, umgebung)
{
}
void PlatzhalterFrmParam::AlsKlassikStarten() { m_kind.zeigen(); }
void PlatzhalterFrmParam::AlsAssistentStarten()
{
    aufruf(QStringLiteral("frmParam.AlsAssistentStarten"));
    m_kind.zeigen();
}
void PlatzhalterFrmParam::entladen() { m_kind.entladen(); }

void PlatzhalterNetzKom::binden(AnEreignis an)
{
    aufruf(QStringLiteral("NetzKom.Load"));
    m_an = std::move(an);
}
void PlatzhalterNetzKom::LaeuftIn(const QString& programmKennung)
{
    aufruf(QStringLiteral("NetzKom.LaeuftIn ") + programmKennung);
}
void PlatzhalterNetzKom::SendeVon(const QString& messageTyp, const QString& nachricht)
{
    aufruf(QStringLiteral("NetzKom.SendeVon ") + messageTyp + QLatin1Char('=') + nachricht);
}
void PlatzhalterNetzKom::zeigen() { aufruf(QStringLiteral("NetzKom.Show")); }
void PlatzhalterNetzKom::verstecken() { aufruf(QStringLiteral("NetzKom.Hide")); }
void PlatzhalterNetzKom::entladen() { aufruf(QStringLiteral("NetzKom.Unload")); }
void PlatzhalterNetzKom::an(const QString& messageTyp, const QString& nachricht)
{
    if (m_an)
        m_an(messageTyp, nachricht);
}
