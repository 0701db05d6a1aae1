#include "db/SqlRewriter.h"

#include <QList>
#include <QSet>

namespace {

enum class Tok { Space, Comment, Word, Number, String, Ident, Var, Punct };

struct Token {
    Tok kind;
    QString text;
};

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

QList<Token> tokenize(const QString &s)
{
    QList<Token> out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        const qsizetype start = i;
        if (c.isSpace()) {
            while (i < n && s[i].isSpace())
                ++i;
            out.append({Tok::Space, s.mid(start, i - start)});
        } else if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
            while (i < n && s[i] != QLatin1Char('\n'))
                ++i;
            out.append({Tok::Comment, s.mid(start, i - start)});
        } else if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
            const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            out.append({Tok::Comment, s.mid(start, i - start)});
        } else if (c == QLatin1Char('\'') ||
                   ((c == QLatin1Char('N') || c == QLatin1Char('n')) && i + 1 < n && s[i + 1] == QLatin1Char('\''))) {
            if (c != QLatin1Char('\''))
                ++i;
            ++i;
            while (i < n) {
                if (s[i] == QLatin1Char('\'')) {
                    if (i + 1 < n && s[i + 1] == QLatin1Char('\'')) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            out.append({Tok::String, s.mid(start, i - start)});
        } else if (c == QLatin1Char('[')) {
            ++i;
            while (i < n) {
                if (s[i] == QLatin1Char(']')) {
                    if (i + 1 < n && s[i + 1] == QLatin1Char(']')) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            out.append({Tok::Ident, s.mid(start, i - start)});
        } else if (c == QLatin1Char('"')) {
            ++i;
            while (i < n && s[i] != QLatin1Char('"'))
                ++i;
            if (i < n)
                ++i;
            out.append({Tok::Ident, s.mid(start, i - start)});
        } else if (c == QLatin1Char('@')) {
            ++i;
            while (i < n && (isWordChar(s[i]) || s[i] == QLatin1Char('@')))
                ++i;
            out.append({Tok::Var, s.mid(start, i - start)});
        } else if (c.isDigit()) {
            while (i < n && (s[i].isDigit() || s[i] == QLatin1Char('.')))
                ++i;
            out.append({Tok::Number, s.mid(start, i - start)});
        } else if (isWordChar(c)) {
            while (i < n && isWordChar(s[i]))
                ++i;
            out.append({Tok::Word, s.mid(start, i - start)});
        } else {
            ++i;
            out.append({Tok::Punct, s.mid(start, 1)});
        }
    }
    return out;
}

QString join(const QList<Token> &toks)
{
    QString out;
    for (const Token &t : toks)
        out += t.text;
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

// Index of the next significant token at or after i, or -1.
qsizetype nextSig(const QList<Token> &toks, qsizetype i)
{
    while (i < toks.size() && insignificant(toks[i]))
        ++i;
    return i < toks.size() ? i : -1;
}

qsizetype prevSig(const QList<Token> &toks, qsizetype i)
{
    while (i >= 0 && insignificant(toks[i]))
        --i;
    return i;
}

// Index of the parenthesis closing the one at `open`, or -1.
qsizetype matchingParen(const QList<Token> &toks, qsizetype open)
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

bool isHintGroup(const QList<Token> &toks, qsizetype open)
{
    const qsizetype first = nextSig(toks, open + 1);
    return first >= 0 && toks[first].kind == Tok::Word && tableHints().contains(toks[first].text.toUpper());
}

// Removes tokens [from, to]; a blank keeps the neighbours apart unless one is already there.
void removeRange(QList<Token> &toks, qsizetype from, qsizetype to)
{
    toks.remove(from, to - from + 1);
    const bool spaceBefore = from > 0 && toks[from - 1].kind == Tok::Space;
    const bool spaceAfter = from < toks.size() && toks[from].kind == Tok::Space;
    if (!spaceBefore && !spaceAfter)
        toks.insert(from, Token{Tok::Space, QStringLiteral(" ")});
}

void dropLockHints(QList<Token> &toks)
{
    for (qsizetype i = 0; i < toks.size(); ++i) {
        if (isWord(toks[i], "WITH")) {
            const qsizetype open = nextSig(toks, i + 1);
            if (open >= 0 && isPunct(toks[open], '(') && isHintGroup(toks, open)) {
                const qsizetype close = matchingParen(toks, open);
                if (close > 0)
                    removeRange(toks, i, close);
            }
        } else if (isPunct(toks[i], '(') && isHintGroup(toks, i)) {
            // A bare "(NOLOCK)" after a table name, never a function's argument list.
            const qsizetype before = prevSig(toks, i - 1);
            if (before >= 0 && (toks[before].kind == Tok::Word || toks[before].kind == Tok::Ident) &&
                !isWord(toks[before], "INDEX")) {
                const qsizetype first = nextSig(toks, i + 1);
                if (first >= 0 && isWord(toks[first], "NOLOCK")) {
                    const qsizetype close = matchingParen(toks, i);
                    if (close > 0)
                        removeRange(toks, i, close);
                }
            }
        }
    }
}

void simplifyNames(QList<Token> &toks)
{
    for (qsizetype i = 0; i + 1 < toks.size(); ++i) {
        const bool dbo = isWord(toks[i], "dbo") || toks[i].text.compare(QLatin1String("[dbo]"), Qt::CaseInsensitive) == 0;
        if (dbo && isPunct(toks[i + 1], '.')) {
            toks.remove(i, 2);
            --i;
            continue;
        }
        if (isPunct(toks[i], '.') && isPunct(toks[i + 1], '.') && i > 0 &&
            (toks[i - 1].kind == Tok::Word || toks[i - 1].kind == Tok::Ident)) {
            toks.remove(i + 1);
        }
    }
}

// SQLite reads "[a]]b]" as "[a]" followed by "]b]": a bracketed name holding "]" is
// written in double quotes there.
void requoteBracketNames(QList<Token> &toks)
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

void renameFunctions(QList<Token> &toks)
{
    for (qsizetype i = 0; i < toks.size(); ++i) {
        Token &t = toks[i];
        if (t.kind == Tok::String && !t.text.startsWith(QLatin1Char('\''))) {
            t.text.remove(0, 1);
        } else if (isWord(t, "LEFT") || isWord(t, "RIGHT")) {
            // LEFT and RIGHT are join keywords on SQLite; as functions they are ours.
            const qsizetype open = nextSig(toks, i + 1);
            if (open >= 0 && isPunct(toks[open], '('))
                t.text = QStringLiteral("TSQL_") + t.text.toUpper();
        } else if (isWord(t, "ISNULL")) {
            const qsizetype open = nextSig(toks, i + 1);
            if (open >= 0 && isPunct(toks[open], '('))
                t.text = QStringLiteral("IFNULL");
        } else if (t.kind == Tok::Var && t.text.compare(QLatin1String("@@IDENTITY"), Qt::CaseInsensitive) == 0) {
            t = Token{Tok::Word, QStringLiteral("last_insert_rowid()")};
        } else if (isWord(t, "DATEADD") || isWord(t, "DATEDIFF") || isWord(t, "DATEPART") || isWord(t, "DATENAME")) {
            const qsizetype open = nextSig(toks, i + 1);
            const qsizetype part = open >= 0 && isPunct(toks[open], '(') ? nextSig(toks, open + 1) : -1;
            if (part >= 0 && toks[part].kind == Tok::Word)
                toks[part] = Token{Tok::String, QLatin1Char('\'') + toks[part].text.toLower() + QLatin1Char('\'')};
        } else if (isWord(t, "TRUNCATE")) {
            const qsizetype table = nextSig(toks, i + 1);
            if (table >= 0 && isWord(toks[table], "TABLE")) {
                t.text = QStringLiteral("DELETE");
                toks[table].text = QStringLiteral("FROM");
            }
        }
    }
}

void dropMaxLengths(QList<Token> &toks)
{
    for (qsizetype i = 0; i < toks.size(); ++i) {
        if (!(isWord(toks[i], "VARCHAR") || isWord(toks[i], "NVARCHAR") || isWord(toks[i], "VARBINARY")))
            continue;
        const qsizetype open = nextSig(toks, i + 1);
        if (open < 0 || !isPunct(toks[open], '('))
            continue;
        const qsizetype max = nextSig(toks, open + 1);
        const qsizetype close = max >= 0 ? nextSig(toks, max + 1) : -1;
        if (max >= 0 && isWord(toks[max], "MAX") && close >= 0 && isPunct(toks[close], ')'))
            toks.remove(open, close - open + 1);
    }
}

void rewriteConvert(QList<Token> &toks)
{
    for (qsizetype i = 0; i < toks.size(); ++i) {
        if (!isWord(toks[i], "CONVERT"))
            continue;
        const qsizetype open = nextSig(toks, i + 1);
        if (open < 0 || !isPunct(toks[open], '('))
            continue;
        int depth = 0;
        qsizetype comma = -1;
        for (qsizetype j = open + 1; j < toks.size(); ++j) {
            if (isPunct(toks[j], '('))
                ++depth;
            else if (isPunct(toks[j], ')')) {
                if (depth-- == 0)
                    break;
            } else if (depth == 0 && isPunct(toks[j], ',')) {
                comma = j;
                break;
            }
        }
        if (comma < 0)
            continue;
        const QString type = join(toks.mid(open + 1, comma - open - 1)).simplified().remove(QLatin1Char(' '));
        toks.remove(open + 1, comma - open - 1);
        toks.insert(open + 1, Token{Tok::String, QLatin1Char('\'') + type.toUpper() + QLatin1Char('\'')});
        toks[i].text = QStringLiteral("TSQL_CONVERT");
    }
}

// CAST(x AS DATETIME) and the other date-time types -> TSQL_CONVERT('DATETIME', x): SQLite
// casts to such a type by number affinity, which turns a date text into its year.
void rewriteDateCast(QList<Token> &toks)
{
    static const QSet<QString> dateTypes{QStringLiteral("DATETIME"), QStringLiteral("DATE"),
                                         QStringLiteral("SMALLDATETIME"), QStringLiteral("DATETIME2")};
    for (qsizetype i = 0; i < toks.size(); ++i) {
        if (!isWord(toks[i], "CAST"))
            continue;
        const qsizetype open = nextSig(toks, i + 1);
        if (open < 0 || !isPunct(toks[open], '('))
            continue;
        const qsizetype close = matchingParen(toks, open);
        if (close < 0)
            continue;
        qsizetype as = -1;
        int depth = 0;
        for (qsizetype j = open + 1; j < close; ++j) {
            if (isPunct(toks[j], '('))
                ++depth;
            else if (isPunct(toks[j], ')'))
                --depth;
            else if (depth == 0 && isWord(toks[j], "AS"))
                as = j;
        }
        const qsizetype type = as < 0 ? -1 : nextSig(toks, as + 1);
        if (type < 0 || toks[type].kind != Tok::Word || !dateTypes.contains(toks[type].text.toUpper()))
            continue;
        const QString typeName = toks[type].text.toUpper();
        toks.remove(as, close - as);
        toks.insert(open + 1, Token{Tok::Punct, QStringLiteral(",")});
        toks.insert(open + 1, Token{Tok::String, QLatin1Char('\'') + typeName + QLatin1Char('\'')});
        toks[i].text = QStringLiteral("TSQL_CONVERT");
    }
}

// SELECT [DISTINCT] TOP n ... -> SELECT [DISTINCT] ... LIMIT n, the LIMIT placed at the end
// of the nesting level the SELECT stands on (before its closing parenthesis, a top-level
// semicolon, or the end of the text).
void rewriteTop(QList<Token> &toks)
{
    for (qsizetype i = 0; i < toks.size(); ++i) {
        if (!isWord(toks[i], "SELECT"))
            continue;
        qsizetype j = nextSig(toks, i + 1);
        if (j >= 0 && (isWord(toks[j], "DISTINCT") || isWord(toks[j], "ALL")))
            j = nextSig(toks, j + 1);
        if (j < 0 || !isWord(toks[j], "TOP"))
            continue;
        qsizetype k = nextSig(toks, j + 1);
        if (k < 0)
            continue;
        QString count;
        qsizetype last = k;
        if (toks[k].kind == Tok::Number || toks[k].kind == Tok::Var) {
            count = toks[k].text;
        } else if (isPunct(toks[k], '(')) {
            last = matchingParen(toks, k);
            if (last < 0)
                continue;
            count = join(toks.mid(k + 1, last - k - 1)).trimmed();
        } else {
            continue;
        }
        removeRange(toks, j, last);
        if (j < toks.size() && toks[j].kind == Tok::Space && j > 0 && toks[j - 1].kind == Tok::Space)
            toks.remove(j);

        int depth = 0;
        qsizetype end = toks.size();
        for (qsizetype m = j; m < toks.size(); ++m) {
            if (isPunct(toks[m], '('))
                ++depth;
            else if (isPunct(toks[m], ')')) {
                if (depth-- == 0) {
                    end = m;
                    break;
                }
            } else if (depth == 0 && isPunct(toks[m], ';')) {
                end = m;
                break;
            }
        }
        // Keep a trailing blank or comment after the LIMIT rather than before it.
        qsizetype at = end;
        while (at > j && insignificant(toks[at - 1]) && toks[at - 1].kind != Tok::Comment)
            --at;
        toks.insert(at, Token{Tok::Word, QStringLiteral(" LIMIT ") + count});
    }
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
    QList<Token> toks = tokenize(tsql);
    dropLockHints(toks);
    simplifyNames(toks);
    requoteBracketNames(toks);
    renameFunctions(toks);
    rewriteConvert(toks);
    rewriteDateCast(toks);
    dropMaxLengths(toks);
    rewriteTop(toks);
    return join(toks);
}

QStringList splitSqlStatements(const QString &sql)
{
    const QList<Token> toks = tokenize(sql);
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
void dropStorageWords(QList<Token> &toks)
{
    for (qsizetype i = 0; i < toks.size(); ++i) {
        const Token &t = toks[i];
        if (isWord(t, "ON") || isWord(t, "TEXTIMAGE_ON") || isWord(t, "FILESTREAM_ON")) {
            const qsizetype target = nextSig(toks, i + 1);
            if (target < 0)
                continue;
            const bool primary = toks[target].text.compare(QLatin1String("[PRIMARY]"), Qt::CaseInsensitive) == 0 ||
                                 isWord(toks[target], "PRIMARY");
            const qsizetype after = nextSig(toks, target + 1);
            const bool primaryKey = isWord(toks[target], "PRIMARY") && after >= 0 && isWord(toks[after], "KEY");
            if ((primary && !primaryKey) || !isWord(t, "ON")) {
                removeRange(toks, i, target);
                --i;
            }
        } else if (isWord(t, "CLUSTERED") || isWord(t, "NONCLUSTERED") || isWord(t, "ROWGUIDCOL") ||
                   isWord(t, "SPARSE")) {
            removeRange(toks, i, i);
            --i;
        } else if (isWord(t, "NOT")) {
            const qsizetype f = nextSig(toks, i + 1);
            const qsizetype r = f >= 0 ? nextSig(toks, f + 1) : -1;
            if (f >= 0 && r >= 0 && isWord(toks[f], "FOR") && isWord(toks[r], "REPLICATION")) {
                removeRange(toks, i, r);
                --i;
            }
        } else if (isWord(t, "WITH")) {
            const qsizetype open = nextSig(toks, i + 1);
            const qsizetype first = open >= 0 && isPunct(toks[open], '(') ? nextSig(toks, open + 1) : -1;
            if (first >= 0 && toks[first].kind == Tok::Word && indexOptions().contains(toks[first].text.toUpper())) {
                const qsizetype close = matchingParen(toks, open);
                if (close > 0) {
                    removeRange(toks, i, close);
                    --i;
                }
            }
        } else if (isWord(t, "PERSISTED")) {
            toks[i].text = QStringLiteral("STORED");
        } else if (isWord(t, "COLLATE")) {
            const qsizetype name = nextSig(toks, i + 1);
            if (name >= 0)
                toks[name] = Token{Tok::Word, QStringLiteral("TURKISH_CI_AS")};
        }
    }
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

} // namespace

QString rewriteCreateTableBodyForSqlite(const QString &columns)
{
    QList<Token> toks = tokenize(columns);
    dropStorageWords(toks);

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
