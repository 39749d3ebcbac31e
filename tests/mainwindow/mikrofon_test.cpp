// "Audio In" in the real main window: one microphone window, switched to the onset detector and
// started, whose notes reach the exercise field whether the field was made before or after it.
#include "mdi_testumgebung.h"

#include "exercise/spielform.h"
#include "mainwindow/werkzeugleistenanbindung.h"
#include "midi/tsaudio.h"
#include "midi/tsaudiodialoge.h"
#include "platform/audio/audiotomidi.h"
#include "platform/audio/capturebackend.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

class BoxenFake : public TSAudioDialoge {
public:
    void fehler(const QString& titel, const QString&) override { m_titel << titel; }
    QString dateiOeffnen(const QString&, const QString&) override { return QString(); }
    QStringList m_titel;
};

class MikrofonTest : public MdiTest {
protected:
    // The main window with its own exercise field window and a microphone without devices.
    mdi& fensterMitFeld()
    {
        MdiDienste d;
        d.midi = midi.get();
        d.netzkom = &netz;
        d.passwortOk = [] { return true; };
        fenster = std::make_unique<mdi>(d);
        fenster->laden();
        fenster->werkzeugleiste().setMikrofonFabrik([this] {
            ++gebaut;
            return new TSAudio(&steuerung, &boxen, TSAudioEinstellungen(programm, QStringLiteral(VELMARIND_SOURCE_DATA)));
        });
        QCoreApplication::processEvents();
        return *fenster;
    }

    int mikrofonFenster()
    {
        int n = 0;
        for (QMdiSubWindow* s : fenster->bereich()->subWindowList())
            if (qobject_cast<TSAudio*>(s->widget()))
                ++n;
        return n;
    }

    platform::audio::AudioToMidi steuerung{std::make_unique<platform::audio::KeinGeraetBackend>()};
    BoxenFake boxen;
    int gebaut = 0;
};

TEST_F(MikrofonTest, AudioInShowsOneWindowStartedAsOnsetDetector)
{
    mdi& w = fensterMitFeld();
    emit w.menueBefehl(QStringLiteral("weise"));
    TSAudio* t = w.werkzeugleiste().mikrofon();
    ASSERT_NE(t, nullptr);
    t->setMitTonhoehe(true);
    emit w.menueBefehl(QStringLiteral("weise"));

    EXPECT_EQ(gebaut, 1);
    EXPECT_EQ(w.werkzeugleiste().mikrofon(), t);
    EXPECT_EQ(mikrofonFenster(), 1);
    EXPECT_TRUE(t->isVisible());
    EXPECT_TRUE(t->IsActiv);
    EXPECT_FALSE(t->MitTonhoehe());
    // Each command pressed Start; without a device that fails with the error box and the
    // window stays usable.
    EXPECT_EQ(boxen.m_titel, (QStringList{"Error on start", "Error on start"}));
    EXPECT_TRUE(t->startButton()->isEnabled());
}

TEST_F(MikrofonTest, ClosedWindowIsLoadedAnewByTheNextCommand)
{
    mdi& w = fensterMitFeld();
    emit w.menueBefehl(QStringLiteral("weise"));
    ASSERT_NE(w.werkzeugleiste().mikrofon(), nullptr);
    w.bereich()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w.werkzeugleiste().mikrofon(), nullptr);

    emit w.menueBefehl(QStringLiteral("weise"));
    EXPECT_EQ(gebaut, 2);
    ASSERT_NE(w.werkzeugleiste().mikrofon(), nullptr);
    EXPECT_TRUE(w.werkzeugleiste().mikrofon()->IsActiv);
    EXPECT_EQ(mikrofonFenster(), 1);
}

TEST_F(MikrofonTest, NotesReachTheFieldAsKey60)
{
    for (bool feldZuerst : {true, false}) {
        SCOPED_TRACE(feldZuerst ? "field made first" : "microphone first");
        mdi& w = fensterMitFeld();
        if (feldZuerst)
            w.spielformZugang()->spielform();
        emit w.menueBefehl(QStringLiteral("weise"));
        Spielform& form = w.spielformZugang()->spielform();
        // The field in the play mode takes keys (no exercise runs, so nothing is scored).
        form.feld().AktuellerSpielMode = ModusNachspielen;
        TSAudio* t = w.werkzeugleiste().mikrofon();
        ASSERT_NE(t, nullptr);

        emit t->AudioTon(52, 127, std::chrono::steady_clock::now());
        EXPECT_EQ(form.feld().GedrueckteTaste(), 60);
        emit t->AudioTon(52, 0, std::chrono::steady_clock::now());
        EXPECT_EQ(form.feld().GedrueckteTaste(), 0);
        fenster.reset();
    }
}

} // namespace
