#pragma once
// The splash window shown by the start-up from its first steps until the main window is ready:
// orange, the product name in shadowed lettering, maker and year, and the pictures "Spiel.gif"
// (stretched over the window) and "Metronom.Gif" from the program folder's "Daten/", or from the
// shipped data's "Daten/" while the program folder has none yet.
#include <QImage>
#include <QWidget>

class Splash : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBreiteTwips = 7365;
    static constexpr int kHoeheTwips = 4005;

    explicit Splash(QWidget* parent = nullptr);
    ~Splash() override;

    // Loads the pictures, sets the shown flag, centres on the screen and shows without blocking.
    void laden();
    // Takes the splash out of the top-most layer, restores the pointer, lets messages run,
    // writes "QZVN1 splash background done".
    void background();

    bool gezeigt() const { return m_gezeigt; }
    bool hatBild1() const { return !m_bild1.isNull(); }
    bool hatBild2() const { return !m_bild2.isNull(); }
    const QImage& bild1() const { return m_bild1; }

protected:
    void paintEvent(QPaintEvent* ereignis) override;

private:
    QImage m_bild1;
    QImage m_bild2;
    bool m_gezeigt = false;
};
