/*
 * Gives the MIDI layer its default log writer: the utility object's log when both its headers are
 * found at build time.
 */
#include "midi/midiprotokoll.h"

#if __has_include("core/dienste.h") && __has_include("core/apiclass.h")
#include "core/apiclass.h"
#include "core/dienste.h"
#define VELMARIND_MIT_APICLASS 1
#endif

MidiClaas::Protokoll midiStandardProtokoll()
{
#ifdef VELMARIND_MIT_APICLASS
    return [](const QString& text, int wichtigkeit) { ApiDienst().protokoll(text, wichtigkeit); };
#else
    // Without those headers every log line is dropped.
    return [](const QString&, int) {};
#endif
}
