#pragma once

#include <QString>
#include <QStringList>

class DataSet;

// The list output: a text design of the folder Tsr (see ListeYorumlayici.h for what its
// lines hold) filled from a header and a detail dataset and sent to the channel that the
// output type CiktiTuru and the design's kind choose. Kinds, by what the upper-cased design
// name contains: ".LST" a list, ".RPF" a record or document, ".RPR" a report that also has
// a rendering of its own; anything else counts as a report.

enum class ListeKanali {
    Yok,                 // nothing is output
    Ekran,               // the text report window
    Dos,                 // raw printing on a line printer
    FastReport,          // the list printout host's rendering
    Excel,               // a workbook of the detail dataset
    Dosya,               // a text file the user chooses
    Xml,                 // the detail dataset as recordset XML in the export folder
    FastReportTasarimi,  // the report design of the same name, ".FR3" for ".LST"
};

// The output type for the design, kept for the rest of the run: a record design goes to
// the screen unless CiktiTuru is 9 (line printer), and always to the line printer in the
// point-of-sale program while "Yazici" / "Siparis ve Adisyon Direk Dos Ciktisi Ver" is "1".
void CiktiTurunuAyarla(const QString &DesignFile);

// The channel of the design for the current CiktiTuru. The invoice designs "TCIN.RPF",
// "FFATURA.RPF" and "OZFAT.RPF" follow the per-computer setting "Printer" / "Folyo ve Fatura
// Çıktısı ..." instead (0 screen, 1 line printer, 2 screen, 3 Excel, 4 file).
ListeKanali ListeKanaliSec(const QString &DesignFile);

// The SQL text of a design's SQL line: "BUGUN" replaced by the business date, and the extra
// condition of the open query form (the application's component "FFilitre", its property
// "EkSQL") followed by " AND " put after every "WHERE" and the character after it.
QString ListeSorgusunuHazirla(const QString &sql);

// Fills the design's lines in place: printer commands, header placeholders from HeaderData,
// the detail line expanded over the detail dataset. A line holding fifteen ">" and the SQL
// line after it are removed; the SQL runs on the data module's query q, which becomes the
// detail dataset from there on.
void ListeSatirlariniIsle(QStringList &lines, const QString &DesignFile, DataSet *HeaderData, DataSet *&DetailData);

// Produces the output of the design. Type 4 ("show the design") opens the design of a list
// or record in the text editor after the operation password "Liste Çıktı Tasarımı"; for a
// report, type 2 exports DetailData to Excel and type 1 shows the rendering, without reading
// the design. A design that cannot be read shows "%s Form Dosyasi Bulunamadi" with its full
// path and aborts the action. PrinterName, when given, chooses the line printer without
// asking. The Excel and XML channels take HeaderData when no DetailData is given. True when
// a channel was reached.
bool ListeCiktisiAl(const QString &DesignFile, DataSet *HeaderData, DataSet *DetailData,
                    const QString &PrinterName = {});

// The channel's output of the produced lines (the last step of ListeCiktisiAl).
void ListeKanalinaGonder(ListeKanali kanal, const QString &DesignFile, QStringList &lines, DataSet *HeaderData,
                         DataSet *DetailData, const QString &PrinterName);
