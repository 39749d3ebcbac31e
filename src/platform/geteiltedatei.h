#pragma once
// Files that several classroom stations use at once (pupil list, result files, mailboxes).
//
// Every open takes an open-file-description lock (fcntl F_OFD_SETLK) on the whole file: shared
// for reading, exclusive for writing, held until the file is closed. Such locks belong to the
// open, not to the process, so two opens in one process conflict as two stations do.
// Records are read and written whole with pread/pwrite; an append is one line in one write at
// the real end of the file. A new shared file is written as a temporary file beside it and
// published with link(), so a reader never sees it half written and the first station wins.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace platform {

// Clock, wait and log of the retrying operations; tests install a virtual clock.
struct WiederholUmgebung {
    std::function<int64_t()> jetztMs;             // monotonic milliseconds
    std::function<void(int ms)> warten;           // waits while window messages run
    std::function<void(const QString&)> protokoll; // the line written when an open gives up
};
// The process-wide environment: steady clock, QCoreApplication::processEvents while waiting,
// log lines to the installed writer (none until the core installs one).
WiederholUmgebung& wiederholUmgebung();
// Installs another environment; an empty member keeps the default for that member.
void setWiederholUmgebung(const WiederholUmgebung& umgebung);
// Back to the defaults.
void wiederholUmgebungZuruecksetzen();
// True while no log writer has been installed (the default drops the line).
bool wiederholProtokollIstStandard();

// One open of a shared file with its lock. Closes on destruction.
class GeteilteDatei {
public:
    enum class Modus { Random, Append, Input };

    GeteilteDatei() = default;
    ~GeteilteDatei();
    GeteilteDatei(const GeteilteDatei&) = delete;
    GeteilteDatei& operator=(const GeteilteDatei&) = delete;

    // One try: "RANDOM" (read/write records, exclusive; nurLesen gives a shared read-only open),
    // "APPEND" (exclusive) and "RANDOM" create a missing file; "INPUT" (shared) fails on it.
    // False when the file is missing (INPUT), cannot be opened or is locked by another open.
    bool versuchen(const QString& pfad, Modus modus, int satzLaenge = 0, bool nurLesen = false);
    bool offen() const { return m_fd >= 0; }
    void schliessen();

    // Record n (from 1) of the record length given at the open. False when the file does not
    // hold the whole record.
    bool satzLesen(int n, QByteArray& satz) const;
    // Writes the whole record n; false unless every byte was written.
    bool satzSchreiben(int n, const QByteArray& satz);
    // Appends one whole line (CR LF added) in one write at the end; false unless all of it went.
    bool zeileAnhaengen(const QByteArray& zeile);
    // The whole content from the start; an empty array on a read error.
    QByteArray allesLesen() const;
    // Replaces the whole content (exclusive opens only); false unless all of it was written.
    bool allesSchreiben(const QByteArray& inhalt);
    int64_t groesse() const;
    int satzLaenge() const { return m_satzLaenge; }

private:
    int m_fd = -1;
    int m_satzLaenge = 0;
};

// Parses a mode word ("RANDOM", "APPEND", "INPUT"; exact upper case). False for anything else.
bool modusAusWort(const QString& wort, GeteilteDatei::Modus& modus);

// Opens with retries: at once, again at once after the first failure, then every 0.1 s while
// window messages run until 5 s after the first failure; then logs "retry-error " + mode + " "
// + path and answers false. An unknown mode word answers false at once.
bool DateiOeffnenWiederholt(const QString& pfad, GeteilteDatei& datei, const QString& modus,
                            int satzLaenge = 0, bool nurLesen = false);

// Copies the source (read under a shared lock) over the target (written under an exclusive
// lock); after the first failure retries every `sekunden` until 10 × `sekunden` have passed.
// Answers whether the target now holds the source; on failure the target keeps what it held.
bool DateiKopierenWiederholt(const QString& quelle, const QString& ziel, double sekunden);

// Change stamp: -1 for a missing file, else its length (nachLaenge) or its last-change time in
// milliseconds since the epoch. Stores the new stamp and answers whether it differs.
bool DateiGeaendertSeit(int64_t& stempel, const QString& pfad, bool nachLaenge);

// Publishes a new shared file: writes `inhalt` to a temporary file in the same folder, then
// link()s it to `pfad` (fails when the name exists: another station was first, its file
// stands) or, with `ersetzen`, rename()s it over `pfad`. Answers whether our content is now
// the file at `pfad`. Where the file system has no hard links, falls back to an exclusive create.
enum class Veroeffentlicht { Neu, SchonDa, Fehler };
Veroeffentlicht DateiVeroeffentlichen(const QString& pfad, const QByteArray& inhalt, bool ersetzen = false);

// `ZeilenLesen`: the items of a text file (code page text; an item ends at a comma or a line
// end, blanks before it are skipped, a double-quoted item keeps its commas and loses its
// quotes), at most 1000, into `items` from index 0. Answers their number; 0 when the file is
// missing or unreadable.
int ZeilenLesen(const QString& pfad, QStringList& items);

} // namespace platform
