#include "midi/tsaudiofilter.h"

#include <algorithm>

void TSAudioFilter::zuruecksetzen()
{
    letzterStart_ = 0;
    letztesEnde_ = 0;
}

int TSAudioFilter::gemeldeteNote(int note, bool mitTonhoehe, int transposer)
{
    // A transposed note stays a MIDI note.
    return mitTonhoehe ? std::clamp(note + transposer, 0, 127) : 60;
}

std::optional<int> TSAudioFilter::start(int note, int ms, bool mitTonhoehe, int transposer)
{
    if (!(ms - letztesEnde_ > kNachEnde && ms - letzterStart_ > kNachStart))
        return std::nullopt;
    letzterStart_ = ms;
    klingt_ = true;
    return gemeldeteNote(note, mitTonhoehe, transposer);
}

std::optional<int> TSAudioFilter::ende(int note, int ms, bool mitTonhoehe, int transposer)
{
    if (!klingt_)
        return std::nullopt;
    klingt_ = false;
    letztesEnde_ = ms;
    return gemeldeteNote(note, mitTonhoehe, transposer);
}
