// The notation picture cache: which files it takes, exact names, and misses.
#include "exercise/bilder.h"
#include "platform/inidatei.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The shipped data folder comes from a build define, and every test picture is copied from it.
const QString kQuelle = QStringLiteral(VELMARIND_SOURCE_DATA) + QStringLiteral("/Daten/");

// A data folder with copies of one shipped picture under the given names.
class BilderOrdner {
public:
    // altProgrammOrdner is declared before tmp, so it is initialised first and still holds the old
    // folder. The destructor restores that folder before tmp is destroyed.
    explicit BilderOrdner(const QStringList& namen, const QString& unterordner = QStringLiteral("Daten"))
        : altProgrammOrdner(platform::programFolder())
    {
        // Log lines of the cache go to the log of this folder.
        platform::setProgramFolder(tmp.path());
        QDir(tmp.path()).mkpath(unterordner);
        ordner = tmp.path() + QLatin1Char('/') + unterordner;
        for (const QString& n : namen)
            kopieren(QStringLiteral("Viertel 48.gif"), n);
    }
    void kopieren(const QString& quelle, const QString& ziel) const
    {
        EXPECT_TRUE(QFile::copy(kQuelle + quelle, ordner + QLatin1Char('/') + ziel)) << ziel.toStdString();
    }
    void schreiben(const QString& name, const QByteArray& inhalt) const
    {
        QFile f(ordner + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    }
    ~BilderOrdner() { platform::setProgramFolder(altProgrammOrdner); }
    QString altProgrammOrdner;
    QTemporaryDir tmp;
    QString ordner;
};

TEST(Bilder, NimmtNurGifsMit48ImNamen)
{
    // Expected to be cached: ".gif" in any case with "48" in the name, even inside a word as in
    // "x48y". A ".png" and a name without 48 are left out.
    BilderOrdner o({QStringLiteral("Viertel 48.gif"), QStringLiteral("treble.gif"), QStringLiteral("Halbe 48.GIF"),
                    QStringLiteral("Balken 48.png"), QStringLiteral("x48y.gif")});
    Bilder b;
    b.laden(o.ordner);
    EXPECT_EQ(b.namen(), (QStringList{QStringLiteral("Halbe 48.GIF"), QStringLiteral("Viertel 48.gif"),
                                      QStringLiteral("x48y.gif")}));
    QImage ziel;
    b.Kopier(ziel, QStringLiteral("Viertel 48.gif"));
    EXPECT_FALSE(ziel.isNull());
    b.Kopier(ziel, QStringLiteral("treble.gif"));
    EXPECT_TRUE(ziel.isNull()) << "a picture without 48 in its name is not cached";
    b.Kopier(ziel, QStringLiteral("Balken 48.png"));
    EXPECT_TRUE(ziel.isNull());
}

TEST(Bilder, NamenMitAnderenGrossbuchstabenSindAndereSchluessel)
{
    BilderOrdner o({QStringLiteral("Viertel 48.gif")});
    // Copies a different picture under the lower-case name, so the two entries differ in content
    // as EXPECT_NE needs.
    o.kopieren(QStringLiteral("Halbe 48.gif"), QStringLiteral("viertel 48.gif"));
    Bilder b;
    b.laden(o.ordner);
    ASSERT_EQ(b.anzahl(), 2);
    QImage gross, klein, anders;
    b.Kopier(gross, QStringLiteral("Viertel 48.gif"));
    b.Kopier(klein, QStringLiteral("viertel 48.gif"));
    b.Kopier(anders, QStringLiteral("VIERTEL 48.GIF"));
    EXPECT_FALSE(gross.isNull());
    EXPECT_FALSE(klein.isNull());
    EXPECT_NE(gross, klein);
    EXPECT_TRUE(anders.isNull());
}

TEST(Bilder, EinFehlgriffGibtImmerEinLeeresBild)
{
    // More matching files than the 101 slots of the original store: the store grows, every
    // file is there, and a name that is not cached still gives an empty picture, never the
    // picture of another slot.
    QStringList namen;
    // Makes 102 zero-padded names, "Bild 000 48.gif" to "Bild 101 48.gif".
    for (int i = 0; i < 102; ++i)
        namen << QStringLiteral("Bild %1 48.gif").arg(i, 3, 10, QLatin1Char('0'));
    BilderOrdner o(namen);
    Bilder b;
    b.laden(o.ordner);
    EXPECT_EQ(b.anzahl(), 102);
    EXPECT_TRUE(b.enthaelt(QStringLiteral("Bild 101 48.gif")));
    QImage ziel;
    b.Kopier(ziel, QStringLiteral("Bild 000 48.gif"));
    ASSERT_FALSE(ziel.isNull());
    b.Kopier(ziel, QStringLiteral("Fehlt 48.gif"));
    EXPECT_TRUE(ziel.isNull()) << "a miss replaces the target's previous picture with an empty one";
    b.Kopier(ziel, QString());
    EXPECT_TRUE(ziel.isNull());
}

TEST(Bilder, UnlesbareDateiWirdUebersprungen)
{
    BilderOrdner o({QStringLiteral("Viertel 48.gif")});
    // These bytes are not an image, so laden leaves the file out of the list.
    o.schreiben(QStringLiteral("Kaputt 48.gif"), QByteArray("kein Bild"));
    Bilder b;
    b.laden(o.ordner);
    EXPECT_EQ(b.namen(), QStringList{QStringLiteral("Viertel 48.gif")});
}

TEST(Bilder, FehlenderOrdnerGibtLeerenCache)
{
    // The folder object is still made so that the program folder points at a temporary folder
    // during the test.
    BilderOrdner o({});
    Bilder b;
    b.laden(QStringLiteral("/nonexistent/velmarind/Daten"));
    EXPECT_EQ(b.anzahl(), 0);
    EXPECT_TRUE(b.bild(QStringLiteral("Viertel 48.gif")).isNull());
}

TEST(Bilder, LaedtAusDatenDesProgrammordnersOhneRuecksichtAufGrossschreibung)
{
    // The subfolder is named in lower case, yet ladenAusProgrammOrdner still finds the picture.
    BilderOrdner o({QStringLiteral("Viertel 48.gif")}, QStringLiteral("daten"));
    Bilder b;
    b.ladenAusProgrammOrdner();
    EXPECT_TRUE(b.enthaelt(QStringLiteral("Viertel 48.gif")));
}

TEST(Bilder, DateibildFaelltAufErrorKleinZurueck)
{
    BilderOrdner o({});
    Bilder b;
    b.laden(o.ordner);
    // dateiBild falls back to "Error klein.gif" when the named file is missing, and is null when
    // both are missing.
    EXPECT_TRUE(b.dateiBild(QStringLiteral("Hilfslinie 48.gif")).isNull()) << "neither file there";

    o.kopieren(QStringLiteral("Error klein.gif"), QStringLiteral("Error klein.gif"));
    Bilder b2;
    b2.laden(o.ordner);
    const QImage fehler = b2.dateiBild(QStringLiteral("Hilfslinie 48.gif"));
    EXPECT_FALSE(fehler.isNull());

    o.kopieren(QStringLiteral("Hilfslinie 48.gif"), QStringLiteral("Hilfslinie 48.gif"));
    Bilder b3;
    b3.laden(o.ordner);
    const QImage linie = b3.dateiBild(QStringLiteral("Hilfslinie 48.gif"));
    EXPECT_FALSE(linie.isNull());
    // Once the real file exists it is used rather than the fallback.
    EXPECT_NE(linie, fehler);
}

TEST(Bilder, DieGeliefertenBilderSindAlleLesbar)
{
    Bilder b;
    b.laden(kQuelle);
    int erwartet = 0;
    for (const QString& n : QDir(kQuelle).entryList(QDir::Files))
        erwartet += Bilder::wirdGecacht(n) ? 1 : 0;
    EXPECT_GT(erwartet, 0);
    EXPECT_EQ(b.anzahl(), erwartet);
    for (const QString& n : {QStringLiteral("Hilfslinie 48.gif"), QStringLiteral("Systemanfang 48.gif"),
                             QStringLiteral("Wiederholung 48.gif")})
        EXPECT_TRUE(b.enthaelt(n)) << n.toStdString();
}

TEST(Bilder, JedesBildDesKatalogsIstGeliefert)
{
    // Every picture the shipped catalogue names is in the cache, one per pitch step for kinds
    // with "Hoch" (after a change of the catalogue the pictures are drawn again by the
    // generator in tools/notation).
    Bilder b;
    b.laden(kQuelle);
    const QString katalog = kQuelle + QStringLiteral("Notentabelle.Ini");
    int arten = 0;
    for (const QString& sektion : platform::IniDatei::sektionen(katalog)) {
        const QString bild = platform::IniDatei::lesen(katalog, sektion, QStringLiteral("Bild"));
        if (bild.isEmpty())
            continue;
        ++arten;
        // A non-zero Hoch gives five names, one per step from 0 to 4. Otherwise the kind has one
        // name.
        const int hoch = platform::IniDatei::lesen(katalog, sektion, QStringLiteral("Hoch")).trimmed().toInt();
        QStringList namen;
        if (hoch != 0)
            for (int s = 0; s <= 4; ++s)
                namen << bild + QLatin1Char(' ') + QString::number(s) + QStringLiteral(" 48.gif");
        else
            namen << bild + QStringLiteral(" 48.gif");
        for (const QString& n : namen)
            EXPECT_TRUE(b.enthaelt(n)) << "kind " << sektion.toStdString() << ": " << n.toStdString();
    }
    // Fails if the catalogue gave no kind with a picture, so an unread catalogue cannot pass with
    // no checks at all.
    EXPECT_GT(arten, 0);
}

} // namespace
