/*
 * Decides whether a filter fragment can be placed inside a caller's parentheses, and names the
 * reason when it cannot. Control characters are looked for in the raw text, then the tokens are
 * walked once, with forbidden words, quoting and parenthesis depth judged on the way. The first
 * objection ends the check, and its Turkish text is the result.
 */
#include "migration/ConditionCheck.h"

#include "db/SqlTokens.h"

#include <QSet>

namespace {

// Whole words are compared, so a column named DELETED passes. SELECT is absent, which leaves
// subqueries usable, while INTO stops a SELECT that would create a table.
const QSet<QString> &statementKeywords()
{
    static const QSet<QString> words{
        QStringLiteral("DELETE"),   QStringLiteral("INSERT"),     QStringLiteral("UPDATE"),
        QStringLiteral("MERGE"),    QStringLiteral("DROP"),       QStringLiteral("ALTER"),
        QStringLiteral("CREATE"),   QStringLiteral("TRUNCATE"),   QStringLiteral("EXEC"),
        QStringLiteral("EXECUTE"),  QStringLiteral("DECLARE"),    QStringLiteral("GRANT"),
        QStringLiteral("REVOKE"),   QStringLiteral("INTO"),       QStringLiteral("SHUTDOWN"),
        QStringLiteral("BACKUP"),   QStringLiteral("RESTORE"),    QStringLiteral("OPENROWSET"),
        QStringLiteral("OPENQUERY"), QStringLiteral("OPENDATASOURCE")};
    return words;
}

bool isProcedureName(const QString &word)
{
    return word.startsWith(QLatin1String("xp_"), Qt::CaseInsensitive) ||
           word.startsWith(QLatin1String("sp_"), Qt::CaseInsensitive);
}

} // namespace

QString conditionRefusal(const QString &condition)
{
    // A NUL ends the statement early for SQLite's reader; no control character belongs in
    // a condition.
    for (const QChar c : condition)
        if (c.category() == QChar::Other_Control && c != QLatin1Char('\t') && c != QLatin1Char('\r') &&
            c != QLatin1Char('\n'))
            return QStringLiteral("denetim karakteri içeriyor");
    // Counts the parentheses open at this point, and must never fall below zero.
    int depth = 0;
    for (const SqlToken &t : tokenizeSql(condition)) {
        switch (t.kind) {
        case SqlTokenKind::Comment:
            // An open block comment would swallow the parenthesis that the caller adds after the
            // condition.
            return QStringLiteral("açıklama (yorum) içeriyor");
        case SqlTokenKind::String:
        case SqlTokenKind::Ident:
            // An unclosed quote or bracket would likewise run on into the caller's text.
            if (!t.closed)
                return QStringLiteral("kapanmayan tırnak ya da köşeli parantez içeriyor");
            // SQL Server reads "]]" inside a bracketed name as one "]", SQLite as its end.
            if (t.text.startsWith(QLatin1Char('[')) && t.text.size() > 2 &&
                t.text.mid(1, t.text.size() - 2).contains(QLatin1String("]]")))
                return QStringLiteral("köşeli parantezli adında ]] içeriyor");
            break;
        case SqlTokenKind::Word:
            // The comparison is in upper case, so "drop" is caught too. String literals are
            // handled above, so KODU = 'DROP' passes.
            if (statementKeywords().contains(t.text.toUpper()))
                return QStringLiteral("'%1' komut kelimesi içeriyor").arg(t.text);
            if (isProcedureName(t.text))
                return QStringLiteral("'%1' yordamını çağırıyor").arg(t.text);
            break;
        case SqlTokenKind::Punct:
            if (t.text == QLatin1String(";"))
                return QStringLiteral("birden çok komut içeriyor");
            // SQLite reads a backtick as the start of a quoted name, SQL Server not at all.
            if (t.text == QLatin1String("`"))
                return QStringLiteral("ters tırnak içeriyor");
            // Balance at the end is not enough: "A=1) OR (B=2" has equal counts but reaches -1 at
            // its first parenthesis and would close the caller's group. "AND (A=1 OR B=2)" goes to
            // 1 and back to 0.
            if (t.text == QLatin1String("("))
                ++depth;
            else if (t.text == QLatin1String(")") && --depth < 0)
                return QStringLiteral("parantezlerinin dışına çıkıyor");
            break;
        default:
            break;
        }
    }
    if (depth != 0)
        return QStringLiteral("parantezleri kapanmıyor");
    return {};
}
