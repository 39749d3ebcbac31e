/*
 * The ErgebnisTest fixture builds the Spiele/Daten and Programm folders in its own temporary
 * folder. It installs a retry environment whose clock is the member jetzt and whose wait only adds
 * to it, logging into retryZeilen, and then builds a SchuelerSpeicher. Every callback reads
 * fixture members when called, so a test can change spielDatei, stufe, punkte, heute or g and the
 * store sees the new value at once. neuerSpeicher builds a fresh store on the same folders.
 * TearDown puts the retry environment back.
 */
#pragma once
// A throw-away exercises folder with "Daten/", a program folder for the working copies, a fixed
// today, stub points and G, and the file retries in virtual time (a wait only advances a clock),
// so a file that stays locked gives up at once instead of after 5 s.
#include "platform/geteiltedatei.h"
#include "results/schuelerspeicher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class ErgebnisTest : public ::testing::Test {
protected:
    // Default for heute; a test can move the day by changing heute.
    static constexpr int32_t Heute = 46000;

    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        spiele = tmp.path() + QStringLiteral("/Spiele/");
        programm = tmp.path() + QStringLiteral("/Programm/");
        QDir().mkpath(spiele + QStringLiteral("Daten"));
        QDir().mkpath(programm);
        platform::WiederholUmgebung w;
        // These lambdas capture this, so the environment must be reset in TearDown before the
        // fixture is gone.
        w.jetztMs = [this] { return jetzt; };
        w.warten = [this](int ms) { jetzt += ms; };
        w.protokoll = [this](const QString& z) { retryZeilen << z; };
        platform::setWiederholUmgebung(w);
        neuerSpeicher();
    }
    void TearDown() override { platform::wiederholUmgebungZuruecksetzen(); }

    void neuerSpeicher()
    {
        results::SpeicherUmgebung u;
        u.spieleordner = [this] { return spiele; };
        u.programmPfad = [this] { return programm; };
        u.aktSpielDatei = [this] { return spielDatei; };
        u.aktSpielStufe = [this] { return stufe; };
        u.gesamtpunktZahl = [this] { return punkte; };
        u.heute = [this] { return heute; };
        u.protokoll = [this](const QString& z) { log << z; };
        u.apiProtokoll = [this](const QString& z) { log << z; };
        // Counts each call in gFragen and returns g, ignoring the argument.
        u.gesamtProblem = [this](int) { ++gFragen; return g; };
        // Replacing speicher destroys the previous store.
        speicher = std::make_unique<results::SchuelerSpeicher>(u);
    }

    QString liste() const { return spiele + QStringLiteral("Daten/schüler.nam"); }
    QString hda(const QString& name = QStringLiteral("Rhythmus1.VL1")) const
    {
        return spiele + QStringLiteral("Daten/") + name + QStringLiteral(".HDA");
    }

    // The name is padded with blanks or cut to exactly 30 bytes at offset 0. A non-zero reserve
    // first fills the whole record, so tests can see which bytes survive; the date is set last.
    static QByteArray schuelerSatz(const QByteArray& name, int32_t datum = 0, char reserve = '\0')
    {
        results::SchuelerDaten s;
        if (reserve)
            s.bytes.fill(reserve);
        s.bytes.replace(0, 30, name.leftJustified(30, ' ', true));
        s.setDatum(datum);
        return s.bytes;
    }
    // Values fill slots from 0 in order, and the remaining slots up to 20 are set to 0.
    static QByteArray ergebnisSatz(int32_t datum, std::initializer_list<int32_t> werte, char reserve = '\0')
    {
        results::ErgebnisDaten e;
        if (reserve)
            e.bytes.fill(reserve);
        e.setDatum(datum);
        int s = 0;
        for (int32_t w : werte)
            e.setErgebnis(s++, w);
        for (; s < 21; ++s)
            e.setErgebnis(s, 0);
        return e.bytes;
    }
    static void schreiben(const QString& p, const QByteArray& inhalt)
    {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Fails unless every byte was written.
        ASSERT_EQ(f.write(inhalt), inhalt.size());
    }
    static QByteArray lesen(const QString& p)
    {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Records count from 1: with n 3 and laenge 40 this is bytes 80 to 119, shorter or empty past
    // the end of the data.
    static QByteArray satz(const QByteArray& datei, int n, int laenge) { return datei.mid((n - 1) * laenge, laenge); }

    QTemporaryDir tmp;
    QString spiele, programm;
    QString spielDatei = QStringLiteral("Rhythmus1.VL1");
    int stufe = 1;
    int32_t punkte = 0;
    int32_t heute = Heute;
    int32_t g = 0;
    mutable int gFragen = 0;
    int64_t jetzt = 0;
    QStringList log, retryZeilen;
    std::unique_ptr<results::SchuelerSpeicher> speicher;
};
