/*
 * Computes debit minus credit in two ways: by walking a dataset's rows, or by SUM queries on a
 * table. The dataset functions all go through walk, which handles opening, the cursor and the
 * DeletingItems flag, while the callers supply what a row adds. The table functions go through
 * columnSum and share the query FSDM->q5, so FSDM must be set for them.
 */
#include "sdm/Balances.h"

#include "db/DataSet.h"
#include "sdm/QueryRunners.h"
#include "sdm/TFSDM.h"
#include "text/Formats.h"

#include <cmath>
#include <functional>

namespace {

struct Sums {
    double borc = 0;
    double alacak = 0;
};

bool deleting()
{
    return FSDM && FSDM->DeletingItems;
}

// Walks every row of the dataset, opening it when closed and putting the cursor back.
Sums walk(DataSet &t, const std::function<void(Sums &)> &perRow)
{
    const bool openedHere = !t.Active();
    if (openedHere)
        t.Open();
    Sums sums;
    if (deleting())
        return sums;  // a dataset opened here stays open
    const int bookmark = t.RecNo();
    // The row is put back before the close, and also when perRow throws, so the caller finds the
    // dataset as it was.
    auto restore = [&] {
        if (bookmark > 0)
            t.setRecNo(bookmark);
        if (openedHere)
            t.Close();
    };
    try {
        for (t.First(); !t.Eof(); t.Next())
            perRow(sums);
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return sums;
}

Sums debitAndCredit(DataSet &t, const QString &borc, const QString &alacak)
{
    return walk(t, [&](Sums &s) {
        s.borc += t.FieldByName(borc).AsFloat();
        // An empty credit name skips the lookup; the debit name has no such test and must name a
        // field.
        if (!alacak.isEmpty())
            s.alacak += t.FieldByName(alacak).AsFloat();
    });
}

} // namespace

QString ParaBicimle(double x)
{
    return SayiBicimle(x, 2) + QStringLiteral(" TL");
}

double BakiyeHesapla(DataSet &t, const QString &borc, const QString &alacak)
{
    const Sums s = debitAndCredit(t, borc, alacak);
    return s.borc - s.alacak;
}

double BorcHesapla(DataSet &t, const QString &borc, const QString &alacak)
{
    const Sums s = walk(t, [&](Sums &sums) {
        // With debits of 100 and 40, the 40 on an "A" row, and a credit of 30, the result is 70,
        // where BakiyeHesapla gives 110.
        if (t.FieldByName(QStringLiteral("DeptTur")).AsString() != QLatin1String("A"))
            sums.borc += t.FieldByName(borc).AsFloat();
        if (!alacak.isEmpty())
            sums.alacak += t.FieldByName(alacak).AsFloat();
    });
    return s.borc - s.alacak;
}

QString BABHesapla(DataSet &t, const QString &borc, const QString &alacak)
{
    // A closed dataset goes on even while deleting, because walk still opens it; the check after
    // the walk then returns the same empty text instead of zeros.
    if (deleting() && t.Active())
        return {};
    const Sums s = debitAndCredit(t, borc, alacak);
    if (deleting())
        return {};
    return QStringLiteral("Borç :") + ParaBicimle(s.borc) + QStringLiteral("  Alacak :") + ParaBicimle(s.alacak) +
           QStringLiteral("  Bakiye :") + ParaBicimle(s.borc - s.alacak);
}

QString BorcHesapla2(DataSet &t, const QString &borc, const QString &alacak)
{
    if (deleting() && t.Active())
        return {};
    const Sums s = debitAndCredit(t, borc, alacak);
    if (deleting())
        return {};
    return QStringLiteral("Bakiye : ") + ParaBicimle(s.borc - s.alacak);
}

namespace {

double columnSum(const QString &table, const QString &column, const QString &where)
{
    // An empty name would give the invalid "SUM()".
    if (column.isEmpty())
        return 0;
    Q5Calistir(QStringLiteral("SELECT SUM(") + column + QStringLiteral(") AS TUTAR FROM ") + table + QLatin1Char(' ') +
               where);
    // The alias TUTAR is how the sum is found. q5 is read and closed here, before the next
    // columnSum call runs its own query on it.
    const double sum = FSDM->q5->FieldByName(QStringLiteral("TUTAR")).AsFloat();
    FSDM->q5->Close();
    return sum;
}

} // namespace

double SQLBakiyeHesapla(const QString &table, const QString &borcField, const QString &alacakField,
                        const QString &where)
{
    const double borc = columnSum(table, borcField, where);
    return borc - columnSum(table, alacakField, where);
}

QString SQLBakiyeHesaplaBA(const QString &table, const QString &borcField, const QString &alacakField,
                           const QString &where)
{
    const double v = SQLBakiyeHesapla(table, borcField, alacakField, where);
    // The side carries the sign, so the number is printed without one: -1234.5 reads "1.234,50
    // (A)".
    const QString side = v > 0 ? QStringLiteral(" (B)") : v < 0 ? QStringLiteral(" (A)") : QStringLiteral(" ");
    return SayiBicimle(std::fabs(v), 2) + side;
}
