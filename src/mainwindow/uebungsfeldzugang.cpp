/*
 * Makes the exercise field on first use and passes main-window events to it only while it exists.
 * The QPointer members turn null when the field, its subwindow or the microphone is destroyed.
 * After that, forwarded events are dropped until the next spielform() call makes a new field.
 */
#include "mainwindow/uebungsfeldzugang.h"

#include "core/textbox.h"
#include "exercise/spielform.h"
#include "midi/tsaudio.h"

#include <QMdiArea>
#include <QMdiSubWindow>

SpielformZugang::SpielformZugang(QMdiArea* bereich, std::function<Spielfeld::Dienste()> dienste,
                                 BeschreibungsBox box)
    : m_bereich(bereich), m_dienste(std::move(dienste)), m_box(std::move(box))
{
    // The description as the record holds it: at most 255 characters.
    if (!m_box)
        m_box = [](const QString& text) { return Textbox().oeffnen(text, 255); };
}

SpielformZugang::~SpielformZugang() = default;

Spielform& SpielformZugang::spielform()
{
    if (!m_form) {
        // Without a dienste function the field gets default-constructed services.
        m_form = new Spielform(m_dienste ? m_dienste() : Spielfeld::Dienste{});
        m_form->setBeschreibungsBox(m_box);
        if (m_bereich) {
            m_fenster = m_bereich->addSubWindow(m_form);
            // Closing the subwindow hides it instead of deleting the field, so the same field is
            // shown again later.
            m_fenster->setAttribute(Qt::WA_DeleteOnClose, false);
            m_form->anMdiFensterBinden(m_fenster);
            m_fenster->hide();
        }
        // A microphone attached before the field existed is connected here.
        if (m_mikrofon)
            m_form->mikrofonAnschliessen(*m_mikrofon);
    }
    return *m_form;
}

void SpielformZugang::mikrofonAnschliessen(TSAudio& mikrofon)
{
    m_mikrofon = &mikrofon;
    if (m_form)
        m_form->mikrofonAnschliessen(mikrofon);
}

Spielform* SpielformZugang::vorhanden() const
{
    return m_form.data();
}

void SpielformZugang::MidiSchuss(int kanal, int note, int velocity, MidiZeit ankunft)
{
    if (m_form)
        m_form->MidiSchuss(kanal, note, velocity, ankunft);
}

void SpielformZugang::Message(int tag, MidiZeit gespielt)
{
    if (m_form)
        m_form->Taktende(tag, gespielt);
}

void SpielformZugang::cmdExit_Click()
{
    if (m_form)
        m_form->cmdExit_Click();
}

void SpielformZugang::programmEndet()
{
    if (m_form)
        m_form->setProgrammEndet(true);
}
