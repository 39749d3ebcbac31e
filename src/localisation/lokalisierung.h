#pragma once
// Hooks the localisation service into the start-up and into the core's own windows.
#include "core/main_start.h"
#include "core/textdienst.h"

class Lokalisierung final : public StartLokalisierung, public TextDienst {
public:
    ~Lokalisierung() override;

    // StartLokalisierung
    void laden() override;
    void einrichten(int projectNummer, const QString& pfad, int withIndex) override;
    void TexteUebersetzen() override;

    // TextDienst
    QString translation(int nr, const QString& xy = QString()) override;
    void ChangeFont(QWidget& form) override;
};
