#pragma once
// The trace log "Velmarind Protokoll.Txt" in the program folder, with the previous run kept as a
// block at its head ("Velmarind Old Protokoll.Txt" holds the run before).
//
// Line format: "hh:mm:ss:" + text + CR LF. The text "START" in any case begins a new run:
// the previous run is copied under a line "LAST " + its start line, then the start line
// "START: mm-dd-yyyy:major.minor.revision" is written. A previous run that did not close with
// the line "...:ENDE:" raises the writer's level from 0 to 1.
#include <QString>

// Level of ProtokollSchreiben: lines with an importance above it are not written. 0 at start.
extern int ProtokollStufe;

// The module's log writer, filtered by ProtokollStufe.
void ProtokollSchreiben(const QString& text, int wichtigkeit);

namespace protokoll {

// Full paths of the log and of the previous log.
QString datei();
QString alteDatei();

// Writes one ordinary line (time of day, ':', text) without looking at any level.
void zeileSchreiben(const QString& text);

// Begins a new run: rotation, start line, then `zusatz` (lines of its own, may be empty).
// `stufe` is the level of the writer that asked; it is raised to 1 after an unclean run.
void laufBeginnen(int& stufe, const QString& zusatz);

// True when text is "START" in any case (and nothing more).
bool istStart(const QString& text);

// The program version as "major.minor.revision".
QString programmVersion();

} // namespace protokoll
