#include "exercise/lied.h"

#include "exercise/spielfeldschnittstellen.h"
#include "platform/codepage.h"
#include "platform/vb.h"

#include <QFile>

#include <algorithm>

namespace {

// The leading number of the columns von..bis (1-based, inclusive).
int spalten(const QString& zeile, int von, int bis)
{
    return platform::roundHalfEven(platform::val(QStringView(zeile).mid(von - 1, bis - von + 1)));
}

} // namespace

int Lied::lesen(const QString& text)
{
    LiedNoten.fill({});
    anzahl = 0;
    LiedEreignis vorher;
    const QStringList zeilen = text.split(QLatin1Char('\n'));
    for (QString zeile : zeilen) {
        if (zeile.endsWith(QLatin1Char('\r')))
            zeile.chop(1);
        if (zeile.startsWith(QLatin1String("LIED"))) {
            if (anzahl >= kEreignisse)
                continue; // more events than the tune holds are not read
            LiedEreignis e;
            // A blank or 0 repeats the previous event's value.
            auto wert = [](int neu, int alt) { return neu != 0 ? neu : alt; };
            e.Zeit = wert(spalten(zeile, 6, 9), vorher.Zeit);
            e.Note = wert(spalten(zeile, 11, 13), vorher.Note);
            e.Laut = wert(spalten(zeile, 15, 17), vorher.Laut);
            e.Dauer = wert(spalten(zeile, 19, 21), vorher.Dauer);
            e.Kanal = wert(spalten(zeile, 23, 24), vorher.Kanal);
            e.Typ = wert(spalten(zeile, 26, 27), vorher.Typ);
            LiedNoten[size_t(anzahl++)] = e;
            vorher = e;
        } else if (zeile.startsWith(QLatin1String("CODE")) && zeile.mid(5, 4) == QLatin1String("TEMP")) {
            LiedTempo = spalten(zeile, 11, 13);
        }
    }
    return anzahl;
}

bool Lied::laden(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    lesen(platform::fromCodePage(f.readAll()));
    return true;
}

void Lied::schlange(SpielfeldMidi& midi, int tempo) const
{
    // A tempo of 0 means the usual 120; a negative one from a damaged file too.
    const double t = tempo <= 0 ? 120.0 : double(tempo);
    for (int i = 0; i < kGespielt; ++i) {
        const LiedEreignis& e = LiedNoten[size_t(i)];
        if (e.Typ == LiedEreignis::ArtEnde)
            break;
        const int start = std::max(0, platform::roundHalfEven(e.Zeit * 575.0 / t));
        const int ende = std::max(start, platform::roundHalfEven(e.Dauer * 575.0 / t + start));
        // Values outside MIDI's ranges would build other messages than a note or a program.
        const int kanal = std::clamp(e.Kanal, 0, 15);
        const int note = std::clamp(e.Note, 0, 127);
        if (e.Typ == LiedEreignis::ArtNote)
            midi.Midi_Ton_Schlange(start + 50, note, std::clamp(e.Laut, 0, 127), ende + 50, kanal);
        else if (e.Typ == LiedEreignis::ArtProgramm)
            midi.Midi_Sound_Schlange(start + 50, note, kanal);
    }
}
