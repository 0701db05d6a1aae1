#include "db/UserCondition.h"

#include "db/SqlTokens.h"

QString userConditionProblem(const QString &condition)
{
    // A NUL ends the statement early for SQLite's reader; no control character belongs in a
    // typed condition.
    for (const QChar c : condition)
        if (c.category() == QChar::Other_Control && c != QLatin1Char('\t') && c != QLatin1Char('\r') &&
            c != QLatin1Char('\n'))
            return QStringLiteral("Filtrede denetim karakteri kullanılamaz.");
    QString problem;
    int depth = 0;
    QStringView previous;
    scanSql(condition, [&](SqlTokenKind kind, QStringView text, bool closed) {
        if (!problem.isEmpty())
            return;
        switch (kind) {
        case SqlTokenKind::Comment:
            problem = QStringLiteral("Filtrede açıklama işareti (%1) kullanılamaz.").arg(text.left(2));
            break;
        case SqlTokenKind::String:
        case SqlTokenKind::Ident:
            if (!closed)
                problem = kind == SqlTokenKind::String
                              ? QStringLiteral("Kapatılmamış tırnak (') var.")
                              : QStringLiteral("Kapatılmamış alan adı (%1) var.").arg(text.front());
            // SQL Server reads "]]" inside a bracketed name as one "]", SQLite as its end.
            else if (text.startsWith(QLatin1Char('[')) && text.mid(1, text.size() - 2).contains(QLatin1String("]]")))
                problem = QStringLiteral("Filtrede köşeli parantezli bir adın içinde ]] kullanılamaz.");
            break;
        case SqlTokenKind::Punct:
            if (text == QLatin1String(";"))
                problem = QStringLiteral("Filtrede noktalı virgül (;) kullanılamaz.");
            // SQLite reads a backtick as the start of a quoted name, SQL Server not at all.
            else if (text == QLatin1String("`"))
                problem = QStringLiteral("Filtrede ters tırnak (`) kullanılamaz.");
            else if (text == QLatin1String("/") && previous == QLatin1String("*"))
                problem = QStringLiteral("Filtrede açıklama işareti (*/) kullanılamaz.");
            else if (text == QLatin1String("("))
                ++depth;
            else if (text == QLatin1String(")") && --depth < 0)
                problem = QStringLiteral("Filtrede açılmamış bir parantez kapatılıyor.");
            break;
        default:
            break;
        }
        previous = text;
    });
    if (problem.isEmpty() && depth > 0)
        problem = QStringLiteral("Filtrede kapatılmamış parantez var.");
    return problem;
}
