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

int px(int twips) { return platform::twipsToPixels(twips); }

const QString kSektion = QStringLiteral("EingabeBox");
const QString kSchluessel = QStringLiteral("Passwort");
const QString kMarke = QStringLiteral("$p5$");
constexpr int kIterationen = 20000;
constexpr int kSaltBytes = 16;
constexpr int kDigestBytes = 32;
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

bool zerlegen(const QString& gespeichert, Digest& d)
{
    if (!gespeichert.startsWith(kMarke))
        return false;
    const auto teile = gespeichert.mid(kMarke.size()).split(QLatin1Char('$'));
    if (teile.size() != 3)
        return false;
    bool ok = false;
    d.iterationen = teile[0].toInt(&ok);
    if (!ok || d.iterationen < 1 || d.iterationen > 10000000)
        return false;
    const auto s = QByteArray::fromBase64Encoding(teile[1].toLatin1(), kB64 | QByteArray::AbortOnBase64DecodingErrors);
    const auto w = QByteArray::fromBase64Encoding(teile[2].toLatin1(), kB64 | QByteArray::AbortOnBase64DecodingErrors);
    if (!s || !w || s.decoded.isEmpty() || w.decoded.size() != kDigestBytes)
        return false;
    d.salt = s.decoded;
    d.wert = w.decoded;
    return true;
}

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

QPointer<EingabeBox> g_box;

} // namespace

QString EingabeBox::PasswortDigest(const QString& passwort)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
    const QByteArray wert = ableiten(passwort, salt, kIterationen);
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
    if (zerlegen(gespeichert, d))
        return gleich(ableiten(getippt, d.salt, d.iterationen), d.wert);
    // A plain value of an earlier version.
    return getippt == gespeichert;
}

void EingabeBox::PasswortMigrieren()
{
    const QString wert = lesen();
    if (!wert.isEmpty() && !istDigest(wert)) {
        schreiben(PasswortDigest(wert));
        ProtokollSchreiben(QStringLiteral("eingabebox: Passwort in Digest-Form gespeichert"), 0);
    }
}

QPixmap EingabeBox::Symbol(int i)
{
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
    label1_ = new QLabel(this);
    label1_->setGeometry(px(120), px(120), px(4815), px(735));
    label1_->setWordWrap(true);
    label1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    image1_ = new QLabel(this);
    image1_->setGeometry(px(360), px(960), px(480), px(480));
    image1_->setScaledContents(true);
    in_ = new QLineEdit(this);
    in_->setObjectName(QStringLiteral("in"));
    in_->setGeometry(px(1560), px(960), px(3495), px(285) + 4);
    label2_ = new QLabel(this);
    label2_->setGeometry(px(1560), px(1290), px(3495), px(255));
    wiederholung_ = new QLineEdit(this);
    wiederholung_->setObjectName(QStringLiteral("wiederholung"));
    wiederholung_->setGeometry(px(1560), px(1560), px(3495), px(285) + 4);
    wiederholung_->setEchoMode(QLineEdit::Password);
    label2_->hide();
    wiederholung_->hide();
    cancel_ = new QPushButton(this);
    cancel_->setObjectName(QStringLiteral("cancel"));
    cancel_->setGeometry(px(2280), px(1560), px(1335), px(375));
    ok_ = new QPushButton(this);
    ok_->setObjectName(QStringLiteral("ok"));
    ok_->setGeometry(px(3720), px(1560), px(1335), px(375));
    ok_->setDefault(true);
    cancel_->setAutoDefault(false);

    connect(ok_, &QPushButton::clicked, this, [this] {
        getippt_ = in_->text();
        bestaetigt_ = true;
        hide();
        done(QDialog::Accepted);
    });
    connect(cancel_, &QPushButton::clicked, this, [this] {
        getippt_ = in_->text();
        bestaetigt_ = false;
        hide();
        done(QDialog::Rejected);
    });

    // Loading: the stored value (a plain one is replaced by its digest), font, placement.
    PasswortMigrieren();
    gespeichert_ = lesen();
    texte().ChangeFont(*this);
    UeberFormZentrieren(Hauptfenster(), this);
    QCoreApplication::processEvents();
}

EingabeBox::~EingabeBox()
{
    ProtokollSchreiben(QStringLiteral("eingabebox unload"), 0);
    speichern();
}

void EingabeBox::speichern()
{
    schreiben(gespeichert_);
}

void EingabeBox::Passwort(const QString& neu)
{
    gespeichert_ = neu.isEmpty() ? QString() : PasswortDigest(neu);
    speichern();
    torOffen_ = false;
}

bool EingabeBox::fragen()
{
    bestaetigt_ = false;
    getippt_.clear();
    UeberFormZentrieren(Hauptfenster(), this);
    exec();
    if (result() == QDialog::Rejected && !bestaetigt_)
        getippt_ = in_->text();   // Esc or the window's close: as cancel
    return bestaetigt_;
}

QString EingabeBox::Normal(const QString& caption, const QString& prompt, int symbol)
{
    cancel_->setText(texte().translation(30004));
    ok_->setText(texte().translation(30005));
    setWindowTitle(caption);
    label1_->setText(prompt);
    // Only the two key pictures exist; another index shows none.
    image1_->setPixmap(Symbol(symbol));
    EinzeiligFragen(QLineEdit::Normal);
    fragen();
    return getippt_;
}

// One input line: the repeat line hidden, the buttons under the first line, the input empty.
void EingabeBox::EinzeiligFragen(QLineEdit::EchoMode echo)
{
    in_->setEchoMode(echo);
    in_->clear();
    label2_->hide();
    wiederholung_->hide();
    setFixedHeight(px(2070));
    cancel_->move(px(2280), px(1560));
    ok_->move(px(3720), px(1560));
    in_->setFocus();
}

bool EingabeBox::PasswortOk()
{
    if (torOffen_ || gespeichert_.isEmpty())
        return true;
    for (;;) {
        // Enter and Esc both press cancel; cancel stays the default while the box is loaded.
        cancelStandard_ = true;
        ok_->setDefault(false);
        cancel_->setDefault(true);
        cancel_->setText(texte().translation(30095));
        ok_->setText(texte().translation(30096));
        setWindowTitle(texte().translation(20026));
        label1_->setText(texte().translation(50007));
        image1_->setPixmap(Symbol(0));
        EinzeiligFragen(QLineEdit::Password);
        const bool mitOk = fragen();
        if (PasswortPasst(getippt_, gespeichert_)) {
            if (mitOk)
                torOffen_ = true;
            return true;
        }
        if (!mitOk)
            return false;
        torOffen_ = false;
        const int antwort = meldungen().Midi_Msg_Box2(texte().translation(60018), 21, texte().translation(60017));
        if (antwort != 4)
            return false;
    }
}

void EingabeBox::PasswortAendern()
{
    cancel_->setText(texte().translation(10028));
    ok_->setText(texte().translation(10012));
    setWindowTitle(texte().translation(20025));
    label1_->setText(texte().translation(50006));
    image1_->setPixmap(Symbol(0));
    // Typed masked and twice, so a typing error cannot lock the teacher out.
    in_->setEchoMode(QLineEdit::Password);
    in_->clear();
    wiederholung_->clear();
    label2_->setText(texte().translation(50091));
    label2_->show();
    wiederholung_->show();
    setFixedHeight(px(2430));
    cancel_->move(px(2280), px(1960));
    ok_->move(px(3720), px(1960));
    in_->setFocus();
    const bool mitOk = fragen();
    const QString zweites = wiederholung_->text();
    label2_->hide();
    wiederholung_->hide();
    wiederholung_->clear();
    setFixedHeight(px(2070));
    cancel_->move(px(2280), px(1560));
    ok_->move(px(3720), px(1560));
    if (mitOk && getippt_ != zweites) {
        meldungen().Midi_Msg_Box2(texte().translation(50092), 48, texte().translation(20025));
        torOffen_ = false;
        return;
    }
    if (mitOk && getippt_.isEmpty()) {
        gespeichert_.clear();
        speichern();
        torOffen_ = true;
        return;
    }
    if (mitOk) {
        gespeichert_ = PasswortDigest(getippt_);
        speichern();
    }
    torOffen_ = false;
}

EingabeBox& Eingabe()
{
    if (!g_box)
        g_box = new EingabeBox;
    return *g_box;
}

void EingabeBoxEntladen()
{
    delete g_box.data();
}
