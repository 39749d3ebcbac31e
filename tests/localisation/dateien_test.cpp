// Reading and writing the two language files.
#include "lokal_testumgebung.h"

#include "platform/vb.h"

namespace {

// Tab separator for building lines by concatenation.
const QString T = QStringLiteral("\t");

class DateienTest : public LokalTest {};

// Runs once with and once without a final line end, so the last entry must be read either way.
// Personal lines start with a space and carry number, reference and text.
TEST_F(DateienTest, LastEntryIsReadWithAndWithoutLineEnd)
{
    for (bool ende : {true, false}) {
        uebersetzung({QStringLiteral("30001\tEins"), QStringLiteral("30002\tZwei")}, ende);
        persoenlich({QStringLiteral(" 30001\t 0\tOne"), QStringLiteral(" 30002\t 0\tTwo")}, ende);
        t->Neu_laden();
        ASSERT_EQ(t->count(), 2) << ende;
        EXPECT_EQ(t->TextTabelle()[1].Text, QStringLiteral("Zwei"));
        ASSERT_EQ(t->PersoenlicheListe().size(), 2u) << ende;
        EXPECT_EQ(t->PersoenlicheListe()[1].Text, QStringLiteral("Two"));
    }
}

TEST_F(DateienTest, LinesAndHeadersOfTheShippedFile)
{
    // Only lines starting with a number followed by a tab become entries. The comment, the empty
    // line, the unnumbered text and the number without a tab are dropped. The numbers 1, 5, 6, 7
    // and 9 are read as headers: language, font, size, character set and info only.
    uebersetzung({
        QStringLiteral("; Kommentar mit 12345"),
        QString(),
        QStringLiteral("Text ohne Nummer"),
        QStringLiteral(" 1\tDeutsch\tx"),
        QStringLiteral(" 5\tLiberation Sans\tx"),
        QStringLiteral(" 6\t14\tx"),
        QStringLiteral(" 7\t0\tx"),
        QStringLiteral(" 9\tnur Info"),
        QStringLiteral("30100\tText; abgeschnitten"),
        QStringLiteral("30212\tMikrofon"),
        QStringLiteral("30013\t30012\tPlatz"),
        QStringLiteral("30014\t30012\tmit\tweiterem TAB"),
        QStringLiteral("30300 ohne Tabulator"),
    });
    t->Neu_laden();
    EXPECT_EQ(t->Sprache(), QStringLiteral("Deutsch"));
    // AktSprache is the language name in upper case.
    EXPECT_EQ(t->AktSprache(), QStringLiteral("DEUTSCH"));
    EXPECT_EQ(t->SystemFont(), QStringLiteral("Liberation Sans"));
    // The shipped size 14 only appears in InfoText; TextGroesse stays 11.
    EXPECT_EQ(t->TextGroesse(), 11);
    EXPECT_EQ(t->SystemCharset(), 0);
    // InfoText joins the header values with CR LF after a title line.
    EXPECT_EQ(t->InfoText(), QStringLiteral(" --- INFO: --- \r\nDeutsch\r\nLiberation Sans\r\n14\r\n0\r\nnur Info"));

    // Entries are sorted by number: 30013, 30014, 30100, 30212. In the shipped file a semicolon
    // ends the text, so 30100 keeps only its first word, while a second tab after the reference
    // stays in the text of 30014.
    ASSERT_EQ(t->count(), 4);
    const auto& tab = t->TextTabelle();
    EXPECT_EQ(tab[0].Nummer, 30013);
    EXPECT_EQ(tab[0].Verweis, 30012);
    EXPECT_EQ(tab[0].Text, QStringLiteral("Platz"));
    EXPECT_EQ(tab[1].Text, QStringLiteral("mit\tweiterem TAB"));
    EXPECT_EQ(tab[2].Nummer, 30100);
    EXPECT_EQ(tab[2].Text, QStringLiteral("Text"));
    EXPECT_EQ(tab[3].Nummer, 30212);
    EXPECT_EQ(tab[3].Verweis, 0);
    EXPECT_EQ(tab[3].Text, QStringLiteral("Mikrofon"));
    // The personal file is missing: the new font is the shipped one.
    EXPECT_EQ(t->NeuFont(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(t->NeueTextGroesse(), 11);
}

TEST_F(DateienTest, LongTextsAreCut)
{
    // At 600 characters, entry texts are cut to 455 and header values to 255.
    const QString lang(600, QLatin1Char('a'));
    uebersetzung({QStringLiteral("30001\t") + lang, QStringLiteral(" 1\t") + lang + T + QStringLiteral("x")});
    t->Neu_laden();
    ASSERT_EQ(t->count(), 1);
    EXPECT_EQ(t->TextTabelle()[0].Text.size(), 455);
    EXPECT_EQ(t->Sprache().size(), 255);
}

TEST_F(DateienTest, AtMostTheTableCapacityIsReadThenSorted)
{
    QStringList z;
    // Numbers count down from 90000, so file order is the reverse of sorted order. The five lowest
    // numbers are read last, fall beyond the capacity and are dropped.
    const int n = Translation_Class::kMaxEintraege + 5;
    for (int i = 0; i < n; ++i)
        z << QStringLiteral("%1\tText %2").arg(90000 - i).arg(i);
    uebersetzung(z);
    t->Neu_laden();
    ASSERT_EQ(t->count(), Translation_Class::kMaxEintraege);
    // The first entries in file order are kept, sorted ascending.
    EXPECT_EQ(t->TextTabelle().front().Nummer, 90000 - (Translation_Class::kMaxEintraege - 1));
    EXPECT_EQ(t->TextTabelle().back().Nummer, 90000);
}

TEST_F(DateienTest, DuplicateNumbersStayAndTheSortDecidesWhichIsFound)
{
    uebersetzung({QStringLiteral("30005\tA"), QStringLiteral("30001\tB"), QStringLiteral("30005\tC"),
                  QStringLiteral("30002\tD")});
    t->Neu_laden();
    ASSERT_EQ(t->count(), 4);
    // Exchange sort: B and D move to the front, and A ends behind C.
    QStringList reihe;
    for (const auto& e : t->TextTabelle())
        reihe << QString::number(e.Nummer) + e.Text;
    // Swapping whenever a later entry is smaller turns A5 B1 C5 D2 into B D C A. B swaps with A at
    // the first position, then D swaps with A at the second, and the equal C and A never swap.
    EXPECT_EQ(reihe, (QStringList{"30001B", "30002D", "30005C", "30005A"}));
    // The lookup returns C, the duplicate the sort left ahead of A.
    EXPECT_EQ(t->translation(30005), QStringLiteral("C"));
}

TEST_F(DateienTest, MissingShippedFileKeepsTheTableEmpty)
{
    // With no files at all, the table stays empty, both fonts are empty and lookups return the
    // error text. The log names the path tried but has no opened line.
    t->Neu_laden();
    EXPECT_EQ(t->count(), 0);
    EXPECT_TRUE(t->SystemFont().isEmpty());
    EXPECT_TRUE(t->NeuFont().isEmpty());
    EXPECT_EQ(t->translation(30212), QStringLiteral("Err:DateiNotFound"));
    EXPECT_TRUE(protokollZeilen().contains(QStringLiteral("Orginaldatei: ") + daten + QStringLiteral("Translation.dat")));
    EXPECT_FALSE(protokollZeilen().contains(QStringLiteral("geöffnet")));
}

TEST_F(DateienTest, FileNamesResolveWithoutRegardToCase)
{
    // The file name is written in upper case with raw bytes; Neu_laden must still find it and log
    // it as opened.
    schreibenRoh(daten + QStringLiteral("TRANSLATION.DAT"), cp1252({QStringLiteral("30001\tEins")}));
    t->Neu_laden();
    EXPECT_EQ(t->translation(30001), QStringLiteral("Eins"));
    EXPECT_TRUE(protokollZeilen().contains(QStringLiteral("geöffnet")));
}

TEST_F(DateienTest, PersonalFileHeadersAndEntries)
{
    // The personal headers fill their own fields: 1 language, 2 version, 4 author, 5 font, 6 size,
    // 7 character set.
    uebersetzung({QStringLiteral(" 5\tLiberation Sans\tx"), QStringLiteral("30001\tEins")});
    persoenlich({QStringLiteral(" 1\tEnglisch\tx"), QStringLiteral(" 2\t1.0.0\tx"),
                 QStringLiteral(" 3\t12-16-2026\tx"), QStringLiteral(" 4\tAnna\tx"),
                 QStringLiteral(" 5\tDejaVu Sans\tx"), QStringLiteral(" 6\t13\tx"),
                 QStringLiteral(" 7\t1\tx"), QStringLiteral(" 30001\t 0\tOne; with semicolon"),
                 QStringLiteral(" 30002\tonly text"), QStringLiteral(" 30003\t 0\t")});
    t->Neu_laden();
    EXPECT_EQ(t->PersoenlicheSprache(), QStringLiteral("Englisch"));
    EXPECT_EQ(t->PersoenlicheVersion(), QStringLiteral("1.0.0"));
    EXPECT_EQ(t->Autor(), QStringLiteral("Anna"));
    EXPECT_EQ(t->NeuFont(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(t->NeueTextGroesse(), 13);
    // All three entries are listed. A semicolon stays in personal texts, and a line with no
    // reference field gives the rest as its text. An empty text is kept in the list but not
    // counted by ErledigtZahl.
    ASSERT_EQ(t->PersoenlicheListe().size(), 3u);
    EXPECT_EQ(t->PersoenlicherText(30001), QStringLiteral("One; with semicolon"));
    EXPECT_EQ(t->PersoenlicherText(30002), QStringLiteral("only text"));
    EXPECT_EQ(t->ErledigtZahl(), 2);
}

// The personal file written and read back: the same list, byte for byte the same file, and
// entries whose numbers lie beyond the shipped table's count are kept.
TEST_F(DateienTest, PersonalFileRoundTripKeepsEveryEntry)
{
    // setHeute fixes header 3's date, and the name passed to PersoenlicheSchreiben is trimmed.
    // Header 5 takes the shipped font because no personal one exists, header 6 is 11 and header 7
    // is written as 1. Entries come out sorted by number, each with a space before number and
    // reference, including the empty text of 50001 and 40001, which lies beyond the table.
    uebersetzung({QStringLiteral(" 1\tDeutsch\tx"), QStringLiteral(" 5\tLiberation Sans\tx"),
                  QStringLiteral(" 7\t0\tx"), QStringLiteral("30212\tMikrofon"),
                  QStringLiteral("30013\t30012\tPlatz")});
    t->Neu_laden();
    t->setAutor(QStringLiteral("Anna"));
    t->setHeute(QDate(2026, 12, 16));
    t->setPersoenlicherText(30212, QStringLiteral("Microphone"));
    t->setPersoenlicherText(30013, QStringLiteral("Rank"));
    t->setPersoenlicherText(40001, QStringLiteral("Ä beyond the table"));
    t->setPersoenlicherText(50001, QString());
    t->setPersoenlicherText(30001, QStringLiteral("Before"));
    ASSERT_TRUE(t->PersoenlicheSchreiben(QStringLiteral("  English  ")));

    const QByteArray erwartet = cp1252({
        QStringLiteral(" 1\tEnglish\tx"), QStringLiteral(" 2\t1.0.0\tx"), QStringLiteral(" 3\t12-16-2026\tx"),
        QStringLiteral(" 4\tAnna\tx"), QStringLiteral(" 5\tLiberation Sans\tx"), QStringLiteral(" 6\t11\tx"),
        QStringLiteral(" 7\t1\tx"), QStringLiteral(" 30001\t 0\tBefore"), QStringLiteral(" 30013\t 30012\tRank"),
        QStringLiteral(" 30212\t 0\tMicrophone"), QStringLiteral(" 40001\t 0\tÄ beyond the table"),
        QStringLiteral(" 50001\t 0\t")});
    const QString datei = daten + QStringLiteral("Velmarind Personal Translation.dat");
    // On failure the file is printed with its tabs and line ends made visible.
    EXPECT_EQ(lesen(datei), erwartet) << lesen(datei).replace('\t', "<T>").replace("\r\n", "|").constData();

    Translation_Class zweite;
    zweite.setPfad(daten);
    zweite.setVersion(QStringLiteral("1.0.0"));
    zweite.setHeute(QDate(2026, 12, 16));
    // A fresh instance reading the written file must get all five entries, four of them with text,
    // and the shipped character set 0 rather than the personal 1. Writing it again must give the
    // same bytes.
    zweite.Neu_laden();
    ASSERT_EQ(zweite.PersoenlicheListe().size(), 5u);
    EXPECT_EQ(zweite.PersoenlicherText(40001), QStringLiteral("Ä beyond the table"));
    EXPECT_EQ(zweite.translation(40001), QStringLiteral("Ä beyond the table"));
    EXPECT_EQ(zweite.ErledigtZahl(), 4);
    EXPECT_EQ(zweite.SystemCharset(), 0);
    ASSERT_TRUE(zweite.PersoenlicheSchreiben(zweite.PersoenlicheSprache()));
    EXPECT_EQ(lesen(datei), erwartet);
}

TEST_F(DateienTest, PersonalEntriesSurviveWithoutAShippedFile)
{
    // With no shipped file, the personal entry is still found by translation and survives a write
    // and a fresh read.
    persoenlich({QStringLiteral(" 30212\t 0\tMicrophone")});
    t->Neu_laden();
    EXPECT_EQ(t->translation(30212), QStringLiteral("Microphone"));
    ASSERT_TRUE(t->PersoenlicheSchreiben(QStringLiteral("English")));
    Translation_Class zweite;
    zweite.setPfad(daten);
    zweite.Neu_laden();
    EXPECT_EQ(zweite.PersoenlicherText(30212), QStringLiteral("Microphone"));
}

TEST_F(DateienTest, PercentageOfTranslatedShippedEntries)
{
    struct Fall {
        int uebersetzt;
        const char* text;
    };
    // Of 200 shipped entries, 198 translated gives " 99%", with a leading space. The share counts
    // only numbers the table holds, while ErledigtZahl also counts the extra 70000 entry.
    for (const Fall& f : {Fall{198, " 99%"}, Fall{200, " 100%"}, Fall{0, " 0%"}}) {
        QStringList tab;
        QStringList pers;
        for (int i = 0; i < 200; ++i) {
            tab << QStringLiteral("%1\tText").arg(30000 + i);
            if (i < f.uebersetzt)
                pers << QStringLiteral(" %1\t 0\tText").arg(30000 + i);
        }
        // A personal text for a number the table lacks does not count towards the share.
        pers << QStringLiteral(" 70000\t 0\textra");
        uebersetzung(tab);
        persoenlich(pers);
        t->Neu_laden();
        EXPECT_EQ(t->ProzentText(), QString::fromLatin1(f.text)) << f.uebersetzt;
        EXPECT_EQ(t->ErledigtZahl(), f.uebersetzt + 1);
    }
}

// A language outside the default set: the bytes are decoded in its code page, and the personal
// file keeps that character set instead of falling back to the default one.
TEST_F(DateienTest, CharacterSetChoosesTheCodePage)
{
    // Header 7 sets character set 161 before the entry, so the entry's three raw bytes are decoded
    // with that set's code page.
    const QByteArray griechisch = QByteArray(" 7\t161\tx\r\n30001\t") + QByteArray("\xe1\xe2\xe3") + "\r\n";
    schreibenRoh(daten + QStringLiteral("Translation.dat"), griechisch);
    t->Neu_laden();
    EXPECT_EQ(t->SystemCharset(), 161);
    EXPECT_EQ(t->translation(30001), QString::fromUtf8("αβγ"));
    // Loading switches the platform code page to the one for 161 and logs the switch.
    EXPECT_EQ(platform::codePage().toUpper(), platform::codePageForCharset(161).toUpper());
    EXPECT_TRUE(protokollZeilen().contains(QStringLiteral("Zeichensatz 161: ") + platform::codePageForCharset(161)));

    t->setPersoenlicherText(30001, QString::fromUtf8("δ"));
    ASSERT_TRUE(t->PersoenlicheSchreiben(QStringLiteral("Ellinika")));
    // Written back, header 7 keeps 161 and the new text becomes a single byte in that code page.
    EXPECT_TRUE(lesen(t->PersoenlicheDateiPfad()).contains(" 7\t161\tx\r\n 30001\t 0\t\xe4\r\n"));
    Translation_Class zweite;
    zweite.setPfad(daten);
    zweite.Neu_laden();
    EXPECT_EQ(zweite.SystemCharset(), 161);
    EXPECT_EQ(zweite.translation(30001), QString::fromUtf8("δ"));
}

// A file naming its character set twice is read and written with the same one (the last, as
// for every other header line), so a text read and saved again keeps its bytes.
TEST_F(DateienTest, TwoCharacterSetLinesOneRuleForReadingAndWriting)
{
    struct Fall {
        const char* name;
        QByteArray geliefert;
        QByteArray persoenlich;
    };
    const QByteArray eintrag = QByteArray("30001\t 0\t") + "\xe4" + "\r\n";
    const Fall faelle[] = {
        {"shipped file", QByteArray(" 7\t204\tx\r\n") + eintrag + " 7\t161\tx\r\n", QByteArray()},
        {"personal file", QByteArray("30001\tA\r\n"),
         QByteArray(" 7\t204\tx\r\n ") + eintrag + " 7\t161\tx\r\n"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Resets the platform code page to the fixture's seite, so the first case's switch to 161
        // does not carry into the second.
        platform::setCodePage(seite);
        const QString datei = daten + QStringLiteral("Velmarind Personal Translation.dat");
        // The first case has no personal file, only the shipped one.
        QFile::remove(datei);
        schreibenRoh(daten + QStringLiteral("Translation.dat"), f.geliefert);
        if (!f.persoenlich.isEmpty())
            schreibenRoh(datei, f.persoenlich);
        Translation_Class tc;
        tc.setPfad(daten);
        tc.setVersion(QStringLiteral("1.0.0"));
        tc.Neu_laden();
        EXPECT_EQ(tc.SystemCharset(), 161);
        EXPECT_EQ(tc.translation(30001), QString::fromUtf8("δ"));
        // Saved as read: the translator keeps the text he sees.
        tc.setPersoenlicherText(30001, tc.translation(30001));
        ASSERT_TRUE(tc.PersoenlicheSchreiben(QStringLiteral("Ellinika")));
        const QByteArray geschrieben = lesen(datei);
        // The file must hold header 161 and the original byte; a '?' would mean a character the
        // code page could not encode.
        EXPECT_TRUE(geschrieben.contains(" 7\t161\tx\r\n ") && geschrieben.contains(" 30001\t 0\t\xe4\r\n"))
            << geschrieben.constData();
        EXPECT_FALSE(geschrieben.contains('?'));
    }
}

TEST_F(DateienTest, OlderPersonalFileWithDefaultSetKeepsTheShippedOne)
{
    // Shipped set 238 with personal set 1 leaves SystemCharset at 238, as in the round trip where
    // the personal 1 left the shipped 0.
    schreibenRoh(daten + QStringLiteral("Translation.dat"), QByteArray(" 7\t238\tx\r\n30001\tA\r\n"));
    persoenlich({QStringLiteral(" 7\t1\tx"), QStringLiteral(" 30001\t 0\tB")});
    t->Neu_laden();
    EXPECT_EQ(t->SystemCharset(), 238);
}

TEST_F(DateienTest, UnwritablePersonalFileIsReportedNotThrown)
{
    // A directory that does not exist makes the write return false instead of throwing.
    t->setPfad(tmp.path() + QStringLiteral("/fehlt/gibt/es/nicht/"));
    t->setPersoenlicherText(30001, QStringLiteral("x"));
    EXPECT_FALSE(t->PersoenlicheSchreiben(QStringLiteral("x")));
}

TEST_F(DateienTest, ShippedGermanFileLoads)
{
    Translation_Class geliefert;
    // Reads the real shipped file from the source tree's data folder.
    geliefert.setPfad(QStringLiteral(VELMARIND_SOURCE_DATA "/Daten/"));
    geliefert.Neu_laden();
    EXPECT_EQ(geliefert.Sprache(), QStringLiteral("Deutsch"));
    EXPECT_EQ(geliefert.SystemCharset(), 0);
    EXPECT_FALSE(geliefert.SystemFont().isEmpty());
    EXPECT_GT(geliefert.count(), 300);
    EXPECT_EQ(geliefert.translation(30132), QStringLiteral("OK"));
    EXPECT_EQ(geliefert.translation(10039), QStringLiteral("Datei"));
    // Every entry is unique and the file has no base and variant of the same text.
    QSet<int> nummern;
    for (const auto& e : geliefert.TextTabelle()) {
        EXPECT_FALSE(nummern.contains(e.Nummer)) << e.Nummer;
        nummern.insert(e.Nummer);
    }
    // For each number whose Ersatznummer differs from itself, that other number must not also be
    // in the file.
    for (int n : nummern)
        if (Translation_Class::Ersatznummer(n) != n)
            EXPECT_FALSE(nummern.contains(Translation_Class::Ersatznummer(n))) << n;
}

} // namespace
