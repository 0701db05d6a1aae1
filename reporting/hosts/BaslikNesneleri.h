#pragma once

class QString;

namespace report {
class Report;
}

// The objects of a design that the report services fill before a run, each only when the
// design has it: the logo pictures, the hotel's title ("Unvan1"), the second title
// ("Unvan2"), the conditions ("Kosullar"), the heading ("Baslik") and the user's name; the
// personnel program's active period besides.
enum class BaslikKapsami {
    Goster,     // FR3RaporGoster: every picture and name object
    Yazdir,     // FR3RaporYazdir: the first three pictures
    DisaAktar   // FRExport: "Picture1" and "YetkiliAdi" only, no period
};

void BaslikNesneleriniDoldur(report::Report &fr, BaslikKapsami kapsam);

// The personnel program's shift lists ("AYLIKDEVAMCIZELGESI.FR3", "HAFTALIKSHIFT.FR3") get
// the shift codes of PSHIFT and the screens' department and week start as variables.
void VardiyaDegiskenleriniDoldur(report::Report &fr, const QString &fileName);
