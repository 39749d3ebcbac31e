/*
 * Implements the shared utility object: settings access, whole-file text reading and writing,
 * in-place edits, opening documents, copies of the program's own windows and file-name parts.
 * Settings calls resolve their file through IniDateiPfad and go through platform::IniDatei. Text
 * helpers read raw bytes, convert them with the code page and write back through a temporary file.
 * In-place edits read with lesenZumAendern first, so a file that exists but cannot be read is
 * never replaced by an empty one. Screen copies go through bildschirmAusschnitt, which paints the
 * visible top-level windows into a pixmap unless the bildschirmQuelle seam is set.
 */
#include "core/apiclass.h"

#include "core/protokoll.h"
#include "platform/codepage.h"
#include "platform/inidatei.h"
#include "platform/paths.h"
#include "platform/vb.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSaveFile>
#include <QThread>
#include <QWidget>

#include <limits>

namespace {

// Only written to the log by screenKopieren; the smoothing itself comes from
// SmoothPixmapTransform.
constexpr int kStretchModeHalftone = 4;  // stretched copies are smoothed

// Drops one trailing slash after converting separators, but leaves a lone "/" alone so a root
// folder stays a path; "C:\Prog\" becomes "C:/Prog".
QString ohneSchluss(QString pfad)
{
    pfad = platform::toSlashes(pfad);
    if (pfad.size() > 1 && pfad.endsWith(QLatin1Char('/')))
        pfad.chop(1);
    return pfad;
}

// Adds the slash only when it is missing, so the result never ends in "//".
QString mitSchluss(const QString& ordner)
{
    return ordner.endsWith(QLatin1Char('/')) ? ordner : ordner + QLatin1Char('/');
}

// A missing or unopenable file gives an empty array, the same as an empty file; callers that write
// the content back use lesenZumAendern instead.
QByteArray lesenRoh(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// For an edit in place: a file that exists but cannot be read must not be taken as empty and
// overwritten. False (and logged) then; a missing file reads as empty.
bool lesenZumAendern(const QString& pfad, QByteArray& inhalt)
{
    inhalt.clear();
    QFile f(pfad);
    if (!f.exists())
        return true;
    if (f.open(QIODevice::ReadOnly)) {
        inhalt = f.readAll();
        // An error during the read also counts as failure, since readAll can then return only part
        // of the file.
        if (f.error() == QFileDevice::NoError)
            return true;
    }
    ProtokollSchreiben(QStringLiteral("Datei kann nicht gelesen werden, bleibt unverändert: ") + pfad
                           + QStringLiteral(": ") + f.errorString(),
                       0);
    return false;
}

bool schreibenRoh(const QString& pfad, const QByteArray& data)
{
    // Temporary file and rename: a crash never leaves a half-written or deleted file.
    QSaveFile out(pfad);
    // The short-circuit order matters: commit runs only after the whole buffer was written.
    // Otherwise the temporary file is dropped and the old file stays as it was.
    if (out.open(QIODevice::WriteOnly) && out.write(data) == data.size() && out.commit())
        return true;
    ProtokollSchreiben(QStringLiteral("Datei kann nicht geschrieben werden: ") + pfad + QStringLiteral(": ")
                           + out.errorString(),
                       0);
    return false;
}

// A program or script must never reach the desktop's "open": it would run.
bool istProgramm(const QFileInfo& info)
{
    static const QStringList endungen = {
        QStringLiteral("exe"), QStringLiteral("com"), QStringLiteral("bat"), QStringLiteral("cmd"),
        QStringLiteral("msi"), QStringLiteral("scr"), QStringLiteral("vbs"), QStringLiteral("ps1"),
        QStringLiteral("sh"), QStringLiteral("bash"), QStringLiteral("desktop"), QStringLiteral("appimage"),
        QStringLiteral("run"), QStringLiteral("bin"), QStringLiteral("jar"), QStringLiteral("py"),
        QStringLiteral("pl"), QStringLiteral("deb"), QStringLiteral("rpm")};
    if (endungen.contains(info.suffix(), Qt::CaseInsensitive))
        return true;
    // Executables without a listed extension are recognised by their first four bytes, a "#!"
    // script line or the ELF header. Only files with the executable permission are read.
    if (info.isFile() && info.isExecutable()) {
        QFile f(info.absoluteFilePath());
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray kopf = f.read(4);
            if (kopf.startsWith("#!") || kopf == QByteArray("\x7f" "ELF"))
                return true;
        }
    }
    return false;
}

// Reversible, position-dependent substitution within letters and digits; other characters
// (blanks, quotes, '=') stay as they are, so the stored value reads back unchanged.
const QString kAlphabet = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");

// Each letter or digit at index i moves richtung × (7i + 13) places around the 62-character
// alphabet; +1 scrambles and −1 undoes it. A "0" at index 0 becomes "D", and at index 1 it becomes
// "K". The length never changes.
QString verwuerfeln(const QString& text, int richtung)
{
    QString out = text;
    const int n = int(kAlphabet.size());
    for (qsizetype i = 0; i < out.size(); ++i) {
        const int k = int(kAlphabet.indexOf(out[i]));
        if (k < 0)
            continue;
        const int verschiebung = int((i * 7 + 13) % n);
        // The second modulo brings negative sums back into 0..61 when richtung is −1.
        out[i] = kAlphabet[((k + richtung * verschiebung) % n + n) % n];
    }
    return out;
}

// Line breaks become blanks, so a value cannot spill onto a line of its own in the settings file.
QString einzeilig(QString v)
{
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return v;
}

} // namespace

ApiClass::ApiClass()
{
    // Every failed settings write reaches the log, whoever wrote.
    platform::IniDatei::setFehlermelder([](const QString& datei, const QString& grund) {
        ProtokollSchreiben(QStringLiteral("Einstellungen nicht gespeichert: ") + datei + QStringLiteral(": ") + grund, 0);
    });
    // The default opener. Execute reads a false return as "no application for this address"; tests
    // put their own function here.
    urlOeffnen = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

ApiClass::~ApiClass() = default;

// ---- folders and version ----

QString ApiClass::winDir() const { return mitSchluss(platform::settingsFolder()); }

QString ApiClass::WinSysDir() const { return mitSchluss(platform::settingsFolder()); }

QString ApiClass::Version() const { return protokoll::programmVersion(); }

// "2.15.7" gives 2·1000000 + 15·1000 + 7 = 2015007. With no dot or with one dot the first and last
// dot positions coincide, so the result is 0. Only three characters after the last dot count:
// "1.2.3456" uses 345.
int32_t ApiClass::VersionValue(const QString& version)
{
    const qsizetype erster = version.indexOf(QLatin1Char('.'));
    const qsizetype letzter = version.lastIndexOf(QLatin1Char('.'));
    if (erster == letzter)
        return 0;
    const double a = platform::val(version.left(erster));
    const double b = platform::val(version.mid(erster + 1, letzter - erster - 1));
    const double c = platform::val(version.mid(letzter + 1, 3));
    return platform::roundHalfEven(a * 1e6 + b * 1e3 + c);
}

QString ApiClass::ApplicationPath() const
{
    // A path set through the setter wins; otherwise the program folder is looked up again on each
    // call.
    if (!m_applicationPath.isEmpty())
        return m_applicationPath;
    return ohneSchluss(platform::programFolder());
}

void ApiClass::ApplicationPath(const QString& folder) { m_applicationPath = ohneSchluss(folder); }

// ---- shell and sleep ----

void ApiClass::Execute(QWidget*, const QString& dokument, int)
{
    const QString text = dokument.trimmed();
    protokoll(QStringLiteral("Execute: ") + text, 0);
    if (text.isEmpty())
        return;
    QUrl url;
    const QUrl alsUrl(text, QUrl::StrictMode);
    // A scheme of more than one letter is required, so a drive path such as "C:/x", which parses
    // with the scheme "c", falls through to the file branch.
    if (alsUrl.isValid() && alsUrl.scheme().size() > 1) {
        url = alsUrl;
    } else if (text.startsWith(QLatin1String("www."), Qt::CaseInsensitive)) {
        url = QUrl(QStringLiteral("http://") + text);
    } else {
        QString pfad = platform::toSlashes(text);
        if (QDir::isRelativePath(pfad))
            pfad = platform::resolveCi(ApplicationPath() + QLatin1Char('/'), pfad);
        url = QUrl::fromLocalFile(pfad);
    }
    const QString schema = url.scheme().toLower();
    // Only http, https, mailto and file addresses go on to the desktop; any other scheme is logged
    // and dropped.
    if (schema != QLatin1String("http") && schema != QLatin1String("https")
        && schema != QLatin1String("mailto") && schema != QLatin1String("file")) {
        protokoll(QStringLiteral("Execute abgelehnt (Adressart): ") + text, 0);
        return;
    }
    if (url.isLocalFile()) {
        const QFileInfo info(url.toLocalFile());
        if (!info.exists()) {
            protokoll(QStringLiteral("Execute: nicht gefunden: ") + info.filePath(), 0);
            return;
        }
        if (istProgramm(info)) {
            protokoll(QStringLiteral("Execute abgelehnt (Programm): ") + info.filePath(), 0);
            return;
        }
    }
    // With no opener installed, nothing is opened and nothing is logged.
    if (urlOeffnen && !urlOeffnen(url))
        protokoll(QStringLiteral("Execute: kein Programm zum Öffnen von ") + url.toString(), 0);
}

void ApiClass::wait(double sekunden)
{
    // Int floors, so 0.0004 s gives 0 ms and negative times give no sleep at all.
    const int32_t ms = platform::vbInt(1000.0 * sekunden);
    if (ms > 0)
        QThread::msleep(ulong(ms));
}

// ---- settings access ----

QString ApiClass::IniDateiPfad(const QString& datei) const
{
    if (datei.isEmpty())
        return platform::settingsFile();
    const QString pfad = platform::toSlashes(datei);
    if (QDir::isAbsolutePath(pfad))
        return pfad;
    return platform::resolveCi(ApplicationPath() + QLatin1Char('/'), pfad);
}

void ApiClass::IniSchreiben(const QString& datei, const QString& sektion, const QString& schluessel,
                            const QString& wert)
{
    const QString pfad = IniDateiPfad(datei);
    // The flag is never reset, so the hint fires at most once per instance. The flag is set even
    // without a hint, so a hint installed later never hears of earlier failures. The log entry
    // comes from the reporter installed in the constructor.
    if (!platform::IniDatei::schreiben(pfad, sektion, schluessel, wert) && !m_schreibfehlerGemeldet) {
        m_schreibfehlerGemeldet = true;
        if (schreibfehlerHinweis)
            schreibfehlerHinweis(pfad);
    }
}

void ApiClass::IniSchreibenVal(const QString& datei, const QString& sektion, const QString& schluessel,
                               double zahl)
{
    IniSchreiben(datei, sektion, schluessel, platform::strNumber(zahl));
}

QString ApiClass::IniLesen(const QString& datei, const QString& sektion, const QString& schluessel)
{
    return platform::IniDatei::lesen(IniDateiPfad(datei), sektion, schluessel);
}

int32_t ApiClass::IniLesenVal(const QString& datei, const QString& sektion, const QString& schluessel)
{
    // Reads back with val and half-even rounding: a stored "2.5" gives 2, "3.5" gives 4.
    return platform::roundHalfEven(platform::val(IniLesen(datei, sektion, schluessel)));
}

int32_t ApiClass::FindValParameter(const QString& schluessel)
{
    return platform::roundHalfEven(platform::val(FindParameter(schluessel)));
}

QString ApiClass::FindParameter(const QString& schluessel)
{
    protokoll(QStringLiteral("api find parameter start: ") + schluessel, 0);
    QString ergebnis;
    bool gefunden = false;
    const QString pfad = platform::settingsFile();
    if (QFileInfo::exists(pfad)) {
        // A plain search through the items of the file, regardless of sections: the first
        // item that begins with the key (any case); the value follows the key and its '='.
        const QStringList items = platform::readItems(platform::fromCodePage(lesenRoh(pfad)),
                                                      std::numeric_limits<int>::max());
        for (const QString& item : items) {
            if (item.left(schluessel.size()).compare(schluessel, Qt::CaseInsensitive) == 0) {
                // The value starts right after the key and the one character after it, which is
                // taken to be '=', and keeps at most 999 characters.
                ergebnis = item.mid(schluessel.size() + 1, 999);
                gefunden = true;
                break;
            }
        }
    }
    // Only the key and the outcome go to the log: the log is mailed to support, and the
    // last item of the file could be a secret.
    protokoll(QStringLiteral("api find parameter ende :") + schluessel
                  + (gefunden ? QStringLiteral(" gefunden") : QStringLiteral(" nicht gefunden")),
              0);
    return ergebnis;
}

// ---- copies of what the program shows ----

QPixmap ApiClass::bildschirmAusschnitt(const QRect& bereich) const
{
    // The test seam replaces the whole painting below.
    if (bildschirmQuelle)
        return bildschirmQuelle(bereich);
    // At least 1×1, so an empty area still gives a paintable pixmap.
    QPixmap bild(bereich.size().expandedTo(QSize(1, 1)));
    bild.fill(Qt::transparent);
    // Without a widget application there are no windows, and the area stays transparent.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return bild;
    QPainter maler(&bild);
    QWidget* aktiv = QApplication::activeWindow();
    QList<QWidget*> fenster;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->isMinimized() && w != aktiv)
            fenster.append(w);
    if (aktiv && aktiv->isVisible())
        fenster.append(aktiv);  // the active window lies on top
    for (QWidget* w : fenster) {
        const QRect lage(w->mapToGlobal(QPoint(0, 0)), w->size());
        if (!lage.intersects(bereich))
            continue;
        // Each window is placed relative to the area's top-left; its whole grab is drawn and the
        // pixmap's bounds clip it.
        maler.drawPixmap(lage.topLeft() - bereich.topLeft(), w->grab());
    }
    return bild;
}

void ApiClass::screenKopieren(const QRect& quelle, const QRect& ziel, QPaintDevice* zielGeraet,
                              int wichtigkeit)
{
    // The log line is written even when the checks below cancel the copy.
    protokoll(QStringLiteral("Stretchmode:") + QString::number(kStretchModeHalftone), wichtigkeit);
    if (!zielGeraet || quelle.width() <= 0 || quelle.height() <= 0 || ziel.width() <= 0 || ziel.height() <= 0)
        return;
    const QPixmap bild = bildschirmAusschnitt(quelle);
    QPainter maler(zielGeraet);
    if (!maler.isActive())
        return;
    maler.setRenderHint(QPainter::SmoothPixmapTransform);
    // Source mode replaces target pixels, so the transparent parts of the copy clear the target
    // instead of blending with it.
    maler.setCompositionMode(QPainter::CompositionMode_Source);
    maler.drawPixmap(ziel, bild);
}

void ApiClass::ScreenCopyFrei(int x, int y, int b, int h, int zielX, int zielY, int zielB, int zielH,
                              QPaintDevice* ziel)
{
    screenKopieren(QRect(x, y, b, h), QRect(zielX, zielY, zielB, zielH), ziel, -1);
}

void ApiClass::ScreenCopyII(int x, int y, int b, int h, QPaintDevice* ziel)
{
    screenKopieren(QRect(x, y, b, h), QRect(0, 0, b, h), ziel, 0);
}

void ApiClass::ScreenCopy(int x, int y, int b, int h, QPaintDevice* ziel)
{
    // Half size with Int, so a width of 101 gives a target 50 wide.
    screenKopieren(QRect(x, y, b, h), QRect(0, 0, platform::vbInt(b / 2.0), platform::vbInt(h / 2.0)), ziel, 0);
}

void ApiClass::HandleCopyFrei(int x, int y, int b, int h, QPaintDevice* quelle, int zielX, int zielY,
                              QPaintDevice* ziel)
{
    if (!quelle || !ziel || b <= 0 || h <= 0)
        return;
    const QRect bereich(x, y, b, h);
    QPixmap teil;
    // Pixmaps and images are cut directly and widgets are grabbed; any other device type, such as
    // a printer, copies nothing.
    switch (quelle->devType()) {
    case QInternal::Pixmap:
        teil = static_cast<QPixmap*>(quelle)->copy(bereich);
        break;
    case QInternal::Image:
        teil = QPixmap::fromImage(static_cast<QImage*>(quelle)->copy(bereich));
        break;
    case QInternal::Widget:
        teil = static_cast<QWidget*>(quelle)->grab(bereich);
        break;
    default:
        return;
    }
    QPainter maler(ziel);
    if (!maler.isActive())
        return;
    maler.setCompositionMode(QPainter::CompositionMode_Source);
    maler.drawPixmap(QPoint(zielX, zielY), teil);
}

// ---- text files ----

QString ApiClass::TextDatei(const QString& pfad) const
{
    return platform::trimBlanks(platform::fromCodePage(lesenRoh(platform::toSlashes(pfad))));
}

void ApiClass::TextDatei(const QString& pfad, const QString& text)
{
    schreibenRoh(platform::toSlashes(pfad), platform::toCodePage(platform::trimBlanks(text)));
}

void ApiClass::AppendTextDatei(const QString& pfad, const QString& text)
{
    QFile f(platform::toSlashes(pfad));
    // CR LF is added after trimming. A failure to open or a short write is only logged.
    const QByteArray zeile = platform::toCodePage(platform::trimBlanks(text)) + "\r\n";
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append) || f.write(zeile) != zeile.size())
        ProtokollSchreiben(QStringLiteral("Datei kann nicht ergänzt werden: ") + f.fileName(), 0);
}

void ApiClass::ExchangeIniDatei(const QString& pfad, const QString& schluessel, const QString& wert)
{
    const QString datei = platform::toSlashes(pfad);
    QByteArray inhalt;
    if (!lesenZumAendern(datei, inhalt))
        return;
    // The line keeps the key as given, so "Gate = 2" found with the key "gate" and the value "5"
    // becomes "gate=5".
    const QByteArray neueZeile = platform::toCodePage(schluessel + QLatin1Char('=') + einzeilig(wert));
    // The whole key at the start of a line (blanks allowed before '='), not any occurrence of
    // its letters: "Gate" must not hit "AbsGate", and a missing key must not hit line one.
    qsizetype anfang = 0;
    while (anfang < inhalt.size()) {
        qsizetype ende = anfang;
        while (ende < inhalt.size() && inhalt[ende] != '\r' && inhalt[ende] != '\n')
            ++ende;
        const QString zeile = platform::fromCodePage(inhalt.mid(anfang, ende - anfang));
        const qsizetype gleich = zeile.indexOf(QLatin1Char('='));
        if (gleich >= 0
            && zeile.left(gleich).trimmed().compare(schluessel.trimmed(), Qt::CaseInsensitive) == 0) {
            // Only the first matching line is replaced; the rest of the file stays byte for byte.
            inhalt.replace(anfang, ende - anfang, neueZeile);
            schreibenRoh(datei, inhalt);
            return;
        }
        // Steps over CR, LF or CR LF, so each line end counts once.
        anfang = ende;
        if (anfang < inhalt.size() && inhalt[anfang] == '\r')
            ++anfang;
        if (anfang < inhalt.size() && inhalt[anfang] == '\n')
            ++anfang;
    }
    // A missing key goes on a line of its own; CR LF is added first when the last line has no line
    // end.
    if (!inhalt.isEmpty() && !inhalt.endsWith('\n') && !inhalt.endsWith('\r'))
        inhalt += "\r\n";
    inhalt += neueZeile + "\r\n";
    ProtokollSchreiben(QStringLiteral("ExchangeIniDatei: ") + schluessel + QStringLiteral(" angefügt in ") + datei, 0);
    schreibenRoh(datei, inhalt);
}

// ---- update history ----

void ApiClass::UpdateHistory(const QString& zeile)
{
    // The file name is matched without regard to case inside ApplicationPath.
    AppendTextDatei(platform::resolveCi(ApplicationPath() + QLatin1Char('/'), QStringLiteral("UpdateHistory.Txt")), zeile);
}

QString ApiClass::UpdateHistory() const
{
    const QString pfad = platform::resolveCi(ApplicationPath() + QLatin1Char('/'), QStringLiteral("UpdateHistory.Txt"));
    // A missing file still gives both markers, with an empty middle.
    return QStringLiteral("Update History Anfang\r\n") + TextDatei(pfad) + QStringLiteral("\r\nUpdate History Ende");
}

// ---- scrambled setting ----

QString ApiClass::Ini_Verschluesselt(const QString& datei, const QString& sektion, const QString& schluessel)
{
    // −1 undoes the +1 shift used when the value was written.
    return verwuerfeln(IniLesen(datei, sektion, schluessel), -1);
}

void ApiClass::Ini_Verschluesselt(const QString& datei, const QString& sektion, const QString& schluessel,
                                  const QString& text)
{
    IniSchreiben(datei, sektion, schluessel, verwuerfeln(text, +1));
}

// ---- own log writer ----

void ApiClass::protokoll(const QString& Inhalt, int Wichtigkeit)
{
    // A higher Wichtigkeit is less important; entries above the level are dropped, so −1 gets
    // through at every level from −1 up.
    if (Wichtigkeit > m_protokollLevel)
        return;
    // A start entry is not written as a line: it begins a new run and hands over the update
    // history.
    if (protokoll::istStart(Inhalt)) {
        protokoll::laufBeginnen(m_protokollLevel, UpdateHistory());
        return;
    }
    protokoll::zeileSchreiben(Inhalt);
}

// ---- file-name parts ----

QString ApiClass::Extension(const QString& name)
{
    const qsizetype punkt = name.lastIndexOf(QLatin1Char('.'));
    // The text after the last dot is upper-cased and limited to 99 characters, so "a.tar.gz" gives
    // "GZ". Without a dot the whole name is used.
    return (punkt < 0 ? name : name.mid(punkt + 1)).left(99).toUpper();
}

QString ApiClass::NameOhneExtension(const QString& name)
{
    const qsizetype s = name.lastIndexOf(QLatin1Char('/')) + 1;  // 1-based position, 0 = none
    const qsizetype d = name.lastIndexOf(QLatin1Char('.')) + 1;
    // "dir/song.mid" gives s = 4, d = 9 and n = 4, hence "song". With no dot, or a dot before the
    // last '/', n drops below 1 and 999 takes the rest of the name. Only '/' counts as a separator
    // here.
    qsizetype n = d - s - 1;
    if (n < 1)
        n = 999;
    return platform::trimBlanks(name.mid(s, n));
}

QString ApiClass::PathOfFile(const QString& name)
{
    const qsizetype p = std::max(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/')));
    // Either separator counts, and the result keeps it: "a\b.txt" gives "a\". A bare name gives
    // "".
    return p < 0 ? QString() : name.left(p + 1);
}

// ---- search and replace in text files ----

void ApiClass::SucheUndErsetzeVonBis(const QString& datei, const QString& marken, const QString& ersatz)
{
    const qsizetype strich = marken.indexOf(QLatin1Char('|'));
    if (strich < 0)
        return;
    const QString von = marken.left(strich);
    // The marks are split at the first '|'; the end mark keeps at most 99 characters.
    const QString bis = marken.mid(strich + 1, 99);
    const QString pfad = platform::toSlashes(datei);
    if (!QFileInfo::exists(pfad))
        return;
    QByteArray inhalt;
    if (!lesenZumAendern(pfad, inhalt))
        return;
    const QString sicherung = pfad + QStringLiteral("bac");
    // The old backup is removed first because QFile::copy does not overwrite; "x.txt" is backed up
    // as "x.txtbac".
    QFile::remove(sicherung);
    QFile::copy(pfad, sicherung);
    QString text = platform::trimBlanks(platform::fromCodePage(inhalt));
    const qsizetype p1 = text.indexOf(von, 0, Qt::CaseInsensitive);
    // The end mark counts only after the start mark.
    const qsizetype p2 = p1 < 0 ? -1 : text.indexOf(bis, p1 + von.size(), Qt::CaseInsensitive);
    if (p1 >= 0 && p2 >= 0)
        text = text.left(p1) + ersatz + text.mid(p2 + bis.size());
    // The file is written back even when nothing matched, so the text is always trimmed and stored
    // again in the code page.
    TextDatei(pfad, text);
}

void ApiClass::SucheUndErsetze(const QString& datei, const QString& suche, const QString& ersatz)
{
    const QString pfad = platform::toSlashes(datei);
    if (!QFileInfo::exists(pfad))
        return;
    QByteArray inhalt;
    if (!lesenZumAendern(pfad, inhalt))
        return;
    const QString sicherung = pfad + QStringLiteral("bac");
    QFile::remove(sicherung);
    QFile::copy(pfad, sicherung);
    QString text = platform::trimBlanks(platform::fromCodePage(inhalt));
    // An empty search would match at 0, so it counts as not found; otherwise only the first match
    // is replaced, without regard to case.
    const qsizetype p = suche.isEmpty() ? -1 : text.indexOf(suche, 0, Qt::CaseInsensitive);
    if (p >= 0)
        text = text.left(p) + ersatz + text.mid(p + suche.size());
    TextDatei(pfad, text);
}
