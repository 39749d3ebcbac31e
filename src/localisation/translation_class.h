#pragma once
// The localisation service: every user-visible text is fetched by its five-digit number.
// Reads the shipped "Translation.dat" and the translator's personal file (8-bit code page,
// CR LF, TAB-separated), looks texts up with the fall-back number, replaces the bracket
// placeholders and switches windows to the language's font.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <vector>

class QWidget;

// One entry of the shipped table.
struct TextEintrag {
    int32_t Nummer = 0;
    int32_t Verweis = 0;   // number this text was derived from; 0 or up to 10000 = none
    QString Text;          // at most 455 characters
};

// One entry of the translator's own list (no reference field).
struct PersoenlicherEintrag {
    int32_t Nummer = 0;
    QString Text;
};

class Translation_Class {
public:
    // Capacity of each list (the system itself uses a few hundred numbers).
    static constexpr int kMaxEintraege = 1000;
    static constexpr int kMaxTextLaenge = 455;
    static constexpr int kMaxFehlende = 1000;
    // Upper bound of placeholder replacements within one text (cycles end as "Error []").
    static constexpr int kMaxErsetzungen = 200;
    static constexpr int kMaxTiefe = 16;
    static constexpr int kSymbolCharset = 2;

    Translation_Class();

    // --- steering values -------------------------------------------------------------
    const QString& Autor() const { return m_autor; }
    void setAutor(const QString& name) { m_autor = name; }
    bool IsDebug() const { return m_isDebug; }
    void setIsDebug(bool an);
    int WithIndex() const { return m_withIndex; }
    void setWithIndex(int w) { m_withIndex = w; }
    int ProjectNummer() const { return m_projectNummer; }
    void setProjectNummer(int n) { m_projectNummer = n; }
    // Folder of both language files, with a trailing '/'.
    const QString& Pfad() const { return m_pfad; }
    void setPfad(const QString& pfad);
    const QString& AppName() const { return m_appName; }
    void setAppName(const QString& name) { m_appName = name; }

    // --- values read from the headers --------------------------------------------------
    const QString& SystemFont() const { return m_systemFont; }
    int SystemCharset() const { return m_systemCharset; }
    const QString& NeuFont() const { return m_neuFont; }
    int NeueTextGroesse() const { return m_neueTextGroesse; }
    // Font of the new texts as the translator picks it (taken by windows that load later).
    void setNeuFont(const QString& font, int groesse);
    int TextGroesse() const { return m_textGroesse; }
    // Language name of the shipped file in upper case.
    QString AktSprache() const { return m_sprache.toUpper(); }
    const QString& Sprache() const { return m_sprache; }
    const QString& PersoenlicheSprache() const { return m_persoenlicheSprache; }
    const QString& PersoenlicheVersion() const { return m_persoenlicheVersion; }
    const QString& InfoText() const { return m_infoText; }

    // --- loading and writing -------------------------------------------------------------
    // Reads both files from Pfad; the code page follows the language's character set.
    void Neu_laden();
    void TextTabelleLesen(bool sortieren);
    void PersoenlicheLesen();
    // Sorts the shipped table by number (exchange sort: equal numbers keep the order it yields).
    void NachNummerSortieren();
    // Writes the personal file; sprachName is the language box of the translator window.
    // Returns false (and logs) when the file could not be written.
    bool PersoenlicheSchreiben(const QString& sprachName);
    QString UebersetzungsDateiPfad() const;
    QString PersoenlicheDateiPfad() const;

    // --- lookup --------------------------------------------------------------------------
    QString translation(int nr, const QString& xy = QString());
    void Platzhalter(QString& text, const QString& xy);
    // nr with its thousands digit set to 0 (32132 -> 30132).
    static int Ersatznummer(int nr);

    // --- fonts ---------------------------------------------------------------------------
    // Switches a window and its controls to the language's font (see translation_class.cpp).
    void ChangeFont(QWidget& form);

    // --- lists for the translator window -------------------------------------------------
    const std::vector<TextEintrag>& TextTabelle() const { return m_textTabelle; }
    int count() const { return static_cast<int>(m_textTabelle.size()); }
    std::vector<PersoenlicherEintrag>& PersoenlicheListe() { return m_persoenlicheListe; }
    const std::vector<PersoenlicherEintrag>& PersoenlicheListe() const { return m_persoenlicheListe; }
    // The personal text of nr, or "" (no fall-back number).
    QString PersoenlicherText(int nr) const;
    // Sets (or adds) the personal text of nr; an empty text is stored as given.
    void setPersoenlicherText(int nr, const QString& text);
    void PersoenlicheSortieren();
    int ErledigtZahl() const { return m_erledigtZahl; }
    // " 99%": share of the shipped entries that have a personal text (at most 100).
    QString ProzentText() const { return m_prozentText; }
    const QVector<int>& FehlendeNummern() const { return m_fehlendeNummern; }

    // --- test hooks ----------------------------------------------------------------------
    // "Sprache.Id" (default: the program folder's, resolved without regard to case).
    void setSprachIdDatei(const QString& pfad) { m_sprachIdDatei = pfad; }
    QString SprachIdDatei() const;
    // Date written into the personal file (default: today).
    void setHeute(const QDate& d) { m_heute = d; }
    // Program version for the personal file (default: the utility object's Version).
    void setVersion(const QString& v) { m_version = v; }

private:
    QString TextSuchen(bool persoenlich, int nr);
    void FehlendeMerken(int nr);
    void ProzentBerechnen();
    void CodePageAnwenden(bool protokollieren);
    QString lookup(int nr, const QString& xy);
    void platzhalterIntern(QString& text, const QString& xy);

    QString m_autor;
    bool m_isDebug = false;
    int m_withIndex = 0;
    int m_projectNummer = 0;
    QString m_pfad;
    QString m_appName;
    QString m_uebersetzungsName = QStringLiteral("Translation.dat");

    QString m_systemFont;
    int m_systemCharset = 0;
    int m_textGroesse = 0;
    QString m_neuFont;
    int m_neueTextGroesse = 0;
    QString m_sprache;
    QString m_persoenlicheSprache;
    QString m_persoenlicheVersion;
    QString m_infoText;

    std::vector<TextEintrag> m_textTabelle;
    std::vector<PersoenlicherEintrag> m_persoenlicheListe;
    int m_erledigtZahl = 0;
    QString m_prozentText;
    QVector<int> m_fehlendeNummern;

    QString m_sprachIdDatei;
    QDate m_heute;
    QString m_version;

    // Expansion guard across nested [T:n] lookups.
    int m_tiefe = 0;
    int m_ersetzungen = 0;
};

// The one localisation object of the process. A default (unloaded) instance is created on first
// use when none is installed; tests install their own and pass nullptr to remove it again.
Translation_Class& t_call();
void setTCall(Translation_Class* instanz);
