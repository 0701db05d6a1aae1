#include "db/UserCondition.h"

QString userConditionProblem(const QString &condition)
{
    const qsizetype n = condition.size();
    int depth = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = condition[i];
        const QChar next = i + 1 < n ? condition[i + 1] : QChar();
        if (c == QLatin1Char('\'') || c == QLatin1Char('[') || c == QLatin1Char('"')) {
            const QChar end = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            qsizetype j = i + 1;
            for (; j < n; ++j) {
                if (condition[j] != end)
                    continue;
                // A doubled closing character stands for itself.
                if (j + 1 < n && condition[j + 1] == end) {
                    ++j;
                    continue;
                }
                break;
            }
            if (j >= n)
                return c == QLatin1Char('\'') ? QStringLiteral("Kapatılmamış tırnak (') var.")
                                              : QStringLiteral("Kapatılmamış alan adı (%1) var.").arg(c);
            i = j;
        } else if (c == QLatin1Char(';')) {
            return QStringLiteral("Filtrede noktalı virgül (;) kullanılamaz.");
        } else if ((c == QLatin1Char('-') && next == QLatin1Char('-')) || (c == QLatin1Char('/') && next == QLatin1Char('*')) ||
                   (c == QLatin1Char('*') && next == QLatin1Char('/'))) {
            return QStringLiteral("Filtrede açıklama işareti (%1%2) kullanılamaz.").arg(c).arg(next);
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            if (--depth < 0)
                return QStringLiteral("Filtrede açılmamış bir parantez kapatılıyor.");
        }
    }
    if (depth > 0)
        return QStringLiteral("Filtrede kapatılmamış parantez var.");
    return {};
}
