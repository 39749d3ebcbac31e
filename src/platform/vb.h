#pragma once
// Small numeric and text helpers with the classic BASIC rules the stored files rely on.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace platform {

// Val(): skips blanks and TABs before and between digits, optional sign, one decimal point,
// stops at the first other character; no digits -> 0. "1 2" -> 12, " -3.5x" -> -3.5.
// "&H"/"&O" prefixes read hexadecimal/octal ("&HFF" -> 255; up to four digits a 16-bit value).
double val(QStringView text);

// Nearest whole number, halves to even (2.5 -> 2, 3.5 -> 4), clamped to the int32 range.
int32_t roundHalfEven(double v);

// "Int": the floor, clamped to the int32 range.
int32_t vbInt(double v);

// Number to text as the classic Str(): a leading blank before non-negative numbers
// (7 -> " 7", -7 -> "-7", 2.5 -> " 2.5").
QString strNumber(double v);

// Item reading of text files: items end at ',' or a line end (CR LF or LF), blanks before an
// item are skipped, an item that begins with '"' runs to the next '"', keeps its commas and
// loses its quotes (text after the closing quote up to the separator is dropped).
// At most maxItems items are returned.
QStringList readItems(const QString& text, int maxItems = 1000);

// Trim: the blank character only (not TABs), as the classic Trim.
QString trimBlanks(const QString& s);

} // namespace platform
