// Several stations at once: each is a separate process of the station helper, so the file
// locks meet as they do between classroom computers. Only outcomes are checked, no timings.
#include "ergebnisse_testumgebung.h"

#include <QProcess>

#include <memory>
#include <vector>

// Runs the station helper as separate processes on the shared exercises folder; runde numbers each
// round's start file.
class StationenTest : public ErgebnisTest {
protected:
    // Starts the stations, then lets them go together; answers their output lines.
    QStringList gemeinsam(const std::vector<QStringList>& befehle)
    {
        // A new start file each round, so a start file left by an earlier round cannot release
        // these stations early.
        const QString start = tmp.filePath(QStringLiteral("start%1").arg(++runde));
        std::vector<std::unique_ptr<QProcess>> prozesse;
        int nr = 0;
        for (const QStringList& b : befehle) {
            // Each station gets its own program folder, so only the exercises folder is shared.
            const QString eigenerOrdner = tmp.filePath(QStringLiteral("station%1/").arg(++nr));
            QDir().mkpath(eigenerOrdner);
            auto p = std::make_unique<QProcess>();
            // The stations' stderr, where their retry lines go, passes through to the test output,
            // and only stdout is returned.
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(QStringLiteral(VELMARIND_ERGEBNIS_STATION), QStringList{spiele, eigenerOrdner, start} + b);
            EXPECT_TRUE(p->waitForStarted(10000));
            prozesse.push_back(std::move(p));
        }
        // The start file is created once every station has started, so they all begin their work
        // together.
        QFile(start).open(QIODevice::WriteOnly);
        QStringList zeilen;
        for (auto& p : prozesse) {
            EXPECT_TRUE(p->waitForFinished(60000));
            EXPECT_EQ(p->exitCode(), 0);
            // Lines come back in the order of befehle, not in the order the stations finish.
            zeilen << QString::fromUtf8(p->readAllStandardOutput()).trimmed();
        }
        return zeilen;
    }
    int namenInListe(const QByteArray& name) const
    {
        const QByteArray datei = lesen(liste());
        int anzahl = 0;
        // Counts whole 155-byte records whose padded 30-byte name field matches, so a partial tail
        // is never counted.
        for (int n = 1; n * 155 <= datei.size(); ++n)
            anzahl += satz(datei, n, 155).left(30) == name.leftJustified(30, ' ') ? 1 : 0;
        return anzahl;
    }
    int runde = 0;
};

TEST_F(StationenTest, SameNewNameAtOnceGivesOneRecord)
{
    // Each round adds one more name, so round i's pupil becomes number i + 1.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QString name = QStringLiteral("Bert%1").arg(i);
        const QStringList z = gemeinsam({{QStringLiteral("eintragen"), name, QStringLiteral("100")},
                                         {QStringLiteral("eintragen"), name, QStringLiteral("200")}});
        EXPECT_EQ(namenInListe(name.toLatin1()), 1);
        QStringList sortiert = z;
        // Which station wins is not fixed; sorting puts neu before schonda.
        sortiert.sort();
        ASSERT_EQ(sortiert.size(), 2);
        EXPECT_EQ(sortiert[0], QStringLiteral("neu %1 1").arg(i + 1));
        // The winner enters the name and saves; the other finds the same number and saves nothing.
        EXPECT_EQ(sortiert[1], QStringLiteral("schonda %1 0").arg(i + 1));
    }
}

TEST_F(StationenTest, DifferentNamesAtOnceGiveTwoRecords)
{
    const QStringList z = gemeinsam({{QStringLiteral("eintragen"), QStringLiteral("Anna"), QStringLiteral("1")},
                                     {QStringLiteral("eintragen"), QStringLiteral("Jürgen"), QStringLiteral("2")}});
    QStringList sortiert = z;
    sortiert.sort();
    // Both are new, with numbers 1 and 2 in either order.
    EXPECT_EQ(sortiert, (QStringList{QStringLiteral("neu 1 1"), QStringLiteral("neu 2 1")}));
    EXPECT_EQ(lesen(liste()).size(), 2 * 155);
    EXPECT_EQ(namenInListe("Anna"), 1);
    // Jürgen is stored in the single-byte code page.
    EXPECT_EQ(namenInListe("J\xFCrgen"), 1);
}

TEST_F(StationenTest, CreatingTheSameResultFileAtOnceLosesNoResult)
{
    schreiben(liste(), schuelerSatz("Anna") + schuelerSatz("Bert") + schuelerSatz("Cleo"));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // A new exercise name each round, so all three stations create its result file at the same
        // time.
        const QString spiel = QStringLiteral("Neu%1.VL1").arg(i);
        const QStringList z = gemeinsam({{QStringLiteral("ergebnis"), spiel, QStringLiteral("Anna"), QStringLiteral("111")},
                                         {QStringLiteral("ergebnis"), spiel, QStringLiteral("Bert"), QStringLiteral("222")},
                                         {QStringLiteral("ergebnis"), spiel, QStringLiteral("Cleo"), QStringLiteral("333")}});
        // Each station reports its pupil's number and a successful save.
        EXPECT_EQ(z, (QStringList{QStringLiteral("1 1"), QStringLiteral("2 1"), QStringLiteral("3 1")}));
        const QByteArray datei = lesen(hda(spiel));
        ASSERT_EQ(datei.size(), 499 * 118);
        const int32_t erwartet[] = {111, 222, 333};
        for (int n = 1; n <= 3; ++n) {
            results::ErgebnisDaten e;
            e.bytes = satz(datei, n, 118);
            EXPECT_EQ(e.ergebnis(1), erwartet[n - 1]) << n;
            // Each record keeps its own result and today's date, so no station's result was lost.
            EXPECT_EQ(e.datum(), results::tagesnummer(QDate::currentDate())) << n;
        }
        // The 496 records after the three pupils stay zero.
        EXPECT_EQ(datei.mid(3 * 118), QByteArray(496 * 118, '\0'));
    }
    EXPECT_EQ(QDir(spiele + QStringLiteral("Daten")).entryList(QDir::Files).size(), 5); // no temporary file left
}

TEST_F(StationenTest, SavingWhileAnotherStationHoldsTheFileWaitsOrFails)
{
    schreiben(liste(), schuelerSatz("Anna"));
    schreiben(hda(), ergebnisSatz(Heute, {0, 10}));
    speicher->SchuelerLaden();

    // Held briefly: the save waits for it (real time) and then writes.
    platform::wiederholUmgebungZuruecksetzen();
    // The holder keeps the file for 300 ms; waiting for its gehalten line makes sure the hold is
    // in place before the save.
    QProcess halter;
    const QString start = tmp.filePath(QStringLiteral("start-halten"));
    QFile(start).open(QIODevice::WriteOnly);
    halter.start(QStringLiteral(VELMARIND_ERGEBNIS_STATION),
                 {spiele, programm, start, QStringLiteral("halten"), hda(), QStringLiteral("300")});
    ASSERT_TRUE(halter.waitForReadyRead(10000));
    // Retried in real time, the save outlasts the hold and then writes 50.
    EXPECT_TRUE(speicher->Ergebniss(1, 1, 50));
    // The wait ran window messages, so the holder's end may have been seen already.
    if (halter.state() != QProcess::NotRunning) {
        ASSERT_TRUE(halter.waitForFinished(10000));
    }
    EXPECT_EQ(halter.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(satz(lesen(hda()), 1, 118), ergebnisSatz(Heute, {0, 50}));

    // Held for longer than the retries last (virtual time): the save answers failure.
    SetUp();
    schreiben(liste(), schuelerSatz("Anna"));
    schreiben(hda(), ergebnisSatz(Heute, {0, 10}));
    speicher->SchuelerLaden();
    QFile(start).open(QIODevice::WriteOnly);
    halter.start(QStringLiteral(VELMARIND_ERGEBNIS_STATION),
                 {spiele, programm, start, QStringLiteral("halten"), hda(), QStringLiteral("60000")});
    ASSERT_TRUE(halter.waitForReadyRead(10000));
    // The 60-second hold outlasts the retries, so the save answers false.
    EXPECT_FALSE(speicher->Ergebniss(1, 1, 70));
    // The holder is killed rather than awaited, and the file must still hold 10.
    halter.kill();
    halter.waitForFinished(10000);
    EXPECT_EQ(lesen(hda()), ergebnisSatz(Heute, {0, 10}));
}

TEST_F(StationenTest, ConcurrentWritersNeverTearARecord)
{
    const QString p = hda(QStringLiteral("Reiss.VL1"));
    schreiben(p, QByteArray(118, 'A'));
    // Two writers overwrite record 1 with bytes 65 and 66, 40 times each, while a reader reads it
    // 80 times.
    const QStringList z = gemeinsam({{QStringLiteral("schreiben"), p, QStringLiteral("65"), QStringLiteral("40")},
                                     {QStringLiteral("schreiben"), p, QStringLiteral("66"), QStringLiteral("40")},
                                     {QStringLiteral("pruefen"), p, QStringLiteral("80")}});
    ASSERT_EQ(z.size(), 3);
    // Neither writer may fail to open or to write.
    EXPECT_EQ(z[0], QStringLiteral("0"));
    EXPECT_EQ(z[1], QStringLiteral("0"));
    // The reader must see no torn record; how many reads it managed is not checked.
    EXPECT_TRUE(z[2].startsWith(QStringLiteral("0 "))) << z[2].toStdString();
    const QByteArray rest = lesen(p);
    ASSERT_EQ(rest.size(), 118);
    // The final record is whole, with all 118 bytes the same.
    EXPECT_EQ(rest.count(rest.at(0)), 118);
}
