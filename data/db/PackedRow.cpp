/*
 * Turns values into tagged bytes and back. append writes a tag and then a payload whose length
 * follows from the tag or, for texts and byte arrays, from a 32-bit count at its start; pack runs
 * it over a whole row. No offsets are stored, so valueAt and unpack walk from the first cell and
 * step over each one with payloadSize. append, payloadSize and decode must agree on the layout of
 * each tag, since one wrong length shifts the cells after it.
 */
#include "db/PackedRow.h"

#include <QDateTime>

#include <cstring>

namespace {

// The enumerators' values are the stored tag bytes, so reordering them changes the meaning of rows
// that are already packed.
enum Tag : char { Null, Int32, Int64, Double, String, Bytes, Bool, DateTime, Date, Time };

template <typename T>
void put(QByteArray &out, T v)
{
    out.append(reinterpret_cast<const char *>(&v), sizeof(T));
}

template <typename T>
T get(const char *p)
{
    // Copied rather than cast, because a payload follows a one-byte tag and may be misaligned for
    // T.
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}

// Bytes a cell occupies after its tag byte.
qsizetype payloadSize(char tag, const char *p)
{
    switch (tag) {
    case Int32:
    case Time:
        return 4;
    case Int64:
    case Double:
    case DateTime:
    case Date:
        return 8;
    case Bool:
        return 1;
    case String:
        // The count is in UTF-16 units of two bytes: "abc" takes 4 + 3 * 2 = 10 bytes after its
        // tag.
        return 4 + qsizetype(get<qint32>(p)) * 2;
    case Bytes:
        return 4 + qsizetype(get<qint32>(p));
    default:
        return 0;
    }
}

QVariant decode(char tag, const char *p)
{
    switch (tag) {
    case Int32:
        return get<qint32>(p);
    case Int64:
        return get<qint64>(p);
    case Double:
        return get<double>(p);
    case Bool:
        return *p != 0;
    case String: {
        const qint32 n = get<qint32>(p);
        return QString(reinterpret_cast<const QChar *>(p + 4), n);
    }
    case Bytes: {
        const qint32 n = get<qint32>(p);
        return QByteArray(p + 4, n);
    }
    case DateTime:
        return QDateTime::fromMSecsSinceEpoch(get<qint64>(p));
    case Date:
        return QDate::fromJulianDay(get<qint64>(p));
    case Time:
        return QTime::fromMSecsSinceStartOfDay(get<qint32>(p));
    default:
        return {};
    }
}

} // namespace

namespace PackedRow {

void append(QByteArray &out, const QVariant &v)
{
    // A typed null loses its type here: a null int reads back as an invalid QVariant.
    if (v.isNull() || !v.isValid()) {
        out.append(char(Null));
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        out.append(char(Int32));
        put<qint32>(out, v.toInt());
        break;
    // Unsigned int goes to 64 bits because values above 2147483647 do not fit the Int32 payload.
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        out.append(char(Int64));
        put<qint64>(out, v.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        out.append(char(Double));
        put<double>(out, v.toDouble());
        break;
    case QMetaType::Bool:
        out.append(char(Bool));
        out.append(char(v.toBool() ? 1 : 0));
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        out.append(char(Bytes));
        put<qint32>(out, qint32(b.size()));
        out.append(b);
        break;
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A QVariant that holds an invalid QDateTime need not be null itself, so the check above
        // can miss it.
        if (!dt.isValid()) {
            out.append(char(Null));
            break;
        }
        out.append(char(DateTime));
        put<qint64>(out, dt.toMSecsSinceEpoch());
        break;
    }
    case QMetaType::QDate:
        out.append(char(Date));
        put<qint64>(out, v.toDate().toJulianDay());
        break;
    case QMetaType::QTime:
        out.append(char(Time));
        put<qint32>(out, v.toTime().msecsSinceStartOfDay());
        break;
    // A type without a tag of its own is kept as its text and reads back as a QString.
    default: {
        const QString s = v.toString();
        out.append(char(String));
        put<qint32>(out, qint32(s.size()));
        out.append(reinterpret_cast<const char *>(s.constData()), s.size() * 2);
        break;
    }
    }
}

QByteArray pack(const QVariantList &values)
{
    QByteArray out;
    // Nine bytes are a tag and an 8-byte payload; longer texts make the array grow.
    out.reserve(values.size() * 9);
    for (const QVariant &v : values)
        append(out, v);
    return out;
}

QVariant valueAt(const QByteArray &row, int column)
{
    const char *p = row.constData();
    const char *end = p + row.size();
    for (int i = 0; p < end; ++i) {
        const char tag = *p++;
        // Column 2 is reached after two cells have been skipped; a negative column matches no cell
        // and ends in the null below.
        if (i == column)
            return decode(tag, p);
        p += payloadSize(tag, p);
    }
    return {};
}

QVariantList unpack(const QByteArray &row, int columns)
{
    QVariantList out;
    out.reserve(columns);
    const char *p = row.constData();
    const char *end = p + row.size();
    while (p < end && out.size() < columns) {
        const char tag = *p++;
        out.append(decode(tag, p));
        p += payloadSize(tag, p);
    }
    while (out.size() < columns)
        out.append(QVariant());
    return out;
}

} // namespace PackedRow
