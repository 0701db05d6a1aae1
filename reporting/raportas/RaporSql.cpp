/*
 * Prepares and classifies statements typed by the user, working on plain text without parsing SQL.
 * Matching is therefore by substring, and blanks or neighbouring signs decide whether a macro is
 * recognised.
 */
#include "raportas/RaporSql.h"

namespace {

// Replaces `from` by `to` until it no longer occurs.
void hepsiniDegistir(QString &text, const QString &from, const QString &to)
{
    // One replace() is not enough, since neighbouring matches share a blank: in " BUGUN BUGUN "
    // the first match takes the blank that the second needs, and the next round finds it. The loop
    // ends only if `to` does not itself contain `from`.
    while (text.contains(from))
        text.replace(from, to);
}

// The first occurrence of `word` starts at one of the first `within` characters.
bool basta(const QString &upper, const QString &word, int within)
{
    const qsizetype at = upper.indexOf(word);
    return at >= 0 && at < within;
}

} // namespace

// QString::toUpper() would also turn "ı" into "I" and "ß" into "SS". Here the length and all
// positions stay the same.
QString AsciiBuyukHarf(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return out;
}

bool RaporSqlReddedilir(const QString &sql)
{
    const QString upper = AsciiBuyukHarf(sql);
    // The names match inside longer words too, so a column called USERNAME is enough for a
    // refusal.
    for (const char *name : {"PTARIH", "USER", "CONFIG"})
        if (upper.contains(QLatin1String(name)))
            return true;
    return upper.contains(QLatin1String("FOLYOISL")) &&
           (upper.contains(QLatin1String("DELETE")) || upper.contains(QLatin1String("UPDATE")));
}

QString RaporMakrolariniUygula(const QString &sql, const RaporMakrolari &m)
{
    // The added blank lets a macro at the very end match: "TARIH=BUGUN" then contains "=BUGUN ".
    QString s = sql + QLatin1Char(' ');
    const QString &d = m.programTarihi;
    hepsiniDegistir(s, QStringLiteral(" BUGUN "), QLatin1Char(' ') + d + QLatin1Char(' '));
    hepsiniDegistir(s, QStringLiteral("=BUGUN "), QLatin1Char('=') + d + QLatin1Char(' '));
    hepsiniDegistir(s, QStringLiteral("=BUGUN)"), QLatin1Char('=') + d + QStringLiteral(" )"));
    hepsiniDegistir(s, QStringLiteral(">BUGUN "), QLatin1Char('>') + d + QLatin1Char(' '));
    if (m.personel) {
        const QString ay = QString::number(m.donemAy);
        const QString yil = QString::number(m.donemYil);
        const QString firma = QString::number(m.firmaId);
        // With period month 3, "=AKTIFDONEMAY" becomes "=3" and "[AKTIFDONEMAY]" becomes "3"
        // without its brackets.
        const struct {
            const char *makro;
            QString deger;
        } makrolar[] = {
            {"=(SELECT MAX(DONEMAY) FROM DONEM)", QLatin1Char('=') + ay},
            {"=AKTIFDONEMAY", QLatin1Char('=') + ay},
            {"=(SELECT MAX(DONEMYIL) FROM DONEM)", QLatin1Char('=') + yil},
            {"=AKTIFDONEMYIL", QLatin1Char('=') + yil},
            {"=AKTIFFIRMAID", QLatin1Char('=') + firma},
            {"[(SELECT MAX(DONEMAY) FROM DONEM)]", ay},
            {"[(SELECT MAX(DONEMYIL) FROM DONEM)]", yil},
            {"[AKTIFDONEMAY]", ay},
            {"[AKTIFDONEMYIL]", yil},
            {"[AKTIFFIRMAID]", firma},
        };
        for (const auto &r : makrolar)
            s.replace(QLatin1String(r.makro), r.deger, Qt::CaseInsensitive);
    }
    if (m.jet)
        s.replace(QStringLiteral("DATEDIFF(d"), QStringLiteral("DATEDIFF(\"d\""));
    return s;
}

bool RaporSorgusuMu(const QString &sql)
{
    const QString upper = AsciiBuyukHarf(sql);
    // "(SELECT" is found at 1 and counts as a query; behind four blanks SELECT is at 4 and does
    // not. An INSERT fed by a SELECT stays a command because its SELECT comes later.
    return basta(upper, QStringLiteral("SELECT"), 4) || basta(upper, QStringLiteral("TRANSFORM"), 9);
}
