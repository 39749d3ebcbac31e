// The executable: creates the application and runs the start procedure. Services of the
// subsystems that exist are installed here; the others keep their placeholders until built.
#include "bareditor/notenpreview.h"
#include "bareditor/takthersteller.h"
#include "core/main_start.h"
#include "core/textdienst.h"
#include "exercise/bilder.h"
#include "localisation/lokalisierung.h"
#include "localisation/translation_class.h"
#include "mainwindow/hauptfensterstart.h"
#include "mainwindow/mdi.h"
#include "mainwindow/qtuebersetzung.h"
#include "midi/midiclaas.h"

#include <QApplication>
#include <QToolButton>

#include <memory>

namespace {

// The MIDI layer over this machine's devices, owned here: destroyed in order before the
// application object, so its scheduler and synthesiser threads are joined at exit.
class MidiStart final : public StartMidi, public MeldungsDienst {
public:
    ~MidiStart() override
    {
        setMeldungsDienst(nullptr);
        setMidiDienst(nullptr);
        m_midi.reset();
        m_system.reset();
    }
    void laden() override
    {
        m_system = platform::midi::createDefaultMidiSystem();
        m_midi = std::make_unique<MidiClaas>(*m_system);
        setMidiDienst(m_midi.get());
        setMeldungsDienst(this);
    }
    void MidiDeviceSetzen(QString& inDevice, QString& outDevice) override
    {
        MidiDienst().MidiDeviceSetzen(inDevice, outDevice);
    }
    void Midiport_Auf() override { MidiDienst().Midiport_Auf(); }
    bool tonAusgabe() override { return MidiDienst().tonAusgabe(); }
    int Midi_Msg_Box2(const QString& text, int flags, const QString& title) override
    {
        return MidiDienst().Midi_Msg_Box2(text, flags, title);
    }

private:
    std::unique_ptr<platform::midi::MidiSystem> m_system;
    std::unique_ptr<MidiClaas> m_midi;
};

// The hidden picture cache: the notation pictures of "Daten/" are read once at start.
class BilderStart final : public StartBilder {
public:
    void laden() override
    {
        setBilderDienst(&m_bilder);
        m_bilder.ladenAusProgrammOrdner();
    }
    ~BilderStart() override { setBilderDienst(nullptr); }

private:
    Bilder m_bilder;
};

// The language files, and Qt's own dialogs in the same language once they are read.
class SprachStart final : public StartLokalisierung {
public:
    explicit SprachStart(Lokalisierung& lokalisierung) : m_lokalisierung(lokalisierung) {}
    void laden() override { m_lokalisierung.laden(); }
    void einrichten(int projectNummer, const QString& pfad, int withIndex) override
    {
        m_lokalisierung.einrichten(projectNummer, pfad, withIndex);
    }
    void TexteUebersetzen() override
    {
        m_lokalisierung.TexteUebersetzen();
        QtUebersetzungLaden(t_call().Sprache());
    }

private:
    Lokalisierung& m_lokalisierung;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmarind"));

    MidiStart midi;
    Lokalisierung lokalisierung;
    SprachStart sprache(lokalisierung);
    BilderStart bilder;
    // The bar editor reaches the main window once it exists; it outlives the main window.
    HauptfensterStart* start = nullptr;
    Takthersteller takthersteller(
        [&start]() -> NachbarUmgebung {
            mdi* m = start ? start->hauptfenster() : nullptr;
            return m ? NachbarUmgebung{m->bereich(), m} : NachbarUmgebung{};
        },
        [&start](bool an) {
            if (mdi* m = start ? start->hauptfenster() : nullptr)
                if (QToolButton* b = m->ToolButton(4))
                    b->setEnabled(an);
        });
    // The notation window likewise; its bar list outlives the window.
    NotenPreviewAnbindung notenAnbindung;
    notenAnbindung.Load_Click = [&start] {
        if (mdi* m = start ? start->hauptfenster() : nullptr)
            m->Load_Click();
    };
    notenAnbindung.AktSpielDatei = [&start] {
        mdi* m = start ? start->hauptfenster() : nullptr;
        return m ? m->AktSpielDatei() : QString();
    };
    NotenPreviewKind notenpreview(
        [&start]() -> NachbarUmgebung {
            mdi* m = start ? start->hauptfenster() : nullptr;
            return m ? NachbarUmgebung{m->bereich(), m} : NachbarUmgebung{};
        },
        notenAnbindung);
    MdiDienste mdiDienste;
    mdiDienste.takthersteller = &takthersteller;
    mdiDienste.notenpreview = &notenpreview;
    HauptfensterStart hauptfenster(mdiDienste);
    start = &hauptfenster;
    StartDienste dienste;
    dienste.hauptfenster = &hauptfenster;
    dienste.midi = &midi;
    dienste.lokalisierung = &sprache;
    dienste.bilder = &bilder;
    setStartDienste(dienste);

    Main();
    return app.exec();
}
