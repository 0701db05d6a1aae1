/*
 * Turns the element and attribute names of a stored report design into kinds, properties and typed
 * values, and back into text. Two constant tables hold the rows, and the first call that needs a
 * lookup builds one shared index from them, which is only read afterwards. A reader goes from an
 * element name to a kind, from kind and attribute name to a property row, and hands that row to
 * parseValue. A writer walks the rows of a kind and hands each to formatValue. The rows given out
 * are pointers or references into static data, so callers never free them.
 */
#include "engine/Vocabulary.h"

#include "engine/ReportTypes.h"

#include <QColor>
#include <QHash>
#include <QStringList>

#include <array>

namespace report {
namespace {

// One bit per kind in a 64-bit mask, so Kind can hold at most 64 enumerators, Unknown included.
// The cast to quint64 comes before the shift because a shift of a plain int would overflow for
// kinds numbered 31 and up.
constexpr quint64 bit(Kind k) { return quint64(1) << int(k); }

// DataPage is left out, so it has no paper, margin or Visible property; Name is the one property
// it gets.
constexpr quint64 kPages = bit(Kind::ReportPage) | bit(Kind::DotMatrixPage);
constexpr quint64 kBands = bit(Kind::ReportTitle) | bit(Kind::PageHeader) | bit(Kind::ColumnHeader) |
    bit(Kind::MasterData) | bit(Kind::DetailData) | bit(Kind::Footer) | bit(Kind::GroupHeader) |
    bit(Kind::GroupFooter) | bit(Kind::ReportSummary) | bit(Kind::PageFooter);
constexpr quint64 kTexts = bit(Kind::Text) | bit(Kind::DotMatrixText);
// These are the same kinds that kKinds puts in KindGroup::Object, but nothing ties the two
// together: a new object kind needs its bit here as well as its row there, or it has no position,
// size, Visible or Align.
constexpr quint64 kObjects = kTexts | bit(Kind::Picture) | bit(Kind::Line) | bit(Kind::Shape) |
    bit(Kind::CheckBox) | bit(Kind::Query) | bit(Kind::Chart) | bit(Kind::BarCode) | bit(Kind::RichText) |
    bit(Kind::CrossTable) | bit(Kind::OleObject) | bit(Kind::Gradient);
// Sets the bits above the last kind too. That does no harm, as the index tests only bits below
// Kind::Count. Unknown is taken out, so no attribute name resolves for an unknown element.
constexpr quint64 kAll = ~quint64(0) & ~bit(Kind::Unknown);
constexpr quint64 kFonts = kTexts | bit(Kind::Style);
constexpr quint64 kFilled = kTexts | bit(Kind::Picture) | bit(Kind::CheckBox) | bit(Kind::Shape) | bit(Kind::Style);
// Shape is in kFilled but not here: lines and shapes take a frame width and colour through
// kOutlined, yet have no Frame.Lines set of sides.
constexpr quint64 kFramed = kTexts | bit(Kind::Picture) | bit(Kind::CheckBox) | bit(Kind::Style);
constexpr quint64 kOutlined = kFramed | bit(Kind::Line) | bit(Kind::Shape);

// Kinds. The names are the engine's own. Rows for the names that the suite's other
// programs write go above the engine's row of the same kind: every row's name is read,
// the first one is written, so new objects take the names those programs use.
const KindInfo kKinds[] = {
    {Kind::Report, "Report", "Report", KindGroup::Report, false},
    {Kind::DataSet, "DataSet", "DataSet", KindGroup::DataSet, false},
    {Kind::Variable, "Variable", "Variable", KindGroup::Variable, false},
    {Kind::Style, "Style", "Style", KindGroup::Style, false},
    {Kind::DataPage, "DataPage", "Data", KindGroup::Page, false},
    {Kind::ReportPage, "Page", "Page", KindGroup::Page, false},
    {Kind::DotMatrixPage, "DotMatrixPage", "Page", KindGroup::Page, false},
    {Kind::ReportTitle, "ReportTitle", "ReportTitle", KindGroup::Band, false},
    {Kind::PageHeader, "PageHeader", "PageHeader", KindGroup::Band, false},
    {Kind::ColumnHeader, "ColumnHeader", "Header", KindGroup::Band, false},
    {Kind::MasterData, "MasterData", "MasterData", KindGroup::Band, false},
    {Kind::DetailData, "DetailData", "DetailData", KindGroup::Band, false},
    {Kind::Footer, "Footer", "Footer", KindGroup::Band, false},
    {Kind::GroupHeader, "GroupHeader", "GroupHeader", KindGroup::Band, false},
    {Kind::GroupFooter, "GroupFooter", "GroupFooter", KindGroup::Band, false},
    {Kind::ReportSummary, "ReportSummary", "ReportSummary", KindGroup::Band, false},
    {Kind::PageFooter, "PageFooter", "PageFooter", KindGroup::Band, false},
    {Kind::Text, "Text", "Memo", KindGroup::Object, true},
    {Kind::DotMatrixText, "DotMatrixText", "Memo", KindGroup::Object, true},
    {Kind::Picture, "Picture", "Picture", KindGroup::Object, true},
    {Kind::Line, "Line", "Line", KindGroup::Object, true},
    {Kind::Shape, "Shape", "Shape", KindGroup::Object, true},
    {Kind::CheckBox, "CheckBox", "CheckBox", KindGroup::Object, true},
    {Kind::Query, "Query", "Query", KindGroup::Object, false},
    {Kind::Chart, "Chart", "Chart", KindGroup::Object, false},
    {Kind::BarCode, "BarCode", "BarCode", KindGroup::Object, false},
    {Kind::RichText, "RichText", "Rich", KindGroup::Object, false},
    {Kind::CrossTable, "CrossTable", "Cross", KindGroup::Object, false},
    {Kind::OleObject, "OleObject", "OLE", KindGroup::Object, false},
    {Kind::Gradient, "Gradient", "Gradient", KindGroup::Object, false},
};

// The loops over these name lists stop at the null name, not at the value, since 0 can be a real
// value ("Text" in kFormatKinds). A list without that last row would be read past its end.
const EnumName kOrientations[] = {{int(Orientation::Portrait), "Portrait"}, {int(Orientation::Landscape), "Landscape"}, {0, nullptr}};
const EnumName kHAligns[] = {{int(HAlign::Left), "Left"}, {int(HAlign::Right), "Right"}, {int(HAlign::Center), "Center"},
                             {int(HAlign::Justify), "Justify"}, {0, nullptr}};
const EnumName kVAligns[] = {{int(VAlign::Top), "Top"}, {int(VAlign::Center), "Center"}, {int(VAlign::Bottom), "Bottom"}, {0, nullptr}};
const EnumName kBandAligns[] = {{int(BandAlign::None), "None"}, {int(BandAlign::Left), "Left"}, {int(BandAlign::Right), "Right"},
                                {int(BandAlign::Center), "Center"}, {int(BandAlign::Width), "Width"},
                                {int(BandAlign::Client), "Client"}, {int(BandAlign::Bottom), "Bottom"}, {0, nullptr}};
const EnumName kStretchModes[] = {{int(StretchMode::None), "None"}, {int(StretchMode::Stretch), "Stretch"},
                                  {int(StretchMode::MaxHeight), "MaxHeight"}, {0, nullptr}};
// A parsed Format.Kind is the plain number given here: "Numeric" becomes the int 1.
const EnumName kFormatKinds[] = {{0, "Text"}, {1, "Numeric"}, {2, "DateTime"}, {0, nullptr}};
const EnumName kShapeKinds[] = {{int(ShapeKind::Rectangle), "Rectangle"}, {int(ShapeKind::RoundRectangle), "RoundRectangle"},
                                {int(ShapeKind::Ellipse), "Ellipse"}, {int(ShapeKind::Triangle), "Triangle"},
                                {int(ShapeKind::Diamond), "Diamond"}, {int(ShapeKind::Diagonal1), "Diagonal1"},
                                {int(ShapeKind::Diagonal2), "Diagonal2"}, {0, nullptr}};
const EnumName kCheckStyles[] = {{int(CheckStyle::Cross), "Cross"}, {int(CheckStyle::Check), "Check"}, {0, nullptr}};
// Used as a flag set, like kFontStyles and kPreviewButtons: parsing joins the values with OR and
// formatting tests them with AND. Each name therefore needs a bit of its own; a name with the
// value 0 would never be written, and two names for one bit would both be written.
const EnumName kFrameLines[] = {{FrameLeft, "Left"}, {FrameTop, "Top"}, {FrameRight, "Right"}, {FrameBottom, "Bottom"}, {0, nullptr}};
const EnumName kFontStyles[] = {{FontBold, "Bold"}, {FontItalic, "Italic"}, {FontUnderline, "Underline"},
                                {FontStrikeOut, "StrikeOut"}, {0, nullptr}};
const EnumName kPreviewButtons[] = {{PreviewPrint, "Print"}, {PreviewLoad, "Load"}, {PreviewSave, "Save"},
                                    {PreviewExport, "Export"}, {PreviewZoom, "Zoom"}, {PreviewFind, "Find"},
                                    {PreviewOutline, "Outline"}, {PreviewPageSetup, "PageSetup"}, {PreviewTools, "Tools"},
                                    {PreviewEdit, "Edit"}, {PreviewNavigator, "Navigator"},
                                    {PreviewQuickExport, "QuickExport"}, {0, nullptr}};

using F = ValueForm;

// Properties, in the order a new object writes them.
const PropertyInfo kProperties[] = {
    {Prop::Name, "Name", F::Text, nullptr, "", kAll},
    {Prop::Left, "Left", F::Number, nullptr, "0", kBands | kObjects},
    {Prop::Top, "Top", F::Number, nullptr, "0", kBands | kObjects},
    {Prop::Width, "Width", F::Number, nullptr, "0", kBands | kObjects},
    {Prop::Height, "Height", F::Number, nullptr, "0", kBands | kObjects},
    {Prop::Visible, "Visible", F::Boolean, nullptr, "True", kPages | kBands | kObjects},
    {Prop::Description, "Description", F::Text, nullptr, "", bit(Kind::Report)},
    {Prop::Script, "Script", F::Text, nullptr, "", bit(Kind::Report)},
    {Prop::PreviewButtons, "PreviewButtons", F::FlagSet, kPreviewButtons,
     "Print,Load,Save,Export,Zoom,Find,Outline,PageSetup,Tools,Edit,Navigator,QuickExport", bit(Kind::Report)},
    {Prop::Value, "Value", F::Text, nullptr, "", bit(Kind::Variable)},
    {Prop::PaperSize, "PaperSize", F::Integer, nullptr, "9", kPages},
    {Prop::PaperWidth, "PaperWidth", F::Number, nullptr, "210", kPages},
    {Prop::PaperHeight, "PaperHeight", F::Number, nullptr, "297", kPages},
    {Prop::Orientation, "Orientation", F::Enumeration, kOrientations, "Portrait", kPages},
    {Prop::LeftMargin, "LeftMargin", F::Number, nullptr, "10", kPages},
    {Prop::RightMargin, "RightMargin", F::Number, nullptr, "10", kPages},
    {Prop::TopMargin, "TopMargin", F::Number, nullptr, "10", kPages},
    {Prop::BottomMargin, "BottomMargin", F::Number, nullptr, "10", kPages},
    {Prop::CharactersPerInch, "CharsPerInch", F::Number, nullptr, "10", bit(Kind::DotMatrixPage)},
    {Prop::LinesPerInch, "LinesPerInch", F::Number, nullptr, "6", bit(Kind::DotMatrixPage)},
    {Prop::Stretch, "Stretch", F::Boolean, nullptr, "False", kBands},
    {Prop::PrintOnFirstPage, "PrintOnFirstPage", F::Boolean, nullptr, "True", kBands},
    {Prop::StartNewPage, "StartNewPage", F::Boolean, nullptr, "False", kBands},
    {Prop::ReprintOnNewPage, "ReprintOnNewPage", F::Boolean, nullptr, "False", bit(Kind::ColumnHeader)},
    {Prop::DataSet, "DataSet", F::Text, nullptr, "", bit(Kind::MasterData) | bit(Kind::DetailData)},
    {Prop::Condition, "Condition", F::Text, nullptr, "", bit(Kind::GroupHeader)},
    {Prop::Text, "Text", F::Text, nullptr, "", kTexts},
    {Prop::FontName, "Font.Name", F::Text, nullptr, "Arial", kFonts},
    {Prop::FontSize, "Font.Size", F::Number, nullptr, "10", kFonts},
    {Prop::FontStyle, "Font.Style", F::FlagSet, kFontStyles, "", kFonts},
    {Prop::FontColor, "Font.Color", F::Color, nullptr, "#000000", kFonts},
    {Prop::Fill, "Fill", F::Color, nullptr, "none", kFilled},
    {Prop::FrameLines, "Frame.Lines", F::FlagSet, kFrameLines, "", kFramed},
    {Prop::FrameWidth, "Frame.Width", F::Number, nullptr, "1", kOutlined},
    {Prop::FrameColor, "Frame.Color", F::Color, nullptr, "#000000", kOutlined},
    {Prop::HAlign, "HAlign", F::Enumeration, kHAligns, "Left", kTexts},
    {Prop::VAlign, "VAlign", F::Enumeration, kVAligns, "Top", kTexts},
    {Prop::Align, "Align", F::Enumeration, kBandAligns, "None", kObjects},
    {Prop::WordWrap, "WordWrap", F::Boolean, nullptr, "True", kTexts},
    {Prop::AutoWidth, "AutoWidth", F::Boolean, nullptr, "False", kTexts},
    {Prop::StretchMode, "StretchMode", F::Enumeration, kStretchModes, "None", kTexts},
    {Prop::FormatKind, "Format.Kind", F::Enumeration, kFormatKinds, "Text", kTexts},
    {Prop::FormatText, "Format.Text", F::Text, nullptr, "", kTexts},
    {Prop::DecimalSeparator, "Format.DecimalSeparator", F::Text, nullptr, "", kTexts},
    {Prop::ThousandSeparator, "Format.ThousandSeparator", F::Text, nullptr, "", kTexts},
    {Prop::HideZeros, "HideZeros", F::Boolean, nullptr, "False", kTexts},
    {Prop::StyleName, "Style", F::Text, nullptr, "", kTexts},
    {Prop::HighlightActive, "Highlight.Active", F::Boolean, nullptr, "False", kTexts},
    {Prop::HighlightCondition, "Highlight.Condition", F::Text, nullptr, "", kTexts},
    {Prop::HighlightFontName, "Highlight.Font.Name", F::Text, nullptr, "Arial", kTexts},
    {Prop::HighlightFontSize, "Highlight.Font.Size", F::Number, nullptr, "10", kTexts},
    {Prop::HighlightFontStyle, "Highlight.Font.Style", F::FlagSet, kFontStyles, "", kTexts},
    {Prop::HighlightFontColor, "Highlight.Font.Color", F::Color, nullptr, "#ff0000", kTexts},
    {Prop::HighlightFill, "Highlight.Fill", F::Color, nullptr, "none", kTexts},
    {Prop::Picture, "Picture", F::Bytes, nullptr, "", bit(Kind::Picture)},
    {Prop::KeepAspectRatio, "KeepAspectRatio", F::Boolean, nullptr, "True", bit(Kind::Picture)},
    {Prop::Center, "Center", F::Boolean, nullptr, "False", bit(Kind::Picture)},
    {Prop::Stretched, "Stretched", F::Boolean, nullptr, "True", bit(Kind::Picture)},
    {Prop::Diagonal, "Diagonal", F::Boolean, nullptr, "False", bit(Kind::Line)},
    {Prop::ShapeKind, "Shape", F::Enumeration, kShapeKinds, "Rectangle", bit(Kind::Shape)},
    {Prop::Checked, "Checked", F::Boolean, nullptr, "True", bit(Kind::CheckBox)},
    {Prop::CheckExpression, "Expression", F::Text, nullptr, "", bit(Kind::CheckBox)},
    {Prop::CheckStyle, "CheckStyle", F::Enumeration, kCheckStyles, "Cross", bit(Kind::CheckBox)},
    {Prop::CheckColor, "CheckColor", F::Color, nullptr, "#000000", bit(Kind::CheckBox)},
    {Prop::UserName, "UserName", F::Text, nullptr, "", bit(Kind::Query)},
    {Prop::Sql, "SQL", F::Text, nullptr, "", bit(Kind::Query)},
    {Prop::Master, "Master", F::Text, nullptr, "", bit(Kind::Query)},
    {Prop::MasterFields, "MasterFields", F::Text, nullptr, "", bit(Kind::Query)},
    {Prop::Fields, "Fields", F::Text, nullptr, "", bit(Kind::Query)},
};

// Lookup structures over the two tables. The arrays are indexed directly by the enumerator, so
// each kind and each property needs at least one table row; without one its entry stays null and
// kindInfo or propertyInfo would dereference it.
struct Index {
    std::array<const KindInfo *, size_t(Kind::Count)> kinds{};
    std::array<const PropertyInfo *, size_t(Prop::Count)> props{};
    std::array<QVariant, size_t(Prop::Count)> defaults;
    // Holds first rows only, so a property with several rows appears once per kind and is written
    // once.
    std::array<std::vector<const PropertyInfo *>, size_t(Kind::Count)> ofKind;
    QHash<QString, Kind> elements;
    // Holds a list per name, because rows of different properties may share an attribute name as
    // long as their kinds differ.
    QHash<QString, QList<const PropertyInfo *>> attributes;
    // Stands in for the table row that Unknown does not have. The kinds array points at this
    // member, so an Index must stay where it was built; a copy would point into the original.
    KindInfo unknown{Kind::Unknown, "", "", KindGroup::Unknown, false};

    // Runs inside the initialization of the static in index(), so nothing called from here may
    // call index() again. parseValue meets this, as it works from the row it is given.
    Index()
    {
        for (const KindInfo &k : kKinds) {
            if (!kinds[size_t(k.kind)])
                kinds[size_t(k.kind)] = &k;
            // Outside the check above, so later rows of a kind are still readable names. If two
            // rows had the same element name, the later one would replace the earlier.
            elements.insert(QString::fromLatin1(k.element), k.kind);
        }
        kinds[size_t(Kind::Unknown)] = &unknown;
        for (const PropertyInfo &p : kProperties) {
            attributes[QString::fromLatin1(p.attribute)].append(&p);
            // A later row of a property has already been added to the attribute lists for reading;
            // skipping the rest keeps it out of props and ofKind. Its kinds mask thus affects
            // reading alone, and the first row must name every kind that is to write the property.
            if (props[size_t(p.prop)])
                continue;
            props[size_t(p.prop)] = &p;
            for (int k = 0; k < int(Kind::Count); ++k)
                if (p.kinds & (quint64(1) << k))
                    ofKind[size_t(k)].push_back(&p);
        }
        // Parses each default once, from the property's first row. A default text that does not
        // fit its form raises no error here and leaves an invalid QVariant, so check new rows with
        // care.
        for (const PropertyInfo &p : kProperties) {
            QVariant v;
            if (props[size_t(p.prop)] == &p && vocabulary::parseValue(p, QString::fromLatin1(p.defaultText), &v))
                defaults[size_t(p.prop)] = v;
        }
    }
};

// The static is built on the first call, and the language runs its constructor once even when
// several threads arrive together.
const Index &index()
{
    static const Index i;
    return i;
}

// Ignores case and leaves *out untouched when no name matches. A list may give several names for
// one value: each is read, and formatValue writes the first for an enumeration.
bool parseEnumName(const EnumName *names, const QString &text, int *out)
{
    for (const EnumName *n = names; n->name; ++n)
        if (text.compare(QLatin1String(n->name), Qt::CaseInsensitive) == 0) {
            *out = n->value;
            return true;
        }
    return false;
}

} // namespace

namespace vocabulary {

// Unknown gives a row with empty names and the group Unknown. The kind must be below Kind::Count,
// as the array access is not checked.
const KindInfo &kindInfo(Kind kind)
{
    return *index().kinds[size_t(kind)];
}

// The match is exact, case included: "Page" gives ReportPage, "page" gives Unknown.
Kind kindOfElement(const QString &element)
{
    return index().elements.value(element, Kind::Unknown);
}

// The kind decides between rows of the same name and also rejects names that do not belong:
// "Stretch" is found for MasterData but gives null for Text. Attribute names are case-sensitive,
// unlike the value names inside them.
const PropertyInfo *propertyOfAttribute(Kind kind, const QString &attribute)
{
    const auto it = index().attributes.constFind(attribute);
    if (it == index().attributes.constEnd())
        return nullptr;
    for (const PropertyInfo *p : *it)
        if (p->kinds & bit(kind))
            return p;
    return nullptr;
}

const PropertyInfo &propertyInfo(Prop prop)
{
    return *index().props[size_t(prop)];
}

// Empty for Unknown. For Variable it holds two rows, Name and Value.
const std::vector<const PropertyInfo *> &propertiesOf(Kind kind)
{
    return index().ofKind[size_t(kind)];
}

// Typed as parseValue makes it: the default of FontSize is the double 10, that of FontStyle the
// int 0. There is one default per property, shared by the kinds that have it.
const QVariant &defaultValue(Prop prop)
{
    return index().defaults[size_t(prop)];
}

// Writes *out only on success, so a caller can preset a fallback and keep it when the text is
// rejected. Text is stored exactly as given, while the other forms ignore white space around the
// value.
bool parseValue(const PropertyInfo &info, const QString &text, QVariant *out)
{
    switch (info.form) {
    case ValueForm::Text:
        *out = text;
        return true;
    case ValueForm::Integer: {
        bool ok = false;
        const int v = text.trimmed().toInt(&ok);
        if (ok)
            *out = v;
        return ok;
    }
    case ValueForm::Number: {
        bool ok = false;
        const double v = text.trimmed().toDouble(&ok);
        if (ok)
            *out = v;
        return ok;
    }
    case ValueForm::Boolean: {
        const QString t = text.trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1"))
            *out = true;
        else if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0"))
            *out = false;
        else
            return false;
        return true;
    }
    case ValueForm::Color: {
        const QString t = text.trimmed();
        // Tested before fromString, which would return an invalid colour for "none" and so have it
        // rejected. The result is a valid QVariant holding an invalid QColor, the value that
        // formatValue writes as "none".
        if (t.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0) {
            *out = QColor();
            return true;
        }
        const QColor c = QColor::fromString(t);
        if (!c.isValid())
            return false;
        *out = c;
        return true;
    }
    case ValueForm::Enumeration: {
        int v = 0;
        if (!parseEnumName(info.names, text.trimmed(), &v))
            return false;
        *out = v;
        return true;
    }
    case ValueForm::FlagSet: {
        int flags = 0;
        // Empty text gives no parts and so the value 0, which is how an empty set is read.
        // "Left,,Top" passes because empty parts are skipped, but a part made of spaces is not
        // empty and fails the name lookup.
        for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            int v = 0;
            // One unknown name rejects the whole set; the flags gathered so far are dropped.
            if (!parseEnumName(info.names, part.trimmed(), &v))
                return false;
            flags |= v;
        }
        *out = flags;
        return true;
    }
    case ValueForm::Bytes: {
        // Without the abort option Qt skips characters that are not base64 and returns whatever is
        // left, so damaged data would pass as a value. With it, a line break inside the data is
        // rejected too.
        const auto decoded = QByteArray::fromBase64Encoding(text.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return false;
        *out = *decoded;
        return true;
    }
    }
    return false;
}

// The counterpart of parseValue, always giving one spelling: "red" is read as a colour and written
// as "#ff0000", and "Bottom, Left" comes back as "Left,Bottom".
QString formatValue(const PropertyInfo &info, const QVariant &value)
{
    switch (info.form) {
    case ValueForm::Text:
        return value.toString();
    case ValueForm::Integer:
        return QString::number(value.toInt());
    case ValueForm::Number:
        // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 is written as "0.3". A
        // double that needs more digits reads back slightly changed.
        return QString::number(value.toDouble(), 'g', 15);
    case ValueForm::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case ValueForm::Color: {
        const QColor c = value.value<QColor>();
        if (!c.isValid())
            return QStringLiteral("none");
        // The alpha is written only when the colour is not opaque, as in "#80ff0000"; the short
        // form would lose it.
        return c.alpha() == 255 ? c.name(QColor::HexRgb) : c.name(QColor::HexArgb);
    }
    case ValueForm::Enumeration:
        for (const EnumName *n = info.names; n->name; ++n)
            if (n->value == value.toInt())
                return QString::fromLatin1(n->name);
        return QString::number(value.toInt());
    case ValueForm::FlagSet: {
        QStringList parts;
        // Names come out in the order of the list, whatever order they were read in, and bits
        // without a name are left out.
        for (const EnumName *n = info.names; n->name; ++n)
            if (value.toInt() & n->value)
                parts << QString::fromLatin1(n->name);
        return parts.join(QLatin1Char(','));
    }
    case ValueForm::Bytes:
        return QString::fromLatin1(value.toByteArray().toBase64());
    }
    return value.toString();
}

} // namespace vocabulary
} // namespace report
