#pragma once

#include "db/DataSet.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <array>
#include <memory>

class LookupResolver;

// How a column shows and edits its values.
enum class GridEditorKind {
    Text,          // plain text, with an optional edit mask
    Memo,          // long text, wrapped when rows size to their content
    Number,        // with a display format
    Currency,      // with a display format
    Date,          // a date, or a date and time (`dateKind`)
    CheckBox,      // checked and unchecked values, and the texts they show as
    LookupCombo,   // a key shown as the list fields of its row in the list source
    PictureCombo   // fixed value/text items
};

enum class GridAlignment { Default = -1, Left = 0, Right = 1, Centre = 2 };
enum class GridSortOrder { None = 0, Ascending = 1, Descending = 2 };
enum class SummaryKind { None = 0, Sum = 1, Min = 2, Max = 3, Count = 4, Average = 5 };
// Where a summary shows: the footer strip, a group's footer row, its group row.
enum class SummaryPosition { Footer = 0, GroupFooter = 1, GroupRow = 2 };

struct PictureItem {
    QVariant value;
    QString text;
};

struct GridEditor {
    GridEditorKind kind = GridEditorKind::Text;
    QString editMask;
    QString displayFormat;
    int dateKind = 0;                       // 0 date, 1 date and time
    QVariant checkedValue = 1;
    QVariant uncheckedValue = 0;
    QString displayChecked = QStringLiteral("Evet");
    QString displayUnchecked = QStringLiteral("Hayır");
    QString keyFieldNames;                  // lookup combo: key field(s) of the list source
    QString listFieldNames;                 // lookup combo: the fields of its list, ';'-separated;
                                            // the cell shows the first
    QPointer<DataSet> listSource;
    QList<PictureItem> items;               // picture combo
    // The class name of the editor a report's grid design gave the column, kept as stored
    // ("TcxCurrencyEditProperties"); empty when the design gave it none.
    QString propertiesClass;
};

struct SummarySetting {
    SummaryKind kind = SummaryKind::None;
    QString format;
    bool operator==(const SummarySetting &o) const { return kind == o.kind && format == o.format; }
};

// A band: a caption above the headers of the columns that belong to it.
struct GridBand {
    QString caption;
    bool visible = true;
    bool operator==(const GridBand &o) const { return caption == o.caption && visible == o.visible; }
};

// One column of a grid view, with the attributes a stored grid design names.
struct GridColumn {
    QString fieldName;
    QString name;            // component name: the view's name followed by the field name
    int id = -1;
    QString caption;
    QString headerHint;      // for a lookup column of a report: its lookup source
    bool visible = true;
    int width = 80;
    int tag = 0;
    int groupIndex = -1;     // grouping level, -1 when not grouped
    GridSortOrder sortOrder = GridSortOrder::None;
    int sortIndex = -1;      // position among the sorted columns, -1 when not sorted
    int band = -1;           // the band it belongs to, -1 for none
    GridEditor editor;
    bool editing = true;     // the column's cells take edits (where the grid edits at all)
    GridAlignment alignment = GridAlignment::Default;
    std::array<SummarySetting, 3> summaries;   // by SummaryPosition

    // Per-column looks: title background, title text, bold title, cell background, cell text.
    QColor titleColour;
    QColor titleTextColour;
    bool titleBold = false;
    QColor contentColour;
    QColor contentTextColour;

    SummarySetting &summary(SummaryPosition p) { return summaries[size_t(p)]; }
    const SummarySetting &summary(SummaryPosition p) const { return summaries[size_t(p)]; }
    bool isGrouped() const { return groupIndex >= 0; }
    // The caption the header shows: its own, or the field's name without one.
    QString shownCaption() const { return caption.isEmpty() ? fieldName : caption; }
    bool isSorted() const { return sortOrder != GridSortOrder::None; }

    // The editor a column of this field gets by default.
    static GridEditor defaultEditor(const FieldDef &field);
};

// The text a column shows for a value of its field (`field` may be null for a column
// without a field): check boxes and picture items by their texts, lookup keys by the list
// fields of their row, numbers and dates by the display format of the column or else of
// the field, numbers otherwise with the program's decimal separator.
class ColumnTexts {
public:
    QString text(const GridColumn &column, const FieldDef *field, const QVariant &value) const;
    // Forgets the lookup lists (the list sources or the columns changed).
    void clear();

private:
    QString lookupText(const GridColumn &column, const QVariant &value) const;

    struct LookupList {
        const DataSet *source = nullptr;
        QString keys;
        QString list;
        std::shared_ptr<LookupResolver> resolver;
    };
    mutable QList<LookupList> m_lookups;
};

// A number under a display format ("0.00", ",0.00", "0.00;-0.00;'yok'") with the
// program's separators.
QString formatNumber(const QString &format, double value);

// Whether a column's values are numbers (summed, right-aligned).
bool isNumericColumn(const GridColumn &column, const FieldDef *field);
// The column's horizontal alignment as Qt flags.
Qt::Alignment columnAlignment(const GridColumn &column, const FieldDef *field);

// The other direction of a sort (ascending for an unsorted column).
GridSortOrder reversedSortOrder(GridSortOrder order);
// Sort positions 0, 1, ... in the columns' present order; grouped columns take none.
void renumberSorting(QList<GridColumn> &columns);
// The columns of `order` grouped at levels 0, 1, ..., out of the sorting and ascending when
// they had no order; every other column ungrouped.
void renumberGrouping(QList<GridColumn> &columns, const QList<int> &order);
