#pragma once

#include <QString>

class QGridLayout;
class QWidget;
class TDataSource;
class TDBEdit;

// A data edit of a record page over `field` of `source` (named "DBE" + field) with its
// label before it, in row `row` of `layout` from column `column`; the edit spans `span`
// columns.
TDBEdit *kayitAlaniEkle(QGridLayout *layout, QWidget *parent, TDataSource *source, const QString &field,
                        const QString &label, int row, int column = 0, int span = 1);
