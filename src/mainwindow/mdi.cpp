/*
 * Builds the main window: two rows of tool buttons, the named menus and the MDI area. It then ties
 * them to the enabling model, the command routing and the MIDI input. The constructor replaces
 * each missing child-window service with an object owned here. laden reads the settings, sets the
 * captions and the program mode, and shows the window. Child windows report through TopIst and
 * TopWar, which apply the enabling. closeEvent asks for permission, saves the settings and unloads
 * the children; after that m_beendet turns late reports and MIDI events into no-ops.
 */
#include "mainwindow/mdi.h"

#include "core/apiclass.h"
#include "core/dienste.h"
#include "core/eingabebox.h"
#include "core/kurzbox.h"
#include "core/pfade.h"
#include "core/programmmodus.h"
#include "core/protokoll.h"
#include "exercise/midiclaasausgabe.h"
#include "localisation/textkonstanten.h"
#include "localisation/translation_class.h"
#include "mainwindow/fenstermelder.h"
#include "mainwindow/mdibereich.h"
#include "mainwindow/platzhalternachbarn.h"
#include "mainwindow/spielfeldanbindung.h"
#include "mainwindow/uebungsfeldzugang.h"
#include "mainwindow/werkzeugleistenanbindung.h"
#include "platform/paths.h"
#include "platform/units.h"
#include "platform/vb.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// All layout constants in this file are twips; every geometry goes through px before it reaches
// Qt.
int px(int twips)
{
    return platform::twipsToPixels(twips);
}

void log(const QString& text)
{
    ProtokollSchreiben(text, 0);
}

// Menu captions show file names: a '&' would become an accelerator.
QString alsBeschriftung(const QString& text)
{
    // Example: 'Rock & Roll' becomes 'Rock && Roll', which Qt shows with a single '&'.
    // MdiParameterSichern reverses this before saving.
    QString s = text;
    return s.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Every mdiIni helper below reads or writes this section.
const QString kSektion = QStringLiteral("MdiParameter");

QString mdiIniLesen(const QString& schluessel)
{
    return ApiDienst().IniLesen(QString(), kSektion, schluessel);
}

int mdiIniLesenZahl(const QString& schluessel)
{
    // Window geometry and mode are stored as text; this reads them back as whole numbers.
    return platform::roundHalfEven(platform::val(mdiIniLesen(schluessel)));
}

void mdiIniSchreiben(const QString& schluessel, const QString& wert)
{
    ApiDienst().IniSchreiben(QString(), kSektion, schluessel, wert);
}

// Places of the buttons in twips: first row on picture1, second row on profi.
struct KnopfOrt {
    int index;
    int links;
};
// The entries are in screen order, not index order. With the second row and button 11, each index
// 0 to 23 appears exactly once, which freigabeAnwenden and MenueTexteSetzen rely on when they
// dereference m_knoepfe without checks.
constexpr KnopfOrt kErsteReihe[] = {{0, 0},     {1, 540},   {2, 1080},  {3, 1620},  {19, 2160},
                                    {22, 2670}, {23, 3210}, {21, 3750}, {5, 4590},  {6, 5130},
                                    {7, 5670},  {8, 6210},  {9, 6750},  {18, 7590}};
constexpr KnopfOrt kZweiteReihe[] = {{12, 0},    {10, 540},  {4, 1080},  {20, 1830}, {16, 2400},
                                     {15, 2970}, {17, 3720}, {13, 4290}, {14, 4860}};

// The side of a normal button; one toolbar row is kZeile high.
constexpr int kKnopf = 540;
constexpr int kZeile = 600;
constexpr int kBreiteEineZeile = 13950;   // wider than this: one row
constexpr int kProfiLinks = 8130;         // right edge of button 18
// The same minimum is used by aufbauen and by layoutRegel.
constexpr int kMinBreite = 8100;
constexpr int kMinHoehe = 7200;
constexpr quint32 kHintergrundFarbe = 0x002050A0;   // &HBBGGRR

// Gives spaced capitals: 'Ab' becomes 'A B ', trailing space included, so two results joined stay
// apart.
QString gesperrt(const QString& wort)
{
    QString s;
    for (QChar c : wort)
        s += c.toUpper() + QLatin1Char(' ');
    return s;
}

} // namespace

// The MIDI service falls back to the global MidiDienst. aufbauen must run before the replacements
// below, because their NachbarUmgebung takes m_bereich.
mdi::mdi(const Dienste& dienste, QWidget* parent)
    : QMainWindow(parent), m_dienste(dienste)
{
    setObjectName(QStringLiteral("mdi"));
    m_m2 = m_dienste.midi ? m_dienste.midi : &MidiDienst();
    aufbauen();

    const NachbarUmgebung umgebung{m_bereich, this};
    // Each missing service becomes an object held in a unique_ptr member, and m_dienste points
    // into it. The member has to outlive every use of that pointer.
    if (!m_dienste.netzkom)
        m_dienste.netzkom = (m_eigenesNetzKom = std::make_unique<PlatzhalterNetzKom>()).get();
    if (!m_dienste.takthersteller)
        m_dienste.takthersteller =
            (m_eigenerTakthersteller = std::make_unique<PlatzhalterTakthersteller>(umgebung)).get();
    if (!m_dienste.notenpreview)
        m_dienste.notenpreview = (m_eigeneNotenPreview = std::make_unique<PlatzhalterNotenPreview>(umgebung)).get();
    if (!m_dienste.einstellungen)
        m_dienste.einstellungen =
            (m_eigeneEinstellungen = std::make_unique<PlatzhalterFrmParam>(umgebung)).get();
    if (!m_dienste.drumeditor)
        m_dienste.drumeditor = (m_eigenerDrumEditor = std::make_unique<PlatzhalterDrumEditor>(umgebung)).get();
    if (!m_dienste.taktsortierer)
        m_dienste.taktsortierer =
            (m_eigenerTaktsortierer = std::make_unique<PlatzhalterTaktsortierer>(umgebung)).get();
    if (!m_dienste.highscore)
        m_dienste.highscore = (m_eigeneHighscore = std::make_unique<PlatzhalterHighscore>(umgebung, [this] {
                                   if (!m_beendet)
                                       m_m2->Midiport_Auf();
                               })).get();
    if (!m_dienste.uebungsfeld) {
        // The exercise field gets its services from this factory. The MIDI output is made on the
        // first call and kept for all later ones.
        m_spielform = std::make_unique<SpielformZugang>(m_bereich, [this] {
            if (!m_feldMidi)
                m_feldMidi = std::make_unique<MidiClaasAusgabe>(*m_m2);
            Spielfeld::Dienste d;
            d.hauptfenster = &spielfeldAnbindung();
            d.uhr = m_dienste.feldUhr;
            d.midi = m_feldMidi.get();
            return d;
        }, m_dienste.beschreibungsBox);
        m_dienste.uebungsfeld = m_spielform.get();
    }
    // befehl asks this route first and uses its own switch only when the route declines an index.
    m_werkzeug = std::make_unique<Werkzeugleistenanbindung>(*this);
    setBefehlsweg([this](int index) { return m_werkzeug->befehlsweg(index); });
}

mdi::~mdi()
{
    // Children go first, while this window is whole; their last reports are ignored.
    m_beendet = true;
    for (FensterMelder* m : findChildren<FensterMelder*>())
        m->trennen();
    if (m_m2)
        disconnect(m_m2, nullptr, this, nullptr);
    // A sub-window may take another one with it (the exercise field its end window).
    if (m_bereich) {
        // The pointers are collected first: deleting one sub-window may take another from the list
        // with it. Its QPointer then reads null, and delete on null does nothing.
        QList<QPointer<QMdiSubWindow>> fenster;
        for (QMdiSubWindow* f : m_bereich->subWindowList())
            fenster << f;
        for (const QPointer<QMdiSubWindow>& f : fenster)
            delete f.data();
    }
}

// --- construction ---------------------------------------------------------------------------------

void mdi::aufbauen()
{
    // picture1 starts two rows high; layoutRegel folds it to one row on wide windows.
    auto* mitte = new QWidget(this);
    auto* spalte = new QVBoxLayout(mitte);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);

    m_picture1 = new QWidget(mitte);
    m_picture1->setObjectName(QStringLiteral("picture1"));
    m_picture1->setFixedHeight(px(2 * kZeile));
    spalte->addWidget(m_picture1);

    m_bereich = new MdiBereich(mitte);
    m_bereich->setObjectName(QStringLiteral("MdiBereich"));
    m_bereich->setHintergrund(platform::bgrToColor(kHintergrundFarbe), QPixmap());
    spalte->addWidget(m_bereich, 1);
    setCentralWidget(mitte);

    symbolleisteAufbauen();
    menuesAufbauen();
    // The model takes m_tags, so the menus must be built before it.
    m_freigabe = std::make_unique<Freigabemodell>(
        m_tags,
        [](const QString& sektion, const QString& schluessel) {
            return static_cast<int>(ApiDienst().IniLesenVal(QString(), sektion, schluessel));
        },
        [](int nummer) { return t_call().translation(nummer); });

    setMinimumSize(px(kMinBreite), px(kMinHoehe));
}

void mdi::symbolleisteAufbauen()
{
    m_profi = new QWidget(m_picture1);
    m_profi->setObjectName(QStringLiteral("profi"));
    // profi starts as the second row, with its top at kZeile; layoutRegel moves it beside the
    // first row when the window is wide enough.
    m_profi->setGeometry(0, px(kZeile), px(13695), px(585));

    // Icons come from Symbole/KnopfNN.png with the index padded to two digits (button 8 reads
    // Knopf08.png), found in any letter case. A missing file leaves the button without an icon.
    const QString symbole = platform::resolveCi(platform::shippedDataFolder(), QStringLiteral("Symbole"));
    auto knopf = [&](int index, QWidget* box, int links, int oben) {
        auto* b = new QToolButton(box);
        b->setObjectName(QStringLiteral("ToolButton(%1)").arg(index));
        b->setAutoRaise(false);
        b->setFocusPolicy(Qt::NoFocus);
        // Button 8 is 480 twips square and sits 30 twips lower than the other buttons.
        const bool klein = index == 8;
        const int seite = px(klein ? 480 : kKnopf);
        b->setGeometry(px(links), px(oben + (klein ? 30 : 0)), seite, seite);
        b->setIconSize(QSize(seite - 8, seite - 8));
        const QString datei = platform::resolveCi(symbole, QStringLiteral("Knopf%1.png").arg(index, 2, 10, QLatin1Char('0')));
        if (QFileInfo(datei).isFile())
            b->setIcon(QIcon(datei));
        // Only 8 and 9 latch; knopfGeklickt relies on this so it does not flip them twice.
        if (index == 8 || index == 9)
            b->setCheckable(true);
        connect(b, &QToolButton::clicked, this, [this, index] { knopfGeklickt(index); });
        m_knoepfe[static_cast<size_t>(index)] = b;
    };
    for (const KnopfOrt& k : kErsteReihe)
        knopf(k.index, m_picture1, k.links, 0);
    for (const KnopfOrt& k : kZweiteReihe)
        knopf(k.index, m_profi, k.links, 0);
    // Button 11 lies below both rows and is never seen.
    knopf(11, m_picture1, 3240, 1530);

    auto linie = [](QWidget* box, const QString& name, QFrame::Shape form, const QRect& ort) {
        auto* l = new QFrame(box);
        l->setObjectName(name);
        l->setFrameShape(form);
        l->setFrameShadow(QFrame::Sunken);
        l->setGeometry(ort);
    };
    // The vertical separators sit 4 pixels right of their twip place, and each is one button high
    // less 4 pixels.
    linie(m_picture1, QStringLiteral("Image1(0)"), QFrame::VLine, QRect(px(4470) + 4, 2, 4, px(kKnopf) - 4));
    linie(m_picture1, QStringLiteral("Image1(1)"), QFrame::VLine, QRect(px(7380) + 4, 2, 4, px(kKnopf) - 4));
    linie(m_profi, QStringLiteral("Image1(2)"), QFrame::VLine, QRect(px(1680) + 4, 2, 4, px(kKnopf) - 4));
    linie(m_profi, QStringLiteral("Image1(3)"), QFrame::VLine, QRect(px(3600) + 4, 2, 4, px(kKnopf) - 4));
    linie(m_picture1, QStringLiteral("Image2"), QFrame::HLine, QRect(0, px(570) - 1, 4000, 3));

    m_filesAufA = new QListWidget(m_picture1);
    m_filesAufA->setObjectName(QStringLiteral("FilesAufA"));
    m_filesAufA->setGeometry(0, px(1770), px(2000), px(1000));
    m_filesAufA->hide();
}

// Every menu and entry is stored by name. Only those with a Tag also join m_tagMenues and m_tags,
// both in the same order, so index m in the enabling model is index m in m_tagMenues.
void mdi::merken(QAction* aktion, const QString& name, const QString& tag)
{
    aktion->setObjectName(name);
    if (!tag.isEmpty()) {
        aktion->setProperty("Tag", tag);
        m_tagMenues.push_back(aktion);
        m_tags << tag;
    }
    m_menues.insert(name, aktion);
    m_menueReihenfolge << name;
}

QAction* mdi::eintrag(QMenu* menu, const QString& name, const QString& tag, const QKeySequence& kurz)
{
    // Captions stay empty here; MenueTexteSetzen fills them later.
    QAction* a = menu->addAction(QString());
    if (!kurz.isEmpty())
        a->setShortcut(kurz);
    merken(a, name, tag);
    // 'ende' closes through SchliessenBefehl; every other entry is passed on by name as
    // menueBefehl.
    connect(a, &QAction::triggered, this, [this, name] {
        if (name == QLatin1String("ende"))
            SchliessenBefehl();
        else
            emit menueBefehl(name);
    });
    return a;
}

QMenu* mdi::untermenue(QMenu* oben, const QString& name, const QString& tag)
{
    // Top-level menus go on the menu bar; it is their QAction that is stored and tagged.
    QMenu* m = oben ? oben->addMenu(QString()) : menuBar()->addMenu(QString());
    m->setObjectName(name);
    merken(m->menuAction(), name, tag);
    return m;
}

void mdi::menuesAufbauen()
{
    // Builds Ctrl plus a letter by offsetting from Key_A, e.g. strg('W') gives Ctrl+W; only
    // capital letters give a letter key.
    const auto strg = [](char c) { return QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_A + (c - 'A'))); };

    // Tags '100' to '180' mark what the enabling lists switch. For example, list item 02 enables
    // Tag '102', wechselspiel.
    QMenu* datei = untermenue(nullptr, QStringLiteral("datei"), QStringLiteral("100"));
    eintrag(datei, QStringLiteral("wechselspiel"), QStringLiteral("102"), strg('W'));
    eintrag(datei, QStringLiteral("laden"), QStringLiteral("103"), strg('L'));
    eintrag(datei, QStringLiteral("lehrles"));
    eintrag(datei, QStringLiteral("Sichernohne"), QStringLiteral("104"));
    eintrag(datei, QStringLiteral("Sichern"), QStringLiteral("105"));
    eintrag(datei, QStringLiteral("lehrmach"));
    datei->addSeparator();
    // The four library entries get Tags 106 to 109.
    for (int i = 0; i < 4; ++i)
        eintrag(datei, QStringLiteral("bibo(%1)").arg(i), QString::number(106 + i));
    eintrag(datei, QStringLiteral("lehrerspiel"), QStringLiteral("110"));
    datei->addSeparator();
    eintrag(datei, QStringLiteral("ende"), QStringLiteral("111"));

    QMenu* start = untermenue(nullptr, QStringLiteral("start"), QStringLiteral("120"));
    eintrag(start, QStringLiteral("quiz"), QString(), strg('Q'));
    eintrag(start, QStringLiteral("train"), QString(), strg('T'));
    eintrag(start, QStringLiteral("drummer"));
    QMenu* dynamik = untermenue(start, QStringLiteral("dynamik"));
    eintrag(dynamik, QStringLiteral("anzeigeVelo"));
    eintrag(dynamik, QStringLiteral("pruefung"));
    eintrag(dynamik, QStringLiteral("hoehle"));
    start->addSeparator();
    eintrag(start, QStringLiteral("abfragen"), QString(), strg('G'));
    QMenu* sp112 = untermenue(start, QStringLiteral("sp112"));
    eintrag(sp112, QStringLiteral("bib1"));
    for (int n = 1; n <= 10; ++n)
        eintrag(sp112, QStringLiteral("s1(%1)").arg(n));
    QMenu* s1320 = untermenue(start, QStringLiteral("s1320"));
    eintrag(s1320, QStringLiteral("bib2"));
    for (int n = 11; n <= 20; ++n)
        eintrag(s1320, QStringLiteral("s11(%1)").arg(n));
    QMenu* automatik = untermenue(start, QStringLiteral("automatik"));
    eintrag(automatik, QStringLiteral("whd"));
    eintrag(automatik, QStringLiteral("fehler"));
    eintrag(automatik, QStringLiteral("Neu1Takt"));
    eintrag(automatik, QStringLiteral("Neu5Takt"));
    start->addSeparator();

    QMenu* info = untermenue(nullptr, QStringLiteral("info"), QStringLiteral("140"));
    eintrag(info, QStringLiteral("hilfe"), QString(), QKeySequence(Qt::Key_F1));
    eintrag(info, QStringLiteral("autoren"));
    eintrag(info, QStringLiteral("highscore"), QString(), strg('H'));
    QMenu* popo = untermenue(info, QStringLiteral("popo"));
    eintrag(popo, QStringLiteral("listhigh"));
    eintrag(popo, QStringLiteral("listein"));
    eintrag(popo, QStringLiteral("listalle"));
    eintrag(popo, QStringLiteral("listspiel"));
    popo->addSeparator();
    eintrag(popo, QStringLiteral("drucken"))->setCheckable(true);
    eintrag(popo, QStringLiteral("diskette"))->setCheckable(true);
    eintrag(info, QStringLiteral("woche"));
    eintrag(info, QStringLiteral("arbeit"));

    QMenu* optionen = untermenue(nullptr, QStringLiteral("optionen"), QStringLiteral("160"));
    QMenu* spielein = untermenue(optionen, QStringLiteral("spielein"));
    eintrag(spielein, QStringLiteral("sonst"));
    eintrag(spielein, QStringLiteral("arriange"));
    eintrag(spielein, QStringLiteral("SpielListe"));
    QMenu* progpara = untermenue(optionen, QStringLiteral("progpara"));
    eintrag(progpara, QStringLiteral("param_anders"));
    eintrag(progpara, QStringLiteral("weise"));
    eintrag(progpara, QStringLiteral("pass"));
    QMenu* intjik = untermenue(optionen, QStringLiteral("intjik"));
    eintrag(intjik, QStringLiteral("internet_home"));
    eintrag(intjik, QStringLiteral("internet_update"));
    eintrag(intjik, QStringLiteral("internet_hot"));
    eintrag(intjik, QStringLiteral("hilfinternet"));
    QMenu* manipu = untermenue(optionen, QStringLiteral("manipu"));
    eintrag(manipu, QStringLiteral("manilehr"));
    eintrag(manipu, QStringLiteral("manischul"));
    eintrag(manipu, QStringLiteral("Monitor"));
    eintrag(manipu, QStringLiteral("urkwahl"));
    eintrag(manipu, QStringLiteral("urkmdi"));
    eintrag(manipu, QStringLiteral("TranslationCall"));
    eintrag(manipu, QStringLiteral("DrumMenue"));
    eintrag(optionen, QStringLiteral("urkdruck"));
    eintrag(optionen, QStringLiteral("pause"), QString(), strg('M'));
    eintrag(optionen, QStringLiteral("test"));

    QMenu* ml = untermenue(nullptr, QStringLiteral("ml"), QStringLiteral("180"));
    eintrag(ml, QStringLiteral("cloose"), QString(), strg('X'));
    eintrag(ml, QStringLiteral("oopen"), QString(), strg('O'));

    // Design-time captions that no text replaces.
    menue(QStringLiteral("intjik"))->setText(QStringLiteral("Internet"));
    menue(QStringLiteral("Monitor"))->setText(QStringLiteral("Netzwerk-Monitor"));
    menue(QStringLiteral("urkmdi"))->setText(QStringLiteral("Urkunde ändern"));
    menue(QStringLiteral("TranslationCall"))->setText(QStringLiteral("*Translation"));
    menue(QStringLiteral("test"))->setText(QStringLiteral("test"));

    // Disabled and hidden at design time.
    for (const char* name : {"lehrles", "Sichernohne", "Sichern", "highscore", "listhigh", "listein", "listalle",
                             "listspiel", "diskette", "woche", "arbeit", "pass", "manilehr", "manischul",
                             "urkwahl", "urkmdi", "urkdruck", "test", "oopen"})
        menue(QString::fromLatin1(name))->setEnabled(false);
    // Each name here must match one built above: menue returns nullptr for an unknown name, and
    // that would be dereferenced. Every SchaltaufVersion shows hilfinternet again.
    for (const char* name : {"listspiel", "arbeit", "test", "hilfinternet"})
        menue(QString::fromLatin1(name))->setVisible(false);
}

// laden calls this after the translation is available. Every caption goes through alsBeschriftung,
// so a '&' in a text is shown as it is.
void mdi::MenueTexteSetzen()
{
    auto& tc = t_call();
    // Captions from text numbers looked up now.
    const std::pair<const char*, QString> texte[] = {
        {"wechselspiel", tc.translation(10065)},
        {"lehrles", tc.translation(10036)},
        {"Sichern", tc.translation(10066)},
        {"lehrerspiel", tc.translation(10036)},
        {"quiz", tc.translation(12500)},
        {"train", tc.translation(12501)},
        {"drummer", tc.translation(12512)},
        {"dynamik", tc.translation(12517)},
        {"anzeigeVelo", tc.translation(12518)},
        {"pruefung", tc.translation(12520)},
        {"hoehle", tc.translation(12519)},
        {"automatik", tc.translation(12521)},
        {"whd", tc.translation(12509)},
        {"fehler", tc.translation(12510)},
        {"Neu1Takt", tc.translation(12515)},
        {"Neu5Takt", tc.translation(12516)},
        {"drucken", tc.translation(10068)},
        {"arbeit", tc.translation(10068)},
        {"sonst", tc.translation(12504)},
        {"arriange", tc.translation(12522)},
        {"SpielListe", tc.translation(12511)},
        {"weise", tc.translation(30212)},
        {"DrumMenue", tc.translation(12512)},
    };
    for (const auto& [name, text] : texte)
        menue(QString::fromLatin1(name))->setText(alsBeschriftung(text));

    // Captions from the text constants filled at start-up.
    const std::pair<const char*, const QString*> konstanten[] = {
        {"datei", &Text10039},    {"Sichernohne", &Text10010}, {"lehrmach", &Text10037}, {"ende", &Text10006},
        {"start", &Text10001},    {"abfragen", &Text10043},    {"info", &Text10042},     {"hilfe", &Text10015},
        {"autoren", &Text10016},  {"highscore", &Text10017},   {"popo", &Text10018},     {"listhigh", &Text10017},
        {"listein", &Text10019},  {"listalle", &Text10020},    {"listspiel", &Text10007}, {"diskette", &Text10046},
        {"woche", &Text10055},    {"optionen", &Text10003},    {"spielein", &Text10007}, {"progpara", &Text10011},
        {"param_anders", &Text10012}, {"pass", &Text10014},    {"internet_hot", &Text10053},
        {"hilfinternet", &Text10054}, {"manipu", &Text10022},  {"manilehr", &Text10025}, {"manischul", &Text10026},
        {"urkwahl", &Text10056},  {"urkdruck", &Text10023},    {"pause", &Text10005},    {"ml", &Text10057},
        {"cloose", &Text30094},   {"oopen", &Text30096},
    };
    // The table holds pointers, so it reads the values the Text constants have at this call.
    for (const auto& [name, text] : konstanten)
        menue(QString::fromLatin1(name))->setText(alsBeschriftung(*text));

    // The load menu has no text of its own: it shows the word for opening.
    menue(QStringLiteral("laden"))->setText(alsBeschriftung(tc.translation(30096)));
    // Example: if text 10067 were 'Spiele', the two submenus would read 'Spiele 1-10' and 'Spiele
    // 11-20'.
    menue(QStringLiteral("sp112"))->setText(alsBeschriftung(tc.translation(10067) + QStringLiteral(" 1-10")));
    menue(QStringLiteral("s1320"))->setText(alsBeschriftung(tc.translation(10067) + QStringLiteral(" 11-20")));

    // The web entry of the language's address file.
    const QString sprachId = platform::resolveCi(ProgrammPfad, QStringLiteral("Sprache.Id"));
    // The value Short from section Internet of Sprache.Id in the program folder is added after ':
    // ' to both entries.
    const QString kurz = ApiDienst().IniLesen(sprachId, QStringLiteral("Internet"), QStringLiteral("Short"));
    menue(QStringLiteral("internet_home"))->setText(alsBeschriftung(Text10048 + QStringLiteral(": ") + kurz));
    menue(QStringLiteral("internet_update"))
        ->setText(alsBeschriftung(tc.translation(10049) + QStringLiteral(": ") + kurz));

    const std::pair<int, QString> tipps[] = {
        {1, tc.translation(12500)},
        {2, tc.translation(12501)},
        {3, tc.translation(12512)},
        {5, tc.translation(10001)},
        {6, tc.translation(32521)},
        {7, tc.translation(32522)},
        {8, tc.translation(32523)},
        {9, tc.translation(32623)},
        {12, tc.translation(30191)},
        {13, tc.translation(80009)},
        {14, tc.translation(80010)},
        {15, tc.translation(82509)},
        {16, tc.translation(82510)},
        {17, tc.translation(80013)},
        {18, tc.translation(80007)},
        {19, tc.translation(80006)},
        {20, tc.translation(82503)},
    };
    // Buttons 0, 4, 10, 11 and 21 to 23 get no tooltip here; the enabling model may still give
    // them one through 'Translate <n>'.
    for (const auto& [knopf, text] : tipps)
        m_knoepfe[static_cast<size_t>(knopf)]->setToolTip(text);
}

// --- loading -----------------------------------------------------------------------------------------

void mdi::laden()
{
    log(QStringLiteral("mdi form load start"));
    // Network messages are passed on as NetzkomI_an until m_beendet is set.
    m_dienste.netzkom->binden([this](const QString& typ, const QString& nachricht) {
        if (!m_beendet)
            emit NetzkomI_an(typ, nachricht);
    });

    // hinter.gif is tried first, and hinter.bmp only when there is no gif. An unreadable file is
    // logged and leaves an empty pixmap, so only the colour shows.
    QString bild = platform::resolveCi(ProgrammPfad, QStringLiteral("Daten/hinter.gif"));
    if (!QFileInfo(bild).isFile())
        bild = platform::resolveCi(ProgrammPfad, QStringLiteral("Daten/hinter.bmp"));
    QPixmap hinter;
    if (QFileInfo(bild).isFile() && !hinter.load(bild))
        log(QStringLiteral("mdi hintergrund nicht lesbar: ") + bild);
    m_bereich->setHintergrund(platform::bgrToColor(kHintergrundFarbe), hinter);

    // UniqueConnection keeps a second laden from connecting the MIDI signals twice.
    connect(m_m2, &MidiClaas::MidiInEvent, this, &mdi::m2_MidiInEvent, Qt::UniqueConnection);
    connect(m_m2, &MidiClaas::Taktende, this, &mdi::m2_Taktende, Qt::UniqueConnection);

    log(QStringLiteral("mdi form load translation"));
    MenueTexteSetzen();

    log(QStringLiteral("mdi form load start"));
    // Mode 9 enables all menus and buttons; the real program mode is switched to afterwards by the
    // code that shows this window.
    SchaltaufVersion(9);

    log(QStringLiteral("mdi form load parameter"));
    ParameterHolen();
    QCoreApplication::processEvents();

    log(QStringLiteral("mdi form load show"));
    show();
    // The title is the spaced capital letters of 'Kormelando' and of the app name, then ' V' and
    // the version.
    setWindowTitle(gesperrt(QStringLiteral("Kormelando")) + gesperrt(platform::appName()) + QStringLiteral(" V")
                   + ApiDienst().Version());
    QCoreApplication::processEvents();
    log(QStringLiteral("mdi form load nach show"));

    log(QStringLiteral("mdi form load bibo"));
    BiboAktuell();

    log(QStringLiteral("mdi form load window"));
    // The level is set only from the normal state; a minimized or maximized start skips it.
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        setAktSpielStufe(1);

    log(QStringLiteral("mdi form load fernsteuer"));
    log(QStringLiteral("mdi form load mausfern"));
    menue(QStringLiteral("drucken"))->setChecked(true);
    log(QStringLiteral("mdi form load ende"));
}

// A missing Spielepfad falls back to 'Spiele' in the program folder. A trailing '/' is added, so
// Spieleordner can take a bare file name: '/data/Spiele' becomes '/data/Spiele/'.
void mdi::ParameterHolen()
{
    const int links = mdiIniLesenZahl(QStringLiteral("FensterLeft"));
    const int oben = mdiIniLesenZahl(QStringLiteral("FensterTop"));
    const int breite = mdiIniLesenZahl(QStringLiteral("FensterWidth"));
    const int hoehe = mdiIniLesenZahl(QStringLiteral("FensterHeight"));

    QString pfad = mdiIniLesen(QStringLiteral("Spielepfad"));
    if (pfad.isEmpty())
        pfad = platform::resolveCi(ProgrammPfad, QStringLiteral("Spiele"));
    pfad = platform::toSlashes(pfad);
    if (!pfad.endsWith(QLatin1Char('/')))
        pfad += QLatin1Char('/');
    Spieleordner = pfad;

    // Geometry is stored in twips. WindowState 1 minimizes, 2 maximizes, and any other value gives
    // the normal state.
    move(px(links), px(oben));
    resize(px(breite), px(hoehe));
    switch (mdiIniLesenZahl(QStringLiteral("WindowState"))) {
    case 1: setWindowState(Qt::WindowMinimized); break;
    case 2: setWindowState(Qt::WindowMaximized); break;
    default: setWindowState(Qt::WindowNoState); break;
    }
    for (int i = 0; i < 4; ++i)
        menue(QStringLiteral("bibo(%1)").arg(i))
            ->setText(alsBeschriftung(mdiIniLesen(QStringLiteral("Bibo%1").arg(i))));
    // The selection setters write the same keys back, tell the composer and renew the library
    // menus, all for the stored values.
    setAktSpielListe(mdiIniLesen(QStringLiteral("AktSpielListe")));
    setAktSpielDatei(mdiIniLesen(QStringLiteral("AktSpielDatei")));
    // Outside the program start this also shows the mode's short notice.
    SpielmodusSetzen(mdiIniLesenZahl(QStringLiteral("Spielmode")));
}

void mdi::MdiParameterSichern()
{
    const Qt::WindowStates zustand = windowState();
    const int stand = zustand.testFlag(Qt::WindowMinimized) ? 0 : zustand.testFlag(Qt::WindowMaximized) ? 2 : 0;
    mdiIniSchreiben(QStringLiteral("WindowState"), QString::number(stand));
    // Geometry is saved only from the normal state, so after a maximized close the file keeps the
    // last normal size and place.
    if (!(zustand & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
        mdiIniSchreiben(QStringLiteral("FensterLeft"), QString::number(platform::pixelsToTwips(x())));
        mdiIniSchreiben(QStringLiteral("FensterTop"), QString::number(platform::pixelsToTwips(y())));
        mdiIniSchreiben(QStringLiteral("FensterWidth"), QString::number(platform::pixelsToTwips(width())));
        mdiIniSchreiben(QStringLiteral("FensterHeight"), QString::number(platform::pixelsToTwips(height())));
    }
    for (int i = 0; i < 4; ++i) {
        QString text = menue(QStringLiteral("bibo(%1)").arg(i))->text();
        // '&&' becomes '&' again so the file holds the name as typed; ParameterHolen doubles it
        // again.
        mdiIniSchreiben(QStringLiteral("Bibo%1").arg(i), text.replace(QStringLiteral("&&"), QStringLiteral("&")));
    }
    mdiIniSchreiben(QStringLiteral("Spielmode"), QString::number(m_spielmodus));
}

// --- current selection --------------------------------------------------------------------------------

// The selection and its side effects live with the start commands (aktuelleauswahl.h).
QString mdi::AktSpielListe() const
{
    // Before m_werkzeug exists (while the constructor runs) the getters return empty names and
    // level 1. The setters below expect it to exist.
    return m_werkzeug ? m_werkzeug->auswahl().AktSpielListe() : QString();
}

QString mdi::AktSpielDatei() const
{
    return m_werkzeug ? m_werkzeug->auswahl().AktSpielDatei() : QString();
}

int mdi::AktSpielStufe() const
{
    return m_werkzeug ? m_werkzeug->auswahl().AktSpielStufe() : 1;
}

void mdi::setAktSpielListe(const QString& name)
{
    m_werkzeug->auswahl().setAktSpielListe(name);
}

void mdi::setAktSpielDatei(const QString& name)
{
    m_werkzeug->auswahl().setAktSpielDatei(name);
}

void mdi::setAktSpielStufe(int stufe)
{
    m_werkzeug->auswahl().setAktSpielStufe(stufe);
}

void mdi::JetztWirklichLaden(const QString& name)
{
    m_werkzeug->start().JetztWirklichLaden(name);
}

void mdi::Load_Click()
{
    m_werkzeug->router().Load_Click();
}

// Each automatic entry is enabled only when its file is in Spieleordner, in any letter case; an
// empty Spieleordner disables all four.
void mdi::BiboAktuell()
{
    log(QStringLiteral("bibo aktuell start"));
    menue(QStringLiteral("abfragen"))->setText(alsBeschriftung(AktSpielDatei()));
    // bib1 and bib2 both show text 10031 followed by the collection name.
    const QString kopf = alsBeschriftung(t_call().translation(10031) + AktSpielListe());
    menue(QStringLiteral("bib1"))->setText(kopf);
    menue(QStringLiteral("bib2"))->setText(kopf);
    log(QStringLiteral("bibo aktuell ende"));
    const std::pair<const char*, const char*> automatik[] = {
        {"whd", "repeat.vl1"}, {"fehler", "error.vl1"}, {"Neu1Takt", "neuertakt.vl1"}, {"Neu5Takt", "LetzteTakte.vl1"}};
    for (const auto& [name, datei] : automatik)
        menue(QString::fromLatin1(name))
            ->setEnabled(!Spieleordner.isEmpty()
                         && QFileInfo(platform::resolveCi(Spieleordner, QString::fromLatin1(datei))).isFile());
}

// During the program start the notice is skipped, so a stored mode loads silently. Modes other
// than 2 and 3 show no notice.
void mdi::SpielmodusSetzen(int modus)
{
    m_spielmodus = modus;
    if (!ProgrammStart) {
        if (modus == 3)
            Kurzbox().start(t_call().translation(52500), t_call().translation(52501), 9, 3);
        else if (modus == 2)
            Kurzbox().start(t_call().translation(52502), t_call().translation(52503), 10, 3);
    }
    QCoreApplication::processEvents();
}

// --- program mode ---------------------------------------------------------------------------------

QString mdi::kopfzeile(int modus) const
{
    auto& tc = t_call();
    // Modes 3 and 4 each have their own station text; every other mode uses 30216.
    const QString station = modus == 3 ? tc.translation(30218) : modus == 4 ? tc.translation(30217) : tc.translation(30216);
    return QStringLiteral("Kormelando ") + platform::appName() + QLatin1Char(' ') + station
           + QLatin1Char(' ') + ApiDienst().Version();
}

// Overrides the enabling model: everything stays enabled until the next TopIst.
void mdi::alleFreigeben()
{
    for (QAction* a : std::as_const(m_menues))
        a->setEnabled(true);
    for (QToolButton* b : m_knoepfe)
        b->setEnabled(true);
    m_picture1->setEnabled(true);
}

// Modes 2 and 4 open up the full menus and the second row. Mode 3 hides most menus and the second
// row and tells the network side. Mode 9 enables everything. Any other mode gets only the common
// steps.
void mdi::SchaltaufVersion(int modus)
{
    auto m = [this](const char* name) { return menue(QString::fromLatin1(name)); };
    // These steps run in every mode before the mode's own changes, so modes 2 and 4 can turn
    // Sichern back on.
    m("Sichern")->setEnabled(false);
    m("Sichernohne")->setEnabled(false);
    for (const char* name : {"woche", "urkmdi", "urkdruck", "urkwahl", "lehrles", "popo"})
        m(name)->setVisible(false);

    if (modus == 2 || modus == 4) {
        for (const char* name : {"lehrmach", "Sichern", "Sichernohne", "highscore", "pass", "manischul", "manilehr",
                                 "drucken", "diskette", "listhigh", "listein", "listalle", "listspiel", "urkmdi",
                                 "urkdruck", "arriange", "urkwahl", "laden"})
            m(name)->setEnabled(true);
        for (const char* name : {"ml", "arbeit", "sonst"})
            m(name)->setVisible(true);
        if (modus == 2)
            m("Monitor")->setVisible(false);
        QCoreApplication::processEvents();
        m_profi->setVisible(true);
        if (modus == 4)
            m_dienste.netzkom->LaeuftIn(QStringLiteral("V"));
    } else if (modus == 3) {
        for (const char* name : {"highscore", "woche", "laden"})
            m(name)->setEnabled(true);
        m("arriange")->setVisible(true);
        for (const char* name : {"spielein", "intjik", "laden", "Sichernohne", "ml", "lehrmach", "pass", "manipu",
                                 "popo", "urkdruck", "pause", "sonst"})
            m(name)->setVisible(false);
        m_profi->setVisible(false);
        m_dienste.netzkom->LaeuftIn(QStringLiteral("V"));
        m_dienste.netzkom->verstecken();
    } else if (modus == 9) {
        alleFreigeben();
    }
    if (modus == 2 || modus == 3 || modus == 4)
        setWindowTitle(kopfzeile(modus));

    BiboAktuell();
    // bib1 and bib2 stay disabled in every mode.
    m("bib1")->setEnabled(false);
    m("bib2")->setEnabled(false);
    m("hilfinternet")->setVisible(true);
    layoutRegel();

    // Everything enabled by the mode would stay live until a child first reports; the enabling
    // of the active window (0 at start) is applied right away instead.
    if (modus != 9)
        TopIst(AktivesFenster());
}

// --- layout ------------------------------------------------------------------------------------------

void mdi::resizeEvent(QResizeEvent* ereignis)
{
    QMainWindow::resizeEvent(ereignis);
    layoutRegel();
}

// A window wider than 13950 twips, or program mode 3, gets a single row: profi moves right of
// button 18 and picture1 shrinks to one row. Otherwise profi drops to the second row. At 15 twips
// per pixel, a 1000-pixel window is 15000 twips and gets one row.
void mdi::layoutRegel()
{
    log(QStringLiteral("mdi form resize"));
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
        log(QStringLiteral("mdi resize windowstate =0"));
        // The minimum size keeps the window at 8100 x 7200 twips or more.
        if (width() < px(kMinBreite) || height() < px(kMinHoehe))
            resize(std::max(width(), px(kMinBreite)), std::max(height(), px(kMinHoehe)));
    }
    if (platform::pixelsToTwips(width()) > kBreiteEineZeile || ProgrammModus == 3) {
        m_profi->move(px(kProfiLinks), 0);
        m_picture1->setFixedHeight(px(kZeile));
    } else {
        m_profi->move(0, px(kZeile));
        m_picture1->setFixedHeight(px(2 * kZeile));
    }
    log(QStringLiteral("mdi resize exit"));
}

// --- toolbar ------------------------------------------------------------------------------------------

void mdi::SymbolleisteAn()
{
    // Turns the toolbar back on only while the start menu is visible.
    if (menue(QStringLiteral("start"))->isVisible())
        m_picture1->setEnabled(true);
}

void mdi::SymbolleisteAus()
{
    m_picture1->setEnabled(false);
}

// nullptr outside 0 to 23; ToolButtonStatus gives 0 for such an index and for an unchecked button.
QToolButton* mdi::ToolButton(int index) const
{
    return index >= 0 && index < kKnoepfe ? m_knoepfe[static_cast<size_t>(index)] : nullptr;
}

int mdi::ToolButtonStatus(int index) const
{
    const QToolButton* b = ToolButton(index);
    return b && b->isChecked() ? 1 : 0;
}

void mdi::setToolButtonStatus(int index, int status)
{
    // Only the checkable buttons, 8 and 9, take a status; any other button ignores it.
    if (QToolButton* b = ToolButton(index); b && b->isCheckable())
        b->setChecked(status != 0);
}

void mdi::knopfGeklickt(int index)
{
    // A click on a latching button has already toggled it.
    if (index == 8 || index == 9)
        befehl(index);
    else
        ToolButton_Click(index);
}

// Program code calls this; unlike knopfGeklickt, it flips 8 and 9 itself.
void mdi::ToolButton_Click(int index)
{
    if (index < 0 || index >= kKnoepfe)
        return;
    if (index == 8 || index == 9)
        setToolButtonStatus(index, 1 - ToolButtonStatus(index));
    befehl(index);
}

// When the toolbar route takes the index, nothing more happens. The switch runs only without a
// route or when the route declines; close and notation work there, and every other index is only
// logged.
void mdi::befehl(int index)
{
    if (m_befehlsweg && m_befehlsweg(index))
        return;
    switch (index) {
    case 0: SchliessenBefehl(); break;
    case 20: m_dienste.notenpreview->zeigen(); break;
    default:
        ProtokollSchreiben(QStringLiteral("Platzhalter ToolButton_Click ") + QString::number(index), 0);
        break;
    }
}

// 1, 4, 5 and 8 close the active MDI sub-window directly. 0 and 99 close this window, which goes
// into closeEvent.
void mdi::SchliessenBefehl()
{
    const int fenster = AktivesFenster();
    switch (fenster) {
    case 0:
    case 99:
        close();
        break;
    case 2:
    case 7:
    case 9:
        m_dienste.uebungsfeld->cmdExit_Click();
        break;
    case 3:
        m_dienste.takthersteller->entladen();
        break;
    case 6:
        m_dienste.notenpreview->entladen();
        break;
    case 1:
    case 4:
    case 5:
    case 8:
        if (QMdiSubWindow* aktiv = m_bereich->activeSubWindow())
            aktiv->close();
        break;
    default:
        break;
    }
}

// --- enabling -----------------------------------------------------------------------------------------

void mdi::TopIst(int fenster)
{
    // Reports that arrive while the program ends find half-closed windows: ignored.
    if (m_beendet)
        return;
    m_freigabe->TopIst(fenster);
    freigabeAnwenden();
}

// freigabeAnwenden runs only when the model fell back to window 0; a report from a window that is
// no longer active changes nothing.
void mdi::TopWar(int fenster)
{
    if (m_beendet)
        return;
    if (m_freigabe->TopWar(fenster))
        freigabeAnwenden();
}

// Relies on m_tagMenues having the same order as the model's tags, since merken builds both. An
// empty text keeps the previous tooltip or caption.
void mdi::freigabeAnwenden()
{
    for (int k = 0; k < kKnoepfe; ++k) {
        QToolButton* b = m_knoepfe[static_cast<size_t>(k)];
        b->setEnabled(m_freigabe->knopfFrei(k));
        const QString text = m_freigabe->knopfText(k);
        if (!text.isEmpty())
            b->setToolTip(text);
    }
    for (int m = 0; m < m_freigabe->menueZahl(); ++m) {
        QAction* a = m_tagMenues[static_cast<size_t>(m)];
        a->setEnabled(m_freigabe->menueFrei(m));
        const QString text = m_freigabe->menueText(m);
        if (!text.isEmpty())
            a->setText(alsBeschriftung(text));
    }
}

// --- MIDI layer ---------------------------------------------------------------------------------------

void mdi::m2_MidiInEvent(int Message, int data1, int data2, MidiZeit ankunft)
{
    // While the settings window tests the MIDI input, the notes are its own.
    if (m_beendet || m_m2->AlleEventsZeigen())
        return;
    // Message & 15 keeps the low four bits of the status byte, the MIDI channel; for example, 0x93
    // gives 3.
    m_dienste.uebungsfeld->MidiSchuss(Message & 15, data1, data2, ankunft);
}

void mdi::m2_Taktende(int MessageTag, MidiZeit gespielt)
{
    if (m_beendet)
        return;
    m_dienste.uebungsfeld->Message(MessageTag, gespielt);
}

// --- closing ------------------------------------------------------------------------------------------

bool mdi::erlaubnis()
{
    // In mode 3 the network side decides. Otherwise passwortOk decides when it is given, and the
    // input box's password check when it is not.
    if (ProgrammModus == 3)
        return m_dienste.netzkom->EndeOK();
    return m_dienste.passwortOk ? m_dienste.passwortOk() : Eingabe().PasswortOk();
}

void mdi::closeEvent(QCloseEvent* ereignis)
{
    if (m_beendet) {
        ereignis->accept();
        return;
    }
    // A close asked for while this close runs (the close command of window 0 or 99, a second
    // click on the title bar) is the same request.
    if (m_schliesst) {
        ereignis->ignore();
        return;
    }
    m_schliesst = true;

    // Only child windows are closed first; 99 (settings, bar picker) has its close routed to the
    // program's end, which is this very close.
    const int fenster = AktivesFenster();
    // Window 0 or 99 is not closed first, because its close command would call close() again.
    if (fenster >= 1 && fenster <= 9)
        SchliessenBefehl();

    // The ports are closed while permission is asked and reopened when it is refused, which leaves
    // the program as it was.
    m_m2->Midiport_Zu();
    if (!erlaubnis()) {
        ereignis->ignore();
        m_m2->Midiport_Auf();
        m_schliesst = false;
        return;
    }

    // The settings are saved before m_beendet is set, while the window state and the menus are
    // still intact.
    MdiParameterSichern();
    MainParameterSpeichern();
    m_m2->Midiport_Zu();
    log(QStringLiteral("ENDE:"));
    // From here on, late reports and MIDI events are ignored.
    m_beendet = true;
    disconnect(m_m2, nullptr, this, nullptr);

    alleFensterEntladen();

    if (windowState() & Qt::WindowMinimized)
        setWindowState(Qt::WindowNoState);
    m_schliesst = false;
    ereignis->accept();
}

// The reporters are cut off first, so closing the children does not re-apply any enabling. Two
// passes with event processing close whatever sub-windows are still present after the first; the
// list is read again on each pass.
void mdi::alleFensterEntladen()
{
    for (FensterMelder* m : findChildren<FensterMelder*>())
        m->trennen();
    m_dienste.uebungsfeld->programmEndet();
    for (int durchgang = 0; durchgang < 2; ++durchgang) {
        for (QMdiSubWindow* f : m_bereich->subWindowList()) {
            f->close();
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
    }
    m_dienste.netzkom->entladen();
    EingabeBoxEntladen();
}

// --- access -------------------------------------------------------------------------------------------

QAction* mdi::menue(const QString& name) const
{
    // Returns nullptr for a name that merken never stored.
    return m_menues.value(name, nullptr);
}

QMdiArea* mdi::bereich() const
{
    return m_bereich;
}

QPixmap mdi::hintergrund() const
{
    return m_bereich->bild();
}

SpielfeldHauptfenster& mdi::spielfeldAnbindung()
{
    // Made on the first call and kept for every later one.
    if (!m_anbindung)
        m_anbindung = std::make_unique<SpielfeldAnbindung>(*this);
    return *m_anbindung;
}
