#pragma once
// The main window as the start-up sequence reaches it (core/main_start.h): made and loaded when
// the start-up shows it, switched to the station's program mode right after. The window deletes
// itself when the program's close is accepted.
#include "core/main_start.h"
#include "mainwindow/mdi.h"

#include <QPointer>

class HauptfensterStart final : public StartHauptfenster {
public:
    explicit HauptfensterStart(const MdiDienste& dienste = MdiDienste()) : m_dienste(dienste) {}
    ~HauptfensterStart() override;

    void zeigen() override;
    void SchaltaufVersion(int modus) override;
    QWidget* fenster() override;
    QMdiArea* mdiBereich() override;

    // The window of this run; nullptr before zeigen() and after the program's end.
    mdi* hauptfenster() const { return m_fenster.data(); }

private:
    MdiDienste m_dienste;
    QPointer<mdi> m_fenster;
};
