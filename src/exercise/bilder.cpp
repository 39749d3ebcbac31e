/*
 * Keeps two picture stores. laden fills the cache from the folder's qualifying GIF files.
 * dateiBild fills a separate map lazily, reading each file on first request and keeping the
 * result, even a null one. BilderDienst returns the installed instance, or on first call creates,
 * loads and keeps its own. setBilderDienst only stores the pointer, so nullptr makes the next call
 * build a fresh cache.
 */
#include "exercise/bilder.h"

#include "core/protokoll.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <memory>

namespace {
// A lasting null image, so bild can return a reference for names that are not cached.
const QImage& leeresBild()
{
    static const QImage leer;
    return leer;
}

QImage bildLesen(const QString& pfad)
{
    QImageReader leser(pfad);
    leser.setDecideFormatFromContent(true);
    QImage bild = leser.read();
    if (bild.isNull())
        return bild;
    // One pixel format for all pictures keeps the blending fast when a bar is drawn.
    return bild.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

std::unique_ptr<Bilder> g_eigene;
Bilder* g_bilder = nullptr;
} // namespace

bool Bilder::wirdGecacht(const QString& dateiName)
{
    return dateiName.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive)
        && dateiName.contains(QLatin1String("48"));
}

void Bilder::laden(const QString& datenOrdner)
{
    m_ordner = datenOrdner;
    m_namen.clear();
    m_bilder.clear();
    m_dateiBilder.clear();

    QDir ordner(datenOrdner);
    if (!ordner.exists()) {
        ProtokollSchreiben(QStringLiteral("Bilder: Ordner fehlt: ") + datenOrdner, 0);
        return;
    }
    // Files are read in name order, so namen() lists the cached pictures sorted by file name.
    QStringList dateien = ordner.entryList(QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& name : std::as_const(dateien)) {
        if (!wirdGecacht(name))
            continue;
        QImage bild = bildLesen(ordner.filePath(name));
        // An unreadable file enters neither m_namen nor m_bilder, so anzahl counts only usable
        // pictures.
        if (bild.isNull()) {
            ProtokollSchreiben(QStringLiteral("Bilder: nicht lesbar: ") + ordner.filePath(name), 0);
            continue;
        }
        m_namen.append(name);
        m_bilder.insert(name, std::move(bild));
    }
}

void Bilder::ladenAusProgrammOrdner()
{
    laden(platform::resolveCi(platform::programFolder(), QStringLiteral("Daten")));
}

void Bilder::Kopier(QImage& ziel, const QString& name) const
{
    ziel = bild(name);
}

const QImage& Bilder::bild(const QString& name) const
{
    auto it = m_bilder.constFind(name);
    return it == m_bilder.constEnd() ? leeresBild() : it.value();
}

const QImage& Bilder::dateiBild(const QString& name) const
{
    auto it = m_dateiBilder.constFind(name);
    if (it != m_dateiBilder.constEnd())
        return it.value();
    QImage bild;
    if (!m_ordner.isEmpty()) {
        bild = bildLesen(platform::resolveCi(m_ordner, name));
        if (bild.isNull())
            bild = bildLesen(platform::resolveCi(m_ordner, QStringLiteral("Error klein.gif")));
    }
    // Stored even when null, so a missing file and its fallback are read only on the first request
    // for that name. With no folder set, the stored picture is null.
    return m_dateiBilder.insert(name, bild).value();
}

Bilder& BilderDienst()
{
    if (!g_bilder) {
        g_eigene = std::make_unique<Bilder>();
        g_eigene->ladenAusProgrammOrdner();
        g_bilder = g_eigene.get();
    }
    return *g_bilder;
}

void setBilderDienst(Bilder* bilder)
{
    g_bilder = bilder;
}
