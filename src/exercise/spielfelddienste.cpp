/*
 * Binds the field's service interfaces to the program: clock readings come from ZeitDienst, the
 * wall clock from QTime, random numbers from a seeded Mersenne Twister, one-shot timing from a
 * QTimer, and settings, exercises, bars and folders from the core loaders and start-up globals.
 * Each method only forwards, apart from the checks on bar and exercise files.
 */
#include "exercise/spielfelddienste.h"

#include "core/dienste.h"
#include "core/pfade.h"
#include "core/programmmodus.h"
#include "core/protokoll.h"
#include "core/spieldateien.h"
#include "core/taktdateien.h"
#include "core/taktnamen.h"
#include "core/zeit.h"
#include "platform/inidatei.h"
#include "platform/paths.h"

#include <QFileInfo>
#include <QTime>

int64_t KernUhr::milliTime()
{
    return ZeitDienst().MilliTime64();
}

int64_t KernUhr::ausSteady(std::chrono::steady_clock::time_point t)
{
    return ZeitDienst().MilliTime64Bei(t);
}

double SystemWanduhr::sekundenSeitMitternacht()
{
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

void StandardZufall::saat(double wert)
{
    // The seed keeps whole thousandths: 3723.4567 becomes 3723456, then is cut to 32 bits.
    m_gen.seed(static_cast<uint32_t>(static_cast<int64_t>(wert * 1000.0)));
}

double StandardZufall::naechste()
{
    return m_vert(m_gen);
}

QtZeitgeber::QtZeitgeber()
{
    m_timer.setSingleShot(true);
    // A timeout with no callback stored does nothing; start replaces the callback each time.
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        if (m_abgelaufen)
            m_abgelaufen();
    });
}

void QtZeitgeber::start(int ms, std::function<void()> abgelaufen)
{
    m_abgelaufen = std::move(abgelaufen);
    m_timer.start(ms);
}

void QtZeitgeber::stop()
{
    m_timer.stop();
}

QString KernUmgebung::iniLesen(const QString& sektion, const QString& schluessel)
{
    return platform::IniDatei::lesen(platform::settingsFile(), sektion, schluessel);
}

void KernUmgebung::iniSchreiben(const QString& sektion, const QString& schluessel, const QString& wert)
{
    platform::IniDatei::schreiben(platform::settingsFile(), sektion, schluessel, wert);
}

QString KernUmgebung::programmPfad()
{
    return ProgrammPfad.isEmpty() ? platform::programFolder() : ProgrammPfad;
}

QString KernUmgebung::netzwerkOrdner()
{
    return NetzwerkOrdner;
}

int KernUmgebung::programmModus()
{
    return ProgrammModus;
}

void KernUmgebung::SpielLaden(SpielDaten& spiel, int n, const QString& datei)
{
    ::SpielLaden(spiel, n, datei);
}

bool KernUmgebung::TaktLaden(TaktDaten& takt, int kennung)
{
    return ::TaktLaden(takt, kennung);
}

bool KernUmgebung::TaktDateiUnbrauchbar(int kennung)
{
    // A bar id whose path lookup gives "Error" counts as missing, not unusable; otherwise a trial
    // load into a throwaway record decides, so no caller's record changes.
    if (RichtigerTaktPfad(kennung) == QLatin1String("Error"))
        return false;
    TaktDaten probe;
    return !::TaktLaden(probe, kennung);
}

QString KernUmgebung::spieleordner()
{
    return SpieleordnerOderVorgabe();
}

bool KernUmgebung::spielDateiExistiert(const QString& datei)
{
    // Only a plain name is looked up, and only inside the exercises folder.
    return platform::isPlainName(datei) && QFileInfo(platform::resolveCi(spieleordner(), datei)).isFile();
}

void SpielfeldProtokoll(const QString& text, int wichtigkeit)
{
    ProtokollSchreiben(text, wichtigkeit);
}
