/*
 * Keeps the user settings file usable and merges an installation's template into it.
 * EinstellungsdateiPruefen runs first and sets aside a file that is no settings text.
 * IniDateiAbgleichen then either copies the template as the whole settings file or merges it line
 * by line. Both read text through platform::fromCodePage. The template is deleted only after a
 * complete copy or merge, so a failed run repeats on the next start.
 */
#include "core/iniabgleich.h"

#include "core/apiclass.h"
#include "core/dienste.h"
#include "core/protokoll.h"
#include "platform/codepage.h"
#include "platform/inidatei.h"
#include "platform/paths.h"
#include "platform/vb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

QString HauptIni() { return platform::settingsFile(); }

QString VorlageIni()
{
    // The template is appName + ".Ini" in the program folder, looked up with platform::resolveCi.
    return platform::resolveCi(platform::programFolder(), platform::appName() + QStringLiteral(".Ini"));
}

namespace {

// Reads the whole source and creates the target's folder. QSaveFile replaces the target only on
// commit, so a failed write leaves any old file as it was. Any failing step returns false.
bool kopieren(const QString& von, const QString& nach)
{
    QFile quelle(von);
    if (!quelle.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = quelle.readAll();
    if (!QDir().mkpath(QFileInfo(nach).absolutePath()))
        return false;
    QSaveFile ziel(nach);
    return ziel.open(QIODevice::WriteOnly) && ziel.write(data) == data.size() && ziel.commit();
}

QStringList zeilen(const QString& text)
{
    QString t = text;
    // "\r\n" must be replaced before lone '\r', or "a\r\nb" would become three lines instead of
    // two. A trailing line break yields a last empty entry, which the callers skip.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

QString ohneEndBlanks(QString s)
{
    // Only spaces are chopped; tabs and leading blanks stay.
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

// Settings text: no zero byte and at least one line "[section]".
bool istEinstellungstext(const QByteArray& inhalt)
{
    if (inhalt.contains('\0'))
        return false;
    for (const QString& roh : zeilen(platform::fromCodePage(inhalt))) {
        const QString zeile = platform::trimBlanks(roh);
        // The size check keeps a lone "[" from counting as a section; "[]" does count.
        if (zeile.size() >= 2 && zeile.startsWith(QLatin1Char('[')) && zeile.endsWith(QLatin1Char(']')))
            return true;
    }
    return false;
}

QString freierSicherungsname(const QString& datei)
{
    // Tries ".defekt", then ".defekt2" up to ".defekt999"; for example, when "x.Ini.defekt" exists
    // the result is "x.Ini.defekt2". It returns "" when every name is taken.
    const QString basis = datei + QStringLiteral(".defekt");
    if (!QFileInfo::exists(basis))
        return basis;
    for (int n = 2; n < 1000; ++n) {
        const QString name = basis + QString::number(n);
        if (!QFileInfo::exists(name))
            return name;
    }
    return QString();
}

} // namespace

QString EinstellungsdateiPruefen(const std::function<void()>& mainParameterSpeichern)
{
    const QString haupt = HauptIni();
    if (!QFileInfo::exists(haupt))
        return QString();
    QFile f(haupt);
    // A file that cannot be opened or read fully is treated like one without a section line.
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray inhalt = f.readAll();
        if (f.error() == QFileDevice::NoError && istEinstellungstext(inhalt))
            return QString();
    }
    // The handle is closed before the rename.
    f.close();
    // Kept, not deleted: it may still hold something the user wants back.
    const QString sicherung = freierSicherungsname(haupt);
    // With no free name or a failed rename, the defective file stays in place and "" tells the
    // caller there is nothing to report.
    if (sicherung.isEmpty() || !QFile::rename(haupt, sicherung)) {
        ProtokollSchreiben(QStringLiteral("Einstellungsdatei unbrauchbar, nicht beiseitegelegt: ") + haupt, 0);
        return QString();
    }
    ProtokollSchreiben(QStringLiteral("Einstellungsdatei unbrauchbar, aufbewahrt als ") + sicherung, 0);
    // When an installation's template exists, nothing is copied here: IniDateiAbgleichen then
    // finds no user file and copies that template itself.
    if (!QFileInfo::exists(VorlageIni())) {
        const QString versand =
            platform::resolveCi(platform::shippedDataFolder(), platform::appName() + QStringLiteral(".Ini"));
        if (QFileInfo(versand).isFile() && kopieren(versand, haupt)) {
            if (mainParameterSpeichern)
                mainParameterSpeichern();
        } else {
            ProtokollSchreiben(QStringLiteral("Einstellungsdatei: keine Vorlage kopiert nach ") + haupt, 0);
        }
    }
    // The kept name is returned even when no template could be copied.
    return sicherung;
}

void IniDateiAbgleichen(const std::function<void()>& mainParameterSpeichern)
{
    const QString vorlage = VorlageIni();
    const QString haupt = HauptIni();
    if (!QFileInfo::exists(vorlage))
        return;
    // Compared as absolute paths, so two spellings of the same file are caught.
    if (QFileInfo(vorlage).absoluteFilePath() == QFileInfo(haupt).absoluteFilePath()) {
        // Deleting the "template" would delete the user's settings.
        ProtokollSchreiben(QStringLiteral("IniDateiAbgleichen: Vorlage ist die Einstellungsdatei: ") + vorlage, 0);
        return;
    }

    if (!QFileInfo::exists(haupt)) {
        if (!kopieren(vorlage, haupt)) {
            ProtokollSchreiben(QStringLiteral("IniDateiAbgleichen: Vorlage nicht kopiert nach ") + haupt, 0);
            return;  // the template stays for the next start
        }
        // processEvents needs an application object, so it is skipped without one.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
        if (mainParameterSpeichern)
            mainParameterSpeichern();
    } else {
        QFile f(vorlage);
        if (!f.open(QIODevice::ReadOnly)) {
            ProtokollSchreiben(QStringLiteral("IniDateiAbgleichen: Vorlage nicht lesbar: ") + vorlage, 0);
            return;
        }
        const QString text = platform::fromCodePage(f.readAll());
        f.close();
        // Line by line: a value keeps its commas, and ';' lines are comments.
        bool ueberschreiben = false;
        bool alleGeschrieben = true;
        QString sektion;
        for (const QString& roh : zeilen(text)) {
            const QString zeile = platform::trimBlanks(roh);
            if (zeile.isEmpty() || zeile.startsWith(QLatin1Char(';')))
                continue;
            if (zeile == QLatin1String("Replace")) {
                ueberschreiben = true;
            } else if (zeile == QLatin1String("User")) {
                ueberschreiben = false;
            } else if (zeile.startsWith(QLatin1Char('['))) {
                // "[Farben]" gives the section "Farben".
                sektion = zeile.mid(1, zeile.size() - 2);
            } else if (const qsizetype gleich = zeile.indexOf(QLatin1Char('=')); gleich >= 0) {
                const QString schluessel = zeile.left(gleich);
                const QString wert = ohneEndBlanks(zeile.mid(gleich + 1));
                // A blank value in the template is skipped and never writes over the user's value.
                if (platform::trimBlanks(wert).isEmpty())
                    continue;
                // In "Replace" mode every value is written; otherwise only where IniDatei::lesen
                // returns an empty value.
                if (ueberschreiben || platform::IniDatei::lesen(haupt, sektion, schluessel).isEmpty())
                    alleGeschrieben = platform::IniDatei::schreiben(haupt, sektion, schluessel, wert) && alleGeschrieben;
            }
        }
        if (!alleGeschrieben) {
            ProtokollSchreiben(QStringLiteral("IniDateiAbgleichen: nicht alle Werte geschrieben, Vorlage bleibt"), 0);
            return;
        }
    }
    // Reached after a successful copy or a complete merge. When deletion fails, the next start
    // merges again.
    if (!QFile::remove(vorlage))
        ProtokollSchreiben(QStringLiteral("IniDateiAbgleichen: Vorlage nicht gelöscht: ") + vorlage, 0);
}

void IniSchreibenWennWert(const QString& sektion, const QString& schluessel, const QString& wert)
{
    // An empty value reaches IniSchreiben not at all.
    if (!wert.isEmpty())
        ApiDienst().IniSchreiben(QString(), sektion, schluessel, wert);
}
