/*
 * Gives each core test a fresh ApiClass working on separate program and settings folders inside
 * one temporary folder, registered as the global service for the test's duration.
 */
#pragma once
// Test surroundings for the core services: a temporary program folder and settings folder,
// own service instances, and the log levels back at 0.
#include "core/apiclass.h"
#include "core/dienste.h"
#include "core/protokoll.h"
#include "platform/paths.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class KernTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        programm = tmp.path() + QStringLiteral("/prog/");
        einstellungen = tmp.path() + QStringLiteral("/cfg/");
        platform::setProgramFolder(programm);
        platform::setSettingsFolder(einstellungen);
        ProtokollStufe = 0;
        api = std::make_unique<ApiClass>();
        // Code that reaches the service through the global finds this test's object; TearDown
        // unregisters it before the unique_ptr member destroys it.
        setApiDienst(api.get());
    }
    void TearDown() override
    {
        setApiDienst(nullptr);
        platform::setProgramFolder(QString());
        platform::setSettingsFolder(QString());
        ProtokollStufe = 0;
    }

    static QByteArray lesen(const QString& pfad)
    {
        QFile f(pfad);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void schreiben(const QString& pfad, const QByteArray& data)
    {
        QFile f(pfad);
        // A failed ASSERT returns only from this helper, so the calling test goes on after
        // recording the failure.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(pfad);
        f.write(data);
    }
    // Lines of a file without their CR LF.
    static QList<QByteArray> zeilen(const QString& pfad)
    {
        QByteArray d = lesen(pfad);
        // Splitting on LF leaves a trailing empty piece when the file ends with a newline; that
        // piece is dropped and each CR is chopped.
        QList<QByteArray> z = d.split('\n');
        if (!z.isEmpty() && z.last().isEmpty())
            z.removeLast();
        for (QByteArray& l : z)
            if (l.endsWith('\r'))
                l.chop(1);
        return z;
    }

    QTemporaryDir tmp;
    QString programm;
    QString einstellungen;
    std::unique_ptr<ApiClass> api;
};
