#pragma once
// A fresh installation in a temporary folder, for tests that run on the shipped data: the
// program folder is a copy of the shipped data, the settings file the template from it.
#include "platform/paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace neueinstallation {

// Copies every file below `von` to the same place below `nach` (both end in '/').
inline void kopieren(const QString& von, const QString& nach)
{
    QDirIterator it(von, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString datei = it.next();
        const QString ziel = nach + QDir(von).relativeFilePath(datei);
        QDir().mkpath(QFileInfo(ziel).absolutePath());
        QFile::copy(datei, ziel);
    }
}

// Program folder "<ordner>/prog/" and settings folder "<ordner>/cfg/", made current; returns
// the program folder.
inline QString einrichten(const QString& ordner)
{
    const QString programm = ordner + QStringLiteral("/prog/");
    const QString cfg = ordner + QStringLiteral("/cfg/");
    QDir().mkpath(programm);
    QDir().mkpath(cfg);
    kopieren(QStringLiteral(VELMARIND_SHIPPED_DATA) + QLatin1Char('/'), programm);
    platform::setProgramFolder(programm);
    platform::setSettingsFolder(cfg);
    // A new installation: the settings file is the template.
    QFile::copy(programm + QStringLiteral("Velmarind.Ini"), platform::settingsFile());
    return programm;
}

} // namespace neueinstallation
