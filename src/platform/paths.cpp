/*
 * Computes Velmarind's folders once and caches them in file-level strings, each ending in '/'; a
 * setter replaces the cached value, and an empty string makes the next getter compute it again.
 * Data and settings follow the XDG variables, and shipped data sits relative to the executable.
 * resolveCi turns stored relative paths with either slash into real paths on a case-sensitive file
 * system, and isPlainName screens single names from outside.
 */
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {
namespace {
QString g_programFolder;
QString g_settingsFolder;
QString g_shippedFolder;

QString withSlash(QString folder)
{
    folder = toSlashes(folder);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// An empty or relative variable is ignored and the folder below home is used: with XDG_CONFIG_HOME
// unset and home /home/u, the result is /home/u/.config/Velmarind/.
QString xdgFolder(const char* var, const QString& fallbackBelowHome)
{
    QString base = qEnvironmentVariable(var);
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QLatin1Char('/') + fallbackBelowHome;
    return withSlash(base) + appName() + QLatin1Char('/');
}
} // namespace

QString appName() { return QStringLiteral("Velmarind"); }

QString programFolder()
{
    if (g_programFolder.isEmpty())
        g_programFolder = xdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share"));
    return g_programFolder;
}

void setProgramFolder(const QString& folder) { g_programFolder = folder.isEmpty() ? QString() : withSlash(folder); }

QString settingsFolder()
{
    if (g_settingsFolder.isEmpty())
        g_settingsFolder = xdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
    return g_settingsFolder;
}

void setSettingsFolder(const QString& folder) { g_settingsFolder = folder.isEmpty() ? QString() : withSlash(folder); }

QString settingsFile() { return settingsFolder() + appName() + QStringLiteral(".Ini"); }

// Without an application object the current directory replaces the executable's folder, so the
// result then depends on where the process started; an executable in /usr/bin gives
// /usr/share/velmarind/.
QString shippedDataFolder()
{
    if (g_shippedFolder.isEmpty()) {
        const QString exeDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                           : QDir::currentPath();
        g_shippedFolder = withSlash(QDir::cleanPath(exeDir + QStringLiteral("/../share/velmarind")));
    }
    return g_shippedFolder;
}

void setShippedDataFolder(const QString& folder) { g_shippedFolder = folder.isEmpty() ? QString() : withSlash(folder); }

QString toSlashes(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

QString resolveCi(const QString& base, const QString& relative)
{
    QString current = toSlashes(base);
    // An empty base resolves against the working directory.
    if (current.isEmpty())
        current = QStringLiteral("./");
    if (!current.endsWith(QLatin1Char('/')))
        current += QLatin1Char('/');
    const QStringList parts = toSlashes(relative).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    bool exists = QFileInfo(current).isDir();
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        QString chosen = part;
        // "." and ".." are appended as written and never matched.
        if (exists && part != QLatin1String(".") && part != QLatin1String("..")) {
            if (!QFileInfo::exists(current + part)) {
                const QStringList entries = QDir(current).entryList(
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
                for (const QString& e : entries) {
                    if (e.compare(part, Qt::CaseInsensitive) == 0) {
                        chosen = e;
                        break;
                    }
                }
            }
        }
        current += chosen;
        exists = QFileInfo(current).isDir();
        if (i + 1 < parts.size())
            current += QLatin1Char('/');
    }
    // A trailing separator of the input is restored, since splitting with SkipEmptyParts drops it.
    if (relative.endsWith(QLatin1Char('/')) || relative.endsWith(QLatin1Char('\\')))
        if (!current.endsWith(QLatin1Char('/')))
            current += QLatin1Char('/');
    return current;
}

bool isPlainName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        return false;
    // A ':' as second character marks a drive prefix such as "C:x", rejected although it is a
    // legal Linux name.
    if (name.size() >= 2 && name[1] == QLatin1Char(':'))
        return false;
    return true;
}

} // namespace platform
