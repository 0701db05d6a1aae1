#include "db/SqlRewriter.h"

#include "db/SqlTokens.h"

#include <QHash>
#include <QList>
#include <QSet>

namespace {

using Tok = SqlTokenKind;
using Token = SqlToken;
using Tokens = QList<Token>;

// Every pass reads its input once and writes a new list: removing or inserting tokens in
// place would cost the length of the text for each construct rewritten.

QString join(const Tokens &toks, qsizetype from = 0, qsizetype to = -1)
{
    if (to < 0)
        to = toks.size();
    QString out;
    for (qsizetype i = from; i < to; ++i)
        out += toks[i].text;
    return out;
}

bool isWord(const Token &t, const char *w)
{
    return t.kind == Tok::Word && t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
}

bool isPunct(const Token &t, char c)
{
    return t.kind == Tok::Punct && t.text.size() == 1 && t.text[0] == QLatin1Char(c);
}

bool insignificant(const Token &t)
{
    return t.kind == Tok::Space || t.kind == Tok::Comment;
}

// For every position, the first significant token at or after it (-1 when none).
QList<qsizetype> nextSignificant(const Tokens &toks)
{
    QList<qsizetype> next(toks.size() + 1, -1);
    for (qsizetype i = toks.size() - 1; i >= 0; --i)
        next[i] = insignificant(toks[i]) ? next[i + 1] : i;
    return next;
}

// For every parenthesis, the index of the one that matches it (-1 when none does).
QList<qsizetype> matchParentheses(const Tokens &toks)
{
    QList<qsizetype> match(toks.size(), -1);
    QList<qsizetype> open;
    for (qsizetype i = 0; i < toks.size(); ++i) {
        if (isPunct(toks[i], '(')) {
            open.append(i);
        } else if (isPunct(toks[i], ')') && !open.isEmpty()) {
            match[i] = open.last();
            match[open.takeLast()] = i;
        }
    }
    return match;
}

// Whether a token written right after a word would become part of it.
bool continuesWord(const Token &t)
{
    return !t.text.isEmpty() && (isSqlWordChar(t.text[0]) || t.text[0] == QLatin1Char('@'));
}

// The last significant token already written, or -1.
qsizetype lastSignificant(const Tokens &out)
{
    qsizetype i = out.size() - 1;
    while (i >= 0 && insignificant(out[i]))
        --i;
    return i;
}

// Writes the gap that a removed run of tokens leaves: a blank keeps the neighbours apart
// unless one is already there. `after` is the token that follows the run, if any.
void closeGap(Tokens &out, const Token *after)
{
    const bool spaceBefore = !out.isEmpty() && out.last().kind == Tok::Space;
    const bool spaceAfter = after && after->kind == Tok::Space;
    if (!spaceBefore && !spaceAfter)
        out.append(Token{Tok::Space, QStringLiteral(" ")});
}

// Writes token i, or (removeTo >= 0) leaves tokens i..removeTo out; the index of the last
// token handled.
qsizetype writeOrDrop(Tokens &out, const Tokens &in, qsizetype i, qsizetype removeTo)
{
    if (removeTo < 0) {
        out.append(in[i]);
        return i;
    }
    closeGap(out, removeTo + 1 < in.size() ? &in[removeTo + 1] : nullptr);
    return removeTo;
}

const QSet<QString> &tableHints()
{
    static const QSet<QString> hints{QStringLiteral("NOLOCK"), QStringLiteral("INDEX"),
                                     QStringLiteral("ROWLOCK"), QStringLiteral("UPDLOCK"),
                                     QStringLiteral("HOLDLOCK"), QStringLiteral("READUNCOMMITTED"),
                                     QStringLiteral("READPAST"), QStringLiteral("TABLOCK"),
                                     QStringLiteral("TABLOCKX"), QStringLiteral("PAGLOCK"),
                                     QStringLiteral("XLOCK"), QStringLiteral("NOWAIT"),
                                     QStringLiteral("FORCESEEK"), QStringLiteral("SERIALIZABLE")};
    return hints;
}

Tokens dropLockHints(const Tokens &in)
{
    const QList<qsizetype> next = nextSignificant(in);
    const QList<qsizetype> match = matchParentheses(in);
    const auto hintGroup = [&](qsizetype open) {
        const qsizetype first = next[open + 1];
        return first >= 0 && in[first].kind == Tok::Word && tableHints().contains(in[first].text.toUpper());
    };
    Tokens out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        qsizetype removeTo = -1;
        if (isWord(in[i], "WITH")) {
            const qsizetype open = next[i + 1];
            if (open >= 0 && isPunct(in[open], '(') && hintGroup(open) && match[open] > 0)
                removeTo = match[open];
        } else if (isPunct(in[i], '(') && hintGroup(i) && match[i] > 0) {
            // A bare "(NOLOCK)" after a table name, never a function's argument list.
            const qsizetype before = lastSignificant(out);
            if (before >= 0 && (out[before].kind == Tok::Word || out[before].kind == Tok::Ident) &&
                !isWord(out[before], "INDEX") && isWord(in[next[i + 1]], "NOLOCK"))
                removeTo = match[i];
        }
        i = writeOrDrop(out, in, i, removeTo);
    }
    return out;
}

Tokens simplifyNames(const Tokens &in)
{
    Tokens out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const bool dotFollows = i + 1 < in.size() && isPunct(in[i + 1], '.');
        const bool dbo = isWord(in[i], "dbo") || in[i].text.compare(QLatin1String("[dbo]"), Qt::CaseInsensitive) == 0;
        if (dbo && dotFollows) {
            ++i;
            continue;
        }
        out.append(in[i]);
        if (isPunct(in[i], '.') && dotFollows && out.size() > 1 &&
            (out[out.size() - 2].kind == Tok::Word || out[out.size() - 2].kind == Tok::Ident))
            ++i;
    }
    return out;
}

// SQLite reads "[a]]b]" as "[a]" followed by "]b]": a bracketed name holding "]" is
// written in double quotes there.
void requoteBracketNames(Tokens &toks)
{
    for (Token &t : toks) {
        if (t.kind != Tok::Ident || !t.text.startsWith(QLatin1Char('[')) || !t.text.contains(QLatin1String("]]")))
            continue;
        QString name = t.text.mid(1, t.text.size() - 2);
        name.replace(QLatin1String("]]"), QLatin1String("]"));
        name.replace(QLatin1Char('"'), QLatin1String("\"\""));
        t.text = QLatin1Char('"') + name + QLatin1Char('"');
    }
}

void renameFunctions(Tokens &toks)
{
    const QList<qsizetype> next = nextSignificant(toks);
    const auto followedByParenthesis = [&](qsizetype i) {
        const qsizetype open = next[i + 1];
        return open >= 0 && isPunct(toks[open], '(');
    };
    for (qsizetype i = 0; i < toks.size(); ++i) {
        Token &t = toks[i];
        if (t.kind == Tok::String && !t.text.startsWith(QLatin1Char('\''))) {
            t.text.remove(0, 1);
        } else if (isWord(t, "LEFT") || isWord(t, "RIGHT")) {
            // LEFT and RIGHT are join keywords on SQLite; as functions they are ours.
            if (followedByParenthesis(i))
                t.text = QStringLiteral("TSQL_") + t.text.toUpper();
        } else if (isWord(t, "ISNULL")) {
            if (followedByParenthesis(i))
                t.text = QStringLiteral("IFNULL");
        } else if (t.kind == Tok::Var && t.text.compare(QLatin1String("@@IDENTITY"), Qt::CaseInsensitive) == 0) {
            t = Token{Tok::Word, QStringLiteral("last_insert_rowid()")};
        } else if (isWord(t, "DATEADD") || isWord(t, "DATEDIFF") || isWord(t, "DATEPART") || isWord(t, "DATENAME")) {
            const qsizetype part = followedByParenthesis(i) ? next[next[i + 1] + 1] : -1;
            if (part >= 0 && toks[part].kind == Tok::Word)
                toks[part] = Token{Tok::String, QLatin1Char('\'') + toks[part].text.toLower() + QLatin1Char('\'')};
        } else if (isWord(t, "TRUNCATE")) {
            const qsizetype table = next[i + 1];
            if (table >= 0 && isWord(toks[table], "TABLE")) {
                t.text = QStringLiteral("DELETE");
                toks[table].text = QStringLiteral("FROM");
            }
        }
    }
}

Tokens dropMaxLengths(const Tokens &in)
{
    const QList<qsizetype> next = nextSignificant(in);
    Tokens out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        out.append(in[i]);
        if (!(isWord(in[i], "VARCHAR") || isWord(in[i], "NVARCHAR") || isWord(in[i], "VARBINARY")))
            continue;
        const qsizetype open = next[i + 1];
        if (open < 0 || !isPunct(in[open], '('))
            continue;
        const qsizetype max = next[open + 1];
        const qsizetype close = max >= 0 ? next[max + 1] : -1;
        if (max >= 0 && isWord(in[max], "MAX") && close >= 0 && isPunct(in[close], ')')) {
            out.append(in.mid(i + 1, open - i - 1));
            // "NVARCHAR(MAX)NOT NULL" must not become one word.
            if (close + 1 < in.size() && continuesWord(in[close + 1]))
                out.append(Token{Tok::Space, QStringLiteral(" ")});
            i = close;
        }
    }
    return out;
}

Tokens rewriteConvert(const Tokens &in)
{
    const QList<qsizetype> next = nextSignificant(in);
    const QList<qsizetype> match = matchParentheses(in);
    Tokens out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const qsizetype open = isWord(in[i], "CONVERT") ? next[i + 1] : -1;
        if (open < 0 || !isPunct(in[open], '(')) {
            out.append(in[i]);
            continue;
        }
        // The comma after the type, on the level of the parenthesis; nested parentheses
        // are stepped over whole.
        qsizetype comma = -1;
        for (qsizetype j = open + 1; j < in.size(); ++j) {
            if (isPunct(in[j], '(')) {
                if (match[j] < 0)
                    break;
                j = match[j];
            } else if (isPunct(in[j], ')')) {
                break;
            } else if (isPunct(in[j], ',')) {
                comma = j;
                break;
            }
        }
        if (comma < 0) {
            out.append(in[i]);
            continue;
        }
        const QString type = join(in, open + 1, comma).simplified().remove(QLatin1Char(' '));
        out.append(Token{Tok::Word, QStringLiteral("TSQL_CONVERT")});
        out.append(in.mid(i + 1, open - i));
        // The type becomes a literal: a quote in it (never in a real type) is doubled.
        out.append(Token{Tok::String, QLatin1Char('\'') + type.toUpper().replace(QLatin1String("'"), QLatin1String("''")) +
                                          QLatin1Char('\'')});
        i = comma - 1;
    }
    return out;
}

// CAST(x AS DATETIME) and the other date-time types -> TSQL_CONVERT('DATETIME', x): SQLite
// casts to such a type by number affinity, which turns a date text into its year.
Tokens rewriteDateCast(const Tokens &in)
{
    static const QSet<QString> dateTypes{QStringLiteral("DATETIME"), QStringLiteral("DATE"),
                                         QStringLiteral("SMALLDATETIME"), QStringLiteral("DATETIME2")};
    const QList<qsizetype> next = nextSignificant(in);
    const QList<qsizetype> match = matchParentheses(in);
    QHash<qsizetype, qsizetype> drops;  // "AS type" of a rewritten cast: AS -> the token before ')'
    Tokens out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (const auto drop = drops.constFind(i); drop != drops.constEnd()) {
            i = *drop;
            continue;
        }
        const qsizetype open = isWord(in[i], "CAST") ? next[i + 1] : -1;
        const qsizetype close = open >= 0 && isPunct(in[open], '(') ? match[open] : -1;
        // The last AS on the parenthesis' own level; nested parentheses are stepped over whole.
        qsizetype as = -1;
        for (qsizetype j = open + 1; close > 0 && j < close; ++j) {
            if (isPunct(in[j], '('))
                j = match[j];
            else if (isWord(in[j], "AS"))
                as = j;
        }
        const qsizetype type = as < 0 ? -1 : next[as + 1];
        if (type < 0 || in[type].kind != Tok::Word || !dateTypes.contains(in[type].text.toUpper())) {
            out.append(in[i]);
            continue;
        }
        out.append(Token{Tok::Word, QStringLiteral("TSQL_CONVERT")});
        out.append(in.mid(i + 1, open - i));
        out.append(Token{Tok::String, QLatin1Char('\'') + in[type].text.toUpper() + QLatin1Char('\'')});
        out.append(Token{Tok::Punct, QStringLiteral(",")});
        drops.insert(as, close - 1);
        i = open;
    }
    return out;
}

// SELECT [DISTINCT] TOP n ... -> SELECT [DISTINCT] ... LIMIT n, the LIMIT placed at the end
// of the nesting level the SELECT stands on (before its closing parenthesis, a top-level
// semicolon, or the end of the text); TOP 100 PERCENT is dropped.
Tokens rewriteTop(const Tokens &in)
{
    const qsizetype n = in.size();
    const QList<qsizetype> next = nextSignificant(in);
    const QList<qsizetype> match = matchParentheses(in);
    // Where the nesting level of each token ends: its first semicolon, or the parenthesis
    // that closes it, or the end of the text. Read from the end, one level per open
    // parenthesis.
    QList<qsizetype> levelEnd(n, n);
    {
        struct Level {
            qsizetype close;
            qsizetype semicolon;
        };
        QList<Level> levels{{n, -1}};
        for (qsizetype i = n - 1; i >= 0; --i) {
            if (isPunct(in[i], ')')) {
                levels.append({i, -1});
            } else if (isPunct(in[i], '(')) {
                if (levels.size() > 1)
                    levels.removeLast();
                else
                    levels.last().semicolon = -1;  // what follows an unclosed one is deeper
            } else if (isPunct(in[i], ';')) {
                levels.last().semicolon = i;
            }
            const Level &l = levels.last();
            levelEnd[i] = l.semicolon >= 0 ? l.semicolon : l.close;
        }
    }

    QHash<qsizetype, qsizetype> removals;  // TOP and its count: first token -> last token
    QHash<qsizetype, QStringList> limits;  // LIMIT clauses to write before a position
    Tokens out;
    out.reserve(n + 8);
    qsizetype skipTo = -1;     // the tokens of a removal, up to its last
    qsizetype skipBlank = -1;  // a blank that would double the one before the removal
    for (qsizetype i = 0; i <= n; ++i) {
        for (const QString &limit : limits.value(i))
            out.append(Token{Tok::Word, limit});
        if (i == n)
            break;
        if (i <= skipTo || i == skipBlank)
            continue;
        if (const auto removal = removals.constFind(i); removal != removals.constEnd()) {
            skipTo = *removal;
            const bool spaceBefore = !out.isEmpty() && out.last().kind == Tok::Space;
            const bool spaceAfter = skipTo + 1 < n && in[skipTo + 1].kind == Tok::Space;
            if (!spaceBefore && !spaceAfter)
                out.append(Token{Tok::Space, QStringLiteral(" ")});
            else if (spaceBefore && spaceAfter)
                skipBlank = skipTo + 1;
            continue;
        }
        out.append(in[i]);
        if (!isWord(in[i], "SELECT"))
            continue;
        qsizetype j = next[i + 1];
        if (j >= 0 && (isWord(in[j], "DISTINCT") || isWord(in[j], "ALL")))
            j = next[j + 1];
        if (j < 0 || !isWord(in[j], "TOP"))
            continue;
        const qsizetype k = next[j + 1];
        if (k < 0)
            continue;
        QString count;
        qsizetype last = k;
        if (in[k].kind == Tok::Number || in[k].kind == Tok::Var) {
            count = in[k].text;
        } else if (isPunct(in[k], '(') && match[k] > k) {
            last = match[k];
            count = join(in, k + 1, last).trimmed();
        } else {
            continue;
        }
        // TOP 100 PERCENT keeps every row (it lets a derived table hold an ORDER BY): it
        // goes without a LIMIT. Another share has no SQLite form and stays to fail loudly.
        const qsizetype percent = next[last + 1];
        if (percent >= 0 && isWord(in[percent], "PERCENT")) {
            bool number = false;
            if (count.toDouble(&number) != 100 || !number)
                continue;
            removals.insert(j, percent);
            continue;
        }
        removals.insert(j, last);
        // Keep a trailing blank or comment after the LIMIT rather than before it.
        qsizetype at = levelEnd[j];
        while (at > last + 1 && insignificant(in[at - 1]) && in[at - 1].kind != Tok::Comment)
            --at;
        limits[at].append(QStringLiteral(" LIMIT ") + count);
    }
    return out;
}

bool isIsolationStatement(const QString &sql)
{
    return sql.simplified().compare(QLatin1String("SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED"),
                                    Qt::CaseInsensitive) == 0;
}

} // namespace

QString rewriteTsqlForSqlite(const QString &tsql)
{
    if (isIsolationStatement(tsql))
        return QStringLiteral("PRAGMA read_uncommitted = 1");
    Tokens toks = simplifyNames(dropLockHints(tokenizeSql(tsql)));
    requoteBracketNames(toks);
    renameFunctions(toks);
    return join(rewriteTop(dropMaxLengths(rewriteDateCast(rewriteConvert(toks)))));
}

QStringList splitSqlStatements(const QString &sql)
{
    const QList<Token> toks = tokenizeSql(sql);
    QStringList out;
    QString current;
    bool trigger = false;
    int beginDepth = 0;
    qsizetype significantSeen = 0;
    auto finish = [&] {
        if (!current.trimmed().isEmpty())
            out << current.trimmed();
        current.clear();
        trigger = false;
        beginDepth = 0;
        significantSeen = 0;
    };
    for (qsizetype i = 0; i < toks.size(); ++i) {
        const Token &t = toks[i];
        if (!insignificant(t)) {
            if (significantSeen < 3 && isWord(t, "TRIGGER"))
                trigger = true;
            ++significantSeen;
            if (trigger && (isWord(t, "BEGIN") || isWord(t, "CASE")))
                ++beginDepth;
            else if (trigger && isWord(t, "END") && beginDepth > 0)
                --beginDepth;
        }
        if (isPunct(t, ';') && beginDepth == 0) {
            finish();
            continue;
        }
        current += t.text;
    }
    finish();
    return out;
}

namespace {

const QSet<QString> &indexOptions()
{
    static const QSet<QString> options{QStringLiteral("PAD_INDEX"), QStringLiteral("FILLFACTOR"),
                                       QStringLiteral("IGNORE_DUP_KEY"), QStringLiteral("STATISTICS_NORECOMPUTE"),
                                       QStringLiteral("ALLOW_ROW_LOCKS"), QStringLiteral("ALLOW_PAGE_LOCKS"),
                                       QStringLiteral("OPTIMIZE_FOR_SEQUENTIAL_KEY"), QStringLiteral("DATA_COMPRESSION"),
                                       QStringLiteral("SORT_IN_TEMPDB"), QStringLiteral("ONLINE")};
    return options;
}

bool isTextType(const QString &type)
{
    static const QSet<QString> types{QStringLiteral("CHAR"), QStringLiteral("VARCHAR"), QStringLiteral("NCHAR"),
                                     QStringLiteral("NVARCHAR"), QStringLiteral("TEXT"), QStringLiteral("NTEXT")};
    return types.contains(type.toUpper());
}

bool isExactNumericType(const QString &type)
{
    static const QSet<QString> types{QStringLiteral("DECIMAL"), QStringLiteral("NUMERIC"), QStringLiteral("MONEY"),
                                     QStringLiteral("SMALLMONEY")};
    return types.contains(type.toUpper());
}

bool isTableConstraintStart(const Token &t)
{
    return isWord(t, "CONSTRAINT") || isWord(t, "PRIMARY") || isWord(t, "UNIQUE") || isWord(t, "CHECK") ||
           isWord(t, "FOREIGN") || isWord(t, "INDEX");
}

// Storage clauses and SQL Server-only words, dropped everywhere in the text.
Tokens dropStorageWords(Tokens in)
{
    const QList<qsizetype> next = nextSignificant(in);
    const QList<qsizetype> match = matchParentheses(in);
    Tokens out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const Token &t = in[i];
        qsizetype removeTo = -1;
        if (isWord(t, "ON") || isWord(t, "TEXTIMAGE_ON") || isWord(t, "FILESTREAM_ON")) {
            const qsizetype target = next[i + 1];
            if (target >= 0) {
                const bool primary = in[target].text.compare(QLatin1String("[PRIMARY]"), Qt::CaseInsensitive) == 0 ||
                                     isWord(in[target], "PRIMARY");
                const qsizetype after = next[target + 1];
                const bool primaryKey = isWord(in[target], "PRIMARY") && after >= 0 && isWord(in[after], "KEY");
                if ((primary && !primaryKey) || !isWord(t, "ON"))
                    removeTo = target;
            }
        } else if (isWord(t, "CLUSTERED") || isWord(t, "NONCLUSTERED") || isWord(t, "ROWGUIDCOL") ||
                   isWord(t, "SPARSE")) {
            removeTo = i;
        } else if (isWord(t, "NOT")) {
            const qsizetype f = next[i + 1];
            const qsizetype r = f >= 0 ? next[f + 1] : -1;
            if (f >= 0 && r >= 0 && isWord(in[f], "FOR") && isWord(in[r], "REPLICATION"))
                removeTo = r;
        } else if (isWord(t, "WITH")) {
            const qsizetype open = next[i + 1];
            const qsizetype first = open >= 0 && isPunct(in[open], '(') ? next[open + 1] : -1;
            if (first >= 0 && in[first].kind == Tok::Word && indexOptions().contains(in[first].text.toUpper()) &&
                match[open] > 0)
                removeTo = match[open];
        } else if (isWord(t, "PERSISTED")) {
            in[i].text = QStringLiteral("STORED");
        } else if (isWord(t, "COLLATE")) {
            const qsizetype name = next[i + 1];
            if (name >= 0)
                in[name] = Token{Tok::Word, QStringLiteral("TURKISH_CI_AS")};
        }
        i = writeOrDrop(out, in, i, removeTo);
    }
    return out;
}

// Within one column definition (a few tokens): the next significant token at or after i,
// or -1; the parenthesis closing the one at `open`, or -1; tokens [from, to] removed with
// a blank kept between their neighbours.
qsizetype nextSig(const Tokens &toks, qsizetype i)
{
    while (i < toks.size() && insignificant(toks[i]))
        ++i;
    return i < toks.size() ? i : -1;
}

qsizetype matchingParen(const Tokens &toks, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < toks.size(); ++i) {
        if (isPunct(toks[i], '('))
            ++depth;
        else if (isPunct(toks[i], ')') && --depth == 0)
            return i;
    }
    return -1;
}

void removeRange(Tokens &toks, qsizetype from, qsizetype to)
{
    toks.remove(from, to - from + 1);
    const bool spaceBefore = from > 0 && toks[from - 1].kind == Tok::Space;
    const bool spaceAfter = from < toks.size() && toks[from].kind == Tok::Space;
    if (!spaceBefore && !spaceAfter)
        toks.insert(from, Token{Tok::Space, QStringLiteral(" ")});
}

qsizetype findWord(const QList<Token> &toks, const char *word, qsizetype from = 0)
{
    for (qsizetype i = from; i < toks.size(); ++i)
        if (isWord(toks[i], word))
            return i;
    return -1;
}

bool hasPrimaryKey(const QList<Token> &toks)
{
    const qsizetype p = findWord(toks, "PRIMARY");
    return p >= 0 && nextSig(toks, p + 1) >= 0 && isWord(toks[nextSig(toks, p + 1)], "KEY");
}

// The last token of a word and its parenthesised arguments ("DECIMAL(18,2)", "IDENTITY(1,1)"):
// the closing parenthesis, or the word itself when no arguments follow.
qsizetype withArguments(const QList<Token> &toks, qsizetype word)
{
    const qsizetype open = nextSig(toks, word + 1);
    const qsizetype close = open >= 0 && isPunct(toks[open], '(') ? matchingParen(toks, open) : -1;
    return close > 0 ? close : word;
}

// One column definition: identity and collation.
void rewriteColumn(QList<Token> &col, bool otherPrimaryKey)
{
    const qsizetype name = nextSig(col, 0);
    if (name < 0 || isTableConstraintStart(col[name]))
        return;
    const qsizetype type = nextSig(col, name + 1);
    if (type < 0 || isWord(col[type], "AS"))
        return;
    if (col[type].kind == Tok::Ident)
        col[type] = Token{Tok::Word, col[type].text.mid(1, col[type].text.size() - 2)};

    const qsizetype identity = findWord(col, "IDENTITY");
    if (identity >= 0) {
        const qsizetype last = withArguments(col, identity);
        const bool ownKey = hasPrimaryKey(col);
        col[type].text = QStringLiteral("INTEGER");
        if (ownKey || otherPrimaryKey) {
            removeRange(col, identity, last);
            if (ownKey) {
                qsizetype key = nextSig(col, findWord(col, "PRIMARY") + 1);
                const qsizetype order = nextSig(col, key + 1);
                if (order >= 0 && (isWord(col[order], "ASC") || isWord(col[order], "DESC")))
                    key = order;
                col.insert(key + 1, Token{Tok::Word, QStringLiteral(" AUTOINCREMENT")});
            }
        } else {
            col.remove(identity, last - identity + 1);
            col.insert(identity, Token{Tok::Word, QStringLiteral("PRIMARY KEY AUTOINCREMENT")});
        }
        return;
    }

    if (isExactNumericType(col[type].text)) {
        // SQLite keeps whole numbers of a NUMERIC column as integers and then divides them
        // as integers; REAL keeps SQL Server's decimal arithmetic.
        const qsizetype end = withArguments(col, type);
        col.remove(type + 1, end - type);
        col[type].text = QStringLiteral("REAL");
        return;
    }
    if (!isTextType(col[type].text) || findWord(col, "COLLATE") >= 0)
        return;
    col.insert(withArguments(col, type) + 1, Token{Tok::Word, QStringLiteral(" COLLATE TURKISH_CI_AS")});
}

// A name as written in a column list: brackets and double quotes taken off, upper case.
QString bareName(const Token &t)
{
    const bool quoted = t.kind == Tok::Ident;
    return (quoted ? t.text.mid(1, t.text.size() - 2) : t.text).toUpper();
}

// The columns a primary key names: a column's own name, or the list after "KEY" of a table
// constraint.
QStringList primaryKeyColumns(const QList<Token> &part, bool isColumn)
{
    if (isColumn)
        return {bareName(part[nextSig(part, 0)])};
    QStringList names;
    const qsizetype key = nextSig(part, findWord(part, "PRIMARY") + 1);
    const qsizetype open = key >= 0 ? nextSig(part, key + 1) : -1;
    if (open < 0 || !isPunct(part[open], '('))
        return names;
    for (qsizetype i = open + 1; i < part.size() && !isPunct(part[i], ')'); ++i)
        if ((part[i].kind == Tok::Word || part[i].kind == Tok::Ident) && !isWord(part[i], "ASC") && !isWord(part[i], "DESC"))
            names << bareName(part[i]);
    return names;
}

// "PRIMARY KEY" -> "UNIQUE".
void primaryKeyToUnique(QList<Token> &part)
{
    const qsizetype primary = findWord(part, "PRIMARY");
    const qsizetype key = nextSig(part, primary + 1);
    part[primary].text = QStringLiteral("UNIQUE");
    part.remove(primary + 1, key - primary);
}

} // namespace

QString rewriteCreateTableBodyForSqlite(const QString &columns)
{
    const Tokens toks = dropStorageWords(tokenizeSql(columns));

    // Split the column list at its top-level commas; the tail starts at the parenthesis
    // that closes the list.
    QList<QList<Token>> parts;
    QList<Token> separators;
    QList<Token> current;
    QList<Token> tail;
    int depth = 0;
    for (qsizetype i = 0; i < toks.size(); ++i) {
        const Token &t = toks[i];
        if (isPunct(t, '(')) {
            ++depth;
        } else if (isPunct(t, ')')) {
            if (depth == 0) {
                tail = toks.mid(i);
                break;
            }
            --depth;
        } else if (depth == 0 && isPunct(t, ',')) {
            parts.append(current);
            separators.append(t);
            current.clear();
            continue;
        }
        current.append(t);
    }
    parts.append(current);

    auto isColumn = [](const QList<Token> &part) {
        const qsizetype first = nextSig(part, 0);
        return first >= 0 && !isTableConstraintStart(part[first]);
    };
    // SQLite numbers only its row-id key: an IDENTITY column beside a primary key on other
    // columns becomes that key, and the other key a UNIQUE constraint.
    qsizetype identityPart = -1;
    for (qsizetype p = 0; p < parts.size(); ++p)
        if (isColumn(parts[p]) && findWord(parts[p], "IDENTITY") >= 0)
            identityPart = p;
    if (identityPart >= 0) {
        const QStringList identity{bareName(parts[identityPart][nextSig(parts[identityPart], 0)])};
        for (qsizetype p = 0; p < parts.size(); ++p)
            if (p != identityPart && hasPrimaryKey(parts[p]) && primaryKeyColumns(parts[p], isColumn(parts[p])) != identity)
                primaryKeyToUnique(parts[p]);
    }
    bool tablePrimaryKey = false;
    for (const QList<Token> &part : parts)
        if (hasPrimaryKey(part) && (!isColumn(part) || findWord(part, "IDENTITY") < 0))
            tablePrimaryKey = true;

    QString out;
    for (qsizetype p = 0; p < parts.size(); ++p) {
        QList<Token> part = parts[p];
        if (isColumn(part))
            rewriteColumn(part, tablePrimaryKey);
        out += join(part);
        if (p < separators.size())
            out += separators[p].text;
    }
    if (tail.isEmpty())
        return out;
    while (!out.isEmpty() && out.back().isSpace())
        out.chop(1);
    return out + join(tail).trimmed();
}
