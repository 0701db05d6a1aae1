#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <stdexcept>

// A page of a table as the migration procedure hands it to the web edition: the rows as
// element-centred XML, one root-less <TBL> element per row, one child per column named
// after it, NULL columns left out; then the XML's UTF-16LE bytes as upper-case hex.
// SQL Server writes this with FOR XML AUTO, ELEMENTS; the SQLite stand-in writes the same
// text through this serializer, formatting each value as SQL Server's XML output does,
// except that a float has the fewest digits that read back as the same double (SQL Server
// writes 16 significant digits, which do not always):
//
//   declared type                          value written as               example
//   INT, INTEGER, BIGINT, SMALLINT, TINYINT decimal digits                 -42
//   BIT                                    0 or 1                         1
//   DECIMAL(p,s), NUMERIC(p,s)             fixed, s decimals (s=0 bare)   12.50
//   MONEY, SMALLMONEY                      fixed, 4 decimals              12.5000
//   FLOAT, DOUBLE, REAL                    d[.ddd]e+xxx, shortest         1.25e+001
//   DATETIME, DATETIME2, SMALLDATETIME     yyyy-mm-ddThh:mi:ss[.mmm]      2024-01-05T10:20:30.120
//   DATE                                   yyyy-mm-dd                     2024-01-05
//   TIME                                   hh:mi:ss[.mmm]                 10:20:30
//   UNIQUEIDENTIFIER                       upper case, no braces          6F9619FF-8B86-D011-B42D-00C04FC964FF
//   CHAR(n), NCHAR(n)                      text padded with blanks to n   AB⎵⎵
//   BINARY, VARBINARY, IMAGE, BLOB         base64                         AQID
//   anything else (VARCHAR, NVARCHAR, TEXT) text, & < > and CR entitized  a &amp; b&#x0D;
//
// A column without a declared type is written by what it holds (integer, float or text); a
// float in a text column has its shortest plain form (12.5). Milliseconds of a time are left
// out when they are zero. A text is written as it is: a leading U+FEFF is a character of
// the value, never a byte-order mark. A text holding a control
// character other than tab, line feed and carriage return cannot be written as XML:
// SQL Server refuses the page, and so does the serializer.

class PageXmlError : public std::runtime_error {
public:
    explicit PageXmlError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

struct PageColumn {
    QString name;
    QString declaredType;
    friend bool operator==(const PageColumn &, const PageColumn &) = default;
};

// How a column's values are written, read once from its declared type.
struct PageValueFormat {
    enum class Kind { ByValue, Integer, Bit, Decimal, Money, Float, Real, DateTime, SmallDateTime, Date, Time, Guid,
                      FixedText, Binary, Text };
    Kind kind = Kind::ByValue;
    int size = 0;  // the scale of a decimal, the length of a fixed text
    // A float as SQL Server's own page carries it: 16 significant digits (a REAL 8), so
    // that the check asks about a key of a page SQL Server wrote in that page's text.
    bool serverFloats = false;
};
PageValueFormat pageValueFormat(const QString &declaredType);

// The XML text of one value (NULL is never passed). Throws PageXmlError.
QString formatXmlValue(const QVariant &value, const QString &declaredType, const QString &columnName);
// The same, appended to `out`.
void appendXmlValue(QString &out, const QVariant &value, const PageValueFormat &format, const QString &columnName);

// A value as a reader of the page's XML gets it back: the text of formatXmlValue with its
// entities decoded. A value the page cannot hold comes back as its plain text.
QString pageValueText(const QVariant &value, const PageValueFormat &format);

// The key of a page's last row, read from the page's HEXBIN digits: the text of its element
// named after `keyColumn` (regardless of case), entities decoded; nothing for a page without
// rows or a last row without that element.
std::optional<QString> lastPageKey(QByteArrayView hexDigits, const QString &keyColumn);

// The element name SQL Server gives a column: characters that may not stand in an XML
// name become _xHHHH_.
QString xmlElementName(const QString &columnName);

// A value as SQLite hands it over: NULL, a whole number, a float, UTF-8 text or bytes
// (seen where SQLite keeps them, not copied).
struct PageCell {
    enum class Type { Null, Integer, Float, Text, Blob };
    Type type = Type::Null;
    qint64 integer = 0;
    double real = 0;
    QByteArrayView bytes;

    // The value as Qt's SQLite driver gives it (a qlonglong, a double, a QString or bytes).
    QVariant toVariant() const;
};

// Builds the XML of a page row by row.
class PageXmlWriter {
public:
    explicit PageXmlWriter(const QList<PageColumn> &columns);
    // Adds one <TBL> element; `values` in column order. Throws PageXmlError.
    void addRow(const QVariantList &values);
    int rowCount() const { return m_rows; }
    const QString &xml() const { return m_xml; }

private:
    QList<PageColumn> m_columns;
    QList<PageValueFormat> m_formats;
    QStringList m_open;
    QStringList m_close;
    QString m_xml;
    int m_rows = 0;
};

// Writes a page's rows from SQLite's own values straight as the HEXBIN digits of their
// XML, appended to `digits`: the same digits as toHexBin of PageXmlWriter's XML of the
// same values, without the XML text or a QVariant in between.
class PageHexWriter {
public:
    PageHexWriter(const QList<PageColumn> &columns, QByteArray &digits);
    // Adds one <TBL> element; one cell per column. Throws PageXmlError.
    void addRow(const PageCell *cells);
    int rowCount() const { return m_rows; }

private:
    struct Column {
        QString name;
        PageValueFormat format;
        QByteArray open;   // the digits of the element's tags
        QByteArray close;
    };
    static QByteArray hexOf(const QString &text);

    QList<Column> m_columns;
    QByteArray &m_digits;
    int m_rows = 0;
};

// The UTF-16LE bytes of the text as upper-case hex, two digits a byte, no prefix.
QString toHexBin(const QString &xml);
// The reverse; an empty text for malformed hex (odd length or a non-hex digit).
QString fromHexBin(const QString &hex);
