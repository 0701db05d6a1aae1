#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// A text report design (".Rpr"): the report's SQL statement on line 1, an optional default
// output kind on line 2 (an integer once its blanks are removed; otherwise line 2 is the
// first line of the template) and the fixed-pitch print template. The file is written in
// the encoding it was read in: Windows-1254, or the encoding its byte-order mark names.
// A file that is not valid UTF-8 and has no byte-order mark is Windows-1254, where every
// byte has a character, so no design is ever refused for its bytes.
struct RprTasarim {
    enum class Kodlama { Windows1254, Utf8Bom, Utf16LeBom, Utf16BeBom };

    QString sql;
    std::optional<int> ciktiTuru;   // the default output kind of the query form
    QStringList sablon;             // the template, line by line
    Kodlama kodlama = Kodlama::Windows1254;

    // How the file was laid out, so that an unchanged design is written back as it was read.
    QString ciktiTuruSatiri;        // line 2 as written, when it gave ciktiTuru
    bool sonSatirSonu = true;       // the last line ends in a line end
    bool yalnizLf = false;          // the file used LF alone for its line ends
};

RprTasarim RprCoz(const QByteArray &bytes);
// The design of text lines as an editor holds them (line 1 the SQL, then line 2 and the
// template), and the lines of a design; a design read from lines gives the same lines back.
RprTasarim RprSatirlardan(QStringList lines);
QStringList RprSatirlari(const RprTasarim &design);
// False when some character has no form in the design's encoding (Windows-1254); `error`
// then names it and nothing is written by RprKaydet.
bool RprBaytlari(const RprTasarim &design, QByteArray *out, QString *error = nullptr);

// Reads or writes a design file; false with the system's error text in `error`.
bool RprYukle(const QString &path, RprTasarim *design, QString *error = nullptr);
bool RprKaydet(const QString &path, const RprTasarim &design, QString *error = nullptr);
