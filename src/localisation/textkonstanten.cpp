/*
 * Keeps the translated text constants as global strings and fills them from the translation
 * service in one pass. Each global is bound to its text number through a single table. Both the
 * translation pass and the number list walk that table, so a global takes part only once it has a
 * row there. The globals hold whatever the last TexteUebersetzen call wrote into them.
 */
#include "localisation/textkonstanten.h"

#include "localisation/translation_class.h"

#include <iterator>

// Default-constructed, so each stays an empty QString until TexteUebersetzen writes its
// translation. Code that reads one earlier sees that empty string.
QString Text10001;
QString Text10003;
QString Text10005;
QString Text10006;
QString Text10007;
QString Text10010;
QString Text10011;
QString Text10012;
QString Text10014;
QString Text10015;
QString Text10016;
QString Text10017;
QString Text10018;
QString Text10019;
QString Text10020;
QString Text10022;
QString Text10023;
QString Text10025;
QString Text10026;
QString Text10037;
QString Text10039;
QString Text10042;
QString Text10043;
QString Text10046;
QString Text10048;
QString Text10052;
QString Text10053;
QString Text10054;
QString Text10055;
QString Text10056;
QString Text10057;
QString Text20014;
QString Text20021;
QString Text20025;
QString Text20026;
QString Text30004;
QString Text30005;
QString Text30011;
QString Text30013;
QString Text30015;
QString Text30023;
QString Text30024;
QString Text30025;
QString Text30026;
QString Text30028;
QString Text30031;
QString Text30032;
QString Text30043;
QString Text30072;
QString Text30073;
QString Text30074;
QString Text30075;
QString Text30076;
QString Text30077;
QString Text30078;
QString Text30080;
QString Text30094;
QString Text30095;
QString Text30096;
QString Text30097;
QString Text30098;
QString Text30132;
QString Text30135;
QString Text30136;
QString Text30137;
QString Text30138;
QString Text30139;
QString Text30141;
QString Text40008;
QString Text40034;
QString Text40035;
QString Text50006;
QString Text50007;
QString Text50008;
QString Text50009;
QString Text50014;
QString Text50018;
QString Text50019;
QString Text50021;
QString Text50022;
QString Text60013;
QString Text60017;
QString Text60025;
QString Text60026;
QString Text60027;
QString Text60028;
QString Text60029;
QString Text60030;
QString Text60035;
QString Text60036;
QString Text60037;
QString Text10058;
QString Text60018;

namespace {

// Binds a text number to the global it fills. The pointer refers to a namespace-scope global
// defined above, which lives for the whole program.
struct Konstante {
    int nummer;
    QString* text;
};

// The rows are not sorted by number (10058 and 60018 come last). This row order is the order in
// which both functions below visit the constants.
const Konstante kKonstanten[] = {
    {10001, &Text10001},
    {10003, &Text10003},
    {10005, &Text10005},
    {10006, &Text10006},
    {10007, &Text10007},
    {10010, &Text10010},
    {10011, &Text10011},
    {10012, &Text10012},
    {10014, &Text10014},
    {10015, &Text10015},
    {10016, &Text10016},
    {10017, &Text10017},
    {10018, &Text10018},
    {10019, &Text10019},
    {10020, &Text10020},
    {10022, &Text10022},
    {10023, &Text10023},
    {10025, &Text10025},
    {10026, &Text10026},
    {10037, &Text10037},
    {10039, &Text10039},
    {10042, &Text10042},
    {10043, &Text10043},
    {10046, &Text10046},
    {10048, &Text10048},
    {10052, &Text10052},
    {10053, &Text10053},
    {10054, &Text10054},
    {10055, &Text10055},
    {10056, &Text10056},
    {10057, &Text10057},
    {20014, &Text20014},
    {20021, &Text20021},
    {20025, &Text20025},
    {20026, &Text20026},
    {30004, &Text30004},
    {30005, &Text30005},
    {30011, &Text30011},
    {30013, &Text30013},
    {30015, &Text30015},
    {30023, &Text30023},
    {30024, &Text30024},
    {30025, &Text30025},
    {30026, &Text30026},
    {30028, &Text30028},
    {30031, &Text30031},
    {30032, &Text30032},
    {30043, &Text30043},
    {30072, &Text30072},
    {30073, &Text30073},
    {30074, &Text30074},
    {30075, &Text30075},
    {30076, &Text30076},
    {30077, &Text30077},
    {30078, &Text30078},
    {30080, &Text30080},
    {30094, &Text30094},
    {30095, &Text30095},
    {30096, &Text30096},
    {30097, &Text30097},
    {30098, &Text30098},
    {30132, &Text30132},
    {30135, &Text30135},
    {30136, &Text30136},
    {30137, &Text30137},
    {30138, &Text30138},
    {30139, &Text30139},
    {30141, &Text30141},
    {40008, &Text40008},
    {40034, &Text40034},
    {40035, &Text40035},
    {50006, &Text50006},
    {50007, &Text50007},
    {50008, &Text50008},
    {50009, &Text50009},
    {50014, &Text50014},
    {50018, &Text50018},
    {50019, &Text50019},
    {50021, &Text50021},
    {50022, &Text50022},
    {60013, &Text60013},
    {60017, &Text60017},
    {60025, &Text60025},
    {60026, &Text60026},
    {60027, &Text60027},
    {60028, &Text60028},
    {60029, &Text60029},
    {60030, &Text60030},
    {60035, &Text60035},
    {60036, &Text60036},
    {60037, &Text60037},
    {10058, &Text10058},
    {60018, &Text60018},
};

} // namespace

void TexteUebersetzen()
{
    // Each row asks t_call() for its number anew and replaces the global's previous value. Calling
    // this again after the translation source has changed therefore refreshes every constant in
    // the table.
    for (const Konstante& k : kKonstanten)
        *k.text = t_call().translation(k.nummer, QString());
}

// Returns the numbers in table order, one per row, with no sorting or removal of duplicates.
std::vector<int> TextKonstantenNummern()
{
    std::vector<int> nummern;
    for (const Konstante& k : kKonstanten)
        nummern.push_back(k.nummer);
    return nummern;
}
