/*
 * Seeds the program folder from the shipped folder. It compares the version in the shipped
 * "Version.txt" with the one in the program folder's marker. On the first run, or when the shipped
 * version is higher, it overwrites the settings template, "Sprache.Id" and the archives. It then
 * adds loose shipped files only where they are missing. The marker, and "Update.txt" after an
 * upgrade, are written only when every copy succeeded, so a failed run is repeated at the next
 * start.
 */
#include "core/seeding.h"

#include "platform/paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

const QString kVersionDatei = QStringLiteral("Version.txt");

// Returns the first line, trimmed and read as Latin-1, or an empty text when the file cannot be
// opened.
QString versionLesen(const QString& datei)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(f.readLine()).trimmed();
}

// Copies in 1 MiB blocks through QSaveFile. On any short write it returns before commit, so an
// existing target is left as it was.
bool kopieren(const QString& von, const QString& nach)
{
    QFile quelle(von);
    if (!quelle.open(QIODevice::ReadOnly))
        return false;
    QSaveFile ziel(nach);
    if (!ziel.open(QIODevice::WriteOnly))
        return false;
    while (!quelle.atEnd()) {
        const QByteArray block = quelle.read(1 << 20);
        if (ziel.write(block) != block.size())
            return false;
    }
    return ziel.commit();
}

// Same all-or-nothing write as kopieren, for a small text.
bool textSchreiben(const QString& datei, const QByteArray& inhalt)
{
    QSaveFile f(datei);
    return f.open(QIODevice::WriteOnly) && f.write(inhalt) == inhalt.size() && f.commit();
}

} // namespace

QStringList DatenArchive()
{
    return {QStringLiteral("common.zip"), QStringLiteral("daten.zip"), QStringLiteral("vlanleit.zip"),
            QStringLiteral("Spiele.zip")};
}

// Each part is folded in base 1000, so "2.10.3" gives ((2 * 1000) + 10) * 1000 + 3 = 2010003. A
// part that is not a number, or lies outside 0..999, gives 0, as does a count of parts other than
// three.
long long SeedVersionWert(const QString& version)
{
    const auto teile = version.trimmed().split(QLatin1Char('.'));
    if (teile.size() != 3)
        return 0;
    long long wert = 0;
    for (const auto& t : teile) {
        bool ok = false;
        const int n = t.toInt(&ok);
        if (!ok || n < 0 || n > 999)
            return 0;
        wert = wert * 1000 + n;
    }
    return wert;
}

SeedErgebnis ProgrammordnerEinrichten(const QString& versandOrdner, const QString& programmOrdner)
{
    SeedErgebnis e;
    QString pp = programmOrdner;
    if (!pp.endsWith(QLatin1Char('/')))
        pp += QLatin1Char('/');
    QString versand = versandOrdner;
    if (!versand.endsWith(QLatin1Char('/')))
        versand += QLatin1Char('/');

    e.version = versionLesen(platform::resolveCi(versand, kVersionDatei));
    const QString markerPfad = platform::resolveCi(pp, kVersionDatei);
    const bool ersterLauf = !QFileInfo::exists(markerPfad);
    const QString geseedet = ersterLauf ? QString() : versionLesen(markerPfad);
    // An unreadable shipped version counts as 0, so after the first run nothing is reseeded. An
    // unreadable marker also counts as 0, so any valid shipped version reseeds.
    if (!ersterLauf && SeedVersionWert(e.version) <= SeedVersionWert(geseedet))
        return e;

    // Stops before copying anything. The folder path in fehler also keeps the marker unwritten.
    if (!QDir().mkpath(pp) || !QFileInfo(pp).isWritable()) {
        e.fehler << pp;
        return e;
    }

    QStringList namen{platform::appName() + QStringLiteral(".Ini"), QStringLiteral("Sprache.Id")};
    namen << DatenArchive();
    // A name not shipped is skipped without error. A shipped one always replaces the program
    // folder's copy.
    for (const auto& name : namen) {
        const QString von = platform::resolveCi(versand, name);
        if (!QFileInfo(von).isFile())
            continue;   // nothing of that kind is shipped
        const QString nach = platform::resolveCi(pp, name);
        if (kopieren(von, nach))
            e.kopiert << name;
        else
            e.fehler << name;
    }
    // Other shipped files and folders (not packed into an archive) are added where missing;
    // the user may have changed them since.
    const QDir versandDir(versand);
    // Version.txt is excluded so the loose-file pass never overwrites the marker ahead of time.
    QStringList feste = namen;
    feste << kVersionDatei;
    const QStringList gepackt{QStringLiteral("Daten"), QStringLiteral("Spiele"), QStringLiteral("Anleitung"),
                              QStringLiteral("Takte"), QStringLiteral("Symbole")};
    for (const QFileInfo& fi : versandDir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString name = fi.fileName();
        const auto gleich = [&](const QString& n) { return n.compare(name, Qt::CaseInsensitive) == 0; };
        // Names are compared without regard to case, so "SPIELE" is skipped like "Spiele".
        if (std::any_of(feste.begin(), feste.end(), gleich) || std::any_of(gepackt.begin(), gepackt.end(), gleich))
            continue;
        QStringList dateien;
        if (fi.isDir()) {
            // Paths are made relative to the shipped root, so "Extra/a/b.txt" keeps its subfolders
            // in the program folder.
            QDirIterator it(fi.absoluteFilePath(), QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                dateien << versandDir.relativeFilePath(it.next());
        } else {
            dateien << name;
        }
        for (const auto& rel : dateien) {
            const QString nach = platform::resolveCi(pp, rel);
            // Existing files are kept even after an upgrade, so user edits survive.
            if (QFileInfo::exists(nach))
                continue;
            if (QDir().mkpath(QFileInfo(nach).absolutePath()) && kopieren(versand + rel, nach))
                e.kopiert << rel;
            else
                e.fehler << rel;
        }
    }
    if (!e.fehler.isEmpty())
        return e;   // retried at the next start: the version marker stays as it was

    // Failures past this point are added to fehler, but geseedet stays true.
    e.geseedet = true;
    if (!ersterLauf) {
        e.update = true;
        // "Update.txt" is written only on an upgrade and holds the new version and CR LF.
        if (!textSchreiben(pp + QStringLiteral("Update.txt"), e.version.toLatin1() + "\r\n"))
            e.fehler << QStringLiteral("Update.txt");
    }
    if (!textSchreiben(markerPfad, e.version.toLatin1() + "\r\n"))
        e.fehler << kVersionDatei;
    return e;
}
