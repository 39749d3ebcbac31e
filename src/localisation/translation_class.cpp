/*
 * Loads the shipped text table and the translator's personal list from 8-bit, TAB-separated files,
 * then serves texts by number. Neu_laden runs the whole load: each file's header 7 picks the
 * process code page before its lines are decoded. Lines numbered 1 to 9999 are headers, and 10000
 * and above are entries. translation looks in the personal list first, then in the shipped table,
 * trying the exact number and then its fall-back number, and expands bracket placeholders. A [T:n]
 * placeholder calls translation again, guarded by m_tiefe and m_ersetzungen. t_call returns the
 * installed instance or a lazily created default.
 */
#include "localisation/translation_class.h"

#include "core/apiclass.h"
#include "core/dienste.h"
#include "platform/codepage.h"
#include "platform/inidatei.h"
#include "platform/paths.h"
#include "platform/vb.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QWidget>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

// The whole text is replaced by this value when a placeholder is malformed or expansion runs past
// its limits.
const QString kFehlerKlammer = QStringLiteral("Error []");
// Appended to the application name, so an application named "App" uses "App Personal
// Translation.dat" in the same folder.
const QString kPersoenlichSuffix = QStringLiteral(" Personal Translation.dat");
// In ChangeFont, only child controls whose own family is exactly this name are switched to the
// language's font.
const QString kDesignFont = QStringLiteral("MS Sans Serif");

void log(const QString& text)
{
    ApiDienst().protokoll(text, 0);
}

// Leading number as the files mean it: the classic numeric parse, taken to a whole number.
double fuehrendeZahl(QStringView text)
{
    return platform::val(text);
}

int32_t ganzeZahl(double v)
{
    return platform::roundHalfEven(v);
}

// Splits the bytes of a text file into lines; CR LF and bare LF both end a line.
QList<QByteArray> zeilenAus(const QByteArray& bytes)
{
    // A file ending in a newline splits into a trailing empty element; dropping it means
    // "a\r\nb\r\n" yields just "a" and "b" once the CRs are chopped.
    QList<QByteArray> zeilen = bytes.split('\n');
    if (!zeilen.isEmpty() && zeilen.last().isEmpty())
        zeilen.removeLast();
    for (QByteArray& z : zeilen)
        if (z.endsWith('\r'))
            z.chop(1);
    return zeilen;
}

// Header 7 (character set) of a language file, read before the text is decoded so the bytes can
// be decoded in the language's code page; -1 when the file names none. Like every other header,
// a later line 7 overrides an earlier one; the reader takes the set only from here, so a file
// is decoded and written again in one and the same code page.
int charsetVorab(const QList<QByteArray>& zeilen, bool semikolonSchneidet)
{
    int charset = -1;
    // Taken by value so the semicolon cut does not alter the caller's lines.
    for (QByteArray z : zeilen) {
        if (semikolonSchneidet) {
            const int s = z.indexOf(';');
            if (s >= 0)
                z.truncate(s);
        }
        const int tab = z.indexOf('\t');
        if (tab < 0)
            continue;
        const QString vorne = QString::fromLatin1(z.left(tab));
        if (fuehrendeZahl(vorne) != 7)
            continue;
        QByteArray rest = z.mid(tab + 1);
        const int tab2 = rest.indexOf('\t');
        if (tab2 >= 0)
            rest.truncate(tab2);
        charset = ganzeZahl(fuehrendeZahl(QString::fromLatin1(rest)));
    }
    return charset;
}

bool lesen(const QString& pfad, QByteArray& bytes)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    bytes = f.readAll();
    return true;
}

// Not owned; setTCall sets it, and t_call prefers it over the default instance.
Translation_Class* g_installiert = nullptr;

} // namespace

// ---------------------------------------------------------------------------------------------

Translation_Class::Translation_Class()
    : m_pfad(platform::programFolder())
    , m_appName(platform::appName())
{
    // At construction the shipped font is empty and the size is 0, so the new font starts the same
    // until a file is read.
    m_neuFont = m_systemFont;
    m_neueTextGroesse = m_textGroesse;
    log(QStringLiteral("initialize beendet"));
}

void Translation_Class::setIsDebug(bool an)
{
    m_isDebug = an;
    if (an) {
        // Development: the German master file in the shipped data folder.
        m_pfad = platform::shippedDataFolder() + QStringLiteral("Daten/");
        m_uebersetzungsName = QStringLiteral("Translation Deutsch.Dat");
    }
}

void Translation_Class::setPfad(const QString& pfad)
{
    m_pfad = platform::toSlashes(pfad);
    // Guarantees the trailing '/' that the path helpers rely on; an empty path stays empty.
    if (!m_pfad.isEmpty() && !m_pfad.endsWith(QLatin1Char('/')))
        m_pfad += QLatin1Char('/');
}

void Translation_Class::setNeuFont(const QString& font, int groesse)
{
    m_neuFont = font;
    m_neueTextGroesse = groesse;
}

QString Translation_Class::UebersetzungsDateiPfad() const
{
    return platform::resolveCi(m_pfad, m_uebersetzungsName);
}

QString Translation_Class::PersoenlicheDateiPfad() const
{
    return platform::resolveCi(m_pfad, m_appName + kPersoenlichSuffix);
}

QString Translation_Class::SprachIdDatei() const
{
    if (!m_sprachIdDatei.isEmpty())
        return m_sprachIdDatei;
    return platform::resolveCi(platform::programFolder(), QStringLiteral("Sprache.Id"));
}

// ---------------------------------------------------------------------------------------------
// Loading

void Translation_Class::Neu_laden()
{
    // The table must be loaded first, because PersoenlicheLesen computes the percentage against it
    // and may override its character set; CodePageAnwenden then applies the final set and logs it.
    TextTabelleLesen(true);
    PersoenlicheLesen();
    CodePageAnwenden(true);
}

void Translation_Class::TextTabelleLesen(bool sortieren)
{
    m_infoText = QStringLiteral(" --- INFO: --- ");
    const QString pfad = UebersetzungsDateiPfad();
    log(QStringLiteral("Orginaldatei: ") + m_pfad + m_uebersetzungsName);
    QByteArray bytes;
    // m_infoText was already reset above, so a missing file leaves the old table and language but
    // an info text with only the banner.
    if (!QFileInfo::exists(pfad) || !lesen(pfad, bytes))
        return;   // the table keeps what it held
    log(QStringLiteral("geöffnet"));
    m_textGroesse = 11;   // the shipped texts are always shown at 11, whatever header 6 says

    const QList<QByteArray> zeilen = zeilenAus(bytes);
    // Header 7 is read from the raw bytes; a symbol set (2) is recorded but leaves the code page
    // unchanged.
    const int cs = charsetVorab(zeilen, true);
    if (cs >= 0)
        m_systemCharset = cs;
    if (cs >= 0 && cs != kSymbolCharset)
        platform::setCodePage(platform::codePageForCharset(cs));

    m_textTabelle.clear();
    for (const QByteArray& roh : zeilen) {
        // Lines beyond 1000 entries are ignored.
        if (count() >= kMaxEintraege)
            break;
        QString zeile = platform::fromCodePage(roh);
        // Blank lines and lines without a positive leading number are skipped before any other
        // parsing.
        if (fuehrendeZahl(zeile) < 1)
            continue;
        // Everything from the first ';' is cut off, so a text can never contain a semicolon.
        const int semikolon = zeile.indexOf(QLatin1Char(';'));
        if (semikolon >= 0)
            zeile.truncate(semikolon);
        const int tab = zeile.indexOf(QLatin1Char('\t'));
        // A counted line without its TAB is skipped.
        if (tab < 0)
            continue;
        const double nummer = fuehrendeZahl(QStringView(zeile).left(tab));
        if (nummer >= 10000) {
            TextEintrag e;
            // The number comes from the first six characters: "10001\t0\tHallo" gives Nummer
            // 10001, Verweis 0 and Text "Hallo"; a rest without a second TAB becomes the text and
            // leaves Verweis 0.
            e.Nummer = ganzeZahl(fuehrendeZahl(QStringView(zeile).left(6)));
            // The 455-character limit applies to the reference field and the text together.
            const QString rest = zeile.mid(tab + 1).left(kMaxTextLaenge);
            const int tab2 = rest.indexOf(QLatin1Char('\t'));
            if (tab2 >= 0) {
                e.Verweis = ganzeZahl(fuehrendeZahl(QStringView(rest).left(tab2)));
                e.Text = rest.mid(tab2 + 1);
            } else {
                e.Text = rest;
            }
            m_textTabelle.push_back(std::move(e));
        } else if (nummer >= 1) {
            // Header values are cut at 255 characters and at a second TAB, and every header is
            // added to the info text.
            QString wert = zeile.mid(tab + 1).left(255);
            const int tab2 = wert.indexOf(QLatin1Char('\t'));
            if (tab2 >= 0)
                wert.truncate(tab2);
            m_infoText += QStringLiteral("\r\n") + wert;
            switch (ganzeZahl(nummer)) {
            case 1: m_sprache = wert; break;
            case 5: m_systemFont = wert; break;
            case 6: break;
            case 7: break;   // taken before decoding
            default: break;
            }
        }
    }
    // Unsorted, the table keeps file order, and a lookup returns the first line that matches.
    if (sortieren)
        NachNummerSortieren();
}

// Exchange sort, ascending; the order it leaves equal numbers in decides which one a lookup finds.
template <typename Eintrag>
static void austauschSortieren(std::vector<Eintrag>& liste)
{
    const std::size_t n = liste.size();
    // The scan stops at the first entry numbered 0. The sort is not stable: 5, 3a, 3b, 1 ends as
    // 1, 3b, 3a, 5.
    for (std::size_t i = 0; i < n && liste[i].Nummer != 0; ++i)
        for (std::size_t j = i + 1; j < n && liste[j].Nummer != 0; ++j)
            if (liste[j].Nummer < liste[i].Nummer)
                std::swap(liste[i], liste[j]);
}

void Translation_Class::NachNummerSortieren()
{
    austauschSortieren(m_textTabelle);
}

void Translation_Class::PersoenlicheSortieren()
{
    // Bounded by the list's own length, so entries beyond the shipped table's count stay.
    austauschSortieren(m_persoenlicheListe);
}

void Translation_Class::PersoenlicheLesen()
{
    const QString pfad = PersoenlicheDateiPfad();
    QByteArray bytes;
    if (QFileInfo::exists(pfad) && lesen(pfad, bytes)) {
        const QList<QByteArray> zeilen = zeilenAus(bytes);
        // Older personal files always name the default set (1); that keeps the shipped one.
        const int cs = charsetVorab(zeilen, false);
        // Only sets above 1 take effect; 0 and the default 1 keep the shipped table's set.
        if (cs > 1)
            m_systemCharset = cs;
        if (cs > 1 && cs != kSymbolCharset)
            platform::setCodePage(platform::codePageForCharset(cs));

        m_persoenlicheListe.clear();
        for (const QByteArray& roh : zeilen) {
            // The personal list is capped at the same 1000 entries as the table.
            if (static_cast<int>(m_persoenlicheListe.size()) >= kMaxEintraege)
                break;
            const QString zeile = platform::fromCodePage(roh);
            if (fuehrendeZahl(zeile) <= 0)
                continue;
            const int tab = zeile.indexOf(QLatin1Char('\t'));
            if (tab < 0)
                continue;
            const double nummer = fuehrendeZahl(QStringView(zeile).left(tab));
            if (nummer < 10000) {
                QString wert = zeile.mid(tab + 1).left(255);
                const int tab2 = wert.indexOf(QLatin1Char('\t'));
                if (tab2 >= 0)
                    wert.truncate(tab2);
                switch (ganzeZahl(nummer)) {
                case 1: m_persoenlicheSprache = wert; break;
                case 2: m_persoenlicheVersion = wert; break;
                case 4: m_autor = wert; break;
                case 5: m_neuFont = wert; break;
                // Header 6 is honoured here, unlike in the shipped file, where the size is fixed
                // at 11.
                case 6: m_neueTextGroesse = ganzeZahl(fuehrendeZahl(wert)); break;
                case 7: break;   // taken before decoding
                default: break;
                }
            } else {
                PersoenlicherEintrag e;
                // The middle reference field is discarded, and entries numbered 0 are dropped
                // below.
                e.Nummer = ganzeZahl(fuehrendeZahl(QStringView(zeile).left(6)));
                const QString rest = zeile.mid(tab + 1).left(kMaxTextLaenge);
                const int tab2 = rest.indexOf(QLatin1Char('\t'));
                e.Text = tab2 >= 0 ? rest.mid(tab2 + 1) : rest;
                if (e.Nummer != 0)
                    m_persoenlicheListe.push_back(std::move(e));
            }
        }
        PersoenlicheSortieren();
    }
    // Runs even when the file is missing, counting whatever list is already held.
    ProzentBerechnen();
    // A personal file without header 5 falls back to the shipped font and its fixed size of 11.
    if (m_neuFont.isEmpty()) {
        m_neuFont = m_systemFont;
        m_neueTextGroesse = m_textGroesse;
    }
}

void Translation_Class::ProzentBerechnen()
{
    // Counts entries with a non-empty text; only those whose number also appears in the shipped
    // table count toward the percentage.
    m_erledigtZahl = 0;
    int imTextbestand = 0;
    for (const PersoenlicherEintrag& e : m_persoenlicheListe) {
        if (e.Text.isEmpty())
            continue;
        ++m_erledigtZahl;
        const bool bekannt = std::any_of(m_textTabelle.begin(), m_textTabelle.end(),
                                         [&](const TextEintrag& t) { return t.Nummer == e.Nummer; });
        if (bekannt)
            ++imTextbestand;
    }
    // With one or no shipped entries the previous percentage text is kept. For example, 150
    // matches among 300 entries gives "50%"; min caps duplicate matches at 100.
    if (count() > 1) {
        // Share of the shipped entries translated: a complete list shows 100.
        const int prozent = std::min(100, static_cast<int>(int64_t(imTextbestand) * 100 / count()));
        m_prozentText = platform::strNumber(prozent) + QLatin1Char('%');
    }
}

void Translation_Class::CodePageAnwenden(bool protokollieren)
{
    // A symbol set never touches the code page.
    if (m_systemCharset == kSymbolCharset)
        return;
    const QString seite = platform::codePageForCharset(m_systemCharset);
    const bool anders = seite.compare(platform::codePage(), Qt::CaseInsensitive) != 0;
    if (anders)
        platform::setCodePage(seite);
    // Logs when asked to or whenever the code page actually changed.
    if (protokollieren || anders)
        log(QStringLiteral("Zeichensatz ") + QString::number(m_systemCharset) + QStringLiteral(": ") +
            seite);
}

bool Translation_Class::PersoenlicheSchreiben(const QString& sprachName)
{
    // Sorting first makes the file ascending, and the write loop below stops at the first entry
    // numbered 0.
    PersoenlicheSortieren();
    const QString pfad = PersoenlicheDateiPfad();
    const QDate datum = m_heute.isValid() ? m_heute : QDate::currentDate();
    const QString version = m_version.isEmpty() ? ApiDienst().Version() : m_version;

    QString inhalt;
    // Each header line looks like " 1\tDeutsch\tx\r\n"; the reader cuts header values at the
    // second TAB, so the "x" is dropped when the file is read back.
    auto zeile = [&inhalt](int nr, const QString& wert) {
        inhalt += QLatin1Char(' ') + QString::number(nr) + QLatin1Char('\t') + wert +
                  QStringLiteral("\tx\r\n");
    };
    zeile(1, platform::trimBlanks(sprachName));
    zeile(2, version);
    zeile(3, datum.toString(QStringLiteral("MM-dd-yyyy")));
    zeile(4, m_autor);
    zeile(5, m_neuFont);
    zeile(6, QString::number(m_neueTextGroesse));
    // The character set in force, so a language outside the default set keeps its code page.
    zeile(7, QString::number(m_systemCharset > 1 ? m_systemCharset : 1));
    for (const PersoenlicherEintrag& e : m_persoenlicheListe) {
        if (e.Nummer == 0)
            break;
        // The reference comes from the shipped entry with the same number, or 0 when there is
        // none.
        int verweis = 0;
        for (const TextEintrag& t : m_textTabelle)
            if (t.Nummer == e.Nummer) {
                verweis = t.Verweis;
                break;
            }
        inhalt += platform::strNumber(e.Nummer) + QLatin1Char('\t') + platform::strNumber(verweis) +
                  QLatin1Char('\t') + e.Text + QStringLiteral("\r\n");
    }

    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the previous file in place.
    QSaveFile f(pfad);
    // The text is encoded in whichever code page is current at this moment.
    if (!f.open(QIODevice::WriteOnly) || f.write(platform::toCodePage(inhalt)) < 0 || !f.commit()) {
        log(QStringLiteral("Persönliche Übersetzung nicht geschrieben: ") + pfad);
        return false;
    }
    return true;
}

QString Translation_Class::PersoenlicherText(int nr) const
{
    // Only the exact number is matched here, without the fall-back used by translation.
    for (const PersoenlicherEintrag& e : m_persoenlicheListe)
        if (e.Nummer == nr)
            return e.Text;
    return QString();
}

void Translation_Class::setPersoenlicherText(int nr, const QString& text)
{
    for (PersoenlicherEintrag& e : m_persoenlicheListe)
        if (e.Nummer == nr) {
            e.Text = text;
            return;
        }
    // New numbers are appended unsorted; once the list holds 1000 entries, further texts are
    // dropped without notice.
    if (static_cast<int>(m_persoenlicheListe.size()) < kMaxEintraege)
        m_persoenlicheListe.push_back({nr, text});
}

// ---------------------------------------------------------------------------------------------
// Lookup

int Translation_Class::Ersatznummer(int nr)
{
    // Clears the thousands digit: 32132 gives 30000 + 132 = 30132, and 12345 gives 10345.
    return (nr / 10000) * 10000 + nr % 1000;
}

QString Translation_Class::translation(int nr, const QString& xy)
{
    // Any number outside 1..99998 returns this marker without a lookup or placeholder expansion.
    if (nr < 1 || nr > 99998)
        return QStringLiteral("ERRFATAL:");
    QString text;
    const QString p = TextSuchen(true, nr);
    // A personal text made only of blanks counts as absent, so the shipped text is used.
    if (!platform::trimBlanks(p).isEmpty()) {
        text = p;
        // WithIndex 2 prefixes the number to every text; 1 prefixes it only to shipped-table
        // texts.
        if (m_withIndex == 2)
            text = QString::number(nr) + text;
    } else {
        text = TextSuchen(false, nr);
        if (m_withIndex == 1 || m_withIndex == 2)
            text = QString::number(nr) + text;
    }
    Platzhalter(text, xy);
    return text;
}

QString Translation_Class::TextSuchen(bool persoenlich, int nr)
{
    // Exact and fall-back numbers are checked in one pass. The fall-back is never above nr, so in
    // a sorted list an entry with the fall-back number is found before an exact one.
    const int e = Ersatznummer(nr);
    if (persoenlich) {
        for (const PersoenlicherEintrag& p : m_persoenlicheListe) {
            if (p.Nummer == 0)
                break;
            if (p.Nummer == nr || p.Nummer == e)
                return p.Text;
        }
        return QString();
    }
    for (const TextEintrag& t : m_textTabelle) {
        if (t.Nummer == 0)
            break;
        if (t.Nummer == nr || t.Nummer == e)
            return t.Text;
    }
    // With no table loaded nothing is recorded as missing.
    if (m_textTabelle.empty())
        return QStringLiteral("Err:DateiNotFound");
    // The number is recorded, and the caller gets, for example, "ERR10099".
    FehlendeMerken(nr);
    return QStringLiteral("ERR") + QString::number(nr);
}

void Translation_Class::FehlendeMerken(int nr)
{
    // Duplicates are ignored, and the list stops growing at 1000 numbers.
    if (m_fehlendeNummern.contains(nr) || m_fehlendeNummern.size() >= kMaxFehlende)
        return;
    m_fehlendeNummern.append(nr);
}

void Translation_Class::Platzhalter(QString& text, const QString& xy)
{
    // The counter is reset only on the outermost call, so nested [T:n] expansions share one budget
    // of 200 replacements.
    if (m_tiefe == 0)
        m_ersetzungen = 0;
    platzhalterIntern(text, xy);
}

void Translation_Class::platzhalterIntern(QString& text, const QString& xy)
{
    // Each pass handles the first '[' and rescans the result, so brackets in substituted values
    // are expanded too.
    while (text.contains(QLatin1Char('['))) {
        const int a = text.indexOf(QLatin1Char('['));
        const int b = text.indexOf(QLatin1Char(']'));
        // b is the first ']' anywhere in the text, so "a]b[c:d]" fails even though it has a
        // well-formed placeholder.
        if (b < 0 || b < a) {
            text = kFehlerKlammer;
            return;
        }
        const QString innen = text.mid(a + 1, b - a - 1);
        const int doppelpunkt = innen.indexOf(QLatin1Char(':'));
        if (doppelpunkt < 0) {
            text = kFehlerKlammer;
            return;
        }
        // A placeholder that leads back to itself would never end: cut it off.
        if (++m_ersetzungen > kMaxErsetzungen || m_tiefe >= kMaxTiefe) {
            text = kFehlerKlammer;
            return;
        }
        const QString s = innen.left(doppelpunkt);
        // The key is limited to 99 characters.
        const QString e = innen.mid(doppelpunkt + 1).left(99);

        QString ersatz;
        // Example: with xy "a:[12]b:[xyz]", "[X:b]" skips a's item at i = 0, reaches b at i = 6
        // and yields "xyz". An unknown key or a malformed item gives "ERROR".
        if (s == QLatin1String("X")) {
            // Items: key character, ":[", value, "]" one after the other.
            ersatz = QStringLiteral("ERROR");
            int i = 0;
            while (i + 2 < xy.size()) {
                const QString schluessel = xy.mid(i, 1);
                if (xy.mid(i + 1, 2) != QLatin1String(":["))
                    break;
                const int ende = xy.indexOf(QLatin1Char(']'), i + 3);
                if (ende < 0)
                    break;
                if (schluessel == e) {
                    ersatz = xy.mid(i + 3, ende - i - 3);
                    break;
                }
                i = ende + 1;
            }
        } else if (s == QLatin1String("T")) {
            const double v = fuehrendeZahl(e);
            // Values above the int range become 0, which translation answers with "ERRFATAL:".
            const int nr = v > std::numeric_limits<int>::max() ? 0 : ganzeZahl(v);
            ++m_tiefe;
            ersatz = translation(nr, QString());
            --m_tiefe;
        } else {
            // Any other prefix is passed to the "Sprache.Id" reader together with the part after
            // the colon.
            ersatz = platform::IniDatei::lesen(SprachIdDatei(), s, e);
        }
        // The substitute is spliced in place of the whole bracket, including both brackets.
        text = text.left(a) + ersatz + text.mid(b + 1);
    }
}

// ---------------------------------------------------------------------------------------------
// Fonts

void Translation_Class::ChangeFont(QWidget& form)
{
    // Without an object name, the class name identifies the window in the log.
    const QString name = form.objectName().isEmpty()
                             ? QString::fromLatin1(form.metaObject()->className())
                             : form.objectName();
    log(QStringLiteral("Change Font in ") + name);
    log(QStringLiteral("Font:") + form.font().family() + QStringLiteral(", ") + m_neuFont);
    if (!m_neuFont.isEmpty()) {
        QFont f = form.font();
        f.setFamily(m_neuFont);
        form.setFont(f);
    }
    // The character set decides the code page of 8-bit texts; a symbol set decodes nothing.
    CodePageAnwenden(false);
    log(QStringLiteral("nachher Font:") + form.font().family() + QStringLiteral(", ") + m_neuFont);

    // Controls without a font of their own follow the window. Those designed in the old
    // standard font take the language's font; every other font stays, and symbol-font
    // controls (property "zeichensatz" = 2) are left alone.
    for (QWidget* w : form.findChildren<QWidget*>()) {
        if (w->property("zeichensatz").toInt() == kSymbolCharset)
            continue;
        if (m_neuFont.isEmpty() || !w->testAttribute(Qt::WA_SetFont))
            continue;
        if (w->font().family() == kDesignFont) {
            QFont f = w->font();
            f.setFamily(m_neuFont);
            w->setFont(f);
        }
    }
}

// ---------------------------------------------------------------------------------------------

Translation_Class& t_call()
{
    // Once created, the default instance lives for the whole process and is used again whenever no
    // instance is installed.
    if (g_installiert)
        return *g_installiert;
    static std::unique_ptr<Translation_Class> standard;
    if (!standard)
        standard = std::make_unique<Translation_Class>();
    return *standard;
}

void setTCall(Translation_Class* instanz)
{
    // No ownership is taken; the caller must keep the instance alive until nullptr is passed.
    g_installiert = instanz;
}
