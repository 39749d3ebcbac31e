/*
 * Keeps a plain-text run log in the program folder: each line is the local time "hh:mm:ss:" plus
 * the text in the code page, appended with CR LF under a mutex. A START text first rotates the
 * file: the old log moves to the Old file, and the new one opens with the previous run's block
 * after "LAST ", then a header with date and program version. A previous run with no line ending
 * in ":ENDE:" raises ProtokollStufe from 0 to 1.
 */
#include "core/protokoll.h"

#include "platform/codepage.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QThread>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

#ifndef VELMARIND_VERSION
#define VELMARIND_VERSION "0.0.0"
#endif

// Lines whose importance exceeds this level are not written.
int ProtokollStufe = 0;

namespace protokoll {
namespace {

std::mutex g_mutex;
// Only the first failure in a process is warned about, so a log that cannot be written does not
// produce one warning per line.
bool g_fehlerGemeldet = false;

// The log path as bytes for open(), recomputed only when the program folder changes: the clock
// writes a line on every reading during play.
struct Pfad {
    QString ordner;
    QByteArray datei;
};
Pfad g_pfad;

const QByteArray& dateiBytes()
{
    const QString ordner = platform::programFolder();
    if (ordner != g_pfad.ordner) {
        g_pfad.ordner = ordner;
        g_pfad.datei = QFile::encodeName(datei());
    }
    return g_pfad.datei;
}

void fehler(const char* was)
{
    if (g_fehlerGemeldet)
        return;
    g_fehlerGemeldet = true;
    qWarning("Protokoll: %s %s: %s", was, qPrintable(datei()), strerror(errno));
}

bool anhaengen(const QByteArray& bytes)
{
    const QByteArray& pfad = dateiBytes();
    // The file is opened anew for every line with O_APPEND, so each line lands at the current end
    // even after the next START has replaced the file.
    int fd = ::open(pfad.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    // A missing folder is created once and the open retried; any other error drops the line.
    if (fd < 0 && errno == ENOENT) {
        QDir().mkpath(platform::programFolder());
        fd = ::open(pfad.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    }
    if (fd < 0) {
        fehler("kann nicht geöffnet werden");
        return false;
    }
    const char* p = bytes.constData();
    qsizetype rest = bytes.size();
    // write() may take fewer bytes than asked or be interrupted; the loop goes on until every byte
    // is out, and the result is true only then.
    while (rest > 0) {
        const ssize_t n = ::write(fd, p, size_t(rest));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fehler("kann nicht geschrieben werden");
            break;
        }
        p += n;
        rest -= n;
    }
    ::close(fd);
    return rest == 0;
}

std::tm jetzt()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm {};
    localtime_r(&t, &tm);
    return tm;
}

QByteArray uhrzeit()
{
    const std::tm tm = jetzt();
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d:", tm.tm_hour, tm.tm_min, tm.tm_sec);
    return QByteArray(buf);
}

QList<QByteArray> zeilen(const QByteArray& data)
{
    QList<QByteArray> result;
    qsizetype i = 0;
    while (i < data.size()) {
        qsizetype j = i;
        // CR, LF and CR LF each end a line, so "a\r\nb\n" gives "a" and "b"; an empty line between
        // two breaks is kept, and a final break adds no empty line.
        while (j < data.size() && data[j] != '\r' && data[j] != '\n')
            ++j;
        result.append(data.mid(i, j - i));
        if (j < data.size() && data[j] == '\r')
            ++j;
        if (j < data.size() && data[j] == '\n')
            ++j;
        i = j;
    }
    return result;
}

bool endetSauber(const QByteArray& zeile)
{
    QByteArray z = zeile;
    while (z.endsWith(' '))
        z.chop(1);
    return z.endsWith(":ENDE:");
}

} // namespace

QString datei() { return platform::programFolder() + platform::appName() + QStringLiteral(" Protokoll.Txt"); }

QString alteDatei()
{
    return platform::programFolder() + platform::appName() + QStringLiteral(" Old Protokoll.Txt");
}

QString programmVersion() { return QStringLiteral(VELMARIND_VERSION); }

bool istStart(const QString& text) { return text.compare(QLatin1String("START"), Qt::CaseInsensitive) == 0; }

void zeileSchreiben(const QString& text)
{
    QByteArray zeile = uhrzeit();
    zeile += platform::toCodePage(text);
    zeile += "\r\n";
    // Lines from different threads are appended one whole line at a time.
    std::lock_guard lock(g_mutex);
    anhaengen(zeile);
}

void laufBeginnen(int& stufe, const QString& zusatz)
{
    {
        std::lock_guard lock(g_mutex);
        const QString log = datei();
        const QString alt = alteDatei();
        QByteArray neu;
        QFile vorher(log);
        if (vorher.exists()) {
            QByteArray inhalt;
            if (vorher.open(QIODevice::ReadOnly)) {
                inhalt = vorher.readAll();
                vorher.close();
            }
            // The previous log keeps the old run whole; a failed rename falls back to a copy.
            QFile::remove(alt);
            // QFile::rename does not overwrite an existing file, which is why the Old file is
            // removed first.
            if (!QFile::rename(log, alt)) {
                QSaveFile kopie(alt);
                if (kopie.open(QIODevice::WriteOnly)) {
                    kopie.write(inhalt);
                    kopie.commit();
                }
            }
            // The block of the previous run: from its start line on, lines copied as they are.
            const QList<QByteArray> z = zeilen(inhalt);
            qsizetype start = 0;
            while (start < z.size() && !z[start].startsWith("START"))
                ++start;
            // Without a START line the block holds only the last line; an empty previous log gives
            // just "LAST " and counts as unclean.
            if (start == z.size())
                start = z.size() - 1;
            neu += "LAST ";
            if (start >= 0)
                neu += z[start];
            neu += "\r\n";
            bool sauber = false;
            for (qsizetype i = start + 1; i < z.size(); ++i) {
                neu += z[i];
                neu += "\r\n";
                sauber = sauber || endetSauber(z[i]);
            }
            if (!sauber && stufe == 0)
                stufe = 1;
        }
        const std::tm tm = jetzt();
        char datum[40];
        std::snprintf(datum, sizeof datum, "%02d-%02d-%04d", tm.tm_mon + 1, tm.tm_mday,
                      tm.tm_year + 1900);
        neu += "START: ";
        neu += datum;
        neu += ':';
        neu += programmVersion().toLatin1();
        neu += "\r\n";
        if (!zusatz.isEmpty()) {
            neu += platform::toCodePage(zusatz);
            neu += "\r\n";
        }
        QDir().mkpath(platform::programFolder());
        QSaveFile ausgabe(log);
        // QSaveFile replaces the log only on commit, so a failed write leaves no half-written
        // file.
        if (!ausgabe.open(QIODevice::WriteOnly) || ausgabe.write(neu) != neu.size() || !ausgabe.commit())
            fehler("kann nicht angelegt werden");
    }
    // The lock is released first because handlers run by processEvents may log, and std::mutex is
    // not recursive.
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        QCoreApplication::processEvents();
}

} // namespace protokoll

void ProtokollSchreiben(const QString& text, int wichtigkeit)
{
    if (wichtigkeit > ProtokollStufe)
        return;
    if (protokoll::istStart(text))
        protokoll::laufBeginnen(ProtokollStufe, QString());
    protokoll::zeileSchreiben(text);
}
