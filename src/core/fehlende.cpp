/*
 * Implements the drive test and the hooks that have no effect.
 */
#include "core/fehlende.h"

#include "platform/paths.h"

#include <QFileInfo>
#include <QStorageInfo>

bool LaufwerkDa(const QString& pfad)
{
    const QFileInfo info(platform::toSlashes(pfad));
    if (!info.exists())
        return false;
    // Only a path that exists gets here, and then the volume holding it must be valid and ready.
    const QStorageInfo speicher(info.absoluteFilePath());
    return speicher.isValid() && speicher.isReady();
}

QVariant HilfeAnzeigen(const QString&) { return QVariant(); }

void LeereProzedur() {}
void LeereProzedur1(const QVariant&) {}
void LeereProzedur2(const QVariant&, const QVariant&) {}
