/*
 * Keeps the recogniser's working settings file, now.a2m, in the program folder. Every read or
 * write first makes sure the file exists, copying the shipped one when it is missing. A slider
 * write sets two ini keys to one value and fills any empty key with its AudioSettings default.
 * uebernehmen checks a chosen file by loading it, then replaces now.a2m through QSaveFile.
 */
#include "midi/tsaudioeinstellungen.h"

#include "core/protokoll.h"
#include "platform/audio/audiosettings.h"
#include "platform/inidatei.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
const QString kName = QStringLiteral("now.a2m");
const QString kSektion = QStringLiteral("Default");
} // namespace

TSAudioEinstellungen::TSAudioEinstellungen()
    : TSAudioEinstellungen(platform::programFolder(), platform::shippedDataFolder())
{
}

TSAudioEinstellungen::TSAudioEinstellungen(QString programmOrdner, QString versandOrdner)
    : m_programmOrdner(std::move(programmOrdner)), m_versandOrdner(std::move(versandOrdner))
{
    // Each folder is kept with one trailing slash; a path that already ends in one is left as it
    // is.
    if (!m_programmOrdner.endsWith(QLatin1Char('/')))
        m_programmOrdner += QLatin1Char('/');
    if (!m_versandOrdner.endsWith(QLatin1Char('/')))
        m_versandOrdner += QLatin1Char('/');
}

QString TSAudioEinstellungen::nowDatei() const { return platform::resolveCi(m_programmOrdner, kName); }

QString TSAudioEinstellungen::startOrdner() const
{
    return platform::resolveCi(m_programmOrdner, QStringLiteral("Daten")) + QLatin1Char('/');
}

bool TSAudioEinstellungen::vorhanden() const
{
    const QString ziel = nowDatei();
    if (QFileInfo::exists(ziel))
        return true;
    const QString quelle = platform::resolveCi(m_versandOrdner, kName);
    QDir().mkpath(m_programmOrdner);
    if (QFile::copy(quelle, ziel)) {
        // The copy takes the shipped file's permissions, so owner write is added to let the slider
        // writes change it.
        QFile::setPermissions(ziel, QFile::permissions(ziel) | QFileDevice::WriteOwner);
        ProtokollSchreiben(QStringLiteral("now.a2m aus den Programmdaten angelegt"), 1);
        return true;
    }
    // With no file and no shipped copy the result is false, and nothing is logged.
    return false;
}

bool TSAudioEinstellungen::zweiSchreiben(const char* a, const char* b, int wert) const
{
    // The result is ignored: the writes go ahead whether or not a copy was made.
    vorhanden();
    const QString datei = nowDatei();
    const QString text = QString::number(wert);
    // Both keys get the same value, and the second is not written if the first fails.
    bool ok = platform::IniDatei::schreiben(datei, kSektion, QLatin1String(a), text)
              && platform::IniDatei::schreiben(datei, kSektion, QLatin1String(b), text);
    // A file that lacks one of the other keys gets its default, so it can be loaded again.
    const platform::audio::AudioSettings standard;
    const std::pair<const char*, int> alle[] = {{"AbsGate", standard.absGate},
                                                {"RelGate", standard.relGate},
                                                {"Sharpness", standard.sharpness},
                                                {"Selectivity", standard.selectivity}};
    // Each empty key gets its default, but only while every earlier write has succeeded.
    for (const auto& [schluessel, vorgabe] : alle) {
        if (ok && platform::IniDatei::lesen(datei, kSektion, QLatin1String(schluessel)).trimmed().isEmpty())
            ok = platform::IniDatei::schreiben(datei, kSektion, QLatin1String(schluessel), QString::number(vorgabe));
    }
    return ok;
}

bool TSAudioEinstellungen::sensSchreiben(int wert) const { return zweiSchreiben("AbsGate", "RelGate", wert); }

bool TSAudioEinstellungen::sharpnessSchreiben(int wert) const
{
    return zweiSchreiben("Sharpness", "Selectivity", wert);
}

bool TSAudioEinstellungen::werteLesen(int& sens, int& sharpness) const
{
    platform::audio::AudioSettings s;
    QString fehler;
    // On false, sens and sharpness are left untouched.
    if (!vorhanden() || !platform::audio::AudioSettings::laden(nowDatei(), s, fehler))
        return false;
    sens = s.absGate;
    sharpness = s.sharpness;
    return true;
}

TSAudioEinstellungen::Uebernahme TSAudioEinstellungen::uebernehmen(const QString& gewaehlt, QString& fehler) const
{
    platform::audio::AudioSettings pruef;
    if (!platform::audio::AudioSettings::laden(gewaehlt, pruef, fehler))
        return Uebernahme::Ungueltig;
    const QString ziel = nowDatei();
    // canonicalFilePath is empty for a missing file, so a now.a2m that does not exist yet never
    // matches here and is created by the copy.
    if (QFileInfo(gewaehlt).canonicalFilePath() == QFileInfo(ziel).canonicalFilePath())
        return Uebernahme::Ok;  // the working file itself was chosen
    QFile quelle(gewaehlt);
    QDir().mkpath(m_programmOrdner);
    // QSaveFile writes to a temporary file and replaces now.a2m only on commit, so a failed copy
    // leaves the working settings as they were.
    QSaveFile aus(ziel);
    if (!quelle.open(QIODevice::ReadOnly) || !aus.open(QIODevice::WriteOnly)) {
        ProtokollSchreiben(QStringLiteral("now.a2m nicht ersetzt: ") + gewaehlt, 0);
        return Uebernahme::KopieFehlgeschlagen;
    }
    aus.write(quelle.readAll());
    // commit also fails when the write before it went wrong, so this one check covers both.
    if (!aus.commit()) {
        ProtokollSchreiben(QStringLiteral("now.a2m nicht ersetzt: ") + gewaehlt, 0);
        return Uebernahme::KopieFehlgeschlagen;
    }
    return Uebernahme::Ok;
}
