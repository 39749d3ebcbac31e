#pragma once
// Notation picture cache: the small GIF pictures of the exercise field's notation, loaded once
// so that drawing a bar never reads a file.
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

class Bilder {
public:
    // An empty cache; laden() fills it.
    Bilder() = default;

    // Fills the cache from a data folder: every file whose name ends in ".gif" (any case) and
    // contains "48". Earlier contents are dropped. The store grows with the folder (no fixed
    // number of slots). Unreadable files are logged and skipped.
    void laden(const QString& datenOrdner);

    // Fills the cache from "Daten/" of the program folder (the start-up load).
    void ladenAusProgrammOrdner();

    // Puts the cached picture whose file name equals name exactly (case counts) into ziel;
    // a name that is not cached gives ziel an empty (null) picture, never another picture.
    void Kopier(QImage& ziel, const QString& name) const;

    // The cached picture of that name, or a null image. Valid until the next laden().
    const QImage& bild(const QString& name) const;

    bool enthaelt(const QString& name) const { return m_bilder.contains(name); }
    int anzahl() const { return static_cast<int>(m_namen.size()); }
    // Cached names in loading order.
    const QStringList& namen() const { return m_namen; }
    QString datenOrdner() const { return m_ordner; }

    // A picture read from the data folder itself rather than the cache (the ledger line is
    // taken from its file). Read once and remembered; a missing or unreadable file gives the
    // picture "Error klein.gif" of the same folder, and a null image when that is missing too.
    const QImage& dateiBild(const QString& name) const;

    // Whether a name is one the cache takes: ends in ".gif" (any case) and contains "48".
    static bool wirdGecacht(const QString& dateiName);

private:
    QString m_ordner;
    QStringList m_namen;
    QHash<QString, QImage> m_bilder;
    mutable QHash<QString, QImage> m_dateiBilder;
};

// The one cache of the process. Created and loaded from the program folder on first use
// unless a test or the start-up installed its own.
Bilder& BilderDienst();
void setBilderDienst(Bilder* bilder);
