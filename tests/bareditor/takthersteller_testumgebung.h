#pragma once
// A throw-away program folder with a fixture catalogue as "Daten/Notentabelle.Ini", the kind
// tables built from it and a bar editor model on a 4/4 bar.
#include "bareditor/notenarten.h"
#include "bareditor/taktherstellermodell.h"
#include "core/pfade.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class TaktherstellerTest : public ::testing::Test {
protected:
    void SetUp() override { einrichten(QStringLiteral("katalog.ini")); }

    void TearDown() override
    {
        ProgrammPfad.clear();
        NotentabellePfad.clear();
        platform::setProgramFolder(QString());
    }

    void einrichten(const QString& fixture)
    {
        ASSERT_TRUE(tmp.isValid());
        programm = tmp.path() + QStringLiteral("/");
        platform::setProgramFolder(programm);
        ProgrammPfad = programm;
        NotentabellePfad.clear();
        QDir().mkpath(programm + QStringLiteral("Daten"));
        katalog = programm + QStringLiteral("Daten/Notentabelle.Ini");
        QFile::remove(katalog);
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELMARIND_TEST_DATA "/") + fixture, katalog));
        QFile(katalog).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        arten.LaengenTabelleAufbauen();
        modell = std::make_unique<TaktherstellerModell>(arten);
        modell->SichernFreigeben = [this](bool an) { sichern = an; };
        modell->Leeren();
    }

    // Inserts kind `art` of type `typ` at tick `pos` as the grid click does.
    void setzen(int32_t typ, int32_t art, int32_t pos, int32_t laenge)
    {
        modell->AktTyp = typ;
        modell->GewaehlteArt = art;
        modell->AktLaenge = laenge;
        modell->EinfuegePos = pos;
        modell->ElementSetzen();
    }

    const TaktElement& el(int i) const { return modell->ArbeitsTakt.Element[static_cast<size_t>(i)]; }
    int anzahl() const { return modell->ArbeitsTakt.benutzteElemente(); }

    QTemporaryDir tmp;
    QString programm;
    QString katalog;
    NotenArten arten;
    std::unique_ptr<TaktherstellerModell> modell;
    bool sichern = false;
};
