/*
 * Builds, for each test, an isolated program tree inside a temporary directory and installs fresh
 * ApiClass and Translation_Class objects as the process-wide services. SetUp points the platform
 * folders at that tree, saves the current code page and registers the objects through setApiDienst
 * and setTCall. TearDown undoes this in reverse order. The static helpers move raw bytes in and
 * out of files. The language-file helpers write tab-separated lines into the Daten folder, where
 * Translation_Class::Neu_laden picks them up. protokollZeilen reads the log file back as text
 * lines.
 */
#pragma once
// Test surroundings for the localisation service: a temporary program folder with a "Daten"
// folder, own utility and localisation objects, and helpers for 8-bit language files.
#include "core/apiclass.h"
#include "core/dienste.h"
#include "core/protokoll.h"
#include "localisation/translation_class.h"
#include "platform/codepage.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class LokalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure returns from SetUp, and gtest then skips the test body, so no test runs
        // without its temporary tree.
        ASSERT_TRUE(tmp.isValid());
        // Both folder strings keep a trailing slash, because every helper joins file names to them
        // by plain concatenation.
        programm = tmp.path() + QStringLiteral("/prog/");
        daten = programm + QStringLiteral("Daten/");
        ASSERT_TRUE(QDir().mkpath(daten));
        platform::setProgramFolder(programm);
        platform::setSettingsFolder(tmp.path() + QStringLiteral("/cfg/"));
        // Saved so TearDown can restore it even when a test changes the code page.
        seite = platform::codePage();
        api = std::make_unique<ApiClass>();
        setApiDienst(api.get());
        t = std::make_unique<Translation_Class>();
        t->setPfad(daten);
        t->setVersion(QStringLiteral("1.0.0"));
        setTCall(t.get());
    }
    void TearDown() override
    {
        // The global pointer is cleared before the object is destroyed, so t_call never reaches a
        // deleted Translation_Class.
        setTCall(nullptr);
        t.reset();
        setApiDienst(nullptr);
        platform::setCodePage(seite);
        platform::setProgramFolder(QString());
        platform::setSettingsFolder(QString());
    }

    static QByteArray lesen(const QString& pfad)
    {
        QFile f(pfad);
        // A file that cannot be opened reads as an empty array, so a missing log yields no lines
        // rather than a failure.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void schreibenRoh(const QString& pfad, const QByteArray& data)
    {
        QFile f(pfad);
        // ASSERT inside this static helper returns only from the helper; the calling test carries
        // on after the failure is reported.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(pfad);
        f.write(data);
    }
    // Lines joined with CR LF (and one after the last), in Windows-1252.
    static QByteArray cp1252(const QStringList& zeilen, bool letzteMitZeilenende = true)
    {
        // For example {"a","b"} gives "a\r\nb\r\n", or "a\r\nb" when letzteMitZeilenende is false.
        QString s = zeilen.join(QStringLiteral("\r\n"));
        if (letzteMitZeilenende)
            s += QStringLiteral("\r\n");
        return platform::toCodePage(s);
    }
    void uebersetzung(const QStringList& zeilen, bool letzteMitZeilenende = true)
    {
        schreibenRoh(daten + QStringLiteral("Translation.dat"), cp1252(zeilen, letzteMitZeilenende));
    }
    void persoenlich(const QStringList& zeilen, bool letzteMitZeilenende = true)
    {
        schreibenRoh(daten + QStringLiteral("Velmarind Personal Translation.dat"),
                     cp1252(zeilen, letzteMitZeilenende));
    }
    // Log lines written since the test began, without their time of day.
    QStringList protokollZeilen() const
    {
        QStringList out;
        // Splitting on LF and then chopping a trailing CR handles both CRLF and bare LF endings.
        const QList<QByteArray> z = lesen(protokoll::datei()).split('\n');
        for (QByteArray l : z) {
            if (l.endsWith('\r'))
                l.chop(1);
            // Only lines whose first nine bytes have colons at offsets 2, 5 and 8 count; mid(9)
            // drops that prefix, so "12:34:56:Text" becomes "Text".
            if (l.size() > 9 && l.at(2) == ':' && l.at(5) == ':' && l.at(8) == ':')
                out << platform::fromCodePage(l.mid(9));
        }
        return out;
    }

    QTemporaryDir tmp;
    QString programm;
    QString daten;
    QString seite;
    std::unique_ptr<ApiClass> api;
    std::unique_ptr<Translation_Class> t;
};
