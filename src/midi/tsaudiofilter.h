#pragma once
// The microphone window's note filter: which recognised note starts and ends become AudioTon
// events. A start counts only when more than 30 ms lie after the last end and more than 120 ms
// after the last accepted start (both on the recogniser's clock, 0 after every start of the
// recognition); an end counts only while a note sounds.
#include <optional>

class TSAudioFilter {
public:
    static constexpr int kNachEnde = 30;
    static constexpr int kNachStart = 120;

    // After loading and after every press of Start.
    void zuruecksetzen();

    // The Note to raise with Laut 127, or nothing when the start is refused.
    std::optional<int> start(int note, int ms, bool mitTonhoehe, int transposer);
    // The Note to raise with Laut 0, or nothing when no note sounds.
    std::optional<int> ende(int note, int ms, bool mitTonhoehe, int transposer);

    // The reported note: the recognised one transposed with the pitch recogniser, else 60.
    static int gemeldeteNote(int note, bool mitTonhoehe, int transposer);

    int letzterStart() const { return m_letzterStart; }
    int letztesEnde() const { return m_letztesEnde; }
    bool klingt() const { return m_klingt; }

private:
    int m_letzterStart = 0;
    int m_letztesEnde = 0;
    bool m_klingt = false;
};
