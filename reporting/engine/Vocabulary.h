#pragma once

#include <QString>
#include <QVariant>

#include <QtGlobal>

#include <vector>

// The stored form's vocabulary: which element names stand for which kinds of design object,
// and which attribute names for which properties, with the form of their values. It is
// one table of data (Vocabulary.cpp); the reader and the writer know no name of their own.
// A kind or a property may have several rows: every name is read, the first is written.

namespace report {

enum class Kind : quint8 {
    Unknown,  // an element the vocabulary does not know: kept as it was read
    Report,
    DataSet,  // a dataset the design uses, by its user name
    Variable,
    Style,
    DataPage, ReportPage, DotMatrixPage,
    ReportTitle, PageHeader, ColumnHeader, MasterData, DetailData, Footer, GroupHeader, GroupFooter,
    ReportSummary, PageFooter,
    Text, DotMatrixText, Picture, Line, Shape, CheckBox, Query,
    Chart, BarCode, RichText, CrossTable, OleObject, Gradient,
    Count
};

enum class KindGroup { Unknown, Report, DataSet, Variable, Style, Page, Band, Object };

enum class Prop : quint8 {
    Name, Left, Top, Width, Height, Visible,
    Description, Script, PreviewButtons,
    Value,
    PaperSize, PaperWidth, PaperHeight, Orientation, LeftMargin, RightMargin, TopMargin, BottomMargin,
    Stretch, PrintOnFirstPage, StartNewPage, DataSet, Condition,
    Text, FontName, FontSize, FontStyle, FontColor, Fill, FrameLines, FrameWidth, FrameColor,
    HAlign, VAlign, Align, WordWrap, AutoWidth, StretchMode,
    FormatKind, FormatText, DecimalSeparator, ThousandSeparator, HideZeros, StyleName,
    HighlightActive, HighlightCondition, HighlightFontName, HighlightFontSize, HighlightFontStyle,
    HighlightFontColor, HighlightFill,
    Picture, KeepAspectRatio, Center, Stretched,
    Diagonal, ShapeKind,
    Checked, CheckExpression, CheckStyle, CheckColor,
    UserName, Sql, Master, MasterFields, Fields,
    ReprintOnNewPage,
    CharactersPerInch, LinesPerInch,
    Count
};

// How a value is written in an attribute.
enum class ValueForm {
    Text,         // as it is
    Integer,      // decimal digits
    Number,       // decimal with '.'
    Boolean,      // True / False
    Color,        // #rrggbb, a colour name, or none
    Enumeration,  // one name of the property's name list
    FlagSet,      // names of the property's name list joined by ','
    Bytes         // base64
};

struct KindInfo {
    Kind kind;
    const char *element;   // the element name
    const char *nameBase;  // new objects are named this followed by a number ("MasterData1")
    KindGroup group;
    bool drawn;            // the engine draws objects of this kind
};

struct EnumName {
    int value;
    const char *name;
};

struct PropertyInfo {
    Prop prop;
    const char *attribute;
    ValueForm form;
    const EnumName *names;  // for enumerations and flag sets; ends with a null name
    const char *defaultText; // the default, in stored form
    quint64 kinds;          // bit (1 << Kind) for each kind that has the property
};

namespace vocabulary {

// The first row of the kind (its written element name).
const KindInfo &kindInfo(Kind kind);
// The kind an element name stands for; Unknown when the table has no row for it.
Kind kindOfElement(const QString &element);
// The property an attribute name of an element of this kind stands for, or null.
const PropertyInfo *propertyOfAttribute(Kind kind, const QString &attribute);
// The first row of the property (its written attribute name).
const PropertyInfo &propertyInfo(Prop prop);
// The written row of every property of the kind, in table order.
const std::vector<const PropertyInfo *> &propertiesOf(Kind kind);
const QVariant &defaultValue(Prop prop);

// Reads an attribute's text; false when it is not in the property's form.
bool parseValue(const PropertyInfo &info, const QString &text, QVariant *out);
QString formatValue(const PropertyInfo &info, const QVariant &value);

} // namespace vocabulary
} // namespace report
