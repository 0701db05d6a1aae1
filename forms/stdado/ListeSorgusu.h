#pragma once

#include "db/DataSet.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class SqlDialect;

// The SELECT of the older list form, built from what the user set: the filter boxes above
// the list (one per column), the group tab in front, the date filter, the extra condition
// and the list dataset's own properties. The unfiltered list is limited to the standard
// number of rows; any box or tab condition lifts the limit.
//
// A box's text may begin with an operator (">=", "<=", "<>", "<", "=", ">"); without one,
// numbers and dates are compared with "=" and texts with a prefix LIKE. Integer columns
// take whole numbers, float and currency columns decimals with a comma or a point; dates
// are read in the program's short date format. A text that is no value of its column
// adds no condition, and neither does an operator alone.

// One column of the list as the statement sees it.
struct ListeKolonu {
    QString alanAdi;               // the column's field name
    std::optional<FieldDef> alan;  // the list dataset's field of that name
    QString kutuMetni;             // the text of the column's filter box
    QString aramaTablosu;          // a lookup field: the table of its lookup dataset
    bool siralama = false;         // the column carries the sort colour
};

struct ListeSorguGirdisi {
    QList<ListeKolonu> kolonlar;
    QString tabFiltresi;           // the condition of the group tab in front
    QString ekFiltre;              // the extra condition (already checked)
    bool madi2Var = false;         // the list has a field MADI2
    bool isimleriBirlikteAra = true;
    bool tarihFiltresiAktif = false;
    QString tarihAlani;
    bool tarihAlaniSaatIceriyor = false;
    // The list dataset's properties.
    QString eTableName;
    QString eColumns;
    QString eOrder;
    QString eFilter;
    bool eDistinct = false;
    int standartKayitSayisi = 1000;
};

// What one filter box adds.
struct KutuKosulu {
    enum Durum { Yok, Var, Gecersiz };
    Durum durum = Yok;
    QString kosul;
    QString neden;  // why a non-empty text adds nothing (Gecersiz)
};
KutuKosulu kutuKosulu(const ListeKolonu &kolon, const ListeSorguGirdisi &girdi, const SqlDialect &dialect);

struct ListeSorgusu {
    QString komut;        // the statement
    QString allFilter;    // its whole WHERE condition
    QString eTop;         // the row limit, empty when lifted
    // The columns whose box holds a text that adds no condition, with the reason.
    QList<QPair<QString, QString>> gecersizKutular;
};
ListeSorgusu listeSorgusuKur(const ListeSorguGirdisi &girdi, const SqlDialect &dialect);

// The field that sorts the list: that of the last column carrying the sort colour
// ("KODU" for a column "HESAPKODU"); empty when none does.
QString siralamaAlani(const QList<ListeKolonu> &kolonlar);
