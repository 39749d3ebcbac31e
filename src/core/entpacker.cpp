#include "core/entpacker.h"

#include "platform/inidatei.h"
#include "platform/paths.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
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

} // namespace

Entpacker::Entpacker(EntpackerFragen* fragen) : fragen_(fragen) {}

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

int Entpacker::ausfuehren(const QStringList& argumente, QString& ausgabe, const QString& passwort)
{
    // The password is typed to unzip through a terminal of its own (never on the command line,
    // where every user of the machine could read it). Without one the program has no terminal
    // at all, so it can never stop and wait for an answer.
    int master = -1;
    int slave = -1;
    if (!passwort.isEmpty() && ::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
        meldungen_ += QStringLiteral("no terminal for the password\n");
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
        while (!p.waitForFinished(20)) {
            const QByteArray stueck = p.readAll();
            if (!stueck.isEmpty())
                still.restart();
            else if (still.elapsed() > 60000) {
                p.kill();
                break;
            }
            gelesen += stueck;
            const QByteArray neu = gelesen.mid(geprueft).toLower();
            if (neu.contains("password") && neu.trimmed().endsWith(':')) {
                geprueft = gelesen.size();
                // The first question gets the password; a repeated one (wrong password) an empty
                // answer, which makes unzip skip the member.
                const QByteArray antwort = (antworten++ == 0 ? passwort.toUtf8() : QByteArray()) + "\n";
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
    ausgabe += QString::fromLocal8Bit(gelesen);
    if (p.exitStatus() != QProcess::NormalExit)
        return ProgrammFehlt;
    return p.exitCode();
}

int Entpacker::auflisten(const QString& archiv, QStringList& namen)
{
    namen.clear();
    if (!QFileInfo(archiv).isFile())
        return 9;
    QString ausgabe;
    const int code = ausfuehren({QStringLiteral("-Z1"), archiv}, ausgabe);
    if (code != 0) {
        meldungen_ += ausgabe;
        return code;
    }
    const auto zeilen = ausgabe.split(QLatin1Char('\n'));
    for (QString z : zeilen) {
        if (z.endsWith(QLatin1Char('\r')))
            z.chop(1);
        if (!z.isEmpty())
            namen << z;
    }
    return 0;
}

void Entpacker::melden(int code)
{
    if (code == 0)
        return;
    if (fragen_) {
        fragen_->ergebnisMelden(code);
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
    if (namen_.isEmpty()) {
        ExtraktNow(archiv, QString());
        zuletztGelistet_ = archiv;
    }
    if (index < 0 || index >= namen_.size())
        return QString();
    return namen_.at(index);
}

bool Entpacker::FileExistInZip(const QString& archiv, const QString& name)
{
    if (archiv != zuletztGelistet_ || namen_.isEmpty()) {
        ExtraktNow(archiv, QString());
        zuletztGelistet_ = archiv;
    }
    for (const auto& n : namen_)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

int Entpacker::ExtraktNow(const QString& archiv, const QString& ordner, const QString& einzeln)
{
    meldungen_.clear();
    QStringList namen;
    int code = auflisten(archiv, namen);
    if (code != 0) {
        melden(code);
        return code;
    }
    for (const auto& n : namen) {
        if (!SichererName(n)) {
            meldungen_ += QStringLiteral("unsafe member refused: ") + n + QLatin1Char('\n');
            melden(UnsichererEintrag);
            return UnsichererEintrag;
        }
    }
    if (ordner.isEmpty()) {
        // Listing: the names table keeps the archive's order, at most MaxNamen - 1 names.
        namen_ = namen.mid(0, MaxNamen - 1);
        meldungen_ += QString::number(namen_.size()) + QStringLiteral(" file(s)\n");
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
        meldungen_ += QStringLiteral("cannot create ") + ziel + QLatin1Char('\n');
        melden(50);
        return 50;
    }
    QTemporaryDir tmp(ziel + QStringLiteral("/.entpacken-XXXXXX"));
    if (!tmp.isValid()) {
        melden(50);
        return 50;
    }

    const QString passwort = platform::IniDatei::lesen(
        platform::settingsFile(), QStringLiteral("ProgrammParameter"), QStringLiteral("ArchivPasswort"));
    const QStringList argumente{QStringLiteral("-o"), archiv, QStringLiteral("-d"), tmp.path()};
    QString ausgabe;
    code = ausfuehren(argumente, ausgabe, passwort);
    meldungen_ += ausgabe;
    if (code != 0 && ausgabe.contains(QLatin1String("password")))
        code = 82;   // unzip reports a skipped member as a warning only
    if (code == 0) {
        // Every listed file must have arrived; anything missing means the run failed.
        for (const auto& n : namen)
            if (!n.endsWith(QLatin1Char('/')) && !QFileInfo::exists(tmp.path() + QLatin1Char('/') + n)) {
                code = 82;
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
                if (fragen_) {
                    antwort = fragen_->ersetzen(zielDatei);
                } else {
                    BoxFragen box;
                    antwort = box.ersetzen(zielDatei);
                }
            }
            if (antwort == ErsetzenKeine)
                keineErsetzen = true;
            if (antwort != ErsetzenJa)
                continue;
            if (!QFile::remove(zielDatei))
                return 50;
        }
        if (!QDir().mkpath(QFileInfo(zielDatei).absolutePath()))
            return 50;
        if (!QFile::rename(d, zielDatei) && !QFile::copy(d, zielDatei))
            return 50;
    }
    return 0;
}
