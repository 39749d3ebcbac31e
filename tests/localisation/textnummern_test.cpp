// Every text number the program asks for must be in the shipped German language file.
#include "lokal_testumgebung.h"

#include "platform/inidatei.h"
#include "platform/vb.h"

#include <QDirIterator>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

// The source tree beside the shipped data.
#define VELMARIND_SOURCE_TREE VELMARIND_SOURCE_DATA "/../src"

namespace {

class TextnummernTest : public LokalTest {
protected:
    // Numbers of the shipped file's entries.
    QSet<int> geliefert()
    {
        // A separate object reads the shipped file, so the fixture's registered t keeps its empty
        // Daten folder.
        Translation_Class g;
        g.setPfad(QStringLiteral(VELMARIND_SOURCE_DATA "/Daten/"));
        g.Neu_laden();
        QSet<int> s;
        for (const TextEintrag& e : g.TextTabelle())
            s.insert(e.Nummer);
        return s;
    }
    static bool vorhanden(const QSet<int>& s, int nr)
    {
        // A number counts as shipped when either it or its fall-back number is present, matching
        // how lookups fall back.
        return s.contains(nr) || s.contains(Translation_Class::Ersatznummer(nr));
    }
};

TEST_F(TextnummernTest, SourcesAskOnlyForShippedNumbers)
{
    const QSet<int> da = geliefert();
    // An empty set means the shipped file was not found; without this stop, every number in the
    // sources would be reported.
    ASSERT_FALSE(da.isEmpty());

    // "translation(30212" in any spelling of the call, and the constants "Text30212".
    const QRegularExpression aufruf(QStringLiteral(R"(translation\s*\(\s*(\d{5})\b)"));
    // Both patterns require exactly five digits ending at a word boundary, so numbers of any other
    // length are not checked.
    const QRegularExpression konstante(QStringLiteral(R"(\bText(\d{5})\b)"));
    QMap<int, QStringList> fehlend;
    int gefunden = 0;
    // The walk covers every .cpp and .h file in all subfolders of the source tree, each read as
    // UTF-8.
    QDirIterator it(QStringLiteral(VELMARIND_SOURCE_TREE), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next();
        const QString inhalt = QString::fromUtf8(lesen(pfad));
        for (const QRegularExpression* re : {&aufruf, &konstante}) {
            auto treffer = re->globalMatch(inhalt);
            while (treffer.hasNext()) {
                const int nr = treffer.next().captured(1).toInt();
                // Each match counts, so the same number in several places is counted several
                // times.
                ++gefunden;
                if (!vorhanden(da, nr))
                    fehlend[nr] << QFileInfo(pfad).fileName();
            }
        }
    }
    EXPECT_GT(gefunden, 90);   // at least the text constants
    QStringList bericht;
    // QMap keeps the report in ascending number order.
    for (auto i = fehlend.cbegin(); i != fehlend.cend(); ++i) {
        QStringList dateien = i.value();
        // A number used several times in one file would otherwise list that file repeatedly.
        dateien.removeDuplicates();
        bericht << QString::number(i.key()) + QStringLiteral(" (") + dateien.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    EXPECT_TRUE(fehlend.isEmpty()) << "Translation.dat lacks: " << qPrintable(bericht.join(QStringLiteral("; ")));
}

// The "Translate n" sections of the shipped settings template name text numbers too.
TEST_F(TextnummernTest, SettingsTemplateNamesOnlyShippedNumbers)
{
    const QString vorlage = platform::resolveCi(QStringLiteral(VELMARIND_SOURCE_DATA "/"), QStringLiteral("Velmarind.Ini"));
    // A missing template skips the test instead of failing it.
    if (!QFileInfo::exists(vorlage))
        GTEST_SKIP() << "no settings template yet";
    const QSet<int> da = geliefert();
    QStringList fehlend;
    for (const QString& sektion : platform::IniDatei::sektionen(vorlage)) {
        if (!sektion.startsWith(QStringLiteral("Translate "), Qt::CaseInsensitive))
            continue;
        for (const QString& schluessel : platform::IniDatei::schluessel(vorlage, sektion)) {
            const int nr = platform::roundHalfEven(platform::val(platform::IniDatei::lesen(vorlage, sektion, schluessel)));
            // Values outside 1 to 99998, the valid lookup range, are not checked against the
            // shipped file.
            if (nr >= 1 && nr <= 99998 && !vorhanden(da, nr))
                fehlend << sektion + QLatin1Char('/') + schluessel + QLatin1Char('=') + QString::number(nr);
        }
    }
    EXPECT_TRUE(fehlend.isEmpty()) << qPrintable(fehlend.join(QStringLiteral("; ")));
}

} // namespace
