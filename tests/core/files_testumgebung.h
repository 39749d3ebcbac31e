#pragma once
// A throw-away program folder for the exercise and bar file tests: the start-up globals point
// into it, the loaders' memories are cleared, and everything is put back afterwards.
#include "core/pfade.h"
#include "core/programmmodus.h"
#include "core/spieldateien.h"
#include "core/taktnamen.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class DateiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        programm = tmp.path() + QStringLiteral("/");
        platform::setProgramFolder(programm);
        ProgrammPfad = programm;
        Spieleordner = programm + QStringLiteral("Spiele/");
        NetzwerkOrdner.clear();
        NotentabellePfad.clear();
        ProgrammModus = 2;
        QDir().mkpath(Spieleordner);
        SpielLadenVergessen();
        TaktOrdnerVergessen();
        setTaktOrdnerListe({});
        setBiboAktuell({});
    }

    void TearDown() override
    {
        setBiboAktuell({});
        ProgrammPfad.clear();
        Spieleordner.clear();
        NetzwerkOrdner.clear();
        ProgrammModus = 2;
        SpielLadenVergessen();
        TaktOrdnerVergessen();
        platform::setProgramFolder(QString());
    }

    static QString fixture(const QString& name) { return QStringLiteral(VELMARIND_TEST_DATA "/") + name; }

    static QByteArray lesen(const QString& pfad)
    {
        QFile f(pfad);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Copies a fixture to a path below the program folder (folders created).
    QString ablegen(const QString& fixtureName, const QString& relativ)
    {
        const QString ziel = programm + relativ;
        QDir().mkpath(QFileInfo(ziel).absolutePath());
        QFile::remove(ziel);
        EXPECT_TRUE(QFile::copy(fixture(fixtureName), ziel)) << qPrintable(fixtureName);
        QFile(ziel).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return ziel;
    }

    QTemporaryDir tmp;
    QString programm;
};
