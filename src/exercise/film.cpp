/*
 * Parses a film script into steps, plays the steps against a millisecond clock and drives that
 * playback from a single-shot timer. FilmSkript::lesen turns script items into steps and closes
 * them with a Schluss step. FilmAblauf works on its own copy of the script, so repeat counters and
 * the pointer never touch the caller's script. FilmAbspieler asks FilmAblauf::weiter for every
 * step that is due, then sleeps until the next due time or the end of the running time, and calls
 * the finish callback once playback stops on its own.
 */
#include "exercise/film.h"

#include "platform/codepage.h"
#include "platform/vb.h"

#include <QFile>

#include <algorithm>
#include <chrono>

namespace {

// The leading number after the first occurrence of the letter (0 when absent).
int feldWert(const QString& item, QChar buchstabe)
{
    // indexOf is case-sensitive, so only the capital letter marks a field.
    const int p = item.indexOf(buchstabe);
    if (p < 0)
        return 0;
    return platform::roundHalfEven(platform::val(QStringView(item).mid(p + 1)));
}

} // namespace

int FilmSkript::lesen(const QString& text)
{
    const QStringList items = platform::readItems(text);
    // Room for the closing step after the items.
    const int n = std::min<int>(int(items.size()), kSchritte - 1);
    for (int i = 0; i < n; ++i) {
        const QString& item = items[i];
        const QString kopf = item.left(5);
        FilmSchrittDaten& s = Schritte[size_t(i)];
        if (kopf == QLatin1String("FILM:")) {
            s = {};
            s.Typ = FilmSchrittDaten::Bild;
            s.B = feldWert(item, QLatin1Char('B'));
            s.Z = feldWert(item, QLatin1Char('Z'));
        } else if (kopf == QLatin1String("GOTO:")) {
            s = {};
            s.Typ = FilmSchrittDaten::Sprung;
            s.Z = feldWert(item, QLatin1Char('Z'));
            s.R = feldWert(item, QLatin1Char('R'));
            s.Rest = s.R;
        } else if (kopf == QLatin1String("LANG:")) {
            s = {};
            s.Typ = FilmSchrittDaten::Laenge;
            s.Z = feldWert(item, QLatin1Char('Z'));
        } else if (kopf == QLatin1String("TEMP:")) {
            s = {};
            s.Typ = FilmSchrittDaten::Takt;
            s.Z = feldWert(item, QLatin1Char('Z'));
        }
        // Anything else: the step keeps what it held.
    }
    // Empty text gives n = 0, so step 0 becomes the closing step and the film shows only the blank
    // frame.
    Schritte[size_t(n)] = {};
    Schritte[size_t(n)].Typ = FilmSchrittDaten::Schluss;
    return n;
}

bool FilmSkript::laden(const QString& path, int* items)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const int n = lesen(platform::fromCodePage(f.readAll()));
    if (items)
        *items = n;
    return true;
}

int FilmSkript::laufzeitMs() const
{
    int ms = 5000;
    // The last LANG step wins: LANG Z=3000 followed by LANG Z=8000 gives 8000 ms.
    for (int i = 0; i < kGesehen && Schritte[size_t(i)].Typ != FilmSchrittDaten::Schluss; ++i)
        if (Schritte[size_t(i)].Typ == FilmSchrittDaten::Laenge)
            ms = Schritte[size_t(i)].Z;
    return std::max(ms, 0);
}

void FilmAblauf::start(const FilmSkript& skript, int64_t jetzt)
{
    m_skript = skript;
    // Repeat counters start full each time the film plays.
    for (auto& s : m_skript.Schritte)
        s.Rest = s.R;
    m_laeuft = true;
    m_zeiger = 0;
    m_bild = 0;
    m_schrittZeit = 0;
    // Setting the next time to now makes the first step due on the first call to weiter.
    m_naechste = jetzt;
    m_ende = jetzt + m_skript.laufzeitMs();
}

void FilmAblauf::schritt()
{
    auto gueltig = [](int i) { return i >= 0 && i < FilmSkript::kGesehen; };
    if (!gueltig(m_zeiger))
        return;
    FilmSchrittDaten* s = &m_skript.Schritte[size_t(m_zeiger)];
    if (s->Typ == FilmSchrittDaten::Sprung) {
        // A target outside the steps the player looks at is not followed.
        if (s->Rest > 0 && gueltig(s->Z)) {
            --s->Rest;
            m_zeiger = s->Z;
        } else {
            s->Rest = s->R;
            ++m_zeiger;
        }
        if (!gueltig(m_zeiger))
            return;
        // Only one jump is followed per call. The step at the target runs at once in the same
        // call.
        s = &m_skript.Schritte[size_t(m_zeiger)];
    }
    // The closing step holds the last frame until the running time is over.
    if (s->Typ == FilmSchrittDaten::Schluss)
        return;
    // B = 0 keeps the current frame, and larger numbers are capped at frame 15. Z = 0 keeps the
    // previous step's time.
    if (s->B > 0)
        m_bild = std::min(s->B, FilmSkript::kBilder);
    if (s->Z > 0)
        m_schrittZeit = s->Z;
    ++m_zeiger;
}

bool FilmAblauf::weiter(int64_t jetzt, const std::function<void(int)>& zeigen)
{
    if (!m_laeuft)
        return false;
    // Steps without a time of their own follow at once; a bounded number per wake-up, so a
    // script of such steps cannot hold the thread.
    for (int runde = 0; runde < 1000 && jetzt >= m_naechste; ++runde) {
        schritt();
        if (zeigen)
            zeigen(m_bild);
        // With a step time of 0, m_naechste does not move, so the loop keeps running until the
        // 1000-round bound or the end time stops it.
        m_naechste = std::min<int64_t>(m_naechste + m_schrittZeit, m_ende);
        if (m_naechste >= m_ende)
            break;
    }
    if (jetzt >= m_ende)
        m_laeuft = false;
    return m_laeuft;
}

FilmAbspieler::FilmAbspieler(Uhr uhr, QObject* parent)
    : QObject(parent)
    , m_uhr(std::move(uhr))
{
    if (!m_uhr) {
        m_uhr = [] {
            return int64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now().time_since_epoch())
                               .count());
        };
    }
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &FilmAbspieler::aufwachen);
}

void FilmAbspieler::abspielen(const FilmSkript& skript, std::function<void(int)> zeigen, std::function<void()> fertig)
{
    m_timer.stop();
    m_zeigen = std::move(zeigen);
    m_fertig = std::move(fertig);
    // Calling aufwachen at once shows the first frame without waiting for the timer.
    m_ablauf.start(skript, m_uhr());
    aufwachen();
}

void FilmAbspieler::anhalten()
{
    m_timer.stop();
    // A default FilmAblauf is not running, so a wake-up still pending does nothing and fertig is
    // not called.
    m_ablauf = FilmAblauf{};
}

void FilmAbspieler::aufwachen()
{
    if (!m_ablauf.laeuft())
        return;
    if (m_ablauf.weiter(m_uhr(), m_zeigen)) {
        planen();
        return;
    }
    m_timer.stop();
    // The callback is copied before the call, so it stays valid even if it starts another film and
    // replaces m_fertig.
    if (auto fertig = m_fertig)
        fertig();
}

void FilmAbspieler::planen()
{
    const int64_t jetzt = m_uhr();
    const int64_t faellig = std::min(m_ablauf.naechsteZeit(), m_ablauf.endZeit());
    // Still due after a bounded run of timeless steps: look again shortly.
    const int64_t warten = faellig > jetzt ? faellig - jetzt : 10;
    // The 60000 ms cap keeps the wait within int range. The next wake-up simply checks again.
    m_timer.start(int(std::min<int64_t>(warten, 60000)));
}
