/*
 * Gives a SQLite connection the T-SQL scalar functions, a Turkish collation and a replacement for
 * LIKE. registerSqliteExtensions binds them to one connection and has to run before any SQL that
 * names them, as SQLite keeps functions and collations per connection. SQLite then calls the fn
 * functions with raw values, which helpers such as argText and argDateTime turn into Qt types, and
 * the answer goes back through the context. Dates travel as text: sqliteDateTimeText writes the
 * form that parseSqliteDateTime reads back. CHARINDEX, LIKE and the collation share turkishFold,
 * so they agree on which letters are equal.
 */
#include "db/SqliteExtensions.h"

#include "db/SqliteDialect.h"
#include "text/Karakter.h"

#include <QCollator>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QUuid>
#include <QVariant>

#include <sqlite3.h>

#include <cmath>
#include <stdexcept>

namespace {

// Built on first use and then shared. UPPER and LOWER take their casing rules from this locale,
// whereas turkishFold uses the locale-free QString::toUpper.
const QLocale &turkish()
{
    static const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    return tr;
}

// The byte count is asked for after the text call, because that call may convert the value to
// UTF-16 and the count has to describe the converted buffer. toString copies the characters, since
// SQLite may free or move its buffer at the next conversion of the same value. SQL NULL comes back
// as an empty string, so a caller that must tell the two apart tests isNull first.
QString argText(sqlite3_value *v)
{
    const auto *p = reinterpret_cast<const char16_t *>(sqlite3_value_text16(v));
    if (!p)
        return {};
    // Not QString::fromUtf16, which would take a leading U+FEFF for a byte-order mark.
    return QStringView(p, sqlite3_value_bytes16(v) / 2).toString();
}

bool isNull(sqlite3_value *v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

void resultText(sqlite3_context *ctx, const QString &s)
{
    // SQLite wants the length in bytes, two for each UTF-16 unit. SQLITE_TRANSIENT makes it copy
    // the text before returning, which is needed because callers pass temporaries that die right
    // after the call.
    sqlite3_result_text16(ctx, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
}

QVariant argVariant(sqlite3_value *v)
{
    // The storage class decides the QVariant type, and tsqlConvert later branches on that type:
    // integers must arrive as LongLong and floats as Double. Text and blobs both take the default
    // branch.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QVariant::fromValue<qlonglong>(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    case SQLITE_NULL:
        return {};
    default:
        return argText(v);
    }
}

void resultVariant(sqlite3_context *ctx, const QVariant &v)
{
    if (v.isNull()) {
        sqlite3_result_null(ctx);
        return;
    }
    // Booleans share the integer branch and are stored as 0 or 1. Types without a branch of their
    // own go out as their text form.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        sqlite3_result_int64(ctx, v.toLongLong());
        break;
    case QMetaType::Double:
        sqlite3_result_double(ctx, v.toDouble());
        break;
    default:
        resultText(ctx, v.toString());
    }
}

// ---- functions -------------------------------------------------------------

void fnGetDate(sqlite3_context *ctx, int, sqlite3_value **)
{
    // The clock is read at each call, so two calls within one statement can differ by
    // milliseconds. That is also why it is registered as not deterministic.
    resultText(ctx, sqliteDateTimeText(QDateTime::currentDateTime()));
}

void fnGetUtcDate(sqlite3_context *ctx, int, sqlite3_value **)
{
    resultText(ctx, sqliteDateTimeText(QDateTime::currentDateTimeUtc()));
}

void fnNewId(sqlite3_context *ctx, int, sqlite3_value **)
{
    // Upper case without braces, the same letter case that tsqlConvert gives a UNIQUEIDENTIFIER.
    resultText(ctx, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
}

void fnLen(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    // Trailing blanks are left out of the count but leading ones are kept: ' ab  ' gives 3, and a
    // text of blanks alone gives 0. The unit counted is the UTF-16 code unit.
    QString s = argText(argv[0]);
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' '))
        --n;
    sqlite3_result_int64(ctx, n);
}

// Both texts are folded first, so the search ignores case and the differences between the forms of
// i. Positions are one-based: the start argument is lowered by one for indexOf and the hit raised
// by one again, which also turns the -1 of a failed search into 0. With 'b' in 'abcb' and start 3,
// the search begins at index 2, finds index 3 and returns 4.
void fnCharIndex(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString needle = turkishFold(argText(argv[0]));
    const QString hay = turkishFold(argText(argv[1]));
    qsizetype from = 0;
    if (argc > 2 && !isNull(argv[2]))
        from = qMax<qsizetype>(0, sqlite3_value_int64(argv[2]) - 1);
    // Without this test indexOf would report an empty needle as found at the start position.
    if (needle.isEmpty()) {
        sqlite3_result_int64(ctx, 0);
        return;
    }
    sqlite3_result_int64(ctx, hay.indexOf(needle, from) + 1);
}

void fnLeft(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    // The clamp to zero matters because QString::left treats a negative count as a request for the
    // whole string; with it, -1 gives an empty text. A count beyond the length returns the full
    // text.
    resultText(ctx, argText(argv[0]).left(qMax<qint64>(0, sqlite3_value_int64(argv[1]))));
}

void fnRight(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    // Negative counts are clamped for the same reason as in fnLeft, since QString::right would
    // also return everything.
    resultText(ctx, argText(argv[0]).right(qMax<qint64>(0, sqlite3_value_int64(argv[1]))));
}

void fnUpper(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    // Where Qt has locale-aware casing, 'i' becomes 'İ' here. The result is therefore not
    // interchangeable with turkishFold, which brings each form of i to a plain 'I'.
    resultText(ctx, turkish().toUpper(argText(argv[0])));
}

void fnLower(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, turkish().toLower(argText(argv[0])));
}

void fnScopeIdentity(sqlite3_context *ctx, int, sqlite3_value **)
{
    // The value belongs to the connection and not to a table or statement, so read it before
    // another INSERT on the same connection replaces it. It is 0 while nothing has been inserted.
    sqlite3_result_int64(ctx, sqlite3_last_insert_rowid(sqlite3_context_db_handle(ctx)));
}

// Numbers answer by storage class alone, and other values must parse completely as a double after
// trimming. The parse follows the C locale, so '1.5' and '1e3' give 1 but '1,5' gives 0. NULL
// gives 0 here, not NULL.
void fnIsNumeric(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const int t = sqlite3_value_type(argv[0]);
    if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
        sqlite3_result_int(ctx, 1);
        return;
    }
    bool ok = false;
    argText(argv[0]).trimmed().toDouble(&ok);
    sqlite3_result_int(ctx, t != SQLITE_NULL && ok ? 1 : 0);
}

// A number is a day count with a fraction, so 1.5 becomes 129600000 milliseconds after the base
// date, that is 1900-01-02 12:00. Rounding to whole milliseconds absorbs the small errors of
// binary fractions. Text that fits none of the known formats yields an invalid QDateTime.
QDateTime argDateTime(sqlite3_value *v)
{
    if (sqlite3_value_type(v) == SQLITE_INTEGER || sqlite3_value_type(v) == SQLITE_FLOAT) {
        // SQL Server counts days from 1900-01-01 for numbers converted to dates.
        const double days = sqlite3_value_double(v);
        return QDateTime(QDate(1900, 1, 1), QTime(0, 0)).addMSecs(qint64(std::llround(days * 86400000.0)));
    }
    return parseSqliteDateTime(argText(v));
}

// Reduces the short names of a date part to one long name, so the callers compare against a single
// spelling. Mind the near twins: 'mm' and 'm' are months, 'mi' and 'n' are minutes. A name outside
// the table is returned in lower case unchanged, which lets the caller's last branch report it.
QString datePart(sqlite3_value *v)
{
    QString p = argText(v).toLower();
    static const QHash<QString, QString> aliases{
        {QStringLiteral("yy"), QStringLiteral("year")},     {QStringLiteral("yyyy"), QStringLiteral("year")},
        {QStringLiteral("mm"), QStringLiteral("month")},    {QStringLiteral("m"), QStringLiteral("month")},
        {QStringLiteral("dd"), QStringLiteral("day")},      {QStringLiteral("d"), QStringLiteral("day")},
        {QStringLiteral("hh"), QStringLiteral("hour")},     {QStringLiteral("mi"), QStringLiteral("minute")},
        {QStringLiteral("n"), QStringLiteral("minute")},    {QStringLiteral("ss"), QStringLiteral("second")},
        {QStringLiteral("s"), QStringLiteral("second")},    {QStringLiteral("ms"), QStringLiteral("millisecond")},
        {QStringLiteral("wk"), QStringLiteral("week")},     {QStringLiteral("ww"), QStringLiteral("week")},
        {QStringLiteral("dw"), QStringLiteral("weekday")},  {QStringLiteral("dy"), QStringLiteral("dayofyear")},
        {QStringLiteral("y"), QStringLiteral("dayofyear")}, {QStringLiteral("qq"), QStringLiteral("quarter")},
        {QStringLiteral("q"), QStringLiteral("quarter")}};
    return aliases.value(p, p);
}

// A NULL amount or date gives NULL, while a NULL part reads as empty text and ends in the unknown
// part error. Month-based steps go through addMonths, which falls back to the last valid day:
// 2023-01-31 plus one month is 2023-02-28. For 'dayofyear' and 'weekday' the amount is simply
// days. The result is always the full date-time text, even when the input held just a date.
void fnDateAdd(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[1]) || isNull(argv[2])) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString part = datePart(argv[0]);
    const qint64 n = sqlite3_value_int64(argv[1]);
    QDateTime d = argDateTime(argv[2]);
    if (!d.isValid()) {
        sqlite3_result_error(ctx, "Conversion failed when converting date and/or time from character string.", -1);
        return;
    }
    if (part == QLatin1String("year"))
        d = d.addYears(int(n));
    else if (part == QLatin1String("quarter"))
        d = d.addMonths(int(n * 3));
    else if (part == QLatin1String("month"))
        d = d.addMonths(int(n));
    else if (part == QLatin1String("day") || part == QLatin1String("dayofyear") || part == QLatin1String("weekday"))
        d = d.addDays(n);
    else if (part == QLatin1String("week"))
        d = d.addDays(n * 7);
    else if (part == QLatin1String("hour"))
        d = d.addSecs(n * 3600);
    else if (part == QLatin1String("minute"))
        d = d.addSecs(n * 60);
    else if (part == QLatin1String("second"))
        d = d.addSecs(n);
    else if (part == QLatin1String("millisecond"))
        d = d.addMSecs(n);
    else {
        sqlite3_result_error(ctx, "DATEADD: unknown date part", -1);
        return;
    }
    resultText(ctx, sqliteDateTimeText(d));
}

void fnDateDiff(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[1]) || isNull(argv[2])) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString part = datePart(argv[0]);
    const QDateTime a = argDateTime(argv[1]);
    const QDateTime b = argDateTime(argv[2]);
    // For hour, minute and second, both times are first cut down to the start of that unit, so
    // 10:59 to 11:01 is 1 hour and 2 minutes. The week branch counts the Sundays reached: with
    // Sunday as 0, Saturday to Sunday is (1 + 6 - 0) / 7 = 1, while Sunday to the following
    // Saturday is (6 + 0 - 6) / 7 = 0. Results are negative when the second date is the earlier
    // one.
    qint64 r = 0;
    // DATEDIFF counts crossed boundaries, not elapsed whole units.
    if (part == QLatin1String("year"))
        r = b.date().year() - a.date().year();
    else if (part == QLatin1String("quarter"))
        r = (b.date().year() - a.date().year()) * 4 + (b.date().month() - 1) / 3 - (a.date().month() - 1) / 3;
    else if (part == QLatin1String("month"))
        r = (b.date().year() - a.date().year()) * 12 + b.date().month() - a.date().month();
    else if (part == QLatin1String("day") || part == QLatin1String("dayofyear"))
        r = a.date().daysTo(b.date());
    else if (part == QLatin1String("week"))
        r = (a.date().daysTo(b.date()) + a.date().dayOfWeek() % 7 - b.date().dayOfWeek() % 7) / 7;
    else if (part == QLatin1String("hour"))
        r = QDateTime(a.date(), QTime(a.time().hour(), 0)).secsTo(QDateTime(b.date(), QTime(b.time().hour(), 0))) / 3600;
    else if (part == QLatin1String("minute"))
        r = QDateTime(a.date(), QTime(a.time().hour(), a.time().minute()))
                .secsTo(QDateTime(b.date(), QTime(b.time().hour(), b.time().minute()))) / 60;
    else if (part == QLatin1String("second"))
        r = QDateTime(a.date(), QTime(a.time().hour(), a.time().minute(), a.time().second()))
                .secsTo(QDateTime(b.date(), QTime(b.time().hour(), b.time().minute(), b.time().second())));
    else if (part == QLatin1String("millisecond"))
        r = a.msecsTo(b);
    else {
        sqlite3_result_error(ctx, "DATEDIFF: unknown date part", -1);
        return;
    }
    sqlite3_result_int64(ctx, r);
}

void fnDatePart(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    // Integer division groups the months by three, so May gives (5 - 1) / 3 + 1 = 2 for the
    // quarter. Qt numbers the weekdays from Monday 1 to Sunday 7, and the remainder moves Sunday
    // to the front, leaving Saturday as 7.
    const QString part = datePart(argv[0]);
    const QDateTime d = argDateTime(argv[1]);
    qint64 r = 0;
    if (part == QLatin1String("year"))
        r = d.date().year();
    else if (part == QLatin1String("quarter"))
        r = (d.date().month() - 1) / 3 + 1;
    else if (part == QLatin1String("month"))
        r = d.date().month();
    else if (part == QLatin1String("day"))
        r = d.date().day();
    else if (part == QLatin1String("dayofyear"))
        r = d.date().dayOfYear();
    else if (part == QLatin1String("weekday"))
        r = d.date().dayOfWeek() % 7 + 1;  // Sunday = 1, as with DATEFIRST 7
    else if (part == QLatin1String("hour"))
        r = d.time().hour();
    else if (part == QLatin1String("minute"))
        r = d.time().minute();
    else if (part == QLatin1String("second"))
        r = d.time().second();
    else if (part == QLatin1String("millisecond"))
        r = d.time().msec();
    else {
        sqlite3_result_error(ctx, "DATEPART: unknown date part", -1);
        return;
    }
    sqlite3_result_int64(ctx, r);
}

// One body serves three SQL functions. Field is fixed at registration: 0 gives the year, 1 the
// month and any other value the day, so the numbers in registerSqliteExtensions must agree with
// this choice.
template <int Field>
void fnDateField(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const QDate d = argDateTime(argv[0]).date();
    sqlite3_result_int(ctx, Field == 0 ? d.year() : Field == 1 ? d.month() : d.day());
}

void fnConvert(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // A C++ exception must not travel through SQLite's C frames, so the errors tsqlConvert throws
    // are caught here and become SQL errors. SQLite copies the message, so it may outlive the
    // exception. Style -1 stands for no style, whether it was omitted or NULL.
    try {
        const int style = argc > 2 && !isNull(argv[2]) ? sqlite3_value_int(argv[2]) : -1;
        resultVariant(ctx, tsqlConvert(argText(argv[0]), argVariant(argv[1]), style));
    } catch (const std::exception &e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// ---- collation and LIKE ----------------------------------------------------

int turkishCompare(void *, int la, const void *a, int lb, const void *b)
{
    // Built once per thread, which spares the cost of setting up a collator for each comparison
    // and keeps threads from sharing one.
    static thread_local QCollator collator = [] {
        QCollator c(QLocale(QLocale::Turkish, QLocale::Turkey));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    const QString sa = utf8Metni(QByteArrayView(static_cast<const char *>(a), la));
    const QString sb = utf8Metni(QByteArrayView(static_cast<const char *>(b), lb));
    // Trailing blanks do not count, as with SQL Server's padded comparison.
    qsizetype ea = sa.size(), eb = sb.size();
    while (ea > 0 && sa[ea - 1] == QLatin1Char(' '))
        --ea;
    while (eb > 0 && sb[eb - 1] == QLatin1Char(' '))
        --eb;
    const QString fa = turkishFold(sa.left(ea));
    const QString fb = turkishFold(sb.left(eb));
    if (fa == fb)
        return 0;
    // The collator may rate two different folded texts as equal; the code unit comparison after it
    // then decides, so 0 is returned just for texts that fold alike.
    const int r = collator.compare(fa, fb);
    if (r != 0)
        return r;
    return fa < fb ? -1 : 1;  // keep distinct texts distinct for indexes
}

// Matches text from ti against the pattern from pi and expects both to be folded already. It walks
// forward one character at a time and calls itself only at a '%', where the remaining pattern is
// tried at each later position. Several separate '%' nest these searches, so such patterns cost
// the most.
bool likeMatch(const QString &text, qsizetype ti, const QString &pat, qsizetype pi, QChar escape)
{
    while (pi < pat.size()) {
        const QChar p = pat[pi];
        // The character after the escape is compared literally: with '!' as escape, '50!%' matches
        // '50%' and nothing longer. An escape at the very end of the pattern has nothing to
        // protect and is handled like an ordinary character.
        if (!escape.isNull() && p == escape && pi + 1 < pat.size()) {
            if (ti >= text.size() || text[ti] != pat[pi + 1])
                return false;
            ++ti;
            pi += 2;
            continue;
        }
        if (p == QLatin1Char('%')) {
            // A run of '%' means the same as one, and skipping it avoids a pointless level of
            // recursion for each. If nothing follows, the rest of the text is accepted unseen.
            while (pi < pat.size() && pat[pi] == QLatin1Char('%'))
                ++pi;
            if (pi == pat.size())
                return true;
            for (qsizetype k = ti; k <= text.size(); ++k)
                if (likeMatch(text, k, pat, pi, escape))
                    return true;
            return false;
        }
        if (ti >= text.size())
            return false;
        if (p == QLatin1Char('_')) {
            ++ti;
            ++pi;
            continue;
        }
        if (p == QLatin1Char('[')) {
            // A set needs a closing bracket with at least one character before it. Otherwise, as
            // in '[' or '[]', the bracket falls through to the literal comparison below.
            const qsizetype close = pat.indexOf(QLatin1Char(']'), pi + 1);
            if (close > pi + 1) {
                QString set = pat.mid(pi + 1, close - pi - 1);
                bool negate = set.startsWith(QLatin1Char('^'));
                if (negate)
                    set.remove(0, 1);
                bool hit = false;
                for (qsizetype k = 0; k < set.size(); ++k) {
                    // A dash makes a range only with a character on both sides, so a leading or
                    // trailing dash stands for itself. Ranges compare code units of the folded
                    // text: [a-z] arrives as [A-Z], which holds 'B' but not 'Ç', whose code lies
                    // above 'Z'. The extra step of two passes over the dash and the upper end.
                    if (k + 2 < set.size() && set[k + 1] == QLatin1Char('-')) {
                        if (text[ti] >= set[k] && text[ti] <= set[k + 2])
                            hit = true;
                        k += 2;
                    } else if (text[ti] == set[k]) {
                        hit = true;
                    }
                }
                // One test covers both kinds of set: a plain set fails without a hit, and a
                // negated one fails with a hit.
                if (hit == negate)
                    return false;
                ++ti;
                pi = close + 1;
                continue;
            }
        }
        if (text[ti] != p)
            return false;
        ++ti;
        ++pi;
    }
    // The pattern is used up, so the match holds only if the text is too: 'ABC' does not match
    // 'AB'.
    return ti == text.size();
}

// SQLite turns "text LIKE pattern" into a call with the pattern first. Work is done in rising
// order of cost: a comparison of stored bytes, then a folded beginning, then likeMatch on the
// whole folded text. All three have to give the same answer for the same input.
void fnLike(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // like(pattern, text[, escape])
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    QChar escape;
    if (argc > 2) {
        const QString e = argText(argv[2]);
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e[0];
    }
    // The folded pattern is kept with the statement while it stays the same (a parameter
    // or a literal), so a scan folds only the texts.
    auto *pattern = static_cast<QString *>(sqlite3_get_auxdata(ctx, 0));
    if (!pattern) {
        pattern = new QString(turkishFold(argText(argv[0])));
        sqlite3_set_auxdata(ctx, 0, pattern, [](void *p) { delete static_cast<QString *>(p); });
        // From the set call on SQLite owns the string, and it may delete it at once when memory is
        // short. The pointer is therefore fetched again before use, and a null then means out of
        // memory.
        pattern = static_cast<QString *>(sqlite3_get_auxdata(ctx, 0));
        if (!pattern) {
            sqlite3_result_error_nomem(ctx);
            return;
        }
    }
    // A pattern that is a plain beginning ("abc%") needs only as much of the text folded.
    qsizetype literal = 0;
    // The loop counts the characters before the first wildcard or escape. The pattern is a plain
    // beginning when exactly one character is left and it is '%': 'ABC%' gives literal 3 and size
    // 4. A lone '%' counts too, with literal 0, and accepts any text that is not NULL.
    bool ascii = true;
    while (literal < pattern->size() && pattern->at(literal) != QLatin1Char('%') &&
           pattern->at(literal) != QLatin1Char('_') && pattern->at(literal) != QLatin1Char('[') &&
           (escape.isNull() || pattern->at(literal) != escape)) {
        ascii = ascii && pattern->at(literal).unicode() < 0x80;
        ++literal;
    }
    const bool prefix = literal + 1 == pattern->size() && pattern->at(literal) == QLatin1Char('%');
    if (prefix && ascii) {
        // A beginning of plain ASCII letters is compared on the stored UTF-8 bytes, folded
        // as the Turkish folding folds them; any other byte there leaves it to the folding.
        const auto *bytes = sqlite3_value_text(argv[1]);
        const int size = sqlite3_value_bytes(argv[1]);
        // A text with fewer bytes than the beginning is not judged here and goes on to the slower
        // paths. A mismatch alone does not stop the loop, because this answer is used only when
        // all the compared bytes turn out to be ASCII.
        bool plain = size >= literal;
        bool same = plain;
        for (qsizetype i = 0; i < literal && plain; ++i) {
            const unsigned char c = bytes[i];
            plain = c < 0x80;
            same = same && plain && char16_t(c >= 'a' && c <= 'z' ? c - 32 : c) == pattern->at(i).unicode();
        }
        if (plain) {
            sqlite3_result_int(ctx, same ? 1 : 0);
            return;
        }
    }
    // This call may convert the value and so invalidate the UTF-8 pointer taken above, which must
    // not be read from here on.
    const auto *p = reinterpret_cast<const char16_t *>(sqlite3_value_text16(argv[1]));
    const QStringView raw(p, p ? sqlite3_value_bytes16(argv[1]) / 2 : 0);
    if (prefix) {
        // A text shorter than the beginning also fails the length test: 'çe' against 'ÇEK%' folds
        // to two characters where three are needed, and likeMatch then refuses it.
        const QString begin = turkishFold(raw.left(literal).toString());
        // Folding keeps the length of Turkish texts; one that changes it is matched whole.
        if (begin.size() == literal) {
            sqlite3_result_int(ctx, begin == QStringView(*pattern).left(literal) ? 1 : 0);
            return;
        }
    }
    sqlite3_result_int(ctx, likeMatch(turkishFold(raw.toString()), 0, *pattern, 0, escape) ? 1 : 0);
}

// ENGCAPITAL, the function the dictionary's merge creates on SQL Server: Turkish letters
// folded to their ASCII twins, "&" removed, then upper case (blanks are kept).
void fnEngCapital(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    // The two strings are parallel: the character at an index in the first is replaced by the one
    // at the same index in the second, so both must keep equal length and order. 'Çay & Şeker'
    // becomes 'CAY  SEKER', with both blanks left where the '&' stood.
    static const QString from = QStringLiteral("ÇŞĞÖÜİçşğöüıi");
    static const QString to = QStringLiteral("CSGOUICSGOUII");
    QString s = argText(argv[0]);
    for (QChar &c : s) {
        const qsizetype i = from.indexOf(c);
        if (i >= 0)
            c = to[i];
    }
    s.remove(QLatin1Char('&'));
    resultText(ctx, s.toUpper());
}

// Registers a scalar function; the two null callbacks after fn are those of aggregates. The
// deterministic flag lets SQLite reuse a result for equal arguments and allows the function in
// indexes, so anything that depends on the clock, on chance or on the connection must pass false.
// Each argument count is a separate registration.
void add(sqlite3 *db, const char *name, int argc, void (*fn)(sqlite3_context *, int, sqlite3_value **),
         bool deterministic = true)
{
    const int flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0);
    sqlite3_create_function_v2(db, name, argc, flags, nullptr, fn, nullptr, nullptr, nullptr);
}

} // namespace

// The i forms are replaced before toUpper because that call leaves 'İ' as it is, which would keep
// it apart from 'I'. The result is meant for comparison, not for display.
QString turkishFold(const QString &text)
{
    // All four forms of the letter i fold together, so that 'admin' finds 'ADMIN' as well
    // as 'ADMİN'; every other letter folds by its upper case.
    QString s = text;
    for (QChar &c : s) {
        const char16_t u = c.unicode();
        if (u == u'i' || u == u'ı' || u == u'İ')
            c = QLatin1Char('I');
    }
    return s.toUpper();
}

// Fields have fixed width and run from year to millisecond, so for four-digit years the order of
// the texts is the order in time. No time zone is written, which means local and UTC values look
// alike once stored.
QString sqliteDateTimeText(const QDateTime &dt)
{
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// Tries three layouts in turn: ISO, eight digits, then month first. Surrounding blanks are
// ignored. Text that fits none of them, or that names an impossible day such as 2024-02-30, gives
// an invalid QDateTime, so callers have to check isValid.
QDateTime parseSqliteDateTime(const QString &text)
{
    const QString t = text.trimmed();
    static const QRegularExpression iso(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[ T](\\d{2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,7}))?)?)?$"));
    const auto m = iso.match(t);
    if (m.hasMatch()) {
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        QTime tm(0, 0);
        if (m.capturedLength(4)) {
            int ms = 0;
            // The fraction is padded and cut to three digits, not read as a plain number: '.5'
            // becomes '500', '.05' becomes '050', and '.1234567' is cut to 123 without rounding.
            // Seconds that are absent capture as empty text and convert to 0.
            if (m.capturedLength(7))
                ms = (m.captured(7) + QStringLiteral("00")).left(3).toInt();
            tm = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms);
        }
        return QDateTime(d, tm);
    }
    static const QRegularExpression compact(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    const auto c = compact.match(t);
    if (c.hasMatch())
        return QDateTime(QDate(c.captured(1).toInt(), c.captured(2).toInt(), c.captured(3).toInt()), QTime(0, 0));
    // mm.dd.yyyy hh:mm:ss, the SQL Server literal the program writes for date-times
    static const QRegularExpression mdy(
        QStringLiteral("^(\\d{1,2})[./-](\\d{1,2})[./-](\\d{4})(?: (\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    const auto u = mdy.match(t);
    // The first group is the month, so '03.04.2024' is 4 March. Day-first text is read only by
    // tsqlConvert under styles 103 and 104. Without a time, the empty captures give midnight.
    if (u.hasMatch())
        return QDateTime(QDate(u.captured(3).toInt(), u.captured(1).toInt(), u.captured(2).toInt()),
                         QTime(u.captured(4).toInt(), u.captured(5).toInt(), u.captured(6).toInt()));
    return {};
}

// Converts a value to the type named in T-SQL form, such as 'DECIMAL(10,2)', and throws
// std::runtime_error when it cannot. Type names are compared exactly, so they must come in upper
// case with no blank before the bracket. NULL passes through before the type is looked at, so even
// an unknown type gives NULL for it.
QVariant tsqlConvert(const QString &type, const QVariant &value, int style)
{
    if (value.isNull())
        return {};
    const QString base = type.section(QLatin1Char('('), 0, 0);
    // For 'VARCHAR(20)' this is 20 and without brackets it is -1. 'VARCHAR(MAX)' gives 0, as MAX
    // is not a number, and is recognised separately where the text is cut.
    const int length = type.contains(QLatin1Char('(')) ? type.section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0).section(QLatin1Char(','), 0, 0).toInt() : -1;
    const bool isText = base == QLatin1String("VARCHAR") || base == QLatin1String("NVARCHAR") ||
                        base == QLatin1String("CHAR") || base == QLatin1String("NCHAR") ||
                        base == QLatin1String("TEXT") || base == QLatin1String("NTEXT");
    if (isText) {
        QString s;
        // Dates are stored as text, so only a text value can be one, and a style has an effect
        // only if that text parses. '20240315' with style 104 becomes '15.03.2024'; with an
        // unlisted style it stays as it was.
        const QDateTime dt = value.typeId() == QMetaType::QString ? parseSqliteDateTime(value.toString()) : QDateTime();
        if (style >= 0 && dt.isValid()) {
            switch (style) {
            case 104: s = dt.toString(QStringLiteral("dd.MM.yyyy")); break;
            case 103: s = dt.toString(QStringLiteral("dd/MM/yyyy")); break;
            case 101: s = dt.toString(QStringLiteral("MM/dd/yyyy")); break;
            case 112: s = dt.toString(QStringLiteral("yyyyMMdd")); break;
            case 8:
            case 108: s = dt.toString(QStringLiteral("HH:mm:ss")); break;
            case 23: s = dt.toString(QStringLiteral("yyyy-MM-dd")); break;
            case 120: s = dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); break;
            case 121: s = dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")); break;
            case 126: s = dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")); break;
            default: s = value.toString();
            }
        } else if (value.typeId() == QMetaType::Double) {
            // Fifteen significant digits hide binary noise, so the sum of 0.1 and 0.2 reads '0.3'.
            s = QString::number(value.toDouble(), 'g', 15);
        } else {
            s = value.toString();
        }
        // Without a length, CONVERT to a character type keeps 30 characters.
        const int keep = length > 0 ? length : (type.contains(QLatin1String("(MAX)")) ? -1 : 30);
        return keep < 0 ? s : s.left(keep);
    }
    if (base == QLatin1String("INT") || base == QLatin1String("BIGINT") || base == QLatin1String("SMALLINT") ||
        base == QLatin1String("TINYINT") || base == QLatin1String("BIT")) {
        // Fractions are cut toward zero, so -2.7 gives -2.
        if (value.typeId() == QMetaType::Double)
            return qlonglong(std::trunc(value.toDouble()));
        if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
            return base == QLatin1String("BIT") ? QVariant(qlonglong(value.toLongLong() != 0)) : value;
        bool ok = false;
        // Text has to be a whole number once trimmed; '12.5' throws instead of being cut.
        const qlonglong n = value.toString().trimmed().toLongLong(&ok);
        if (!ok)
            throw std::runtime_error(QStringLiteral("Conversion failed when converting the varchar value '%1' to data type int.")
                                         .arg(value.toString()).toStdString());
        return base == QLatin1String("BIT") ? qlonglong(n != 0) : n;
    }
    if (base == QLatin1String("FLOAT") || base == QLatin1String("REAL") || base == QLatin1String("MONEY") ||
        base == QLatin1String("DECIMAL") || base == QLatin1String("NUMERIC")) {
        bool ok = false;
        double d = value.toString().trimmed().toDouble(&ok);
        if (!ok)
            throw std::runtime_error(QStringLiteral("Error converting data type varchar to %1.").arg(base.toLower()).toStdString());
        if (base == QLatin1String("DECIMAL") || base == QLatin1String("NUMERIC") || base == QLatin1String("MONEY")) {
            // MONEY has four decimals, DECIMAL and NUMERIC take theirs from after the comma, and
            // without a comma the scale is 0. 'DECIMAL(10,2)' turns 12.346 into 1234.6, rounds it
            // to 1235 and returns 12.35. Halves round away from zero, so 2.5 as 'DECIMAL(10)'
            // gives 3. FLOAT and REAL skip this step.
            const int scale = base == QLatin1String("MONEY") ? 4 : (type.contains(QLatin1Char(',')) ? type.section(QLatin1Char(','), 1).section(QLatin1Char(')'), 0, 0).toInt() : 0);
            const double f = std::pow(10.0, scale);
            d = std::round(d * f) / f;
        }
        return d;
    }
    if (base == QLatin1String("DATETIME") || base == QLatin1String("DATE") || base == QLatin1String("SMALLDATETIME") ||
        base == QLatin1String("DATETIME2")) {
        // Numbers count days from 1900-01-01, as in argDateTime. Styles 103 and 104 read the first
        // ten characters day first, so a time of day behind them is dropped and the result is
        // midnight. Other text goes through parseSqliteDateTime.
        QDateTime dt;
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong)
            dt = QDateTime(QDate(1900, 1, 1), QTime(0, 0)).addMSecs(qint64(std::llround(value.toDouble() * 86400000.0)));
        else if (style == 104 || style == 103)
            dt = QDateTime(QDate::fromString(value.toString().left(10), style == 104 ? QStringLiteral("dd.MM.yyyy") : QStringLiteral("dd/MM/yyyy")), QTime(0, 0));
        else
            dt = parseSqliteDateTime(value.toString());
        if (!dt.isValid())
            throw std::runtime_error("Conversion failed when converting date and/or time from character string.");
        if (base == QLatin1String("DATE"))
            return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
        return sqliteDateTimeText(dt);
    }
    if (base == QLatin1String("UNIQUEIDENTIFIER"))
        return value.toString().toUpper();
    throw std::runtime_error(QStringLiteral("CONVERT to %1 is not supported on this database.").arg(type).toStdString());
}

// UPPER, LOWER and like take the place of SQLite's built-ins on this connection. SQLite can use an
// index for a LIKE prefix only with its own like function, so here the rows are passed to fnLike
// instead. Functions with an optional argument are registered once for each count they accept.
// Tables or indexes declared with the collation cannot be compared or sorted by it on a connection
// that has not been through this call.
void registerSqliteExtensions(sqlite3 *db)
{
    add(db, "GETDATE", 0, fnGetDate, false);
    add(db, "GETUTCDATE", 0, fnGetUtcDate, false);
    add(db, "NEWID", 0, fnNewId, false);
    add(db, "LEN", 1, fnLen);
    add(db, "CHARINDEX", 2, fnCharIndex);
    add(db, "CHARINDEX", 3, fnCharIndex);
    add(db, "TSQL_LEFT", 2, fnLeft);
    add(db, "TSQL_RIGHT", 2, fnRight);
    add(db, "UPPER", 1, fnUpper);
    add(db, "LOWER", 1, fnLower);
    add(db, "SCOPE_IDENTITY", 0, fnScopeIdentity, false);
    add(db, "ISNUMERIC", 1, fnIsNumeric);
    add(db, "DATEADD", 3, fnDateAdd);
    add(db, "DATEDIFF", 3, fnDateDiff);
    add(db, "DATEPART", 2, fnDatePart);
    add(db, "YEAR", 1, fnDateField<0>);
    add(db, "MONTH", 1, fnDateField<1>);
    add(db, "DAY", 1, fnDateField<2>);
    add(db, "TSQL_CONVERT", 2, fnConvert);
    add(db, "TSQL_CONVERT", 3, fnConvert);
    add(db, "like", 2, fnLike);
    add(db, "like", 3, fnLike);
    add(db, "ENGCAPITAL", 1, fnEngCapital);
    sqlite3_create_collation_v2(db, kTurkishCollation, SQLITE_UTF8, nullptr, turkishCompare, nullptr);
}
