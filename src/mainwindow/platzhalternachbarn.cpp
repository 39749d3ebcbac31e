/*
 * Stands in for the child windows of unbuilt subsystems: each placeholder logs its calls through
 * aufruf and, where a window is shown, delegates to a PlatzhalterKind. PlatzhalterKind builds its
 * MDI subwindow on the first zeigen, lets Qt delete it on close, and attaches a FensterMelder so
 * the child reports its window number to Fensterberichte. The composer placeholder makes that
 * number follow its current role, and the high-score placeholder hooks the child's close to reopen
 * the MIDI ports. The network placeholder only stores the callback given to binden and lets tests
 * raise it through an.
 */
#include "mainwindow/platzhalternachbarn.h"

#include "core/protokoll.h"
#include "mainwindow/fensterberichte.h"
#include "mainwindow/fenstermelder.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {
// Every placeholder call is logged through here, so all such log lines share the "Platzhalter "
// prefix.
void aufruf(const QString& text) { ProtokollSchreiben(QStringLiteral("Platzhalter ") + text, 0); }

// The empty content of a placeholder child; tells when its window closes.
class Inhalt final : public QLabel {
public:
    // Set by PlatzhalterKind::zeigen and cleared in its destructor, so a close after the owner is
    // gone calls nothing.
    std::function<void()> geschlossen;

protected:
    void closeEvent(QCloseEvent* ereignis) override
    {
        // The base class handles the event first, and only an accepted close is reported; a
        // rejected close leaves the owner uninformed.
        QLabel::closeEvent(ereignis);
        if (ereignis->isAccepted() && geschlossen)
            geschlossen();
    }
};
} // namespace

// Delegates to the role-based constructor with a lambda that always returns the fixed number.
PlatzhalterKind::PlatzhalterKind(QString name, int nummer, NachbarUmgebung umgebung)
    : PlatzhalterKind(std::move(name), std::function<int()>([nummer] { return nummer; }), umgebung)
{
}

PlatzhalterKind::PlatzhalterKind(QString name, std::function<int()> nummer, NachbarUmgebung umgebung)
    : m_name(std::move(name)), m_nummer(std::move(nummer)), m_umgebung(umgebung)
{
}

// The content widget belongs to the subwindow and can outlive this object; clearing its callback
// stops it from calling into a destroyed this. The static_cast holds because m_inhalt is only ever
// set to an Inhalt.
PlatzhalterKind::~PlatzhalterKind()
{
    if (auto* inhalt = static_cast<Inhalt*>(m_inhalt.data()))
        inhalt->geschlossen = nullptr;
}

void PlatzhalterKind::zeigen()
{
    // Logged on every call, even when no MDI area is set and nothing is shown.
    aufruf(m_name + QStringLiteral(".Show"));
    if (!m_umgebung.bereich)
        return;
    // The subwindow is built once and reused while it lives; WA_DeleteOnClose deletes it on close,
    // the QPointer then turns null, and the next zeigen builds a fresh one.
    if (!m_fenster) {
        auto* inhalt = new Inhalt;
        inhalt->setMinimumSize(320, 200);
        // Reads m_geschlossen at close time, so a callback set after the window was built still
        // takes effect.
        inhalt->geschlossen = [this] {
            if (m_geschlossen)
                m_geschlossen();
        };
        m_inhalt = inhalt;
        m_fenster = m_umgebung.bereich->addSubWindow(inhalt);
        m_fenster->setAttribute(Qt::WA_DeleteOnClose);
        m_fenster->setObjectName(m_name);
        m_fenster->setWindowTitle(m_name);
        // The FensterMelder gets the number function rather than a value, so a later role change
        // is reported under the new number; the object is not kept here.
        if (m_umgebung.berichte)
            new FensterMelder(m_fenster, *m_umgebung.berichte, m_nummer);
    }
    m_fenster->show();
    // Activating the child is what lets the FensterMelder report its number as the top window.
    m_umgebung.bereich->setActiveSubWindow(m_fenster);
}

void PlatzhalterKind::entladen()
{
    aufruf(m_name + QStringLiteral(".Unload"));
    // Closing deletes the subwindow, which fires the content's close callback; with no window open
    // the call only logs.
    if (m_fenster)
        m_fenster->close();
}

bool PlatzhalterKind::sichtbar() const
{
    // False both when the window was never built and after it was closed and deleted.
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
    // The caption is logged even when no window exists; only an open window gets the title.
    m_kind.setTitel(titel);
}
bool PlatzhalterNotenPreview::sichtbar() const { return m_kind.sichtbar(); }
void PlatzhalterNotenPreview::entladen() { m_kind.entladen(); }
bool PlatzhalterNotenPreview::KennungListe(int position, int32_t kennung)
{
    aufruf(QStringLiteral("NotenPreview.KennungListe %1 %2").arg(position).arg(kennung));
    // Stores nothing and only checks the range; e.g. 0 and 100 return true, 101 or -1 return
    // false.
    return position >= 0 && position <= 100;
}
// Open is judged by visibility, so a window that exists but is hidden counts as not open.
bool PlatzhalterNotenPreview::IstOffen() const { return m_kind.sichtbar(); }
void PlatzhalterNotenPreview::SendeNachricht() { aufruf(QStringLiteral("NotenPreview.SendeNachricht")); }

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

PlatzhalterDrumEditor::PlatzhalterDrumEditor(NachbarUmgebung umgebung)
    : m_kind(QStringLiteral("DrumEditor"), 1, umgebung)
{
}
void PlatzhalterDrumEditor::ShowAls(bool alsBibliothek)
{
    aufruf(QStringLiteral("DrumEditor.ShowAls ") + (alsBibliothek ? QStringLiteral("True") : QStringLiteral("False")));
    m_kind.zeigen();
}
void PlatzhalterDrumEditor::GridChange(int reset) { aufruf(QStringLiteral("DrumEditor.GridChange ") + QString::number(reset)); }
void PlatzhalterDrumEditor::RhythmChange() { aufruf(QStringLiteral("DrumEditor.RhythmChange")); }
void PlatzhalterDrumEditor::Save_Click() { aufruf(QStringLiteral("DrumEditor.Save_Click")); }
void PlatzhalterDrumEditor::MetroAn_Click() { aufruf(QStringLiteral("DrumEditor.MetroAn_Click")); }
void PlatzhalterDrumEditor::Test_Click() { aufruf(QStringLiteral("DrumEditor.Test_Click")); }
void PlatzhalterDrumEditor::stop_Click() { aufruf(QStringLiteral("DrumEditor.stop_Click")); }
void PlatzhalterDrumEditor::entladen() { m_kind.entladen(); }

// m_umgebung and m_rolle are declared before m_kind, so they are initialised first; the lambda
// reads m_rolle at each call, giving 4 until ShowAsSammlungen sets 5.
PlatzhalterTaktsortierer::PlatzhalterTaktsortierer(NachbarUmgebung umgebung)
    : m_umgebung(umgebung), m_kind(QStringLiteral("Taktsortierer"), [this] { return m_rolle; }, umgebung)
{
}
int PlatzhalterTaktsortierer::ShowAsDir()
{
    aufruf(QStringLiteral("Taktsortierer.ShowAsDir"));
    // No bars to pick: the picker's 99 ends at once with the return to the bar editor.
    if (m_umgebung.berichte) {
        // Reports 99 then 3 in this order, so the bar editor ends as the active window; the
        // returned 0 means cancelled.
        m_umgebung.berichte->TopIst(99);
        m_umgebung.berichte->TopIst(3);
    }
    return 0;
}
void PlatzhalterTaktsortierer::ShowAsSpiele()
{
    // The role is set before zeigen so a newly built child's FensterMelder already reads 4.
    m_rolle = 4;
    m_kind.zeigen();
    if (m_umgebung.berichte)
        m_umgebung.berichte->TopIst(4);
}
void PlatzhalterTaktsortierer::ShowAsSammlungen()
{
    m_rolle = 5;
    m_kind.zeigen();
    if (m_umgebung.berichte)
        m_umgebung.berichte->TopIst(5);
}
void PlatzhalterTaktsortierer::SendeNachricht(const QString& extension)
{
    aufruf(QStringLiteral("Taktsortierer.SendeNachricht ") + extension);
}
void PlatzhalterTaktsortierer::Muell_Click() { aufruf(QStringLiteral("Taktsortierer.Muell_Click")); }
void PlatzhalterTaktsortierer::BiblioMuell() { aufruf(QStringLiteral("Taktsortierer.BiblioMuell")); }
void PlatzhalterTaktsortierer::einfuegen_Click() { aufruf(QStringLiteral("Taktsortierer.einfuegen_Click")); }
void PlatzhalterTaktsortierer::cmdAdd_Click() { aufruf(QStringLiteral("Taktsortierer.cmdAdd_Click")); }
void PlatzhalterTaktsortierer::speichern_Click() { aufruf(QStringLiteral("Taktsortierer.speichern_Click")); }
void PlatzhalterTaktsortierer::SammlungSave_Click() { aufruf(QStringLiteral("Taktsortierer.SammlungSave_Click")); }
void PlatzhalterTaktsortierer::entladen()
{
    // The composer stays loaded: it reports itself inactive and hides.
    aufruf(QStringLiteral("Taktsortierer.Unload"));
    // Reports the current role as inactive and only hides the subwindow, so it survives to the
    // next ShowAs call and its close callback does not fire.
    if (m_umgebung.berichte)
        m_umgebung.berichte->TopWar(m_rolle);
    if (m_kind.fenster())
        m_kind.fenster()->hide();
}

PlatzhalterHighscore::PlatzhalterHighscore(NachbarUmgebung umgebung, std::function<void()> portsAuf)
    : m_kind(QStringLiteral("frmHighscore"), 8, umgebung)
{
    // The ports reopen only when the child window really closes, through the content's accepted
    // close.
    m_kind.setGeschlossen(std::move(portsAuf));
}
void PlatzhalterHighscore::zeigen() { m_kind.zeigen(); }
void PlatzhalterHighscore::entladen() { m_kind.entladen(); }

void PlatzhalterNetzKom::binden(AnEreignis an)
{
    aufruf(QStringLiteral("NetzKom.Load"));
    // Only stored; the sole caller shown here is an().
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
    // Raising the event before binden does nothing.
    if (m_an)
        m_an(messageTyp, nachricht);
}
