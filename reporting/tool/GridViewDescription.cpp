/*
 * Turns a live grid into plain layout data in one pass over its columns. Each column is matched by
 * name to the model's field list; the match gives its type and, together with its editor, decides
 * its alignment. The view's styles are left unset here.
 */
#include "tool/GridViewDescription.h"

#include "grid/DataGrid.h"
#include "grid/GridModel.h"
#include "tool/GridEditorClasses.h"

namespace {

report::HAlign alignmentOf(Qt::Alignment a)
{
    if (a & Qt::AlignRight)
        return report::HAlign::Right;
    if (a & Qt::AlignHCenter)
        return report::HAlign::Center;
    return report::HAlign::Left;
}

} // namespace

GridViewDescription describeGridView(const DataGrid &grid)
{
    GridViewDescription view;
    const QList<FieldDef> *fields = grid.model()->fieldDefs();
    const bool knowsFields = fields && !fields->isEmpty();
    for (int i = 0; i < grid.columnCount(); ++i) {
        const GridColumn &c = grid.column(i);
        // Without a field list (null or empty) nothing can be matched, so the index is -1 and the
        // field stays null.
        const int f = knowsFields ? grid.model()->fieldIndex(c.fieldName) : -1;
        const FieldDef *field = f >= 0 ? &fields->at(f) : nullptr;
        GridViewColumn out;
        out.caption = c.shownCaption();
        out.width = c.width;
        out.fieldName = c.fieldName;
        // With no field list to check against, a field name alone counts as bound; with one, the
        // name must be in it.
        out.bound = !c.fieldName.isEmpty() && (field || !knowsFields);
        out.visible = c.visible && !c.isGrouped();
        out.fieldType = field ? field->dataType : TFieldType::ftUnknown;
        const bool hasEditor = !c.editor.propertiesClass.isEmpty();
        if (hasEditor)
            out.editor = editorKindOfClass(c.editor.propertiesClass);
        // A column with no editor of its own aligns as its field does.
        out.fieldAlignment = alignmentOf(columnAlignment(GridColumn(), field));
        out.alignment = hasEditor ? alignmentOf(columnAlignment(c, field)) : out.fieldAlignment;
        out.displayFormat = c.editor.displayFormat;
        out.footer = c.summary(SummaryPosition::Footer);
        out.groupFooter = c.summary(SummaryPosition::GroupFooter);
        out.tag = c.tag;
        // Hidden and grouped columns are added too, so position i here is grid column i and the
        // grouped indices below fit.
        view.columns << out;
    }
    view.groupedColumns = grid.groupedColumns();
    return view;
}
