#pragma once
// The certificate dialog as the end window uses it: one modal call that stores the pupil's
// result, prints the certificate and shows the high scores. Until the results window exists a
// placeholder logs the call.
#include <QString>

#include <functional>

class UrkundeDialog {
public:
    virtual ~UrkundeDialog() = default;
    // `urkunde.AussehenProfi`: modal; returns when the dialog closes.
    virtual void AussehenProfi() = 0;
};

class PlatzhalterUrkunde : public UrkundeDialog {
public:
    using Protokoll = std::function<void(const QString& text, int wichtigkeit)>;
    explicit PlatzhalterUrkunde(Protokoll protokoll = {}) : m_protokoll(std::move(protokoll)) {}
    void AussehenProfi() override
    {
        ++aufrufe;
        if (m_protokoll) {
            m_protokoll(QStringLiteral("Urkunde Aussehen Profi"), 0);
            m_protokoll(QStringLiteral("Urkunde: Dialog noch nicht vorhanden"), 0);
        }
    }
    int aufrufe = 0;

private:
    Protokoll m_protokoll;
};
