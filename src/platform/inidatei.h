#pragma once
// INI files with the Windows private-profile rules: case-insensitive first match of section and
// key, no inline comments, values cut at 254 characters, untouched lines kept byte for byte,
// CR LF written, LF accepted, 8-bit code page, writes via a temporary file and rename.
// A missing file, section or key reads as "". Failures to write are logged, not thrown.
#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

class IniDatei {
public:
    static constexpr int kMaxValue = 254;

    // The value of key in section of file, or "" (one pair of enclosing quotes removed).
    static QString lesen(const QString& file, const QString& section, const QString& key);
    // Creates file, section or key as needed; returns false when the file could not be written.
    static bool schreiben(const QString& file, const QString& section, const QString& key,
                          const QString& value);
    // Removes a key (value empty string is not a removal); returns false on write failure.
    static bool loeschen(const QString& file, const QString& section, const QString& key);
    // Section names in file order; key names of a section in file order.
    static QStringList sektionen(const QString& file);
    static QStringList schluessel(const QString& file, const QString& section);

    // Receives a message for every failed write (the core routes it to the log and tells the
    // user once). Without one, failures go to qWarning.
    using Fehlermelder = std::function<void(const QString& file, const QString& grund)>;
    static void setFehlermelder(Fehlermelder melder);
};

} // namespace platform
