#pragma once
// Seeding of the per-user program folder from the read-only shipped data, as an installer
// would: on the first run, and whenever the shipped version is newer than the one seeded last,
// the settings template, "Sprache.Id" and the data archives are copied into the program folder;
// after an upgrade the marker "Update.txt" is written. Other shipped files and folders that no
// archive holds are added where the program folder lacks them. The start-up then merges the template and
// unpacks the archives.
#include <QString>
#include <QStringList>

struct SeedErgebnis {
    bool geseedet = false;       // files were copied in this run
    bool update = false;         // an older seeded version was replaced ("Update.txt" written)
    QString version;             // the shipped version
    QStringList kopiert;         // names copied
    QStringList fehler;          // what failed (folder not writable, copy failed)
};

// Names of the archives in the order the start-up unpacks them.
QStringList DatenArchive();

// "a.b.c" -> a * 1000000 + b * 1000 + c; anything else 0.
long long SeedVersionWert(const QString& version);

SeedErgebnis ProgrammordnerEinrichten(const QString& versandOrdner, const QString& programmOrdner);
