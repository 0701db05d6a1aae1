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
    // The end of each line read, in order: "\r\n", "\n", or for the last line "\r" or
    // nothing. A line without one of its own ends as the first line read did (CR LF in a
    // new design); a last line that had none keeps none.
    QStringList satirSonlari;
    // The bytes held what the encoding of the byte-order mark cannot read (they were read
    // as U+FFFD): saving writes those characters, not the bytes that were there.
    bool kayipliOkundu = false;
};

RprTasarim RprCoz(const QByteArray &bytes);
// The design of text lines as an editor holds them (line 1 the SQL, then line 2 and the
// template), and the lines of a design; a design read from lines gives the same lines back.
// The lines are written as `duzen` was read (its encoding and line ends), for an editor
// that shows a design read from a file and saves it there.
RprTasarim RprSatirlardan(QStringList lines, const RprTasarim &duzen = {});
QStringList RprSatirlari(const RprTasarim &design);
// False when some character has no form in the design's encoding (Windows-1254); `error`
// then names it and nothing is written by RprKaydet.
bool RprBaytlari(const RprTasarim &design, QByteArray *out, QString *error = nullptr);

// Reads or writes a design file; false with the system's error text in `error`.
bool RprYukle(const QString &path, RprTasarim *design, QString *error = nullptr);
bool RprKaydet(const QString &path, const RprTasarim &design, QString *error = nullptr);
