/*
 * Turns a Qt key and its modifiers into the classic virtual key code the exercise field counts
 * with, and turns such a code into an echo note. virtuellerCode tries the keypad branch first,
 * then the ranges where Qt and classic codes agree or differ by a fixed offset, then the pair
 * table, and falls back to kUnbekannt. EchoNote is a plain switch over codes as virtuellerCode
 * returns them.
 */
#include "exercise/tastencodes.h"

namespace tastencodes {

namespace {

// One table row: a Qt key value and the classic code it becomes.
struct Paar {
    int qt;
    int vk;
};

// Qt keys whose classic code differs from the Qt value. Letters, digits and space agree.
constexpr Paar kTabelle[] = {
    {Qt::Key_Comma, 188},        {Qt::Key_Period, 190},      {Qt::Key_Minus, 189},
    {Qt::Key_Plus, 187},         {Qt::Key_Equal, 187},       {Qt::Key_Semicolon, 188},
    {Qt::Key_Colon, 190},        {Qt::Key_Underscore, 189},  {Qt::Key_Slash, 191},
    {Qt::Key_Question, 191},     {Qt::Key_QuoteLeft, 192},   {Qt::Key_AsciiTilde, 192},
    {Qt::Key_BracketLeft, 219},  {Qt::Key_BraceLeft, 219},   {Qt::Key_Backslash, 220},
    {Qt::Key_Bar, 220},          {Qt::Key_BracketRight, 221},{Qt::Key_BraceRight, 221},
    {Qt::Key_Apostrophe, 222},   {Qt::Key_QuoteDbl, 222},    {Qt::Key_Less, 226},
    {Qt::Key_Greater, 226},      {Qt::Key_NumberSign, 191},  {Qt::Key_Adiaeresis, 222},
    {Qt::Key_Odiaeresis, 192},   {Qt::Key_Udiaeresis, 186},  {Qt::Key_ssharp, 219},
    {Qt::Key_Backspace, 8},      {Qt::Key_Tab, 9},           {Qt::Key_Backtab, 9},
    {Qt::Key_Return, 13},        {Qt::Key_Enter, 13},        {Qt::Key_Shift, 16},
    {Qt::Key_Control, 17},       {Qt::Key_Alt, 18},          {Qt::Key_AltGr, 18},
    {Qt::Key_Pause, 19},         {Qt::Key_CapsLock, 20},     {Qt::Key_Escape, 27},
    {Qt::Key_Space, 32},         {Qt::Key_PageUp, 33},       {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},           {Qt::Key_Home, 36},         {Qt::Key_Left, 37},
    {Qt::Key_Up, 38},            {Qt::Key_Right, 39},        {Qt::Key_Down, 40},
    {Qt::Key_Print, 44},         {Qt::Key_Insert, 45},       {Qt::Key_Delete, 46},
    {Qt::Key_Meta, 91},          {Qt::Key_Super_L, 91},      {Qt::Key_Super_R, 92},
    {Qt::Key_Menu, 93},          {Qt::Key_NumLock, 144},     {Qt::Key_ScrollLock, 145},
};

} // namespace

int virtuellerCode(int qtTaste, Qt::KeyboardModifiers modifikatoren)
{
    // Only with the keypad modifier do digits and the arithmetic keys get keypad codes. Keypad
    // keys not handled here, such as Enter, fall through to the general mapping, so keypad Enter
    // still gives 13.
    const bool block = modifikatoren.testFlag(Qt::KeypadModifier);
    if (block) {
        // Keypad digits run from 96 to 105: keypad 7 gives 96 + 7 = 103.
        if (qtTaste >= Qt::Key_0 && qtTaste <= Qt::Key_9)
            return 96 + (qtTaste - Qt::Key_0);
        switch (qtTaste) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period:
        case Qt::Key_Comma: return 110;
        case Qt::Key_Slash: return 111;
        default: break;
        }
    }
    // Qt's values for A..Z and 0..9 are their ASCII codes, which the classic codes share, so the
    // value passes through unchanged.
    if ((qtTaste >= Qt::Key_A && qtTaste <= Qt::Key_Z) || (qtTaste >= Qt::Key_0 && qtTaste <= Qt::Key_9))
        return qtTaste;
    // Qt's function keys are contiguous: F1 gives 112, F5 gives 116 and F24 gives 135.
    if (qtTaste >= Qt::Key_F1 && qtTaste <= Qt::Key_F24)
        return 112 + (qtTaste - Qt::Key_F1);
    // Linear search where the first match wins. Several Qt keys share one code, e.g. Plus and
    // Equal both give 187.
    for (const Paar& p : kTabelle)
        if (p.qt == qtTaste)
            return p.vk;
    return kUnbekannt;
}

// Comma, full stop and minus are matched by their classic codes 188, 190 and 189, not by their Qt
// values.
int EchoNote(int tastencode)
{
    switch (tastencode) {
    case 70: return 61;   // F
    case 86: return 62;   // V
    case 71: return 63;   // G
    case 66: return 64;   // B
    case 78: return 65;   // N
    case 74: return 66;   // J
    case 77: return 67;   // M
    case 75: return 68;   // K
    case 188: return 69;  // comma
    case 76: return 70;   // L
    case 190: return 71;  // full stop
    case 189: return 72;  // minus
    default: return 60;
    }
}

} // namespace tastencodes
