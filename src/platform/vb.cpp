#include "platform/vb.h"

#include <charconv>
#include <cmath>
#include <string>
#include <limits>

namespace platform {

double val(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
            ++i;
    };
    skipBlanks();
    // "&H" and "&O" numbers; up to four digits they are 16-bit values ("&HFFFF" is -1),
    // up to eight 32-bit values, as the classic conversion reads them.
    if (i + 1 < n && text[i] == QLatin1Char('&')) {
        const QChar art = text[i + 1].toUpper();
        const int basis = art == QLatin1Char('H') ? 16 : art == QLatin1Char('O') ? 8 : 0;
        if (basis != 0) {
            i += 2;
            uint64_t wert = 0;
            int stellen = 0;
            while (i < n) {
                const int d = QChar(text[i]).isDigit() ? text[i].digitValue()
                    : (basis == 16 && text[i].toUpper() >= QLatin1Char('A') && text[i].toUpper() <= QLatin1Char('F'))
                        ? text[i].toUpper().unicode() - 'A' + 10
                        : -1;
                if (d < 0 || d >= basis)
                    break;
                wert = (wert * uint64_t(basis) + uint64_t(d)) & 0xFFFFFFFFu;
                ++stellen;
                ++i;
            }
            const bool kurz = basis == 16 ? stellen <= 4 : wert <= 0xFFFF;
            return kurz ? double(int16_t(uint16_t(wert))) : double(int32_t(uint32_t(wert)));
        }
    }
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    // Collect the digits (blanks between them do not end the number) as plain text and let
    // the standard conversion do the arithmetic, so 0.1 reads as the nearest double.
    std::string digits;
    bool point = false;
    bool any = false;
    while (true) {
        skipBlanks();
        if (i >= n)
            break;
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits.push_back(char(c.unicode()));
            any = true;
        } else if (c == QLatin1Char('.') && !point) {
            digits.push_back('.');
            point = true;
        } else {
            break;
        }
        ++i;
    }
    if (!any)
        return 0.0;
    // from_chars ignores the process locale (a German locale would read "2.5" as 2).
    double v = 0.0;
    std::from_chars(digits.data(), digits.data() + digits.size(), v);
    return negative ? -v : v;
}

namespace {
int32_t clampToInt32(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (v <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}
} // namespace

int32_t roundHalfEven(double v)
{
    // nearbyint follows the current rounding mode, which is round-to-nearest-even by default.
    return clampToInt32(std::nearbyint(v));
}

int32_t vbInt(double v) { return clampToInt32(std::floor(v)); }

QString strNumber(double v)
{
    if (std::isnan(v))
        return QStringLiteral(" 0");
    QString s;
    if (v == std::floor(v) && std::fabs(v) < 1e15) {
        s = QString::number(qint64(v));
    } else {
        // At most 15 significant digits, no trailing zeros, the classic exponent form "1E+15".
        s = QString::number(v, 'g', 15).toUpper();
        const qsizetype e = s.indexOf(QLatin1Char('E'));
        if (e >= 0) {
            QString mant = s.left(e);
            QString exp = s.mid(e + 1);
            QChar sign = QLatin1Char('+');
            if (exp.startsWith(QLatin1Char('-')) || exp.startsWith(QLatin1Char('+'))) {
                sign = exp[0];
                exp.remove(0, 1);
            }
            while (exp.size() > 2 && exp.startsWith(QLatin1Char('0')))
                exp.remove(0, 1);
            while (exp.size() < 2)
                exp.prepend(QLatin1Char('0'));
            s = mant + QLatin1Char('E') + sign + exp;
        }
        // The classic conversion writes no zero before the decimal point: 0.5 -> ".5".
        if (s.startsWith(QLatin1String("0.")))
            s.remove(0, 1);
        else if (s.startsWith(QLatin1String("-0.")))
            s.remove(1, 1);
    }
    if (v == 0.0)
        s = QStringLiteral("0");
    if (!s.startsWith(QLatin1Char('-')))
        s.prepend(QLatin1Char(' '));
    return s;
}

QStringList readItems(const QString& text, int maxItems)
{
    QStringList items;
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto isLineEnd = [&](qsizetype k) {
        return text[k] == QLatin1Char('\n') || text[k] == QLatin1Char('\r');
    };
    // Ends the current item at position i (a separator or the end) and steps over it.
    auto skipSeparator = [&] {
        if (i >= n)
            return;
        if (text[i] == QLatin1Char(',')) {
            ++i;
        } else if (text[i] == QLatin1Char('\r')) {
            ++i;
            if (i < n && text[i] == QLatin1Char('\n'))
                ++i;
        } else if (text[i] == QLatin1Char('\n')) {
            ++i;
        }
    };
    while (i < n && items.size() < maxItems) {
        while (i < n && text[i] == QLatin1Char(' '))
            ++i;
        if (i >= n)
            break;
        if (text[i] == QLatin1Char('"')) {
            const qsizetype close = text.indexOf(QLatin1Char('"'), i + 1);
            if (close < 0) {
                items.append(text.mid(i + 1));
                i = n;
                break;
            }
            items.append(text.mid(i + 1, close - i - 1));
            i = close + 1;
            while (i < n && text[i] != QLatin1Char(',') && !isLineEnd(i))
                ++i;
            skipSeparator();
            continue;
        }
        qsizetype start = i;
        while (i < n && text[i] != QLatin1Char(',') && !isLineEnd(i))
            ++i;
        // Trailing blanks of an unquoted item are dropped, as the classic item reader does.
        qsizetype end = i;
        while (end > start && text[end - 1] == QLatin1Char(' '))
            --end;
        items.append(text.mid(start, end - start));
        skipSeparator();
    }
    return items;
}

QString trimBlanks(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == QLatin1Char(' '))
        ++b;
    while (e > b && s[e - 1] == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

} // namespace platform
