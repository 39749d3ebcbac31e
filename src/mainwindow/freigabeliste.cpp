/*
 * Holds the enabling lists of each window number as text; Nummern expands such a text into button
 * or menu numbers.
 */
#include "mainwindow/freigabeliste.h"

#include "platform/vb.h"

// Reads two characters as a number. When a '-' follows, it reads the next two as the end of the
// range, and it moves on three characters per part. Example '00,04-06,': 0 is read, ',' is not
// '-', so 0 is pushed and rest becomes '04-06,'. Then 4 is read, '-' follows, rest becomes '06,'
// and 6 ends the range, giving 4, 5, 6. rest becomes '' and the loop ends.
std::vector<int> FreigabeListe::Nummern(const QString& liste)
{
    std::vector<int> nummern;
    QString rest = liste;
    if (rest.isEmpty())
        return nummern;
    do {
        const int i = static_cast<int>(platform::val(rest.left(2)));
        int j = i;
        if (rest.mid(2, 1) == QLatin1String("-")) {
            rest = rest.mid(3);
            j = static_cast<int>(platform::val(rest.left(2)));
        }
        for (int k = i; k <= j; ++k)
            nummern.push_back(k);
        rest = rest.mid(3);
    } while (rest.size() >= 2);
    return nummern;
}

QString FreigabeListe::Knoepfe(int fenster)
{
    switch (fenster) {
    case 1: return QStringLiteral("00,04-06,09-10,12,18,");
    case 2: return QStringLiteral("00,05-09,20,");
    case 3: return QStringLiteral("00-04,10,12,16-20,");
    case 4: return QStringLiteral("00-04,10,12,15,17-20,");
    case 5: return QStringLiteral("00-04,10-12,15,17-20,");
    case 6: return QStringLiteral("00-03,10,12,15,17-20,");
    case 7: return QStringLiteral("00,09,20,");
    case 8: return QStringLiteral("00,");
    case 9: return QStringLiteral("00");
    // 99 enables nothing: the empty text yields no numbers.
    case 99: return QString();
    default: return QStringLiteral("01-03,10,13-23,");
    }
}

QString FreigabeListe::Menues(int fenster)
{
    switch (fenster) {
    case 1: return QStringLiteral("00,02-03,05,11,");
    case 2: return QStringLiteral("00,11,");
    case 3: return QStringLiteral("00,03-04,11,20,40,60,80,");
    case 4: return QStringLiteral("00,02-03,05,11,20,40,60,80,");
    case 5: return QStringLiteral("00,02-03,05,11,20,40,60,80,");
    case 6: return QStringLiteral("00-03,11,20,40,60,80,");
    case 7: return QStringLiteral("00,11,");
    case 8: return QStringLiteral("00,11,");
    case 9: return QStringLiteral("00,11,");
    case 99: return QString();
    default: return QStringLiteral("00,01-03,06-11,20,40,60,80,");
    }
}
