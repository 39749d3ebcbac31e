/*
 * Matches the program's language name to a QLocale and installs Qt's own translation catalogue for
 * it, keeping at most one installed at a time. Each call first removes and deletes the previous
 * translator and restores the locale in effect at the first call, so switching to English or an
 * unknown language falls back to Qt's untranslated texts.
 */
#include "mainwindow/qtuebersetzung.h"

#include "core/protokoll.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

QLocale sprachLocale(const QString& sprachName)
{
    const QString name = sprachName.trimmed();
    if (name.isEmpty())
        return QLocale::c();
    // The first locale whose native name, English language name or code matches wins; the result
    // keeps only the language, e.g. "de" gives QLocale(German) with no territory.
    for (const QLocale& l : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        if (l.language() == QLocale::C)
            continue;
        if (name.compare(l.nativeLanguageName(), Qt::CaseInsensitive) == 0
            || name.compare(QLocale::languageToString(l.language()), Qt::CaseInsensitive) == 0
            || name.compare(QLocale::languageToCode(l.language()), Qt::CaseInsensitive) == 0)
            return QLocale(l.language());
    }
    return QLocale::c();
}

QString QtUebersetzungLaden(const QString& sprachName, const QString& ordner)
{
    static QPointer<QTranslator> geladen;
    // Captured once, at the first call, before any setDefault here changes it.
    static const QLocale vorher = QLocale();
    auto* app = QCoreApplication::instance();
    if (!app)
        return QString();
    if (geladen) {
        QCoreApplication::removeTranslator(geladen);
        delete geladen.data();
    }
    QLocale::setDefault(vorher);
    const QLocale locale = sprachLocale(sprachName);
    // English needs no catalogue, since Qt's own texts are English.
    if (locale.language() == QLocale::C || locale.language() == QLocale::English)
        return QString();
    const QString pfad = ordner.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : ordner;
    auto* uebersetzer = new QTranslator(app);
    // "qt_<language>" gathers the catalogues of Qt's modules (qtbase_<language> and others).
    if (!uebersetzer->load(locale, QStringLiteral("qt"), QStringLiteral("_"), pfad)) {
        ProtokollSchreiben(QStringLiteral("Qt-Übersetzung fehlt: ") + sprachName + QStringLiteral(" in ") + pfad, 0);
        delete uebersetzer;
        return QString();
    }
    QCoreApplication::installTranslator(uebersetzer);
    geladen = uebersetzer;
    // Dates and sizes in Qt's dialogs follow the same language.
    QLocale::setDefault(locale);
    const QString code = QLocale::languageToCode(locale.language());
    ProtokollSchreiben(QStringLiteral("Qt-Übersetzung ") + code, 0);
    return code;
}
