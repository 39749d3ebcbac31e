#pragma once
// Keys of the computer keyboard as the exercise field counts them: the classic virtual key codes
// (letters and digits as their capital ASCII code, comma 188, full stop 190, minus 189, ...), and
// the echo note of a key, laid out like a piano keyboard on the lower two letter rows.
#include <Qt>

namespace tastencodes {

// Key code of the microphone (its note start acts as this key).
constexpr int kMikrofon = 60;
constexpr int kLeertaste = 32;
// The space key is handed on as the letter A.
constexpr int kLeertasteWeiter = 65;
// Code for keys without a classic code: never 0 (no key) and never the microphone's 60.
constexpr int kUnbekannt = 255;

// The virtual key code of a Qt key (modifiers tell the keypad apart). Never 60.
int virtuellerCode(int qtTaste, Qt::KeyboardModifiers modifikatoren = Qt::NoModifier);

// `EchoNote`: F V G B N J M K , L . - give 61..72; any other code (and the microphone) 60.
int EchoNote(int tastencode);

} // namespace tastencodes
