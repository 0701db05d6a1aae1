#pragma once

#include "grid/GridFilter.h"

#include <QVariant>

// A filter condition on a field, its value form the operator's.
inline FilterCondition condition(const char *field, FilterOperator op, const QVariantList &values)
{
    FilterCondition c;
    c.fieldName = QString::fromLatin1(field);
    c.op = op;
    c.form = filterValueForm(op);
    c.values = values;
    return c;
}
