/*
 * Keeps the functions that expressions can call and reads their names, argument counts and
 * defaults from Pascal-style declarations. add() parses the declaration, then stores the entry in
 * a vector and its position in a hash under the upper-case name, which find() looks up. Entries
 * are replaced in place and not removed, so the stored positions stay valid as the table grows.
 */
#include "engine/FunctionTable.h"

#include "engine/ReportError.h"

#include <QRegularExpression>

namespace report {

void addStandardFunctions(FunctionTable &table);

namespace {

// Tries a quoted text, then a Boolean, an integer and a real number, so '1' stays a text, 1 is an
// integer and 1.5 a double. Anything else sets *ok to false.
QVariant parseDefault(const QString &text, bool *ok)
{
    const QString t = text.trimmed();
    *ok = true;
    // The length test keeps a single apostrophe from counting as both the opening and the closing
    // one.
    if (t.size() >= 2 && t.startsWith(QLatin1Char('\'')) && t.endsWith(QLatin1Char('\'')))
        return t.mid(1, t.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    const qlonglong n = t.toLongLong(ok);
    if (*ok)
        return n;
    const double d = t.toDouble(ok);
    return *ok ? QVariant(d) : QVariant();
}

// Reads "function Name(A, B: T; C: T = 1): R" into the entry's name, argument counts and
// defaults.
bool readDeclaration(const QString &declaration, FunctionEntry *entry)
{
    // Captures the name and what stands between the outer parentheses; the result type is accepted
    // but not kept. Parameters may be absent, which gives a function of no arguments.
    static const QRegularExpression head(
        QStringLiteral("^\\s*(?:function|procedure)\\s+([\\w]+)\\s*(?:\\((.*)\\))?\\s*(?::\\s*[\\w.]+)?\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch m = head.match(declaration);
    if (!m.hasMatch())
        return false;
    entry->name = m.captured(1);
    entry->minArgs = entry->maxArgs = 0;
    entry->defaults.clear();
    const QString params = m.captured(2).trimmed();
    if (params.isEmpty())
        return true;
    for (const QString &group : params.split(QLatin1Char(';'))) {
        QString g = group.trimmed();
        static const QRegularExpression modifier(QStringLiteral("^(const|var|out)\\s+"), QRegularExpression::CaseInsensitiveOption);
        g.remove(modifier);
        const qsizetype colon = g.indexOf(QLatin1Char(':'));
        if (colon < 0)
            return false;
        // The names are counted, not stored: "S: String; Index, Count: Integer" adds 1 and then 2,
        // so minArgs and maxArgs both end at 3.
        const int names = int(g.left(colon).split(QLatin1Char(','), Qt::SkipEmptyParts).size());
        if (names == 0)
            return false;
        const qsizetype equals = g.indexOf(QLatin1Char('='), colon);
        if (equals >= 0) {
            bool ok = false;
            const QVariant value = parseDefault(g.mid(equals + 1), &ok);
            // A default belongs to exactly one name, so "A, B: Integer = 1" is refused.
            // FunctionCall relies on this when it takes maxArgs less the number of defaults as the
            // required count: "A, B: T; C: T = 1" gives minArgs 2, maxArgs 3 and one default.
            if (!ok || names != 1)
                return false;
            entry->defaults << value;
        } else if (!entry->defaults.isEmpty()) {
            return false;  // a required parameter after an optional one
        } else {
            entry->minArgs += names;
        }
        entry->maxArgs += names;
    }
    return true;
}

} // namespace

const FunctionTable &FunctionTable::standard()
{
    // Built on the first call and shared from then on; the language makes this initialisation
    // happen once even when threads call together.
    static const FunctionTable table = [] {
        FunctionTable t;
        addStandardFunctions(t);
        return t;
    }();
    return table;
}

void FunctionTable::add(const QString &declaration, const QString &description, const QString &category, FunctionBody body)
{
    FunctionEntry entry;
    // Parsing comes before any change to the table, so a declaration that fails leaves it as it
    // was.
    if (!readDeclaration(declaration, &entry))
        throw ReportError(QStringLiteral("The function declaration \"%1\" cannot be read").arg(declaration));
    entry.declaration = declaration;
    entry.description = description;
    entry.category = category;
    entry.body = std::move(body);
    const QString key = entry.name.toUpper();
    const auto it = m_index.constFind(key);
    if (it != m_index.constEnd()) {
        // The new entry takes the old one's place in the vector, so the index needs no change and
        // the listing order stays the same.
        m_entries[*it] = std::move(entry);
        return;
    }
    // The size before push_back is the index the new entry will have, so these two lines must stay
    // in this order.
    m_index.insert(key, m_entries.size());
    m_entries.push_back(std::move(entry));
}

// Returns null for an unknown name. The pointer leads into the vector, so a later add() can
// invalidate it by making the vector reallocate.
const FunctionEntry *FunctionTable::find(const QString &name) const
{
    const auto it = m_index.constFind(name.toUpper());
    return it == m_index.constEnd() ? nullptr : &m_entries[*it];
}

// Categories come in the order in which their first function stands in the table.
QStringList FunctionTable::categories() const
{
    QStringList out;
    for (const FunctionEntry &e : m_entries)
        if (!out.contains(e.category))
            out << e.category;
    return out;
}

} // namespace report
