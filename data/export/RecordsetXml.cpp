/*
 * Writes an ExportTable as recordset XML and reads one back. Writing builds the whole text in
 * memory, schema first and then one element per row, and hands over bytes only when every name and
 * value could be written. Reading is one forward pass by RecordsetReader: the schema fills the
 * columns and the map from attribute name to column, and the rows are then resolved through that
 * map, which is why the schema must come before the data. The first problem ends either direction
 * with false and a reason.
 */
#include "export/RecordsetXml.h"

#include "export/CsvFile.h"
#include "export/ExportTable.h"
#include "text/DoubleText.h"
#include "text/Karakter.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>
#include <limits>

namespace {

// The reader compares these URIs and not the prefixes, so a file that binds other prefixes than s,
// dt, rs and z reads just as well.
const QString kSchemaNs = QStringLiteral("uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882");
const QString kDataTypeNs = QStringLiteral("uuid:C2F41010-65B3-11d1-A29F-00AA00C14882");
const QString kRowsetNs = QStringLiteral("urn:schemas-microsoft-com:rowset");
const QString kRowNs = QStringLiteral("#RowsetSchema");

using Kind = ExportColumn::Kind;

// The gaps between the ranges are the control characters other than tab and line breaks, the
// surrogates D800 to DFFF, and FFFE and FFFF.
bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// A value as an attribute between single quotes; false when it holds a character XML
// cannot carry.
bool appendAttributeValue(QString &out, const QString &value)
{
    // Walks whole code points, not QChars: a character above FFFF is a pair of surrogates in a
    // QString, and isXmlChar would refuse each half by itself.
    for (const char32_t c : value.toUcs4()) {
        switch (c) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '\'': out += QStringLiteral("&apos;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        // Line breaks and tabs as references, since a reader turns them into blanks otherwise.
        case '\t': out += QStringLiteral("&#x9;"); break;
        case '\n': out += QStringLiteral("&#xA;"); break;
        case '\r': out += QStringLiteral("&#xD;"); break;
        default:
            // What was appended so far stays in `out`, so a caller must give up the text when this
            // returns false.
            if (!isXmlChar(c))
                return false;
            out += karakterMetni(c);
        }
    }
    return true;
}

// Lets the XML parser judge the name by reading it as an empty element. A colon is refused first,
// since it would split the name into prefix and local part.
bool isXmlName(const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1Char(':')))
        return false;
    QXmlStreamReader probe(QStringLiteral("<") + name + QStringLiteral("/>"));
    // The first step yields the start of the document, the second the element itself.
    probe.readNext();
    probe.readNext();
    // The comparison catches texts that parse but are more than a name: "a b='1'" gives a sound
    // element, yet its name is only "a".
    return !probe.hasError() && probe.name() == name;
}

// The first value outside the 32-bit range settles it: 2147483647 still fits, 2147483648 makes the
// column i8. Nulls are passed over, so a column without values stays int.
bool needsInt64(const ExportTable &table, int column)
{
    for (const QVariantList &row : table.rows) {
        const QVariant v = row.value(column);
        if (v.isNull())
            continue;
        const qlonglong n = v.toLongLong();
        if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
            return true;
    }
    return false;
}

// The data type element of a column.
QString dataTypeElement(const ExportTable &table, int column)
{
    const ExportColumn &c = table.columns.at(column);
    switch (c.kind) {
    case Kind::Integer:
        return needsInt64(table, column)
                   ? QStringLiteral("<s:datatype dt:type='i8' dt:maxLength='8' rs:precision='19' rs:fixedlength='true'/>")
                   : QStringLiteral("<s:datatype dt:type='int' dt:maxLength='4' rs:precision='10' rs:fixedlength='true'/>");
    case Kind::Number:
        return QStringLiteral("<s:datatype dt:type='float' dt:maxLength='8' rs:precision='15' rs:fixedlength='true'/>");
    case Kind::Boolean:
        return QStringLiteral("<s:datatype dt:type='boolean' dt:maxLength='2' rs:fixedlength='true'/>");
    case Kind::DateTime:
        return QStringLiteral("<s:datatype dt:type='dateTime' rs:dbtype='timestamp' dt:maxLength='16' rs:scale='3' "
                              "rs:precision='23' rs:fixedlength='true'/>");
    case Kind::Date:
        return QStringLiteral("<s:datatype dt:type='date' dt:maxLength='6' rs:fixedlength='true'/>");
    case Kind::Time:
        return QStringLiteral("<s:datatype dt:type='time' dt:maxLength='6' rs:fixedlength='true'/>");
    case Kind::Text:
        break;
    }
    // A known limit is written as it is; without one the column is declared with the largest
    // 32-bit length, which readColumn turns back into size 0.
    if (c.size > 0)
        return QStringLiteral("<s:datatype dt:type='string' dt:maxLength='%1'/>").arg(c.size);
    return QStringLiteral("<s:datatype dt:type='string' dt:maxLength='2147483647' rs:long='true'/>");
}

// The counterpart of readValue: the text made here for a kind has to be one that readValue accepts
// for the same kind. Escaping is left to appendAttributeValue.
QString valueText(Kind kind, const QVariant &v)
{
    switch (kind) {
    case Kind::Integer:
        return QString::number(v.toLongLong());
    case Kind::Number:
        return doubleText(v.toDouble());
    case Kind::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::DateTime: {
        const QDateTime dt = v.toDateTime();
        // The fraction is written only when there is one, so half past eight gives T08:30:00 and a
        // quarter of a second later T08:30:00.250. readValue takes both forms.
        return dt.toString(dt.time().msec() ? QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz") : QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    }
    case Kind::Date:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case Kind::Time:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case Kind::Text:
        break;
    }
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return v.toString();
}

// Several type names fall together in one kind, so the width or sign a file declares is not kept.
// An unknown or absent type gives Text, which accepts whatever the attribute holds.
Kind kindOfDataType(const QString &type)
{
    static const QHash<QString, Kind> kinds = {
        {QStringLiteral("int"), Kind::Integer},      {QStringLiteral("i1"), Kind::Integer},
        {QStringLiteral("i2"), Kind::Integer},       {QStringLiteral("i4"), Kind::Integer},
        {QStringLiteral("i8"), Kind::Integer},       {QStringLiteral("ui1"), Kind::Integer},
        {QStringLiteral("ui2"), Kind::Integer},      {QStringLiteral("ui4"), Kind::Integer},
        {QStringLiteral("ui8"), Kind::Integer},      {QStringLiteral("float"), Kind::Number},
        {QStringLiteral("r4"), Kind::Number},        {QStringLiteral("r8"), Kind::Number},
        {QStringLiteral("number"), Kind::Number},    {QStringLiteral("fixed.14.4"), Kind::Number},
        {QStringLiteral("boolean"), Kind::Boolean},  {QStringLiteral("dateTime"), Kind::DateTime},
        {QStringLiteral("dateTime.tz"), Kind::DateTime}, {QStringLiteral("date"), Kind::Date},
        {QStringLiteral("time"), Kind::Time},        {QStringLiteral("time.tz"), Kind::Time},
    };
    return kinds.value(type, Kind::Text);
}

// The value of an attribute text in the column's kind; an invalid QVariant when it does not
// read so.
QVariant readValue(Kind kind, const QString &text)
{
    bool ok = true;
    switch (kind) {
    case Kind::Integer: {
        // A number that does not fit a signed 64-bit integer clears `ok`, also in a column
        // declared ui8, and the value counts as unreadable.
        const qlonglong n = text.trimmed().toLongLong(&ok);
        return ok ? QVariant(n) : QVariant();
    }
    case Kind::Number: {
        // The C locale keeps the point as decimal separator whatever the user's settings are.
        const double d = QLocale::c().toDouble(text.trimmed(), &ok);
        return ok ? QVariant(d) : QVariant();
    }
    case Kind::Boolean: {
        const QString b = text.trimmed().toLower();
        if (b == QLatin1String("true") || b == QLatin1String("1"))
            return true;
        if (b == QLatin1String("false") || b == QLatin1String("0"))
            return false;
        return {};
    }
    case Kind::DateTime: {
        QDateTime dt = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case Kind::Date: {
        // Only the first ten characters are read, the length of yyyy-MM-dd, so a date followed by
        // a time still gives its date.
        const QDate d = QDate::fromString(text.trimmed().left(10), Qt::ISODate);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case Kind::Time: {
        const QTime t = QTime::fromString(text.trimmed(), Qt::ISODateWithMs);
        return t.isValid() ? QVariant(t) : QVariant();
    }
    case Kind::Text:
        break;
    }
    // Neither trimmed nor checked: blanks belong to a text, and an empty one is a valid value,
    // distinct from an attribute that is absent.
    return text;
}

// Reads one document in one pass; the column map and the problem text are not cleared between
// calls, so an instance serves a single read. Each helper starts with the parser on its element's
// start tag and, on success, leaves it at the matching end tag. The loops over
// readNextStartElement depend on that, as they would otherwise take a child for a sibling or stop
// too early.
class RecordsetReader {
public:
    explicit RecordsetReader(const QByteArray &bytes) : m_xml(bytes) {}

    bool read(ExportTable *table, QString *error)
    {
        // The caller's table is emptied and then filled directly, so after a failure it may hold
        // the columns and rows read up to that point.
        m_table = table;
        *table = ExportTable();
        if (!m_xml.readNextStartElement() || m_xml.name() != QLatin1String("xml") || !m_xml.namespaceUri().isEmpty())
            return fail(error, QStringLiteral("kök öğe 'xml' değil"));
        bool schema = false, data = false;
        while (m_xml.readNextStartElement()) {
            if (m_xml.namespaceUri() == kSchemaNs && m_xml.name() == QLatin1String("Schema")) {
                if (!readSchema())
                    return fail(error, m_problem);
                schema = true;
            } else if (m_xml.namespaceUri() == kRowsetNs && m_xml.name() == QLatin1String("data")) {
                // Rows find their columns through m_columnOf, which is empty until the schema has
                // been read.
                if (!schema)
                    return fail(error, QStringLiteral("veriden önce şema yok"));
                if (!readRows())
                    return fail(error, m_problem);
                // Set even when no row was found: an empty rs:data is a table without records, not
                // an error.
                data = true;
            } else {
                m_xml.skipCurrentElement();
            }
        }
        // The loop ends the same way at the root's end tag and at broken XML. Asking for the
        // parser's error first keeps a file cut short from being reported as one without schema or
        // data.
        if (m_xml.hasError())
            return fail(error, m_xml.errorString());
        if (!schema)
            return fail(error, QStringLiteral("şema (s:Schema) yok"));
        if (!data)
            return fail(error, QStringLiteral("veri (rs:data) yok"));
        return true;
    }

private:
    // Returns false in every case so that callers can leave with its result; `error` may be null.
    bool fail(QString *error, const QString &why)
    {
        if (error) {
            *error = why;
            if (m_xml.hasError() || m_xml.lineNumber() > 0)
                *error += QStringLiteral(" (satır %1)").arg(m_xml.lineNumber());
        }
        return false;
    }

    // Keeps the reason for read() to pass on. A parser error takes precedence over `why`, since
    // broken XML can be what made the check fail; callers that already know of one pass an empty
    // text.
    bool problem(const QString &why)
    {
        m_problem = m_xml.hasError() ? m_xml.errorString() : why;
        return false;
    }

    bool readSchema()
    {
        while (m_xml.readNextStartElement()) {
            // The element's name is not looked at: the columns of each s:ElementType go into the
            // same list, in the order they stand.
            if (m_xml.namespaceUri() == kSchemaNs && m_xml.name() == QLatin1String("ElementType")) {
                while (m_xml.readNextStartElement()) {
                    if (m_xml.namespaceUri() == kSchemaNs && m_xml.name() == QLatin1String("AttributeType")) {
                        if (!readColumn())
                            return false;
                    } else {
                        m_xml.skipCurrentElement();
                    }
                }
            } else {
                m_xml.skipCurrentElement();
            }
        }
        if (m_xml.hasError())
            return problem({});
        if (m_table->columns.isEmpty())
            return problem(QStringLiteral("şemada sütun yok"));
        return true;
    }

    bool readColumn()
    {
        // Copied before the loop below moves on, because the parser then holds the attributes of
        // the child element.
        const QXmlStreamAttributes a = m_xml.attributes();
        const QString attributeName = a.value(QStringLiteral("name")).toString();
        if (attributeName.isEmpty())
            return problem(QStringLiteral("adı olmayan sütun"));
        ExportColumn column;
        // The column gets its own name from rs:name, while rows go on using the attribute name:
        // with name='c0' and rs:name='Unit price' the column is "Unit price" and its values stand
        // under c0.
        column.name = a.hasAttribute(kRowsetNs, QStringLiteral("name")) ? a.value(kRowsetNs, QStringLiteral("name")).toString()
                                                                          : attributeName;
        column.title = column.name;
        // Type and length may stand on the s:AttributeType itself or on an s:datatype within it;
        // where both give one, the inner wins.
        QString type = a.value(kDataTypeNs, QStringLiteral("type")).toString();
        QString maxLength = a.value(kDataTypeNs, QStringLiteral("maxLength")).toString();
        while (m_xml.readNextStartElement()) {
            if (m_xml.namespaceUri() == kSchemaNs && m_xml.name() == QLatin1String("datatype")) {
                const QXmlStreamAttributes d = m_xml.attributes();
                if (d.hasAttribute(kDataTypeNs, QStringLiteral("type")))
                    type = d.value(kDataTypeNs, QStringLiteral("type")).toString();
                if (d.hasAttribute(kDataTypeNs, QStringLiteral("maxLength")))
                    maxLength = d.value(kDataTypeNs, QStringLiteral("maxLength")).toString();
            }
            // Applies to s:datatype as well: reading its attributes does not move the parser past
            // its end tag.
            m_xml.skipCurrentElement();
        }
        column.kind = kindOfDataType(type);
        if (column.kind == Kind::Text) {
            const qlonglong size = maxLength.toLongLong();
            // An absent, unreadable or non-positive length counts as no limit, and so does
            // 2147483647, the length that dataTypeElement writes for unlimited texts.
            column.size = size > 0 && size < std::numeric_limits<int>::max() ? int(size) : 0;
        }
        // A name given twice (as an attribute's name, or as another's rs:name) would be two
        // columns no writer can tell apart.
        const bool named = std::any_of(m_table->columns.cbegin(), m_table->columns.cend(),
                                       [&](const ExportColumn &c) { return c.name == column.name; });
        if (m_columnOf.contains(attributeName) || named)
            return problem(QStringLiteral("sütun iki kez tanımlı: ") + column.name);
        // The size before the append is the index the new column is about to get, so this must
        // precede the next line.
        m_columnOf.insert(attributeName, int(m_table->columns.size()));
        m_table->columns << column;
        return true;
    }

    bool readRows()
    {
        while (m_xml.readNextStartElement()) {
            if (m_xml.namespaceUri() == kRowNs && m_xml.name() == QLatin1String("row")) {
                if (!readRow())
                    return false;
            } else if (m_xml.namespaceUri() == kRowsetNs && m_xml.name() == QLatin1String("insert")) {
                // Rows grouped in rs:insert join the same list through a nested call. Other groups
                // are skipped below together with the rows in them.
                if (!readRows())
                    return false;
            } else {
                m_xml.skipCurrentElement();
            }
        }
        return m_xml.hasError() ? problem({}) : true;
    }

    bool readRow()
    {
        // Starts with invalid values, one per column, so a column whose attribute is absent stays
        // null.
        QVariantList values(m_table->columns.size());
        const int rowNumber = int(m_table->rows.size()) + 1;
        for (const QXmlStreamAttribute &a : m_xml.attributes()) {
            // Column values have no namespace; an attribute that has one is passed over instead of
            // failing as an unknown field.
            if (!a.namespaceUri().isEmpty())
                continue;
            const int c = m_columnOf.value(a.name().toString(), -1);
            if (c < 0)
                return problem(QStringLiteral("%1. kayıtta şemada olmayan alan: %2").arg(rowNumber).arg(a.name()));
            const ExportColumn &column = m_table->columns.at(c);
            const QVariant v = readValue(column.kind, a.value().toString());
            if (!v.isValid())
                return problem(QStringLiteral("%1. kayıtta %2 alanının değeri okunamadı: %3")
                                   .arg(rowNumber)
                                   .arg(column.name, a.value()));
            values[c] = v;
        }
        // Reached only when each attribute could be read, so a bad row is not added in part.
        m_table->rows << values;
        m_xml.skipCurrentElement();
        return true;
    }

    QXmlStreamReader m_xml;
    // Belongs to the caller; set by read() before any helper runs.
    ExportTable *m_table = nullptr;
    QHash<QString, int> m_columnOf;   // attribute name -> column
    QString m_problem;
};

} // namespace

// `out` is assigned only at the very end, so it keeps its former content when this returns false.
bool recordsetXml(const ExportTable &table, QByteArray *out, QString *error)
{
    QString text = QStringLiteral("<xml xmlns:s='") + kSchemaNs + QStringLiteral("'\n\txmlns:dt='") + kDataTypeNs +
                   QStringLiteral("'\n\txmlns:rs='") + kRowsetNs + QStringLiteral("'\n\txmlns:z='") + kRowNs +
                   QStringLiteral("'>\n<s:Schema id='RowsetSchema'>\n"
                                  "\t<s:ElementType name='row' content='eltOnly' rs:updatable='true'>\n");
    // A column whose name is no XML name stands as "c<n>", or "c<n>_<k>" where another
    // column is named so.
    QSet<QString> used;
    // Names usable as they are get reserved before any is made up. With the columns "Unit price"
    // and "c0", the first would otherwise take c0 and the row would carry that attribute twice; it
    // becomes c0_1.
    for (const ExportColumn &column : table.columns)
        if (isXmlName(column.name))
            used.insert(column.name);
    QStringList attributeNames;
    for (int c = 0; c < table.columns.size(); ++c) {
        const QString &name = table.columns.at(c).name;
        QString attribute = name;
        if (!isXmlName(name)) {
            attribute = QStringLiteral("c%1").arg(c);
            for (int k = 1; used.contains(attribute); ++k)
                attribute = QStringLiteral("c%1_%2").arg(c).arg(k);
            used.insert(attribute);
        }
        attributeNames << attribute;
        // Needs no escaping: the attribute name is either a checked XML name or a made-up one.
        text += QStringLiteral("\t\t<s:AttributeType name='") + attribute + QLatin1Char('\'');
        if (attribute != name) {
            text += QStringLiteral(" rs:name='");
            if (!appendAttributeValue(text, name)) {
                if (error)
                    *error = QStringLiteral("Sütun adı XML'e yazılamıyor: ") + name;
                return false;
            }
            text += QLatin1Char('\'');
        }
        // rs:number counts from 1, the made-up names from 0, so column c0 has number 1.
        text += QStringLiteral(" rs:number='%1' rs:nullable='true' rs:writeunknown='true'>\n\t\t\t").arg(c + 1) +
                dataTypeElement(table, c) + QStringLiteral("\n\t\t</s:AttributeType>\n");
    }
    text += QStringLiteral("\t\t<s:extends type='rs:rowbase'/>\n\t</s:ElementType>\n</s:Schema>\n<rs:data>\n");
    for (int r = 0; r < table.rows.size(); ++r) {
        const QVariantList &row = table.rows.at(r);
        text += QStringLiteral("\t<z:row");
        for (int c = 0; c < table.columns.size(); ++c) {
            // A row shorter than the column list yields an invalid value here, which counts as
            // null and is left out.
            const QVariant v = row.value(c);
            if (v.isNull())
                continue;
            text += QLatin1Char(' ') + attributeNames.at(c) + QStringLiteral("='");
            if (!appendAttributeValue(text, valueText(table.columns.at(c).kind, v))) {
                if (error)
                    *error = QStringLiteral("%1. kayıttaki %2 alanı XML'in taşıyamadığı bir karakter içeriyor")
                                 .arg(r + 1)
                                 .arg(table.columns.at(c).name);
                return false;
            }
            text += QLatin1Char('\'');
        }
        text += QStringLiteral("/>\n");
    }
    text += QStringLiteral("</rs:data>\n</xml>");
    *out = text.toUtf8();
    return true;
}

// The bytes are complete before writeWholeFile is called, so a table that cannot be expressed in
// XML fails without the file being touched.
bool writeRecordsetXml(const QString &path, const ExportTable &table, QString *error)
{
    QByteArray bytes;
    if (!recordsetXml(table, &bytes, error))
        return false;
    return writeWholeFile(path, bytes, error);
}

bool parseRecordsetXml(const QByteArray &bytes, ExportTable *table, QString *error)
{
    return RecordsetReader(bytes).read(table, error);
}

bool readRecordsetXml(const QString &path, ExportTable *table, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    // The reason is collected here first because the path has to go in front of it, and because
    // `error` may be null.
    QString why;
    if (parseRecordsetXml(file.readAll(), table, &why))
        return true;
    if (error)
        *error = path + QStringLiteral(": ") + why;
    return false;
}
