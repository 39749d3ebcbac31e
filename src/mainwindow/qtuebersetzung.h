#pragma once
// Qt's own texts (file dialog, message-box buttons, context menus) in the language of the
// program's language file: Qt's translation catalogue of that language is installed once the
// language file is read, and the language becomes the default locale (dates in the file dialog).
#include <QLocale>
#include <QString>

// The locale of a language as the language file names it ("Deutsch", "German", "de", any case);
// QLocale::C when the name is no known language.
QLocale sprachLocale(const QString& sprachName);

// Installs Qt's catalogue for the language (replacing one installed before) from folder, by
// default Qt's translations folder. Returns the locale name loaded ("de"), or "" when the
// language is unknown or has no catalogue there; then Qt speaks its own English.
QString QtUebersetzungLaden(const QString& sprachName, const QString& ordner = QString());
