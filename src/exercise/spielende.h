#pragma once
// The end window `Spielende` after a normal exercise: points, bars played and quality, a
// verdict in words, a reward film (frames on a timer) with a tune on the MIDI output, and then
// a good player handed to the certificate dialog on a stand-alone station.
#include "exercise/film.h"
#include "exercise/lied.h"

#include <QPixmap>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class QLabel;
class QMenu;
class SpielfeldMidi;
class UrkundeDialog;

namespace spielende {

// One row of the verdict table.
struct Urteilszeile {
    int urteil = 0;
    int ergebnisText = 0;  // text number of `ergebnistext`
    int zeileText = 0;     // text number of `Label6` (0: empty)
    const char* log = "";
};

// The verdict of quality Q, bars R and points P (first row that holds).
Urteilszeile urteilFinden(int qualitaet, int runden, int punkte);
// Film and tune number of a verdict.
int filmNummer(int urteil);

} // namespace spielende

// What the end window reads and calls outside itself.
class SpielendeUmfeld {
public:
    virtual ~SpielendeUmfeld() = default;
    // The program's "Daten" folder with a trailing '/'.
    virtual QString datenOrdner() = 0;
    // [ProgrammParameter] FilmeZeigen of the user settings file (0 when missing).
    virtual int filmeZeigen() = 0;
    // The settings window's numeric setting of a key (-1 ticked).
    virtual int generalParameter(const QString& schluessel) = 0;
    // 2 stand-alone, 3 pupil station, 4 teacher station.
    virtual int programmModus() = 0;
    // Monotonic milliseconds.
    virtual int64_t jetztMs() = 0;
    virtual void protokoll(const QString& text, int wichtigkeit) = 0;
};

// The program's own: settings file, station role, steady clock, log.
class KernSpielendeUmfeld : public SpielendeUmfeld {
public:
    QString datenOrdner() override;
    int filmeZeigen() override;
    int generalParameter(const QString& schluessel) override;
    int programmModus() override;
    int64_t jetztMs() override;
    void protokoll(const QString& text, int wichtigkeit) override;
};

class Spielende : public QWidget {
    Q_OBJECT
public:
    Spielende(SpielendeUmfeld& umfeld, SpielfeldMidi& midi, UrkundeDialog& urkunde, QWidget* parent = nullptr);
    ~Spielende() override;

    // --- public members -------------------------------------------------------------------------
    // Film and tune 6 as a test; the closing follows the verdict of the last exercise.
    void testmode();
    // The end of an exercise with quality Q, bars R and points P.
    void ShowEnde(int qualitaet, int runden, int punkte);
    void FilmDazu(int n);
    void LadeLied(int n);
    void melodie(int n, int tempo);
    // The certificate dialog (the results window's, once it exists).
    void setUrkunde(UrkundeDialog& urkunde) { m_urkunde = &urkunde; }

    // --- state ------------------------------------------------------------------------------------
    int Urteil = 0;
    int GeladenerFilm = 0;
    int GeladenesLied = 0;
    int LiedTempo() const { return m_lied.LiedTempo; }
    const Lied& lied() const { return m_lied; }
    const FilmSkript& skript() const { return m_skript; }
    FilmAbspieler& abspieler() { return m_abspieler; }
    // Frame i (0 blank, 1..15) as loaded.
    const QPixmap& filmBild(int i) const { return m_filmImg[size_t(i)]; }
    // The frame the film display shows now (0 blank).
    int gezeigtesBild() const { return m_gezeigt; }
    // The pause instead of the film (films off): the window shows for its interval, then closes.
    // The user-interface thread goes on meanwhile.
    static constexpr int kPauseMs = 2000;
    QTimer& pause() { return m_pause; }
    // The end of the pause (public for tests that do not wait); nothing when no pause runs.
    void pauseVorbei();

    // --- controls (for the main window and tests) ----------------------------------------------
    QLabel& zeittext() { return *m_zeittext; }
    QLabel& richtigetext() { return *m_richtigetext; }
    QLabel& falschtext() { return *m_falschtext; }
    QLabel& ergebnistext() { return *m_ergebnistext; }
    QLabel& Label6() { return *m_label6; }
    QLabel& Image1() { return *m_image1; }
    // `bw`: the single disabled waiting item shown instead of the main window's menus.
    QMenu& bw() { return *m_bw; }

signals:
    // The window hid itself after the film (or the pause) and the certificate.
    void geschlossen();

protected:
    void showEvent(QShowEvent* ereignis) override;

private:
    void SpielendeTexte();
    void FilmBilderLaden(int n);
    void FilmBildPlatzieren();
    void UrteilFinden(int qualitaet, int runden, int punkte);
    void SpielendeSchliessen();
    void FilmSkriptLaden(const QString& name);
    void bildZeigen(int frame);
    void zentrieren();
    QString datei(const QString& name) const;
    void log(const QString& text, int wichtigkeit = 0) { m_umfeld.protokoll(text, wichtigkeit); }

    SpielendeUmfeld& m_umfeld;
    SpielfeldMidi& m_midi;
    UrkundeDialog* m_urkunde;
    FilmSkript m_skript;
    Lied m_lied;
    FilmAbspieler m_abspieler;
    QTimer m_pause;
    std::array<QPixmap, 16> m_filmImg;
    int m_gezeigt = 0;

    QLabel* m_label1 = nullptr;
    QLabel* m_label2 = nullptr;
    QLabel* m_label3 = nullptr;
    QLabel* m_label4 = nullptr;
    QLabel* m_label5 = nullptr;
    QLabel* m_zeittext = nullptr;
    QLabel* m_richtigetext = nullptr;
    QLabel* m_falschtext = nullptr;
    QLabel* m_ergebnistext = nullptr;
    QLabel* m_label6 = nullptr;
    QLabel* m_image1 = nullptr;
    QMenu* m_bw = nullptr;
};
