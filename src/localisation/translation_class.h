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
    const QString& Autor() const { return autor_; }
    void setAutor(const QString& name) { autor_ = name; }
    bool IsDebug() const { return isDebug_; }
    void setIsDebug(bool an);
    int WithIndex() const { return withIndex_; }
    void setWithIndex(int w) { withIndex_ = w; }
    int ProjectNummer() const { return projectNummer_; }
    void setProjectNummer(int n) { projectNummer_ = n; }
    // Folder of both language files, with a trailing '/'.
    const QString& Pfad() const { return pfad_; }
    void setPfad(const QString& pfad);
    const QString& AppName() const { return appName_; }
    void setAppName(const QString& name) { appName_ = name; }

    // --- values read from the headers --------------------------------------------------
    const QString& SystemFont() const { return systemFont_; }
    int SystemCharset() const { return systemCharset_; }
    const QString& NeuFont() const { return neuFont_; }
    int NeueTextGroesse() const { return neueTextGroesse_; }
    // Font of the new texts as the translator picks it (taken by windows that load later).
    void setNeuFont(const QString& font, int groesse);
    int TextGroesse() const { return textGroesse_; }
    // Language name of the shipped file in upper case.
    QString AktSprache() const { return sprache_.toUpper(); }
    const QString& Sprache() const { return sprache_; }
    const QString& PersoenlicheSprache() const { return persoenlicheSprache_; }
    const QString& PersoenlicheVersion() const { return persoenlicheVersion_; }
    const QString& InfoText() const { return infoText_; }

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
    const std::vector<TextEintrag>& TextTabelle() const { return textTabelle_; }
    int count() const { return static_cast<int>(textTabelle_.size()); }
    std::vector<PersoenlicherEintrag>& PersoenlicheListe() { return persoenlicheListe_; }
    const std::vector<PersoenlicherEintrag>& PersoenlicheListe() const { return persoenlicheListe_; }
    // The personal text of nr, or "" (no fall-back number).
    QString PersoenlicherText(int nr) const;
    // Sets (or adds) the personal text of nr; an empty text is stored as given.
    void setPersoenlicherText(int nr, const QString& text);
    void PersoenlicheSortieren();
    int ErledigtZahl() const { return erledigtZahl_; }
    // " 99%": share of the shipped entries that have a personal text (at most 100).
    QString ProzentText() const { return prozentText_; }
    const QVector<int>& FehlendeNummern() const { return fehlendeNummern_; }

    // --- test hooks ----------------------------------------------------------------------
    // "Sprache.Id" (default: the program folder's, resolved without regard to case).
    void setSprachIdDatei(const QString& pfad) { sprachIdDatei_ = pfad; }
    QString SprachIdDatei() const;
    // Date written into the personal file (default: today).
    void setHeute(const QDate& d) { heute_ = d; }
    // Program version for the personal file (default: the utility object's Version).
    void setVersion(const QString& v) { version_ = v; }

private:
    QString TextSuchen(bool persoenlich, int nr);
    void FehlendeMerken(int nr);
    void ProzentBerechnen();
    void CodePageAnwenden(bool protokollieren);
    QString lookup(int nr, const QString& xy);
    void platzhalterIntern(QString& text, const QString& xy);

    QString autor_;
    bool isDebug_ = false;
    int withIndex_ = 0;
    int projectNummer_ = 0;
    QString pfad_;
    QString appName_;
    QString uebersetzungsName_ = QStringLiteral("Translation.dat");

    QString systemFont_;
    int systemCharset_ = 0;
    int textGroesse_ = 0;
    QString neuFont_;
    int neueTextGroesse_ = 0;
    QString sprache_;
    QString persoenlicheSprache_;
    QString persoenlicheVersion_;
    QString infoText_;

    std::vector<TextEintrag> textTabelle_;
    std::vector<PersoenlicherEintrag> persoenlicheListe_;
    int erledigtZahl_ = 0;
    QString prozentText_;
    QVector<int> fehlendeNummern_;

    QString sprachIdDatei_;
    QDate heute_;
    QString version_;

    // Expansion guard across nested [T:n] lookups.
    int tiefe_ = 0;
    int ersetzungen_ = 0;
};

// The one localisation object of the process. A default (unloaded) instance is created on first
// use when none is installed; tests install their own and pass nullptr to remove it again.
Translation_Class& t_call();
void setTCall(Translation_Class* instanz);
