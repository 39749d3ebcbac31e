#pragma once
// Unpacking of zip archives through the Info-ZIP "unzip" program (run with an argument list,
// never through a shell). Members are unpacked into a fresh folder beside the target first and
// then moved into place, so a failed run leaves the target as it was; the fresh folder is
// removed however the run ends. Members with an absolute path or ".." are refused before
// anything is written, an archive with links (or anything else that is neither a file nor a
// folder) before anything reaches the target. Names that are not UTF-8 are read as unzip
// writes them on Linux (DOS code page turned into ISO-8859-1).
#include <QString>
#include <QStringList>

// The questions the unpacker may ask; injectable so tests never block.
class EntpackerFragen {
public:
    virtual ~EntpackerFragen() = default;
    // An existing, different file would be overwritten: Entpacker::ErsetzenJa (replace this
    // file), ErsetzenNein (keep it) or ErsetzenKeine (keep this and every further one).
    virtual int ersetzen(const QString& datei) = 0;
    // A run ended with a result code other than 0.
    virtual void ergebnisMelden(int code) = 0;
};

class Entpacker {
public:
    // Answers of the replace question.
    static constexpr int ErsetzenNein = 100;
    static constexpr int ErsetzenJa = 102;
    static constexpr int ErsetzenKeine = 104;
    // Result codes: 0 and the unzip program's own codes (2/3 damaged archive, 9 archive not
    // found, 11 member not found, 50 disk full or not writable, 82 wrong or missing password),
    // plus the two below.
    static constexpr int UnsichererEintrag = 3;   // absolute path or ".." in a member name, or a link
    static constexpr int ProgrammFehlt = 127;     // the unzip program could not be started
    static constexpr int MaxNamen = 1000;         // names table including its closing entry

    // fragen == nullptr: message boxes.
    explicit Entpacker(EntpackerFragen* fragen = nullptr);

    void setZipExtension(const QString& ext) { m_zipExtension = ext; }
    QString ZipExtension() const { return m_zipExtension; }

    // Upper-cases member (also the caller's variable) and unpacks only that member, found
    // without regard to case, into ordner keeping its folders. Returns the result code.
    int ExtractOneFile(const QString& archiv, const QString& ordner, QString& member);
    // Unpacks every member into ordner, keeping the archive's folders. Returns the result code.
    int Extrakt(const QString& archiv, const QString& ordner);
    // Member name at index (0-based) of the names table; lists the archive only while the table
    // is empty. "" past the end.
    QString FileInZipName(const QString& archiv, int index);
    // Lists the archive when it differs from the last listed one or the table is empty; true
    // when a member equals name without regard to case.
    bool FileExistInZip(const QString& archiv, const QString& name);
    // The common call: an empty ordner only lists. einzeln: one member to unpack (empty: all).
    int ExtraktNow(const QString& archiv, const QString& ordner, const QString& einzeln = QString());

    // The program's messages of the last call.
    QString Meldungstext() const { return m_meldungen; }
    const QStringList& Namen() const { return m_namen; }

    // The unzip program used (default "unzip" from PATH); for tests.
    static void setUnzipProgramm(const QString& programm);

    // A member name that may be written below a folder: relative, no "..", no drive.
    static bool SichererName(const QString& member);

private:
    int auflisten(const QString& archiv, QStringList& namen);
    int ausfuehren(const QStringList& argumente, QByteArray& ausgabe, const QString& passwort = QString());
    int einordnen(const QString& quelle, const QString& ziel, const QString& nurRelativ);
    void melden(int code);

    EntpackerFragen* m_fragen = nullptr;
    QString m_zipExtension = QStringLiteral(".ZIP");
    QStringList m_namen;
    QString m_zuletztGelistet;
    QString m_meldungen;
};
