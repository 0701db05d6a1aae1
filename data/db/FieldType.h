#pragma once

#include <QMetaType>
#include <QString>

// The kinds a dataset field can have. The order is fixed: field-type names are reported to
// the user by their position (CheckForInvalidData), so members are only ever appended.
enum class TFieldType {
    ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD, ftDate,
    ftTime, ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic, ftFmtMemo,
    ftParadoxOle, ftDBaseOle, ftTypedBinary, ftCursor, ftFixedChar, ftWideString, ftLargeint, ftADT,
    ftArray, ftReference, ftDataSet, ftOraBlob, ftOraClob, ftVariant, ftInterface, ftIDispatch, ftGuid,
    ftTimeStamp, ftFMTBcd, ftFixedWideChar, ftWideMemo, ftOraTimeStamp, ftOraInterval, ftLongWord,
    ftShortint, ftByte, ftExtended, ftConnection, ftParams, ftStream, ftTimeStampOffset, ftObject,
    ftSingle
};

// "ftUnknown", "ftString", ... in the enumeration's order.
QString fieldTypeName(TFieldType type);

bool isTextField(TFieldType type);      // string, wide string, fixed chars (not GUID, not memo)
bool isMemoField(TFieldType type);      // memo, wide memo, formatted memo
bool isBlobField(TFieldType type);      // every blob kind, memos included
bool isIntegerField(TFieldType type);   // small, integer, word, byte, short, large, auto-increment
bool isFloatField(TFieldType type);     // float, currency, extended, single
bool isDecimalField(TFieldType type);   // a number with a fraction: the float kinds and the exact decimals (BCD)
bool isNumberField(TFieldType type);    // an integer or a decimal (never a Boolean)
// The kinds the suite's own routines count as numbers, as they always have: small, integer,
// word and large integers, Boolean, float, currency and BCD (not auto-increment, nor the kinds
// added later). A dataset gives such a field left empty 0; list designs right-align it.
bool isSuiteNumberField(TFieldType type);
// The integer kinds the suite's own routines know a key by: integer, small, word and
// auto-increment (not large integers).
bool isSuiteIntegerField(TFieldType type);
bool isDateTimeField(TFieldType type);  // date, time, date-time, time stamps

// What a column's SQL type says about the field that shows it.
struct SqlColumnType {
    TFieldType fieldType = TFieldType::ftUnknown;
    int size = 0;           // characters for text; the scale for decimals; 0 otherwise
    int precision = 0;      // digits of decimals
    QString typeName;       // lower-case base name as the catalog writes it ("nvarchar")
    bool heldAsDecimal = false;  // the value is an exact decimal (decimal, numeric)
    bool heldAsByte = false;     // the value is a single byte (tinyint)
};

// Reads a declared or catalog type text such as "NVARCHAR(50)", "decimal(18,2)",
// "nvarchar(max)", "INT IDENTITY(1,1)" or "DATETIME". `autoIncrement` makes an integer an
// auto-increment field. An empty or unknown text gives ftUnknown.
SqlColumnType parseSqlType(const QString &typeText, bool autoIncrement = false);

// The field kind of an ODBC column (SQL_* type code, column size, decimal digits).
SqlColumnType odbcColumnType(int sqlType, int columnSize, int decimalDigits, bool autoIncrement);

// The field kind for a value whose column has no declared type (an expression).
SqlColumnType valueColumnType(const QVariant &value);

// Whether a value is held as a number: an integer, a boolean (a bit column) or a
// floating-point number.
bool isNumberValue(const QVariant &value);
// Whether a value is held as a floating-point number (double or float).
bool isFloatingPointValue(const QVariant &value);

// The metatype a field of this kind carries in the program.
QMetaType::Type metaTypeOf(TFieldType type);
