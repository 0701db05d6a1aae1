/*
 * These tests call the type and value helpers directly and need no database. Declared type texts
 * and ODBC type codes are turned into field kinds, rows are packed into bytes and read back, and
 * stored values are converted, shown as text and compared. The datasets depend on these rules
 * agreeing with each other: a value that changed its kind on the way could look like an edit, or
 * hide one.
 */
#include "db/DataSet.h"
#include "db/FieldType.h"
#include "db/PackedRow.h"
#include "db/RowWriter.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

// The size means different things by kind: the length for texts, the scale for decimals, and 0
// where the declaration gives nothing usable. Letter case and a blank before the bracket make no
// difference.
TEST(FieldType, DeclaredTypesGiveKindSizeAndHowValuesAreHeld)
{
    struct Case {
        const char *text;
        TFieldType type;
        int size;
        bool decimal;
        bool byte;
    };
    const QList<Case> cases{
        {"VARCHAR(30)", TFieldType::ftString, 30, false, false},
        {"nvarchar(50)", TFieldType::ftWideString, 50, false, false},
        {"NVarChar (10)", TFieldType::ftWideString, 10, false, false},
        {"nvarchar(max)", TFieldType::ftWideMemo, 0, false, false},
        {"NVARCHAR", TFieldType::ftWideMemo, 0, false, false},
        {"TEXT", TFieldType::ftMemo, 0, false, false},
        {"ntext", TFieldType::ftWideMemo, 0, false, false},
        {"char(3)", TFieldType::ftFixedChar, 3, false, false},
        {"uniqueidentifier", TFieldType::ftGuid, 38, false, false},
        {"TINYINT", TFieldType::ftWord, 0, false, true},
        {"SMALLINT", TFieldType::ftSmallint, 0, false, false},
        {"INT", TFieldType::ftInteger, 0, false, false},
        {"INT IDENTITY(1,1)", TFieldType::ftInteger, 0, false, false},
        {"BIGINT", TFieldType::ftLargeint, 0, false, false},
        {"decimal(18,2)", TFieldType::ftBCD, 2, true, false},
        {"NUMERIC(10)", TFieldType::ftBCD, 0, true, false},
        {"money", TFieldType::ftCurrency, 0, false, false},
        {"FLOAT", TFieldType::ftFloat, 0, false, false},
        {"double precision", TFieldType::ftFloat, 0, false, false},
        {"BIT", TFieldType::ftBoolean, 0, false, false},
        {"DATETIME", TFieldType::ftDateTime, 0, false, false},
        {"date", TFieldType::ftDate, 0, false, false},
        {"IMAGE", TFieldType::ftBlob, 0, false, false},
        {"", TFieldType::ftUnknown, 0, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const SqlColumnType t = parseSqlType(QString::fromLatin1(c.text));
        EXPECT_EQ(t.fieldType, c.type);
        EXPECT_EQ(t.size, c.size);
        EXPECT_EQ(t.heldAsDecimal, c.decimal);
        EXPECT_EQ(t.heldAsByte, c.byte);
    }
    EXPECT_EQ(parseSqlType(QStringLiteral("INTEGER"), true).fieldType, TFieldType::ftAutoInc);
    // The ODBC route must give the same kinds as the text route. A length of 0 is how the driver
    // reports nvarchar(max), hence the memo.
    EXPECT_EQ(odbcColumnType(SQL_WVARCHAR, 40, 0, false).fieldType, TFieldType::ftWideString);
    EXPECT_EQ(odbcColumnType(SQL_WVARCHAR, 0, 0, false).fieldType, TFieldType::ftWideMemo) << "nvarchar(max)";
    EXPECT_EQ(odbcColumnType(SQL_INTEGER, 10, 0, true).fieldType, TFieldType::ftAutoInc);
    EXPECT_EQ(odbcColumnType(SQL_DECIMAL, 18, 4, false).size, 4) << "a decimal's size is its scale";
    EXPECT_EQ(odbcColumnType(SQL_TINYINT, 3, 0, false).heldAsByte, true);
}

// Names are checked at both ends and in between, and the number of ftSingle is pinned. An
// enumerator added or dropped before it would shift its number.
TEST(FieldType, NamesFollowTheEnumerationOrder)
{
    EXPECT_EQ(fieldTypeName(TFieldType::ftUnknown), QStringLiteral("ftUnknown"));
    EXPECT_EQ(fieldTypeName(TFieldType::ftString), QStringLiteral("ftString"));
    EXPECT_EQ(fieldTypeName(TFieldType::ftWideString), QStringLiteral("ftWideString"));
    EXPECT_EQ(fieldTypeName(TFieldType::ftSingle), QStringLiteral("ftSingle"));
    EXPECT_EQ(int(TFieldType::ftSingle), 51);
}

TEST(PackedRow, EveryValueKindRoundTrips)
{
    // The samples are picked to expose lossy packing: 1 shifted by 40 does not fit in 32 bits, the
    // byte array starts with a zero byte and so needs its explicit length, and the date-time has
    // milliseconds.
    const QVariantList values{QVariant(), 42, qlonglong(1) << 40, 2.5, QStringLiteral("İĞÜŞÖÇ ığüşöç"), QString(),
                              QByteArray("\0\1\2", 3), true,
                              QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 123)), QDate(1999, 1, 1),
                              QTime(12, 34, 56)};
    const QByteArray packed = PackedRow::pack(values);
    const QVariantList back = PackedRow::unpack(packed, int(values.size()));
    for (int i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back[i].isNull(), values[i].isNull());
        // Nulls are compared only as nulls, since the type of an empty variant need not survive
        // the packing.
        if (!values[i].isNull()) {
            EXPECT_EQ(back[i], values[i]);
        }
        // valueAt picks one column out of the packed bytes without unpacking the row, so it has to
        // agree with unpack on where each value starts.
        EXPECT_EQ(PackedRow::valueAt(packed, i).isNull(), values[i].isNull());
    }
    EXPECT_TRUE(PackedRow::valueAt(packed, 99).isNull()) << "past the end is NULL";
}

TEST(FieldValue, StoredTextsBecomeTheFieldsKind)
{
    FieldDef dt;
    dt.dataType = TFieldType::ftDateTime;
    EXPECT_EQ(fieldValue(dt, QStringLiteral("2024-03-05 14:07:09.000")).toDateTime(),
              QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    EXPECT_EQ(fieldValueText(dt, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))), QStringLiteral("05.03.2024 14:07:09"));
    EXPECT_EQ(fieldValueText(dt, QDateTime(QDate(2024, 3, 5), QTime(0, 0))), QStringLiteral("05.03.2024"))
        << "midnight shows the date only";
    FieldDef b;
    b.dataType = TFieldType::ftBoolean;
    EXPECT_EQ(fieldValue(b, qlonglong(1)), QVariant(true));
    EXPECT_EQ(fieldValueText(b, false), QStringLiteral("False"));
    FieldDef i;
    i.dataType = TFieldType::ftInteger;
    EXPECT_EQ(fieldValue(i, QStringLiteral("12")).typeId(), QMetaType::Int);
    // Text that is no number passes through unchanged instead of becoming 0, so nothing is lost
    // without notice.
    EXPECT_EQ(fieldValue(i, QStringLiteral("abc")), QVariant(QStringLiteral("abc"))) << "kept when it does not convert";
    FieldDef f;
    f.dataType = TFieldType::ftFloat;
    EXPECT_EQ(fieldValue(f, QStringLiteral("1,5")).toDouble(), 1.5) << "the program's decimal comma";
}

// The comparison goes by value across types, but must not get there by converting both sides to
// integers: 2.25 and 2.375 would both become 2 and a real change would be missed.
TEST(FieldValue, ValuesCompareByWhatTheyHold)
{
    struct Case {
        const char *fault;
        QVariant a;
        QVariant b;
        bool same;
    };
    const QList<Case> cases{
        {"null equals only null", QVariant(), QVariant(QStringLiteral("")), false},
        {"integer kinds compare by value", QVariant(qlonglong(5)), QVariant(5), true},
        {"a bit equals its number", QVariant(true), QVariant(qlonglong(1)), true},
        {"a whole double equals the integer", QVariant(3.0), QVariant(qlonglong(3)), true},
        {"a fraction is not dropped against an integer", QVariant(2.5), QVariant(qlonglong(2)), false},
        {"floats differing in the fraction differ", QVariant(2.25f), QVariant(2.375f), false},
        {"a float's fraction is not dropped against an integer", QVariant(2.25f), QVariant(qlonglong(2)), false},
        {"a float equals the same double", QVariant(2.5f), QVariant(2.5), true},
        {"texts compare exactly", QVariant(QStringLiteral("a")), QVariant(QStringLiteral("A")), false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(sameFieldValue(c.a, c.b), c.same) << c.fault;
        // The arguments are swapped as well, because a conversion chosen from the type of the
        // first one could give a different answer for the same pair.
        EXPECT_EQ(sameFieldValue(c.b, c.a), c.same) << c.fault << " (other way round)";
    }
}
