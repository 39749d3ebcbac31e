#include "core/placeholders.h"

#include "core/eingabebox.h"
#include "core/pfade.h"
#include "core/programmmodus.h"
#include "core/protokoll.h"
#include "platform/paths.h"

#include <QMainWindow>
#include <QMdiArea>

namespace {
// Importance 0 passes the log level check at the starting level 0 and at any higher level.
void aufruf(const QString& text) { ProtokollSchreiben(QStringLiteral("Platzhalter ") + text, 0); }
} // namespace

// The frame deletes itself when it closes; the placeholder object may outlive the application.
PlatzhalterStartHauptfenster::~PlatzhalterStartHauptfenster() = default;

void PlatzhalterStartHauptfenster::anlegen()
{
    // m_fenster is a QPointer, so once the frame has closed and deleted itself it reads null and
    // the next zeigen builds a new frame.
    if (m_fenster)
        return;
    m_fenster = new QMainWindow;
    m_fenster->setAttribute(Qt::WA_DeleteOnClose);
    m_fenster->setWindowTitle(QStringLiteral("Velmarind"));
    // The MDI area is a child of the frame and is deleted with it, after which m_mdi reads null as
    // well.
    m_mdi = new QMdiArea(m_fenster);
    m_fenster->setCentralWidget(m_mdi);
    m_fenster->resize(1024, 720);
    // Closing stands in for the main window's end of the program.
    QObject::connect(m_fenster.data(), &QObject::destroyed, [] {
        EingabeBoxEntladen();
        MainParameterSpeichern();
        ProtokollSchreiben(QStringLiteral("ENDE:"), 0);
    });
}

void PlatzhalterStartHauptfenster::zeigen()
{
    aufruf(QStringLiteral("mdi.Show"));
    anlegen();
    QString pfad = MainParameterLesen(QStringLiteral("Spielepfad"), QStringLiteral("MdiParameter"));
    // Without a configured path the Spiele folder under the program folder is looked up regardless
    // of case; either path ends with forward slashes and a trailing slash.
    if (pfad.isEmpty())
        pfad = platform::resolveCi(ProgrammPfad, QStringLiteral("Spiele")) + QLatin1Char('/');
    pfad = platform::toSlashes(pfad);
    if (!pfad.endsWith(QLatin1Char('/')))
        pfad += QLatin1Char('/');
    Spieleordner = pfad;
    m_fenster->show();
}

void PlatzhalterStartHauptfenster::SchaltaufVersion(int modus)
{
    aufruf(QStringLiteral("mdi.SchaltaufVersion ") + QString::number(modus));
}

QWidget* PlatzhalterStartHauptfenster::fenster()
{
    return m_fenster.data();
}

QMdiArea* PlatzhalterStartHauptfenster::mdiBereich()
{
    return m_mdi.data();
}

void PlatzhalterMidi::laden() { aufruf(QStringLiteral("MidiDienst laden")); }

void PlatzhalterMidi::MidiDeviceSetzen(QString& inDevice, QString& outDevice)
{
    aufruf(QStringLiteral("MidiDienst.MidiDeviceSetzen ") + inDevice + QStringLiteral(" / ") + outDevice);
}

void PlatzhalterMidi::Midiport_Auf() { aufruf(QStringLiteral("MidiDienst.Midiport_Auf")); }

void PlatzhalterLokalisierung::laden() { aufruf(QStringLiteral("t_call laden")); }

void PlatzhalterLokalisierung::einrichten(int projectNummer, const QString& pfad, int withIndex)
{
    aufruf(QStringLiteral("t_call.Neu_laden ") + QString::number(projectNummer) + QLatin1Char(' ') + pfad
           + QLatin1Char(' ') + QString::number(withIndex));
}

void PlatzhalterLokalisierung::TexteUebersetzen() { aufruf(QStringLiteral("TexteUebersetzen")); }

void PlatzhalterBilder::laden() { aufruf(QStringLiteral("Bilder laden")); }

void PlatzhalterKomponist::VerstecktLaden() { aufruf(QStringLiteral("Taktsortierer.VerstecktLaden")); }

void PlatzhalterEinstellungen::AlsAssistentStarten() { aufruf(QStringLiteral("frmParam.AlsAssistentStarten")); }

void PlatzhalterInfo::ShowAs(int seite) { aufruf(QStringLiteral("Autor.ShowAs ") + QString::number(seite)); }

void PlatzhalterNetzwerk::MasterParameterHolen() { aufruf(QStringLiteral("MasterParameterHolen")); }

void PlatzhalterNetzwerk::NetzwerkUpdate() { aufruf(QStringLiteral("NetzwerkUpdate")); }
