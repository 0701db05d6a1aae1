/*
 * Turns the lines of a text list design into a title, a group field and a row of column entries.
 * AlanlariBelirle walks the lines, picks the title by its words and passes a line holding both
 * braces to alanSatiriniOku, which cuts out the bracketed markers one by one and fills the entries
 * from index 0. The helpers above them work out the pattern and the name of a marker. The entries
 * after sonIndeks may still hold values of an earlier reading, so loops over the table stop at
 * sonIndeks.
 */
#include "hosts/AlanTablosu.h"

namespace {

// Upper case of the ASCII letters only, as the list designs are compared.
QString asciiBuyuk(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return out;
}

bool iceriyor(const QString &text, std::initializer_list<const char *> words)
{
    for (const char *w : words)
        if (text.contains(QString::fromUtf8(w)))
            return true;
    return false;
}

// The number pattern of a "~" or "|" marker by the digit after it.
QString ondalikDeseni(QChar digit)
{
    // Digits 5 to 9 and a letter, as in "[~TUTAR]", get two decimals as "2" does.
    switch (digit.unicode()) {
    case '1': return QStringLiteral("###,###.#");
    case '3': return QStringLiteral("###,###.###");
    case '4': return QStringLiteral("###,###.####");
    default: return QStringLiteral("###,###.##");
    }
}

// The field name of a marker: the digit of "~" and "|" dropped, leading "_" dropped, the
// marker characters, blanks and brackets dropped, and ":" with the character after it.
QString alanAdi(const QString &spec, QChar marker)
{
    // "[~3TUTAR]" loses the 3 here and ends as TUTAR; a 0 in that place stays in the name. The
    // size test keeps n[2] inside the text.
    QString n = spec;
    if ((marker == QLatin1Char('~') || marker == QLatin1Char('|')) && n.size() > 2 && n[2] > QLatin1Char('0') &&
        n[2] <= QLatin1Char('9'))
        n.remove(2, 1);
    // The first character is the bracket, so this removes underscores directly behind it: "[__AD]"
    // becomes "[_AD]", then "[AD]".
    for (qsizetype u = n.left(2).indexOf(QLatin1Char('_')); u >= 0; u = n.left(2).indexOf(QLatin1Char('_')))
        n.remove(u, 1);
    QString out;
    for (qsizetype i = 0; i < n.size(); ++i) {
        const QChar c = n[i];
        // The character after the colon goes too, so "[TUTAR:2]" gives TUTAR.
        if (c == QLatin1Char(':')) {
            ++i;
            continue;
        }
        if (QStringLiteral("$€>~|^+ []").contains(c))
            continue;
        out += c;
    }
    return out;
}

} // namespace

void AlanTablosu::AlanlariSifirla()
{
    alanlar.fill(AlanR{});
}

int AlanTablosu::toplamGenislik() const
{
    int sum = 0;
    for (int i = 0; i <= sonIndeks; ++i)
        if (!alanlar[size_t(i)].AlanAdi.isEmpty())
            sum += alanlar[size_t(i)].GenisLik;
    return sum;
}

void AlanTablosu::AlanlariBelirle(const QStringList &lines, const std::function<QString(int)> &fieldAt)
{
    baslik.clear();
    grupAlani.clear();
    sonIndeks = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        // A lower-case "listesi" becomes "LISTESI" and is found by "LIST"; a Turkish "İ" is left
        // as it is and needs the words spelled with it. A later matching line replaces an earlier
        // title.
        const QString upper = asciiBuyuk(line);
        const bool alanSatiri = line.contains(QLatin1Char('{')) && line.contains(QLatin1Char('}'));
        if (!alanSatiri && iceriyor(upper, {"LİSTESİ", "R A P O R U", "RAPORU", "L İ S T E S İ", "L I S T", "LIST",
                                            "R E P O R T", "REPORT"}))
            baslik = line.trimmed();
        if (iceriyor(upper, {"A N A L İ Z İ", "ANALİZİ", "A N A L Y ", "ANALY"}))
            baslik = line.trimmed();
        // The column headings stand two lines above the markers: a field line at index 5 takes its
        // headings from index 3. A second field line starts again from entry 0 and replaces the
        // first one's columns.
        if (alanSatiri)
            alanSatiriniOku(line, i < 3 ? QString() : lines[i - 2], fieldAt);
        if (line.contains(QStringLiteral(">>>>>>>>>")))
            break;
    }
}

void AlanTablosu::alanSatiriniOku(const QString &line, const QString &headingLine,
                                   const std::function<QString(int)> &fieldAt)
{
    grupAlani.clear();
    sonIndeks = -1;
    const qsizetype from = line.indexOf(QLatin1Char('{'));
    const qsizetype to = line.indexOf(QLatin1Char('}'));
    if (to < from)
        return;
    // Both lines are cut at the same columns, so a position in one is the same position in the
    // other.
    QString alan = line.mid(from, to - from + 1);
    QString baslikSatiri = headingLine.mid(from, to - from + 1);
    for (int index = 0; index < kAlanSayisi; ++index) {
        const qsizetype p = alan.indexOf(QLatin1Char('['));
        const qsizetype q = p < 0 ? -1 : alan.indexOf(QLatin1Char(']'), p);
        if (q < 0)
            break;
        AlanR &e = alanlar[size_t(index)];
        // The heading: from the start of the word over the "[" column to the "]" column,
        // never left of the heading line's first column.
        qsizetype k = p;
        // With "[" at column 4 and a word starting at column 2, k moves from 4 to 2 and the
        // heading keeps its first letters. The size test covers a heading line that ends before
        // the marker.
        while (k > 0 && k - 1 < baslikSatiri.size() && baslikSatiri[k - 1] != QLatin1Char(' '))
            --k;
        e.KolonBaslik = baslikSatiri.mid(k, q - k + 1);

        const QString spec = alan.mid(p, q - p + 1);
        const QChar marker = spec.size() > 1 ? spec[1] : QChar();
        const QChar third = spec.size() > 2 ? spec[2] : QChar();
        e.Alignment = QStringLiteral("Right");
        e.AltToplam = false;
        switch (marker.unicode()) {
        case '$': e.DFormat = QStringLiteral("###,###.##"); e.AltToplam = true; break;
        case u'€': e.DFormat = QStringLiteral("###,###.##"); break;
        case '+': e.DFormat = QStringLiteral("###,###"); e.AltToplam = true; break;
        case '>': e.DFormat = QStringLiteral("###,###"); break;
        case '~': e.DFormat = ondalikDeseni(third); e.AltToplam = true; break;
        case '|': e.DFormat = ondalikDeseni(third); break;
        default: e.Alignment = QStringLiteral("Left"); break;
        }
        // "[$TUTAR]" counts 8 characters.
        e.GenisLik = int(q - p + 1);

        QString name = alanAdi(spec, marker);
        // ".05" asks for index 5, the sixth field. Text that is no number gives an empty name;
        // such an entry keeps its index but is left out of the width sum.
        if (name.startsWith(QLatin1Char('.'))) {
            bool ok = false;
            const int fieldIndex = name.mid(1, 2).toInt(&ok);
            name = ok ? fieldAt(fieldIndex) : QString();
        }
        e.AlanAdi = name;
        if (marker == QLatin1Char('^'))
            grupAlani = name;

        // The name stands where the marker stood in both lines, so the next "[" is found and
        // the heading line keeps its columns.
        const QString yerine = name.leftJustified(int(q - p + 1));
        alan.replace(p, q - p + 1, yerine);
        // The heading line may be shorter than the marker line; padding it makes the replacement
        // cover the same columns. A looked-up name longer than its marker then shifts both lines
        // equally.
        if (baslikSatiri.size() <= q)
            baslikSatiri = baslikSatiri.leftJustified(q + 1);
        baslikSatiri.replace(p, q - p + 1, yerine);
        sonIndeks = index;
    }
}
