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

QString metneCevir(const QByteArray &bytes, RprTasarim::Kodlama *kodlama)
{
    if (bytes.startsWith("\xFF\xFE")) {
        *kodlama = RprTasarim::Kodlama::Utf16LeBom;
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        *kodlama = RprTasarim::Kodlama::Utf16BeBom;
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        *kodlama = RprTasarim::Kodlama::Utf8Bom;
        return QString::fromUtf8(bytes.mid(3));
    }
    *kodlama = RprTasarim::Kodlama::Windows1254;
    return decodeWindows1254(bytes);
}

} // namespace

RprTasarim RprCoz(const QByteArray &bytes)
{
    RprTasarim::Kodlama kodlama;
    QString text = metneCevir(bytes, &kodlama);
    const bool yalnizLf = text.contains(QLatin1Char('\n')) && !text.contains(QLatin1String("\r\n"));
    const bool sonSatirSonu = text.isEmpty() || text.endsWith(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(text.endsWith(QLatin1String("\r\n")) ? 2 : 1);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    if (text.isEmpty())
        lines.clear();
    RprTasarim d = RprSatirlardan(lines);
    d.kodlama = kodlama;
    d.yalnizLf = yalnizLf;
    d.sonSatirSonu = sonSatirSonu;
    return d;
}

RprTasarim RprSatirlardan(QStringList lines)
{
    RprTasarim d;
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
    const QString end = d.yalnizLf ? QStringLiteral("\n") : QStringLiteral("\r\n");
    QString text = lines.join(end);
    if (d.sonSatirSonu)
        text += end;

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
