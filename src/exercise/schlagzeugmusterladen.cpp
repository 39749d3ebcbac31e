/*
 * Locates and reads drum pattern texts. `standardText` reads whatever file `OptimalerTakt` names
 * for a metre. `dateiSuchen` resolves `<name>.DRM` in the program's "Daten" folder; on a mode 3 or
 * 4 station with a network folder it first copies a missing file from that folder's "Daten".
 * `dateiLesen` reads a given path. Texts are decoded with `platform::fromCodePage`, and failures
 * give an empty text or nullopt with a log line.
 */
#include "exercise/schlagzeugmusterladen.h"

#include "exercise/optimalertakt.h"
#include "exercise/spielfeldschnittstellen.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/vb.h"

#include <QFile>
#include <QFileInfo>

namespace schlagzeugmuster {

namespace {

void melden(const Protokoll& protokoll, const QString& text)
{
    // The callback may be empty, so the log line is dropped instead of calling an empty
    // std::function, which would throw std::bad_function_call.
    if (protokoll)
        protokoll(text, 0);
}

} // namespace

QString standardText(int zaehler, int nenner, SpielfeldUmgebung& umgebung, const Protokoll& protokoll)
{
    const QString pfad = OptimalerTakt(zaehler, nenner, umgebung, protokoll);
    QString text;
    QFile f(pfad);
    // A path that is no regular file, or that cannot be opened, leaves the text empty.
    if (QFileInfo(pfad).isFile() && f.open(QIODevice::ReadOnly))
        text = platform::fromCodePage(f.readAll());
    return text;
}

std::optional<QString> dateiSuchen(const QString& name, SpielfeldUmgebung& umgebung, const Protokoll& protokoll)
{
    // The name comes from an exercise file: it must stay inside the pattern folder.
    if (!platform::isPlainName(name + QStringLiteral(".DRM"))) {
        melden(protokoll, QStringLiteral("spielform schlagzeugmuster kein einfacher name: ") + name);
        return std::nullopt;
    }
    const QString programm = umgebung.programmPfad();
    const QString daten = platform::resolveCi(programm, QStringLiteral("Daten")) + QLatin1Char('/');
    const QString p = platform::resolveCi(daten, name + QStringLiteral(".DRM"));
    if (QFileInfo(p).isFile())
        return p;
    const int modus = umgebung.programmModus();
    const QString netz = umgebung.netzwerkOrdner();
    bool kopiert = false;
    if ((modus == 3 || modus == 4) && !netz.isEmpty()) {
        const QString netzDaten = platform::resolveCi(netz, QStringLiteral("Daten")) + QLatin1Char('/');
        const QString quelle = platform::resolveCi(netzDaten, name + QStringLiteral(".DRM"));
        if (QFileInfo(quelle).isFile()) {
            // QFile::copy fails when the target already exists, so whatever stands at the local
            // path is removed first.
            QFile::remove(p);
            kopiert = QFile::copy(quelle, p);
            if (!kopiert)
                melden(protokoll, QStringLiteral("spielform schlagzeugmuster nicht kopiert: ") + quelle);
        }
    }
    // Reached both when the station does not copy at all and when the copy failed; a failed copy
    // therefore logs two lines.
    if (!kopiert) {
        melden(protokoll, QStringLiteral("spielform schlagzeugmuster fehlt: ") + name);
        return std::nullopt;
    }
    return p;
}

QString dateiLesen(const QString& pfad)
{
    QString text;
    QFile f(pfad);
    if (f.open(QIODevice::ReadOnly))
        text = platform::fromCodePage(f.readAll());
    // Unlike `standardText`, the text is trimmed and no isFile check is made first.
    return platform::trimBlanks(text);
}

} // namespace schlagzeugmuster
