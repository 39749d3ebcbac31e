#pragma once
// The 8-bit code page of text files and record text fields (Windows-1252 by default).
#include <QByteArray>
#include <QString>

namespace platform {

// Decodes/encodes with the process-wide code page. Characters the page lacks become '?'.
QString fromCodePage(const QByteArray& bytes);
QByteArray toCodePage(const QString& text);

// Current iconv charset name, e.g. "WINDOWS-1252".
QString codePage();
void setCodePage(const QString& iconvName);

// Windows character-set number (0 ANSI, 161 Greek, 162 Turkish, 177 Hebrew, 178 Arabic,
// 186 Baltic, 204 Russian, 238 East Europe, ...) to an iconv charset name; unknown -> WINDOWS-1252.
QString codePageForCharset(int windowsCharset);

} // namespace platform
