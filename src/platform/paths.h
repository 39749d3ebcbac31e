#pragma once
// Where Velmarind keeps its files on Linux, and how names from files become paths.
#include <QString>

namespace platform {

// The fixed program name used in derived file names ("Velmarind.Ini", "Velmarind Protokoll.Txt").
QString appName();

// Program folder (ProgrammPfad) with a trailing '/':
// $XDG_DATA_HOME/Velmarind/ unless overridden (tests, portable installs).
QString programFolder();
void setProgramFolder(const QString& folder);

// Folder of the user settings file HauptIni with a trailing '/': $XDG_CONFIG_HOME/Velmarind/.
QString settingsFolder();
void setSettingsFolder(const QString& folder);
// Full path of HauptIni: settingsFolder() + appName() + ".Ini".
QString settingsFile();

// Read-only shipped data beside the executable (<prefix>/share/velmarind/), trailing '/'.
QString shippedDataFolder();
void setShippedDataFolder(const QString& folder);

// Resolves a relative path ("Takte\\1 Common\\Takt 00000 0075.tkt", '\\' or '/') below base
// component by component without regard to case. Existing entries keep their spelling; missing
// components keep the spelling given. Returns base + resolved relative path, with '/'.
QString resolveCi(const QString& base, const QString& relative);

// A name that arrives from outside (collection entry, record, network file) must be a plain
// name inside its folder: not empty, no '/' or '\\', not "." or "..", no drive prefix.
bool isPlainName(const QString& name);

// Converts '\\' to '/'.
QString toSlashes(const QString& path);

} // namespace platform
