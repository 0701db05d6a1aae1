/*
 * Keeps C++ procedures in one process-wide table and takes EXEC statements apart into a procedure
 * name and its arguments. Names pass through normalName both when stored and when looked up, so
 * case, brackets and a "dbo." prefix make no difference. parseExec and parseOutputBatch only
 * recognise and split the text, leaving the argument list to ArgParser; running the procedure is
 * up to the caller, who gets it from find.
 */
#include "db/ProcedureRegistry.h"

#include "db/DbError.h"

#include <QHash>
#include <QRegularExpression>

namespace {

QHash<QString, SqliteProcedure> &registry()
{
    // Built on first use, so add also works from static initialisers that run before main.
    static QHash<QString, SqliteProcedure> r;
    return r;
}

QString normalName(QString name)
{
    name = name.trimmed();
    // Brackets go first, otherwise the prefix test would miss "[dbo].[MyProc]", which ends up as
    // "MYPROC".
    name.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    if (name.startsWith(QLatin1String("dbo."), Qt::CaseInsensitive))
        name = name.mid(4);
    return name.toUpper();
}

// A single-pass reader over the text after the procedure name, with m_i as the read position and
// m_next as the next bound value. It holds references, so the text and the bound list must outlive
// the call to parse; the temporaries in parseOutputBatch last until the end of their statement.
class ArgParser {
public:
    ArgParser(const QString &s, const QVariantList &bound) : m_s(s), m_bound(bound) {}

    ProcedureArgs parse()
    {
        ProcedureArgs args;
        skipSpace();
        while (m_i < m_s.size()) {
            // Tested before a value for a call that has the hint but no arguments, and again after
            // each value for a hint that follows the last one.
            if (recompileHint())
                break;
            QString name;
            if (m_s[m_i] == QLatin1Char('@')) {
                const qsizetype start = ++m_i;
                while (m_i < m_s.size() && (m_s[m_i].isLetterOrNumber() || m_s[m_i] == QLatin1Char('_')))
                    ++m_i;
                // Upper case matches the lookup in ProcedureArgs::value.
                name = m_s.mid(start, m_i - start).toUpper();
                skipSpace();
                if (m_i >= m_s.size() || m_s[m_i] != QLatin1Char('='))
                    throw EDatabaseError(QStringLiteral("Incorrect syntax near '@%1'.").arg(name));
                ++m_i;
                skipSpace();
            }
            const QVariant v = value();
            if (name.isEmpty())
                args.positional << v;
            else
                args.named.insert(name, v);
            skipSpace();
            if (recompileHint())
                break;
            if (m_i < m_s.size()) {
                if (m_s[m_i] == QLatin1Char(';')) {
                    ++m_i;
                    skipSpace();
                    // A closing semicolon may be followed by blanks, but not by further text.
                    if (m_i < m_s.size())
                        throw EDatabaseError(QStringLiteral("Only one EXEC statement can be run at a time on this database."));
                    break;
                }
                if (m_s[m_i] != QLatin1Char(','))
                    throw EDatabaseError(QStringLiteral("Incorrect syntax near '%1'.").arg(m_s.mid(m_i, 10)));
                ++m_i;
                skipSpace();
            }
        }
        return args;
    }

private:
    // "WITH RECOMPILE" closing the statement: a hint about plans, nothing to do here.
    bool recompileHint()
    {
        // The whole remainder is compared with blanks collapsed, so a line break between the two
        // words is accepted and the words inside a longer remainder are not.
        const QString rest = m_s.mid(m_i).simplified();
        if (rest.compare(QLatin1String("WITH RECOMPILE"), Qt::CaseInsensitive) != 0 &&
            rest.compare(QLatin1String("WITH RECOMPILE;"), Qt::CaseInsensitive) != 0)
            return false;
        m_i = m_s.size();
        return true;
    }

    void skipSpace()
    {
        while (m_i < m_s.size() && m_s[m_i].isSpace())
            ++m_i;
    }

    QVariant value()
    {
        if (m_i >= m_s.size())
            throw EDatabaseError(QStringLiteral("Incorrect syntax near the end of the EXEC statement."));
        QChar c = m_s[m_i];
        if (c == QLatin1Char('?')) {
            ++m_i;
            if (m_next >= m_bound.size())
                throw EDatabaseError(QStringLiteral("The procedure call has more parameter markers than bound values."));
            // Markers use up bound values from left to right, whether their arguments are named or
            // positional.
            return m_bound[m_next++];
        }
        // The N prefix is skipped only when an apostrophe follows directly, so a bare NULL still
        // reaches the word branch below.
        if ((c == QLatin1Char('N') || c == QLatin1Char('n')) && m_i + 1 < m_s.size() && m_s[m_i + 1] == QLatin1Char('\''))
            c = m_s[++m_i];
        if (c == QLatin1Char('\'')) {
            QString out;
            ++m_i;
            while (m_i < m_s.size()) {
                if (m_s[m_i] == QLatin1Char('\'')) {
                    // A doubled apostrophe stands for one: 'O''Neil' gives O'Neil.
                    if (m_i + 1 < m_s.size() && m_s[m_i + 1] == QLatin1Char('\'')) {
                        out += QLatin1Char('\'');
                        m_i += 2;
                        continue;
                    }
                    ++m_i;
                    return out;
                }
                out += m_s[m_i++];
            }
            throw EDatabaseError(QStringLiteral("Unclosed quotation mark after the character string '%1'.").arg(out));
        }
        const qsizetype start = m_i;
        while (m_i < m_s.size() && m_s[m_i] != QLatin1Char(',') && m_s[m_i] != QLatin1Char(';') && !m_s[m_i].isSpace())
            ++m_i;
        const QString word = m_s.mid(start, m_i - start);
        if (word.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
            return {};
        bool ok = false;
        // Integers are tried first, so 5 stays a qlonglong, while 5.5 fails here and becomes a
        // double.
        const qlonglong n = word.toLongLong(&ok);
        if (ok)
            return n;
        const double d = word.toDouble(&ok);
        if (ok)
            return d;
        throw EDatabaseError(QStringLiteral("Incorrect syntax near '%1'.").arg(word));
    }

    const QString &m_s;
    const QVariantList &m_bound;
    qsizetype m_i = 0;
    qsizetype m_next = 0;
};

} // namespace

QVariant ProcedureArgs::value(int position, const QString &name) const
{
    // A named argument wins even when the position is also filled.
    const auto it = named.constFind(name.toUpper());
    if (it != named.constEnd())
        return *it;
    return position < positional.size() ? positional[position] : QVariant();
}

void ProcedureRegistry::add(const QString &name, SqliteProcedure procedure)
{
    registry().insert(normalName(name), std::move(procedure));
}

bool ProcedureRegistry::contains(const QString &name)
{
    return registry().contains(normalName(name));
}

// The pointer leads into the registry's own storage, so a later add may invalidate it; use it at
// once or copy the function.
const SqliteProcedure *ProcedureRegistry::find(const QString &name)
{
    const auto it = registry().constFind(normalName(name));
    return it == registry().constEnd() ? nullptr : &*it;
}

bool ProcedureRegistry::parseExec(const QString &sql, QString *name, ProcedureArgs *args, const QVariantList &bound)
{
    const QString s = sql.trimmed();
    qsizetype i = 0;
    // White space must follow the keyword, so a word that merely begins with it is not taken for a
    // call. The index is the keyword's length, 7 or 4.
    if (s.startsWith(QLatin1String("EXECUTE "), Qt::CaseInsensitive) ||
        s.startsWith(QLatin1String("EXECUTE\t"), Qt::CaseInsensitive) ||
        s.startsWith(QLatin1String("EXECUTE\n"), Qt::CaseInsensitive) ||
        s.startsWith(QLatin1String("EXECUTE\r"), Qt::CaseInsensitive))
        i = 7;
    else if (s.size() > 4 && s.startsWith(QLatin1String("EXEC"), Qt::CaseInsensitive) && s[4].isSpace())
        i = 4;
    else
        return false;
    while (i < s.size() && s[i].isSpace())
        ++i;
    const qsizetype start = i;
    while (i < s.size() && !s[i].isSpace() && s[i] != QLatin1Char(';'))
        ++i;
    *name = normalName(s.mid(start, i - start));
    const QString rest = s.mid(i);
    *args = ArgParser(rest, bound).parse();
    return true;
}

bool ProcedureRegistry::parseOutputBatch(const QString &sql, QString *name, ProcedureArgs *args)
{
    // The back-reference \1 requires the OUTPUT argument and the final SELECT to name the declared
    // variable. For "DECLARE @R int; EXEC P 5, @R OUTPUT; SELECT @R" capture 2 is "P" and capture
    // 3 is "5", so the output variable does not show up among the arguments. The comma is part of
    // the pattern, so at least one argument has to come before the output one.
    static const QRegularExpression re(
        QStringLiteral("^\\s*DECLARE\\s+@(\\w+)\\s+\\w+(?:\\s*\\(\\s*\\d+\\s*\\))?\\s*[\\r\\n;]+\\s*"
                       "EXEC(?:UTE)?\\s+([^\\s;]+)\\s+(.*?)\\s*,\\s*@\\1\\s+OUT(?:PUT)?\\s*[\\r\\n;]+\\s*"
                       "SELECT\\s+@\\1\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(sql);
    if (!m.hasMatch())
        return false;
    *name = normalName(m.captured(2));
    *args = ArgParser(m.captured(3), {}).parse();
    return true;
}
