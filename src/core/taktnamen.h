#pragma once
// Bar file names and the lookup of the bar folder that holds a bar. The composer window shows
// the folder list; the lookup itself lives here so every reader of bars uses the same rule.
#include <QString>
#include <QStringList>

#include <cstdint>

// "Takt " + author code (5 digits) + " " + bar number (4 digits), without folder or extension.
QString RichtigerTaktName(int32_t id);
// The bar folder (trailing '/') holding name + ".tkt": first the remembered folder, then each
// folder of the list in order; "Error" when none holds it (the folder tried last stays
// remembered). Negative ids and author codes beyond 5 digits find nothing.
QString RichtigerTaktPfad(int32_t id);
// RichtigerTaktPfad + name + ".Tkt" (the existing file's own spelling when it exists).
QString RichtigeTaktDatei(int32_t id);
// RichtigerTaktPfad + name + ".Bmp" (existing spelling when present); not tested for existence.
QString RichtigeTaktBild(int32_t id);

// The Takte folder: "Takte/" under the program folder, or under the network folder on network
// stations (modes 3 and 4).
QString TakteOrdner();
// Bar folders (trailing '/'): the subfolders of the Takte folder whose upper-case path holds
// "TAKTE", by name; when the Takte folder has none, "1 Common", "2 Personal", "3 IMPORT" in it.
QStringList TaktOrdnerListe();
// The composer may set its own list; an empty list returns to the folder listing above.
void setTaktOrdnerListe(const QStringList& folders);
// Forgets the remembered folder (start of a run, tests).
void TaktOrdnerVergessen();
