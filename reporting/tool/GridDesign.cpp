/*
 * Moves a report grid's columns between the live view and the definition's design text. Loading
 * parses the text and applies its sections one by one to a copy of the column list, which then
 * replaces the view's columns in a single step; on the way it fills the designer's default values
 * and summary items. Saving walks the columns in view order and joins their settings with those
 * same defaults and summary items, matched by column name. Both directions share one table of
 * summary keys.
 */
#include "tool/GridDesign.h"

#include "grid/DataGrid.h"
#include "grid/GridModel.h"
#include "grid/ServerModeSource.h"
#include "messages/MessageSink.h"
#include "tool/GridDesignText.h"
#include "tool/GridEditorClasses.h"
#include "tool/ReportDesigner.h"

#include <stdexcept>

namespace {

struct SummaryKeys {
    SummaryPosition position;
    const char *kind;
    const char *format;
};

// SaveGridDesign uses an item's Position (0 to 2) as the index into this table, and loading stores
// the position's number in the item, so the rows must stay in the order of the SummaryPosition
// values.
const SummaryKeys kSummaryKeys[] = {
    {SummaryPosition::Footer, "Summary.FooterKind", "Summary.FooterFormat"},
    {SummaryPosition::GroupFooter, "Summary.GroupFooterKind", "Summary.GroupFooterFormat"},
    {SummaryPosition::GroupRow, "Summary.GroupKind", "Summary.GroupFormat"},
};

// A value of a section that the column cannot take.
struct SectionError : std::runtime_error {
    SectionError() : std::runtime_error("grid design section") {}
};

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

// A missing or non-numeric value becomes the fallback, which must pass the range check too; a
// number outside low..high throws and so ends the whole reading.
int integerIn(const GridDesignText::Section &s, const char *name, int fallback, int low, int high)
{
    const int n = s.integer(key(name), fallback);
    if (n < low || n > high)
        throw SectionError();
    return n;
}

// The view's name and the field name, numbered when another column has that name.
QString uniqueColumnName(const QList<GridColumn> &columns, int self, const QString &base)
{
    QString name = base;
    // Tries the bare name first, then 1, 2 and so on: with "ViewCity" and "ViewCity1" taken, the
    // result is "ViewCity2". The column's own entry is skipped, so applying a design again does
    // not renumber it.
    for (int n = 1;; ++n) {
        bool taken = false;
        for (int i = 0; i < columns.size() && !taken; ++i)
            taken = i != self && columns[i].name == name;
        if (!taken)
            return name;
        name = base + QString::number(n);
    }
}

// Gives the first match, or -1 when the field has no column yet.
int columnOf(const QList<GridColumn> &columns, const QString &fieldName)
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Passes the format on to the data behind the view, for number fields only. A server mode source
// takes precedence over the data set, and with neither present nothing happens.
void setFieldDisplayFormat(DataGrid &view, const QString &fieldName, const QString &format)
{
    const int f = view.model()->fieldIndex(fieldName);
    if (f < 0 || !isNumberField(view.model()->fieldDefs()->at(f).dataType))
        return;
    if (ServerModeSource *source = view.serverModeSource())
        source->setFieldDisplayFormat(f, format);
    else if (DataSet *data = view.dataSet())
        data->setFieldDisplayFormat(f, format);
}

void applySection(DataGrid &view, QList<GridColumn> &columns, const QString &fieldName, const GridDesignText::Section &s,
                  TCvnReportDesigner &designer)
{
    int i = columnOf(columns, fieldName);
    if (i < 0) {
        columns << view.newColumn(fieldName);
        i = int(columns.size()) - 1;
    }
    // Work goes on in a copy that is written back after the last range check, so a section that
    // throws halfway does not leave a half-changed column in the list.
    GridColumn c = columns[i];
    c.fieldName = fieldName;
    c.name = uniqueColumnName(columns, i, view.objectName() + fieldName);
    c.caption = s.value(QStringLiteral("Caption"), c.caption);
    const int index = s.integer(QStringLiteral("Index"), i);
    c.visible = s.integer(QStringLiteral("Visible"), c.visible ? 1 : 0) != 0;
    // Anything below -1 is raised to -1.
    c.groupIndex = qMax(-1, s.integer(QStringLiteral("GroupIndex"), c.groupIndex));
    c.sortOrder = GridSortOrder(integerIn(s, "SortOrder", int(c.sortOrder), 0, 2));
    c.sortIndex = s.integer(QStringLiteral("SortIndex"), c.sortIndex);
    c.width = s.integer(QStringLiteral("Width"), c.width);
    c.headerHint = s.value(QStringLiteral("AlternateCaption"), c.headerHint);
    c.tag = s.integer(QStringLiteral("Tag"), c.tag);
    // Stored under the name just made unique, which is also how SaveGridDesign looks it up. A
    // missing key stores an empty text, replacing an earlier default.
    designer.FDefaultValues.setValue(c.name, s.value(QStringLiteral("DefaultValue1")));
    designer.FDefaultValues2.setValue(c.name, s.value(QStringLiteral("DefaultValue2")));

    const QString editorClass = s.value(QStringLiteral("Properties"));
    // A different class starts from a fresh editor so that no settings of the old kind remain. The
    // same class, or an empty one, keeps the present editor with its settings.
    if (!editorClass.isEmpty() && editorClass != c.editor.propertiesClass) {
        c.editor = GridEditor();
        c.editor.kind = editorKindOfClass(editorClass);
        c.editor.propertiesClass = editorClass;
    }
    if (c.editor.kind == GridEditorKind::LookupCombo) {
        const QString keys = s.value(QStringLiteral("Properties.KeyFieldNames"));
        const QString list = s.value(QStringLiteral("Properties.ListFieldNames"));
        if (!keys.isEmpty())
            c.editor.keyFieldNames = keys;
        if (!list.isEmpty())
            c.editor.listFieldNames = list;
    }
    const QString format = s.value(QStringLiteral("Properties.DisplayFormat"));
    if (!format.isEmpty() && editorHasDisplayFormat(c.editor.kind)) {
        c.editor.displayFormat = format;
        setFieldDisplayFormat(view, fieldName, format);
    }
    // -1 means "not stated" and leaves the editor's own kind. The range is checked for every
    // column, even one whose editor is not a date.
    const int dateKind = integerIn(s, "Properties.Kind", -1, -1, 1);
    if (dateKind > -1 && c.editor.kind == GridEditorKind::Date)
        c.editor.dateKind = dateKind;
    // Again -1 leaves the column as it is; 0 to 2 are the numbers that alignmentOf writes.
    const int alignment = integerIn(s, "Properties.Alignment", -1, -1, 2);
    if (alignment > -1)
        c.alignment = GridAlignment(alignment);
    // A missing kind reads as 0 and a missing format as empty, so the section overwrites whatever
    // summaries the column had.
    for (const SummaryKeys &k : kSummaryKeys) {
        SummarySetting &summary = c.summary(k.position);
        summary.kind = SummaryKind(integerIn(s, k.kind, 0, 0, 5));
        summary.format = s.value(key(k.format));
        if (summary.kind != SummaryKind::None)
            designer.SummaryItems << TCvnGridSumItem::CreateItem(c.name, summary.format, int(summary.kind), int(k.position));
    }
    columns[i] = c;
    // Moved only now, because i must stay valid until the copy is written back. The target is
    // clamped: with 5 columns, index 9 becomes 4. Sections in ascending index order, as saved, put
    // each column in its final place, since later moves only shift columns behind it.
    columns.move(i, qBound(0, index, int(columns.size()) - 1));
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// The editor's horizontal alignment: 0 left, 1 right, 2 centre.
int alignmentOf(const GridColumn &c, const FieldDef *field)
{
    const Qt::Alignment a = columnAlignment(c, field);
    if (a.testFlag(Qt::AlignRight))
        return 1;
    return a.testFlag(Qt::AlignHCenter) ? 2 : 0;
}

} // namespace

void LoadGridDesign(DataGrid *AView, TCvnReportDesigner *ADesigner)
{
    if (!AView || !ADesigner || ADesigner->GridDesign().isEmpty())
        return;
    // applySection appends to this list, so without clearing it a second load would double the
    // items. An empty design returns earlier and keeps them.
    ADesigner->SummaryItems.clear();
    const GridDesignText design = GridDesignText::parse(ADesigner->GridDesign());
    QList<GridColumn> columns = AView->model()->columns();
    QString failed;
    for (const QString &name : design.sectionNames()) {
        try {
            // find cannot return null here, as the name comes from the same design.
            applySection(*AView, columns, name, *design.find(name), *ADesigner);
        } catch (const SectionError &) {
            failed = name;
            break;
        }
    }
    AView->replaceColumns(columns);
    if (!failed.isNull())
        messageSink().showMessage(QStringLiteral("Grid tasarım okunurken hata oluştu.\r   Alan : ") + failed);
}

void SaveGridDesign(DataGrid *AView, TCvnReportDesigner *ADesigner)
{
    if (!AView || !ADesigner || AView->columnCount() == 0)
        return;
    GridDesignText design;
    for (int i = 0; i < AView->columnCount(); ++i) {
        const GridColumn &c = AView->column(i);
        const bool hasEditor = !c.editor.propertiesClass.isEmpty();
        const bool lookup = hasEditor && c.editor.kind == GridEditorKind::LookupCombo;
        // The reference points into the design's list and holds until another section is appended,
        // so it is fetched once per pass.
        GridDesignText::Section &s = design.section(c.fieldName);
        s.setValue(QStringLiteral("Index"), QString::number(i));
        // LoadGridDesign reads neither ID nor FieldName back; the section's name identifies the
        // field.
        s.setValue(QStringLiteral("ID"), QString::number(c.id));
        s.setValue(QStringLiteral("Caption"), c.caption);
        s.setValue(QStringLiteral("FieldName"), c.fieldName);
        s.setValue(QStringLiteral("Visible"), flag(c.visible));
        s.setValue(QStringLiteral("Width"), QString::number(c.width));
        s.setValue(QStringLiteral("GroupIndex"), QString::number(c.groupIndex));
        s.setValue(QStringLiteral("SortOrder"), QString::number(int(c.sortOrder)));
        s.setValue(QStringLiteral("SortIndex"), QString::number(c.sortIndex));
        s.setValue(QStringLiteral("AlternateCaption"), c.headerHint);
        s.setValue(QStringLiteral("Tag"), QString::number(c.tag));
        s.setValue(QStringLiteral("DefaultValue1"), ADesigner->FDefaultValues.value(c.name));
        s.setValue(QStringLiteral("DefaultValue2"), ADesigner->FDefaultValues2.value(c.name));
        s.setValue(QStringLiteral("Properties"), c.editor.propertiesClass);
        // Empty for other editors, which loading takes as "keep what the column has".
        s.setValue(QStringLiteral("Properties.KeyFieldNames"), lookup ? c.editor.keyFieldNames : QString());
        s.setValue(QStringLiteral("Properties.ListFieldNames"), lookup ? c.editor.listFieldNames : QString());
        s.setValue(QStringLiteral("Properties.DisplayFormat"),
                   hasEditor && editorHasDisplayFormat(c.editor.kind) ? c.editor.displayFormat : QString());
        s.setValue(QStringLiteral("Properties.Kind"),
                   QString::number(hasEditor && c.editor.kind == GridEditorKind::Date ? c.editor.dateKind : -1));
        // A column without an editor class writes -1, so loading leaves its alignment alone.
        s.setValue(QStringLiteral("Properties.Alignment"),
                   QString::number(hasEditor ? alignmentOf(c, AView->model()->fieldOf(i)) : -1));
        for (const TCvnGridSumItem &item : ADesigner->SummaryItems) {
            // The position is checked before it indexes the key table. Should a column have two
            // items for one position, the later one overwrites the earlier.
            if (item.ColumnName != c.name || item.Position < 0 || item.Position > 2)
                continue;
            const SummaryKeys &k = kSummaryKeys[item.Position];
            s.setValue(key(k.kind), QString::number(item.Kind));
            s.setValue(key(k.format), item.Format);
        }
    }
    ADesigner->GridDesign() = design.toBytes();
}
