/*
 * Provides the modal one-line input dialog and the password gate built on it. The password lives
 * in the settings file only as a salted PBKDF2 digest, and a plain stored value is still accepted
 * and rewritten as a digest. The constructor migrates and then reads the stored value into
 * m_gespeichert. The gate state m_torOffen lets PasswortOk pass without asking once a correct
 * password was confirmed with ok. Eingabe() creates the single box on demand, and
 * EingabeBoxEntladen deletes it, which logs and writes m_gespeichert back.
 */
#include "core/eingabebox.h"

#include "core/main_start.h"
#include "core/platzierung.h"
#include "core/protokoll.h"
#include "core/textdienst.h"
#include "platform/inidatei.h"
#include "platform/paths.h"
#include "platform/units.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QPasswordDigestor>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>

namespace {

// All geometry below is given in twips and converted here.
int px(int twips) { return platform::twipsToPixels(twips); }

const QString kSektion = QStringLiteral("EingabeBox");
const QString kSchluessel = QStringLiteral("Passwort");
const QString kMarke = QStringLiteral("$p5$");
constexpr int kIterationen = 20000;
constexpr int kSaltBytes = 16;
constexpr int kDigestBytes = 32;
// Neither alphabet contains '$', so the separators in a stored digest can never occur inside a
// field.
constexpr auto kB64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray ableiten(const QString& passwort, const QByteArray& salt, int iterationen)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, passwort.toUtf8(), salt,
                                              iterationen, kDigestBytes);
}

struct Digest {
    int iterationen = 0;
    QByteArray salt;
    QByteArray wert;
};

// Accepts only "$p5$<iterations>$<salt>$<digest>"; an extra '$' yields more than three parts and
// is refused. On false, d may be partly filled.
bool zerlegen(const QString& gespeichert, Digest& d)
{
    if (!gespeichert.startsWith(kMarke))
        return false;
    const auto teile = gespeichert.mid(kMarke.size()).split(QLatin1Char('$'));
    if (teile.size() != 3)
        return false;
    bool ok = false;
    d.iterationen = teile[0].toInt(&ok);
    // The upper bound caps the PBKDF2 work a stored value can demand.
    if (!ok || d.iterationen < 1 || d.iterationen > 10000000)
        return false;
    // With AbortOnBase64DecodingErrors, malformed text makes the result false instead of decoding
    // partially.
    const auto s = QByteArray::fromBase64Encoding(teile[1].toLatin1(), kB64 | QByteArray::AbortOnBase64DecodingErrors);
    const auto w = QByteArray::fromBase64Encoding(teile[2].toLatin1(), kB64 | QByteArray::AbortOnBase64DecodingErrors);
    // The digest must be exactly 32 bytes, while the salt may have any non-empty length.
    if (!s || !w || s.decoded.isEmpty() || w.decoded.size() != kDigestBytes)
        return false;
    d.salt = s.decoded;
    d.wert = w.decoded;
    return true;
}

// All byte differences are ORed and tested only at the end, so the loop runs the full length
// wherever the first mismatch lies.
bool gleich(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char unterschied = 0;
    for (int i = 0; i < a.size(); ++i)
        unterschied |= static_cast<unsigned char>(a[i] ^ b[i]);
    return unterschied == 0;
}

QString lesen()
{
    return platform::IniDatei::lesen(platform::settingsFile(), kSektion, kSchluessel);
}

void schreiben(const QString& wert)
{
    platform::IniDatei::schreiben(platform::settingsFile(), kSektion, kSchluessel, wert);
}

// QPointer turns null when the box is destroyed, so Eingabe() builds a new one after
// EingabeBoxEntladen.
QPointer<EingabeBox> g_box;

} // namespace

QString EingabeBox::PasswortDigest(const QString& passwort)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // kSaltBytes / 4 = 4 words of 32 bits fill the 16 salt bytes exactly.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
    const QByteArray wert = ableiten(passwort, salt, kIterationen);
    // Length: 4 marker characters + "20000" (5) + '$' + 22 salt characters + '$' + 43 digest
    // characters = 76.
    return kMarke + QString::number(kIterationen) + QLatin1Char('$') + QString::fromLatin1(salt.toBase64(kB64))
           + QLatin1Char('$') + QString::fromLatin1(wert.toBase64(kB64));
}

bool EingabeBox::istDigest(const QString& gespeichert)
{
    Digest d;
    return zerlegen(gespeichert, d);
}

bool EingabeBox::PasswortPasst(const QString& getippt, const QString& gespeichert)
{
    Digest d;
    // Not in digest form: the value is compared as plain text, so an empty stored value matches
    // only an empty input.
    if (zerlegen(gespeichert, d))
        return gleich(ableiten(getippt, d.salt, d.iterationen), d.wert);
    // A plain value of an earlier version.
    return getippt == gespeichert;
}

void EingabeBox::PasswortMigrieren()
{
    const QString wert = lesen();
    // An empty value means no password, and a digest is left untouched, so repeated calls never
    // hash twice.
    if (!wert.isEmpty() && !istDigest(wert)) {
        schreiben(PasswortDigest(wert));
        ProtokollSchreiben(QStringLiteral("eingabebox: Passwort in Digest-Form gespeichert"), 0);
    }
}

QPixmap EingabeBox::Symbol(int i)
{
    // Any other index yields a null pixmap, which clears the picture.
    if (i < 0 || i > 1)
        return QPixmap();
    return QPixmap(platform::resolveCi(platform::shippedDataFolder(),
                                       QStringLiteral("Symbole/Schluessel%1.png").arg(i)));
}

EingabeBox::EingabeBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setModal(true);
    setFixedSize(px(5235), px(2070));
    QFont f = font();
    f.setPointSizeF(8.25);
    f.setBold(true);
    setFont(f);
    m_label1 = new QLabel(this);
    m_label1->setGeometry(px(120), px(120), px(4815), px(735));
    m_label1->setWordWrap(true);
    m_label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_image1 = new QLabel(this);
    m_image1->setGeometry(px(360), px(960), px(480), px(480));
    m_image1->setScaledContents(true);
    m_in = new QLineEdit(this);
    m_in->setObjectName(QStringLiteral("in"));
    m_in->setGeometry(px(1560), px(960), px(3495), px(285) + 4);
    m_label2 = new QLabel(this);
    m_label2->setGeometry(px(1560), px(1290), px(3495), px(255));
    m_wiederholung = new QLineEdit(this);
    m_wiederholung->setObjectName(QStringLiteral("wiederholung"));
    m_wiederholung->setGeometry(px(1560), px(1560), px(3495), px(285) + 4);
    m_wiederholung->setEchoMode(QLineEdit::Password);
    m_label2->hide();
    m_wiederholung->hide();
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_cancel->setGeometry(px(2280), px(1560), px(1335), px(375));
    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("ok"));
    m_ok->setGeometry(px(3720), px(1560), px(1335), px(375));
    // Ok is the default and cancel not auto-default, so Enter presses ok in the normal layout.
    m_ok->setDefault(true);
    m_cancel->setAutoDefault(false);

    // Both buttons store the typed text before closing, so callers get it even after cancel.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        m_getippt = m_in->text();
        m_bestaetigt = true;
        hide();
        done(QDialog::Accepted);
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_getippt = m_in->text();
        m_bestaetigt = false;
        hide();
        done(QDialog::Rejected);
    });

    // Loading: the stored value (a plain one is replaced by its digest), font, placement.
    PasswortMigrieren();
    m_gespeichert = lesen();
    texte().ChangeFont(*this);
    UeberFormZentrieren(Hauptfenster(), this);
    QCoreApplication::processEvents();
}

EingabeBox::~EingabeBox()
{
    ProtokollSchreiben(QStringLiteral("eingabebox unload"), 0);
    // Writes m_gespeichert again even when nothing changed since it was last saved.
    speichern();
}

void EingabeBox::speichern()
{
    schreiben(m_gespeichert);
}

void EingabeBox::Passwort(const QString& neu)
{
    // An empty password clears the stored value, after which PasswortOk passes without asking.
    m_gespeichert = neu.isEmpty() ? QString() : PasswortDigest(neu);
    speichern();
    // Closing the gate makes the next PasswortOk ask for the new password.
    m_torOffen = false;
}

bool EingabeBox::fragen()
{
    m_bestaetigt = false;
    m_getippt.clear();
    UeberFormZentrieren(Hauptfenster(), this);
    exec();
    // Esc and the window's close reject without going through the cancel handler, so the text is
    // taken here.
    if (result() == QDialog::Rejected && !m_bestaetigt)
        m_getippt = m_in->text();   // Esc or the window's close: as cancel
    return m_bestaetigt;
}

QString EingabeBox::Normal(const QString& caption, const QString& prompt, int symbol)
{
    m_cancel->setText(texte().translation(30004));
    m_ok->setText(texte().translation(30005));
    setWindowTitle(caption);
    m_label1->setText(prompt);
    // Only the two key pictures exist; another index shows none.
    m_image1->setPixmap(Symbol(symbol));
    EinzeiligFragen(QLineEdit::Normal);
    fragen();
    return m_getippt;
}

// One input line: the repeat line hidden, the buttons under the first line, the input empty.
void EingabeBox::EinzeiligFragen(QLineEdit::EchoMode echo)
{
    m_in->setEchoMode(echo);
    m_in->clear();
    m_label2->hide();
    m_wiederholung->hide();
    setFixedHeight(px(2070));
    m_cancel->move(px(2280), px(1560));
    m_ok->move(px(3720), px(1560));
    m_in->setFocus();
}

bool EingabeBox::PasswortOk()
{
    // An open gate or no stored password passes without showing the box.
    if (m_torOffen || m_gespeichert.isEmpty())
        return true;
    for (;;) {
        // Enter and Esc both press cancel; cancel stays the default while the box is loaded.
        m_cancelStandard = true;
        m_ok->setDefault(false);
        m_cancel->setDefault(true);
        m_cancel->setText(texte().translation(30095));
        m_ok->setText(texte().translation(30096));
        setWindowTitle(texte().translation(20026));
        m_label1->setText(texte().translation(50007));
        m_image1->setPixmap(Symbol(0));
        EinzeiligFragen(QLineEdit::Password);
        const bool mitOk = fragen();
        // A correct password passes even when closed with cancel, but only ok opens the gate;
        // after cancel the next call asks again.
        if (PasswortPasst(m_getippt, m_gespeichert)) {
            if (mitOk)
                m_torOffen = true;
            return true;
        }
        // Wrong password and cancel: refused without a message.
        if (!mitOk)
            return false;
        m_torOffen = false;
        const int antwort = meldungen().Midi_Msg_Box2(texte().translation(60018), 21, texte().translation(60017));
        // A wrong password with ok shows a message; only answer 4 asks again, and any other answer
        // refuses.
        if (antwort != 4)
            return false;
    }
}

void EingabeBox::PasswortAendern()
{
    m_cancel->setText(texte().translation(10028));
    m_ok->setText(texte().translation(10012));
    setWindowTitle(texte().translation(20025));
    m_label1->setText(texte().translation(50006));
    m_image1->setPixmap(Symbol(0));
    // Typed masked and twice, so a typing error cannot lock the teacher out.
    m_in->setEchoMode(QLineEdit::Password);
    m_in->clear();
    m_wiederholung->clear();
    m_label2->setText(texte().translation(50091));
    m_label2->show();
    m_wiederholung->show();
    setFixedHeight(px(2430));
    m_cancel->move(px(2280), px(1960));
    m_ok->move(px(3720), px(1960));
    m_in->setFocus();
    const bool mitOk = fragen();
    // The repeat is read before its field is hidden and cleared.
    const QString zweites = m_wiederholung->text();
    m_label2->hide();
    m_wiederholung->hide();
    m_wiederholung->clear();
    // The single-line layout is restored whatever the outcome, so Normal and PasswortOk find it
    // unchanged.
    setFixedHeight(px(2070));
    m_cancel->move(px(2280), px(1560));
    m_ok->move(px(3720), px(1560));
    // A mismatch stores nothing and closes the gate.
    if (mitOk && m_getippt != zweites) {
        meldungen().Midi_Msg_Box2(texte().translation(50092), 48, texte().translation(20025));
        m_torOffen = false;
        return;
    }
    // Ok with both fields empty removes the password and opens the gate.
    if (mitOk && m_getippt.isEmpty()) {
        m_gespeichert.clear();
        speichern();
        m_torOffen = true;
        return;
    }
    // After cancel the stored value stays as it was; either way the gate ends closed.
    if (mitOk) {
        m_gespeichert = PasswortDigest(m_getippt);
        speichern();
    }
    m_torOffen = false;
}

EingabeBox& Eingabe()
{
    // The box has no parent, so only EingabeBoxEntladen deletes it.
    if (!g_box)
        g_box = new EingabeBox;
    return *g_box;
}

void EingabeBoxEntladen()
{
    // When the box was never loaded, data() is null and the delete does nothing.
    delete g_box.data();
}
