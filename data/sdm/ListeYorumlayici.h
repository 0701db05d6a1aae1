#pragma once

#include <QString>
#include <QStringList>

class DataSet;   // data/db/DataSet.h

// The interpreter of text list designs: fills the placeholders of design lines from the
// header data set and expands the detail line over the detail data set, with running
// totals, group and sub-group total lines, the grand total and the count line.
//
// Errors it raises (for the list output to let through to its caller):
// - EDatabaseError (db/DbError.h): the field error, raised when the user refuses to go on
//   after the question "<name> isimli alan hatali ; Devam Edilsin mi ?" about a detail field
//   that does not exist; its text is the dataset's "Field 'X' not found" text. The detail
//   data set's controls are on again and it stands on its first record.
// - EConvertError (sdm/EConvertError.h): a header field index that is no number, "BUGUN+"
//   followed by no number, or a value that does not read as a number where a number is
//   formatted; its text is the "'x' is not a valid ..." text.

// Fills the placeholders of one header or footer line from the header data set's current record;
// a line holding both "{" and "}" is left alone.
void BaslikAlanlariniDoldur(QString &line, const QString &designName, DataSet *header);
// Expands the detail line at lines[i] over the detail data set (none: only the headings and the block end);
// inserts rows and total lines and moves i past them.
void DetayBlokunuUret(QStringList &lines, int &i, const QString &designName, DataSet *header, DataSet *detail);
