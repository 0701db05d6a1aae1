/*
 * Translates between the ways a column's kind can be described: a declared type text, an ODBC type
 * code, a bare value, a field kind and the Qt metatype that carries it. parseSqlType holds the
 * main table, and odbcColumnType writes its codes as type texts and sends them through it, so both
 * sources agree on kinds and sizes. valueColumnType serves a column that has a value but no
 * declared type. The group predicates build on one another and metaTypeOf relies on several of
 * them, so adding a kind to a group can also change how its values are held.
 */
#include "db/FieldType.h"

#include <QRegularExpression>
#include <QStringList>
#include <QVariant>

#include <sql.h>
#include <sqlext.h>

namespace {

// Indexed by the enumeration's numeric value, so a name must stand at exactly the position of its
// member.
const char *const kNames[] = {
    "ftUnknown", "ftString", "ftSmallint", "ftInteger", "ftWord", "ftBoolean", "ftFloat", "ftCurrency",
    "ftBCD", "ftDate", "ftTime", "ftDateTime", "ftBytes", "ftVarBytes", "ftAutoInc", "ftBlob", "ftMemo",
    "ftGraphic", "ftFmtMemo", "ftParadoxOle", "ftDBaseOle", "ftTypedBinary", "ftCursor", "ftFixedChar",
    "ftWideString", "ftLargeint", "ftADT", "ftArray", "ftReference", "ftDataSet", "ftOraBlob", "ftOraClob",
    "ftVariant", "ftInterface", "ftIDispatch", "ftGuid", "ftTimeStamp", "ftFMTBcd", "ftFixedWideChar",
    "ftWideMemo", "ftOraTimeStamp", "ftOraInterval", "ftLongWord", "ftShortint", "ftByte", "ftExtended",
    "ftConnection", "ftParams", "ftStream", "ftTimeStampOffset", "ftObject", "ftSingle"};

// Stops the build when a member is added without its name. It compares only the counts, so two
// names swapped by mistake would still pass.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == int(TFieldType::ftSingle) + 1);

// Serves as the size of a uniqueidentifier column, whose declaration carries no length to read.
constexpr int kGuidSize = 38;

} // namespace

QString fieldTypeName(TFieldType type)
{
    // The value is checked as an int because a cast can put a number outside the enumeration into
    // it; such a number gets the name of ftUnknown instead of reading past the table.
    const int i = int(type);
    if (i < 0 || i > int(TFieldType::ftSingle))
        return QString::fromLatin1(kNames[0]);
    return QString::fromLatin1(kNames[i]);
}

bool isTextField(TFieldType t)
{
    return t == TFieldType::ftString || t == TFieldType::ftWideString || t == TFieldType::ftFixedChar ||
           t == TFieldType::ftFixedWideChar;
}

bool isMemoField(TFieldType t)
{
    // These three kinds are also in isBlobField, so code that treats memos and binary blobs
    // differently has to ask this question first.
    return t == TFieldType::ftMemo || t == TFieldType::ftWideMemo || t == TFieldType::ftFmtMemo;
}

bool isBlobField(TFieldType t)
{
    // ftBytes and ftVarBytes are left out: they are sized binary columns, not blobs, although
    // metaTypeOf carries them as byte arrays too.
    switch (t) {
    case TFieldType::ftBlob:
    case TFieldType::ftMemo:
    case TFieldType::ftGraphic:
    case TFieldType::ftFmtMemo:
    case TFieldType::ftParadoxOle:
    case TFieldType::ftDBaseOle:
    case TFieldType::ftTypedBinary:
    case TFieldType::ftOraBlob:
    case TFieldType::ftOraClob:
    case TFieldType::ftWideMemo:
        return true;
    default:
        return false;
    }
}

bool isIntegerField(TFieldType t)
{
    // ftBoolean is not here, which keeps it out of isNumberField as well. ftWord also stands for
    // tinyint columns, see parseSqlType.
    switch (t) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftAutoInc:
    case TFieldType::ftLargeint:
    case TFieldType::ftLongWord:
    case TFieldType::ftShortint:
    case TFieldType::ftByte:
        return true;
    default:
        return false;
    }
}

bool isFloatField(TFieldType t)
{
    return t == TFieldType::ftFloat || t == TFieldType::ftCurrency || t == TFieldType::ftExtended ||
           t == TFieldType::ftSingle;
}

bool isDecimalField(TFieldType t)
{
    // The exact decimals join the float kinds here, and through this group metaTypeOf carries them
    // as doubles too.
    return isFloatField(t) || t == TFieldType::ftBCD || t == TFieldType::ftFMTBcd;
}

bool isNumberField(TFieldType t)
{
    return isIntegerField(t) || isDecimalField(t);
}

bool isSuiteNumberField(TFieldType t)
{
    // Neither this group nor isNumberField contains the other: ftBoolean is only here, while
    // ftAutoInc, ftFMTBcd and ftSingle, for example, are only there. Swapping one call for the
    // other changes results.
    switch (t) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftBoolean:
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
    case TFieldType::ftLargeint:
        return true;
    default:
        return false;
    }
}

bool isSuiteIntegerField(TFieldType t)
{
    // Unlike isSuiteNumberField this takes ftAutoInc, and it leaves out ftLargeint, so a bigint
    // key does not pass.
    return t == TFieldType::ftInteger || t == TFieldType::ftSmallint || t == TFieldType::ftWord ||
           t == TFieldType::ftAutoInc;
}

bool isDateTimeField(TFieldType t)
{
    // metaTypeOf tests ftDate and ftTime before it asks this group, because the kinds that remain
    // are the ones carried as QDateTime.
    return t == TFieldType::ftDate || t == TFieldType::ftTime || t == TFieldType::ftDateTime ||
           t == TFieldType::ftTimeStamp || t == TFieldType::ftOraTimeStamp;
}

// Splits the text into a base word and up to two arguments, then picks the kind from the base word
// alone. The arguments matter only in the branches that read them: "INT IDENTITY(1,1)" gives base
// "int" and the arguments 1 and 1, which the integer branch ignores.
SqlColumnType parseSqlType(const QString &typeText, bool autoIncrement)
{
    // Compiled once and shared by later calls. The pattern has no end anchor, so text after the
    // closing parenthesis is ignored: "NVARCHAR(50) NOT NULL" still gives "NVARCHAR" and 50. The
    // first argument accepts letters so that "max" fits.
    static const QRegularExpression re(
        QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_]*(?:\\s+[A-Za-z_][A-Za-z0-9_]*)*)\\s*"
                       "(?:\\(\\s*([A-Za-z0-9]+)\\s*(?:,\\s*([0-9]+)\\s*)?\\))?"));
    SqlColumnType out;
    const auto m = re.match(typeText);
    // Blank text, or text that does not begin with a letter or underscore, leaves the result at
    // its defaults, with an empty typeName.
    if (!m.hasMatch() || m.captured(1).isEmpty())
        return out;
    // "INT IDENTITY" -> "int"; "DOUBLE PRECISION" -> "double"
    const QString base = m.captured(1).section(QLatin1Char(' '), 0, 0).toLower();
    const QString arg1 = m.captured(2).toLower();
    const bool isMax = arg1 == QLatin1String("max");
    // toInt gives 0 for an empty argument and for "max", so the branches below look at arg1 and
    // isMax before they trust n.
    const int n = arg1.toInt();
    const int scale = m.captured(3).toInt();
    out.typeName = base;

    if (base == QLatin1String("uniqueidentifier")) {
        out.fieldType = TFieldType::ftGuid;
        out.size = kGuidSize;
    } else if (base == QLatin1String("nvarchar") || base == QLatin1String("nchar")) {
        // A missing length means different things for the two types: "nvarchar" alone is taken as
        // unbounded and becomes a memo, while "nchar" alone is one character wide. "nvarchar(50)"
        // gives ftWideString with size 50.
        if (isMax || (arg1.isEmpty() && base == QLatin1String("nvarchar"))) {
            out.fieldType = TFieldType::ftWideMemo;
        } else {
            out.fieldType = base == QLatin1String("nchar") ? TFieldType::ftFixedWideChar : TFieldType::ftWideString;
            out.size = arg1.isEmpty() ? 1 : n;
        }
    } else if (base == QLatin1String("varchar") || base == QLatin1String("char") ||
               base == QLatin1String("character")) {
        // The same rule as for the wide types, with the narrow kinds: "varchar" gives ftMemo,
        // "char" gives ftFixedChar of size 1.
        if (isMax || (arg1.isEmpty() && base == QLatin1String("varchar"))) {
            out.fieldType = TFieldType::ftMemo;
        } else {
            out.fieldType = base == QLatin1String("varchar") ? TFieldType::ftString : TFieldType::ftFixedChar;
            out.size = arg1.isEmpty() ? 1 : n;
        }
    } else if (base == QLatin1String("text") || base == QLatin1String("clob")) {
        // SQLite's TEXT, the catalog's text; "Text (10)" is a sized text on a Jet file.
        if (!arg1.isEmpty() && !isMax) {
            out.fieldType = TFieldType::ftWideString;
            out.size = n;
        } else {
            out.fieldType = TFieldType::ftMemo;
        }
    } else if (base == QLatin1String("ntext")) {
        out.fieldType = TFieldType::ftWideMemo;
    } else if (base == QLatin1String("xml")) {
        out.fieldType = TFieldType::ftWideMemo;
    } else if (base == QLatin1String("bit") || base == QLatin1String("boolean") || base == QLatin1String("bool")) {
        out.fieldType = TFieldType::ftBoolean;
    } else if (base == QLatin1String("tinyint")) {
        // ftWord is wider than the single byte a tinyint holds, so heldAsByte keeps the difference
        // for callers that need it.
        out.fieldType = TFieldType::ftWord;
        out.heldAsByte = true;
    } else if (base == QLatin1String("smallint")) {
        out.fieldType = TFieldType::ftSmallint;
    } else if (base == QLatin1String("int") || base == QLatin1String("integer") ||
               base == QLatin1String("mediumint") || base == QLatin1String("counter")) {
        // The word IDENTITY in the text has no effect, since only the first word is kept. An
        // auto-increment comes from the caller's flag or from the type "counter", which needs no
        // flag.
        out.fieldType = autoIncrement || base == QLatin1String("counter") ? TFieldType::ftAutoInc
                                                                           : TFieldType::ftInteger;
    } else if (base == QLatin1String("bigint")) {
        out.fieldType = autoIncrement ? TFieldType::ftAutoInc : TFieldType::ftLargeint;
    } else if (base == QLatin1String("float") || base == QLatin1String("real") ||
               base == QLatin1String("double")) {
        out.fieldType = TFieldType::ftFloat;
    } else if (base == QLatin1String("money") || base == QLatin1String("smallmoney")) {
        out.fieldType = TFieldType::ftCurrency;
    } else if (base == QLatin1String("decimal") || base == QLatin1String("numeric")) {
        out.fieldType = TFieldType::ftBCD;
        // Precision and scale go to separate members, the scale into size: "decimal(10,2)" gives
        // precision 10 and size 2, plain "decimal" gives 18 and 0.
        out.precision = arg1.isEmpty() ? 18 : n;
        out.size = scale;
        out.heldAsDecimal = true;
    } else if (base == QLatin1String("datetime") || base == QLatin1String("smalldatetime") ||
               base == QLatin1String("datetime2") || base == QLatin1String("timestamp") ||
               base == QLatin1String("datetimeoffset")) {
        out.fieldType = TFieldType::ftDateTime;
    } else if (base == QLatin1String("date")) {
        out.fieldType = TFieldType::ftDate;
    } else if (base == QLatin1String("time")) {
        out.fieldType = TFieldType::ftTime;
    } else if (base == QLatin1String("image")) {
        out.fieldType = TFieldType::ftBlob;
    } else if (base == QLatin1String("varbinary") || base == QLatin1String("binary") ||
               base == QLatin1String("blob")) {
        // A missing length means a blob for "binary" too, unlike "char" and "nchar", which fall
        // back to a length of one.
        if (isMax || arg1.isEmpty()) {
            out.fieldType = TFieldType::ftBlob;
        } else {
            out.fieldType = base == QLatin1String("binary") ? TFieldType::ftBytes : TFieldType::ftVarBytes;
            out.size = n;
        }
    } else if (base == QLatin1String("sql_variant")) {
        out.fieldType = TFieldType::ftVariant;
    }
    // A base word that no branch knows still leaves its typeName filled in, with fieldType at
    // ftUnknown, so a caller can tell it from blank text.
    return out;
}

SqlColumnType odbcColumnType(int sqlType, int columnSize, int decimalDigits, bool autoIncrement)
{
    // Long types arrive with a size of 0 or of about 2^30 (the MAX types).
    const bool unbounded = columnSize <= 0 || columnSize >= (1 << 30) - 1;
    // Each known code is turned into a type text and parsed, so a change to the table in
    // parseSqlType reaches ODBC columns as well. The variable-length codes use the "max" form when
    // the size is unbounded; otherwise a huge number would become the field's size.
    switch (sqlType) {
    case SQL_GUID:
        return parseSqlType(QStringLiteral("uniqueidentifier"));
    case SQL_WCHAR:
        return parseSqlType(QStringLiteral("nchar(%1)").arg(columnSize));
    case SQL_WVARCHAR:
        return parseSqlType(unbounded ? QStringLiteral("nvarchar(max)") : QStringLiteral("nvarchar(%1)").arg(columnSize));
    case SQL_WLONGVARCHAR:
        return parseSqlType(QStringLiteral("ntext"));
    case SQL_CHAR:
        return parseSqlType(QStringLiteral("char(%1)").arg(columnSize));
    case SQL_VARCHAR:
        return parseSqlType(unbounded ? QStringLiteral("varchar(max)") : QStringLiteral("varchar(%1)").arg(columnSize));
    case SQL_LONGVARCHAR:
        return parseSqlType(QStringLiteral("text"));
    case SQL_BIT:
        return parseSqlType(QStringLiteral("bit"));
    case SQL_TINYINT:
        return parseSqlType(QStringLiteral("tinyint"));
    case SQL_SMALLINT:
        return parseSqlType(QStringLiteral("smallint"));
    case SQL_INTEGER:
        // The auto-increment flag is passed on only here and for SQL_BIGINT; for the other codes
        // it has no effect.
        return parseSqlType(QStringLiteral("int"), autoIncrement);
    case SQL_BIGINT:
        return parseSqlType(QStringLiteral("bigint"), autoIncrement);
    // The three codes share one text, so typeName reads "float" for a real column as well.
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return parseSqlType(QStringLiteral("float"));
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        // A column size of 18 with 2 decimal digits becomes "decimal(18,2)", which parses back to
        // precision 18 and size 2.
        return parseSqlType(QStringLiteral("decimal(%1,%2)").arg(columnSize).arg(decimalDigits));
    // ODBC 2 and ODBC 3 number the date and time types differently, so both codes are accepted
    // here and in the two cases that follow.
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP:
        return parseSqlType(QStringLiteral("datetime"));
    case SQL_TYPE_DATE:
    case SQL_DATE:
        return parseSqlType(QStringLiteral("date"));
    case SQL_TYPE_TIME:
    case SQL_TIME:
        return parseSqlType(QStringLiteral("time"));
    case SQL_BINARY:
        return parseSqlType(QStringLiteral("binary(%1)").arg(columnSize));
    case SQL_VARBINARY:
        return parseSqlType(unbounded ? QStringLiteral("varbinary(max)") : QStringLiteral("varbinary(%1)").arg(columnSize));
    case SQL_LONGVARBINARY:
        return parseSqlType(QStringLiteral("image"));
    default:
        // An unlisted code gives ftUnknown with an empty typeName.
        return {};
    }
}

bool isNumberValue(const QVariant &value)
{
    // Judges the type the value is held in, not its content: the text "12" is not a number here.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return true;
    default:
        return isFloatingPointValue(value);
    }
}

bool isFloatingPointValue(const QVariant &value)
{
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

// Chooses the kind from the value's held type. Only whole 64-bit numbers are also judged by their
// size.
SqlColumnType valueColumnType(const QVariant &value)
{
    SqlColumnType out;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
        out.fieldType = TFieldType::ftInteger;
        out.typeName = QStringLiteral("int");
        break;
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        const qlonglong v = value.toLongLong();
        // A 64-bit value that fits an int is reported as one: 2147483647 gives ftInteger,
        // 2147483648 gives ftLargeint. The answer therefore depends on the particular value, not
        // just on its type.
        const bool small = v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
        out.fieldType = small ? TFieldType::ftInteger : TFieldType::ftLargeint;
        out.typeName = small ? QStringLiteral("int") : QStringLiteral("bigint");
        break;
    }
    case QMetaType::Double:
        out.fieldType = TFieldType::ftFloat;
        out.typeName = QStringLiteral("float");
        break;
    case QMetaType::QByteArray:
        out.fieldType = TFieldType::ftBlob;
        out.typeName = QStringLiteral("varbinary");
        break;
    case QMetaType::Bool:
        out.fieldType = TFieldType::ftBoolean;
        out.typeName = QStringLiteral("bit");
        break;
    case QMetaType::QDateTime:
        out.fieldType = TFieldType::ftDateTime;
        out.typeName = QStringLiteral("datetime");
        break;
    // An invalid QVariant has no type of its own and lands here too, so it gives the text kind.
    default:
        // An expression's text: a text column as wide as SQL Server's widest sized one.
        out.fieldType = TFieldType::ftWideString;
        out.typeName = QStringLiteral("nvarchar");
        out.size = 4000;
        break;
    }
    return out;
}

// The order of the tests matters, because the special kinds are also members of the groups tested
// after them.
QMetaType::Type metaTypeOf(TFieldType t)
{
    if (t == TFieldType::ftBoolean)
        return QMetaType::Bool;
    // Must come before isIntegerField, which holds both kinds and would give them a 32-bit int.
    if (t == TFieldType::ftLargeint || t == TFieldType::ftLongWord)
        return QMetaType::LongLong;
    if (isIntegerField(t))
        return QMetaType::Int;
    if (isDecimalField(t))
        return QMetaType::Double;
    if (t == TFieldType::ftDate)
        return QMetaType::QDate;
    if (t == TFieldType::ftTime)
        return QMetaType::QTime;
    if (isDateTimeField(t))
        return QMetaType::QDateTime;
    if (t == TFieldType::ftBlob || t == TFieldType::ftGraphic || t == TFieldType::ftBytes ||
        t == TFieldType::ftVarBytes || t == TFieldType::ftTypedBinary)
        return QMetaType::QByteArray;
    // Sized texts, memos, GUIDs and ftUnknown are among the kinds that end here and are carried as
    // text.
    return QMetaType::QString;
}
