#pragma once
// Exercise files: ".VL1" (one exercise), ".VLS" (a set, record n = exercise n), ".VLL"
// (a collection naming ".VL1" files), with the loaders' fall-backs and the small name helpers.
#include "core/spieldaten.h"

#include <QString>

#include <functional>

// Folders come from the start-up globals `Spieleordner`, `ProgrammPfad`, `NetzwerkOrdner`,
// `ProgrammModus` (core/pfade.h, core/programmmodus.h); empty ones fall back to the program
// folder and its "Spiele/".
QString SpieleordnerOderVorgabe();

// The main window's library refresh (`mdi.BiboAktuell`), run after every SpielSpeichern.
void setBiboAktuell(std::function<void()> hook);

// `SpielLaden`: exercise n of fileName (relative to the exercises folder), by its extension:
// "VLS" set, "VLL" collection, "VL1" single exercise (n ignored); other extensions leave the
// record unchanged. Returns true when the record was filled from a file (the one asked for or
// a fall-back); false leaves the record unchanged (reason in the log).
bool SpielLaden(SpielDaten& record, int n, const QString& fileName);
bool SpielAusSammlungLaden(SpielDaten& record, int n, const QString& collectionName);
// Record 1 of a single-exercise file given by its full path; falls back to "start.vl1" of the
// exercises folder once per missing name.
bool EinzelspielLaden(SpielDaten& record, const QString& path);
// Record n of a set in the exercises folder; falls back to exercise n of "Default.Vls" once
// per missing name.
bool SpielAusSetLaden(SpielDaten& record, int n, const QString& setName);
// Writes record as record 1 of the file at path (full path); other records of an existing
// file stay. Then the library refresh hook runs. False when the file could not be written.
bool SpielSpeichern(const SpielDaten& record, const QString& path);

// The loaders' remembered missing names (per run); tests start from a clean state.
void SpielLadenVergessen();

QString OhneEndung(const QString& name);
bool EndungPasst(const QString& name, const QString& extension);
bool EndungInListe(const QString& name, const QString& list);

// A path with '\\' or '/' whose components are matched without regard to case when the path
// as given does not exist (existing spelling kept, missing parts as given).
QString PfadAufloesen(const QString& path);

// Reads record n (from 1) of size groesse from the file at path. False when the file is
// missing, unreadable or shorter than the record. Shared by the exercise and bar files.
bool SatzLesen(const QString& path, int n, int groesse, QByteArray& satz);
// Writes satz as record n (from 1) of the file at path, keeping every other byte of an
// existing file; a missing file is created (with zero bytes before record n). Written through
// a temporary file and a rename, so a failed write leaves the old file.
bool SatzSchreiben(const QString& path, int n, const QByteArray& satz);
