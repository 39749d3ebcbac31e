#pragma once
// Helpers of the start-up and unpacker tests: archives made with the zip program, small files.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace testhilfe {

inline bool dateiSchreiben(const QString& pfad, const QByteArray& inhalt)
{
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly) && f.write(inhalt) == inhalt.size();
}

inline QByteArray dateiLesen(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Packs members (relative name -> content) with `zip`, run in a scratch folder so that names
// such as "../x" are stored as given. An empty password packs without encryption.
inline bool zipErstellen(const QString& archiv,
                         const std::vector<std::pair<QString, QByteArray>>& members,
                         const QString& passwort = QString())
{
    const QString basis = archiv + QStringLiteral(".src/a/b");
    QDir(archiv + QStringLiteral(".src")).removeRecursively();
    QStringList namen;
    for (const auto& [name, inhalt] : members) {
        if (!dateiSchreiben(basis + QLatin1Char('/') + name, inhalt))
            return false;
        namen << name;
    }
    QFile::remove(archiv);
    QStringList argumente{QStringLiteral("-q"), QStringLiteral("-X")};
    if (!passwort.isEmpty())
        argumente << QStringLiteral("-P") << passwort;
    argumente << QFileInfo(archiv).absoluteFilePath() << namen;
    QProcess p;
    p.setWorkingDirectory(basis);
    p.start(QStringLiteral("zip"), argumente);
    const bool ok = p.waitForFinished(30000) && p.exitCode() == 0;
    QDir(archiv + QStringLiteral(".src")).removeRecursively();
    return ok;
}

} // namespace testhilfe
