/*
 * Builds conditions, groups and whole filters as one nested expression, each helper moving its
 * argument into the struct it returns.
 */
#pragma once

#include "grid/GridFilter.h"

#include <QVariantList>

#include <vector>

// Filter trees written the short way in tests.

inline FilterCondition cond(const char *field, FilterOperator op, QVariantList values = {})
{
    FilterCondition c;
    c.fieldName = QString::fromLatin1(field);
    c.op = op;
    c.form = filterValueForm(op);
    c.values = std::move(values);
    return c;
}

inline FilterCondition listCond(const char *field, FilterOperator op, QVariantList values)
{
    FilterCondition c = cond(field, op, std::move(values));
    // Set after cond, which leaves the form that filterValueForm picks for the operator.
    c.form = FilterValueForm::List;
    return c;
}

inline FilterGroup group(FilterGroupOperator op, std::vector<FilterNode> items)
{
    FilterGroup g;
    g.op = op;
    g.items = std::move(items);
    return g;
}

inline GridFilter tree(FilterGroup root, bool active = true)
{
    GridFilter f;
    f.root = std::move(root);
    f.active = active;
    return f;
}
