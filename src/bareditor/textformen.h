#pragma once
// The text forms the bar editor shows for its elements: type names, length names, positions
// and the padded kind name of an element row.
#include <QString>

#include <cstdint>

// `TypName`: the 8-character name of an element type; "" for unknown types.
QString TypName(int32_t typ);

// `LaengeAusgabe`: a length in ticks (12 per quarter) as count and unit, " 3/4", " 1/4-Triole";
// a length that fits no unit is the bare number.
QString LaengeAusgabe(int32_t laenge);

// `PositionsText`: beat number, half of the beat and sixteenth of a tick, " 2.--.2".
QString PositionsText(int32_t tick);

// The name field of an element row: cut to 25 characters, names of 21 to 25 padded to 25,
// shorter ones to 30.
QString NamensFeld(const QString& name);
