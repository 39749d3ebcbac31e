// Draws the pictures of the exercise field's notation with the Noto Music font and writes them
// as GIF through ImageMagick's convert (Qt reads GIF but cannot write it), plus the ".bmp"
// preview beside every shipped bar file.
//
//   velmarind-notenbilder --daten <data/Daten> [--katalog <ini>] [--takte <data/Takte/1 Common>]
//                         [--nur-vorschau]
//
// Geometry (pixels, 15 twips each) shared with the notation view: staff lines at y 34, 50, 66,
// 82, 98 (space 16); pitch step s (C..G) has its note head centred at y 114 - 8 s; a picture of
// a kind without "Hoch" is placed with its top at 56 - 8 s, one with "Hoch" at 40; beams at 36
// and 50; stems 2 pixels wide at x 18..20 of a note picture.
#include "core/notenabstaende.h"
#include "core/notentabelle.h"
#include "core/pfade.h"
#include "core/taktdateien.h"
#include "core/taktdaten.h"
#include "exercise/bilder.h"
#include "exercise/notationlayout.h"
#include "exercise/notationview.h"
#include "platform/inidatei.h"
#include "platform/paths.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>

namespace {

QTextStream& aus()
{
    static QTextStream s(stdout);
    return s;
}

const QString kMusikFont = QStringLiteral("/usr/share/fonts/truetype/noto/NotoMusic-Regular.ttf");
constexpr double kEm = 64.0;     // font size: one em is the staff height (four spaces of 16)
constexpr double kStem = 2.0;    // stem width
constexpr double kStemRechts = 20.0;
constexpr double kBalkenDicke = 7.0;

QRawFont& musik()
{
    static QRawFont font(kMusikFont, kEm);
    return font;
}

QPainterPath glyphe(char32_t cp)
{
    const QString s = QString::fromUcs4(&cp, 1);
    const QList<quint32> g = musik().glyphIndexesForString(s);
    if (g.isEmpty() || g.first() == 0) {
        aus() << "Glyphe fehlt: U+" << QString::number(static_cast<uint>(cp), 16) << Qt::endl;
        return {};
    }
    return musik().pathForGlyph(g.first());
}

// Places a glyph so that its bounding box has the given left (or right) edge and centre y.
void glypheSetzen(QPainter& p, char32_t cp, std::optional<double> links, std::optional<double> rechts,
                  double mitteY, double zusatzX = 0)
{
    QPainterPath pfad = glyphe(cp);
    const QRectF r = pfad.boundingRect();
    double dx = 0;
    if (links)
        dx = *links - r.left();
    else if (rechts)
        dx = *rechts - r.right();
    pfad.translate(dx + zusatzX, mitteY - r.center().y());
    p.fillPath(pfad, Qt::black);
}

void glypheMitOben(QPainter& p, char32_t cp, double links, double oben)
{
    QPainterPath pfad = glyphe(cp);
    const QRectF r = pfad.boundingRect();
    pfad.translate(links - r.left(), oben - r.top());
    p.fillPath(pfad, Qt::black);
}

void glypheMitUnten(QPainter& p, char32_t cp, double links, double unten)
{
    QPainterPath pfad = glyphe(cp);
    const QRectF r = pfad.boundingRect();
    pfad.translate(links - r.left(), unten - r.bottom());
    p.fillPath(pfad, Qt::black);
}

QImage leinwand(int breite, int hoehe, QColor grund = Qt::white)
{
    QImage bild(breite, hoehe, QImage::Format_RGB32);
    bild.fill(grund);
    return bild;
}

// ---- note pictures ------------------------------------------------------------------------

enum class Kopf { Schwarz, Hohl, Ganz };

// A note head centred at y, its right edge at the stem's right edge.
void kopf(QPainter& p, Kopf art, double mitteY)
{
    switch (art) {
    case Kopf::Schwarz: glypheSetzen(p, 0x1D158, {}, kStemRechts, mitteY); break;
    case Kopf::Hohl: glypheSetzen(p, 0x1D157, {}, kStemRechts, mitteY); break;
    case Kopf::Ganz: glypheSetzen(p, 0x1D15D, 1.0, {}, mitteY); break;
    }
}

void hals(QPainter& p, double oben, double unten)
{
    p.fillRect(QRectF(kStemRechts - kStem, oben, kStem, unten - oben), Qt::black);
}

void fahnen(QPainter& p, int anzahl, double halsOben)
{
    glypheMitOben(p, anzahl >= 2 ? 0x1D16F : 0x1D16E, kStemRechts - 0.5, halsOben);
}

void punkt(QPainter& p, double mitteY)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(26.0, mitteY), 2.6, 2.6);
}

// Frame of a kind without "Hoch": drawn for pitch step 0 (head centre at row 58), moved by
// the exercise field 8 pixels up per step.
constexpr int kRahmenBreite = 40;
constexpr int kRahmenHoehe = 72;
constexpr double kKopfMitte = 58.0;
constexpr double kHalsOben = 2.0; // three and a half spaces above the head centre

struct Note {
    Kopf kopf = Kopf::Schwarz;
    bool mitHals = true;
    int fahnen = 0;
    bool punktiert = false;
};

QImage noteBild(const Note& n)
{
    QImage bild = leinwand(kRahmenBreite, kRahmenHoehe);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    kopf(p, n.kopf, kKopfMitte);
    if (n.mitHals && n.kopf != Kopf::Ganz)
        hals(p, kHalsOben, kKopfMitte - 1);
    if (n.fahnen > 0)
        fahnen(p, n.fahnen, kHalsOben);
    if (n.punktiert)
        punkt(p, kKopfMitte - 3);
    return bild;
}

// Frame of a kind with "Hoch" (heads of beamed groups): placed at row 40 of the field for every
// step; the head of step s sits at row 74 - 8 s and the stem runs up to row 0, under the beam.
constexpr int kHochHoehe = 84;
QImage balkenNoteBild(int stufe, int stummel)
{
    QImage bild = leinwand(kRahmenBreite, kHochHoehe);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    const double mitte = 74.0 - 8.0 * stufe;
    kopf(p, Kopf::Schwarz, mitte);
    hals(p, 0, mitte - 1);
    // A short second beam for a sixteenth beside an eighth: to the right or the left of the stem.
    if (stummel > 0)
        p.fillRect(QRectF(kStemRechts - kStem, 10, 10, kBalkenDicke), Qt::black);
    else if (stummel < 0)
        p.fillRect(QRectF(kStemRechts - 10, 10, 10, kBalkenDicke), Qt::black);
    return bild;
}

// Rests are drawn for the frame of step 2 (top at row 40): the middle staff line is row 26.
enum class Pause { Ganz, Halb, Viertel, Achtel, Sechzehntel };
QImage pauseBild(Pause art)
{
    QImage bild = leinwand(kRahmenBreite, kRahmenHoehe);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    const double mitte = 26.0; // middle line
    switch (art) {
    case Pause::Ganz: glypheMitOben(p, 0x1D13B, 4, mitte - 16); break;     // hangs from the 4th line
    case Pause::Halb: glypheMitUnten(p, 0x1D13C, 4, mitte + 1); break;     // sits on the middle line
    case Pause::Viertel: glypheSetzen(p, 0x1D13D, 6.0, {}, mitte); break;
    case Pause::Achtel: glypheSetzen(p, 0x1D13E, 6.0, {}, mitte); break;
    case Pause::Sechzehntel: glypheSetzen(p, 0x1D13F, 5.0, {}, mitte + 4); break;
    }
    return bild;
}

QImage fahnenBild(int anzahl)
{
    QImage bild = leinwand(kRahmenBreite, kRahmenHoehe);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    fahnen(p, anzahl, kHalsOben);
    return bild;
}

QImage punktBild()
{
    QImage bild = leinwand(kRahmenBreite, kRahmenHoehe);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    punkt(p, kKopfMitte - 3);
    return bild;
}

// ---- symbols stretched to their width -------------------------------------------------------

QImage balkenBild()
{
    QImage bild = leinwand(16, static_cast<int>(kBalkenDicke), Qt::black);
    return bild;
}

// Group bracket over a triplet: stretched to the group's width.
QImage klammerBild()
{
    QImage bild = leinwand(96, 8);
    QPainter p(&bild);
    p.fillRect(0, 0, 96, 2, Qt::black);
    p.fillRect(0, 0, 2, 8, Qt::black);
    p.fillRect(94, 0, 2, 8, Qt::black);
    return bild;
}

// End piece of a bracket, kept at its own size.
QImage klammerEckeBild(bool rechts)
{
    QImage bild = leinwand(8, 8);
    QPainter p(&bild);
    p.fillRect(0, 0, 8, 2, Qt::black);
    p.fillRect(rechts ? 6 : 0, 0, 2, 8, Qt::black);
    return bild;
}

// Group numeral above the bracket; its ground is not pure white so that it stays opaque and
// covers the bracket line behind it.
QImage zifferBild(const QString& ziffer)
{
    QImage bild = leinwand(14, 16, QColor(254, 254, 254));
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f(QStringLiteral("Liberation Serif"));
    f.setPixelSize(16);
    f.setItalic(true);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(0, -1, 14, 17), Qt::AlignCenter, ziffer);
    return bild;
}

// Tie under two heads, stretched to the distance of the notes.
QImage bogenBild()
{
    QImage bild = leinwand(64, 10);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath bogen;
    bogen.moveTo(1, 1);
    bogen.cubicTo(16, 9.5, 48, 9.5, 63, 1);
    bogen.cubicTo(48, 7, 16, 7, 1, 1);
    p.fillPath(bogen, Qt::black);
    return bild;
}

// ---- fixed pictures ----------------------------------------------------------------------

// Ledger line: 36 pixels, from 8 pixels left of the note picture; its line at rows 1..2, so
// that at top 112 it runs through the head centre of C (114).
QImage hilfslinieBild()
{
    QImage bild = leinwand(36, 4);
    QPainter p(&bild);
    p.fillRect(3, 1, 30, 2, Qt::black);
    return bild;
}

QImage fehlerBild()
{
    QImage bild = leinwand(16, 16);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 0, 0), 1));
    p.drawRect(QRectF(0.5, 0.5, 15, 15));
    p.setPen(QPen(QColor(200, 0, 0), 2.2));
    p.drawLine(QPointF(4, 4), QPointF(12, 12));
    p.drawLine(QPointF(12, 4), QPointF(4, 12));
    return bild;
}

// Start of the staff: the opening line and the treble clef, placed at (8, 0) of the picture.
QImage systemanfangBild()
{
    QImage bild = leinwand(48, 132);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(0, 33, 2, 66, Qt::black);
    // Noto Music sets the clef on the bottom staff line (y 98); its curl then lies on G (82).
    QPainterPath pfad = glyphe(0x1D11E);
    pfad.translate(8 - pfad.boundingRect().left(), 98);
    p.fillPath(pfad, Qt::black);
    return bild;
}

// Repeat sign at the bar end: two dots, a thin and a thick line; top at the staff's top line.
QImage wiederholungBild()
{
    QImage bild = leinwand(24, 66);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(5, 25), 3, 3);
    p.drawEllipse(QPointF(5, 41), 3, 3);
    p.fillRect(11, 0, 2, 66, Qt::black);
    p.fillRect(16, 0, 6, 66, Qt::black);
    return bild;
}

// Background of the exercise field: a calm gradient with a faint staff and notes.
QImage spielBild()
{
    const int b = 480, h = 320;
    QImage bild(b, h, QImage::Format_RGB32);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient verlauf(0, 0, b, h);
    verlauf.setColorAt(0, QColor(222, 236, 248));
    verlauf.setColorAt(1, QColor(196, 218, 240));
    p.fillRect(bild.rect(), verlauf);
    const QColor blass(174, 198, 226);
    for (int z = 0; z < 2; ++z) {
        const double y0 = 70 + z * 150;
        for (int i = 0; i < 5; ++i)
            p.fillRect(QRectF(0, y0 + i * 16, b, 1.5), blass);
        for (int n = 0; n < 9; ++n) {
            QPainterPath pfad = glyphe(n % 3 == 2 ? 0x1D15E : 0x1D15F);
            pfad.translate(30 + n * 50 + z * 20, y0 + 64 - (n * 5 % 4) * 8);
            p.fillPath(pfad, blass);
        }
    }
    return bild;
}

// ---- catalogue ---------------------------------------------------------------------------

struct Art {
    int32_t kennung = 0;
    int32_t typ = 0;
    int32_t hoch = 0;
    QString bild;
};

std::vector<Art> katalogLesen(const QString& datei)
{
    std::vector<Art> arten;
    for (const QString& sektion : platform::IniDatei::sektionen(datei)) {
        bool ok = false;
        const int32_t kennung = sektion.trimmed().toInt(&ok);
        if (!ok)
            continue;
        Art a;
        a.kennung = kennung;
        a.typ = platform::IniDatei::lesen(datei, sektion, QStringLiteral("Typ")).trimmed().toInt();
        a.hoch = static_cast<int32_t>(std::lround(platform::IniDatei::lesen(datei, sektion, QStringLiteral("Hoch")).trimmed().toDouble()));
        a.bild = platform::IniDatei::lesen(datei, sektion, QStringLiteral("Bild"));
        if (!a.bild.isEmpty() && a.typ >= 2)
            arten.push_back(a);
    }
    return arten;
}

bool hat(const QString& text, const char* teil) { return text.contains(QLatin1String(teil), Qt::CaseInsensitive); }

// The picture of one catalogue kind at one pitch step (-1: the kind has no "Hoch").
QImage artBild(const Art& a, int stufe, bool& bekannt)
{
    bekannt = true;
    const QString& n = a.bild;
    switch (a.typ) {
    case 3:
    case 4:
        return balkenBild();
    case 5:
        if (a.kennung >= 5300 && a.kennung <= 5399) {
            QString ziffer = QStringLiteral("3");
            for (QChar c : n)
                if (c.isDigit()) { ziffer = c; break; }
            return zifferBild(ziffer);
        }
        if (a.kennung == 5201 || a.kennung == 5203)
            return klammerEckeBild(a.kennung == 5203);
        return klammerBild();
    case 6:
        return bogenBild();
    default:
        break;
    }
    if (a.typ >= 7) {
        if (hat(n, "2 F") || hat(n, "doppel"))
            return fahnenBild(2);
        if (hat(n, "hnchen") || hat(n, "fahne"))
            return fahnenBild(1);
        if (hat(n, "punkt"))
            return punktBild();
        bekannt = false;
        return leinwand(kRahmenBreite, kRahmenHoehe);
    }
    // Type 2: a note or a rest.
    if (hat(n, "pause")) {
        if (hat(n, "ganz")) return pauseBild(Pause::Ganz);
        if (hat(n, "halb")) return pauseBild(Pause::Halb);
        if (hat(n, "achtel")) return pauseBild(Pause::Achtel);
        if (hat(n, "sechs")) return pauseBild(Pause::Sechzehntel);
        if (!hat(n, "viertel")) bekannt = false;
        return pauseBild(Pause::Viertel);
    }
    if (stufe >= 0)
        return balkenNoteBild(stufe, hat(n, "rechts") ? 1 : hat(n, "links") ? -1 : 0);
    Note note;
    note.punktiert = hat(n, "punkt");
    if (hat(n, "ganz")) {
        note.kopf = Kopf::Ganz;
        note.mitHals = false;
    } else if (hat(n, "halb")) {
        note.kopf = Kopf::Hohl;
    } else if (hat(n, "achtel")) {
        note.fahnen = 1;
    } else if (hat(n, "sechs")) {
        note.fahnen = 2;
    } else if (hat(n, "kopf")) {
        note.mitHals = false;
    } else if (!hat(n, "viertel")) {
        bekannt = false;
    }
    return noteBild(note);
}

// ---- writing ------------------------------------------------------------------------------

bool gifSchreiben(const QImage& bild, const QString& ziel, const QString& tmp, bool transparent = true)
{
    const QString png = tmp + QStringLiteral("/bild.png");
    if (!bild.save(png, "PNG"))
        return false;
    QStringList args{png};
    if (transparent)
        args << QStringLiteral("-transparent") << QStringLiteral("white");
    args << QStringLiteral("GIF:") + ziel;
    const int rc = QProcess::execute(QStringLiteral("convert"), args);
    if (rc != 0)
        aus() << "convert fehlgeschlagen (" << rc << "): " << ziel << Qt::endl;
    return rc == 0;
}

// ---- the bar editor's small sets ------------------------------------------------------------

// The bar editor's staff has 150 twips (10 pixels) between lines against the 16 of the 48 sets:
// the small pictures are the large ones at 10/16, three rows cut at the top so that a note
// picture of step 0 has its head centre 505 twips (33.7 pixels) below its top.
constexpr double kKleinFaktor = 10.0 / 16.0;
constexpr int kKleinOben = 3;

QImage kleinBild(const QImage& gross, bool oben, QColor farbe)
{
    QImage k = gross.convertToFormat(QImage::Format_RGB32)
                   .scaled(qRound(gross.width() * kKleinFaktor), qRound(gross.height() * kKleinFaktor),
                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (oben)
        k = k.copy(0, kKleinOben, k.width(), k.height() - kKleinOben);
    // Ink takes the colour, white stays white (and becomes transparent).
    for (int y = 0; y < k.height(); ++y) {
        auto* zeile = reinterpret_cast<QRgb*>(k.scanLine(y));
        for (int x = 0; x < k.width(); ++x) {
            const int tinte = 255 - qGray(zeile[x]);
            const auto kanal = [tinte](int ziel) { return 255 - tinte * (255 - ziel) / 255; };
            zeile[x] = tinte < 40 ? qRgb(255, 255, 255) : qRgb(kanal(farbe.red()), kanal(farbe.green()), kanal(farbe.blue()));
        }
    }
    return k;
}

QImage kleineHilfslinie()
{
    QImage bild = leinwand(24, 3);
    QPainter p(&bild);
    p.fillRect(2, 0, 20, 1, Qt::black);
    return bild;
}

// The clef of the editor's staff box, 360 x 1050 twips, the G line at 870 twips.
QImage schluesselBild()
{
    QImage bild = leinwand(24, 70);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    const double em = 40.0;   // the staff height, 4 spaces of 10 pixels
    QRawFont klein(kMusikFont, em);
    const quint32 index = klein.glyphIndexesForString(QString::fromUcs4(U"\U0001D11E")).value(0);
    QPainterPath pfad = klein.pathForGlyph(index);
    p.fillPath(pfad.translated(2 - pfad.boundingRect().left(), 58 - 12), Qt::black);
    return bild;
}

// The length palette: whole to sixteenth in rows; plain, triplet (a small 3) and dotted in columns.
QImage palettenBild(int k)
{
    const int reihe = k / 3, spalte = k % 3;
    Note n;
    n.kopf = reihe == 0 ? Kopf::Ganz : reihe == 1 ? Kopf::Hohl : Kopf::Schwarz;
    n.fahnen = reihe >= 3 ? reihe - 2 : 0;
    n.punktiert = spalte == 2;
    if (k == 13) // the last button is a thirty-second triplet
        n.fahnen = 3;
    QImage note = kleinBild(noteBild(n), false, Qt::black);
    QImage bild = leinwand(19, 29);
    QPainter p(&bild);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(0, 1, note.width() * 27 / note.height(), 27), note);
    if (spalte == 1) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(9);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(0, 19, 19, 10), Qt::AlignRight, QStringLiteral("3"));
    }
    return bild;
}

int kleineBilderSchreiben(const QString& daten, const std::vector<Art>& arten, const QString& tmp)
{
    std::map<QString, QImage> bilder;
    const QColor grau(0xA0, 0xA0, 0xA0), rot(0xE0, 0, 0);
    for (const Art& a : arten) {
        bool bekannt = true;
        const bool oben = a.typ == 2 || a.typ >= 7;
        if (a.hoch != 0) {
            for (int s = 0; s <= 4; ++s) {
                const QImage g = artBild(a, s, bekannt);
                const QString name = a.bild + QLatin1Char(' ') + QString::number(s);
                bilder[name + QStringLiteral(" klein.gif")] = kleinBild(g, oben, Qt::black);
                bilder[name + QStringLiteral(" klein grau.gif")] = kleinBild(g, oben, grau);
            }
            bilder[a.bild + QStringLiteral(" rot.gif")] = kleinBild(artBild(a, 2, bekannt), oben, rot);
        } else {
            const QImage g = artBild(a, -1, bekannt);
            bilder[a.bild + QStringLiteral(" klein.gif")] = kleinBild(g, oben, Qt::black);
            bilder[a.bild + QStringLiteral(" klein grau.gif")] = kleinBild(g, oben, grau);
            bilder[a.bild + QStringLiteral(" rot.gif")] = kleinBild(g, oben, rot);
        }
    }
    bilder[QStringLiteral("Hilfslinie klein.gif")] = kleineHilfslinie();
    bilder[QStringLiteral("Schluessel klein.gif")] = schluesselBild();
    for (int k = 0; k < 14; ++k)
        bilder[QStringLiteral("Palette %1.gif").arg(k)] = palettenBild(k);
    int fehler = 0;
    for (const auto& [name, bild] : bilder)
        fehler += gifSchreiben(bild, daten + QLatin1Char('/') + name, tmp) ? 0 : 1;
    aus() << bilder.size() << " kleine Bilder geschrieben" << Qt::endl;
    return fehler;
}

int bilderSchreiben(const QString& daten, QString katalog, const QString& tmp)
{
    std::map<QString, QImage> bilder;
    bilder[QStringLiteral("Hilfslinie 48.gif")] = hilfslinieBild();
    bilder[QStringLiteral("Systemanfang 48.gif")] = systemanfangBild();
    bilder[QStringLiteral("Wiederholung 48.gif")] = wiederholungBild();

    if (katalog.isEmpty())
        katalog = platform::resolveCi(daten, QStringLiteral("Notentabelle.Ini"));
    const std::vector<Art> arten = katalogLesen(katalog);
    aus() << arten.size() << " Arten mit Bild in " << katalog << Qt::endl;
    for (const Art& a : arten) {
        bool bekannt = true;
        if (a.hoch != 0) {
            for (int s = 0; s <= 4; ++s)
                bilder[a.bild + QLatin1Char(' ') + QString::number(s) + QStringLiteral(" 48.gif")] = artBild(a, s, bekannt);
        } else {
            bilder[a.bild + QStringLiteral(" 48.gif")] = artBild(a, -1, bekannt);
        }
        if (!bekannt)
            aus() << "Unbekanntes Bild \"" << a.bild << "\" (Art " << a.kennung << ", Typ " << a.typ << ")" << Qt::endl;
    }

    int fehler = 0;
    for (const auto& [name, bild] : bilder)
        fehler += gifSchreiben(bild, daten + QLatin1Char('/') + name, tmp) ? 0 : 1;
    fehler += gifSchreiben(fehlerBild(), daten + QStringLiteral("/Error klein.gif"), tmp) ? 0 : 1;
    fehler += gifSchreiben(spielBild(), daten + QStringLiteral("/Spiel.gif"), tmp, false) ? 0 : 1;
    fehler += kleineBilderSchreiben(daten, arten, tmp);
    aus() << bilder.size() + 2 << " Bilder geschrieben, " << fehler << " Fehler" << Qt::endl;
    return fehler;
}

// The preview of a bar: the notation at reduced size in 179 x 49 pixels, with five black staff
// lines at y 12, 17, 22, 27 and 32.
int vorschauenSchreiben(const QString& daten, const QString& katalog, const QString& takte)
{
    NotentabellePfad = katalog.isEmpty() ? platform::resolveCi(daten, QStringLiteral("Notentabelle.Ini")) : katalog;
    Bilder bilder;
    bilder.laden(daten);
    int fehler = 0, anzahl = 0;
    const QStringList dateien = QDir(takte).entryList({QStringLiteral("*.tkt")}, QDir::Files, QDir::Name);
    for (const QString& name : dateien) {
        TaktDaten takt;
        if (!TaktDateiLaden(takt, QDir(takte).filePath(name))) {
            aus() << "Takt nicht lesbar: " << name << Qt::endl;
            ++fehler;
            continue;
        }
        const QImage vorschau = NotationView::vorschau(takt, bilder);
        const QString ziel = QDir(takte).filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".bmp"));
        if (!vorschau.save(ziel, "BMP")) {
            aus() << "Nicht geschrieben: " << ziel << Qt::endl;
            ++fehler;
        } else {
            ++anzahl;
        }
    }
    aus() << anzahl << " Vorschauen geschrieben, " << fehler << " Fehler" << Qt::endl;
    return fehler;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("daten"), QStringLiteral("data folder (data/Daten)"), QStringLiteral("ordner")});
    parser.addOption({QStringLiteral("takte"), QStringLiteral("bar folder for the previews"), QStringLiteral("ordner")});
    parser.addOption({QStringLiteral("katalog"), QStringLiteral("note-kind catalogue (default: Notentabelle.Ini of the data folder)"), QStringLiteral("datei")});
    parser.addOption({QStringLiteral("ansicht"), QStringLiteral("draw one bar file at full size as PNG (next to it)"), QStringLiteral("tkt")});
    parser.addOption({QStringLiteral("nur-vorschau"), QStringLiteral("only the bar previews")});
    parser.process(app);
    const QString daten = parser.value(QStringLiteral("daten"));
    if (daten.isEmpty() || !QFileInfo(daten).isDir()) {
        aus() << "--daten <ordner> fehlt" << Qt::endl;
        return 2;
    }
    if (!musik().isValid()) {
        aus() << "Noto Music fehlt (fonts-noto-core): " << kMusikFont << Qt::endl;
        return 2;
    }
    if (parser.isSet(QStringLiteral("ansicht"))) {
        const QString tkt = parser.value(QStringLiteral("ansicht"));
        NotentabellePfad = platform::resolveCi(daten, QStringLiteral("Notentabelle.Ini"));
        Bilder bilder;
        bilder.laden(daten);
        TaktDaten takt;
        if (!TaktDateiLaden(takt, tkt))
            return 1;
        NotenAbstandsListe liste;
        NotenAbstaendeBerechnen(takt, liste, takt.ZweiTakte, 9000);
        NotationView view(nullptr, &bilder);
        view.TaktAufBildschirmMalen(takt, liste, 2);
        const QString ziel = QFileInfo(tkt).completeBaseName() + QStringLiteral(".png");
        return view.alsBild().save(ziel) ? 0 : 1;
    }
    QTemporaryDir tmp;
    int fehler = 0;
    if (!parser.isSet(QStringLiteral("nur-vorschau")))
        fehler += bilderSchreiben(daten, parser.value(QStringLiteral("katalog")), tmp.path());
    if (parser.isSet(QStringLiteral("takte")))
        fehler += vorschauenSchreiben(daten, parser.value(QStringLiteral("katalog")), parser.value(QStringLiteral("takte")));
    return fehler == 0 ? 0 : 1;
}
