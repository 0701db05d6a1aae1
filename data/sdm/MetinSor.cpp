/*
 * Asks through the metinSor hook; a missing or declined hook leaves the answer empty.
 */
#include "sdm/MetinSor.h"

#include "sdm/FormKancalari.h"

void MetinSor(const QString &heading, QString &answer)
{
    answer.clear();
    const auto &window = formKancalari().metinSor;
    QString typed;
    if (window && window(heading, typed))
        answer = typed;
}
