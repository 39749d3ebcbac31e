/*
 * Exercises platform::IniDatei against real files in a fresh temporary folder for each test,
 * reading results back both through IniDatei and as raw bytes. The reading tests pin how names are
 * matched, how values are cleaned and how odd lines are passed over. The writing tests pin that
 * only the target line changes, that new lines end in CRLF, that the file is replaced by rename,
 * and that links and permissions survive. Failures reach a callback set with setFehlermelder.
 * Every test that installs one clears it again with an empty function before its captured locals
 * go away.
 */
#include "platform/inidatei.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::IniDatei;

namespace {
// Yields an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper only leaves the helper; the failure is recorded but the calling
// test carries on.
void writeAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Each test gets its own QTemporaryDir, removed with the fixture; file() builds a path inside it,
// "t.Ini" by default.
class IniDateiTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString file(const QString& name = QStringLiteral("t.Ini")) const { return tmp.path() + QLatin1Char('/') + name; }
};
} // namespace

TEST_F(IniDateiTest, MissingFileSectionOrKeyReadsEmpty)
{
    // A missing file, section or key gives an empty string, never an error.
    EXPECT_EQ(IniDatei::lesen(file(QStringLiteral("nope.ini")), QStringLiteral("A"), QStringLiteral("x")), QString());
    writeAll(file(), "[A]\r\nx=1\r\n");
    EXPECT_EQ(IniDatei::lesen(file(), QStringLiteral("B"), QStringLiteral("x")), QString());
    EXPECT_EQ(IniDatei::lesen(file(), QStringLiteral("A"), QStringLiteral("y")), QString());
    // Passing the folder itself as the file also reads empty.
    EXPECT_EQ(IniDatei::lesen(tmp.path(), QStringLiteral("A"), QStringLiteral("x")), QString());
    EXPECT_TRUE(IniDatei::sektionen(file(QStringLiteral("nope.ini"))).isEmpty());
}

TEST_F(IniDateiTest, ReadingRules)
{
    // Mixes CRLF and LF endings, a comment line before any section, a line without '=', the same
    // section name twice in other case, and a last line with no line end.
    writeAll(file(),
             "; comment=no\r\n"
             "garbage line without equals\r\n"
             "[Sektion]\r\n"
             "  Key One = value with ; semicolon \r\n"
             "quoted=\"  padded  \"\r\n"
             "single='x'\r\n"
             "dup=first\n"
             "DUP=second\n"
             "empty=\n"
             "[sektion]\n"
             "other=in second section\n"
             "[Zweite]\r\n"
             "k=v2");
    struct Case { const char* section; const char* key; const char* value; };
    // Traced: names are trimmed and compared without case; the value loses its outer blanks but
    // keeps the inner ';'; double quotes are stripped with their inner blanks kept, and single
    // quotes are stripped too; of "dup" and "DUP" the first wins.
    const Case cases[] = {
        {"SEKTION", "key one", "value with ; semicolon"},
        {" Sektion ", " Key One ", "value with ; semicolon"},
        {"Sektion", "quoted", "  padded  "},
        {"Sektion", "single", "x"},
        {"Sektion", "dup", "first"},
        {"Sektion", "empty", ""},
        {"Sektion", "other", ""},       // only the first section of a name counts
        {"zweite", "K", "v2"},          // last line without a line end
        {"Sektion", "; comment", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IniDatei::lesen(file(), QString::fromUtf8(c.section), QString::fromUtf8(c.key)),
                  QString::fromUtf8(c.value))
            << c.section << "/" << c.key;
    // Sections are listed once, in their first spelling. Keys come from the first section of that
    // name only, in file spelling, with "DUP" folded into "dup" and "other" absent.
    EXPECT_EQ(IniDatei::sektionen(file()), (QStringList{"Sektion", "Zweite"}));
    EXPECT_EQ(IniDatei::schluessel(file(), QStringLiteral("sektion")),
              (QStringList{"Key One", "quoted", "single", "dup", "empty"}));
}

TEST_F(IniDateiTest, LongValuesReadBackCutAt254)
{
    const QString longValue(300, QLatin1Char('a'));
    ASSERT_TRUE(IniDatei::schreiben(file(), QStringLiteral("A"), QStringLiteral("lang"), longValue));
    // All 300 characters reach the disk, but lesen returns only the first 254.
    EXPECT_TRUE(readAll(file()).contains(QByteArray(300, 'a')));
    EXPECT_EQ(IniDatei::lesen(file(), QStringLiteral("A"), QStringLiteral("lang")), longValue.left(254));
}

TEST_F(IniDateiTest, KeyWithBlanksCommasAndSemicolonSurvivesAndNeighboursKeepTheirBytes)
{
    // Holds blanks around '=', trailing blanks, a line without '=', an LF-only line, an empty line
    // and the same key in another section.
    const QByteArray before =
        "; kept comment\r\n"
        "[MainParameter]\r\n"
        "Pfad = /home/x/  \r\n"
        "Aktuelle Sammlung=old\r\n"
        "Weird Line\n"
        "Letzte=1\r\n"
        "\r\n"
        "[Andere]\r\n"
        "Aktuelle Sammlung=untouched\r\n";
    writeAll(file(), before);
    const QString value = QString::fromUtf8("Meine Sammlung, Teil 2; \"neu\".VLL");
    // The lower-case names still find the existing line. The line is rewritten in the file's key
    // spelling with no blanks added, and the value is stored verbatim, commas, semicolon and
    // quotes included, without quoting.
    ASSERT_TRUE(IniDatei::schreiben(file(), QStringLiteral("mainparameter"),
                                    QStringLiteral("aktuelle sammlung"), value));
    const QByteArray expected =
        "; kept comment\r\n"
        "[MainParameter]\r\n"
        "Pfad = /home/x/  \r\n"
        "Aktuelle Sammlung=Meine Sammlung, Teil 2; \"neu\".VLL\r\n"
        "Weird Line\n"
        "Letzte=1\r\n"
        "\r\n"
        "[Andere]\r\n"
        "Aktuelle Sammlung=untouched\r\n";
    // Every other line keeps its bytes, including its own line ending.
    EXPECT_EQ(readAll(file()), expected);
    EXPECT_EQ(IniDatei::lesen(file(), QStringLiteral("MainParameter"), QStringLiteral("Aktuelle Sammlung")), value);
    EXPECT_EQ(IniDatei::lesen(file(), QStringLiteral("Andere"), QStringLiteral("Aktuelle Sammlung")),
              QStringLiteral("untouched"));
}

TEST_F(IniDateiTest, NewKeysAndSectionsAreWrittenWithCrLf)
{
    // LF endings throughout and no line end after "y=2".
    writeAll(file(), "[A]\nx=1\n\n[B]\ny=2");
    ASSERT_TRUE(IniDatei::schreiben(file(), QStringLiteral("a"), QStringLiteral("neu"), QStringLiteral("n")));
    ASSERT_TRUE(IniDatei::schreiben(file(), QStringLiteral("B"), QStringLiteral("z"), QStringLiteral("3")));
    ASSERT_TRUE(IniDatei::schreiben(file(), QStringLiteral("C"), QStringLiteral("w"), QString::fromUtf8("ä")));
    // Traced: "neu=n\r\n" goes after the last key of [A], before the blank line. "y=2" first gets
    // a CRLF so "z=3" can follow, and [C] is appended at the end. "ä" is stored as the single byte
    // 0xE4, and existing lines keep LF.
    EXPECT_EQ(readAll(file()), QByteArray("[A]\nx=1\nneu=n\r\n\n[B]\ny=2\r\nz=3\r\n[C]\r\nw=\xe4\r\n"));
    EXPECT_EQ(IniDatei::lesen(file(), QStringLiteral("c"), QStringLiteral("W")), QString::fromUtf8("ä"));
}

TEST_F(IniDateiTest, CreatesFileAndFolder)
{
    // Both folder levels are missing and must be created.
    const QString f = tmp.path() + QStringLiteral("/sub/dir/new.Ini");
    ASSERT_TRUE(IniDatei::schreiben(f, QStringLiteral("ProgrammParameter"), QStringLiteral("Protokoll"), QStringLiteral(" 0")));
    // The leading blank of " 0" is kept on disk.
    EXPECT_EQ(readAll(f), QByteArray("[ProgrammParameter]\r\nProtokoll= 0\r\n"));
}

TEST_F(IniDateiTest, ValueLineBreaksCannotAddLines)
{
    ASSERT_TRUE(IniDatei::schreiben(file(), QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("a\r\n[B]\nx=1")));
    EXPECT_TRUE(IniDatei::sektionen(file()) == QStringList{QStringLiteral("A")});
    // Each CR and LF became one blank: "a", two blanks, "[B]", one blank, "x=1"; so the value adds
    // no section.
    EXPECT_EQ(IniDatei::lesen(file(), QStringLiteral("A"), QStringLiteral("k")), QStringLiteral("a  [B] x=1"));
}

TEST_F(IniDateiTest, WritesGoThroughATemporaryFileAndRename)
{
    writeAll(file(), "[A]\r\nx=1\r\n");
    const QFileInfo before(file());
    ASSERT_TRUE(IniDatei::schreiben(file(), QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("2")));
    // A rename puts a new inode in place; writing in place would keep the old one.
    const auto inode = [](const QString& p) {
        struct stat st {};
        ::stat(QFile::encodeName(p).constData(), &st);
        return st.st_ino;
    };
    // before is taken but not compared.
    Q_UNUSED(before);
    const auto first = inode(file());
    ASSERT_TRUE(IniDatei::schreiben(file(), QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("3")));
    // The second write must leave a different inode than the first one did.
    EXPECT_NE(inode(file()), first);
    // No temporary file is left beside t.Ini.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{QStringLiteral("t.Ini")});
}

TEST_F(IniDateiTest, AFolderThatCannotBeCreatedIsReported)
{
    // A plain file named "plain" stands where the folder for "plain/sub.Ini" would have to go.
    writeAll(file(QStringLiteral("plain")), "x");
    QStringList gemeldet;
    IniDatei::setFehlermelder([&](const QString& f, const QString&) { gemeldet.append(f); });
    const QString f = file(QStringLiteral("plain/sub.Ini"));
    EXPECT_FALSE(IniDatei::schreiben(f, QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("2")));
    IniDatei::setFehlermelder({});
    // Reported exactly once, with the full target path.
    EXPECT_EQ(gemeldet, QStringList{f});
    // The file in the way is not touched.
    EXPECT_EQ(readAll(file(QStringLiteral("plain"))), QByteArray("x"));
}

TEST_F(IniDateiTest, AFolderThatCannotBeWrittenIsReportedAndLeavesTheFileWhole)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root ignores folder permissions";
    writeAll(file(), "[A]\r\nx=1\r\n");
    QFile::setPermissions(tmp.path(), QFile::ReadOwner | QFile::ExeOwner);
    QString gemeldet;
    IniDatei::setFehlermelder([&](const QString& f, const QString&) { gemeldet = f; });
    EXPECT_FALSE(IniDatei::schreiben(file(), QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("2")));
    IniDatei::setFehlermelder({});
    QFile::setPermissions(tmp.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(gemeldet, file());
    // The failed write leaves the old bytes in place.
    EXPECT_EQ(readAll(file()), QByteArray("[A]\r\nx=1\r\n"));
}

TEST_F(IniDateiTest, ReadsSeeEveryWriteAtOnce)
{
    // Each read must return the value of the write just before it, never an earlier one.
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(IniDatei::schreiben(file(), QStringLiteral("A"), QStringLiteral("n"), QString::number(i)));
        EXPECT_EQ(IniDatei::lesen(file(), QStringLiteral("A"), QStringLiteral("n")), QString::number(i));
    }
    // A change made behind our back is seen too.
    writeAll(file(), "[A]\r\nn=outside\r\n");
    // The file was rewritten with writeAll, not through IniDatei.
    EXPECT_EQ(IniDatei::lesen(file(), QStringLiteral("A"), QStringLiteral("n")), QStringLiteral("outside"));
}

TEST_F(IniDateiTest, DeleteRemovesOnlyThatKey)
{
    writeAll(file(), "[A]\r\nx=1\r\ny=2\r\n[B]\r\nx=3\r\n");
    // Only x in A goes, with its line ending; x in B stays.
    ASSERT_TRUE(IniDatei::loeschen(file(), QStringLiteral("a"), QStringLiteral("X")));
    EXPECT_EQ(readAll(file()), QByteArray("[A]\r\ny=2\r\n[B]\r\nx=3\r\n"));
    // Deleting from a missing file counts as success and creates no file.
    EXPECT_TRUE(IniDatei::loeschen(file(QStringLiteral("none.ini")), QStringLiteral("A"), QStringLiteral("x")));
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("none.ini"))));
}

TEST_F(IniDateiTest, EmptySectionNameIsASectionOfItsOwn)
{
    ASSERT_TRUE(IniDatei::schreiben(file(), QString(), QStringLiteral("k"), QStringLiteral("v")));
    // An empty section name is written as "[]".
    EXPECT_EQ(readAll(file()), QByteArray("[]\r\nk=v\r\n"));
    EXPECT_EQ(IniDatei::lesen(file(), QString(), QStringLiteral("k")), QStringLiteral("v"));
}

TEST_F(IniDateiTest, GarbageIsKeptAndDoesNotDisturb)
{
    // Explicit lengths keep the NUL byte from cutting the data short. Besides the three bytes
    // before [A], it holds binary bytes, a 5000-character line, a line starting with '=', a header
    // without ']' and a lone ']'.
    const QByteArray garbage = QByteArray("\xEF\xBB\xBF[A]\r\n", 8) + QByteArray("\0\x01\xff binary\r\n", 13)
        + QByteArray(5000, 'z') + "\r\n=no key\r\n[unclosed\r\nx=1\r\n]\r\n";
    writeAll(file(), garbage);
    // "[unclosed" still opens a section named "unclosed"; the lone "]" opens none.
    EXPECT_EQ(IniDatei::sektionen(file()), (QStringList{"A", "unclosed"}));
    EXPECT_EQ(IniDatei::lesen(file(), QStringLiteral("unclosed"), QStringLiteral("x")), QStringLiteral("1"));
    ASSERT_TRUE(IniDatei::schreiben(file(), QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v")));
    // With no usable key in [A], the new line goes straight after its header; mid(8) is every byte
    // after it, kept unchanged.
    EXPECT_EQ(readAll(file()), QByteArray("\xEF\xBB\xBF[A]\r\nk=v\r\n", 13) + garbage.mid(8));
}

TEST_F(IniDateiTest, PermissionsAndLinksSurviveAWrite)
{
    writeAll(file(QStringLiteral("ziel.ini")), "[A]\r\nx=1\r\n");
    QFile::setPermissions(file(QStringLiteral("ziel.ini")), QFile::ReadOwner | QFile::WriteOwner);
    const auto rechte = QFile::permissions(file(QStringLiteral("ziel.ini")));
    ASSERT_TRUE(QFile::link(file(QStringLiteral("ziel.ini")), file(QStringLiteral("link.ini"))));
    ASSERT_TRUE(IniDatei::schreiben(file(QStringLiteral("link.ini")), QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("2")));
    EXPECT_TRUE(QFileInfo(file(QStringLiteral("link.ini"))).isSymLink());
    EXPECT_EQ(readAll(file(QStringLiteral("ziel.ini"))), QByteArray("[A]\r\nx=2\r\n"));
    // Writing through the link leaves the link a link, updates its target, and keeps the target's
    // owner-only permissions.
    EXPECT_EQ(QFile::permissions(file(QStringLiteral("ziel.ini"))), rechte);
}

TEST_F(IniDateiTest, NamesThatWouldBreakTheFileAreRefused)
{
    writeAll(file(), "[A]\r\nx=1\r\n");
    struct Fall { const char* sektion; const char* schluessel; };
    // Each pair holds an '=', a line break, a ']', a newline with '[', a bracketed key, a leading
    // ';', or a key of blanks only.
    const Fall faelle[] = {{"A", "a=b"}, {"A", "x\r\ny"}, {"A]x", "k"}, {"A\n[B", "k"}, {"A", "[B]"}, {"A", ";k"}, {"A", " "}};
    // Swallows the reports so the refusals stay quiet.
    IniDatei::setFehlermelder([](const QString&, const QString&) {});
    for (const Fall& f : faelle)
        EXPECT_FALSE(IniDatei::schreiben(file(), QString::fromLatin1(f.sektion), QString::fromLatin1(f.schluessel),
                                         QStringLiteral("v")))
            << f.sektion << "/" << f.schluessel;
    IniDatei::setFehlermelder({});
    // None of the refused writes changed the file.
    EXPECT_EQ(readAll(file()), QByteArray("[A]\r\nx=1\r\n"));
}
