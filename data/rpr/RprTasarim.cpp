#include "rpr/RprTasarim.h"

#include "text/CodePage.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// Line 2 with every blank removed, as a whole number.
std::optional<int> ciktiTuruOku(const QString &line)
{
    QString packed = line;
    packed.remove(QLatin1Char(' '));
    bool ok = false;
    const int value = packed.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

QString metneCevir(const QByteArray &bytes, RprTasarim::Kodlama *kodlama, bool *kayipli)
{
    // Bytes after a byte-order mark that its encoding does not give back unchanged (invalid
    // UTF-8, an odd byte of UTF-16) are lost once the design is saved.
    const auto coz = [&](QStringConverter::Encoding encoding, qsizetype bom) {
        const QByteArrayView body = QByteArrayView(bytes).sliced(bom);
        // The mark is already taken off: a U+FEFF after it is part of the text.
        const QString text = QStringDecoder(encoding, QStringConverter::Flag::ConvertInitialBom).decode(body);
        *kayipli = QByteArray(QStringEncoder(encoding).encode(text)) != body;
        return text;
    };
    *kayipli = false;
    if (bytes.startsWith("\xFF\xFE")) {
        *kodlama = RprTasarim::Kodlama::Utf16LeBom;
        return coz(QStringConverter::Utf16LE, 2);
    }
    if (bytes.startsWith("\xFE\xFF")) {
        *kodlama = RprTasarim::Kodlama::Utf16BeBom;
        return coz(QStringConverter::Utf16BE, 2);
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        *kodlama = RprTasarim::Kodlama::Utf8Bom;
        return coz(QStringConverter::Utf8, 3);
    }
    *kodlama = RprTasarim::Kodlama::Windows1254;
    return decodeWindows1254(bytes);
}

} // namespace

RprTasarim RprCoz(const QByteArray &bytes)
{
    RprTasarim duzen;
    const QString text = metneCevir(bytes, &duzen.kodlama, &duzen.kayipliOkundu);
    // Lines end at LF (with the CR before it); a CR at the very end ends the last line.
    QStringList lines;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype lf = text.indexOf(QLatin1Char('\n'), start);
        qsizetype end = lf < 0 ? text.size() : lf;
        QString lineEnd = lf < 0 ? QString() : QStringLiteral("\n");
        if (end > start && text[end - 1] == QLatin1Char('\r')) {
            --end;
            lineEnd.prepend(QLatin1Char('\r'));
        }
        lines << text.mid(start, end - start);
        duzen.satirSonlari << lineEnd;
        start = lf < 0 ? text.size() : lf + 1;
    }
    // An empty file is one empty line without an end, and is written so.
    if (text.isEmpty())
        duzen.satirSonlari << QString();
    return RprSatirlardan(lines, duzen);
}

RprTasarim RprSatirlardan(QStringList lines, const RprTasarim &duzen)
{
    RprTasarim d;
    d.kodlama = duzen.kodlama;
    d.satirSonlari = duzen.satirSonlari;
    d.kayipliOkundu = duzen.kayipliOkundu;
    if (!lines.isEmpty())
        d.sql = lines.takeFirst();
    if (!lines.isEmpty()) {
        d.ciktiTuru = ciktiTuruOku(lines.first());
        if (d.ciktiTuru)
            d.ciktiTuruSatiri = lines.takeFirst();
    }
    d.sablon = lines;
    return d;
}

QStringList RprSatirlari(const RprTasarim &d)
{
    QStringList lines{d.sql};
    if (d.ciktiTuru) {
        const bool unchanged = ciktiTuruOku(d.ciktiTuruSatiri) == d.ciktiTuru;
        lines << (unchanged ? d.ciktiTuruSatiri : QString::number(*d.ciktiTuru));
    }
    lines << d.sablon;
    return lines;
}

bool RprBaytlari(const RprTasarim &d, QByteArray *out, QString *error)
{
    const QStringList lines = RprSatirlari(d);
    const QString &ilk = d.satirSonlari.value(0);
    const QString yeniSatirSonu = ilk.endsWith(QLatin1Char('\n')) ? ilk : QStringLiteral("\r\n");
    QString text;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        text += lines[i];
        // A line read keeps its end where it still ends a line; a line inside the file
        // needs one that reads as an end.
        const bool last = i == lines.size() - 1;
        if (i < d.satirSonlari.size() && (last || d.satirSonlari[i].endsWith(QLatin1Char('\n'))))
            text += d.satirSonlari[i];
        else
            text += yeniSatirSonu;
    }

    switch (d.kodlama) {
    case RprTasarim::Kodlama::Windows1254:
        if (!encodeWindows1254(text, out)) {
            if (error)
                *error = QStringLiteral("Tasarımda Windows-1254 kod sayfasında olmayan karakterler var.");
            return false;
        }
        return true;
    case RprTasarim::Kodlama::Utf8Bom:
        *out = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        return true;
    case RprTasarim::Kodlama::Utf16LeBom:
        *out = QByteArray("\xFF\xFE") + QStringEncoder(QStringEncoder::Utf16LE).encode(text);
        return true;
    case RprTasarim::Kodlama::Utf16BeBom:
        *out = QByteArray("\xFE\xFF") + QStringEncoder(QStringEncoder::Utf16BE).encode(text);
        return true;
    }
    return false;
}

bool RprYukle(const QString &path, RprTasarim *design, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    *design = RprCoz(file.readAll());
    return true;
}

bool RprKaydet(const QString &path, const RprTasarim &design, QString *error)
{
    QByteArray bytes;
    if (!RprBaytlari(design, &bytes, error))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
