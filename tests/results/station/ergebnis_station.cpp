// One classroom station for the multi-process tests of the pupil store: does one thing on the
// shared exercises folder and prints its outcome on one line.
//
//   ergebnis_station <exercises folder> <program folder> <start file> <command> <arguments...>
//     eintragen <name> <points>          enter a new pupil into the list
//     ergebnis <exercise> <name> <points>  load (creating the result file), enter or find the
//                                        pupil and store the points of level 1
//     halten <path> <ms>                 hold the file exclusively, print "gehalten", release
//     schreiben <path> <byte> <count>    write record 1 (118 bytes of that byte) count times
//     pruefen <path> <count>             read record 1 count times, print the torn reads
// Every station waits for the start file first, so that several start their work together.
#include "platform/geteiltedatei.h"
#include "results/schuelerspeicher.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <cstdio>

namespace {

void warteAufStart(const QString& startDatei)
{
    while (!QFile::exists(startDatei))
        QThread::usleep(200);
}

void ausgeben(const QByteArray& zeile)
{
    std::fputs(zeile.constData(), stdout);
    std::fputs("\n", stdout);
    std::fflush(stdout);
}

const char* eintragWort(results::SchuelerSpeicher::Eintrag e)
{
    using E = results::SchuelerSpeicher::Eintrag;
    switch (e) {
    case E::Neu: return "neu";
    case E::SchonDa: return "schonda";
    case E::Voll: return "voll";
    case E::NichtGeoeffnet: return "nichtgeoeffnet";
    case E::Ungueltig: return "ungueltig";
    }
    return "?";
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 5)
        return 2;
    const QString spiele = a[1], programm = a[2], start = a[3], befehl = a[4];
    platform::WiederholUmgebung w;
    w.protokoll = [](const QString& z) { std::fprintf(stderr, "%s\n", z.toUtf8().constData()); };
    platform::setWiederholUmgebung(w);

    results::SpeicherUmgebung u;
    QString spielDatei = QStringLiteral("Rhythmus1.VL1");
    int32_t punkte = 0;
    u.spieleordner = [&] { return spiele; };
    u.programmPfad = [&] { return programm; };
    u.aktSpielDatei = [&] { return spielDatei; };
    u.aktSpielStufe = [] { return 1; };
    u.gesamtpunktZahl = [&] { return punkte; };
    u.protokoll = [](const QString&) {};
    u.apiProtokoll = [](const QString&) {};
    u.gesamtProblem = [](int) { return 0; };

    if (befehl == QLatin1String("eintragen") && a.size() >= 7) {
        punkte = a[6].toInt();
        results::SchuelerSpeicher s(u);
        warteAufStart(start);
        s.SchuelerLaden();
        const auto r = s.SchuelerNeuEintragen(a[5]);
        ausgeben(QByteArray(eintragWort(r.ergebnis)) + ' ' + QByteArray::number(r.nummer) + ' '
                 + (r.gespeichert ? "1" : "0"));
        return 0;
    }
    if (befehl == QLatin1String("ergebnis") && a.size() >= 8) {
        spielDatei = a[5];
        punkte = a[7].toInt();
        results::SchuelerSpeicher s(u);
        warteAufStart(start);
        s.SchuelerLaden();
        int n = s.NummerVonSchueler(a[6]);
        bool ok = false;
        if (n == 0) {
            const auto r = s.SchuelerNeuEintragen(a[6]);
            n = r.nummer;
            ok = r.gespeichert;
            if (r.ergebnis == results::SchuelerSpeicher::Eintrag::SchonDa)
                ok = s.Ergebniss(n, 1, punkte);
        } else {
            ok = s.Ergebniss(n, 1, punkte);
        }
        ausgeben(QByteArray::number(n) + ' ' + (ok ? "1" : "0"));
        return 0;
    }
    if (befehl == QLatin1String("halten") && a.size() >= 7) {
        warteAufStart(start);
        platform::GeteilteDatei d;
        if (!platform::DateiOeffnenWiederholt(a[5], d, QStringLiteral("RANDOM"), 118))
            return 1;
        ausgeben("gehalten");
        QThread::msleep(a[6].toULong());
        return 0;
    }
    if (befehl == QLatin1String("schreiben") && a.size() >= 8) {
        warteAufStart(start);
        const QByteArray satz(118, char(a[6].toInt()));
        int fehler = 0;
        for (int i = 0; i < a[7].toInt(); ++i) {
            platform::GeteilteDatei d;
            if (!platform::DateiOeffnenWiederholt(a[5], d, QStringLiteral("RANDOM"), 118) || !d.satzSchreiben(1, satz))
                ++fehler;
        }
        ausgeben(QByteArray::number(fehler));
        return 0;
    }
    if (befehl == QLatin1String("pruefen") && a.size() >= 7) {
        warteAufStart(start);
        int zerrissen = 0, gelesen = 0;
        for (int i = 0; i < a[6].toInt(); ++i) {
            platform::GeteilteDatei d;
            QByteArray satz;
            if (!platform::DateiOeffnenWiederholt(a[5], d, QStringLiteral("RANDOM"), 118, true) || !d.satzLesen(1, satz))
                continue;
            ++gelesen;
            if (satz.count(satz.at(0)) != satz.size())
                ++zerrissen;
        }
        ausgeben(QByteArray::number(zerrissen) + ' ' + QByteArray::number(gelesen));
        return 0;
    }
    return 2;
}
