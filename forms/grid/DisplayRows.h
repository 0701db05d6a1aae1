#pragma once

#include "grid/GridColumn.h"
#include "grid/GridFilter.h"
#include "grid/GridRows.h"

#include <QSet>
#include <QString>
#include <QVariant>

#include <vector>

class DataSet;

// When group footers show.
enum class GroupFooterMode { Never, WhenExpanded, Always };

// What the rows are made of: the filter, the sort and grouping columns and the summaries,
// each naming the dataset field it reads. Summaries name the grid column they belong to.
struct DisplayRowsPlan {
    struct Sort {
        int field = -1;
        bool descending = false;
    };
    struct Group {
        int column = -1;    // grid column
        int field = -1;
        bool descending = false;
    };
    struct Summary {
        int column = -1;    // grid column
        int field = -1;
        SummaryPosition position = SummaryPosition::Footer;
        SummaryKind kind = SummaryKind::None;
    };
    GridFilter filter;
    std::vector<Sort> sort;
    std::vector<Group> groups;
    std::vector<Summary> summaries;
    GroupFooterMode groupFooters = GroupFooterMode::Never;
};

// The rows a grid shows, in the order it shows them: the dataset's rows that pass the
// filter, sorted, and with grouping the group rows and group footers between them. This
// list is what the view paints and what printing and exports walk.
//
// No object per row: with neither filter, sort nor grouping the rows are the dataset's own
// (no index at all); otherwise one index array holds the dataset rows in order and, when
// grouped, a second one the display entries. Sorting reads each key once (text keys as
// Turkish collation keys) and frees the keys afterwards.
class DisplayRows : public GridRows {
public:
    struct GroupInfo {
        int parent = -1;
        int level = 0;
        int column = -1;        // the grid column of this level
        int field = -1;
        int firstRow = 0;       // the group's rows in `orderedRow` positions
        int rowCount = 0;
        std::vector<int> children;
        bool expanded = false;
        QString path;           // the group values from the top, as a key for its expanded state
    };

    void setDataSet(const DataSet *dataSet) { m_dataSet = dataSet; }
    // Rebuilds everything from the dataset's rows; `gridMode` shows them as they are.
    void rebuild(const DisplayRowsPlan &plan, bool gridMode);
    // Rebuilds the entries of the groups after an expand or a collapse (no re-sort).
    void rebuildEntries();

    int count() const override;
    DisplayRowKind kind(int displayRow) const override;
    // The dataset row of a data row; -1 for group rows and footers.
    int dataRow(int displayRow) const;
    int groupOf(int displayRow) const override;
    int level(int displayRow) const override;
    // The display row of a dataset row; -1 when it is filtered out or in a collapsed group.
    int displayRowOf(int dataRow) const;

    // Rows that passed the filter, and a data row's position among them (0-based; -1).
    int dataRowCount() const override;
    int orderPosition(int dataRow) const;
    int orderedRow(int position) const;

    bool isGrouped() const override { return !m_groups.empty(); }
    bool isIndexed() const { return m_indexed; }
    int groupCount() const override { return int(m_groups.size()); }
    const GroupInfo &group(int g) const { return m_groups[size_t(g)]; }
    int groupLevel(int g) const override { return group(g).level; }
    int groupColumn(int g) const override { return group(g).column; }
    bool isGroupExpanded(int g) const override { return group(g).expanded; }
    // The groups of the first level, in order (their children follow `GroupInfo::children`).
    const std::vector<int> &topGroups() const { return m_topGroups; }
    // The value a group shows: its field's value in its first row.
    QVariant groupValue(int g) const override;
    void setExpanded(int g, bool expanded);
    void setAllExpanded(bool expanded);
    // The group whose rows hold `dataRow` at each level, expanded, so that it shows.
    void expandTo(int dataRow);
    // Where a data row is: its own display row, or the row of the collapsed group that
    // holds it; -1 when it is filtered out.
    int visibleRowFor(int dataRow) const;

    QVariant footerSummary(int column) const override;
    QVariant groupSummary(int g, int column, SummaryPosition position) const override;
    bool hasSummary(int column, SummaryPosition position) const override;

    // A row the dataset inserted at `dataRow` while it is being edited shows at
    // `displayRow` until it is posted (then the rows are rebuilt) or cancelled.
    void insertPending(int dataRow, int displayRow);
    // The dataset removed a row; entries of later rows move up. Returns the display row
    // the removed row had (-1).
    int removeRow(int dataRow);
    int pendingDisplayRow() const { return m_pending >= 0 ? m_pendingAt : -1; }

    // Bytes held per dataset row by the index arrays (for the benchmark).
    size_t memoryBytes() const;

private:
    void filterAndSort(const DisplayRowsPlan &plan);
    void buildGroups(const DisplayRowsPlan &plan, const std::vector<int> &groupBreaks);
    void computeSummaries(const DisplayRowsPlan &plan);
    void appendEntries(int g);
    int baseCount() const;
    int baseRow(int displayRow) const;   // -1 for the pending row
    int baseToDisplay(int base) const;
    quint32 entry(int baseRow) const;
    void buildInverse() const;

    const DataSet *m_dataSet = nullptr;
    bool m_indexed = false;
    std::vector<int> m_order;              // dataset rows in display order (indexed)
    std::vector<quint32> m_entries;        // kind in the top two bits (grouped)
    std::vector<GroupInfo> m_groups;
    std::vector<int> m_topGroups;
    int m_levels = 0;
    GroupFooterMode m_groupFooters = GroupFooterMode::Never;
    QSet<QString> m_expanded;              // paths of expanded groups, kept across rebuilds
    mutable std::vector<int> m_inverse;    // dataset row -> display row, built on demand
    mutable bool m_inverseValid = false;
    int m_pending = -1;
    int m_pendingAt = -1;

    struct SummaryValues {
        int column;
        SummaryPosition position;
        QVariant footer;
        std::vector<QVariant> groups;
    };
    std::vector<SummaryValues> m_summaries;
};
