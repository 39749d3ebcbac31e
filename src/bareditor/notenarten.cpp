/*
 * Keeps two lookup tables for the bar editor: which note-kind ids exist and which element lengths
 * those kinds have. KindListeLaden fills the id table from the cache file when it is usable, and
 * otherwise from the catalogue's sections, then rewrites the cache. LaengenTabelleAufbauen must
 * run after it, since it reads each existing kind's "Lang" to mark the allowed lengths.
 * LaengeEinrasten and KindAuswahlFuellen only read both tables, so they reflect the last build.
 */
#include "bareditor/notenarten.h"

#include "core/notentabelle.h"
#include "core/pfade.h"
#include "core/protokoll.h"
#include "platform/inidatei.h"
#include "platform/paths.h"
#include "platform/vb.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

// The catalogue's last change: unpacking an archive keeps the archive's modification time, the
// status change time still shows when the file arrived.
QDateTime katalogZeit(const QString& datei)
{
    // The newer of the two times wins, so a catalogue that was just unpacked with an old
    // modification time still counts as newer than the cache.
    const QFileInfo info(datei);
    return std::max(info.lastModified(), info.metadataChangeTime());
}

// A cache line is a whole number (leading blanks allowed); anything else is not an id.
bool alsId(const QString& feld, int32_t& id)
{
    bool ok = false;
    // The field is read as a number, so a line such as " 12.0" also yields an id; the value is
    // then rounded with platform::roundHalfEven.
    const double wert = platform::trimBlanks(feld).toDouble(&ok);
    if (!ok)
        return false;
    id = platform::roundHalfEven(wert);
    // Ids outside 0..MaxArt are rejected here, which keeps the later index into m_vorhanden in
    // range.
    return id >= 0 && id <= NotenArten::MaxArt;
}

} // namespace

QString NotenArten::CacheDatei()
{
    // ProgrammPfad is preferred; the platform program folder is used only when it is empty. A
    // trailing slash is added so the relative name can be joined to it.
    QString basis = platform::toSlashes(ProgrammPfad);
    if (basis.isEmpty())
        basis = platform::programFolder();
    if (!basis.endsWith(QLatin1Char('/')))
        basis += QLatin1Char('/');
    return platform::resolveCi(basis, QStringLiteral("Daten/GibEs.Dat"));
}

void NotenArten::LaengenTabelleAufbauen()
{
    KindListeLaden();
    m_erlaubt.fill(false);
    // Starts at 1, so id 0 never adds a length even when it exists. Length 0 is never marked
    // either, so ErlaubteLaenge(0) stays false.
    for (int32_t id = 1; id <= MaxArt; ++id) {
        if (!m_vorhanden[static_cast<size_t>(id)])
            continue;
        const int32_t l = NotentabelleLesenVal(id, QStringLiteral("Lang"));
        // Lengths beyond the table belong to no insertable element.
        if (l > 0 && l <= MaxLaenge)
            m_erlaubt[static_cast<size_t>(l)] = true;
    }
}

void NotenArten::KindListeLaden()
{
    std::fill(m_vorhanden.begin(), m_vorhanden.end(), false);
    m_ausCache = false;
    const QString cache = CacheDatei();
    const QString katalog = NotentabelleDatei();
    const QFileInfo cacheInfo(cache);
    if (cacheInfo.isFile()) {
        const bool katalogDa = QFileInfo(katalog).isFile();
        // The age check runs only when the catalogue exists; without a catalogue any cache with at
        // least one id is used as it is.
        if (katalogDa && cacheInfo.lastModified() < katalogZeit(katalog)) {
            ProtokollSchreiben(QStringLiteral("GibEs.Dat aelter als die Notentabelle, neu aufgebaut"), 0);
        } else if (cacheLesen(cache)) {
            m_ausCache = true;
            return;
        } else {
            ProtokollSchreiben(QStringLiteral("GibEs.Dat ohne gueltige Art, neu aufgebaut"), 0);
        }
        std::fill(m_vorhanden.begin(), m_vorhanden.end(), false);
    }
    // Reached on three paths: no cache file, a stale cache, or a cache with no usable id.
    ausKatalogAufbauen();
    // The cache is written only when a catalogue was actually read, so a missing catalogue never
    // leaves behind an empty cache.
    if (QFileInfo(katalog).isFile())
        cacheSchreiben(cache);
    else
        ProtokollSchreiben(QStringLiteral("Notentabelle fehlt: ") + katalog, 0);
}

bool NotenArten::cacheLesen(const QString& datei)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromLatin1(f.readAll());
    bool eine = false;
    // The item count passed to readItems is 4 * (MaxArt + 1). Fields that are not ids are skipped
    // rather than failing the whole file.
    for (const QString& feld : platform::readItems(text, 4 * (MaxArt + 1))) {
        int32_t id = 0;
        if (!alsId(feld, id))
            continue;
        m_vorhanden[static_cast<size_t>(id)] = true;
        eine = true;
    }
    return eine;
}

void NotenArten::ausKatalogAufbauen()
{
    // Only ids that have a section can have a "Lang": asking the catalogue for those gives the
    // table that asking for every id 0..10000 gives, without ten thousand lookups.
    for (const QString& sektion : platform::IniDatei::sektionen(NotentabelleDatei())) {
        bool ok = false;
        const int32_t id = sektion.trimmed().toInt(&ok);
        if (!ok || id < 0 || id > MaxArt)
            continue;
        // A section whose "Lang" is 0 or missing does not count as an existing kind.
        if (NotentabelleLesenVal(id, QStringLiteral("Lang")) > 0)
            m_vorhanden[static_cast<size_t>(id)] = true;
    }
}

void NotenArten::cacheSchreiben(const QString& datei) const
{
    QByteArray inhalt;
    for (int32_t id = 0; id <= MaxArt; ++id)
        if (m_vorhanden[static_cast<size_t>(id)])
            inhalt += platform::strNumber(id).toLatin1() + "\r\n";
    QDir().mkpath(QFileInfo(datei).absolutePath());
    // QSaveFile replaces the old cache only on commit, so a failed write leaves the previous file
    // in place. A failure is only logged.
    QSaveFile f(datei);
    if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size() || !f.commit())
        ProtokollSchreiben(QStringLiteral("GibEs.Dat nicht geschrieben: ") + datei, 0);
}

bool NotenArten::KindVorhanden(int32_t id) const
{
    return id >= 0 && id <= MaxArt && m_vorhanden[static_cast<size_t>(id)];
}

bool NotenArten::ErlaubteLaenge(int32_t laenge) const
{
    return laenge >= 0 && laenge <= MaxLaenge && m_erlaubt[static_cast<size_t>(laenge)];
}

int32_t NotenArten::LaengeEinrasten(int32_t alt, int32_t gewuenscht, int32_t taktLaenge) const
{
    // Example, with allowed lengths {4, 8, 12}: alt 8, gewuenscht 10 and taktLaenge 16 searches
    // upward from 10 and returns 12. Asking for 6 from 8 searches downward and returns 4.
    if (gewuenscht > taktLaenge)
        gewuenscht = taktLaenge;
    if (ErlaubteLaenge(gewuenscht))
        return gewuenscht;
    // When alt equals gewuenscht, the downward search is used. A negative gewuenscht makes the
    // downward loop run zero times, so alt is returned.
    if (alt < gewuenscht) {
        for (int32_t n = std::max(gewuenscht, 0); n <= MaxSuchLaenge; ++n)
            if (ErlaubteLaenge(n))
                return n;
    } else {
        for (int32_t n = std::min(gewuenscht, MaxLaenge); n >= 1; --n)
            if (ErlaubteLaenge(n))
                return n;
    }
    return alt;
}

std::vector<KindEintrag> NotenArten::KindAuswahlFuellen(int32_t typ, int32_t laenge,
                                                        const std::function<void(QString&)>& platzhalter) const
{
    std::vector<KindEintrag> liste;
    if (typ < 0 || typ * 1000 > MaxArt)
        return liste;
    // The upper bound is clamped, so typ 10 looks only at id 10000.
    const int32_t bis = std::min(typ * 1000 + 999, MaxArt);
    for (int32_t id = typ * 1000; id <= bis; ++id) {
        if (!m_vorhanden[static_cast<size_t>(id)])
            continue;
        if (NotentabelleLesenVal(id, QStringLiteral("Lang")) != laenge)
            continue;
        QString text = NotentabelleLesen(id, QStringLiteral("Trans"));
        if (platzhalter)
            platzhalter(text);
        liste.push_back(KindEintrag{text, id});
    }
    return liste;
}
