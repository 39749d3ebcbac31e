/*
 * Edits one bar through two copies: the working bar `ArbeitsTakt` with its tick table `Belegung`,
 * and the confirmed bar with `BestaetigteBelegung`. Most edits first call `Wiederherstellen` to
 * drop unconfirmed changes, then change the slots, then either confirm through `TaktBestaetigen`
 * or leave a preview that `Zeichenzustaende` shows as tentative. The tick table maps each tick to
 * the slot number of the note or rest covering it, with 0 meaning free; it drives insertion, ties
 * and the full-bar state sent through `SichernFreigeben`. Composite kinds add their parts
 * recursively, and `ListeSchreiben` rebuilds the list rows and difficulty values from the slots.
 */
#include "bareditor/taktherstellermodell.h"

#include "bareditor/schwierigkeit.h"
#include "bareditor/textformen.h"
#include "core/notentabelle.h"
#include "core/taktdateien.h"
#include "localisation/translation_class.h"
#include "platform/vb.h"

#include <algorithm>

namespace {

// Reads one numeric field of kind `art` from the note table by key name.
int32_t katalogWert(int32_t art, const char* schluessel)
{
    return NotentabelleLesenVal(art, QLatin1String(schluessel));
}

// std::clamp requires `von <= bis`; the callers pass fixed ranges or a range whose upper end is
// already above 0.
int32_t begrenzt(int32_t wert, int32_t von, int32_t bis) { return std::clamp(wert, von, bis); }

} // namespace

// Starts with a 48-tick 4/4 bar and copies it as the confirmed bar, so the first
// `Wiederherstellen` keeps this same bar.
TaktherstellerModell::TaktherstellerModell(const NotenArten& arten)
    : PlatzhalterAufloesen([](QString& text) { t_call().Platzhalter(text, QString()); })
    , m_arten(arten)
{
    ArbeitsTakt.Laenge = 48;
    ArbeitsTakt.Zaehler = 4;
    ArbeitsTakt.Nenner = 4;
    BestaetigterTakt = ArbeitsTakt;
}

// --- editing ---------------------------------------------------------------------------------

void TaktherstellerModell::Wiederherstellen()
{
    // Drops any preview or unconfirmed change.
    ArbeitsTakt = BestaetigterTakt;
    Belegung = BestaetigteBelegung;
}

void TaktherstellerModell::TaktBestaetigen()
{
    // The tick table is rebuilt from the slots before copying, so the confirmed table always
    // matches the confirmed elements.
    NowPosFinden();
    BestaetigterTakt = ArbeitsTakt;
    BestaetigteBelegung = Belegung;
}

int32_t TaktherstellerModell::belegungBei(int32_t tick) const
{
    // Ticks outside the table read as free (0).
    return tick >= 0 && tick < Ticks ? Belegung[static_cast<size_t>(tick)] : 0;
}

// Only ticks of the table are marked: a composite part may reach beyond tick 99.
void TaktherstellerModell::belegungSetzen(int32_t start, int32_t laenge, int32_t slotNr)
{
    // The sum is formed in 64 bits so a large length cannot overflow; for example, start -2 with
    // length 5 marks only ticks 0 to 2.
    const int32_t von = std::max(start, 0);
    const int32_t bis = std::min<int64_t>(int64_t(start) + laenge, Ticks);
    for (int32_t t = von; t < bis; ++t)
        Belegung[static_cast<size_t>(t)] = slotNr;
}

void TaktherstellerModell::NowPosFinden()
{
    // All of the table, so marks of parts beyond the bar do not outlive their element.
    Belegung.fill(0);
    // Slots are kept packed, so the first empty slot ends the scan; where parts overlap, the later
    // slot's number wins.
    for (int32_t i = 1; i <= TaktDaten::MaxElemente; ++i) {
        const TaktElement& e = slot(i);
        if (e.Nr == 0)
            break;
        if (e.Typ < 2)
            belegungSetzen(e.Pos, e.Lang, i);
    }
    // First free tick; it equals the table size when every tick is taken.
    const auto frei = std::find(Belegung.begin(), Belegung.end(), 0);
    EinfuegePos = static_cast<int32_t>(frei - Belegung.begin());
    VollBelegtTesten();
}

void TaktherstellerModell::VollBelegtTesten()
{
    // Only ticks inside the bar length count, so a bar of length 0 counts as full.
    const int32_t bis = std::min(Taktlaenge(), int32_t(Ticks));
    bool voll = true;
    for (int32_t t = 0; t < bis; ++t) {
        if (Belegung[static_cast<size_t>(t)] == 0) {
            voll = false;
            break;
        }
    }
    VollBelegt = voll;
    if (SichernFreigeben)
        SichernFreigeben(VollBelegt);
}

int32_t TaktherstellerModell::NaechsteLeere() const
{
    for (int32_t i = 1; i <= TaktDaten::MaxElemente; ++i)
        if (slot(i).Nr == 0)
            return i;
    return TaktDaten::MaxElemente + 1;
}

void TaktherstellerModell::eintragen(int32_t typ, int32_t art, int32_t start, int32_t laenge)
{
    // `NaechsteLeere` returns MaxElemente + 1 when no slot is free.
    const int32_t neu = NaechsteLeere();
    // A full bar keeps nothing, and its parts are not tried either: a composite that names
    // itself ends here.
    if (neu > TaktDaten::MaxElemente)
        return;
    // Set before `BelegungEintragen`, because the ticks are marked with this number.
    ElementZaehler = neu;
    BelegungEintragen(typ, start, laenge);
    TaktElement e;
    e.Nr = neu;
    e.Pos = start;
    e.Lang = laenge;
    e.Typ = typ;
    e.Untertyp = art;
    e.Tonhoehe = begrenzt(Tonhoehenstufe, 0, 4);
    // Only notes and rests take difficulty weights from the catalogue; picture elements keep the
    // defaults.
    if (typ < 2) {
        e.NoteG = katalogWert(art, "NoteG");
        e.PauseG = katalogWert(art, "PauseG");
        e.SyncG = katalogWert(art, "SyncG");
        e.TrioG = katalogWert(art, "TrioG");
    }
    slot(neu) = e;
    // Each part goes through `eintragen` again, so parts of parts are added too, each in its own
    // slot.
    WeitereDazuStellen(typ, art, start, laenge);
}

void TaktherstellerModell::BelegungEintragen(int32_t typ, int32_t start, int32_t laenge)
{
    // Picture elements take no ticks.
    if (typ >= 2)
        return;
    belegungSetzen(start, laenge, ElementZaehler);
    VollBelegtTesten();
}

void TaktherstellerModell::WeitereDazuStellen(int32_t typ, int32_t art, int32_t start, int32_t laenge)
{
    // At most ten parts; a 0 entry ends the list.
    for (int n = 1; n <= 10; ++n) {
        const int32_t teil = NotentabelleLesenVal(art, QStringLiteral("Kind%1").arg(n));
        if (teil == 0)
            break;
        // Parts outside the kind ids or the tick table are left out.
        if (teil < 0 || teil > NotenArten::MaxArt)
            continue;
        // Part offsets are relative to the parent: a parent at tick 12 with `Pos2` = 6 puts its
        // second part at tick 18.
        const int32_t teilStart = start + NotentabelleLesenVal(art, QStringLiteral("Pos%1").arg(n));
        if (teilStart < 0 || teilStart >= Ticks)
            continue;
        // The length is cut to end inside the table, and the type is the thousands digit of the
        // id; for example, id 1003 gives type 1.
        const int32_t teilLaenge = begrenzt(katalogWert(teil, "Lang"), 0, Ticks - teilStart);
        eintragen(teil / 1000, teil, teilStart, teilLaenge);
    }
}

bool TaktherstellerModell::PlatzBelegt() const
{
    // Example: in a 48-tick bar, inserting 12 ticks at 40 ends on tick 51, which is at or past 48,
    // so the place counts as taken.
    if (EinfuegePos + AktLaenge - 1 >= Taktlaenge() || EinfuegePos >= Taktlaenge())
        return true;
    if (VollBelegt)
        return true;
    for (int32_t t = EinfuegePos; t <= EinfuegePos + AktLaenge - 1; ++t)
        if (belegungBei(t) != 0)
            return true;
    return false;
}

void TaktherstellerModell::einfuegenNachTyp()
{
    // `BogenUnmoeglich` overwrites `r` with the length of the tied element, so the caller's length
    // is restored afterwards.
    if (AktTyp == TaktElement::Bogen) {
        // The tie takes no kind from the list; the length is lent to the test and given back.
        const int32_t laenge = AktLaenge;
        int32_t r = AktLaenge;
        if (!BogenUnmoeglich(EinfuegePos, r))
            BogenSetzen(EinfuegePos, r);
        AktLaenge = laenge;
        return;
    }
    if (GewaehlteArt == KeineArt)
        return;
    // Notes and rests need free ticks; types 2 to 5 are added without any check, and any other
    // type adds nothing.
    if (AktTyp == 0 || AktTyp == 1) {
        if (!PlatzBelegt())
            eintragen(AktTyp, GewaehlteArt, EinfuegePos, AktLaenge);
    } else if (AktTyp >= 2 && AktTyp <= 5) {
        eintragen(AktTyp, GewaehlteArt, EinfuegePos, AktLaenge);
    }
}

void TaktherstellerModell::ElementSetzen()
{
    // Start from the confirmed bar, insert, then confirm, so the insertion becomes permanent.
    Wiederherstellen();
    einfuegenNachTyp();
    TaktBestaetigen();
    ListeZeichnen();
}

void TaktherstellerModell::ElementVorschau()
{
    // Nothing is confirmed here, so the next `Wiederherstellen` removes this preview; its changed
    // ticks make `Zeichenzustaende` mark it as tentative.
    Wiederherstellen();
    ListeReset();
    VollBelegtTesten();
    einfuegenNachTyp();
    ListeZeichnen();
}

void TaktherstellerModell::ElementEntfernen()
{
    Wiederherstellen();
    int32_t ziel = 0;
    // With a selection, the slot with that number is removed; otherwise the first element starting
    // at the insert tick is taken and becomes the selection.
    if (AuswahlNr != 0) {
        for (int32_t i = 1; i <= TaktDaten::MaxElemente; ++i) {
            if (slot(i).Nr == AuswahlNr) {
                ziel = i;
                break;
            }
        }
    } else {
        for (int32_t i = 1; i <= TaktDaten::MaxElemente && slot(i).Nr != 0; ++i) {
            if (slot(i).Pos == EinfuegePos) {
                ziel = i;
                AuswahlNr = slot(i).Nr;
                break;
            }
        }
    }
    if (ziel != 0) {
        const int32_t typ = slot(ziel).Typ;
        if (typ == TaktElement::Bogen) {
            BogenLoesen(ziel);
        } else if (typ >= 2 && typ <= 5) {
            SlotEntfernen(ziel);
        } else if (typ == 0 || typ == 1) {
            // The note or rest goes with everything that starts on its tick.
            const int32_t s = slot(ziel).Pos;
            // The search restarts after each removal because `SlotEntfernen` shifts the later
            // slots down by one.
            for (;;) {
                int32_t gefunden = 0;
                for (int32_t i = 1; i <= TaktDaten::MaxElemente && slot(i).Nr != 0; ++i) {
                    if (slot(i).Pos == s) {
                        gefunden = i;
                        break;
                    }
                }
                if (gefunden == 0)
                    break;
                SlotEntfernen(gefunden);
            }
        }
    }
    TaktBestaetigen();
    ListeZeichnen();
}

void TaktherstellerModell::SlotEntfernen(int32_t i)
{
    if (i < 1 || i > TaktDaten::MaxElemente)
        return;
    // Shifts every later slot down one place and renumbers `Nr` to its new index; the tick table
    // is left for `TaktBestaetigen` to rebuild.
    for (int32_t j = i; j <= TaktDaten::MaxElemente; ++j) {
        // Slots past 99 are not the editor's: the last slot becomes blank.
        slot(j) = j < TaktDaten::MaxElemente ? slot(j + 1) : TaktElement{};
        if (slot(j).Nr == 0)
            break;
        slot(j).Nr = j;
    }
}

// A tie is possible only from the first tick of an element that ends inside the bar and is
// followed directly by another element; for example, a note on ticks 12 to 23 with another note at
// 24 gives r = 12.
bool TaktherstellerModell::BogenUnmoeglich(int32_t a, int32_t& r) const
{
    if (a < 0 || a >= Ticks || a >= Taktlaenge())
        return true;
    const int32_t e1 = Belegung[static_cast<size_t>(a)];
    if (e1 == 0)
        return true;
    int32_t i = a;
    while (i < Ticks && Belegung[static_cast<size_t>(i)] == e1)
        ++i;
    r = i - a;
    if (a + r >= Taktlaenge() || a + r >= Ticks)
        return true;
    if (Belegung[static_cast<size_t>(a + r)] == 0)
        return true;
    if (a > 0 && Belegung[static_cast<size_t>(a - 1)] == e1)
        return true;
    return false;
}

void TaktherstellerModell::BogenSetzen(int32_t a, int32_t r)
{
    const int32_t n1 = belegungBei(a);
    const int32_t n2 = belegungBei(a + r);
    // Both ticks must hold different elements.
    if (n1 == 0 || n2 == 0 || n1 == n2)
        return;
    TaktElement& e1 = slot(n1);
    TaktElement& e2 = slot(n2);
    // Continuing the example: the first note of length 12 absorbs a following note of length 6 and
    // becomes 18 long, and the second slot becomes a marker at tick 12 holding the original length
    // 12.
    e1.Lang = r + e2.Lang;
    e1.SyncG = 50;
    // The marker keeps the kind it replaces, so untying gives back a rest as a rest.
    e2.Reserve1 = e2.Untertyp;
    e2.Typ = TaktElement::Bogen;
    e2.Untertyp = BogenArt;
    e2.Pos = e1.Pos;
    e2.Lang = r;
    e2.Tonhoehe = e1.Tonhoehe;
}

// Reverses `BogenSetzen`: the marker finds its note through the tick table and gets back the tail
// of the note.
void TaktherstellerModell::BogenLoesen(int32_t t)
{
    if (t < 1 || t > TaktDaten::MaxElemente)
        return;
    TaktElement& bogen = slot(t);
    const int32_t n = belegungBei(bogen.Pos);
    // Returns when no note covers the marker's tick or when that tick is covered by the marker's
    // own slot.
    if (n == 0 || n == t)
        return;
    TaktElement& note = slot(n);
    // Continuing the example: note length 18 and marker length 12 give the marker tick 24 and
    // length 6, and then the note length 12; the marker length must change before the note uses
    // it.
    bogen.Pos = note.Pos + bogen.Lang;
    bogen.Lang = note.Lang - bogen.Lang;
    bogen.Tonhoehe = note.Tonhoehe;
    bogen.Typ = 0;
    note.Lang = note.Lang - bogen.Lang;
    // A marker written before the kind was kept (0) unties as it always did: a note of the
    // tie's kind, the first element keeping its syncopation weight.
    const int32_t frueher = bogen.Reserve1;
    bogen.Reserve1 = 0;
    // Only a stored note or rest kind is given back; the note's syncopation weight is then re-read
    // from the catalogue, replacing the 50 set by the tie.
    if (frueher > 0 && frueher <= NotenArten::MaxArt && frueher / 1000 <= 1) {
        bogen.Untertyp = frueher;
        bogen.Typ = frueher / 1000;
        note.SyncG = katalogWert(note.Untertyp, "SyncG");
    }
}

void TaktherstellerModell::Leeren()
{
    ElementZaehler = 0;
    Belegung.fill(0);
    BestaetigteBelegung.fill(0);
    // Element 0 serves as the blank template for every slot.
    for (int32_t i = 1; i <= TaktDaten::MaxElemente; ++i)
        slot(i) = ArbeitsTakt.Element[0];
    TaktBestaetigen();
    ListeReset();
}

void TaktherstellerModell::TaktlaengeAendern(int32_t laenge)
{
    Wiederherstellen();
    ArbeitsTakt.Laenge = laenge;
    // `i` does not advance after a removal, because the next element has moved into slot `i`.
    for (int32_t i = 1; i <= TaktDaten::MaxElemente && slot(i).Nr != 0;) {
        if (slot(i).Pos + slot(i).Lang > laenge)
            SlotEntfernen(i);
        else
            ++i;
    }
    TaktBestaetigen();
}

// Returns false when no element has number `nr` or its pitch is already `stufe`.
bool TaktherstellerModell::TonhoeheSetzen(int32_t nr, int32_t stufe)
{
    stufe = begrenzt(stufe, 0, 4);
    int32_t e = 0;
    for (int32_t i = 1; i <= TaktDaten::MaxElemente && slot(i).Nr != 0; ++i) {
        if (slot(i).Nr == nr) {
            e = i;
            break;
        }
    }
    if (e == 0 || slot(e).Tonhoehe == stufe)
        return false;
    const int32_t start = slot(e).Pos;
    // Every element starting on the same tick gets the pitch, in both copies, so a later
    // `Wiederherstellen` keeps the change.
    for (TaktDaten* takt : {&ArbeitsTakt, &BestaetigterTakt}) {
        for (int32_t i = 1; i <= TaktDaten::MaxElemente; ++i) {
            TaktElement& el = takt->Element[static_cast<size_t>(i)];
            if (el.Nr == 0)
                break;
            if (el.Pos == start)
                el.Tonhoehe = stufe;
        }
    }
    return true;
}

void TaktherstellerModell::TaktUebernehmen(const TaktDaten& takt)
{
    // The loaded bar becomes both the working and the confirmed state.
    ArbeitsTakt = takt;
    ZweiTakte = takt.ZweiTakte;
    ElementZaehler = takt.ElementAnzahl;
    TaktBestaetigen();
    ListeZeichnen();
}

std::vector<int> TaktherstellerModell::Zeichenzustaende() const
{
    const int n = ArbeitsTakt.benutzteElemente();
    // Index 0 is unused, so index `i` matches slot `i`.
    std::vector<int> zustand(static_cast<size_t>(n) + 1, Bestaetigt);
    // Picture elements take the state of the note before them (a tentative composite is grey
    // as a whole); a selected one is red on its own.
    int s = Bestaetigt;
    for (int i = 1; i <= n; ++i) {
        const TaktElement& e = slot(i);
        int& z = zustand[static_cast<size_t>(i)];
        if (e.Typ >= 2) {
            z = e.Nr == AuswahlNr ? Ausgewaehlt : s;
        } else if (e.Nr == AuswahlNr) {
            z = Ausgewaehlt;
        } else if (e.Pos >= 0 && e.Pos < Ticks
                   && Belegung[static_cast<size_t>(e.Pos)] != BestaetigteBelegung[static_cast<size_t>(e.Pos)]) {
            z = s = Vorlaeufig;
        } else {
            z = s = Bestaetigt;
        }
    }
    return zustand;
}

// --- difficulty ------------------------------------------------------------------------------

bool TaktherstellerModell::kategorieSetzen(int32_t& ziel, int32_t wert)
{
    // Returns whether the value changed; the total is recomputed only on a change.
    wert = begrenzt(wert, 0, 100);
    if (wert == ziel)
        return false;
    ziel = wert;
    GesamtSchwierigkeitSetzen();
    return true;
}

void TaktherstellerModell::setNoteSchwer(int32_t wert) { kategorieSetzen(m_note, wert); }
void TaktherstellerModell::setPauseSchwer(int32_t wert) { kategorieSetzen(m_pause, wert); }
void TaktherstellerModell::setTrioleSchwer(int32_t wert) { kategorieSetzen(m_triole, wert); }
void TaktherstellerModell::setSyncopeschwer(int32_t wert) { kategorieSetzen(m_synkope, wert); }
// The total is only clamped to 0..200, not recomputed from the categories.
void TaktherstellerModell::setGesamtSchwer(int32_t wert) { m_gesamt = begrenzt(wert, 0, 200); }

void TaktherstellerModell::GesamtSchwierigkeitSetzen()
{
    m_gesamt = GesamtProblemBerechnen(m_triole, m_note, m_pause, m_synkope);
}

void TaktherstellerModell::SchwierigkeitVorschlagen()
{
    int32_t note = 0, pause = 0, triole = 0, synkope = 0;
    // Only a bar without any element proposes 0; every other bar is rated as the core rates it.
    if (ArbeitsTakt.Element[1].Nr != 0)
        SchwierigkeitenBerechnen(note, pause, triole, synkope, ArbeitsTakt);
    setNoteSchwer(note);
    setPauseSchwer(pause);
    setTrioleSchwer(triole);
    setSyncopeschwer(synkope);
}

// --- kinds and rows --------------------------------------------------------------------------

int32_t TaktherstellerModell::LaengeEinrasten(int32_t alt, int32_t gewuenscht) const
{
    return m_arten.LaengeEinrasten(alt, gewuenscht, Taktlaenge());
}

bool TaktherstellerModell::KindAuswahlFuellen(int32_t typ, int32_t laenge)
{
    KindListe = m_arten.KindAuswahlFuellen(typ, laenge, PlatzhalterAufloesen);
    // The first kind is preselected, or `KeineArt` when the list is empty.
    GewaehlteArt = KindListe.empty() ? KeineArt : KindListe.front().id;
    return !KindListe.empty();
}

void TaktherstellerModell::ListeReset()
{
    List1.clear();
    Zeilenfenster.clear();
    ZeilenAuswahl = -1;
    List3.leeren();
}

void TaktherstellerModell::ListeSchreiben()
{
    // The selected row index survives the rebuild while it still fits; otherwise the last row is
    // selected.
    const int gemerkt = ZeilenAuswahl;
    ListeReset();
    NotenAbstaendeBerechnen(ArbeitsTakt, List3, ZweiTakte, NotenBreite);
    SchwierigkeitVorschlagen();
    KuerzesteLaengeBerechnen();
    for (int32_t i = 1; i <= TaktDaten::MaxElemente; ++i) {
        const TaktElement& e = slot(i);
        if (e.Nr == 0)
            break;
        // Note or rest mode lists notes and rests, mode 2 lists type 2 only, and mode 3 or above
        // lists every type from 3 up.
        const bool passt = (AktTyp <= 1 && e.Typ < 2) || (AktTyp == 2 && e.Typ == 2) || (AktTyp >= 3 && e.Typ >= 3);
        if (passt)
            TaktInListeNehmen(e.Nr, e.Typ, e.Untertyp, e.Pos, e.Lang);
    }
    if (!List1.isEmpty())
        ZeilenAuswahl = (gemerkt >= 0 && gemerkt < List1.size()) ? gemerkt : int(List1.size()) - 1;
}

void TaktherstellerModell::ListeZeichnen()
{
    ListeSchreiben();
    if (ListeMalen)
        ListeMalen();
}

void TaktherstellerModell::TaktInListeNehmen(int32_t slotNr, int32_t typ, int32_t art, int32_t start, int32_t laenge)
{
    const QChar tab(QLatin1Char('\t'));
    // `List1` holds the numbers and `Zeilenfenster` the display text of the same row, in the same
    // order.
    List1.append(platform::strNumber(slotNr) + tab + platform::strNumber(typ) + tab + platform::strNumber(art) + tab
                 + platform::strNumber(start) + tab + platform::strNumber(laenge));
    Zeilenfenster.append(TypName(typ) + tab + NamensFeld(NotentabelleLesen(art, QStringLiteral("Name"))) + tab
                         + PositionsText(start) + tab + LaengeAusgabe(laenge));
}

int32_t TaktherstellerModell::ZeileSelected()
{
    if (List1.isEmpty())
        return 0;
    if (ZeilenAuswahl < 0 || ZeilenAuswahl >= List1.size())
        ZeilenAuswahl = 0;
    // The row starts with the slot number, so the first three characters give it; for example, a
    // row beginning "12\t" yields 12.
    return platform::roundHalfEven(platform::val(QStringView(List1[ZeilenAuswahl]).left(3)));
}

void TaktherstellerModell::KuerzesteLaengeBerechnen()
{
    // Stays 99 when the bar has no note or rest.
    KuerzesteLaenge = 99;
    for (int32_t i = 1; i <= TaktDaten::MaxElemente; ++i) {
        const TaktElement& e = slot(i);
        if (e.Nr == 0)
            break;
        if (e.Typ < 2)
            KuerzesteLaenge = std::min(KuerzesteLaenge, e.Lang);
    }
}

void TaktherstellerModell::KindKennungenSetzen()
{
    // Collects the note and rest kinds in slot order, stopping when the array is full.
    ArbeitsTakt.Arten.fill(0);
    size_t k = 0;
    for (int32_t i = 1; i <= TaktDaten::MaxElemente && k < ArbeitsTakt.Arten.size(); ++i) {
        const TaktElement& e = slot(i);
        if (e.Nr == 0)
            break;
        if (e.Typ < 2)
            ArbeitsTakt.Arten[k++] = static_cast<int16_t>(e.Untertyp);
    }
}
