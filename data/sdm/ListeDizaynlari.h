#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class DataSet;

// Default text designs, written into the folder Tsr when a form has none yet, so that
// printing works before anybody designed anything.

// A column of a list as the default list design takes it: its title, the field it shows
// and its width on screen in pixels. The list forms fill it from their grid's columns.
struct DizaynKolonu {
    QString baslik;
    QString alanAdi;
    int genislik = 0;
};

// The default list design: the heading with the date, time, company titles and user, the
// title, then per column a heading, a ruler and a placeholder in the detail line. A column's
// width in characters is its pixels / 8, at least its placeholder's text + 2, and at least
// 10 for a date field named TARIH. Numeric fields of `data` are right-aligned (">", in a
// foreign interface "|"); a column whose field `data` lacks is shown as it is. Labels in
// Turkish, or in English in a foreign interface.
QStringList VarsayilanListeDizayni(const QList<DizaynKolonu> &kolonlar, const DataSet *data, const QString &title);

// Writes the default list design as Tsr/FileName unless a file of that name is there.
// A file that cannot be written raises EFCreateError naming it.
void ListeDizayniOlustur(const QList<DizaynKolonu> &Kolonlar, const DataSet *Data, const QString &FileName,
                         const QString &Title);

// The default record design Tsr/<first eight characters of Name>.Rpf, one line per field
// ("NAME       :        [NAME]"), unless it is there. An error is shown as a message.
void RpfDizayniOlustur(const DataSet &Data, const QString &Name);
