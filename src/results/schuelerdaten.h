#pragma once
// The records of the pupil files. Both keep the record's bytes as read, so that the reserved
// fields go back to the file byte for byte; the accessors read and write the known fields.
//
// "schüler.nam": `SchuelerDaten`, 155 bytes: name (30, code page, blank-padded; a never filled
// entry is all NUL), reserved text 3 and 30, reserved long, date of entry (day number) at 67,
// 21 reserved longs.
// "<exercise file>.HDA": `ErgebnisDaten`, 118 bytes: date (day number) at 0, the results of
// levels 0..20 at 4 + 4 × level, reserved text 30.
#include <QByteArray>
#include <QDate>
#include <QString>

#include <cstdint>

namespace results {

// Whole days since 30 December 1899 (day 0).
int32_t tagesnummer(const QDate& datum);

struct SchuelerDaten {
    static constexpr int Groesse = 155;
    static constexpr int BreiteName = 30;
    static constexpr int OffsetDatum = 67;

    QByteArray bytes = QByteArray(Groesse, '\0');

    // A named entry: its first byte is not NUL and its name is not empty after trimming blanks.
    bool benannt() const;
    // Whether the name (after leading blanks) begins with these code-page bytes.
    bool beginntMit(const char* anfang) const;
    // The name up to its first NUL, trimmed of blanks.
    QString name() const;
    // Stores the text cut to 30 characters in the code page ('?' for characters it lacks),
    // padded with blanks.
    void setName(const QString& text);
    int32_t datum() const;
    void setDatum(int32_t tag);
};

struct ErgebnisDaten {
    static constexpr int Groesse = 118;
    static constexpr int Stufen = 21; // levels 0..20

    QByteArray bytes = QByteArray(Groesse, '\0');

    int32_t datum() const;
    void setDatum(int32_t tag);
    // Result of level 0..20 (0 or less: none); 0 for another level.
    int32_t ergebnis(int stufe) const;
    void setErgebnis(int stufe, int32_t wert);
};

} // namespace results
