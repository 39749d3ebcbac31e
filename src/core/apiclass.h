#pragma once
// The process-wide utility object (one instance, reached through ApiDienst() in dienste.h):
// folders, program version, opening documents and web addresses, short sleeps, copies of what
// our windows show, whole text files, small in-place edits of text and settings files, file-name
// parts, the update history, the settings access and its own log writer.
//
// Read/write pairs share one name: ApplicationPath() reads, ApplicationPath(text) writes.
// Paths use '/'; names read from files may use '\\' as well.
#include <QRect>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>

class QPaintDevice;
class QPixmap;
class QWidget;

class ApiClass {
public:
    ApiClass();
    virtual ~ApiClass();
    ApiClass(const ApiClass&) = delete;
    ApiClass& operator=(const ApiClass&) = delete;

    // Folders. winDir and WinSysDir both name the folder of the user settings file (HauptIni),
    // with a trailing '/'.
    QString winDir() const;
    QString WinSysDir() const;

    // Own version "major.minor.revision"; VersionValue("a.b.c") = a*1000000 + b*1000 + c
    // (0 with fewer than two dots; only the first three characters of c count).
    QString Version() const;
    static int32_t VersionValue(const QString& version);

    // The program folder without a trailing separator; the default program folder until set.
    QString ApplicationPath() const;
    void ApplicationPath(const QString& folder);

    // Opens a document or web address with the desktop's default application. Programs and
    // scripts are never handed over (logged and refused). The result is not reported.
    void Execute(QWidget* fenster, const QString& dokument, int anzeige = 1);
    // Blocking sleep of Int(1000 * seconds) ms; window messages are not processed meanwhile.
    void wait(double sekunden);

    // Settings access. File rule: "" -> HauptIni (platform::settingsFile()); a plain name -> in
    // ApplicationPath (matched without regard to case); an absolute path -> unchanged; another
    // relative path -> below ApplicationPath.
    void IniSchreiben(const QString& datei, const QString& sektion, const QString& schluessel,
                      const QString& wert);
    void IniSchreibenVal(const QString& datei, const QString& sektion, const QString& schluessel,
                         double zahl);
    QString IniLesen(const QString& datei, const QString& sektion, const QString& schluessel);
    int32_t IniLesenVal(const QString& datei, const QString& sektion, const QString& schluessel);
    int32_t FindValParameter(const QString& schluessel);
    QString FindParameter(const QString& schluessel);
    QString IniDateiPfad(const QString& datei) const;

    // Copies of what the program shows. The "screen" is made of our own top-level windows,
    // painted into a picture (screen grabs do not work under Wayland or offscreen); targets are
    // pictures (QPixmap, QImage) or any other paint device outside its paint event.
    void ScreenCopyFrei(int x, int y, int b, int h, int zielX, int zielY, int zielB, int zielH,
                        QPaintDevice* ziel);
    void HandleCopyFrei(int x, int y, int b, int h, QPaintDevice* quelle, int zielX, int zielY,
                        QPaintDevice* ziel);
    void ScreenCopyII(int x, int y, int b, int h, QPaintDevice* ziel);
    void ScreenCopy(int x, int y, int b, int h, QPaintDevice* ziel);
    // The screen rectangle as our windows show it (unshown parts are transparent).
    QPixmap bildschirmAusschnitt(const QRect& bereich) const;

    // Whole text files in the 8-bit code page. Reading: trimmed, "" when missing. Writing:
    // trimmed, no line end, replaced via a temporary file. Appending: trimmed text + CR LF.
    QString TextDatei(const QString& pfad) const;
    void TextDatei(const QString& pfad, const QString& text);
    void AppendTextDatei(const QString& pfad, const QString& text);
    // Replaces the line "key=..." of a small settings file (key matched as a whole name at the
    // start of a line, without regard to case); appends the line when the key is missing. A file
    // that exists but cannot be read is left as it is (logged).
    void ExchangeIniDatei(const QString& pfad, const QString& schluessel, const QString& wert);

    // "UpdateHistory.Txt" in ApplicationPath: write appends a line; read gives the block
    // "Update History Anfang" CR LF contents CR LF "Update History Ende".
    void UpdateHistory(const QString& zeile);
    QString UpdateHistory() const;

    // A setting stored scrambled (reversible and position-dependent; it hides a value from a
    // casual look and protects nothing).
    QString Ini_Verschluesselt(const QString& datei, const QString& sektion,
                               const QString& schluessel);
    void Ini_Verschluesselt(const QString& datei, const QString& sektion, const QString& schluessel,
                            const QString& text);

    // Own log writer (see protokoll.h), filtered by protokollLevel.
    int protokollLevel() const { return m_protokollLevel; }
    void protokollLevel(int level) { m_protokollLevel = level; }
    void protokoll(const QString& Inhalt, int Wichtigkeit);
    bool IsItDebug() const { return false; }

    // File-name parts.
    static QString Extension(const QString& name);
    static QString NameOhneExtension(const QString& name);
    static QString PathOfFile(const QString& name);

    // Text-file edits, each keeping a backup "<file>bac" first. marken = start mark "|" end
    // mark; the end mark is searched after the start mark. Missing file: nothing happens; a
    // file that cannot be read is left as it is (logged).
    void SucheUndErsetzeVonBis(const QString& datei, const QString& marken, const QString& ersatz);
    void SucheUndErsetze(const QString& datei, const QString& suche, const QString& ersatz);

    // Test seams: how documents are opened, and how the "screen" is obtained.
    std::function<bool(const QUrl&)> urlOeffnen;
    std::function<QPixmap(const QRect&)> bildschirmQuelle;
    // Told once per run when a settings file could not be written (the start-up installs a
    // short notice); every failure is logged regardless.
    std::function<void(const QString& datei)> schreibfehlerHinweis;

private:
    void screenKopieren(const QRect& quelle, const QRect& ziel, QPaintDevice* zielGeraet,
                        int wichtigkeit);

    QString m_applicationPath;
    int m_protokollLevel = 0;
    bool m_schreibfehlerGemeldet = false;
};
