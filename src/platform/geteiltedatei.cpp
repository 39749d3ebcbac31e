/*
 * Opens files shared between stations under whole-file locks and retries failed opens against a
 * replaceable clock, wait and log. GeteilteDatei::versuchen makes one attempt: it creates a
 * missing file for the writing modes through DateiVeroeffentlichen, opens it and takes an
 * open-file-description lock, and the record, append and whole-content methods then work on that
 * descriptor with pread, pwrite and write. DateiOeffnenWiederholt and DateiKopierenWiederholt loop
 * over such attempts, reading time and waiting through the environment held by umgebung(), which
 * setWiederholUmgebung replaces member by member. DateiVeroeffentlichen writes a temporary file
 * beside the target and publishes it with link or rename.
 */
#include "platform/geteiltedatei.h"

#include "platform/codepage.h"
#include "platform/vb.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Default environment: steady-clock milliseconds, a wait that keeps the event loop running, and a
// log that drops the line.
WiederholUmgebung standardUmgebung()
{
    WiederholUmgebung u;
    u.jetztMs = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    // Loops until ms have passed: each round lets events run for at most the remaining time, then
    // sleeps at most 10 ms; without a QCoreApplication it only sleeps. For example, warten(100)
    // takes roughly ten rounds.
    u.warten = [](int ms) {
        // Window messages keep running while the file is held elsewhere.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (QCoreApplication::instance())
                QCoreApplication::processEvents(QEventLoop::AllEvents, int(ms - t.elapsed()));
            QThread::msleep(qMin<qint64>(10, qMax<qint64>(0, ms - t.elapsed())));
        }
    };
    u.protokoll = [](const QString&) {};
    return u;
}

WiederholUmgebung& umgebung()
{
    // One instance for the process, built on first use; wiederholUmgebung hands out a reference to
    // it.
    static WiederholUmgebung u = standardUmgebung();
    return u;
}

// Set back only by wiederholUmgebungZuruecksetzen, and cleared when a log writer is installed.
bool g_protokollStandard = true;

// Path as local 8-bit bytes for the POSIX calls.
QByteArray lokal(const QString& pfad) { return QFile::encodeName(pfad); }

// The whole-file lock of this open; false when another open holds a conflicting one.
bool sperren(int fd, bool exklusiv)
{
    struct flock fl {};
    // Shared lock for reading, exclusive for writing. A read lock needs an fd open for reading and
    // a write lock one open for writing, which matches the flags versuchen chooses.
    fl.l_type = exklusiv ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    // Length 0 covers the file from its start to its end and beyond, so the file's later growth is
    // covered too.
    fl.l_len = 0;
    // l_pid must be 0 for open-file-description locks.
    fl.l_pid = 0;
    // F_OFD_SETLK does not wait: a conflicting lock fails at once, and the retry loops decide when
    // to try again.
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

// Writes at an absolute offset, continuing after short writes and retrying on EINTR; false on any
// other error or when a write makes no progress.
bool allesSchreibenAn(int fd, const char* daten, int64_t laenge, int64_t ab)
{
    int64_t geschrieben = 0;
    while (geschrieben < laenge) {
        const ssize_t r = ::pwrite(fd, daten + geschrieben, size_t(laenge - geschrieben), off_t(ab + geschrieben));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        geschrieben += r;
    }
    return true;
}

// Reads up to laenge bytes from offset ab and stops early at end of file. ok turns false only on a
// read error, and the buffer is cut to what was read, so a short result with ok true means the
// file ended.
QByteArray lesenAb(int fd, int64_t ab, int64_t laenge, bool& ok)
{
    QByteArray puffer(qsizetype(laenge), '\0');
    int64_t gelesen = 0;
    ok = true;
    while (gelesen < laenge) {
        const ssize_t r = ::pread(fd, puffer.data() + gelesen, size_t(laenge - gelesen), off_t(ab + gelesen));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            ok = false;
        if (r <= 0)
            break;
        gelesen += r;
    }
    puffer.truncate(qsizetype(gelesen));
    return puffer;
}

// Mode word for the log line, the inverse of modusAusWort.
QString modusWort(GeteilteDatei::Modus m)
{
    switch (m) {
    case GeteilteDatei::Modus::Random: return QStringLiteral("RANDOM");
    case GeteilteDatei::Modus::Append: return QStringLiteral("APPEND");
    case GeteilteDatei::Modus::Input: return QStringLiteral("INPUT");
    }
    return QString();
}

} // namespace

WiederholUmgebung& wiederholUmgebung() { return umgebung(); }

// Each non-empty member replaces the current one, not the default; installing a log writer marks
// the log as no longer standard.
void setWiederholUmgebung(const WiederholUmgebung& neu)
{
    WiederholUmgebung& u = umgebung();
    if (neu.jetztMs)
        u.jetztMs = neu.jetztMs;
    if (neu.warten)
        u.warten = neu.warten;
    if (neu.protokoll) {
        u.protokoll = neu.protokoll;
        g_protokollStandard = false;
    }
}

void wiederholUmgebungZuruecksetzen()
{
    umgebung() = standardUmgebung();
    g_protokollStandard = true;
}

bool wiederholProtokollIstStandard() { return g_protokollStandard; }

GeteilteDatei::~GeteilteDatei() { schliessen(); }

void GeteilteDatei::schliessen()
{
    // The fd is reset to -1, so repeated calls and the destructor close it only once.
    if (m_fd >= 0)
        ::close(m_fd); // releases the lock of this open
    m_fd = -1;
}

bool GeteilteDatei::versuchen(const QString& pfad, Modus modus, int satzLaenge, bool nurLesen)
{
    // Any previous open is closed first, so a failed try leaves the object closed, with
    // m_satzLaenge already set to the new value.
    schliessen();
    m_satzLaenge = satzLaenge;
    // Only INPUT and read-only RANDOM open for reading under a shared lock; APPEND and writable
    // RANDOM need write access and an exclusive lock.
    const bool lesend = modus == Modus::Input || (modus == Modus::Random && nurLesen);
    const QByteArray name = lokal(pfad);
    // Only Fehler stops the open: SchonDa means another station created the file first, and that
    // file is then opened.
    if (!lesend && !QFileInfo::exists(pfad)) {
        // Created through a published empty file, so two stations creating it at once share one.
        if (DateiVeroeffentlichen(pfad, QByteArray()) == Veroeffentlicht::Fehler)
            return false;
    }
    int flags = O_CLOEXEC;
    if (lesend)
        flags |= O_RDONLY;
    else if (modus == Modus::Append)
        flags |= O_WRONLY | O_APPEND;
    else
        flags |= O_RDWR;
    // INPUT on a missing file fails here, since no create flag is passed.
    const int fd = ::open(name.constData(), flags);
    if (fd < 0)
        return false;
    struct stat st {};
    // Directories and other non-regular files are refused. The lock is taken only after the open,
    // and a conflict closes the fd again.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !sperren(fd, !lesend)) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

bool GeteilteDatei::satzLesen(int n, QByteArray& satz) const
{
    if (m_fd < 0 || n < 1 || m_satzLaenge <= 0)
        return false;
    bool ok = false;
    // Record n starts at (n-1)*length in 64-bit arithmetic; for example, n=3 with length 128
    // starts at byte 256. A record cut short by the end of the file answers false and leaves satz
    // unchanged.
    QByteArray b = lesenAb(m_fd, int64_t(n - 1) * m_satzLaenge, m_satzLaenge, ok);
    if (!ok || b.size() != m_satzLaenge)
        return false;
    satz = b;
    return true;
}

bool GeteilteDatei::satzSchreiben(int n, const QByteArray& satz)
{
    if (m_fd < 0 || n < 1 || m_satzLaenge <= 0 || satz.size() != m_satzLaenge)
        return false;
    // Each record is synced to disk before true is returned.
    return allesSchreibenAn(m_fd, satz.constData(), satz.size(), int64_t(n - 1) * m_satzLaenge)
        && ::fsync(m_fd) == 0;
}

bool GeteilteDatei::zeileAnhaengen(const QByteArray& zeile)
{
    if (m_fd < 0)
        return false;
    const QByteArray ganz = zeile + "\r\n";
    // O_APPEND places the one write at the real end even when another open appended meanwhile.
    for (;;) {
        // A short write is not continued, so the line is never split into two writes; the call
        // just answers false.
        const ssize_t r = ::write(m_fd, ganz.constData(), size_t(ganz.size()));
        if (r < 0 && errno == EINTR)
            continue;
        return r == ganz.size();
    }
}

QByteArray GeteilteDatei::allesLesen() const
{
    if (m_fd < 0)
        return QByteArray();
    bool ok = false;
    // Reads as many bytes as fstat reports at this moment.
    QByteArray b = lesenAb(m_fd, 0, groesse(), ok);
    return ok ? b : QByteArray();
}

bool GeteilteDatei::allesSchreiben(const QByteArray& inhalt)
{
    // Truncates before writing, so the fd must be open for writing.
    if (m_fd < 0 || ::ftruncate(m_fd, 0) != 0)
        return false;
    return allesSchreibenAn(m_fd, inhalt.constData(), inhalt.size(), 0) && ::fsync(m_fd) == 0;
}

int64_t GeteilteDatei::groesse() const
{
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return 0;
    return st.st_size;
}

bool modusAusWort(const QString& wort, GeteilteDatei::Modus& modus)
{
    if (wort == QLatin1String("RANDOM"))
        modus = GeteilteDatei::Modus::Random;
    else if (wort == QLatin1String("APPEND"))
        modus = GeteilteDatei::Modus::Append;
    else if (wort == QLatin1String("INPUT"))
        modus = GeteilteDatei::Modus::Input;
    else
        return false;
    return true;
}

bool DateiOeffnenWiederholt(const QString& pfad, GeteilteDatei& datei, const QString& modus, int satzLaenge,
                            bool nurLesen)
{
    GeteilteDatei::Modus m;
    if (!modusAusWort(modus, m))
        return false;
    const WiederholUmgebung& u = umgebung();
    // The first failure only starts a 5000 ms deadline and retries at once. Later failures wait
    // 100 ms each, until a failure after the deadline logs, for example, "retry-error APPEND "
    // plus the path, and gives up. A failure at t=0 sets the deadline to 5000, with tries at about
    // 0, 100, 200 and so on.
    bool ersterFehler = true;
    int64_t frist = 0;
    for (;;) {
        if (datei.versuchen(pfad, m, satzLaenge, nurLesen))
            return true;
        if (ersterFehler) {
            ersterFehler = false;
            frist = u.jetztMs() + 5000;
            continue;
        }
        if (u.jetztMs() > frist) {
            u.protokoll(QStringLiteral("retry-error ") + modusWort(m) + QLatin1Char(' ') + pfad);
            return false;
        }
        u.warten(100);
    }
}

bool DateiKopierenWiederholt(const QString& quelle, const QString& ziel, double sekunden)
{
    const WiederholUmgebung& u = umgebung();
    // The step is in whole milliseconds, rounded and at least 1. For example, sekunden 0.25 gives
    // 250 ms and a deadline 2500 ms after the first failure, while 0 or less gives 1 ms.
    const int schrittMs = qMax(1, int(sekunden * 1000.0 + 0.5));
    // One attempt. The source stays open under its shared lock while the target is opened and
    // written, so no other open can lock the source for writing during the copy.
    auto kopieren = [&] {
        GeteilteDatei q;
        if (!q.versuchen(quelle, GeteilteDatei::Modus::Input))
            return false;
        const QByteArray daten = q.allesLesen();
        // A length that differs from the current size, as after a read error that gave an empty
        // array, counts as a failed attempt.
        if (daten.size() != q.groesse())
            return false;
        GeteilteDatei z;
        // RANDOM creates a missing target and holds it under an exclusive lock.
        if (!z.versuchen(ziel, GeteilteDatei::Modus::Random))
            return false;
        return z.allesSchreiben(daten);
    };
    bool ersterFehler = true;
    int64_t frist = 0;
    for (;;) {
        if (kopieren())
            return true;
        if (ersterFehler) {
            ersterFehler = false;
            frist = u.jetztMs() + 10 * int64_t(schrittMs);
            continue;
        }
        if (u.jetztMs() > frist)
            return false;
        u.warten(schrittMs);
    }
}

bool DateiGeaendertSeit(int64_t& stempel, const QString& pfad, bool nachLaenge)
{
    int64_t neu = -1;
    struct stat st {};
    // -1 stands for a path that stat cannot reach, so a file that appears or vanishes counts as a
    // change.
    if (::stat(lokal(pfad).constData(), &st) == 0) {
        neu = nachLaenge ? int64_t(st.st_size)
                         : int64_t(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    }
    const bool anders = neu != stempel;
    stempel = neu;
    return anders;
}

Veroeffentlicht DateiVeroeffentlichen(const QString& pfad, const QByteArray& inhalt, bool ersetzen)
{
    const QByteArray ziel = lokal(pfad);
    // mkstemp replaces the trailing six X. The temporary file sits in the target's folder, so link
    // and rename stay within one file system.
    QByteArray temp = ziel + ".tmp" + QByteArray::number(qint64(::getpid())) + "XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return Veroeffentlicht::Fehler;
    ::fchmod(fd, 0664);
    // The content is on disk before the name is published by link or rename.
    const bool geschrieben = allesSchreibenAn(fd, inhalt.constData(), inhalt.size(), 0) && ::fsync(fd) == 0;
    ::close(fd);
    if (!geschrieben) {
        ::unlink(temp.constData());
        return Veroeffentlicht::Fehler;
    }
    if (ersetzen) {
        // rename replaces an existing target in one step; on failure the temporary file is
        // removed.
        const bool ok = ::rename(temp.constData(), ziel.constData()) == 0;
        if (!ok)
            ::unlink(temp.constData());
        return ok ? Veroeffentlicht::Neu : Veroeffentlicht::Fehler;
    }
    Veroeffentlicht ergebnis = Veroeffentlicht::Neu;
    // link fails with EEXIST when the name already exists, which leaves the other station's file
    // in place.
    if (::link(temp.constData(), ziel.constData()) != 0) {
        if (errno == EEXIST) {
            ergebnis = Veroeffentlicht::SchonDa;
        } else if (errno == EPERM || errno == ENOTSUP || errno == EOPNOTSUPP || errno == EXDEV) {
            // No hard links here: create exclusively and write under an exclusive lock.
            const int z = ::open(ziel.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0664);
            if (z < 0) {
                ergebnis = errno == EEXIST ? Veroeffentlicht::SchonDa : Veroeffentlicht::Fehler;
            } else {
                // The lock is taken on the new, empty file before the content is written.
                const bool ok = sperren(z, true) && allesSchreibenAn(z, inhalt.constData(), inhalt.size(), 0);
                ::close(z);
                ergebnis = ok ? Veroeffentlicht::Neu : Veroeffentlicht::Fehler;
            }
        } else {
            ergebnis = Veroeffentlicht::Fehler;
        }
    }
    ::unlink(temp.constData());
    // The temporary name is removed on every path just above; after a successful link the content
    // lives on under the target name.
    return ergebnis;
}

int ZeilenLesen(const QString& pfad, QStringList& items)
{
    // items is emptied first, so a missing or unreadable file leaves it empty and answers 0. The
    // file is read whole through QFile without a shared lock, decoded with the current code page
    // and split by readItems with a limit of 1000.
    items.clear();
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    items = readItems(fromCodePage(f.readAll()), 1000);
    return int(items.size());
}

} // namespace platform
