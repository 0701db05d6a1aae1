#pragma once

#include <QString>
#include <QStringList>

class AlanTablosu;
class DataSet;

namespace report {
class Report;
}

// Reading a text list design into the field table and building a list design from it, the
// steps of a report host's Duzenle.

// The lines of the text design `tsrFile` of the Tsr folder. Throws ReportError with the
// full path followed by " Form Dosyasi Bulunamadi" when it cannot be read.
QStringList DizayniOku(const QString &tsrFile);

// Builds the list design into `fr` from the template "Sablon.FR3" of the FR3 folder (made
// from the built-in design when missing; template errors are ignored): the group, the page
// orientation by the total width (landscape from 140 characters), the title, the user, the
// conditions and the hotel's title, and a heading, a row and a total memo per column.
// `main` is the dataset the rows come from ("frDB"); a list without named columns gets none.
void AlanlariYarat(report::Report &fr, AlanTablosu &table, DataSet *main);
