#pragma once

#include <QString>

class DataSet;

// Balances of the data module: over the rows of a dataset, or by SUM over a table.
// A closed dataset is opened for the walk and closed again; the current row is kept.
// While the data module deletes detail rows (DeletingItems) the dataset results are 0.

// Sum of the debit field minus the sum of the credit field (no credit field: empty name).
double BakiyeHesapla(DataSet &t, const QString &borc, const QString &alacak);
// As BakiyeHesapla, but a row whose DeptTur is "A" adds no debit.
double BorcHesapla(DataSet &t, const QString &borc, const QString &alacak);
// "Borç :" debit "  Alacak :" credit "  Bakiye :" balance, in the currency format.
QString BABHesapla(DataSet &t, const QString &borc, const QString &alacak);
// "Bakiye : " balance, in the currency format.
QString BorcHesapla2(DataSet &t, const QString &borc, const QString &alacak);

// SUM(debit) - SUM(credit) of a table (an empty field name counts 0); `where` is the
// caller's SQL fragment ("WHERE ..."), the names the caller's own. A failing query is
// reported and then ends the action.
double SQLBakiyeHesapla(const QString &table, const QString &borcField, const QString &alacakField,
                        const QString &where);
// |balance| with thousands separators and 2 decimals + " (B)", " (A)" or " ".
QString SQLBakiyeHesaplaBA(const QString &table, const QString &borcField, const QString &alacakField,
                           const QString &where);

// The currency format with 2 decimals: "1.234,50 TL".
QString ParaBicimle(double x);
