/*
 * Turns a bar id into its file name and finds the bar folder that holds it. The folder list is
 * either the composer's own list or the subfolders found under the Takte folder. The lookup
 * remembers the folder it stopped at in g_gemerkt and tries that one first next time, so repeated
 * reads from one folder cost one file test. RichtigeTaktDatei and RichtigeTaktBild build on the
 * lookup and put "Error" in front of the name when it fails.
 */
#include "core/taktnamen.h"

#include "core/pfade.h"
#include "core/programmmodus.h"
#include "core/protokoll.h"
#include "core/taktdateien.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString g_gemerkt;       // the folder in which the last lookup ended
QStringList g_eigeneListe; // set by the composer; empty: folder listing

const QString kError = QStringLiteral("Error");

// Accepts ids whose author part fits the five digits of the name: 999999999 gives author 99999.
// Negative ids are refused.
bool gueltigeKennung(int32_t id) { return id >= 0 && id / 10000 <= 99999; }

bool taktDateiDa(const QString& ordner, const QString& name)
{
    return QFileInfo(platform::resolveCi(ordner, name + QStringLiteral(".tkt"))).isFile();
}

QString mitSchraegstrich(QString ordner)
{
    ordner = platform::toSlashes(ordner);
    if (!ordner.isEmpty() && !ordner.endsWith(QLatin1Char('/')))
        ordner += QLatin1Char('/');
    return ordner;
}

} // namespace

QString RichtigerTaktName(int32_t id)
{
    // Int(id / 10000) and id mod 10000 as the classic floor and remainder.
    int64_t autor = id / 10000;
    // C++ division truncates toward zero, so a negative remainder is shifted: id -1 gives author
    // -1 and number 9999.
    int64_t nummer = id % 10000;
    if (nummer < 0) {
        nummer += 10000;
        autor -= 1;
    }
    // Example: id 420007 gives "Takt 00042 0007".
    return QStringLiteral("Takt ") + NullenAuffuellen(autor, 5) + QLatin1Char(' ') + NullenAuffuellen(nummer, 4);
}

QString TakteOrdner()
{
    QString basis;
    // Network stations use the network folder only when one is set; otherwise they use the program
    // folder like the others.
    if ((ProgrammModus == 3 || ProgrammModus == 4) && !NetzwerkOrdner.isEmpty())
        basis = mitSchraegstrich(NetzwerkOrdner);
    else
        basis = mitSchraegstrich(ProgrammPfad);
    if (basis.isEmpty())
        basis = platform::programFolder();
    return platform::resolveCi(basis, QStringLiteral("Takte/"));
}

QStringList TaktOrdnerListe()
{
    if (!g_eigeneListe.isEmpty())
        return g_eigeneListe;
    const QString takte = TakteOrdner();
    QStringList liste;
    // Sorted by name with case ignored; this order is the search order of RichtigerTaktPfad.
    const QStringList unter =
        QDir(takte).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& u : unter) {
        const QString pfad = takte + u + QLatin1Char('/');
        if (pfad.toUpper().contains(QLatin1String("TAKTE")))
            liste << pfad;
    }
    // The three default folders are returned even when they do not exist on disk; a lookup in them
    // then finds nothing.
    if (liste.isEmpty())
        liste << takte + QStringLiteral("1 Common/") << takte + QStringLiteral("2 Personal/")
              << takte + QStringLiteral("3 IMPORT/");
    return liste;
}

void setTaktOrdnerListe(const QStringList& folders)
{
    g_eigeneListe.clear();
    for (const QString& f : folders)
        g_eigeneListe << mitSchraegstrich(f);
}

void TaktOrdnerVergessen() { g_gemerkt.clear(); }

QString RichtigerTaktPfad(int32_t id)
{
    if (!gueltigeKennung(id))
        return kError;
    const QString name = RichtigerTaktName(id);
    // The remembered folder is tried before the list, so a bar present in two folders comes from
    // the last folder used, not the first in the list.
    if (!g_gemerkt.isEmpty() && taktDateiDa(g_gemerkt, name))
        return g_gemerkt;
    const QStringList liste = TaktOrdnerListe();
    for (const QString& ordner : liste) {
        // Assigned before the test, so a failed lookup leaves the last folder of the list
        // remembered.
        g_gemerkt = ordner;
        if (taktDateiDa(ordner, name))
            return ordner;
    }
    return kError;
}

QString RichtigeTaktDatei(int32_t id)
{
    const QString ordner = RichtigerTaktPfad(id);
    const QString name = RichtigerTaktName(id) + QStringLiteral(".Tkt");
    // On failure the result is a relative name such as "ErrorTakt 00042 0007.Tkt", never an empty
    // string.
    if (ordner == kError)
        return kError + name;
    return platform::resolveCi(ordner, name);
}

QString RichtigeTaktBild(int32_t id)
{
    const QString ordner = RichtigerTaktPfad(id);
    const QString name = RichtigerTaktName(id) + QStringLiteral(".Bmp");
    if (ordner == kError)
        return kError + name;
    return platform::resolveCi(ordner, name);
}
