/*
 * Creates an edit bound to a field and its label, both children of `parent`, and lays them side by
 * side; the pair takes span + 1 columns, which neighbours in the row must allow for.
 */
#include "stddev/KayitAlani.h"

#include "dbctrls/TDBEdit.h"

#include <QGridLayout>
#include <QLabel>

TDBEdit *kayitAlaniEkle(QGridLayout *layout, QWidget *parent, TDataSource *source, const QString &field,
                        const QString &label, int row, int column, int span)
{
    auto *e = new TDBEdit(parent);
    e->setObjectName(QStringLiteral("DBE") + field);
    e->setDataSource(source);
    e->setDataField(field);
    layout->addWidget(new QLabel(label, parent), row, column);
    layout->addWidget(e, row, column + 1, 1, span);
    return e;
}
