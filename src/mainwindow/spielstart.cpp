/*
 * Decides how an exercise is started and which file becomes current, using only the functions and
 * pointers of the SpielstartUmgebung copied at construction. Start-menu names go through
 * startMenue, which either restarts the last ordinary exercise, makes an automatic file current
 * and starts it, switches the field to a velocity view, or sets a level. Every start ends in
 * SpielStarten, which picks the field's mode. SpielDateiOeffnen closes the ports, asks for a file,
 * copies it into the exercises folder when it lies elsewhere, makes it current through
 * JetztWirklichLaden, and reopens the ports on both the success and the failure path.
 */
#include "mainwindow/spielstart.h"

#include "localisation/translation_class.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

Spielstart::Spielstart(SpielstartUmgebung umgebung) : m_u(std::move(umgebung)) {}

void Spielstart::log(const QString& text) const
{
    if (m_u.protokoll)
        m_u.protokoll(text);
}

QString Spielstart::dateiAufPlatte(const QString& name) const
{
    // Without a folder function, or for a name that platform::isPlainName rejects, the name is
    // returned as given and nothing is looked up.
    if (!m_u.spieleordner || !platform::isPlainName(name))
        return name;
    const QFileInfo datei(platform::resolveCi(m_u.spieleordner(), name));
    // resolveCi matches regardless of letter case. For example, "error.vl1" against a file
    // ERROR.VL1 yields "ERROR.VL1". A directory or a missing entry leaves the given name.
    return datei.isFile() ? datei.fileName() : name;
}

void Spielstart::LetztesSpielStarten()
{
    AktuelleAuswahl& a = *m_u.auswahl;
    // Trimming and upper-casing make the test case-insensitive, so " error.vl1" also counts as the
    // error exercise.
    const QString name = a.AktSpielDatei().trimmed().toUpper();
    // With an automatic file current, the remembered ordinary exercise becomes the saved file
    // again. Any other file is remembered as the last ordinary one, so a later repeat or error run
    // can return to it.
    if (name == QLatin1String("ERROR.VL1") || name == QLatin1String("REPEAT.VL1"))
        a.setGespeicherteDatei(a.LetztesNormalesSpiel());
    else
        a.setLetztesNormalesSpiel(a.AktSpielDatei());
    SpielStarten();
}

void Spielstart::SpielStarten()
{
    // Without an arbeiteAls function the role is 0 and no name is asked.
    const int rolle = m_u.arbeiteAls ? m_u.arbeiteAls() : 0;
    if (rolle == 1 || rolle == 2) {
        // After Cancel, or without nameFragen, an empty name is still sent as long as sendeVon is
        // set.
        const QString name = m_u.nameFragen ? m_u.nameFragen(QStringLiteral("Deinen Name?"), QStringLiteral("Name"))
                                            : QString();
        if (m_u.sendeVon)
            m_u.sendeVon(QStringLiteral("Name"), name);
    }
    // Mode 3 plays the bars back. Every other mode, and a missing spielmodus function, uses the
    // one-of-four mode. spielform is dereferenced without a check, so it must be set.
    if (m_u.spielmodus && m_u.spielmodus() == 3)
        m_u.spielform->SpielMode();
    else
        m_u.spielform->EinerVonVierMode();
}

void Spielstart::automatikStarten(const QString& name)
{
    // The writers of these files choose their own letter case; the file on disk is the one.
    m_u.auswahl->setGespeicherteDatei(dateiAufPlatte(name));
    SpielStarten();
}

bool Spielstart::startMenue(const QString& name)
{
    // The names are compared exactly and with case. The first match handles the command and
    // returns true.
    if (name == QLatin1String("abfragen")) {
        LetztesSpielStarten();
        return true;
    }
    if (name == QLatin1String("fehler")) {
        automatikStarten(QStringLiteral("error.vl1"));
        return true;
    }
    if (name == QLatin1String("whd")) {
        automatikStarten(QStringLiteral("repeat.vl1"));
        return true;
    }
    if (name == QLatin1String("Neu1Takt")) {
        automatikStarten(QStringLiteral("NeuerTakt.VL1"));
        return true;
    }
    if (name == QLatin1String("Neu5Takt")) {
        automatikStarten(QStringLiteral("LetzteTakte.VL1"));
        return true;
    }
    if (name == QLatin1String("anzeigeVelo")) {
        m_u.spielform->ShowAsVelo(3);
        return true;
    }
    if (name == QLatin1String("pruefung")) {
        m_u.spielform->ShowAsVelo(1);
        return true;
    }
    if (name == QLatin1String("hoehle")) {
        m_u.spielform->ShowAsVelo(2);
        return true;
    }
    // Level items work like this: "s1(3)" gives n = 3, taken from between the prefix and the
    // closing parenthesis, and "s11(14)" gives 14. A number that does not parse or lies outside
    // 1..20 returns false, as for an unknown name.
    for (const QLatin1String vorsilbe : {QLatin1String("s1("), QLatin1String("s11(")}) {
        if (name.startsWith(vorsilbe) && name.endsWith(QLatin1Char(')'))) {
            bool ok = false;
            const int n = name.mid(vorsilbe.size(), name.size() - vorsilbe.size() - 1).toInt(&ok);
            if (!ok || n < 1 || n > 20)
                return false;
            const QString titel = m_u.menueText ? m_u.menueText(name) : QString();
            // A menu item without a caption counts as handled, but it starts nothing and leaves
            // the level unchanged.
            if (titel.trimmed().isEmpty())
                return true;
            m_u.auswahl->setAktSpielStufe(n);
            SpielStarten();
            return true;
        }
    }
    return false;
}

void Spielstart::JetztWirklichLaden(const QString& name)
{
    // Any other extension changes neither selection, but biboAktuell still runs.
    const QString endung = AktuelleAuswahl::Extension(name);
    if (endung == QLatin1String("VL1"))
        m_u.auswahl->setAktSpielDatei(name);
    else if (endung == QLatin1String("VLL"))
        m_u.auswahl->setAktSpielListe(name);
    if (m_u.biboAktuell)
        m_u.biboAktuell();
}

bool Spielstart::ersetzenDurchKopie(const QString& quelle, const QString& ziel, QString* fehler)
{
    // Stores the reason only when a pointer was given, and always yields false, so each failure is
    // a single return statement.
    auto scheitern = [fehler](const QString& grund) {
        if (fehler)
            *fehler = grund;
        return false;
    };
    QFile ein(quelle);
    if (!ein.open(QIODevice::ReadOnly))
        return scheitern(ein.errorString());
    // QSaveFile writes a temporary file beside the target and renames it over the target only
    // when everything was written.
    QSaveFile aus(ziel);
    // With the fallback off, open fails when no temporary file can be made beside the target,
    // instead of writing straight into the target.
    aus.setDirectWriteFallback(false);
    if (!aus.open(QIODevice::WriteOnly))
        return scheitern(aus.errorString());
    // A 64 KiB stack buffer is used. The loop copies chunk by chunk until read returns 0 at end of
    // file.
    char puffer[64 * 1024];
    for (;;) {
        const qint64 n = ein.read(puffer, sizeof puffer);
        if (n < 0) {
            // cancelWriting discards the temporary file, so the old target stays as it was.
            aus.cancelWriting();
            return scheitern(ein.errorString());
        }
        if (n == 0)
            break;
        if (aus.write(puffer, n) != n) {
            aus.cancelWriting();
            return scheitern(aus.errorString());
        }
    }
    // The target is replaced only by the rename inside commit.
    if (!aus.commit())
        return scheitern(aus.errorString());
    return true;
}

void Spielstart::SpielDateiOeffnen()
{
    if (m_u.portsZu)
        m_u.portsZu();
    // An empty path after Cancel fails the test below and leads to the failure notice.
    const QString gewaehlt = m_u.dateiDialog ? m_u.dateiDialog() : QString();
    const QString endung = AktuelleAuswahl::Extension(gewaehlt);
    // A VLS file passes this test, but JetztWirklichLaden sets neither selection for it.
    bool gut = !gewaehlt.isEmpty()
               && (endung == QLatin1String("VLL") || endung == QLatin1String("VL1") || endung == QLatin1String("VLS"));
    if (gut) {
        const QFileInfo info(gewaehlt);
        const QString datei = info.fileName();
        const QString ordner = info.absolutePath();
        const QString spiele = m_u.spieleordner ? m_u.spieleordner() : QString();
        // Folders are compared as the file system sees them, not by letter case.
        const QString ordnerEcht = QFileInfo(ordner).canonicalFilePath();
        const QString spieleEcht = QFileInfo(spiele).canonicalFilePath();
        // No copy is made when the chosen file already lies in the exercises folder. An empty
        // canonical path, as for a folder that does not exist, is treated as a foreign folder.
        if (ordnerEcht.isEmpty() || ordnerEcht != spieleEcht) {
            const QString vorhanden = platform::resolveCi(spiele, datei);
            // A file of the same name, in any letter case, is overwritten only after Yes. After No
            // the old file stays and is still loaded by its name.
            if (QFileInfo(vorhanden).isFile()) {
                const bool ja = m_u.jaNein && m_u.jaNein(t_call().translation(62501), t_call().translation(62500));
                if (ja) {
                    QString grund;
                    if (!ersetzenDurchKopie(gewaehlt, vorhanden, &grund)) {
                        log(QStringLiteral("Spiel oeffnen: ") + gewaehlt + QStringLiteral(" nicht kopiert: ") + grund);
                        gut = false;
                    }
                }
            } else {
                QString grund;
                // When no file of that name exists yet, the copy keeps the chosen spelling.
                if (!ersetzenDurchKopie(gewaehlt, QDir(spiele).filePath(datei), &grund)) {
                    log(QStringLiteral("Spiel oeffnen: ") + gewaehlt + QStringLiteral(" nicht kopiert: ") + grund);
                    gut = false;
                }
            }
        }
        if (gut) {
            // The title tells an exercise from a collection. The text is the full chosen path,
            // shown for one second with symbol 0.
            if (m_u.kurzbox)
                m_u.kurzbox(endung == QLatin1String("VL1") ? t_call().translation(10064) : t_call().translation(50018),
                            QDir::toNativeSeparators(QDir(ordner).filePath(datei)), 0, 1);
            // The name as it lies in the exercises folder.
            JetztWirklichLaden(dateiAufPlatte(datei));
            if (m_u.portsAuf)
                m_u.portsAuf();
            return;
        }
    }
    // Cancel, a wrong extension and a failed copy all end here: the failure notice, pending
    // events, then the ports are reopened.
    if (m_u.kurzbox)
        m_u.kurzbox(t_call().translation(50019), QString(), 2, 1);
    if (m_u.nachrichten)
        m_u.nachrichten();
    if (m_u.portsAuf)
        m_u.portsAuf();
}
