/*
 * Finds the default pattern file of a metre. It reads "Nimm bei" keys of section "Beat" through
 * SpielfeldUmgebung, tries related metres when a key is empty, and checks file existence in the
 * Daten folder.
 */
#include "exercise/optimalertakt.h"

#include "exercise/spielfeldschnittstellen.h"
#include "platform/paths.h"
#include "platform/vb.h"

#include <QFileInfo>

QString NimmBeiSchluessel(double zaehler, double nenner)
{
    // Str puts a blank before non-negative numbers, so 4 and 4 give "Nimm bei" + " 4" + "/" + "4"
    // = "Nimm bei 4/4". The denominator is trimmed.
    return QStringLiteral("Nimm bei") + platform::strNumber(zaehler) + QLatin1Char('/')
        + platform::strNumber(nenner).trimmed();
}

QString OptimalerTakt(int zaehler, int nenner, SpielfeldUmgebung& umgebung,
                      const std::function<void(const QString&, int)>& protokoll)
{
    const int modus = umgebung.programmModus();
    // Only modes 3 and 4 use the network folder; an empty folder falls back to the program path.
    QString basis = (modus == 3 || modus == 4) ? umgebung.netzwerkOrdner() : QString();
    if (basis.isEmpty())
        basis = umgebung.programmPfad();
    const QString ordner = platform::resolveCi(basis, QStringLiteral("Daten")) + QLatin1Char('/');

    auto lesen = [&](double z, double n) {
        const QString wert = umgebung.iniLesen(QStringLiteral("Beat"), NimmBeiSchluessel(z, n)).trimmed();
        // A value that is not a plain file name is logged and treated as an empty key.
        if (!wert.isEmpty() && !platform::isPlainName(wert)) {
            if (protokoll)
                protokoll(QStringLiteral("Optimaler Takt: kein einfacher Dateiname: ") + wert, 0);
            return QString();
        }
        return wert;
    };
    auto existiert = [&](const QString& titel) {
        return !titel.isEmpty() && QFileInfo(platform::resolveCi(ordner, titel)).isFile();
    };

    QString v = lesen(zaehler, nenner);
    if (!v.isEmpty()) {
        // A named file that is gone: the doubled or halved metre is not tried.
        if (!existiert(v))
            v.clear();
    } else if (nenner == 4) {
        v = lesen(2.0 * zaehler, 8);
    } else {
        v = lesen(zaehler / 2.0, nenner / 2.0);
    }
    if (v.isEmpty()) {
        // Tries numerators zaehler+1 up to 16 and stops at the first existing file. If none
        // exists, v keeps the last value read, which may be empty or a missing file. Example: 5/4
        // tries 6/4 … 16/4.
        int z = zaehler;
        do {
            ++z;
            v = lesen(z, nenner);
        } while (!existiert(v) && z < 16);
    }
    // An empty title yields the folder path itself.
    const QString pfad = v.isEmpty() ? ordner : platform::resolveCi(ordner, v);
    if (protokoll)
        protokoll(QStringLiteral("Optimaler Takt: ") + pfad, 0);
    return pfad;
}
