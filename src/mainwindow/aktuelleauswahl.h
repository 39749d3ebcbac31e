#pragma once
// The current selection the program works on: the current collection, the current single
// exercise and the current level. Setting one through its property has side effects (settings
// key, the composer's notice, the library menus); the start commands set the stored exercise
// name directly, without them.
#include <QString>

#include <functional>

struct AuswahlUmgebung {
    // [MdiParameter] key := value in the user settings file.
    std::function<void(const QString& schluessel, const QString& wert)> iniSchreiben;
    // The composer hears of a changed selection by the name's extension.
    std::function<void(const QString& endung)> sendeNachricht;
    // Renews the library slots, level menus and automatic-exercise menus.
    std::function<void()> biboAktuell;
    // Caption of the start-as-last-time menu.
    std::function<void(const QString& text)> abfragenBeschriften;
    // Whether the exercises folder holds a file of that name (any letter case).
    std::function<bool(const QString& name)> spielDateiExistiert;
    // Name of exercise n of the current collection ("" when none).
    std::function<QString(int n)> alleSpieleNamen;
    // Log line.
    std::function<void(const QString& text)> protokoll;
};

class AktuelleAuswahl {
public:
    explicit AktuelleAuswahl(AuswahlUmgebung umgebung);

    QString AktSpielListe() const { return m_liste; }
    QString AktSpielDatei() const { return m_datei; }
    int AktSpielStufe() const { return m_stufe; }
    void setAktSpielListe(const QString& name);
    void setAktSpielDatei(const QString& name);
    void setAktSpielStufe(int stufe);

    // The stored exercise name without any side effect (start commands, automatic exercises).
    void setGespeicherteDatei(const QString& name) { m_datei = name; }

    // The last exercise started that was not an automatic repeat or error exercise.
    QString LetztesNormalesSpiel() const { return m_letztesNormales; }
    void setLetztesNormalesSpiel(const QString& name) { m_letztesNormales = name; }

    // The upper-case text after the last "." ("" when none).
    static QString Extension(const QString& name);

private:
    AuswahlUmgebung m_u;
    QString m_liste;
    QString m_datei;
    int m_stufe = 1;
    QString m_letztesNormales;
};
