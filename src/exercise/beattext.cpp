/*
 * Scans the pattern text in four-character steps. The current tick (starting at 0) and velocity
 * (starting at 127) are running state, so each S token takes the last Z and V before it.
 */
#include "exercise/beattext.h"

#include "platform/vb.h"

BeatInhalt BeatText::lesen(const QString& text)
{
    BeatInhalt inhalt;
    int tick = 0;
    int velocity = 127;
    for (qsizetype pos = 0; pos < text.size(); pos += 4) {
        const QChar buchstabe = text[pos];
        // The three characters after the letter are read as a number and rounded half to even; a
        // token cut short at the end gives a shorter slice.
        const int wert = platform::roundHalfEven(platform::val(QStringView(text).mid(pos + 1, 3)));
        switch (buchstabe.unicode()) {
        case 'M':
            inhalt.metronomAn = wert != 0 ? 1 : 0;
            break;
        case 'K':
            inhalt.programm = wert;
            break;
        case 'T':
            // A tempo of 0 would make the bar endless; the bar keeps its own tempo.
            if (wert > 0)
                inhalt.tempo = wert;
            else
                inhalt.tempoVerworfen = true;
            break;
        case 'Z':
            tick = wert;
            break;
        case 'V':
            velocity = wert;
            break;
        case 'S':
            if (int(inhalt.ereignisse.size()) < kMaxEreignisse)
                inhalt.ereignisse.push_back({tick, wert, velocity});
            else
                inhalt.ereignisseGekuerzt = true;
            break;
        default:
            break;
        }
    }
    // Appended even after truncation, so the list can hold kMaxEreignisse + 1 entries.
    inhalt.ereignisse.push_back({999, 0, 127});
    return inhalt;
}
