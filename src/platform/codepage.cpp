/*
 * Converts between bytes in one process-wide code page and QString. The page is built on first use
 * by currentPage or replaced by setCodePage, and each conversion keeps its own shared_ptr to it,
 * so a page swapped meanwhile stays alive until that call ends. Single-byte pages use a 256-entry
 * decode table and a reverse encode hash, both built once with iconv. Pages listed in isMultiByte
 * run a fresh iconv conversion on every call through runIconv, which puts one replacement in place
 * of each bad unit.
 */
#include "platform/codepage.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <array>
#include <cerrno>
#include <iconv.h>
#include <memory>

namespace platform {
namespace {

// Single-byte pages are turned into tables once: every file line and record field goes through
// here, and an iconv_open per call would be wasteful. Multi-byte pages (the East Asian ones)
// go through iconv on each call.
struct Page {
    QString name;
    bool singleByte = true;
    // Indexed by byte value; each entry is one UTF-16 unit.
    std::array<char16_t, 256> decode{};
    // Reverse of decode, read only by toCodePage on single-byte pages.
    QHash<char16_t, char> encode;
};

// Case-insensitive match against a fixed list; any other name is handled as a single-byte page.
bool isMultiByte(const QString& name)
{
    static const char* const multi[] = {"CP932", "SHIFT_JIS", "SJIS", "CP936", "GBK", "GB18030",
                                        "CP949", "UHC", "EUC-KR", "CP950", "BIG5", "UTF-8"};
    for (const char* m : multi)
        if (name.compare(QLatin1String(m), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

std::shared_ptr<Page> buildPage(const QString& name)
{
    auto page = std::make_shared<Page>();
    page->name = name;
    page->singleByte = !isMultiByte(name);
    // Bytes the page does not define keep their own value as a C1/Latin-1 code point, so text
    // read from a file and written back comes out byte for byte.
    for (int b = 0; b < 256; ++b)
        page->decode[b] = char16_t(b);
    if (!page->singleByte)
        return page;
    // Converts byte by byte to UTF-16LE; an unknown charset name makes the whole page fail with
    // nullptr.
    iconv_t cd = iconv_open("UTF-16LE", name.toLatin1().constData());
    if (cd == iconv_t(-1))
        return nullptr;
    for (int b = 0; b < 256; ++b) {
        char in = char(b);
        char out[8];
        char* inp = &in;
        char* outp = out;
        size_t inLeft = 1, outLeft = sizeof out;
        // Resets the conversion state so that one byte's result cannot depend on the byte before
        // it.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // Only a byte that becomes exactly one UTF-16 unit (two output bytes, assembled
        // little-endian) replaces its identity entry; bytes that fail or expand keep it.
        if (iconv(cd, &inp, &inLeft, &outp, &outLeft) != size_t(-1) && outLeft == sizeof out - 2) {
            page->decode[b] = char16_t(uchar(out[0]) | (uchar(out[1]) << 8));
        }
    }
    iconv_close(cd);
    // Filled from 255 down, so when two bytes decode to the same unit the lower byte is inserted
    // last and wins.
    for (int b = 255; b >= 0; --b)
        page->encode.insert(page->decode[b], char(b));
    return page;
}

QMutex g_mutex;
std::shared_ptr<Page> g_page;

// Builds the default page on first use under the mutex; the returned copy keeps the page alive
// even if setCodePage replaces it.
std::shared_ptr<Page> currentPage()
{
    QMutexLocker lock(&g_mutex);
    if (!g_page)
        g_page = buildPage(QStringLiteral("WINDOWS-1252"));
    return g_page;
}

// Converts the whole input, draining output in 1024-byte chunks: E2BIG only starts a new chunk,
// while any other error appends the replacement and skips unitSize input bytes, capped at what is
// left. Answers empty when iconv_open fails.
QByteArray runIconv(const char* to, const char* from, const QByteArray& in, int unitSize,
                    const QByteArray& replacement)
{
    QByteArray result;
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1))
        return result;
    QByteArray buf(in);
    char* inp = buf.data();
    size_t inLeft = size_t(buf.size());
    char out[1024];
    while (inLeft > 0) {
        char* outp = out;
        size_t outLeft = sizeof out;
        const size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
        result.append(out, int(sizeof out - outLeft));
        if (r == size_t(-1)) {
            if (errno == E2BIG)
                continue;
            // Invalid or incomplete input: replace one unit and go on.
            result.append(replacement);
            const size_t skip = std::min<size_t>(inLeft, size_t(unitSize));
            inp += skip;
            inLeft -= skip;
        }
    }
    char* outp = out;
    size_t outLeft = sizeof out;
    // Flushes any final shift sequence or pending output of a stateful target.
    iconv(cd, nullptr, nullptr, &outp, &outLeft);
    result.append(out, int(sizeof out - outLeft));
    iconv_close(cd);
    return result;
}

} // namespace

QString fromCodePage(const QByteArray& bytes)
{
    const auto page = currentPage();
    if (page->singleByte) {
        // One QChar per byte, so the string length equals the byte count.
        QString s(bytes.size(), Qt::Uninitialized);
        QChar* d = s.data();
        for (qsizetype i = 0; i < bytes.size(); ++i)
            d[i] = QChar(page->decode[uchar(bytes[i])]);
        return s;
    }
    // Bad bytes are skipped one at a time, each becoming the two-byte replacement unit; halving
    // the byte count gives the QChar count, so an odd trailing byte is dropped.
    const QByteArray utf16 = runIconv("UTF-16LE", page->name.toLatin1().constData(), bytes, 1,
                                      QByteArray("\x3f\x00", 2));
    return QString(reinterpret_cast<const QChar*>(utf16.constData()), utf16.size() / 2);
}

QByteArray toCodePage(const QString& text)
{
    const auto page = currentPage();
    if (page->singleByte) {
        QByteArray out(text.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i) {
            // Each UTF-16 unit is looked up alone, so a character outside the BMP (a surrogate
            // pair) becomes two '?' bytes.
            const auto it = page->encode.constFind(text[i].unicode());
            out[i] = it == page->encode.cend() ? '?' : *it;
        }
        return out;
    }
    QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    // The source is the raw UTF-16 of the string, two bytes per QChar, so unitSize 2 skips one
    // whole unit at a bad character.
    return runIconv(page->name.toLatin1().constData(), "UTF-16LE", utf16, 2, QByteArray("?"));
}

QString codePage() { return currentPage()->name; }

void setCodePage(const QString& iconvName)
{
    // An empty name, or one iconv rejects, falls back to WINDOWS-1252; the page is built before
    // the lock is taken, so the mutex is held only for the swap.
    auto page = buildPage(iconvName.isEmpty() ? QStringLiteral("WINDOWS-1252") : iconvName);
    if (!page)
        page = buildPage(QStringLiteral("WINDOWS-1252"));
    QMutexLocker lock(&g_mutex);
    g_page = page;
}

// Maps only the listed charset numbers; every other value, 0 included, gives WINDOWS-1252.
QString codePageForCharset(int windowsCharset)
{
    switch (windowsCharset) {
    case 128: return QStringLiteral("CP932");
    case 129: return QStringLiteral("CP949");
    case 134: return QStringLiteral("CP936");
    case 136: return QStringLiteral("CP950");
    case 161: return QStringLiteral("WINDOWS-1253");
    case 162: return QStringLiteral("WINDOWS-1254");
    case 163: return QStringLiteral("WINDOWS-1258");
    case 177: return QStringLiteral("WINDOWS-1255");
    case 178: return QStringLiteral("WINDOWS-1256");
    case 186: return QStringLiteral("WINDOWS-1257");
    case 204: return QStringLiteral("WINDOWS-1251");
    case 222: return QStringLiteral("CP874");
    case 238: return QStringLiteral("WINDOWS-1250");
    default: return QStringLiteral("WINDOWS-1252");
    }
}

} // namespace platform
