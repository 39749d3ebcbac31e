#pragma once
// Frequently used texts, filled once at start-up by TexteUebersetzen() from the language files
// and read like constants afterwards (they do not follow later changes of the personal texts).
#include <QString>
#include <vector>

// Each member is named Text followed by its text number.
extern QString Text10001;
extern QString Text10003;
extern QString Text10005;
extern QString Text10006;
extern QString Text10007;
extern QString Text10010;
extern QString Text10011;
extern QString Text10012;
extern QString Text10014;
extern QString Text10015;
extern QString Text10016;
extern QString Text10017;
extern QString Text10018;
extern QString Text10019;
extern QString Text10020;
extern QString Text10022;
extern QString Text10023;
extern QString Text10025;
extern QString Text10026;
extern QString Text10037;
extern QString Text10039;
extern QString Text10042;
extern QString Text10043;
extern QString Text10046;
extern QString Text10048;
extern QString Text10052;
extern QString Text10053;
extern QString Text10054;
extern QString Text10055;
extern QString Text10056;
extern QString Text10057;
extern QString Text20014;
extern QString Text20021;
extern QString Text20025;
extern QString Text20026;
extern QString Text30004;
extern QString Text30005;
extern QString Text30011;
extern QString Text30013;
extern QString Text30015;
extern QString Text30023;
extern QString Text30024;
extern QString Text30025;
extern QString Text30026;
extern QString Text30028;
extern QString Text30031;
extern QString Text30032;
extern QString Text30043;
extern QString Text30072;
extern QString Text30073;
extern QString Text30074;
extern QString Text30075;
extern QString Text30076;
extern QString Text30077;
extern QString Text30078;
extern QString Text30080;
extern QString Text30094;
extern QString Text30095;
extern QString Text30096;
extern QString Text30097;
extern QString Text30098;
extern QString Text30132;
extern QString Text30135;
extern QString Text30136;
extern QString Text30137;
extern QString Text30138;
extern QString Text30139;
extern QString Text30141;
extern QString Text40008;
extern QString Text40034;
extern QString Text40035;
extern QString Text50006;
extern QString Text50007;
extern QString Text50008;
extern QString Text50009;
extern QString Text50014;
extern QString Text50018;
extern QString Text50019;
extern QString Text50021;
extern QString Text50022;
extern QString Text60013;
extern QString Text60017;
extern QString Text60025;
extern QString Text60026;
extern QString Text60027;
extern QString Text60028;
extern QString Text60029;
extern QString Text60030;
extern QString Text60035;
extern QString Text60036;
extern QString Text60037;

// Caption of the File menu's "open" item and the message of the teacher-password retry box;
// (texts of their own for two places that the constant list leaves without one).
extern QString Text10058;
extern QString Text60018;

// Fills every member with t_call().translation(number).
void TexteUebersetzen();

// The text numbers of all members, in the order above (for the start-up and the tests).
std::vector<int> TextKonstantenNummern();
