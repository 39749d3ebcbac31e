/*
 * Reads and edits INI files by section and key, both matched after trimming blanks and tabs and
 * after case folding. Reads go through lesenGeparst, which parses the whole file once into a
 * cached Gelesen that stays valid while the file's stat identity and the code page are unchanged.
 * Writes work on the raw lines instead: they reread the file, change, insert or remove one line,
 * write the whole file through a temporary file and drop the cache entry, so untouched lines keep
 * their bytes and line ends. For reads and writes alike, only the first section of a name, and
 * within it the first key of a name, count. Failures go to the installed Fehlermelder or to
 * qWarning.
 */
#include "platform/inidatei.h"

#include "platform/codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSaveFile>

#include <memory>
#include <sys/stat.h>

namespace platform {
namespace {

// One physical line: its bytes without the line end, and the line end as found ("\r\n", "\n",
// "\r" or nothing on a last line). Untouched lines are written back from these bytes.
struct Zeile {
    QByteArray bytes;
    QByteArray ende;
};

// Sonstige covers comments, blank lines, lines without '=' and keys with an empty name.
enum class Art { Sonstige, Sektion, Schluessel };

struct Einordnung {
    Art art = Art::Sonstige;
    QString name;  // section or key name, trimmed
    QString wert;  // raw text after '=' (key lines)
};

bool isBlankOrTab(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

QString trimBlanksTabs(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlankOrTab(s[b]))
        ++b;
    while (e > b && isBlankOrTab(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

// Sections are checked before comments, so a leading '[' wins, and a missing ']' takes the rest of
// the line: "  [ Foo ] x" gives Foo and "[Bar" gives Bar. The '=' is searched in the untrimmed
// line and the first one splits, so "a = b=c" gives key a with the raw value " b=c".
Einordnung einordnen(const QString& line)
{
    Einordnung e;
    const QString t = trimBlanksTabs(line);
    if (t.startsWith(QLatin1Char('['))) {
        qsizetype close = t.indexOf(QLatin1Char(']'));
        if (close < 0)
            close = t.size();
        e.art = Art::Sektion;
        e.name = trimBlanksTabs(t.mid(1, close - 1));
        return e;
    }
    if (t.startsWith(QLatin1Char(';')))
        return e;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return e;
    e.name = trimBlanksTabs(line.left(eq));
    if (e.name.isEmpty())
        return e;
    e.art = Art::Schluessel;
    e.wert = line.mid(eq + 1);
    return e;
}

// Case folding is the comparison used for every section and key name.
QString fold(const QString& s) { return s.toCaseFolded(); }

// The text of a line for recognising sections and keys; a UTF-8 byte-order mark that a Linux
// editor may have put before the first line is not part of it (its bytes stay in the file).
QString zeilenText(const QByteArray& bytes, bool ersteZeile)
{
    if (ersteZeile && bytes.startsWith("\xEF\xBB\xBF"))
        return fromCodePage(bytes.mid(3));
    return fromCodePage(bytes);
}

// Splits at \r\n, \r or \n, each counted once: "a\r\r\nb" gives "a" ended by "\r", an empty line
// ended by "\r\n", and "b" with no end. Empty data gives no lines, and a final line end adds no
// empty last line.
QVector<Zeile> zerlegen(const QByteArray& data)
{
    QVector<Zeile> zeilen;
    qsizetype i = 0;
    const qsizetype n = data.size();
    while (i < n) {
        qsizetype j = i;
        while (j < n && data[j] != '\n' && data[j] != '\r')
            ++j;
        Zeile z;
        z.bytes = data.mid(i, j - i);
        if (j < n) {
            if (data[j] == '\r' && j + 1 < n && data[j + 1] == '\n') {
                z.ende = QByteArray("\r\n");
                j += 2;
            } else {
                z.ende = data.mid(j, 1);
                j += 1;
            }
        }
        zeilen.append(z);
        i = j;
    }
    return zeilen;
}

// Parsed view for reading, kept while the file's identity, size and time stay the same.
// One hash for the whole file: a small hash per section would cost kilobytes each, and the
// note-kind catalogue has thousands of sections.
struct Sektion {
    QString name;
    QStringList schluessel;               // first spelling of each key, file order
};

struct Gelesen {
    QString codePage;
    // Taken before reading and compared by gleicheDatei on the next read.
    struct stat st {};
    QVector<Sektion> sektionen;
    QHash<QString, int> index;                         // folded section name -> first section
    QHash<std::pair<int, QString>, QString> werte;     // (section, folded key) -> raw value
};

QMutex g_mutex;
// Parses cached by path string, so two spellings of one path are cached separately; g_mutex guards
// this cache and g_melder.
QHash<QString, std::shared_ptr<const Gelesen>> g_cache;
IniDatei::Fehlermelder g_melder;

// Inode, device, size and both change times, to the nanosecond, must all match for a cached parse
// to be reused.
bool gleicheDatei(const struct stat& a, const struct stat& b)
{
    return a.st_ino == b.st_ino && a.st_dev == b.st_dev && a.st_size == b.st_size
        && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec
        && a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

std::shared_ptr<const Gelesen> lesenGeparst(const QString& file)
{
    if (file.isEmpty())
        return nullptr;
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return nullptr;
    // The code page is part of the cache check because the same bytes decode differently under
    // another page.
    const QString cp = codePage();
    {
        QMutexLocker lock(&g_mutex);
        const auto it = g_cache.constFind(file);
        if (it != g_cache.cend() && (*it)->codePage == cp && gleicheDatei((*it)->st, st))
            return *it;
    }
    // The lock is not held while reading and parsing, so two threads may parse the same file at
    // once; the later insert replaces the earlier one.
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray data = f.readAll();
    f.close();

    auto g = std::make_shared<Gelesen>();
    g->codePage = cp;
    g->st = st;
    // Key lines before the first section header are ignored, since aktuell stays -1 until then.
    int aktuell = -1;
    const QVector<Zeile> zeilen = zerlegen(data);
    g->werte.reserve(zeilen.size());
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        const Einordnung e = einordnen(zeilenText(zeilen[i].bytes, i == 0));
        if (e.art == Art::Sektion) {
            g->sektionen.append(Sektion{e.name, {}});
            aktuell = int(g->sektionen.size()) - 1;
            // The first section of a name is the one that counts.
            const QString k = fold(e.name);
            if (!g->index.contains(k))
                g->index.insert(k, aktuell);
        } else if (e.art == Art::Schluessel && aktuell >= 0) {
            const std::pair<int, QString> k(aktuell, fold(e.name));
            // Within a section the first line of a key wins, and its spelling is the one listed.
            // Keys of a later section with an already indexed name are stored but never looked up,
            // since the index points to the first section.
            if (!g->werte.contains(k)) {
                g->werte.insert(k, e.wert);
                g->sektionen[aktuell].schluessel.append(e.name);
            }
        }
    }
    QMutexLocker lock(&g_mutex);
    // More than 64 cached files empties the whole cache rather than evicting one entry.
    if (g_cache.size() > 64)
        g_cache.clear();
    g_cache.insert(file, g);
    return g;
}

void vergessen(const QString& file)
{
    QMutexLocker lock(&g_mutex);
    g_cache.remove(file);
}

// The melder is copied under the lock and called outside it, so a melder that calls
// setFehlermelder does not deadlock on the non-recursive mutex.
void melden(const QString& file, const QString& grund)
{
    IniDatei::Fehlermelder m;
    {
        QMutexLocker lock(&g_mutex);
        m = g_melder;
    }
    if (m)
        m(file, grund);
    else
        qWarning("IniDatei: %s: %s", qPrintable(file), qPrintable(grund));
}

// Trims blanks and tabs, strips one matching pair of double or single quotes and cuts to
// kMaxValue. For example, ` "a b" ` gives a b, while "a' and a lone quote are kept as they are.
QString wertAufbereiten(QString v)
{
    v = trimBlanksTabs(v);
    if (v.size() >= 2) {
        const QChar a = v.front(), b = v.back();
        if ((a == QLatin1Char('"') && b == QLatin1Char('"'))
            || (a == QLatin1Char('\'') && b == QLatin1Char('\'')))
            v = v.mid(1, v.size() - 2);
    }
    return v.left(IniDatei::kMaxValue);
}

// A missing file is success, with vorhanden false and no lines; only an existing file that cannot
// be opened fails.
bool dateiLesen(const QString& file, QVector<Zeile>& zeilen, bool& vorhanden)
{
    QFile f(file);
    vorhanden = f.exists();
    if (!vorhanden)
        return true;
    if (!f.open(QIODevice::ReadOnly))
        return false;
    zeilen = zerlegen(f.readAll());
    return true;
}

bool dateiSchreiben(const QString& file, const QVector<Zeile>& zeilen)
{
    const QFileInfo info(file);
    if (!QDir().mkpath(info.absolutePath())) {
        melden(file, QStringLiteral("Ordner kann nicht angelegt werden"));
        return false;
    }
    QByteArray data;
    for (const Zeile& z : zeilen) {
        data += z.bytes;
        data += z.ende;
    }
    // Temporary file in the same folder, then rename: a crash leaves the old file whole.
    QSaveFile out(file);
    // Without the direct-write fallback, a folder where no temporary file can be made fails the
    // write instead of overwriting the file in place.
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly)) {
        melden(file, out.errorString());
        // Every outcome drops the cache entry, so the next read reparses whatever is on disk.
        vergessen(file);
        return false;
    }
    if (out.write(data) != data.size() || !out.commit()) {
        melden(file, out.errorString());
        vergessen(file);
        return false;
    }
    vergessen(file);
    return true;
}

// New lines are encoded with the current code page and always end in CR LF.
Zeile neueZeile(const QString& text) { return Zeile{toCodePage(text), QByteArray("\r\n")}; }

// A new line after position `nach`: the line it follows needs a line end of its own.
void einfuegen(QVector<Zeile>& zeilen, qsizetype nach, const Zeile& z)
{
    if (nach >= 0 && zeilen[nach].ende.isEmpty())
        zeilen[nach].ende = QByteArray("\r\n");
    // nach -1 inserts at the front, which is how a section reaches an empty file.
    zeilen.insert(nach + 1, z);
}

// Keeps a value on its own line: a line break in it would make further lines of the file.
QString einzeilig(QString v)
{
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return v;
}

} // namespace

// A missing file, section or key answers an empty string, the same as an empty value.
QString IniDatei::lesen(const QString& file, const QString& section, const QString& key)
{
    const auto g = lesenGeparst(file);
    if (!g)
        return QString();
    const auto si = g->index.constFind(fold(trimBlanksTabs(section)));
    if (si == g->index.cend())
        return QString();
    const auto ki = g->werte.constFind(std::pair<int, QString>(*si, fold(trimBlanksTabs(key))));
    if (ki == g->werte.cend())
        return QString();
    return wertAufbereiten(*ki);
}

bool IniDatei::schreiben(const QString& file, const QString& section, const QString& key,
                         const QString& value)
{
    const QString sek = trimBlanksTabs(section);
    const QString sch = trimBlanksTabs(key);
    // An empty file path or an empty key after trimming is refused; an empty section name is
    // accepted.
    if (file.isEmpty() || sch.isEmpty()) {
        melden(file, QStringLiteral("kein Schlüssel für [%1]").arg(sek));
        return false;
    }
    // Names that would read back as other lines, sections or keys are refused.
    static const QRegularExpression schlecht(QStringLiteral("[\\r\\n]"));
    if (sek.contains(schlecht) || sek.contains(QLatin1Char(']')) || sch.contains(schlecht)
        || sch.contains(QLatin1Char('=')) || sch.startsWith(QLatin1Char('[')) || sch.startsWith(QLatin1Char(';'))) {
        melden(file, QStringLiteral("ungültiger Name [%1] %2").arg(sek, sch));
        return false;
    }
    QVector<Zeile> zeilen;
    bool vorhanden = false;
    // The raw lines are reread here rather than the cached parse, so the written file keeps every
    // other line byte for byte.
    if (!dateiLesen(file, zeilen, vorhanden)) {
        melden(file, QStringLiteral("kann nicht gelesen werden"));
        return false;
    }
    const QString wert = einzeilig(value);
    const QString sekFold = fold(sek), schFold = fold(sch);

    // Takes the first header whose folded name matches; later sections of that name are never
    // edited, as with reads.
    qsizetype kopf = -1;
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        const Einordnung e = einordnen(zeilenText(zeilen[i].bytes, i == 0));
        if (e.art == Art::Sektion && fold(e.name) == sekFold) {
            kopf = i;
            break;
        }
    }
    // When there is no such section, the header and the key are appended at the end. The second
    // insert uses the size after the first, so the key follows the header; in an empty file the
    // header goes in at index 0.
    if (kopf < 0) {
        einfuegen(zeilen, zeilen.size() - 1, neueZeile(QLatin1Char('[') + sek + QLatin1Char(']')));
        einfuegen(zeilen, zeilen.size() - 1, neueZeile(sch + QLatin1Char('=') + wert));
        return dateiSchreiben(file, zeilen);
    }
    // Starts at the header, so a section without keys gets the new key right after its header.
    // Otherwise the key goes after the last key line, leaving trailing comments and blank lines
    // after it.
    qsizetype letzterSchluessel = kopf;
    for (qsizetype i = kopf + 1; i < zeilen.size(); ++i) {
        const Einordnung e = einordnen(zeilenText(zeilen[i].bytes, i == 0));
        if (e.art == Art::Sektion)
            break;
        if (e.art != Art::Schluessel)
            continue;
        letzterSchluessel = i;
        if (fold(e.name) == schFold) {
            // The line is rebuilt from the existing key spelling and the new value, dropping any
            // blanks around '='. An unchanged line skips the write and answers true.
            const QByteArray neu = toCodePage(e.name + QLatin1Char('=') + wert);
            if (neu == zeilen[i].bytes)
                return true;
            zeilen[i].bytes = neu;
            return dateiSchreiben(file, zeilen);
        }
    }
    einfuegen(zeilen, letzterSchluessel, neueZeile(sch + QLatin1Char('=') + wert));
    return dateiSchreiben(file, zeilen);
}

// Only the first matching key in the first section of that name is removed; a missing file,
// section or key answers true without writing.
bool IniDatei::loeschen(const QString& file, const QString& section, const QString& key)
{
    QVector<Zeile> zeilen;
    bool vorhanden = false;
    if (!dateiLesen(file, zeilen, vorhanden)) {
        melden(file, QStringLiteral("kann nicht gelesen werden"));
        return false;
    }
    if (!vorhanden)
        return true;
    const QString sekFold = fold(trimBlanksTabs(section)), schFold = fold(trimBlanksTabs(key));
    bool inSektion = false;
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        const Einordnung e = einordnen(zeilenText(zeilen[i].bytes, i == 0));
        if (e.art == Art::Sektion) {
            // Leaving the matching section ends the search, so later sections of the same name are
            // untouched.
            if (inSektion)
                return true;
            inSektion = fold(e.name) == sekFold;
        } else if (inSektion && e.art == Art::Schluessel && fold(e.name) == schFold) {
            zeilen.removeAt(i);
            return dateiSchreiben(file, zeilen);
        }
    }
    return true;
}

// Lists each folded name once, with the spelling and position of its first section, because only
// the section the index points to is listed.
QStringList IniDatei::sektionen(const QString& file)
{
    QStringList result;
    const auto g = lesenGeparst(file);
    if (!g)
        return result;
    for (int i = 0; i < g->sektionen.size(); ++i)
        if (g->index.value(fold(g->sektionen[i].name), -1) == i)
            result.append(g->sektionen[i].name);
    return result;
}

// Keys of the first section of that name, in file order and with their first spelling.
QStringList IniDatei::schluessel(const QString& file, const QString& section)
{
    const auto g = lesenGeparst(file);
    if (!g)
        return {};
    const auto si = g->index.constFind(fold(trimBlanksTabs(section)));
    if (si == g->index.cend())
        return {};
    return g->sektionen[*si].schluessel;
}

// Replaces the reporter under the same mutex melden copies it under; an empty reporter makes
// melden fall back to qWarning.
void IniDatei::setFehlermelder(Fehlermelder melder)
{
    QMutexLocker lock(&g_mutex);
    g_melder = std::move(melder);
}

} // namespace platform
