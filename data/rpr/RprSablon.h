#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The grammar of a text report template, shared by everything that reads designs: the
// detail line, the fields "[...]" with their markers, the title line and the column ruler.

// A line holding both "{" and "}": printed once per record.
bool DetaySatiriMi(const QString &line);

enum class RprHizalama { Sol, Sag, Orta };

// What the marker of a field (its first character after the blanks) asks for.
struct RprIsaret {
    QChar karakter;                          // the marker, or a null character when none
    RprHizalama hizalama = RprHizalama::Sol;
    QString bicim;                           // display pattern ("###,###", "###,###.##" ...)
    int ondalik = 0;                         // decimals
    bool toplanir = false;                   // totalled in generated list designs
    bool grup = false;                       // the group field
};

// One field run "[" ... "]" of a line.
struct RprAlan {
    int konum = 0;          // of "[" in the line
    int genislik = 0;       // the whole run, brackets included
    QString icerik;         // between the brackets, as written
    RprIsaret isaret;
    QString ad;             // the field name (see RprAlanAdi)
    QChar tur;              // the type suffix (":N" -> 'N'), or null
    int indeks = -1;        // ".NN": the dataset's field at that index
    bool milyonCarp = false;  // "*M"
    bool milyonBol = false;   // "/M"
};

RprIsaret RprIsaretCoz(const QString &icerik);
// The name of a field: the text between the brackets without blanks, the marker (with the
// digit of "~n" and "|n"), "*M" and "/M", the type suffix and the marker characters
// ">", "$", "€", "~", "+", "^" wherever they stand.
QString RprAlanAdi(const QString &icerik, QChar *tur = nullptr);
// The fields of a line, left to right; a "[" without its "]" is text.
QList<RprAlan> RprAlanlari(const QString &line);
// Every field name of a template, in order, each once.
QStringList RprAlanAdlari(const QStringList &sablon);

// Two dashes in a row: a column ruler. Its runs of dashes are the columns (start, length).
bool CetvelSatiriMi(const QString &line);
QList<QPair<int, int>> CetvelKolonlari(const QString &line);

// The words that make a line the report's title, in upper case.
QStringList RprBaslikKelimeleri();
// A line other than a ruler that holds one of `words` in upper case (Turkish or plain
// upper-casing); the caption is the trimmed line.
bool BaslikSatiriMi(const QString &line, const QStringList &words);
QString BaslikBul(const QStringList &sablon, const QStringList &words);
