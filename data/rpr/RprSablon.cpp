/*
 * Splits the lines of a report template into bracketed fields and recognises detail, title and
 * ruler lines. RprAlanlari finds each bracket run and hands its content to RprIsaretCoz for the
 * marker and to RprAlanAdi for the name; RprAlanAdlari gathers those names over a whole template.
 * Both content readers drop the blanks first and share the helpers for the decimal markers, so the
 * digit that sets the decimals is the one that leaves the name. The functions keep no state
 * between calls.
 */
#include "rpr/RprSablon.h"

#include <QLocale>
#include <QSet>

bool DetaySatiriMi(const QString &line)
{
    return line.contains(QLatin1Char('{')) && line.contains(QLatin1Char('}'));
}

namespace {

QString blanksiz(const QString &s)
{
    QString out = s;
    out.remove(QLatin1Char(' '));
    return out;
}

bool ondalikIsareti(QChar c)
{
    return c == QLatin1Char('~') || c == QLatin1Char('|');
}

// The digit counts only directly after the marker and from 1 to 4; 0 means there is none:
// "~3TUTAR" gives 3, "~7TUTAR" gives 0.
int ondalikRakami(const QString &packed)
{
    if (packed.size() < 2 || !packed.at(1).isDigit())
        return 0;
    const int n = packed.at(1).digitValue();
    return n >= 1 && n <= 4 ? n : 0;
}

} // namespace

RprIsaret RprIsaretCoz(const QString &icerik)
{
    RprIsaret m;
    const QString packed = blanksiz(icerik);
    if (packed.isEmpty())
        return m;
    const QChar c = packed.at(0);
    const QString binlik = QStringLiteral("###,###");
    const QString kurus = QStringLiteral("###,###.##");
    if (c == QLatin1Char('>')) {
        m = {c, RprHizalama::Sag, binlik, 0, false, false};
    } else if (c == QLatin1Char('$')) {
        m = {c, RprHizalama::Sag, kurus, 2, true, false};
    } else if (c == QChar(0x20AC)) {
        m = {c, RprHizalama::Sag, kurus, 2, false, false};
    } else if (c == QLatin1Char('+')) {
        m = {c, RprHizalama::Sag, binlik, 0, true, false};
    } else if (ondalikIsareti(c)) {
        const int n = ondalikRakami(packed);
        // Without a usable digit there are two decimals: "|X" gets "###,###.##", "~3X" gets
        // "###,###.###". Of the two markers only "~" is totalled.
        const int decimals = n ? n : 2;
        m = {c, RprHizalama::Sag, binlik + QLatin1Char('.') + QString(decimals, QLatin1Char('#')), decimals,
             c == QLatin1Char('~'), false};
    } else if (c == QLatin1Char(':')) {
        m = {c, RprHizalama::Orta, {}, 0, false, false};
    } else if (c == QLatin1Char('^')) {
        m = {c, RprHizalama::Sol, {}, 0, false, true};
    }
    return m;
}

QString RprAlanAdi(const QString &icerik, QChar *tur)
{
    QString name = blanksiz(icerik);
    if (tur)
        *tur = QChar();
    if (name.isEmpty())
        return name;
    const QChar marker = name.at(0);
    // A digit that sets no decimals stays in the name: "~3X" becomes "X", but "~7X" becomes "7X".
    if (ondalikIsareti(marker))
        name.remove(0, ondalikRakami(name) ? 2 : 1);
    else if (marker == QLatin1Char(':'))
        name.remove(0, 1);
    name.remove(QLatin1String("*M"));
    name.remove(QLatin1String("/M"));
    // "*M" and "/M" are already gone, so the type in "TUTAR:N*M" is found. It must be one
    // character after the last colon; "A:NN" keeps its colon as part of the name.
    const qsizetype colon = name.lastIndexOf(QLatin1Char(':'));
    if (colon > 0 && colon == name.size() - 2) {
        if (tur)
            *tur = name.at(colon + 1);
        name.truncate(colon);
    }
    for (QChar c : {QChar(u'>'), QChar(u'$'), QChar(0x20AC), QChar(u'~'), QChar(u'+'), QChar(u'^'), QChar(u'|')})
        name.remove(c);
    return name;
}

QList<RprAlan> RprAlanlari(const QString &line)
{
    QList<RprAlan> out;
    qsizetype from = 0;
    while (true) {
        const qsizetype open = line.indexOf(QLatin1Char('['), from);
        if (open < 0)
            break;
        const qsizetype close = line.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0)
            break;
        RprAlan f;
        // In "AB[>X]" the field starts at 2 and is 4 wide. A second "[" before the "]" is content,
        // so "[A[B]" is one field.
        f.konum = int(open);
        f.genislik = int(close - open + 1);
        f.icerik = line.mid(open + 1, close - open - 1);
        f.isaret = RprIsaretCoz(f.icerik);
        const QString packed = blanksiz(f.icerik);
        f.milyonCarp = packed.contains(QLatin1String("*M"));
        f.milyonBol = packed.contains(QLatin1String("/M"));
        f.ad = RprAlanAdi(f.icerik, &f.tur);
        // ".05" gives index 5 and keeps its dot in the name; a negative number or other text after
        // the dot leaves the index at -1.
        if (f.ad.size() > 1 && f.ad.at(0) == QLatin1Char('.')) {
            bool ok = false;
            const int index = f.ad.mid(1).toInt(&ok);
            if (ok && index >= 0)
                f.indeks = index;
        }
        out << f;
        from = close + 1;
    }
    return out;
}

QStringList RprAlanAdlari(const QStringList &sablon)
{
    QStringList out;
    // The set only answers whether a name was met, case-sensitively; the list keeps the order of
    // first appearance.
    QSet<QString> seen;
    for (const QString &line : sablon) {
        for (const RprAlan &f : RprAlanlari(line)) {
            if (!f.ad.isEmpty() && !seen.contains(f.ad)) {
                seen.insert(f.ad);
                out << f.ad;
            }
        }
    }
    return out;
}

bool CetvelSatiriMi(const QString &line)
{
    return line.contains(QLatin1String("--"));
}

// "--- ----" gives (0,3) and (4,4). A lone dash is a column too, although CetvelSatiriMi needs two
// in a row.
QList<QPair<int, int>> CetvelKolonlari(const QString &line)
{
    QList<QPair<int, int>> out;
    int i = 0;
    const int n = int(line.size());
    while (i < n) {
        if (line.at(i) != QLatin1Char('-')) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < n && line.at(i) == QLatin1Char('-'))
            ++i;
        out.append({start, i - start});
    }
    return out;
}

QStringList RprBaslikKelimeleri()
{
    return {QStringLiteral("LİSTESİ"), QStringLiteral("LISTESI"), QStringLiteral("L İ S T E S İ"),
            QStringLiteral("RAPORU"),  QStringLiteral("R A P O R U"), QStringLiteral("REPORT"),
            QStringLiteral("R E P O R T"), QStringLiteral("LIST"), QStringLiteral("L I S T")};
}

bool BaslikSatiriMi(const QString &line, const QStringList &words)
{
    if (CetvelSatiriMi(line))
        return false;
    const QString plain = line.toUpper();
    // Both casings are needed: "listesi" becomes "LISTESI" in one and "LİSTESİ" in the other, and
    // "list" matches "LIST" only in the plain one.
    const QString turkish = QLocale(QLocale::Turkish).toUpper(line);
    for (const QString &w : words) {
        if (plain.contains(w) || turkish.contains(w))
            return true;
    }
    return false;
}

QString BaslikBul(const QStringList &sablon, const QStringList &words)
{
    for (const QString &line : sablon) {
        if (BaslikSatiriMi(line, words))
            return line.trimmed();
    }
    return {};
}
