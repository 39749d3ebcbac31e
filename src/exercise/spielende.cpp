/*
 * Holds the end of an exercise: a verdict table over quality, bars and points, the program's
 * services behind `SpielendeUmfeld`, and the `Spielende` window. `ShowEnde` sets the verdict in
 * `Urteil`, derives a film number from it, and loads that film's frames and tune, skipping what
 * `GeladenerFilm` or `GeladenesLied` already hold. It then either starts a fixed pause timer or
 * plays the tune and the frame script. Both paths end in `SpielendeSchliessen`, which hands a good
 * verdict to the certificate step and emits `geschlossen`.
 */
#include "exercise/spielende.h"

#include "core/apiclass.h"
#include "core/dienste.h"
#include "core/pfade.h"
#include "core/platzierung.h"
#include "core/programmmodus.h"
#include "core/protokoll.h"
#include "exercise/spielfeldschnittstellen.h"
#include "exercise/urkundeschnittstelle.h"
#include "localisation/translation_class.h"
#include "platform/paths.h"
#include "platform/units.h"
#include "platform/vb.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include <chrono>

namespace spielende {

// Rows are tried in order and the first that holds wins. Example: q=40, r=8, p=120 passes the
// abort and error rows (r+q=48>32) and r>5, but r is not above 9, so it gives verdict 4. With r=10
// and q=60, r+q=70>65 gives verdict 5.
Urteilszeile urteilFinden(int q, int r, int p)
{
    if (p < 50 || r < 2)
        return {0, 30109, 0, "Qualität Abbruch"};
    if (r + q <= 32)
        return {1, 30111, 40019, "Qualität Zu viele Fehler"};
    if (r <= 5)
        return {2, 32504, 42501, "Qualität zu wenig runden"};
    if (r > 9 && r + q > 65)
        return {5, 30112, 40011, "Qualität sehr gut"};
    return {4, 32504, 40011, "Qualität ganz gut so"};
}

// Verdict 0 (abort) and any unlisted value get film 5; verdict 3 is never produced by
// `urteilFinden`.
int filmNummer(int urteil)
{
    switch (urteil) {
    case 1:
        return 4;
    case 2:
        return 6;
    case 4:
        return 8;
    case 5:
        return 7;
    default:
        return 5;
    }
}

} // namespace spielende

// --- the program's own services -------------------------------------------------------------------

QString KernSpielendeUmfeld::datenOrdner()
{
    // An empty `ProgrammPfad` falls back to the platform's program folder.
    const QString programm = ProgrammPfad.isEmpty() ? platform::programFolder() : ProgrammPfad;
    QString ordner = platform::resolveCi(programm, QStringLiteral("Daten"));
    if (!ordner.endsWith(QLatin1Char('/')))
        ordner += QLatin1Char('/');
    return ordner;
}

int KernSpielendeUmfeld::filmeZeigen()
{
    return platform::vbInt(platform::val(ApiDienst().IniLesen(QString(), QStringLiteral("ProgrammParameter"),
                                                              QStringLiteral("FilmeZeigen"))));
}

int KernSpielendeUmfeld::generalParameter(const QString& schluessel)
{
    return ApiDienst().FindValParameter(schluessel);
}

int KernSpielendeUmfeld::programmModus()
{
    return ProgrammModus;
}

int64_t KernSpielendeUmfeld::jetztMs()
{
    // The steady clock never jumps with changes to the wall clock, so frame timing stays even.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void KernSpielendeUmfeld::protokoll(const QString& text, int wichtigkeit)
{
    ProtokollSchreiben(text, wichtigkeit);
}

// --- window ---------------------------------------------------------------------------------------

namespace {
// All layout numbers in this file are twips and are converted here.
int px(int twips)
{
    return platform::twipsToPixels(twips);
}

QLabel* beschriftung(QWidget* eltern, const char* name, int links, int oben, int breite, int hoehe)
{
    auto* l = new QLabel(eltern);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(px(links), px(oben), px(breite), px(hoehe));
    return l;
}
} // namespace

// The player's clock lambda keeps a reference to umfeld, so umfeld must outlive the window.
Spielende::Spielende(SpielendeUmfeld& umfeld, SpielfeldMidi& midi, UrkundeDialog& urkunde, QWidget* parent)
    : QWidget(parent)
    , m_umfeld(umfeld)
    , m_midi(midi)
    , m_urkunde(&urkunde)
    , m_abspieler([&umfeld] { return umfeld.jetztMs(); })
{
    setObjectName(QStringLiteral("Spielende"));
    resize(px(7410), px(4530));
    t_call().ChangeFont(*this);

    m_label1 = beschriftung(this, "Label1", 120, 120, 2500, 600);
    QFont gross = m_label1->font();
    gross.setPointSize(24);
    m_label1->setFont(gross);
    m_label1->setStyleSheet(QStringLiteral("color: red;"));
    m_label4 = beschriftung(this, "Label4", 120, 720, 2500, 360);
    m_label4->setWordWrap(true);
    m_label2 = beschriftung(this, "Label2", 120, 1200, 1500, 300);
    m_label3 = beschriftung(this, "Label3", 120, 1560, 1500, 300);
    m_label5 = beschriftung(this, "Label5", 120, 1920, 1500, 300);
    m_zeittext = beschriftung(this, "zeittext", 1680, 1200, 900, 300);
    m_richtigetext = beschriftung(this, "richtigetext", 1680, 1560, 900, 300);
    m_falschtext = beschriftung(this, "falschtext", 1680, 1920, 900, 300);
    m_ergebnistext = beschriftung(this, "ergebnistext", 120, 3120, 7170, 540);
    QFont urteil = m_ergebnistext->font();
    urteil.setPointSize(18);
    urteil.setBold(true);
    m_ergebnistext->setFont(urteil);
    m_ergebnistext->setAlignment(Qt::AlignCenter);
    m_label6 = beschriftung(this, "Label6", 120, 3720, 7170, 600);
    m_label6->setAlignment(Qt::AlignCenter);
    m_label6->setWordWrap(true);
    // The film display is a label; this geometry is replaced by `FilmBildPlatzieren` once frames
    // are loaded.
    m_image1 = beschriftung(this, "Image1", 2700, 0, 4500, 3000);
    m_image1->setScaledContents(false);

    // A single-shot timer, so the pause closes the window exactly once.
    m_pause.setSingleShot(true);
    m_pause.setInterval(kPauseMs);
    connect(&m_pause, &QTimer::timeout, this, &Spielende::SpielendeSchliessen);

    m_bw = new QMenu(this);
    m_bw->setObjectName(QStringLiteral("bw"));

    SpielendeTexte();
}

Spielende::~Spielende() = default;

void Spielende::SpielendeTexte()
{
    auto& t = t_call();
    setWindowTitle(t.translation(20011));
    m_label2->setText(t.translation(32501));
    m_label3->setText(t.translation(32502));
    m_label5->setText(t.translation(32503));
    m_label1->setText(t.translation(30006));
    // The heading stays left of the film: a longer translation gets a smaller type, not cut off.
    QFont kopf = m_label1->font();
    kopf.setPointSize(24);
    // Example: a heading too wide at 24 points shrinks one point per step. It stops at 10 points
    // even when the text still does not fit.
    while (kopf.pointSize() > 10 && QFontMetrics(kopf).horizontalAdvance(m_label1->text()) > m_label1->width())
        kopf.setPointSize(kopf.pointSize() - 1);
    m_label1->setFont(kopf);
    m_label4->setText(t.translation(30010));
    m_bw->clear();
    m_bw->setTitle(t.translation(10029));
    // The menu holds just this one disabled entry.
    m_bw->addAction(t.translation(10029))->setEnabled(false);
}

void Spielende::showEvent(QShowEvent* ereignis)
{
    QWidget::showEvent(ereignis);
    zentrieren();
}

void Spielende::zentrieren()
{
    // As a child window of the main window its frame is centred in the main window's area.
    if (auto* rahmen = qobject_cast<QMdiSubWindow*>(parentWidget()))
        InFormZentrieren(rahmen->mdiArea(), rahmen);
    else if (parentWidget())
        InFormZentrieren(parentWidget(), this);
}

QString Spielende::datei(const QString& name) const
{
    return platform::resolveCi(m_umfeld.datenOrdner(), name);
}

void Spielende::UrteilFinden(int q, int r, int p)
{
    // The number boxes are filled before the verdict is known; an abort blanks them again further
    // down.
    m_zeittext->setText(QString::number(p));
    m_richtigetext->setText(QString::number(r));
    m_falschtext->setText(QString::number(q) + QLatin1Char('%'));
    log(QStringLiteral("Qualitäts Entscheidung"));
    log(QStringLiteral("Qualität Runden") + QString::number(r));
    log(QStringLiteral("Qualität Punkte") + QString::number(p));
    log(QStringLiteral("Qualität Qualität") + QString::number(r + q));

    const spielende::Urteilszeile z = spielende::urteilFinden(q, r, p);
    Urteil = z.urteil;
    auto& t = t_call();
    // Verdicts 2 and 4 both carry 32504, so the default covers them and any unknown number.
    switch (z.ergebnisText) {
    case 30109:
        m_ergebnistext->setText(t.translation(30109));
        break;
    case 30111:
        m_ergebnistext->setText(t.translation(30111));
        break;
    case 30112:
        m_ergebnistext->setText(t.translation(30112));
        break;
    default:
        m_ergebnistext->setText(t.translation(32504));
        break;
    }
    if (z.urteil == 0) {
        m_zeittext->setText(QStringLiteral(" "));
        m_richtigetext->setText(QStringLiteral(" "));
        m_falschtext->setText(QStringLiteral(" "));
    }
    switch (z.zeileText) {
    case 40019:
        m_label6->setText(t.translation(40019));
        break;
    case 42501:
        m_label6->setText(t.translation(42501));
        break;
    case 40011:
        m_label6->setText(t.translation(40011));
        break;
    default:
        // Only the abort row has text number 0, so its line is left empty.
        m_label6->clear();
        break;
    }
    log(QString::fromUtf8(z.log));
}

void Spielende::ShowEnde(int qualitaet, int runden, int punkte)
{
    // The verdict must come first: `filmNummer` reads `Urteil`, which `UrteilFinden` sets.
    UrteilFinden(qualitaet, runden, punkte);
    const int n = spielende::filmNummer(Urteil);
    FilmBilderLaden(n);
    LadeLied(n);
    // No window messages are run here: the caller is in the middle of ending the exercise, and
    // a queued close or tag must not run inside it. The window is drawn once control returns.
    show();
    zentrieren();
    // With films off, neither tune nor film plays; only the pause leads to the closing.
    if (m_umfeld.filmeZeigen() == 0) {
        // The pause runs on a timer; the closing follows it as it would follow a plain wait.
        m_pause.start();
        return;
    }
    // Uses the tempo of `m_lied` as it stands, which is the previous tune's when `LadeLied` found
    // no file.
    melodie(n, m_lied.LiedTempo);
    FilmDazu(n);
}

void Spielende::pauseVorbei()
{
    // Guarded so a test call after the timer has fired or stopped does not close the window a
    // second time.
    if (!m_pause.isActive())
        return;
    m_pause.stop();
    SpielendeSchliessen();
}

void Spielende::testmode()
{
    // The test film closes the window itself; a pause still running must not close it earlier.
    m_pause.stop();
    // Clearing the tune number forces `LadeLied(6)` to read the file again; the frame cache is
    // left as it is.
    GeladenesLied = 0;
    FilmBilderLaden(6);
    LadeLied(6);
    zentrieren();
    show();
    melodie(6, m_lied.LiedTempo);
    FilmDazu(6);
}

void Spielende::FilmBilderLaden(int n)
{
    // `GeladenerFilm` is set even when no frame file was found, so a repeated number is skipped.
    if (n == GeladenerFilm)
        return;
    // Frames are read from 1 up to the first missing file; slots past that point are not touched.
    for (int i = 1; i <= FilmSkript::kBilder; ++i) {
        const QString pfad = datei(QStringLiteral("Film %1 %2.bmp").arg(n).arg(i));
        if (!QFileInfo(pfad).isFile())
            break;
        QPixmap bild;
        if (!bild.load(pfad))
            log(QStringLiteral("Film Bild nicht lesbar: ") + pfad);
        // An unreadable file stores a null pixmap, which `bildZeigen` shows as a blank display.
        m_filmImg[size_t(i)] = bild;
    }
    FilmBildPlatzieren();
    GeladenerFilm = n;
}

void Spielende::FilmBildPlatzieren()
{
    const QPixmap& erstes = m_filmImg[1];
    const int breite = erstes.isNull() ? 4500 : platform::pixelsToTwips(erstes.width());
    const int hoehe = erstes.isNull() ? 3000 : platform::pixelsToTwips(erstes.height());
    // The display is centred on (4950, 1500) twips. Example: the default 4500 x 3000 gives left
    // 2700 and top 0, the constructor's geometry.
    m_image1->setGeometry(px(4950 - breite / 2), px(1500 - hoehe / 2), px(breite), px(hoehe));
}

void Spielende::LadeLied(int n)
{
    if (n == GeladenesLied)
        return;
    const QString pfad = datei(QStringLiteral("Lied %1.lid").arg(n));
    if (!QFileInfo(pfad).isFile())
        return;
    // `GeladenesLied` changes only on a successful load, so a failed load is tried again next
    // time.
    if (m_lied.laden(pfad))
        GeladenesLied = n;
}

void Spielende::melodie(int n, int tempo)
{
    // The tune plays only when the "GmSoundAn" setting is ticked (-1).
    if (m_umfeld.generalParameter(QStringLiteral("GmSoundAn")) != -1)
        return;
    log(QStringLiteral("Melodie start Nr.:") + QString::number(n));
    m_midi.Midiport_Auf();
    // The note queue is reset before the tune fills it, so no older notes play along.
    m_midi.Midi_Ton_Schlange_Reset();
    m_lied.schlange(m_midi, tempo);
    log(QStringLiteral("Melodie ende: ") + QString::number(n));
}

void Spielende::FilmSkriptLaden(const QString& name)
{
    const QString pfad = datei(name);
    if (!QFileInfo(pfad).isFile())
        return;
    log(QStringLiteral("Film laden start ") + name);
    int items = 0;
    m_skript.laden(pfad, &items);
    log(QStringLiteral("Film laden ende Zeilen:") + QString::number(items));
}

void Spielende::bildZeigen(int frame)
{
    // A frame number outside 0..`kBilder` falls back to the blank slot 0.
    m_gezeigt = (frame >= 0 && frame <= FilmSkript::kBilder) ? frame : 0;
    const QPixmap& bild = m_filmImg[size_t(m_gezeigt)];
    if (bild.isNull())
        m_image1->clear();
    else
        m_image1->setPixmap(bild);
}

void Spielende::FilmDazu(int n)
{
    log(QStringLiteral("Film dazu start: ") + QString::number(n));
    FilmSkriptLaden(QStringLiteral("Film %1.flm").arg(n));
    // The display starts blank until the player sends its first frame.
    bildZeigen(0);
    // The frames follow on a timer: the window and the main window stay responsive meanwhile.
    m_abspieler.abspielen(m_skript, [this](int frame) { bildZeigen(frame); },
                          [this] {
                              // When the script ends, the display is blanked and the window
                              // closes, just as after the pause.
                              bildZeigen(0);
                              SpielendeSchliessen();
                              log(QStringLiteral("Film dazu ende "));
                          });
}

void Spielende::SpielendeSchliessen()
{
    // Hidden first, so the certificate step runs with the end window already gone.
    hide();
    log(QStringLiteral("Spielende schließen"));
    // Only verdicts 4 and 5 count as a good player.
    if (Urteil == 4 || Urteil == 5) {
        log(QStringLiteral("Spielende schließen Spieler war gut"));
        if (m_umfeld.generalParameter(QStringLiteral("UrkundeNutzen")) == -1) {
            log(QStringLiteral("Spielende schließen Highscore ja"));
            // The MIDI port is closed around the certificate step and opened again afterwards.
            m_midi.Midiport_Zu();
            // Network stations get no certificate dialog.
            if (m_umfeld.programmModus() == 2)
                m_urkunde->AussehenProfi();
            m_midi.Midiport_Auf();
        }
    }
    log(QStringLiteral("Spielende schließen ende"));
    // Emitted on every closing, whatever the verdict.
    emit geschlossen();
}
