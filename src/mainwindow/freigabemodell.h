#pragma once
// Enabling of the toolbar buttons and tagged menus by the active window number, without widgets.
// TopIst(n) makes n the active window number and enables exactly what the lists of n name; for
// each enabled button or menu the settings section "Translate <n>" may name a text number that
// replaces its tooltip or caption (the replacement stays until another one comes). TopWar(n)
// falls back to window 0 only when n is the active number.
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

class Freigabemodell {
public:
    static constexpr int kKnoepfe = 24;

    // A key of the user settings file read as a number (0 when missing or not a number).
    using Zahlleser = std::function<int(const QString& sektion, const QString& schluessel)>;
    // The text of a text number in the current language.
    using Textgeber = std::function<QString(int nummer)>;

    // menueTags: the Tag text of every menu that takes part ("100".."180"), in any order;
    // menus without a Tag are not listed.
    Freigabemodell(QStringList menueTags, Zahlleser leser, Textgeber texte);

    void TopIst(int fenster);
    // Returns true when the report applied the lists of window 0.
    bool TopWar(int fenster);

    int AktivesFenster() const { return m_aktiv; }
    bool knopfFrei(int knopf) const;
    int menueZahl() const { return static_cast<int>(m_tags.size()); }
    const QString& menueTag(int index) const { return m_tags[static_cast<size_t>(index)]; }
    bool menueFrei(int index) const;
    // The tooltip or caption the last TopIst gave a button or menu; empty: left as it was.
    QString knopfText(int knopf) const;
    QString menueText(int index) const;
    // Enabled menus by Tag value (any of them when several menus share the Tag).
    bool tagFrei(int tag) const;

    static QString sektion(int fenster) { return QStringLiteral("Translate ") + QString::number(fenster); }

private:
    QString ueberschreibung(const QString& schluessel) const;

    std::vector<QString> m_tags;
    Zahlleser m_leser;
    Textgeber m_texte;
    int m_aktiv = 0;
    std::array<bool, kKnoepfe> m_knopfFrei{};
    std::array<QString, kKnoepfe> m_knopfText{};
    std::vector<bool> m_menueFrei;
    std::vector<QString> m_menueText;
};
