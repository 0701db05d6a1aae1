/*
 * Turns a period index or a start-range tag into an inclusive pair of dates, computed from the
 * caller's today; the two numberings differ.
 */
#include "stddev/TarihAraliklari.h"

#include "sdm/DateHelpers.h"
#include "sdm/SessionValues.h"

const QStringList &TarihDonemleri()
{
    // The order is the index DonemAraligi switches on, so change both together.
    static const QStringList items = {QStringLiteral("Bugün"), QStringLiteral("Bu Hafta"), QStringLiteral("Bu Ay"),
                                      QStringLiteral("Geçen Ay"), QStringLiteral("Bu Yıl")};
    return items;
}

TarihAraligi DonemAraligi(int index, const QDate &today)
{
    switch (index) {
    case 1: {
        // Qt numbers Monday 1 to Sunday 7: a Wednesday moves back 2 days, a Monday 0.
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        return {monday, monday.addDays(6)};
    }
    case 2:
        return {AyinIlkGunu(today), AyinSonGunu(today)};
    case 3: {
        // Stepping back from the 1st handles month lengths and January's change of year.
        const QDate last = AyinIlkGunu(today).addDays(-1);
        return {AyinIlkGunu(last), last};
    }
    case 4:
        return {YilinIlkGunu(today), YilinSonGunu(today)};
    // Index 0, and any index outside the list.
    default:
        return {today, today};
    }
}

TarihAraligi BaslangicAraligi(int tag, const QDate &today)
{
    switch (tag) {
    case 1:
        return {today, today};
    case 2:
        return {AyinIlkGunu(today), AyinSonGunu(today)};
    case 3:
        return {YilinIlkGunu(today), YilinSonGunu(today)};
    case 4:
        return {today, AyinSonGunu(today)};
    default:
        return {MuhDonemBaslangic, MuhDonemBitis};
    }
}
