// Notation drawing: tick positions and line fitting against a fake bar source, and lines
// rendered to PNG and checked by probes (no golden pictures, so the font may change).
#include "bareditor/notenzeichner.h"
#include "notenzeichner_testbars.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPx = 20.0; // pixels per unit in the probe pictures
constexpr double kOben = 15.0;

struct Bild {
    QImage bild;
    bool dunkel(double x, double y) const
    {
        // Dark anywhere in the 3 x 3 pixels around the point (thin lines sit on pixel edges).
        const int px = static_cast<int>(std::floor(x * kPx)), py = static_cast<int>(std::floor(y * kPx));
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int xx = px + dx, yy = py + dy;
                if (xx >= 0 && yy >= 0 && xx < bild.width() && yy < bild.height() && qGray(bild.pixel(xx, yy)) < 160)
                    return true;
            }
        return false;
    }
    bool tinte(double x1, double y1, double x2, double y2) const
    {
        for (int y = static_cast<int>(y1 * kPx); y < static_cast<int>(y2 * kPx); ++y)
            for (int x = static_cast<int>(x1 * kPx); x < static_cast<int>(x2 * kPx); ++x)
                if (x >= 0 && y >= 0 && x < bild.width() && y < bild.height() && qGray(bild.pixel(x, y)) < 160)
                    return true;
        return false;
    }
    QRectF tintenRahmen() const
    {
        int l = bild.width(), r = -1, o = bild.height(), u = -1;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x)
                if (qGray(bild.pixel(x, y)) < 160) {
                    l = std::min(l, x), r = std::max(r, x), o = std::min(o, y), u = std::max(u, y);
                }
        if (r < 0)
            return {};
        return QRectF(l / kPx, o / kPx, (r + 1 - l) / kPx, (u + 1 - o) / kPx);
    }
};

void ablegen(const QImage& bild, const QString& name)
{
    const QString ordner = QDir::currentPath() + QStringLiteral("/test-artifacts");
    QDir().mkpath(ordner);
    bild.save(ordner + QLatin1Char('/') + name + QStringLiteral(".png"));
}

class NotenzeichnerTest : public ::testing::Test {
protected:
    void SetUp() override { testbars::einrichten(z, bars); }

    // Draws one line from index 1 of the list; returns where the line's bars began.
    Bild zeile(const QString& name, int& index)
    {
        QImage bild(static_cast<int>((z.ZeilenendeBerechnen() + 20) * kPx), static_cast<int>(60 * kPx),
                    QImage::Format_RGB32);
        bild.fill(Qt::white);
        QPainter p(&bild);
        p.scale(kPx, kPx);
        z.Systemoben = kOben;
        z.ZeileMalen(p, 1.0, index);
        p.end();
        ablegen(bild, name);
        return Bild{bild};
    }
    Bild einzeln(int32_t id, const QString& name)
    {
        z.Kennungen.fill(0);
        z.Kennungen[1] = id;
        int index = 1;
        return zeile(name, index);
    }
    // x of a tick of the line's (only) bar after drawing.
    double x(int32_t tick) const { return 17 + z.TickPosition(tick); }

    Notenzeichner z;
    std::map<int32_t, TaktDaten> bars;
};

} // namespace

TEST_F(NotenzeichnerTest, TickPositionFollowsTheSpacingList)
{
    z.TaktHolen(testbars::kVierViertel);
    NotenAbstaendeBerechnen(z.Zeichentakt, z.List3, 0, 10000);
    struct Fall { double prozent; int32_t tick; double erwartet; };
    for (const Fall& f : {Fall{100, 0, 1.5}, Fall{100, 12, 1.5 + 0.013 * 630}, Fall{100, 48, 1.5 + 0.013 * 2550},
                          Fall{100, 5, 1.5}, Fall{50, 48, (1.5 + 0.013 * 2550) / 2}}) {
        z.Abstandsprozent = f.prozent;
        EXPECT_NEAR(z.TickPosition(f.tick), f.erwartet, 1e-9) << f.prozent << "% tick " << f.tick;
    }
}

TEST_F(NotenzeichnerTest, LineFittingTakesBarsWhileTheSpreadStaysAt120Percent)
{
    // Every bar is 34.65 units wide at 100 %.
    const double w = 1.5 + 0.013 * 2550;
    struct Fall {
        const char* name; double breite; int zoom; bool einzeln; int bars; int letzter; double prozent;
    };
    const Fall faelle[] = {
        // R = 167: four bars spread to 120.5 %, the fifth brings 96.4 % and stays.
        {"fuenf Takte", 200, 4, false, 10, 4, 167 * 100 / (5 * w)},
        // R = 125: the fourth bar gives 90.2 %, below 95: it goes to the next line.
        {"unter 95", 158, 4, false, 10, 2, 125 * 100 / (3 * w)},
        // Own header per bar: 22 units each, three bars.
        {"einzeln", 200, 4, true, 10, 2, (180 - 66) * 100 / (3 * w)},
        // One bar alone below 95 %.
        {"zu schmal", 60, 4, false, 10, -1, 0},
        // Past the list's end the bar before counts again: a short last line is spaced full.
        {"kurze Liste", 200, 4, false, 2, 4, 167 * 100 / (5 * w)},
    };
    for (const Fall& f : faelle) {
        z.Seitenbreite = f.breite;
        z.Zoomteiler = f.zoom;
        z.optionen.einzeln = f.einzeln;
        z.Kennungen.fill(0);
        for (int i = 1; i <= f.bars; ++i)
            z.Kennungen[static_cast<size_t>(i)] = testbars::kVierViertel;
        z.ZeileEinteilen(1);
        EXPECT_EQ(z.LetzterZeilenTakt, f.letzter) << f.name;
        if (f.letzter >= 0)
            EXPECT_NEAR(z.Abstandsprozent, f.prozent, 1e-6) << f.name;
    }
}

TEST_F(NotenzeichnerTest, KennungenOutsideTheListReadAsZero)
{
    z.Kennungen.fill(7);
    EXPECT_EQ(z.Kennung(0), 0);
    EXPECT_EQ(z.Kennung(101), 0);
    EXPECT_EQ(z.Kennung(100), 7);
    EXPECT_FALSE(z.KennungListe(101, 5));
    EXPECT_FALSE(z.KennungListe(-1, 5));
    EXPECT_TRUE(z.KennungListe(0, 5));
}

TEST_F(NotenzeichnerTest, StaffLinesLedgerLinesAndStems)
{
    const Bild b = einzeln(testbars::kTiefUndPause, QStringLiteral("zeichner_tief_und_pause"));
    for (int i = 0; i <= 4; ++i)
        for (double xx : {8.0, 30.0, 48.0})
            EXPECT_TRUE(b.dunkel(xx, kOben + 2.5 * i)) << "staff line " << i << " at x " << xx;
    // A note at step 0 at tick 0: ledger ink left of its head at 12.5..12.7, nothing below.
    const double note = x(0);
    EXPECT_TRUE(b.dunkel(note - 0.5, kOben + 12.6));
    EXPECT_FALSE(b.tinte(note - 0.7, kOben + 13.0, note - 0.3, kOben + 14.0));
    // The rest at step 0 at tick 12 gets none.
    const double pause = x(12);
    EXPECT_FALSE(b.tinte(pause - 0.7, kOben + 12.2, pause - 0.3, kOben + 13.0));
    // A stemmed head (stem drawn apart) at tick 24: its stem ends 0.5 below the top line.
    const double kopf = x(24);
    EXPECT_TRUE(b.dunkel(kopf + 2.82, kOben + 0.7));
    EXPECT_TRUE(b.dunkel(kopf + 2.82, kOben + 4.0));
    EXPECT_FALSE(b.tinte(kopf + 2.75, kOben + 0.1, kopf + 2.9, kOben + 0.4));
}

TEST_F(NotenzeichnerTest, NothingRightOfTheLastBarLine)
{
    z.optionen.taktNummern = true;
    const Bild b = einzeln(testbars::kVierViertel, QStringLiteral("zeichner_ende"));
    const double ende = x(48);
    EXPECT_TRUE(b.dunkel(ende + 0.1, kOben + 5));
    EXPECT_FALSE(b.tinte(ende + 0.25, kOben - 8, z.ZeilenendeBerechnen() + 20, kOben + 20));
    // Bar-number box: its lower edge 1 above the top line, from the bar's start.
    EXPECT_TRUE(b.dunkel(17.5, kOben - 1.02));
    EXPECT_TRUE(b.dunkel(17.0, kOben - 1.5));
}

TEST_F(NotenzeichnerTest, WithoutStemsOnlyHeadsAndTiesRemain)
{
    z.optionen.mitZaehlen = true;
    const Bild mit = einzeln(testbars::kBalken, QStringLiteral("zeichner_mit_hals"));
    const double n = x(0);
    // The beam between the two notes at 0.5..1.5.
    EXPECT_TRUE(mit.tinte(n + 3, kOben + 0.7, x(6) + 2.0, kOben + 1.3));
    z.optionen.mitHals = false;
    const Bild ohne = einzeln(testbars::kBalken, QStringLiteral("zeichner_ohne_hals"));
    EXPECT_FALSE(ohne.tinte(n + 2.0, kOben + 0.6, x(12), kOben + 2.0));
    EXPECT_FALSE(ohne.tinte(n + 2.0, kOben + 3.0, x(12), kOben + 4.5));
    // The heads stay.
    EXPECT_TRUE(ohne.dunkel(n + 1.5, kOben + 13.75 - 1.25 * 3));
}

TEST_F(NotenzeichnerTest, TwoBarRecordHalvesTheNumeratorAndGetsAMiddleBarLine)
{
    EXPECT_EQ(Notenzeichner::ZaehlerText(bars[testbars::kZweiTakte]), QStringLiteral("4"));
    TaktDaten sechs = bars[testbars::kZweiTakte];
    sechs.Zaehler = 6;
    EXPECT_EQ(Notenzeichner::ZaehlerText(sechs), QStringLiteral("3"));
    const Bild zwei = einzeln(testbars::kZweiTakte, QStringLiteral("zeichner_zwei_takte"));
    const double mitte = x(47);
    for (double y : {1.2, 3.7, 6.2, 8.7})
        EXPECT_TRUE(zwei.dunkel(mitte + 0.1, kOben + y)) << y;
    // The numerator area looks as that of a plain 4/4 bar.
    const Bild vier = einzeln(testbars::kVierViertel, QStringLiteral("zeichner_vier_viertel"));
    const QRect zaehler(static_cast<int>(12 * kPx), static_cast<int>((kOben - 1) * kPx), static_cast<int>(5 * kPx),
                        static_cast<int>(5.5 * kPx));
    EXPECT_EQ(zwei.bild.copy(zaehler), vier.bild.copy(zaehler));
}

TEST_F(NotenzeichnerTest, MissingBarIsDrawnEmptyNotAsTheBarBefore)
{
    z.TaktHolen(testbars::kVierViertel);
    z.TaktHolen(999);
    EXPECT_TRUE(z.taktFehlt());
    EXPECT_EQ(z.Zeichentakt.benutzteElemente(), 0);
    EXPECT_EQ(z.Zeichentakt.Kennung, 999);
    const Bild b = einzeln(999, QStringLiteral("zeichner_fehlt"));
    EXPECT_TRUE(b.dunkel(x(48) + 0.1, kOben + 5)); // its bar line
}

TEST_F(NotenzeichnerTest, BadElementsDrawNothingAndBackwardTiesNoArc)
{
    const Bild b = einzeln(testbars::kUnsinn, QStringLiteral("zeichner_unsinn"));
    // Only staff, header and the bar line: nothing below the staff or above it.
    EXPECT_FALSE(b.tinte(17, kOben + 12.5, z.ZeilenendeBerechnen(), kOben + 44));
    EXPECT_FALSE(b.tinte(17, kOben - 8, z.ZeilenendeBerechnen(), kOben - 0.3));
}

TEST_F(NotenzeichnerTest, EveryGlyphInksAroundItsAnchor)
{
    if (!Notenzeichner::musikFontDa())
        GTEST_SKIP() << "Noto Music missing";
    struct Fall { int code; double p; };
    using namespace glyphcode;
    const Fall faelle[] = {{Schluessel, 3}, {Punkt, 3}, {Halbe, 2}, {Faehnchen, 3}, {Faehnchen2, 3},
                           {Taktstrich, 3}, {Viertel, 1}, {Ganze, 4}, {Triole, 9}, {HalbePause, 5.8},
                           {SechzehntelPause, 8}, {ViertelPause, 7}, {Kopf, 5}, {AchtelPause, 8},
                           {KopfOhneHals, 2}};
    for (const Fall& f : faelle) {
        QImage bild(static_cast<int>(30 * kPx), static_cast<int>(40 * kPx), QImage::Format_RGB32);
        bild.fill(Qt::white);
        QPainter p(&bild);
        p.scale(kPx, kPx);
        z.Systemoben = kOben;
        z.XCursor = 10;
        z.Malbeginn(p, 1.0);
        z.GlyphSetzen(f.code, 0, f.p);
        z.ZeileBeenden();
        p.end();
        ablegen(bild, QStringLiteral("glyphe_%1").arg(f.code));
        const QRectF tinte = Bild{bild}.tintenRahmen().adjusted(-0.3, -0.3, 0.3, 0.3);
        const QPointF anker = z.GlyphAnker(f.code, 10, f.p);
        EXPECT_TRUE(tinte.contains(anker)) << "code " << f.code << " ink " << tinte.x() << "," << tinte.y() << " "
                                           << tinte.width() << "x" << tinte.height() << " anchor " << anker.x()
                                           << "," << anker.y();
        EXPECT_FALSE(z.GlyphUmriss(f.code, 10, f.p).isEmpty()) << f.code;
    }
}
