#include "raportas/SablonCevirisi.h"

#include <QSet>

namespace {

constexpr int kCeviriDolgusu = 18;   // blanks at most after a shorter translation
constexpr int kBaslikDolgusu = 25;   // blanks at most after a shorter caption
constexpr int kEnFazlaGirinti = 45;

bool bos(const QString &line)
{
    return line.trimmed().isEmpty();
}

// The captions above the ruler: each dash run of the ruler, up to the blank that ends it,
// is one column; the last one runs to the end of the caption line.
QString basliklariCevir(QString caption, const QString &ruler, const SablonCevirmeni &cevir)
{
    qsizetype from = 0;
    while (true) {
        const qsizetype start = ruler.indexOf(QLatin1Char('-'), from);
        if (start < 0)
            break;
        const qsizetype end = ruler.indexOf(QLatin1Char(' '), start);
        const qsizetype width = end < 0 ? caption.size() - start : end - start;
        if (start < caption.size() && width > 0) {
            const QString text = caption.mid(start, width);
            if (!bos(text)) {
                const QString fitted = CeviriyiSigdir(cevir(text), int(text.size()));
                const QString cell = (fitted + QString(kBaslikDolgusu, QLatin1Char(' '))).left(width);
                caption = caption.left(start) + cell + caption.mid(start + width);
            }
        }
        if (end < 0)
            break;
        from = end + 1;
    }
    return caption;
}

// Every word of the line but the fields, each translated once, in all its places.
QString kelimeleriCevir(QString line, const SablonCevirmeni &cevir)
{
    QSet<QString> done;
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &word : words) {
        if (word.startsWith(QLatin1Char('[')) || word == QLatin1String("]") || done.contains(word))
            continue;
        done.insert(word);
        line.replace(word, CeviriyiSigdir(cevir(word), int(word.size())));
    }
    return line;
}

} // namespace

QString CeviriyiSigdir(const QString &ceviri, int uzunluk)
{
    return (ceviri + QString(kCeviriDolgusu, QLatin1Char(' '))).left(uzunluk);
}

QStringList SablonuCevir(QStringList satirlar, const SablonCevirmeni &cevir)
{
    qsizetype r = -1;
    for (qsizetype i = 0; i < satirlar.size() && r < 0; ++i)
        if (satirlar[i].contains(QLatin1String("----")))
            r = i;
    if (r < 0)
        return satirlar;
    // Line 1 (index 0) is the SQL statement: nothing above the template is translated.
    if (r - 1 >= 1 && !bos(satirlar[r - 1]))
        satirlar[r - 1] = basliklariCevir(satirlar[r - 1], satirlar[r], cevir);
    if (r - 3 >= 1 && !bos(satirlar[r - 3])) {
        const QString line = satirlar[r - 3];
        const int indent = qMin(int(line.size()) / 2, kEnFazlaGirinti);
        satirlar[r - 3] = QString(indent, QLatin1Char(' ')) + CeviriyiSigdir(cevir(line), int(line.size()));
    }
    for (qsizetype i = r - 4; i >= 1; --i)
        satirlar[i] = kelimeleriCevir(satirlar[i], cevir);
    return satirlar;
}
