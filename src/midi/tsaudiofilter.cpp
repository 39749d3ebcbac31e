/*
 * Applies the header's timing rules to recognised note starts and ends, keeping the last accepted
 * start, the last end and whether a note sounds.
 */
#include "midi/tsaudiofilter.h"

#include <algorithm>

void TSAudioFilter::zuruecksetzen()
{
    m_letzterStart = 0;
    m_letztesEnde = 0;
}

int TSAudioFilter::gemeldeteNote(int note, bool mitTonhoehe, int transposer)
{
    // A transposed note stays a MIDI note.
    return mitTonhoehe ? std::clamp(note + transposer, 0, 127) : 60;
}

std::optional<int> TSAudioFilter::start(int note, int ms, bool mitTonhoehe, int transposer)
{
    // Example: last end 100 ms, last start 50 ms, start at 140 ms: 40 > 30 passes, but 90 is not
    // above 120, so the start is refused.
    if (!(ms - m_letztesEnde > kNachEnde && ms - m_letzterStart > kNachStart))
        return std::nullopt;
    m_letzterStart = ms;
    m_klingt = true;
    return gemeldeteNote(note, mitTonhoehe, transposer);
}

std::optional<int> TSAudioFilter::ende(int note, int ms, bool mitTonhoehe, int transposer)
{
    if (!m_klingt)
        return std::nullopt;
    m_klingt = false;
    m_letztesEnde = ms;
    return gemeldeteNote(note, mitTonhoehe, transposer);
}
