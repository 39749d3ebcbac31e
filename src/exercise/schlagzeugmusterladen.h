#pragma once
// Finding and reading the drum pattern file a bar names: the default pattern of a metre, or a
// named "*.DRM" in the program's "Daten" folder, which a network station first copies there
// from the network folder. What the pattern then does to the field stays with the field.
#include <QString>

#include <functional>
#include <optional>

class SpielfeldUmgebung;

namespace schlagzeugmuster {

using Protokoll = std::function<void(const QString& text, int wichtigkeit)>;

// The text of the default pattern of the metre as stored ("" when none can be read).
QString standardText(int zaehler, int nenner, SpielfeldUmgebung& umgebung, const Protokoll& protokoll);

// The file of pattern `name` (a plain name without ".DRM"), copied from the network folder on
// a network station when the program folder lacks it. nullopt, with a log line, when the name
// is not a plain name or no file is there.
std::optional<QString> dateiSuchen(const QString& name, SpielfeldUmgebung& umgebung, const Protokoll& protokoll);

// The text of a pattern file, trimmed of blanks ("" when it cannot be read).
QString dateiLesen(const QString& pfad);

} // namespace schlagzeugmuster
