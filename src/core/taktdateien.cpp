/*
 * Stores and loads single bar records and proposes a bar's difficulties. Saving builds the file
 * name from prefix and zero-filled number and checks that it cannot leave the base folder. It
 * writes record 1 below the program folder and, in mode 4, copies the written file to the same
 * relative place under the network folder. Loading goes through the bar-name lookup to a path and
 * reads one record into a scratch TaktDaten. It accepts the record only when fehlerGrund() finds
 * nothing, so the caller's bar never holds unchecked values.
 */
#include "core/taktdateien.h"

#include "core/pfade.h"
#include "core/programmmodus.h"
#include "core/protokoll.h"
#include "core/spieldateien.h"
#include "core/taktnamen.h"
#include "platform/paths.h"
#include "platform/vb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>

namespace {

void log(const QString& text, int wichtigkeit = 0) { ProtokollSchreiben(text, wichtigkeit); }

// Adds exactly one trailing slash so folder and name can be joined. An empty folder stays empty,
// which lets callers fall back to another base.
QString mitSchraegstrich(QString ordner)
{
    ordner = platform::toSlashes(ordner);
    if (!ordner.isEmpty() && !ordner.endsWith(QLatin1Char('/')))
        ordner += QLatin1Char('/');
    return ordner;
}

// A folder below a base: relative, no "..", no drive.
bool sichererOrdner(const QString& ordner)
{
    const QString o = platform::toSlashes(ordner);
    // A leading slash or a colon in second place, as in a drive "D:", marks a path that is not
    // below the base.
    if (o.startsWith(QLatin1Char('/')) || (o.size() >= 2 && o[1] == QLatin1Char(':')))
        return false;
    const QStringList teile = o.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Any ".." part could climb out of the base. Empty parts from doubled slashes are dropped
    // before the test.
    for (const QString& t : teile)
        if (t == QLatin1String(".."))
            return false;
    return true;
}

bool dateiKopieren(const QString& von, const QString& nach)
{
    QFile q(von);
    if (!q.open(QIODevice::ReadOnly))
        return false;
    const QByteArray inhalt = q.readAll();
    // The target folder is created first. QSaveFile writes to a temporary file and only commit()
    // replaces the target, so a failed copy leaves an existing network file as it was.
    QDir().mkpath(QFileInfo(nach).absolutePath());
    QSaveFile z(nach);
    if (!z.open(QIODevice::WriteOnly) || z.write(inhalt) != inhalt.size()) {
        z.cancelWriting();
        return false;
    }
    return z.commit();
}

} // namespace

bool TaktSpeichern(const TaktDaten& bar, int number, const QString& folder, const QString& prefix)
{
    // Four digits in the file name: a larger number would silently overwrite another bar.
    if (number < 0 || number > 9999) {
        log(QStringLiteral("Takt nicht gespeichert, Nummer ausserhalb 0..9999: ") + QString::number(number));
        return false;
    }
    // Example: prefix "Takt 00042 " with number 7 gives "Takt 00042 0007.tkt".
    const QString name = prefix + NullenAuffuellen(number, 4) + QStringLiteral(".tkt");
    if (!platform::isPlainName(name) || !sichererOrdner(folder)) {
        log(QStringLiteral("Takt nicht gespeichert, ungueltiger Name: ") + folder + name);
        return false;
    }
    QString basis = mitSchraegstrich(ProgrammPfad);
    if (basis.isEmpty())
        basis = platform::programFolder();
    const QString ordner = platform::resolveCi(basis, mitSchraegstrich(folder));
    QDir().mkpath(ordner);
    const QString datei = platform::resolveCi(ordner, name);
    // The local write must succeed first. The network copy takes the file just written, not the
    // record in memory.
    if (!SatzSchreiben(datei, 1, bar.alsBytes())) {
        log(QStringLiteral("Takt nicht gespeichert: ") + datei);
        return false;
    }
    if (ProgrammModus == 4) {
        const QString netz = mitSchraegstrich(NetzwerkOrdner);
        // A teacher station without a network folder reports failure even though the local file
        // was written.
        if (netz.isEmpty()) {
            log(QStringLiteral("Takt nicht ins Netz kopiert, kein Netzwerkordner: ") + datei);
            return false;
        }
        const QString netzOrdner = platform::resolveCi(netz, mitSchraegstrich(folder));
        const QString netzDatei = platform::resolveCi(netzOrdner, name);
        if (!dateiKopieren(datei, netzDatei)) {
            log(QStringLiteral("Takt nicht ins Netz kopiert: ") + netzDatei);
            return false;
        }
    }
    return true;
}

bool TaktLaden(TaktDaten& bar, int32_t barId)
{
    const QString pfad = RichtigerTaktPfad(barId);
    if (pfad == QLatin1String("Error")) {
        log(QStringLiteral("Takt nicht gefunden: ") + RichtigerTaktName(barId), 1);
        return false;
    }
    // RichtigeTaktDatei runs the lookup again. The folder remembered by the first lookup lets that
    // second one find the file with a single test.
    return TaktDateiLaden(bar, RichtigeTaktDatei(barId));
}

bool TaktDateiLaden(TaktDaten& bar, const QString& path)
{
    const QString datei = PfadAufloesen(path);
    if (!QFileInfo(datei).isFile()) {
        log(QStringLiteral("Takt nicht gefunden: ") + path, 1);
        return false;
    }
    QByteArray satz;
    if (!SatzLesen(datei, 1, TaktDaten::Groesse, satz)) {
        log(QStringLiteral("Takt nicht lesbar: ") + datei);
        return false;
    }
    TaktDaten neu;
    neu.ausBytes(satz);
    const QString grund = neu.fehlerGrund();
    if (!grund.isEmpty()) {
        log(QStringLiteral("fehlerhafter Takt: ") + datei + QStringLiteral(": ") + grund);
        return false;
    }
    bar = neu;
    return true;
}

QString NullenAuffuellen(int64_t number, int width)
{
    if (width <= 0)
        return QString();
    QString t = QString::number(number);
    if (t.size() < width)
        t = QString(width - t.size(), QLatin1Char('0')) + t;
    // right(width) keeps the last digits: 123456 with width 4 gives "3456". A negative number is
    // padded in front of its sign: -5 with width 4 gives "00-5".
    return t.right(width);
}

void SchwierigkeitenBerechnen(int32_t& noteDifficulty, int32_t& restDifficulty, int32_t& tripletDifficulty,
                              int32_t& syncopationDifficulty, const TaktDaten& bar)
{
    // Categories in the order note, rest, triplet, syncopation.
    double p[4] = {1, 1, 1, 1};
    // Per category, p multiplies a factor 1 + g/500 over every note and rest, w sums the weights,
    // and s sums weight times value.
    double w[4] = {0, 0, 0, 0};
    double s[4] = {0, 0, 0, 0};
    for (int i = 1; i <= TaktDaten::MaxElemente; ++i) {
        const TaktElement& e = bar.Element[static_cast<size_t>(i)];
        if (e.Nr == 0)
            break;
        if (e.Typ >= 2)
            continue;
        const double g[4] = {double(e.NoteG), double(e.PauseG), double(e.TrioG), double(e.SyncG)};
        for (int c = 0; c < 4; ++c) {
            if (g[c] > 0) {
                // The weight grows in steps of 20. A value of 8 gives floor(19/20) = 0 and adds
                // nothing to the average, 9 gives 1, and 50 gives floor(61/20) = 3.
                const double gewicht = std::floor((g[c] + 11.0) / 20.0);
                w[c] += gewicht;
                s[c] += gewicht * g[c];
            }
            // Applied to every note and rest, also with value 0, where the factor stays 1.
            p[c] *= 1.0 + g[c] / 500.0;
        }
    }
    int32_t wert[4];
    for (int c = 0; c < 4; ++c) {
        // Example: one note with NoteG 50 gives w 3, s 150 and p 1.1, so 1.1 * 50 / 2 = 27.5,
        // which vbInt makes whole. Without weighted values, p alone is rounded; it is 1 when all
        // values were 0.
        if (w[c] > 0)
            wert[c] = platform::vbInt(p[c] * (s[c] / w[c]) / 2.0);
        else
            wert[c] = platform::roundHalfEven(p[c]);
        if (wert[c] > 100)
            wert[c] = 100;
    }
    noteDifficulty = wert[0];
    restDifficulty = wert[1];
    tripletDifficulty = wert[2];
    syncopationDifficulty = wert[3];
}
