/*
 * Writes table rows as <TBL> elements, either as plain XML text or directly as the hex digits of
 * that text in UTF-16LE, and reads a key back out of such digits. A declared column type becomes a
 * PageValueFormat, and writeValue turns a value into characters by that format. It is a template
 * over where the characters go (XmlOut, HexOut) and where the value comes from (VariantValue,
 * CellValue), so both row writers share one set of rules. A character that XML cannot hold ends
 * the writing with a PageXmlError and leaves in the output what was written up to then.
 * lastPageKey and pageValueText both decode entities, so a key read from a page and a value
 * formatted here can be compared as text.
 */
#include "migration/PageXml.h"

#include "db/FieldType.h"
#include "db/SqliteExtensions.h"
#include "text/DoubleText.h"
#include "text/Karakter.h"

#include <QDateTime>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace {

using Kind = PageValueFormat::Kind;

// Upper case matters beyond looks: lastPageKey searches finished pages for a byte pattern made
// with this same table.
constexpr char kHexDigits[] = "0123456789ABCDEF";

// Where the XML goes: as text ...
class XmlOut {
public:
    explicit XmlOut(QString &text) : m_text(text) {}
    void unit(char16_t u) { m_text += QChar(u); }
    void latin1(const char *s, qsizetype n) { m_text += QLatin1String(s, n); }
    void view(QStringView v) { m_text += v; }

private:
    QString &m_text;
};

// ... or straight as the hex digits of its UTF-16LE code units, low byte first.
class HexOut {
public:
    // Digits already in the array stay, and writing goes on behind them. The pointers start as
    // null, so the array is not touched until the first character arrives.
    explicit HexOut(QByteArray &digits) : m_digits(digits), m_size(digits.size()) {}
    // Cuts off the spare room that room() added. Until this runs the array is longer than its
    // content, so it must not be read while a HexOut on it is alive. It also runs when an
    // exception passes through.
    ~HexOut() { m_digits.truncate(size()); }
    // Two copies would write through their own pointers into one array, and each would truncate it
    // to its own length.
    HexOut(const HexOut &) = delete;
    HexOut &operator=(const HexOut &) = delete;

    void unit(char16_t u) { put(room(4), u); }
    void latin1(const char *s, qsizetype n)
    {
        // Room for the whole run is taken once. The pointer holds until the next room() call,
        // which may move the array.
        char *p = room(4 * n);
        // The cast to unsigned char keeps bytes from 0x80 up from being sign-extended into a wrong
        // code unit.
        for (qsizetype i = 0; i < n; ++i, p += 4)
            put(p, static_cast<unsigned char>(s[i]));
    }
    void view(QStringView v)
    {
        char *p = room(4 * v.size());
        for (const QChar c : v) {
            put(p, c.unicode());
            p += 4;
        }
    }
    // Digits written beforehand (a column's tags).
    void digits(QByteArrayView d) { memcpy(room(d.size()), d.data(), size_t(d.size())); }

private:
    // Low byte first, high digit first within each byte: U+011E becomes "1E01".
    static void put(char *p, char16_t u)
    {
        p[0] = kHexDigits[(u >> 4) & 0xF];
        p[1] = kHexDigits[u & 0xF];
        p[2] = kHexDigits[(u >> 12) & 0xF];
        p[3] = kHexDigits[(u >> 8) & 0xF];
    }

    // With m_next still null nothing has been written here, and the length is what the constructor
    // found.
    qsizetype size() const { return m_next ? m_size + (m_next - m_base) : m_size; }

    char *room(qsizetype n)
    {
        // Before the first growth both pointers are null and their difference is 0, so a request
        // for one digit or more gets in here.
        if (m_end - m_next < n) {
            // The array grows as Qt grows it, by more than it is asked each time; it is
            // written through a pointer until it has to grow again.
            m_size = size();
            // The new size counts from the digits really written, so spare room left at the old
            // end is used again. The resize may move the data, which is why the three pointers are
            // set anew right after it.
            m_digits.resize(m_size + qMax<qsizetype>(n, 64 * 1024));
            m_base = m_next = m_digits.data() + m_size;
            m_end = m_digits.data() + m_digits.size();
        }
        char *p = m_next;
        m_next += n;
        return p;
    }

    QByteArray &m_digits;
    qsizetype m_size;  // what was written before m_base
    // While set, m_base <= m_next <= m_end holds, all inside the buffer of m_digits. Anything else
    // that resizes the array in the meantime would leave them dangling.
    char *m_base = nullptr;
    char *m_next = nullptr;
    char *m_end = nullptr;
};

[[noreturn]] void refuseCharacter(char16_t u, const QString &columnName)
{
    // The code is padded to four hex digits, so U+0001 is reported as 0x0001.
    throw PageXmlError(QStringLiteral("FOR XML could not serialize the data for node '%1' because it contains a character "
                                      "(0x%2) which is not allowed in XML. To retrieve this data using FOR XML, convert it "
                                      "to binary, varbinary or image data type and use the BINARY BASE64 directive.")
                           .arg(columnName)
                           .arg(int(u), 4, 16, QLatin1Char('0')));
}

// A text with &, <, > and CR as entities; tab and line feed stay, other control
// characters cannot be written.
bool isPlain(char16_t u)
{
    // '>' is 0x3E, the highest character that needs an entity, so the first comparison settles
    // letters and everything above them at once. CR is not in the list and therefore goes to
    // writeEntity.
    return u >= 0x3F || (u != u'&' && u != u'<' && u != u'>' && u >= 0x20) || u == u'\n' || u == u'\t';
}

template <typename Out>
void writeEntity(Out &out, char16_t u, const QString &columnName)
{
    // Expects a character that isPlain turned down; anything without an entity here ends in the
    // exception.
    switch (u) {
    case u'&': out.latin1("&amp;", 5); break;
    case u'<': out.latin1("&lt;", 4); break;
    case u'>': out.latin1("&gt;", 4); break;
    // An XML parser turns a literal CR, or CR LF, into a single LF; as an entity the CR survives
    // reading.
    case u'\r': out.latin1("&#x0D;", 6); break;
    default: refuseCharacter(u, columnName);
    }
}

template <typename Out>
void writeEscaped(Out &out, QStringView text, const QString &columnName)
{
    // Start of the plain characters not yet written. They go out in one piece before an entity:
    // for "a<b" that is "a", then "&lt;", then the rest "b" after the loop.
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (isPlain(u))
            continue;
        out.view(text.sliced(run, i - run));
        writeEntity(out, u, columnName);
        run = i + 1;
    }
    out.view(text.sliced(run));
}

// The code point of the well-formed UTF-8 sequence at `i` (advancing `i` past it), or -1
// for anything QString::fromUtf8 would not read as one character: a stray or missing
// continuation byte, an overlong form, a surrogate, a code point past U+10FFFF.
char32_t utf8At(QByteArrayView text, qsizetype &i)
{
    // Past the end this gives 0, which is not a continuation byte, so a sequence cut off by the
    // end of the text fails below without reading beyond it.
    const auto byte = [&](qsizetype k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    const unsigned lead = byte(i);
    int extra = 0;
    char32_t cp = 0;
    char32_t least = 0;
    // C0 and C1 could only begin overlong forms, and F5 and above would pass U+10FFFF, so the
    // ranges leave them out. An ASCII byte gives -1 too; callers deal with ASCII before they come
    // here.
    if (lead >= 0xC2 && lead <= 0xDF)
        extra = 1, cp = lead & 0x1F, least = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF)
        extra = 2, cp = lead & 0x0F, least = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4)
        extra = 3, cp = lead & 0x07, least = 0x10000;
    else
        return char32_t(-1);
    // Each continuation byte adds six bits: C4 9E starts with 4, and 4 << 6 | 0x1E is U+011E.
    for (int k = 1; k <= extra; ++k) {
        const unsigned next = byte(i + k);
        if ((next & 0xC0) != 0x80)
            return char32_t(-1);
        cp = (cp << 6) | (next & 0x3F);
    }
    // `least` catches overlong forms that the lead byte lets through: E0 9F BF decodes to 0x7FF,
    // which is below 0x800 and belongs in two bytes.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return char32_t(-1);
    // `i` moves on success alone; after -1 it still stands at the lead byte.
    i += extra + 1;
    return cp;
}

// The same for UTF-8: a text that is not well-formed is read as QString::fromUtf8 reads
// it. A leading EF BB BF is the value's first character, U+FEFF, not a byte-order mark.
template <typename Out>
void writeEscapedUtf8(Out &out, QByteArrayView text, const QString &columnName)
{
    // The whole text is checked before anything is written, because the fallback writes it again
    // from its start and would double whatever had already gone out.
    for (qsizetype i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80)
            ++i;
        else if (utf8At(text, i) == char32_t(-1)) {
            writeEscaped(out, utf8Metni(text), columnName);
            return;
        }
    }
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size();) {
        const char16_t u = static_cast<unsigned char>(text[i]);
        if (u < 0x80 && isPlain(u)) {
            ++i;
            continue;
        }
        // The pending run holds nothing but ASCII bytes, for which Latin-1 and UTF-8 agree.
        out.latin1(text.data() + run, i - run);
        if (u < 0x80) {
            writeEntity(out, u, columnName);
            ++i;
        } else {
            // Cannot be -1 here, since the first loop accepted the same sequence.
            const char32_t cp = utf8At(text, i);
            if (cp >= 0x10000) {
                // Above U+FFFF a surrogate pair is needed: U+1F600 less 0x10000 is 0xF600, which
                // gives D83D and DE00.
                out.unit(char16_t(0xD800 + ((cp - 0x10000) >> 10)));
                out.unit(char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)));
            } else {
                out.unit(char16_t(cp));
            }
        }
        run = i;
    }
    out.latin1(text.data() + run, text.size() - run);
}

// A float in SQL Server's scientific form (a three-digit exponent): with `decimals`
// decimals, or, without, with the fewest digits that read back as the same double. SQL
// Server writes 15 decimals (a REAL 7), which do not always read back:
// 1.7976931348623157e308 would come back as infinity.
template <typename Out>
void writeFloat(Out &out, double d, std::optional<int> decimals = std::nullopt)
{
    char buf[64];
    const auto r = decimals ? std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific, *decimals)
                            : std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
    const std::string_view s(buf, size_t(r.ptr - buf));
    const size_t e = s.find('e');
    // Infinity and NaN come out of to_chars as words without an exponent and are written as they
    // are.
    if (e == std::string_view::npos) {
        out.latin1(s.data(), qsizetype(s.size()));
        return;
    }
    out.latin1(s.data(), qsizetype(e + 2));  // mantissa, 'e' and the sign
    // to_chars writes at least two exponent digits, so 1.5 arrives as "1.5e+00" and leaves as
    // "1.5e+000"; an exponent of three digits gets no padding.
    for (size_t n = s.size() - e - 2; n < 3; ++n)
        out.unit(u'0');
    out.latin1(s.data() + e + 2, qsizetype(s.size() - e - 2));
}

template <typename Out>
void writeInteger(Out &out, qlonglong n)
{
    // The longest 64-bit value takes 20 characters with its sign.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    out.latin1(buf, qsizetype(r.ptr - buf));
}

template <typename Out>
void writeFixed(Out &out, double d, int decimals)
{
    // The largest double has 309 digits before the point; with sign and point that leaves 89
    // characters for decimals. Rounding goes by the exact binary value, so 2.675 with two decimals
    // gives 2.67.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, decimals);
    out.latin1(buf, qsizetype(r.ptr - buf));
}

QString timeText(const QTime &t)
{
    // Milliseconds appear when they are not zero: 09:30:00.500 keeps its fraction, 09:30:00 gets
    // none. writeStoredDateTime keeps to the same rule.
    return t.toString(t.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
}

// The characters of a stored text, UTF-16 or UTF-8 (where only ASCII counts).
char16_t at(QStringView s, qsizetype i)
{
    return s[i].unicode();
}

char16_t at(QByteArrayView s, qsizetype i)
{
    // Bytes of a multi-byte character come out as 0x80 to 0xFF and so match no digit or separator.
    return static_cast<unsigned char>(s[i]);
}

template <typename Out>
void writePart(Out &out, QStringView s, qsizetype from, qsizetype n)
{
    out.view(s.sliced(from, n));
}

template <typename Out>
void writePart(Out &out, QByteArrayView s, qsizetype from, qsizetype n)
{
    out.latin1(s.data() + from, n);
}

template <typename View>
bool digitsAt(View s, std::initializer_list<int> positions)
{
    // There is no length check here; callers compare the size first.
    for (int i : positions)
        if (at(s, i) < u'0' || at(s, i) > u'9')
            return false;
    return true;
}

// "yyyy-mm-dd" at the start of a stored text.
template <typename View>
bool isStoredDate(View s)
{
    // The size test must stay in front, as the other tests index up to position 9. This checks the
    // shape, not the calendar. Position 10 must be the end, a space or 'T', so a longer word that
    // merely starts like a date is refused.
    return s.size() >= 10 && at(s, 4) == u'-' && at(s, 7) == u'-' && digitsAt(s, {0, 1, 2, 3, 5, 6, 8, 9}) &&
           (s.size() == 10 || at(s, 10) == u' ' || at(s, 10) == u'T');
}

// The date-times the program stores on SQLite ("yyyy-mm-dd hh:mi:ss" with or without
// ".mmm") written without parsing them; false for any other text.
template <typename Out, typename View>
bool writeStoredDateTime(Out &out, View s, Kind kind)
{
    // Only lengths 19 and 23 get past this, which keeps the positions read below within the text.
    // Nothing is written until all tests have passed, so after false the caller can still write
    // the value another way.
    const bool seconds = s.size() == 19 || (s.size() == 23 && at(s, 19) == u'.' && digitsAt(s, {20, 21, 22}));
    if (!seconds || !isStoredDate(s) || at(s, 13) != u':' || at(s, 16) != u':' ||
        !digitsAt(s, {11, 12, 14, 15, 17, 18}))
        return false;
    writePart(out, s, 0, 10);
    out.unit(u'T');
    // Seconds are cut, not rounded: "2024-05-01 10:20:45" becomes "2024-05-01T10:20:00".
    if (kind == Kind::SmallDateTime) {
        writePart(out, s, 11, 5);
        out.latin1(":00", 3);
        return true;
    }
    writePart(out, s, 11, 8);
    // ".000" is dropped, so the result matches what timeText gives for a parsed value; otherwise
    // the four characters include the point.
    if (s.size() == 23 && !(at(s, 20) == u'0' && at(s, 21) == u'0' && at(s, 22) == u'0'))
        writePart(out, s, 19, 4);
    return true;
}

QDateTime dateTimeOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    // A date alone counts as midnight of that day.
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    return parseSqliteDateTime(v.toString());
}

// A value as the writer asks about it: a QVariant ...
class VariantValue {
public:
    explicit VariantValue(const QVariant &v) : m_v(v) {}
    bool isFloat() const { return isFloatingPointValue(m_v); }
    bool isNumber() const { return isNumberValue(m_v); }
    bool isBytes() const { return m_v.typeId() == QMetaType::QByteArray; }
    double toDouble(bool *ok) const { return m_v.toDouble(ok); }
    qlonglong toLongLong() const { return m_v.toLongLong(); }
    QByteArray bytes() const { return m_v.toByteArray(); }
    QString text() const { return m_v.toString(); }
    QDateTime dateTime() const { return dateTimeOf(m_v); }
    // For other types the invalid QTime sends writeValue on to parsing the text.
    QTime time() const { return m_v.typeId() == QMetaType::QTime ? m_v.toTime() : QTime(); }
    template <typename Out>
    void writeText(Out &out, const QString &columnName) const
    {
        writeEscaped(out, m_v.toString(), columnName);
    }
    template <typename Out>
    bool writeStoredDate(Out &out, Kind kind) const
    {
        // Real date and time variants are refused here and go through dateTime() instead.
        if (m_v.typeId() != QMetaType::QString)
            return false;
        const QString s = m_v.toString();
        if (kind != Kind::Date)
            return writeStoredDateTime(out, QStringView(s), kind);
        if (!isStoredDate(QStringView(s)))
            return false;
        out.view(QStringView(s).left(10));
        return true;
    }

private:
    // A reference, not a copy: the variant has to outlive this object, which is made for a single
    // writeValue call.
    const QVariant &m_v;
};

// ... or a cell as SQLite hands it over, read as the QVariant of its value would be
// (numbers and texts without making one).
class CellValue {
public:
    explicit CellValue(const PageCell &c) : m_c(c) {}
    bool isFloat() const { return m_c.type == PageCell::Type::Float; }
    bool isNumber() const { return m_c.type == PageCell::Type::Integer || isFloat(); }
    bool isBytes() const { return m_c.type == PageCell::Type::Blob; }
    double toDouble(bool *ok) const
    {
        // A text such as "12.50" in a DECIMAL column is converted through QVariant, so it is
        // formatted as a number too. `ok` may be null when the caller already knows that it has a
        // number.
        if (!isNumber())
            return variant().toDouble(ok);
        if (ok)
            *ok = true;
        return isFloat() ? m_c.real : double(m_c.integer);
    }
    qlonglong toLongLong() const { return m_c.type == PageCell::Type::Integer ? m_c.integer : variant().toLongLong(); }
    QByteArray bytes() const { return variant().toByteArray(); }
    QString text() const { return variant().toString(); }
    QDateTime dateTime() const { return dateTimeOf(variant()); }
    QTime time() const { return {}; }
    template <typename Out>
    void writeText(Out &out, const QString &columnName) const
    {
        // Text goes out straight from its UTF-8 bytes, without a QString in between, unless it is
        // malformed.
        if (m_c.type == PageCell::Type::Text)
            writeEscapedUtf8(out, m_c.bytes, columnName);
        else
            writeEscaped(out, text(), columnName);
    }
    template <typename Out>
    bool writeStoredDate(Out &out, Kind kind) const
    {
        if (m_c.type != PageCell::Type::Text)
            return false;
        if (kind != Kind::Date)
            return writeStoredDateTime(out, m_c.bytes, kind);
        if (!isStoredDate(m_c.bytes))
            return false;
        out.latin1(m_c.bytes.data(), 10);
        return true;
    }

private:
    // Builds a QVariant, and for text decodes it, on each call; the members above look at the cell
    // type first to avoid that cost.
    QVariant variant() const { return m_c.toVariant(); }

    const PageCell &m_c;
};

// Picks the written form by format, and where a value does not fit its column's type, mostly falls
// back to its escaped text instead of failing. Null is left to the callers: the row writers skip
// such values and write no element.
template <typename Out, typename Value>
void writeValue(Out &out, const Value &value, const PageValueFormat &format, const QString &columnName)
{
    switch (format.kind) {
    case Kind::ByValue:
        // Floats are asked for first because they count as numbers as well. Without a declared
        // type 3.0 becomes "3e+000", while the integer 3 stays "3".
        if (value.isFloat())
            writeFloat(out, value.toDouble(nullptr));
        else if (value.isNumber())
            writeInteger(out, value.toLongLong());
        else if (value.isBytes())
            out.view(QString::fromLatin1(value.bytes().toBase64()));
        else
            value.writeText(out, columnName);
        return;
    case Kind::Integer:
        // The fraction is cut toward zero: -2.7 is written as -2.
        if (value.isFloat())
            writeInteger(out, qlonglong(std::trunc(value.toDouble(nullptr))));
        else if (value.isNumber())
            writeInteger(out, value.toLongLong());
        else
            value.writeText(out, columnName);
        return;
    case Kind::Bit:
        if (value.isNumber())
            out.unit(value.toDouble(nullptr) != 0 ? u'1' : u'0');
        else
            value.writeText(out, columnName);
        return;
    case Kind::Decimal:
    case Kind::Money: {
        bool ok = false;
        // `ok` is also true for a text that reads as a number. With 12.5, DECIMAL(10,2) gives
        // "12.50" and MONEY gives "12.5000".
        const double d = value.toDouble(&ok);
        if (ok)
            writeFixed(out, d, format.size);
        else
            value.writeText(out, columnName);
        return;
    }
    case Kind::Float:
    case Kind::Real: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        // 0.1 in a FLOAT column becomes "1.000000000000000e-001" with serverFloats and "1e-001"
        // without.
        if (ok && format.serverFloats)
            writeFloat(out, d, format.kind == Kind::Float ? 15 : 7);
        else if (ok)
            writeFloat(out, d);
        else
            value.writeText(out, columnName);
        return;
    }
    case Kind::DateTime:
    case Kind::SmallDateTime: {
        // The quick way for texts already in stored form; on false it has written nothing and the
        // value is parsed.
        if (value.writeStoredDate(out, format.kind))
            return;
        QDateTime dt = value.dateTime();
        if (!dt.isValid()) {
            value.writeText(out, columnName);
            return;
        }
        // Drops seconds and milliseconds, as the quick way does.
        if (format.kind == Kind::SmallDateTime)
            dt.setTime(QTime(dt.time().hour(), dt.time().minute()));
        out.view(dt.date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T') + timeText(dt.time()));
        return;
    }
    case Kind::Date: {
        if (value.writeStoredDate(out, format.kind))
            return;
        const QDateTime dt = value.dateTime();
        if (dt.isValid())
            out.view(dt.date().toString(QStringLiteral("yyyy-MM-dd")));
        else
            value.writeText(out, columnName);
        return;
    }
    case Kind::Time: {
        // Three attempts: a real time value, then the text as a time with or without a fraction,
        // then the time part of a full date-time.
        QTime t = value.time();
        if (!t.isValid()) {
            const QString s = value.text().trimmed();
            t = QTime::fromString(s, s.contains(QLatin1Char('.')) ? QStringLiteral("HH:mm:ss.zzz")
                                                                  : QStringLiteral("HH:mm:ss"));
            if (!t.isValid())
                t = value.dateTime().time();
        }
        if (t.isValid())
            out.view(timeText(t));
        else
            value.writeText(out, columnName);
        return;
    }
    case Kind::Guid: {
        // Upper case without the surrounding braces, so differently stored spellings of one GUID
        // give the same text.
        QString s = value.text().trimmed().toUpper();
        if (s.startsWith(QLatin1Char('{')) && s.endsWith(QLatin1Char('}')))
            s = s.mid(1, s.size() - 2);
        writeEscaped(out, s, columnName);
        return;
    }
    case Kind::FixedText: {
        const QString s = value.text();
        writeEscaped(out, s, columnName);
        // Padded with spaces to the declared length in UTF-16 units: "AB" in CHAR(5) gets three. A
        // longer text is not cut.
        for (qsizetype n = s.size(); n < format.size; ++n)
            out.unit(u' ');
        return;
    }
    case Kind::Binary:
        // A value that is not bytes is encoded from the UTF-8 of its text: "AB" gives "QUI=". The
        // Base64 alphabet has no character that needs an entity, so this skips the escaping.
        out.view(QString::fromLatin1((value.isBytes() ? value.bytes() : value.text().toUtf8()).toBase64()));
        return;
    case Kind::Text:
        break;
    }
    // Reached for Kind::Text alone, as the other cases return.
    if (value.isFloat())
        out.view(doubleText(value.toDouble(nullptr)));
    else
        value.writeText(out, columnName);
}

// A value's text as written between its tags, its entities decoded.
QString withoutEntities(QString xml)
{
    if (!xml.contains(QLatin1Char('&')))
        return xml;
    // The ampersand goes last, so that an escaped entity name stays as it was written.
    return xml.replace(QLatin1String("&#x0D;"), QLatin1String("\r"))
        .replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}

} // namespace

PageValueFormat pageValueFormat(const QString &declaredType)
{
    // QString's toUpper does not follow the system locale, so "int" becomes "INT" under a Turkish
    // locale as well.
    const QString t = declaredType.trimmed().toUpper();
    if (t.isEmpty())
        return {};
    const qsizetype paren = t.indexOf(QLatin1Char('('));
    QString base = (paren < 0 ? t : t.left(paren)).trimmed();
    // Keeps the first word, so "DOUBLE PRECISION" is treated as DOUBLE. For "decimal (18, 2)" the
    // base is DECIMAL and args is "18, 2".
    base = base.section(QLatin1Char(' '), 0, 0);
    const QString args = paren < 0 ? QString() : t.mid(paren + 1).section(QLatin1Char(')'), 0, 0);
    if (base == u"INT" || base == u"INTEGER" || base == u"BIGINT" || base == u"SMALLINT" || base == u"TINYINT")
        return {Kind::Integer};
    if (base == u"BIT")
        return {Kind::Bit};
    // The scale is what follows the comma; DECIMAL and DECIMAL(10) get none and are written
    // without decimals.
    if (base == u"DECIMAL" || base == u"NUMERIC")
        return {Kind::Decimal, args.contains(QLatin1Char(',')) ? args.section(QLatin1Char(','), 1).trimmed().toInt() : 0};
    if (base == u"MONEY" || base == u"SMALLMONEY")
        return {Kind::Money, 4};
    if (base == u"FLOAT" || base == u"DOUBLE")
        return {Kind::Float};
    if (base == u"REAL")
        return {Kind::Real};
    if (base == u"DATETIME" || base == u"DATETIME2")
        return {Kind::DateTime};
    if (base == u"SMALLDATETIME")
        return {Kind::SmallDateTime};
    if (base == u"DATE")
        return {Kind::Date};
    if (base == u"TIME")
        return {Kind::Time};
    if (base == u"UNIQUEIDENTIFIER")
        return {Kind::Guid};
    // A missing length means 1, as in SQL Server column definitions.
    if (base == u"CHAR" || base == u"NCHAR")
        return {Kind::FixedText, args.isEmpty() ? 1 : args.trimmed().toInt()};
    if (base == u"BINARY" || base == u"VARBINARY" || base == u"IMAGE" || base == u"BLOB")
        return {Kind::Binary};
    // NVARCHAR and any name not listed above are written as text.
    return {Kind::Text};
}

QString formatXmlValue(const QVariant &value, const QString &declaredType, const QString &columnName)
{
    QString out;
    appendXmlValue(out, value, pageValueFormat(declaredType), columnName);
    return out;
}

void appendXmlValue(QString &out, const QVariant &value, const PageValueFormat &format, const QString &columnName)
{
    // Appends behind what `out` already holds.
    XmlOut xml(out);
    writeValue(xml, VariantValue(value), format, columnName);
}

QString pageValueText(const QVariant &value, const PageValueFormat &format)
{
    QString xml;
    try {
        appendXmlValue(xml, value, format, QString());
    } catch (const PageXmlError &) {
        // A value that XML refuses still gets a text here, its plain QVariant form, instead of an
        // exception.
        return value.toString();
    }
    return withoutEntities(xml);
}

std::optional<QString> lastPageKey(QByteArrayView hexDigits, const QString &keyColumn)
{
    static const QByteArray row = toHexBin(QStringLiteral("<TBL>")).toLatin1();
    // A '<' in a value is written as an entity: the last "<TBL>" opens the last row.
    qsizetype at = hexDigits.lastIndexOf(row);
    // Each character takes four digits, so a hit at another offset straddles two characters and is
    // not a tag. The search then goes on to the left; the test for > 0 ends it at -1 or at the
    // very start.
    while (at > 0 && at % 4 != 0)
        at = hexDigits.lastIndexOf(row, at - 1);
    if (at < 0)
        return std::nullopt;
    // If the digits from here on are malformed this is empty, the loop below does not start, and
    // the result is nullopt.
    const QString last = fromHexBin(QString::fromLatin1(hexDigits.sliced(at)));
    // Tags hold the encoded name, so the key column has to be encoded the same way before
    // comparing.
    const QString name = xmlElementName(keyColumn);
    // <TBL><A>..</A><B>..</B></TBL>: each child's name, then its text up to the next tag.
    for (qsizetype i = 5; i + 1 < last.size() && last[i] == QLatin1Char('<') && last[i + 1] != QLatin1Char('/');) {
        const qsizetype nameEnd = last.indexOf(QLatin1Char('>'), i);
        const qsizetype textEnd = nameEnd < 0 ? -1 : last.indexOf(QLatin1Char('<'), nameEnd);
        if (textEnd < 0)
            break;
        // In "<TBL><ID>7</ID></TBL>" i is 5, nameEnd 8 and textEnd 10, which leaves "7". Case is
        // ignored in the name.
        if (QStringView(last).sliced(i + 1, nameEnd - i - 1).compare(name, Qt::CaseInsensitive) == 0)
            return withoutEntities(last.mid(nameEnd + 1, textEnd - nameEnd - 1));
        // Steps over the closing tag to the next child; the "</" of </TBL> then ends the loop.
        const qsizetype next = last.indexOf(QLatin1Char('>'), textEnd);
        if (next < 0)
            break;
        i = next + 1;
    }
    // Also the result when the key was null in the last row, because a null value has no element.
    return std::nullopt;
}

QString xmlElementName(const QString &columnName)
{
    QString out;
    for (qsizetype i = 0; i < columnName.size(); ++i) {
        const QChar c = columnName[i];
        const bool first = i == 0;
        // Digits, '-', '.' and combining marks are allowed after the first character but not as
        // the first. "1AD" becomes "_x0031_AD", and "Oda No" becomes "Oda_x0020_No".
        const bool ok = c.isLetter() || c == QLatin1Char('_') ||
                        (!first && (c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('.') ||
                                    c.category() == QChar::Mark_NonSpacing || c.category() == QChar::Mark_SpacingCombining));
        if (ok)
            out += c;
        else
            out += QLatin1String("_x") + QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')) +
                   QLatin1Char('_');
    }
    return out;
}

PageXmlWriter::PageXmlWriter(const QList<PageColumn> &columns) : m_columns(columns)
{
    // Formats and tags are worked out once per column here; the lists share their index with
    // m_columns, and addRow depends on that.
    for (const PageColumn &c : columns) {
        m_formats << pageValueFormat(c.declaredType);
        const QString name = xmlElementName(c.name);
        m_open << QLatin1Char('<') + name + QLatin1Char('>');
        m_close << QLatin1String("</") + name + QLatin1Char('>');
    }
}

void PageXmlWriter::addRow(const QVariantList &values)
{
    m_xml += QLatin1String("<TBL>");
    for (qsizetype i = 0; i < m_columns.size() && i < values.size(); ++i) {
        const QVariant &v = values[i];
        // A null leaves its element out, while an empty text still gets an opening and a closing
        // tag, so the two can be told apart.
        if (v.isNull())
            continue;
        m_xml += m_open[i];
        appendXmlValue(m_xml, v, m_formats[i], m_columns[i].name);
        m_xml += m_close[i];
    }
    m_xml += QLatin1String("</TBL>");
    // Counted after the closing tag: a row broken off by an exception is not counted, though its
    // beginning stays in m_xml.
    ++m_rows;
}

QVariant PageCell::toVariant() const
{
    switch (type) {
    case Type::Integer: return QVariant::fromValue<qlonglong>(integer);
    case Type::Float: return real;
    case Type::Text: return utf8Metni(bytes);
    // Copies the bytes, so the variant does not depend on the memory the cell points to.
    case Type::Blob: return bytes.toByteArray();
    case Type::Null: break;
    }
    return {};
}

PageHexWriter::PageHexWriter(const QList<PageColumn> &columns, QByteArray &digits) : m_digits(digits)
{
    // A table's pages come one after the other: their columns are read once.
    thread_local QList<PageColumn> lastColumns;
    // Both caches belong to the thread, so writers on different threads need no lock. They have to
    // be replaced together, since lastFormats is valid for lastColumns alone.
    thread_local QList<Column> lastFormats;
    if (columns == lastColumns && !columns.isEmpty()) {
        m_columns = lastFormats;
        return;
    }
    for (const PageColumn &c : columns) {
        const QString name = xmlElementName(c.name);
        m_columns.append({c.name, pageValueFormat(c.declaredType), hexOf(QLatin1Char('<') + name + QLatin1Char('>')),
                          hexOf(QLatin1String("</") + name + QLatin1Char('>'))});
    }
    lastColumns = columns;
    lastFormats = m_columns;
}

QByteArray PageHexWriter::hexOf(const QString &text)
{
    QByteArray digits;
    // The HexOut is a temporary on purpose: its destructor trims the array at the end of this
    // statement, before `digits` is returned. A named object would still hold the spare room at
    // the return.
    HexOut(digits).view(text);
    return digits;
}

void PageHexWriter::addRow(const PageCell *cells)
{
    // The row tags are the same for every table, so they are converted once.
    static const QByteArray open = hexOf(QStringLiteral("<TBL>"));
    static const QByteArray close = hexOf(QStringLiteral("</TBL>"));
    HexOut out(m_digits);
    out.digits(open);
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        // `cells` must hold an entry for each column; no length comes with the pointer.
        if (cells[i].type == PageCell::Type::Null)
            continue;
        const Column &c = m_columns[i];
        out.digits(c.open);
        writeValue(out, CellValue(cells[i]), c.format, c.name);
        out.digits(c.close);
    }
    // m_digits reaches its true length when `out` is destroyed at the end of this method, not
    // here.
    out.digits(close);
    ++m_rows;
}

QString toHexBin(const QString &xml)
{
    QByteArray digits;
    HexOut(digits).view(xml);
    return QString::fromLatin1(digits);
}

namespace {

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

QString fromHexBin(const QString &hex)
{
    // An odd length and a wrong digit both give an empty string, which is also the answer for
    // empty input.
    if (hex.size() % 4 != 0)
        return {};
    // Left uninitialized because the loop fills each position, or returns something else.
    QString out(hex.size() / 4, Qt::Uninitialized);
    QChar *p = out.data();
    for (qsizetype i = 0; i < hex.size(); i += 4) {
        // The first pair is the low byte: "1E01" gives 0x1E and 0x01, together U+011E.
        const int a = hexValue(hex[i]), b = hexValue(hex[i + 1]), c = hexValue(hex[i + 2]), d = hexValue(hex[i + 3]);
        // hexValue marks a bad digit with -1, whose sign bit survives the OR, so one test covers
        // the four digits.
        if ((a | b | c | d) < 0)
            return {};
        *p++ = QChar(char16_t(((c << 4 | d) << 8) | (a << 4 | b)));
    }
    return out;
}
