/*
 * Turns what a grid shows into a sequence of rows for printing and exports. The constructor takes
 * the shown columns and the footer once; walk() then produces the rows when called, from the
 * dataset and the display rows in memory mode or from the server-mode source. Both paths hand each
 * row to a callback that can end the walk. toExportTable() passes such a callback to fill a table,
 * then adds the footer last. The grid is held by reference, so it must outlive this object, and
 * its columns must not change between construction and the walk.
 */
#include "grid/GridOutput.h"

#include "db/DataSet.h"
#include "grid/DataGrid.h"
#include "grid/GridModel.h"
#include "grid/ServerModeSource.h"

#include <QSet>

#include <algorithm>

namespace {

// Columns whose cells show something else than their value (a key's list text, a picture
// item's text, a check box's word) are written as they show in either mode.
bool showsOtherThanValue(const GridColumn &column)
{
    // A column of these kinds keeps the Text kind in the constructor, which makes toExportTable()
    // write its data cells from their texts.
    switch (column.editor.kind) {
    case GridEditorKind::LookupCombo:
    case GridEditorKind::PictureCombo:
    case GridEditorKind::CheckBox:
        return true;
    default:
        return false;
    }
}

ExportColumn::Align exportAlign(Qt::Alignment alignment)
{
    // Each horizontal flag is tested by itself, so vertical flags don't matter: AlignRight with
    // AlignVCenter gives Right. With neither flag set, as for justified text, the result is Left.
    if (alignment & Qt::AlignRight)
        return ExportColumn::Align::Right;
    if (alignment & Qt::AlignHCenter)
        return ExportColumn::Align::Centre;
    return ExportColumn::Align::Left;
}

} // namespace

GridOutput::GridOutput(const DataGrid &grid, bool selectedOnly) : m_grid(grid), m_selectedOnly(selectedOnly)
{
    const GridModel &model = *grid.model();
    for (int i = 0; i < model.gridColumnCount(); ++i) {
        const GridColumn &c = model.column(i);
        if (!c.visible || c.isGrouped())
            continue;
        const FieldDef *field = model.fieldOf(i);
        GridOutputColumn out;
        // The grid's own index is kept because skipped columns shift the positions: with column 0
        // hidden, grid column 1 becomes output column 0.
        out.column = i;
        out.fieldName = c.fieldName;
        out.caption = c.shownCaption();
        out.width = c.width;
        out.alignment = columnAlignment(c, field);
        if (field && !showsOtherThanValue(c))
            out.kind = exportKindOf(*field);
        out.band = c.band;
        m_columns << out;
    }
    const GridRows &rows = grid.shownRows();
    m_hasFooter = grid.options().footer;
    if (m_hasFooter) {
        // One entry per output column, with or without a summary, so that an index means the same
        // column in the values, the texts and m_columns. The summaries are the grid's own, also
        // when only selected rows go.
        for (const GridOutputColumn &c : std::as_const(m_columns)) {
            const bool has = rows.hasSummary(c.column, SummaryPosition::Footer);
            m_footerValues << (has ? rows.footerSummary(c.column) : QVariant());
            m_footerTexts << (has ? model.summaryCellText(c.column, SummaryPosition::Footer) : QString());
        }
    }
}

const QList<GridBand> &GridOutput::bands() const
{
    return m_grid.model()->bands();
}

bool GridOutput::showsBands() const
{
    return m_grid.model()->showsBands();
}

bool GridOutput::showsGroupFooters() const
{
    return m_grid.options().groupFooters != GroupFooterMode::Never;
}

GridOutputRow GridOutput::groupRow(int group, int level) const
{
    GridOutputRow row;
    row.kind = DisplayRowKind::Group;
    row.level = level;
    row.text = m_grid.model()->groupRowText(group);
    return row;
}

GridOutputRow GridOutput::groupFooter(int group, int level) const
{
    const GridModel &model = *m_grid.model();
    const GridRows &rows = m_grid.shownRows();
    GridOutputRow row;
    row.kind = DisplayRowKind::GroupFooter;
    row.level = level;
    for (const GridOutputColumn &c : m_columns) {
        const bool has = rows.hasSummary(c.column, SummaryPosition::GroupFooter);
        row.values << (has ? rows.groupSummary(group, c.column, SummaryPosition::GroupFooter) : QVariant());
        row.texts << (has ? model.summaryCellText(c.column, SummaryPosition::GroupFooter, group) : QString());
    }
    return row;
}

bool GridOutput::walk(const std::function<bool(const GridOutputRow &row)> &visit, QString *error) const
{
    if (m_grid.isServerMode())
        return walkServer(visit, error);
    return walkMemory(visit);
}

bool GridOutput::walkMemory(const std::function<bool(const GridOutputRow &)> &visit) const
{
    const DataSet *data = m_grid.dataSet();
    const DisplayRows &rows = m_grid.rows();
    const GridModel &model = *m_grid.model();
    // A closed or absent dataset counts as a walk without rows, not as a failure.
    if (!data || !data->Active())
        return true;
    QSet<int> selected;
    if (m_selectedOnly) {
        const QList<int> chosen = m_grid.selectedDataRows();
        selected = QSet<int>(chosen.begin(), chosen.end());
    }
    int levels = 0;
    // Data rows sit below the deepest group: with groups at levels 0 and 1, levels becomes 2;
    // without groups it stays 0.
    for (int g = 0; g < rows.groupCount(); ++g)
        levels = std::max(levels, rows.groupLevel(g) + 1);

    // Looked up once, before the rows. An index of -1 gives a null value, and the cell's text
    // still comes from cellText().
    QList<int> fields;
    for (const GridOutputColumn &c : m_columns)
        fields << model.fieldIndexOf(c.column);
    // Shared by the lambdas below: once the visitor returns false, no further row is handed to it.
    bool going = true;
    const auto dataRow = [&](int row) {
        GridOutputRow out;
        out.level = levels;
        for (int i = 0; i < m_columns.size(); ++i) {
            const QVariant value = fields[i] >= 0 ? data->value(row, fields[i]) : QVariant();
            out.values << value;
            out.texts << model.cellText(m_columns[i].column, value);
        }
        going = visit(out);
    };

    // Group rows wait until a row of theirs is written (all of them when every row goes).
    QList<int> waiting;
    // The result says whether the group counts as written, which decides whether its parent does
    // too. A std::function is used because the lambda has to call itself.
    std::function<bool(int)> walkGroup = [&](int g) -> bool {
        const DisplayRows::GroupInfo &info = rows.group(g);
        waiting << g;
        const int depth = int(waiting.size());
        bool wrote = false;
        const auto flushWaiting = [&] {
            for (int w : std::as_const(waiting)) {
                if (!going)
                    return;
                going = visit(groupRow(w, rows.groupLevel(w)));
            }
            waiting.clear();
        };
        if (!m_selectedOnly)
            flushWaiting();
        // A group with child groups leaves the rows to them. The positions here are in display
        // order; orderedRow() turns one into the dataset row, which is what the selection set
        // holds.
        if (info.children.empty()) {
            for (int i = info.firstRow; going && i < info.firstRow + info.rowCount; ++i) {
                const int row = rows.orderedRow(i);
                if (m_selectedOnly && !selected.contains(row))
                    continue;
                flushWaiting();
                if (going)
                    dataRow(row);
                wrote = true;
            }
        } else {
            for (int child : info.children) {
                if (!going)
                    break;
                // The call has to stand first: with wrote on the left, || would skip the remaining
                // children after the first one that wrote something.
                wrote = walkGroup(child) || wrote;
            }
        }
        // A group that wrote nothing takes its waiting group row back. With A holding A1 and A2
        // and a selected row just in A2, A1 is removed here, and the row in A2 then writes A and
        // A2 ahead of itself. When all rows go, the list is already empty and the size check
        // prevents a removal.
        if (!wrote && waiting.size() >= depth)
            waiting.removeLast();
        // Written after the children, so an inner group's footer precedes its parent's.
        if (going && (wrote || !m_selectedOnly) && showsGroupFooters())
            going = visit(groupFooter(g, info.level + 1));
        return wrote || !m_selectedOnly;
    };

    if (rows.isGrouped()) {
        for (int g : rows.topGroups()) {
            if (!going)
                break;
            walkGroup(g);
        }
        return true;
    }
    const int count = rows.dataRowCount();
    for (int i = 0; going && i < count; ++i) {
        const int row = rows.orderedRow(i);
        if (!m_selectedOnly || selected.contains(row))
            dataRow(row);
    }
    return true;
}

bool GridOutput::walkServer(const std::function<bool(const GridOutputRow &)> &visit, QString *error) const
{
    ServerModeSource *source = m_grid.serverModeSource();
    const GridModel &model = *m_grid.model();
    QList<qint64> positions;
    if (m_selectedOnly) {
        for (int row : m_grid.selectedDisplayRows()) {
            // Selected rows with a negative position are left out.
            const qint64 at = source->dataPosition(row);
            if (at >= 0)
                positions << at;
        }
        // The selection may come in another order; readAll() gets the positions ascending.
        std::sort(positions.begin(), positions.end());
        if (positions.isEmpty())
            return true;
    }
    QList<int> fields;
    for (const GridOutputColumn &c : m_columns)
        fields << model.fieldIndexOf(c.column);
    const bool grouped = source->isGrouped();
    int current = -1;
    bool going = true;
    // Runs at each change of group and once more after the read, since no later group closes the
    // last one. While current is -1 there is no group to close.
    const auto closeGroup = [&] {
        if (current >= 0 && going && showsGroupFooters())
            going = visit(groupFooter(current, 1));
    };
    const bool read = source->readAll(
        [&](int group, const QVariantList &values) {
            // A group begins where the number changes, so its rows must arrive together. Groups 3,
            // 3, 5 give the group row of 3, two data rows, the footer of 3 if footers show, then
            // the group row of 5. The footer must be written before current moves on.
            if (grouped && group != current) {
                closeGroup();
                // Groups with no row of their own (nothing selected in them) are left out
                // when only the selection goes; otherwise every group has rows.
                current = group;
                if (going)
                    going = visit(groupRow(group, 0));
            }
            if (!going)
                return false;
            GridOutputRow out;
            out.level = grouped ? 1 : 0;
            for (int i = 0; i < m_columns.size(); ++i) {
                // The values are indexed by field, not by output column; value() gives a null
                // variant when the index is out of range.
                const QVariant value = fields[i] >= 0 ? values.value(fields[i]) : QVariant();
                out.values << value;
                out.texts << model.cellText(m_columns[i].column, value);
            }
            going = visit(out);
            return going;
        },
        error, m_selectedOnly ? &positions : nullptr);
    if (!read)
        return false;
    closeGroup();
    return true;
}

bool GridOutput::toExportTable(ExportTable *table, bool displayedTexts, QString *error) const
{
    table->columns.clear();
    table->rows.clear();
    table->rowStyles.clear();
    for (const GridOutputColumn &c : m_columns) {
        ExportColumn column;
        column.name = c.fieldName;
        column.title = c.caption;
        column.kind = c.kind;
        column.width = c.width;
        column.align = exportAlign(c.alignment);
        table->columns << column;
    }
    const auto cells = [&](const QVariantList &values, const QStringList &texts, bool summary) {
        QVariantList out;
        for (int i = 0; i < m_columns.size(); ++i) {
            // Data cells of a Text column go out as shown, but summaries under it keep their
            // value: a count of 12 stays a number unless displayed texts are asked for.
            const bool asText = displayedTexts || (!summary && m_columns[i].kind == ExportColumn::Kind::Text);
            // A null value without a text stays a null cell. An empty text for a value that isn't
            // null becomes an empty string, and a text shown for null is kept.
            if (asText)
                out << (texts.value(i).isEmpty() && values.value(i).isNull() ? QVariant() : QVariant(texts.value(i)));
            else
                out << values.value(i);
        }
        return out;
    };
    const bool read = walk(
        [&](const GridOutputRow &row) {
            switch (row.kind) {
            case DisplayRowKind::Group:
                // A group row has a single cell, whatever the number of columns.
                table->appendRow({row.text}, ExportRowKind::Group, row.level);
                break;
            case DisplayRowKind::GroupFooter:
                table->appendRow(cells(row.values, row.texts, true), ExportRowKind::Summary, row.level);
                break;
            case DisplayRowKind::Data:
                table->appendRow(cells(row.values, row.texts, false), ExportRowKind::Data, row.level);
                break;
            }
            return true;
        },
        error);
    // After a failed read the rows appended so far stay in the table, without the footer.
    if (!read)
        return false;
    if (m_hasFooter)
        table->appendRow(cells(m_footerValues, m_footerTexts, true), ExportRowKind::Summary, 0);
    return true;
}
