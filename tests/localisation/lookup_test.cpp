// Text lookup by number, the fall-back number, the number prefix and the bracket placeholders.
#include "lokal_testumgebung.h"

#include <QElapsedTimer>

namespace {

class LookupTest : public LokalTest {
protected:
    // The personal file is written only when lines are given, so a personal file from an earlier
    // call in the same test stays in place.
    void laden(const QStringList& tabelle, const QStringList& pers = {})
    {
        uebersetzung(tabelle);
        if (!pers.isEmpty())
            persoenlich(pers);
        t->Neu_laden();
    }
};

TEST_F(LookupTest, NumbersOutsideTheValidRange)
{
    laden({QStringLiteral("30001\tEins"), QStringLiteral("99998\tLetzte")});
    // withIndex 2 prefixes numbers, yet the fatal text below carries no prefix.
    t->setWithIndex(2);
    // 99998 is the highest valid number; 0, negatives and 99999 upward all give ERRFATAL and are
    // not recorded as missing.
    for (int nr : {0, -5, 99999, 123456})
        EXPECT_EQ(t->translation(nr), QStringLiteral("ERRFATAL:")) << nr;
    EXPECT_EQ(t->translation(99998), QStringLiteral("99998Letzte"));
    EXPECT_TRUE(t->FehlendeNummern().isEmpty());
}

TEST_F(LookupTest, FallBackNumber)
{
    struct Fall {
        QStringList tabelle;
        int nr;
        QString erwartet;
    };
    // When both base and variant are present, the variant number still returns the base text. A
    // variant's own text is used only when no base entry exists, and an absent 31132 falls back to
    // 30132.
    const Fall faelle[] = {
        {{QStringLiteral("30132\tBasis"), QStringLiteral("32132\tVariante")}, 32132, QStringLiteral("Basis")},
        {{QStringLiteral("32132\tVariante")}, 32132, QStringLiteral("Variante")},
        {{QStringLiteral("30132\tBasis")}, 31132, QStringLiteral("Basis")},
        {{QStringLiteral("30212\tMikrofon")}, 30212, QStringLiteral("Mikrofon")},
    };
    for (const Fall& f : faelle) {
        laden(f.tabelle);
        EXPECT_EQ(t->translation(f.nr), f.erwartet) << f.nr;
    }
    // As these cases show, the thousands digit becomes 0: 32132 gives 30132 and 82509 gives 80509,
    // while 30212 maps to itself.
    EXPECT_EQ(Translation_Class::Ersatznummer(32132), 30132);
    EXPECT_EQ(Translation_Class::Ersatznummer(30212), 30212);
    EXPECT_EQ(Translation_Class::Ersatznummer(82509), 80509);
}

TEST_F(LookupTest, PersonalTextFirstUnlessOnlyBlanks)
{
    // The personal text for 30002 is only blanks, so the shipped "Zwei" is used instead.
    laden({QStringLiteral("30001\tEins"), QStringLiteral("30002\tZwei"), QStringLiteral("30003\tDrei")},
          {QStringLiteral(" 30001\t 0\tOne"), QStringLiteral(" 30002\t 0\t   "),
           QStringLiteral(" 32003\t 0\tThree")});
    EXPECT_EQ(t->translation(30001), QStringLiteral("One"));
    EXPECT_EQ(t->translation(30002), QStringLiteral("Zwei"));
    // A variant in the personal list is no fall-back for its base number.
    EXPECT_EQ(t->translation(30003), QStringLiteral("Drei"));
    EXPECT_EQ(t->translation(32003), QStringLiteral("Three"));
}

TEST_F(LookupTest, NumberInFrontByWithIndex)
{
    laden({QStringLiteral("30212\tMikrofon"), QStringLiteral("30213\tAuflösung")},
          {QStringLiteral(" 30213\t 0\tResolution")});
    struct Fall {
        int withIndex;
        int nr;
        const char* erwartet;
    };
    // withIndex 0 never prefixes. withIndex 1 prefixes shipped and missing texts but not personal
    // ones. withIndex 2 prefixes all three kinds.
    const Fall faelle[] = {
        {0, 30213, "Resolution"},  {0, 30212, "Mikrofon"},       {0, 30214, "ERR30214"},
        {1, 30213, "Resolution"},  {1, 30212, "30212Mikrofon"},  {1, 30214, "30214ERR30214"},
        {2, 30213, "30213Resolution"}, {2, 30212, "30212Mikrofon"}, {2, 30214, "30214ERR30214"},
    };
    for (const Fall& f : faelle) {
        t->setWithIndex(f.withIndex);
        EXPECT_EQ(t->translation(f.nr), QString::fromUtf8(f.erwartet)) << f.withIndex << " " << f.nr;
    }
}

TEST_F(LookupTest, MissingNumbersAreRecordedOnce)
{
    laden({QStringLiteral("30001\tEins")});
    EXPECT_EQ(t->translation(30777), QStringLiteral("ERR30777"));
    EXPECT_EQ(t->translation(30777), QStringLiteral("ERR30777"));
    EXPECT_EQ(t->translation(30778), QStringLiteral("ERR30778"));
    // Numbers are kept in the order first asked for, and a repeated request adds no second entry.
    EXPECT_EQ(t->FehlendeNummern(), (QVector<int>{30777, 30778}));
}

TEST_F(LookupTest, MissingRecordIsBounded)
{
    laden({QStringLiteral("30001\tEins")});
    // This asks for kMaxFehlende plus 50 distinct absent numbers; the record stops growing at
    // kMaxFehlende.
    for (int nr = 40000; nr < 40000 + Translation_Class::kMaxFehlende + 50; ++nr)
        t->translation(nr);
    EXPECT_EQ(t->FehlendeNummern().size(), Translation_Class::kMaxFehlende);
}

TEST_F(LookupTest, NoShippedFile)
{
    // SetUp leaves Daten empty, so every lookup reports the missing file and none counts as a
    // missing number.
    t->Neu_laden();
    EXPECT_EQ(t->translation(30212), QStringLiteral("Err:DateiNotFound"));
    t->setWithIndex(1);
    EXPECT_EQ(t->translation(30212), QStringLiteral("30212Err:DateiNotFound"));
    EXPECT_TRUE(t->FehlendeNummern().isEmpty());
}

TEST_F(LookupTest, CallerValues)
{
    laden({QStringLiteral("30001\tTakt [X:2]"), QStringLiteral("30002\t<[X:1]>"),
           QStringLiteral("30003\t<[X:3]>")});
    struct Fall {
        int nr;
        const char* xy;
        const char* erwartet;
    };
    // A caller value is "key:[value]". Entries are read in turn, so in "2:[1:[x]1:[y]" key 2 takes
    // "1:[x" and the later 1:[y] supplies key 1. An absent key, or an empty string, gives ERROR.
    const Fall faelle[] = {
        {30001, "2:[4/4]1:[]", "Takt 4/4"},
        {30002, "2:[4/4]1:[]", "<>"},
        {30003, "2:[4/4]1:[]", "<ERROR>"},
        {30002, "2:[12/8]1:[]", "<>"},
        {30002, "2:[1:[x]1:[y]", "<y>"},
        {30002, "", "<ERROR>"},
        {30001, "2:['Mein Rhythmus']", "Takt 'Mein Rhythmus'"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(t->translation(f.nr, QString::fromUtf8(f.xy)), QString::fromUtf8(f.erwartet)) << f.nr << f.xy;
}

TEST_F(LookupTest, OtherTextsAndLanguageSettings)
{
    // Sprache.Id sits in the program folder, not in Daten, and is written in the code page so that
    // the key "Straße" round-trips.
    schreibenRoh(programm + QStringLiteral("Sprache.Id"),
                 cp1252({QStringLiteral("[Internet]"), QStringLiteral("HomePage=https://www.example.org/"),
                         QStringLiteral("[Adresse]"), QStringLiteral("Straße=Musterweg 1"),
                         QStringLiteral("[Verschachtelt]"), QStringLiteral("Wert=siehe [T:30212]")}));
    laden({QStringLiteral("30212\tMikrofon"), QStringLiteral("30300\tIm [T:30212] ist [T:30212]"),
           QStringLiteral("30301\t[Internet:HomePage]"), QStringLiteral("30302\t[Adresse:Straße]"),
           QStringLiteral("30303\t<[Internet:Fehlt]>"), QStringLiteral("30304\t[Verschachtelt:Wert]"),
           QStringLiteral("30305\t[T:30999]"), QStringLiteral("30306\t[x:1]")});
    EXPECT_EQ(t->translation(30300), QStringLiteral("Im Mikrofon ist Mikrofon"));
    EXPECT_EQ(t->translation(30301), QStringLiteral("https://www.example.org/"));
    EXPECT_EQ(t->translation(30302), QStringLiteral("Musterweg 1"));
    EXPECT_EQ(t->translation(30303), QStringLiteral("<>"));
    EXPECT_EQ(t->translation(30304), QStringLiteral("siehe Mikrofon"));
    // A nested number that is absent yields its ERR text inside the result.
    EXPECT_EQ(t->translation(30305), QStringLiteral("ERR30999"));
    // Only the upper-case X names a caller value; "x" is a section of the language settings.
    EXPECT_EQ(t->translation(30306, QStringLiteral("1:[a]")), QString());
}

TEST_F(LookupTest, ReplacementTextsAreProcessedInTurn)
{
    laden({QStringLiteral("30001\tA [T:30002]"), QStringLiteral("30002\tB [X:1] [T:30003]"),
           QStringLiteral("30003\tC")});
    // The nested text is looked up with no caller values of its own.
    EXPECT_EQ(t->translation(30001, QStringLiteral("1:[eins]")), QStringLiteral("A B ERROR C"));
    // A caller value ends at its first closing bracket, so it cannot carry a whole placeholder.
    QString s = QStringLiteral("Wert [X:a]");
    t->Platzhalter(s, QStringLiteral("a:[[T:30003]]"));
    EXPECT_EQ(s, QStringLiteral("Error []"));
}

TEST_F(LookupTest, MalformedBrackets)
{
    // An unmatched opening bracket, a stray closing bracket, unknown content, empty brackets and a
    // trailing "[" each replace the whole text, including parts already resolved.
    for (const char* text : {"offen [X:1", "zu ] dann [X:1]", "Inhalt [abc]", "[]", "a [X:1] b [ende"}) {
        QString s = QString::fromUtf8(text);
        t->Platzhalter(s, QStringLiteral("1:[eins]"));
        EXPECT_EQ(s, QStringLiteral("Error []")) << text;
    }
}

// Placeholders that lead back to themselves end as "Error []" instead of running forever.
TEST_F(LookupTest, CyclesEndWithoutHanging)
{
    // 30004 to 30006 each name the next text three times, so every round triples the placeholders
    // before 30007 leads back; the result is reached only if the cycle is cut rather than
    // expanded.
    laden({QStringLiteral("30001\tIch bin [T:30001]"), QStringLiteral("30002\tA [T:30003]"),
           QStringLiteral("30003\tB [T:30002]"), QStringLiteral("30004\t[T:30005][T:30005][T:30005]"),
           QStringLiteral("30005\t[T:30006][T:30006][T:30006]"), QStringLiteral("30006\t[T:30007][T:30007][T:30007]"),
           QStringLiteral("30007\t[T:30004]"), QStringLiteral("30010\t[X:1]"),
           QStringLiteral("30011\t[Schleife:Wert]")});
    schreibenRoh(programm + QStringLiteral("Sprache.Id"),
                 cp1252({QStringLiteral("[Schleife]"), QStringLiteral("Wert=[Schleife:Wert]")}));
    QElapsedTimer uhr;
    uhr.start();
    EXPECT_EQ(t->translation(30001), QStringLiteral("Error []"));
    EXPECT_EQ(t->translation(30002), QStringLiteral("Error []"));
    EXPECT_EQ(t->translation(30004), QStringLiteral("Error []"));
    // The caller value holds its own placeholder, so substituting it would reproduce [X:1]
    // indefinitely.
    EXPECT_EQ(t->translation(30010, QStringLiteral("1:[[X:1]]")), QStringLiteral("Error []"));
    EXPECT_EQ(t->translation(30011), QStringLiteral("Error []"));
    QString s = QStringLiteral("[X:1]");
    t->Platzhalter(s, QStringLiteral("1:[x[X:1]]"));
    EXPECT_EQ(s, QStringLiteral("Error []"));
    // A fresh lookup after a cut cycle works normally again.
    laden({QStringLiteral("30020\tnormal")});
    EXPECT_EQ(t->translation(30020), QStringLiteral("normal"));
}

TEST_F(LookupTest, LongTextsAfterAPlaceholderAreKept)
{
    // 12000 characters after the placeholder must survive the substitution untouched.
    const QString lang(12000, QLatin1Char('z'));
    QString s = QStringLiteral("[X:1]") + lang;
    t->Platzhalter(s, QStringLiteral("1:[a]"));
    EXPECT_EQ(s, QStringLiteral("a") + lang);
}

TEST_F(LookupTest, GlobalAccessor)
{
    laden({QStringLiteral("30001\tEins")});
    EXPECT_EQ(&t_call(), t.get());
    EXPECT_EQ(t_call().translation(30001), QStringLiteral("Eins"));
    // Once cleared, t_call still returns an object, but not the fixture's.
    setTCall(nullptr);
    EXPECT_NE(&t_call(), t.get());
    // Restored so the registration matches SetUp again before TearDown clears it.
    setTCall(t.get());
}

} // namespace
