#include "core/entpacker.h"

#include "core/protokoll.h"
#include "platform/inidatei.h"
#include "platform/paths.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString g_unzip = QStringLiteral("unzip");

class BoxFragen final : public EntpackerFragen {
public:
    int ersetzen(const QString& datei) override
    {
        const auto antwort = QMessageBox::warning(
            nullptr, QStringLiteral("Velmarind"), QStringLiteral("Overwrite ") + datei + QStringLiteral("?"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        if (antwort == QMessageBox::Yes)
            return Entpacker::ErsetzenJa;
        if (antwort == QMessageBox::No)
            return Entpacker::ErsetzenNein;
        return Entpacker::ErsetzenKeine;
    }
    void ergebnisMelden(int code) override
    {
        QMessageBox::information(nullptr, QString(), QString::number(code));
    }
};

bool gleicherInhalt(const QString& a, const QString& b)
{
    QFile fa(a), fb(b);
    if (fa.size() != fb.size() || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    while (!fa.atEnd()) {
        if (fa.read(1 << 16) != fb.read(1 << 16))
            return false;
    }
    return true;
}

QString ohneSchluss(QString s)
{
    while (s.endsWith(QLatin1Char('/')))
        s.chop(1);
    return s;
}

bool istUtf8(const QByteArray& bytes)
{
    QStringDecoder d(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    [[maybe_unused]] const QString s = d.decode(bytes);
    return !d.hasError();
}

// A member name as unzip lists and writes it. UTF-8 stays UTF-8; anything else is ISO-8859-1,
// which is what unzip on Linux makes of the DOS code page of names from Windows archives.
QString nameAusBytes(const QByteArray& bytes)
{
    return istUtf8(bytes) ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

QByteArray kindPfad(const QByteArray& ordner, const QByteArray& name)
{
    return ordner + '/' + name;
}

QList<QByteArray> eintraege(const QByteArray& ordner)
{
    QList<QByteArray> namen;
    DIR* d = ::opendir(ordner.constData());
    if (!d)
        return namen;
    while (const dirent* e = ::readdir(d)) {
        const QByteArray n(e->d_name);
        if (n != "." && n != "..")
            namen << n;
    }
    ::closedir(d);
    return namen;
}

// Removes a folder with everything below it, whatever its names (not only UTF-8 ones) and its
// permissions; links are removed, never followed.
void wegraeumen(const QByteArray& pfad)
{
    struct stat st {};
    if (::lstat(pfad.constData(), &st) != 0)
        return;
    if (S_ISDIR(st.st_mode)) {
        ::chmod(pfad.constData(), S_IRWXU);
        for (const QByteArray& n : eintraege(pfad))
            wegraeumen(kindPfad(pfad, n));
        ::rmdir(pfad.constData());
    } else {
        ::unlink(pfad.constData());
    }
}

// The scratch folder beside the target; gone when the run ends, however it ends.
class Schmierordner {
public:
    explicit Schmierordner(const QString& ziel) : m_tmp(ziel + QStringLiteral("/.entpacken-XXXXXX"))
    {
        m_tmp.setAutoRemove(false);
    }
    ~Schmierordner()
    {
        if (m_tmp.isValid())
            wegraeumen(QFile::encodeName(m_tmp.path()));
    }
    Schmierordner(const Schmierordner&) = delete;
    Schmierordner& operator=(const Schmierordner&) = delete;
    bool isValid() const { return m_tmp.isValid(); }
    QString path() const { return m_tmp.path(); }

private:
    QTemporaryDir m_tmp;
};

// Walks what unzip wrote. Only files and folders may go on: a link would be moved into the
// program folder and a later save through its name would write wherever it points. Names
// that are not UTF-8 get the name they are listed under. False with fehler set otherwise.
bool schmierordnerOrdnen(const QByteArray& ordner, const QByteArray& relativ, QString& fehler, int& code)
{
    for (QByteArray name : eintraege(ordner)) {
        QByteArray pfad = kindPfad(ordner, name);
        const QString rel = nameAusBytes(relativ + name);
        struct stat st {};
        if (::lstat(pfad.constData(), &st) != 0) {
            fehler = QStringLiteral("cannot read ") + rel;
            code = 50;
            return false;
        }
        if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
            fehler = QStringLiteral("not a file or folder, archive refused: ") + rel;
            code = Entpacker::UnsichererEintrag;
            return false;
        }
        if (!istUtf8(name)) {
            name = nameAusBytes(name).toUtf8();
            const QByteArray neu = kindPfad(ordner, name);
            if (::renameat2(AT_FDCWD, pfad.constData(), AT_FDCWD, neu.constData(), RENAME_NOREPLACE) != 0) {
                fehler = QStringLiteral("cannot rename ") + rel;
                code = 50;
                return false;
            }
            pfad = neu;
        }
        if (S_ISDIR(st.st_mode) && !schmierordnerOrdnen(pfad, relativ + name + '/', fehler, code))
            return false;
    }
    return true;
}

// unzip's own words for a member skipped for want of the right password.
bool passwortFehlt(const QString& ausgabe)
{
    return ausgabe.contains(QLatin1String("incorrect password"), Qt::CaseInsensitive)
        || ausgabe.contains(QLatin1String("unable to get password"), Qt::CaseInsensitive);
}

// Moves a file into place. An existing file is replaced in one step, so it is never missing,
// and stays as it was when the move fails.
bool hinlegen(const QString& quelle, const QString& ziel)
{
    if (::rename(QFile::encodeName(quelle).constData(), QFile::encodeName(ziel).constData()) == 0)
        return true;
    // Another file system below the target: a copy, put in place the same way.
    QFile ein(quelle);
    QSaveFile aus(ziel);
    if (!ein.open(QIODevice::ReadOnly) || !aus.open(QIODevice::WriteOnly))
        return false;
    while (!ein.atEnd()) {
        const QByteArray stueck = ein.read(1 << 16);
        if (stueck.isEmpty() || aus.write(stueck) != stueck.size()) {
            aus.cancelWriting();
            return false;
        }
    }
    return aus.commit();
}

} // namespace

Entpacker::Entpacker(EntpackerFragen* fragen) : m_fragen(fragen) {}

void Entpacker::setUnzipProgramm(const QString& programm)
{
    g_unzip = programm.isEmpty() ? QStringLiteral("unzip") : programm;
}

bool Entpacker::SichererName(const QString& member)
{
    if (member.isEmpty())
        return false;
    const QString n = platform::toSlashes(member);
    if (n.startsWith(QLatin1Char('/')))
        return false;
    if (n.size() >= 2 && n.at(1) == QLatin1Char(':'))
        return false;
    const auto teile = n.split(QLatin1Char('/'));
    for (const auto& t : teile)
        if (t == QLatin1String(".."))
            return false;
    return true;
}

int Entpacker::ausfuehren(const QStringList& argumente, QByteArray& ausgabe, const QString& passwort)
{
    // The password is typed to unzip through a terminal of its own (never on the command line,
    // where every user of the machine could read it). Without one the program has no terminal
    // at all, so it can never stop and wait for an answer.
    int master = -1;
    int slave = -1;
    if (!passwort.isEmpty() && ::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
        m_meldungen += QStringLiteral("no terminal for the password\n");
        master = slave = -1;
    }
    QProcess p;
    p.setProgram(g_unzip);
    p.setArguments(argumente);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setChildProcessModifier([master, slave] {
        ::setsid();
        if (slave >= 0) {
            ::ioctl(slave, TIOCSCTTY, 0);
            ::close(master);
        }
    });
    p.start();
    if (slave >= 0)
        ::close(slave);
    if (!p.waitForStarted(10000)) {
        if (master >= 0)
            ::close(master);
        return ProgrammFehlt;
    }
    QByteArray gelesen;
    if (master >= 0) {
        // unzip asks on its error output and reads the answer from its terminal.
        int antworten = 0;
        qsizetype geprueft = 0;
        QElapsedTimer still;   // a question not recognised must not leave unzip waiting for ever
        still.start();
        QByteArray ersteAntwort;
        int wiederholt = 0;
        while (!p.waitForFinished(20)) {
            const QByteArray stueck = p.readAll();
            if (!stueck.isEmpty())
                still.restart();
            else if (still.elapsed() > 60000) {
                p.kill();
                break;
            } else if (antworten == 1 && wiederholt < 10 && still.elapsed() > 1000 * (wiederholt + 1)) {
                // unzip may switch the echo off after asking and drop what was typed before
                // that; while it stays silent, type the answer again (a line it never asks for
                // is never read).
                ++wiederholt;
                if (::write(master, ersteAntwort.constData(), static_cast<size_t>(ersteAntwort.size())) < 0)
                    break;
            }
            gelesen += stueck;
            const QByteArray neu = gelesen.mid(geprueft).toLower();
            if (neu.contains("password") && neu.trimmed().endsWith(':')) {
                geprueft = gelesen.size();
                // The first question gets the password; a repeated one (wrong password) an empty
                // answer, which makes unzip skip the member.
                const QByteArray antwort = (antworten++ == 0 ? passwort.toUtf8() : QByteArray()) + "\n";
                if (antworten == 1)
                    ersteAntwort = antwort;
                if (::write(master, antwort.constData(), static_cast<size_t>(antwort.size())) < 0)
                    break;
            }
        }
        p.waitForFinished(-1);
        ::close(master);
        if (antworten > 1)
            gelesen += "\nincorrect password\n";
    } else {
        p.waitForFinished(-1);
    }
    gelesen += p.readAll();
    ausgabe += gelesen;
    if (p.exitStatus() != QProcess::NormalExit)
        return ProgrammFehlt;
    return p.exitCode();
}

int Entpacker::auflisten(const QString& archiv, QStringList& namen)
{
    namen.clear();
    if (!QFileInfo(archiv).isFile())
        return 9;
    QByteArray ausgabe;
    const int code = ausfuehren({QStringLiteral("-Z1"), archiv}, ausgabe);
    if (code != 0) {
        m_meldungen += nameAusBytes(ausgabe);
        return code;
    }
    const auto zeilen = ausgabe.split('\n');
    for (QByteArray z : zeilen) {
        if (z.endsWith('\r'))
            z.chop(1);
        if (!z.isEmpty())
            namen << nameAusBytes(z);
    }
    return 0;
}

void Entpacker::melden(int code)
{
    if (code == 0)
        return;
    if (m_fragen) {
        m_fragen->ergebnisMelden(code);
    } else {
        BoxFragen box;
        box.ergebnisMelden(code);
    }
}

int Entpacker::ExtractOneFile(const QString& archiv, const QString& ordner, QString& member)
{
    member = member.toUpper();
    return ExtraktNow(archiv, ordner, member);
}

int Entpacker::Extrakt(const QString& archiv, const QString& ordner)
{
    return ExtraktNow(archiv, ordner);
}

QString Entpacker::FileInZipName(const QString& archiv, int index)
{
    if (m_namen.isEmpty()) {
        ExtraktNow(archiv, QString());
        m_zuletztGelistet = archiv;
    }
    if (index < 0 || index >= m_namen.size())
        return QString();
    return m_namen.at(index);
}

bool Entpacker::FileExistInZip(const QString& archiv, const QString& name)
{
    if (archiv != m_zuletztGelistet || m_namen.isEmpty()) {
        ExtraktNow(archiv, QString());
        m_zuletztGelistet = archiv;
    }
    for (const auto& n : m_namen)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

int Entpacker::ExtraktNow(const QString& archiv, const QString& ordner, const QString& einzeln)
{
    m_meldungen.clear();
    QStringList namen;
    int code = auflisten(archiv, namen);
    if (code != 0) {
        melden(code);
        return code;
    }
    for (const auto& n : namen) {
        if (!SichererName(n)) {
            m_meldungen += QStringLiteral("unsafe member refused: ") + n + QLatin1Char('\n');
            melden(UnsichererEintrag);
            return UnsichererEintrag;
        }
    }
    if (ordner.isEmpty()) {
        // Listing: the names table keeps the archive's order, at most MaxNamen - 1 names.
        m_namen = namen.mid(0, MaxNamen - 1);
        m_meldungen += QString::number(m_namen.size()) + QStringLiteral(" file(s)\n");
        return 0;
    }

    QString nurRelativ;
    if (!einzeln.isEmpty()) {
        for (const auto& n : namen)
            if (n.compare(einzeln, Qt::CaseInsensitive) == 0 || n.compare(platform::toSlashes(einzeln), Qt::CaseInsensitive) == 0)
                nurRelativ = n;
        if (nurRelativ.isEmpty()) {
            melden(11);
            return 11;
        }
    }

    const QString ziel = ohneSchluss(platform::toSlashes(ordner));
    if (!QDir().mkpath(ziel)) {
        m_meldungen += QStringLiteral("cannot create ") + ziel + QLatin1Char('\n');
        melden(50);
        return 50;
    }
    const Schmierordner tmp(ziel);
    if (!tmp.isValid()) {
        melden(50);
        return 50;
    }

    const QString passwort = platform::IniDatei::lesen(
        platform::settingsFile(), QStringLiteral("ProgrammParameter"), QStringLiteral("ArchivPasswort"));
    const QStringList argumente{QStringLiteral("-o"), archiv, QStringLiteral("-d"), tmp.path()};
    QByteArray roh;
    code = ausfuehren(argumente, roh, passwort);
    const QString ausgabe = nameAusBytes(roh);
    m_meldungen += ausgabe;
    if (code != 0 && passwortFehlt(ausgabe))
        code = 82;   // unzip reports a skipped member as a warning only
    if (code == 0) {
        QString fehler;
        if (!schmierordnerOrdnen(QFile::encodeName(tmp.path()), QByteArray(), fehler, code)) {
            m_meldungen += fehler + QLatin1Char('\n');
            ProtokollSchreiben(QStringLiteral("Unzip: ") + archiv + QStringLiteral(": ") + fehler, 0);
        }
    }
    if (code == 0) {
        // Every listed file must have arrived; anything missing means the run failed.
        for (const auto& n : namen)
            if (!n.endsWith(QLatin1Char('/')) && !QFileInfo::exists(tmp.path() + QLatin1Char('/') + n)) {
                m_meldungen += QStringLiteral("not unpacked: ") + n + QLatin1Char('\n');
                code = passwortFehlt(ausgabe) ? 82 : 2;
                break;
            }
    }
    if (code != 0) {
        melden(code);
        return code;
    }
    code = einordnen(tmp.path(), ziel, nurRelativ);
    melden(code);
    return code;
}

int Entpacker::einordnen(const QString& quelle, const QString& ziel, const QString& nurRelativ)
{
    QStringList dateien;
    QDirIterator it(quelle, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        dateien << it.next();
    QStringList ordner;
    QDirIterator it2(quelle, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it2.hasNext())
        ordner << it2.next();
    dateien.sort();
    ordner.sort();
    const QDir basis(quelle);
    bool keineErsetzen = false;   // "Cancel": no further file is replaced in this run

    if (nurRelativ.isEmpty()) {
        // Folders stored in the archive are recreated even when they are empty.
        for (const auto& o : ordner) {
            const QString pfad = platform::resolveCi(ziel + QLatin1Char('/'), basis.relativeFilePath(o));
            if (!QDir().mkpath(pfad))
                return 50;
        }
    }
    for (const auto& d : dateien) {
        const QString rel = basis.relativeFilePath(d);
        if (!nurRelativ.isEmpty() && rel.compare(nurRelativ, Qt::CaseInsensitive) != 0)
            continue;
        // Existing folders and files are matched without regard to case.
        const QString zielDatei = platform::resolveCi(ziel + QLatin1Char('/'), rel);
        if (QFileInfo::exists(zielDatei)) {
            if (gleicherInhalt(d, zielDatei))
                continue;
            int antwort = ErsetzenNein;
            if (!keineErsetzen) {
                if (m_fragen) {
                    antwort = m_fragen->ersetzen(zielDatei);
                } else {
                    BoxFragen box;
                    antwort = box.ersetzen(zielDatei);
                }
            }
            if (antwort == ErsetzenKeine)
                keineErsetzen = true;
            if (antwort != ErsetzenJa)
                continue;
        }
        if (!QDir().mkpath(QFileInfo(zielDatei).absolutePath()))
            return 50;
        if (!hinlegen(d, zielDatei))
            return 50;
    }
    return 0;
}
