/*
 * Loads and saves exercise records. SpielLaden picks the loader by extension. Each loader writes
 * start and end lines to the log around its work and checks names against the exercises folder.
 * Missing files fall back once to a default, "start.vl1" or "Default.Vls". The upper-cased missing
 * name is kept in a global, which stops the fall-back from recursing without end. Records are read
 * and written at fixed offsets through SatzLesen and SatzSchreiben. Saving then runs the hook set
 * by setBiboAktuell.
 */
#include "core/spieldateien.h"

#include "core/pfade.h"
#include "core/programmmodus.h"
#include "core/protokoll.h"
#include "platform/inidatei.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// The last missing name per loader, upper-cased; they live for the run.
QString g_fehlendEinzel;
QString g_fehlendSet;
QString g_fehlendSammlung;
// Empty until setBiboAktuell is called; SpielSpeichern skips it then.
std::function<void()> g_biboAktuell;

const QString kStart = QStringLiteral("vl basics ganzes spiel laden start");
const QString kEnde = QStringLiteral("vl basics ganzes spiel laden ende");

void log(const QString& text) { ProtokollSchreiben(text, 0); }

// An empty folder stays empty, so callers can tell "unset" apart and use their fall-back.
QString mitSchraegstrich(QString ordner)
{
    ordner = platform::toSlashes(ordner);
    if (!ordner.isEmpty() && !ordner.endsWith(QLatin1Char('/')))
        ordner += QLatin1Char('/');
    return ordner;
}

QString programmOrdner()
{
    const QString p = mitSchraegstrich(ProgrammPfad);
    return p.isEmpty() ? platform::programFolder() : p;
}

// Reads a record into a fresh exercise, recounts its bars and checks it. On failure the
// reason is logged and out stays as it was.
bool satzUebernehmen(SpielDaten& out, const QString& pfad, int n)
{
    // The record is decoded into a fresh object, so a failed check leaves out untouched. The
    // stored bar count is replaced by the recount before the check.
    QByteArray satz;
    if (!SatzLesen(pfad, n, SpielDaten::Groesse, satz)) {
        log(QStringLiteral("nicht lesbar: ") + pfad + QStringLiteral(" Nummer ") + QString::number(n));
        return false;
    }
    SpielDaten neu;
    neu.ausBytes(satz);
    neu.Taktanzahl = neu.TaktanzahlZaehlen();
    const QString grund = neu.fehlerGrund();
    if (!grund.isEmpty()) {
        log(QStringLiteral("fehlerhaftes Spiel: ") + pfad + QStringLiteral(" Nummer ") + QString::number(n) +
            QStringLiteral(": ") + grund);
        return false;
    }
    out = neu;
    return true;
}

// The text after the last dot, upper-cased: "a.b.vls" gives "VLS"; a name without a dot gives
// empty.
QString extension(const QString& name)
{
    const int punkt = name.lastIndexOf(QLatin1Char('.'));
    return punkt < 0 ? QString() : name.mid(punkt + 1).toUpper();
}

bool plainOderLog(const QString& name)
{
    if (platform::isPlainName(name))
        return true;
    log(QStringLiteral("ungueltiger Dateiname: ") + name);
    return false;
}

} // namespace

QString SpieleordnerOderVorgabe()
{
    const QString s = mitSchraegstrich(Spieleordner);
    return s.isEmpty() ? programmOrdner() + QStringLiteral("Spiele/") : s;
}

void setBiboAktuell(std::function<void()> hook) { g_biboAktuell = std::move(hook); }

void SpielLadenVergessen()
{
    g_fehlendEinzel.clear();
    g_fehlendSet.clear();
    g_fehlendSammlung.clear();
}

// A path that exists as given is returned unchanged. Otherwise, an absolute path is resolved from
// "/" with the leading slash removed.
QString PfadAufloesen(const QString& pfad)
{
    const QString p = platform::toSlashes(pfad);
    if (p.isEmpty() || QFileInfo::exists(p))
        return p;
    if (p.startsWith(QLatin1Char('/')))
        return platform::resolveCi(QStringLiteral("/"), p.mid(1));
    return platform::resolveCi(QString(), p);
}

// n is passed only to the set and collection loaders. An unknown extension returns false without
// logging.
bool SpielLaden(SpielDaten& record, int n, const QString& fileName)
{
    const QString ext = extension(fileName);
    if (ext == QLatin1String("VLS"))
        return SpielAusSetLaden(record, n, fileName);
    if (ext == QLatin1String("VLL"))
        return SpielAusSammlungLaden(record, n, fileName);
    if (ext == QLatin1String("VL1")) {
        if (!plainOderLog(fileName))
            return false;
        return EinzelspielLaden(record, SpieleordnerOderVorgabe() + fileName);
    }
    return false;
}

// Recursion ends once the fall-back name equals the remembered one. Trace: X is missing, so it is
// remembered and "start.vl1" is tried. If that is missing too, it is remembered and tried once
// more. This time the names match and the call returns false.
bool EinzelspielLaden(SpielDaten& record, const QString& path)
{
    log(kStart);
    log(QStringLiteral("Pfad: ") + path);
    const QString datei = PfadAufloesen(path);
    bool ok = false;
    if (QFileInfo(datei).isFile()) {
        ok = satzUebernehmen(record, datei, 1);
    } else {
        log(QStringLiteral("nicht gefunden: ") + datei);
        const QString gross = path.toUpper();
        if (gross != g_fehlendEinzel) {
            g_fehlendEinzel = gross;
            ok = EinzelspielLaden(record, SpieleordnerOderVorgabe() + QStringLiteral("start.vl1"));
        }
    }
    log(kEnde);
    return ok;
}

// A found set clears the remembered name, so a later miss of the same set falls back again.
bool SpielAusSetLaden(SpielDaten& record, int n, const QString& setName)
{
    log(kStart);
    const QString ordner = SpieleordnerOderVorgabe();
    log(QStringLiteral("Pfad: ") + ordner + setName + QStringLiteral(" Nummer ") + QString::number(n));
    bool ok = false;
    if (plainOderLog(setName)) {
        const QString datei = platform::resolveCi(ordner, setName);
        if (QFileInfo(datei).isFile()) {
            g_fehlendSet.clear();
            ok = satzUebernehmen(record, datei, n);
        } else {
            log(QStringLiteral("nicht gefunden: ") + datei + QStringLiteral(" Nummer ") + QString::number(n));
            const QString gross = setName.toUpper();
            if (gross != g_fehlendSet) {
                g_fehlendSet = gross;
                // Goes through SpielLaden, so a missing "Default.Vls" is itself remembered. The
                // next nested call then stops.
                ok = SpielLaden(record, n, QStringLiteral("Default.Vls"));
            }
        }
    }
    log(kEnde);
    return ok;
}

bool SpielAusSammlungLaden(SpielDaten& record, int n, const QString& collectionName)
{
    log(kStart);
    const QString ordner = SpieleordnerOderVorgabe();
    log(QStringLiteral("Pfad: ") + ordner + collectionName + QStringLiteral(" Nummer ") + QString::number(n));
    bool ok = false;
    if (plainOderLog(collectionName)) {
        const QString datei = platform::resolveCi(ordner, collectionName);
        if (QFileInfo(datei).isFile()) {
            const QString wert = platform::IniDatei::lesen(datei, QStringLiteral("Sammlung"),
                                                           QStringLiteral("Spiel ") + QString::number(n));
            // An empty entry names the folder itself, which the single loader treats as missing;
            // anything but a plain name would reach outside the exercises folder.
            if (wert.isEmpty() || plainOderLog(wert))
                ok = EinzelspielLaden(record, ordner + wert);
        } else {
            log(QStringLiteral("nicht gefunden: ") + datei + QStringLiteral(" Nummer ") + QString::number(n));
            // A missing collection has no fall-back; the name is only remembered.
            g_fehlendSammlung = collectionName.toUpper();
        }
    }
    log(kEnde);
    return ok;
}

bool SpielSpeichern(const SpielDaten& record, const QString& path)
{
    const QString datei = PfadAufloesen(path);
    if (!SatzSchreiben(datei, 1, record.alsBytes())) {
        log(QStringLiteral("Spiel nicht gespeichert: ") + datei);
        return false;
    }
    // Runs only after a successful write.
    if (g_biboAktuell)
        g_biboAktuell();
    return true;
}

// punkt >= 1 keeps a leading-dot name such as ".ini" whole; "a.b.vl1" gives "a.b".
QString OhneEndung(const QString& name)
{
    const int punkt = name.lastIndexOf(QLatin1Char('.'));
    return punkt >= 1 ? name.left(punkt) : name;
}

// Compares the last four characters, so the extension is expected with its dot: "x.vl1" matches
// ".VL1".
bool EndungPasst(const QString& name, const QString& extension)
{
    return name.right(4).compare(extension, Qt::CaseInsensitive) == 0;
}

// list is split at '|', as in ".VL1|.VLS"; empty parts never match.
bool EndungInListe(const QString& name, const QString& list)
{
    const QStringList teile = list.split(QLatin1Char('|'));
    for (const QString& t : teile)
        if (!t.isEmpty() && EndungPasst(name, t))
            return true;
    return false;
}

bool SatzLesen(const QString& path, int n, int groesse, QByteArray& satz)
{
    if (n < 1 || groesse < 1)
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The offset is computed in 64 bits. For n = 3 and groesse = 16000 the record is bytes
    // 32000..47999, so the file needs at least 48000 bytes.
    const qint64 anfang = qint64(n - 1) * groesse;
    if (f.size() < anfang + groesse || !f.seek(anfang))
        return false;
    QByteArray b = f.read(groesse);
    if (b.size() != groesse)
        return false;
    satz = b;
    return true;
}

bool SatzSchreiben(const QString& path, int n, const QByteArray& satz)
{
    if (n < 1 || satz.isEmpty())
        return false;
    QByteArray inhalt;
    {
        QFile alt(path);
        if (alt.exists()) {
            if (!alt.open(QIODevice::ReadOnly))
                return false;
            inhalt = alt.readAll();
        }
    }
    // The record size is the length of satz. Writing n = 2 of 16000 bytes into a missing file
    // gives 32000 bytes, the first 16000 of them zero.
    const qint64 anfang = qint64(n - 1) * satz.size();
    if (inhalt.size() < anfang + satz.size())
        inhalt.resize(anfang + satz.size(), '\0');
    inhalt.replace(anfang, satz.size(), satz);
    // The result is not checked here; an uncreatable folder shows up as an open failure below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(inhalt) != inhalt.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}
