/*
 * Reads the recogniser's settings from the [Default] section of an INI file and checks them. laden
 * first screens the file (it exists, is readable, is at most 64 KiB and has the section), then
 * reads each key into a local AudioSettings, and gueltig checks the ranges before anything is
 * copied to the caller. The four slider keys must be present; the optional keys and Method keep
 * the struct's defaults when absent. Each failure leaves a reason in the error string.
 */
#include "platform/audio/audiosettings.h"

#include "platform/inidatei.h"

#include <QFileInfo>
#include <QStringList>

namespace platform::audio {

namespace {

const QString kSection = QStringLiteral("Default");

// The accepted values of Method, compared after laden has lower-cased it; the function-local
// static is built once, on first use.
const QStringList& onsetMethods()
{
    static const QStringList m{QStringLiteral("default"), QStringLiteral("energy"),
                               QStringLiteral("hfc"),     QStringLiteral("complex"),
                               QStringLiteral("phase"),   QStringLiteral("specdiff"),
                               QStringLiteral("kl"),      QStringLiteral("mkl"),
                               QStringLiteral("specflux")};
    return m;
}

// Example: 512 & 511 is 0, so 512 passes; 384 & 383 is 256, so 384 fails. Zero and negative values
// fail the first test.
bool powerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

// A whole number key; missing or unreadable values are errors, not zeros.
bool readInt(const QString& path, const QString& key, bool required, int& value, QString& error)
{
    const QString text = platform::IniDatei::lesen(path, kSection, key).trimmed();
    // An empty or whitespace-only value counts as missing; for an optional key, value is then left
    // unchanged, so the default stays.
    if (text.isEmpty()) {
        if (!required)
            return true;
        error = QStringLiteral("The settings file lacks the key \"%1\" in section [Default].").arg(key);
        return false;
    }
    bool ok = false;
    // toInt refuses text such as "12.5" or "60 %"; only the first 40 characters of such a value
    // are quoted in the message.
    const int v = text.toInt(&ok);
    if (!ok) {
        error = QStringLiteral("The value of \"%1\" is not a whole number: %2").arg(key, text.left(40));
        return false;
    }
    value = v;
    return true;
}

} // namespace

bool AudioSettings::gueltig(QString& error) const
{
    const struct {
        const char* key;
        int value;
    } pct[] = {{"AbsGate", absGate}, {"RelGate", relGate}, {"Sharpness", sharpness},
               {"Selectivity", selectivity}};
    for (const auto& p : pct) {
        if (p.value < 0 || p.value > 100) {
            error = QStringLiteral("The value of \"%1\" must lie between 0 and 100, not %2.")
                        .arg(QLatin1String(p.key))
                        .arg(p.value);
            return false;
        }
    }
    if (!onsetMethods().contains(method)) {
        error = QStringLiteral("Unknown detection method \"%1\".").arg(method.left(40));
        return false;
    }
    if (!powerOfTwo(bufferSize) || bufferSize < 128 || bufferSize > 8192) {
        error = QStringLiteral("BufferSize must be a power of two from 128 to 8192.");
        return false;
    }
    // HopSize may not exceed BufferSize: with BufferSize 512, a HopSize of 1024 is refused
    // although it is a power of two.
    if (!powerOfTwo(hopSize) || hopSize < 32 || hopSize > bufferSize) {
        error = QStringLiteral("HopSize must be a power of two from 32 up to BufferSize.");
        return false;
    }
    if (sampleRate < 8000 || sampleRate > 192000) {
        error = QStringLiteral("SampleRate must lie between 8000 and 192000.");
        return false;
    }
    if (maxNoteMs < 10 || maxNoteMs > 5000) {
        error = QStringLiteral("MaxNoteMs must lie between 10 and 5000.");
        return false;
    }
    return true;
}

bool AudioSettings::laden(const QString& path, AudioSettings& out, QString& error)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) {
        error = QStringLiteral("Settings file not found: %1").arg(path);
        return false;
    }
    if (!info.isReadable()) {
        error = QStringLiteral("Settings file cannot be read: %1").arg(path);
        return false;
    }
    // A settings file is small text; anything large is not ours.
    if (info.size() > 64 * 1024) {
        error = QStringLiteral("This is not a settings file (too large): %1").arg(info.fileName());
        return false;
    }
    bool hasSection = false;
    // The section name is compared without regard to case, so [default] counts as well.
    for (const QString& s : platform::IniDatei::sektionen(path))
        hasSection = hasSection || s.compare(kSection, Qt::CaseInsensitive) == 0;
    if (!hasSection) {
        error = QStringLiteral("This is not a settings file: section [Default] missing in %1")
                    .arg(info.fileName());
        return false;
    }
    AudioSettings s;
    // The chain stops at the first key that fails, and that key's message stays in error.
    if (!readInt(path, QStringLiteral("AbsGate"), true, s.absGate, error)
        || !readInt(path, QStringLiteral("RelGate"), true, s.relGate, error)
        || !readInt(path, QStringLiteral("Sharpness"), true, s.sharpness, error)
        || !readInt(path, QStringLiteral("Selectivity"), true, s.selectivity, error)
        || !readInt(path, QStringLiteral("BufferSize"), false, s.bufferSize, error)
        || !readInt(path, QStringLiteral("HopSize"), false, s.hopSize, error)
        || !readInt(path, QStringLiteral("SampleRate"), false, s.sampleRate, error)
        || !readInt(path, QStringLiteral("MaxNoteMs"), false, s.maxNoteMs, error))
        return false;
    const QString method = platform::IniDatei::lesen(path, kSection, QStringLiteral("Method")).trimmed();
    // Method is lower-cased before the check, so "HFC" is accepted as "hfc"; an empty value keeps
    // "complex".
    if (!method.isEmpty())
        s.method = method.toLower();
    if (!s.gueltig(error))
        return false;
    // out is written only after every check has passed, so a refused file leaves the caller's
    // settings as they were.
    out = s;
    return true;
}

} // namespace platform::audio
