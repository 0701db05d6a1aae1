#pragma once

#include "db/DataSet.h"
#include "db/StatementWorker.h"
#include "grid/DisplayRows.h"
#include "grid/ServerModeSql.h"

#include <QHash>
#include <QObject>
#include <QSet>

#include <deque>
#include <functional>
#include <vector>

class TCorvanaDB;

// The rows of a grid in server mode: one SELECT statement of the program and the key
// fields that identify its rows, read a part at a time instead of all at once. The grid's
// filter, sorting, one level of grouping and the summaries become SQL over the statement
// (`SELECT ... FROM (statement) T WHERE ... ORDER BY ...`, ServerModeSql.h):
//
// - opening reads the statement's fields (the key fields must be among them), then the
//   number of rows with the footer's summaries; grouped, one row per group value with its
//   count and the groups' summaries;
// - rows come in blocks of `kBlockRows` in a complete order (the sort columns, then the
//   key): the next block is sought from the last row of the one before, the block before
//   from the first row of the one after, the last block from the end; a far jump uses the
//   order values of every block's first row, read in one pass the first time one is
//   needed, and until then, as the
//   last resort, the order values of the block's first row found by its number (OFFSET)
//   and a seek from them;
// - at most `kCachedBlocks` blocks are kept (the ones least recently shown go first);
//   after the blocks in sight, the blocks beside them are read ahead.
//
// Every statement runs on a worker thread over a connection of the source's own
// (StatementWorker.h), so the window never waits: blocks and group rows on one, the count
// with the footer's summaries and the index of far jumps on a second beside it, so that
// the first rows show while the rows are still counted. Rows that have not arrived yet read as
// missing (`hasRow`) and the view paints placeholders for them. A failure (a statement
// the database cannot run over the wrapped one, a key field the result lacks) is kept as
// `errorText` and signalled; the source then holds no rows.
class ServerModeSource : public QObject, public GridRows {
    Q_OBJECT
public:
    static constexpr int kBlockRows = 100;
    static constexpr int kCachedBlocks = 60;
    static constexpr int kDistinctValues = 1000;

    explicit ServerModeSource(QObject *parent = nullptr);
    ~ServerModeSource() override;

    // The database: the connection string, engine and statement time-out of a connection
    // of the program (the source opens a connection of its own to the same database).
    void setConnection(const TCorvanaDB &connection);
    void setSql(const QString &statement);
    QString sql() const { return m_sql; }
    // The fields that identify a row, separated by ';' or ','.
    void setKeyFieldNames(const QString &names);
    QString keyFieldNames() const { return m_keyNames; }

    // Starts reading (fields, then rows); `opened` or `failed` follows.
    void open();
    void close();
    // The fields arrived and the key fields are among them.
    bool isActive() const { return m_active; }
    bool isOpening() const { return m_opening; }
    QString errorText() const { return m_error; }
    const QList<FieldDef> &fields() const { return m_fields; }
    int fieldIndex(const QString &name) const;
    // What a field shows as; the next open reads the fields afresh.
    void setFieldDisplayLabel(int field, const QString &label) { m_fields[field].displayLabel = label; }
    void setFieldDisplayFormat(int field, const QString &format) { m_fields[field].displayFormat = format; }

    // What the rows are made of; only the first grouping level is used.
    void setPlan(const DisplayRowsPlan &plan);
    const DisplayRowsPlan &plan() const { return m_plan; }

    // ---- the rows as the grid shows them
    int count() const override;
    DisplayRowKind kind(int displayRow) const override;
    int groupOf(int displayRow) const override;
    int level(int displayRow) const override;
    int dataRowCount() const override;
    bool isGrouped() const override { return m_grouped; }
    int groupCount() const override { return int(m_groups.size()); }
    int groupLevel(int) const override { return 0; }
    int groupColumn(int) const override;
    bool isGroupExpanded(int group) const override;
    QVariant groupValue(int group) const override;
    QVariant footerSummary(int column) const override;
    QVariant groupSummary(int group, int column, SummaryPosition position) const override;
    bool hasSummary(int column, SummaryPosition position) const override;
    // The number of rows of a group.
    qint64 groupRowCount(int group) const;

    // Whether a data row's values have arrived; asking for a missing one reads its block.
    bool hasRow(int displayRow) const;
    // The same without asking for it.
    bool rowArrived(int displayRow) const;
    // A value of a data row in its field's kind; null until the row arrived.
    QVariant value(int displayRow, int field) const;
    // A data row's place among all data rows in order (0 the first); -1 for other rows.
    qint64 dataPosition(int displayRow) const;
    // The display row of a group row.
    int groupDisplayRow(int group) const;

    void setExpanded(int group, bool expanded);
    void setAllExpanded(bool expanded);

    // ---- waiting (the windows are painted meanwhile; the user's input waits)
    bool isBusy() const { return !m_pending.isEmpty() || !m_wanted.empty(); }
    // Until nothing is being read, or `timeoutMs` passed (false).
    bool waitForIdle(int timeoutMs = 60000);

    // Every row in the shown order with all groups expanded: `visit` gets the row's group
    // (-1 when not grouped) and its values in their fields' kinds, and stops the walk by
    // returning false. `positions`, when given, keeps only the data rows at those places
    // among all data rows in order (sorted). False with the reason when the rows could not
    // be read.
    bool readAll(const std::function<bool(int group, const QVariantList &values)> &visit, QString *error,
                 const QList<qint64> *positions = nullptr);
    // The field's different values in order, at most kDistinctValues of them (waits).
    QVariantList distinctValues(int field, QString *error);

signals:
    void opened();
    void aboutToReset();
    void reset();
    void rowsArrived(int firstDisplayRow, int lastDisplayRow);
    void summariesArrived();
    void failed(const QString &text);
    void busyChanged(bool busy);
    // A statement ran for what is shown now (its text and how long it took).
    void statementRun(const QString &sql, qint64 milliseconds);

private:
    struct Block {
        QList<QByteArray> rows;
        quint64 used = 0;
    };
    struct Segment {
        SqlCondition where;
        qint64 count = 0;
        QHash<int, Block> blocks;
        QSet<int> loading;
        std::vector<QVariantList> index;   // order values of each block's first row
        enum class Index { None, Reading, Ready, Failed } indexState = Index::None;
    };
    struct Group {
        QVariant value;                    // as read
        qint64 count = 0;
        bool expanded = false;
        int displayStart = 0;
        QVariantList summaries;            // by `m_groupAggregates`
        Segment segment;
    };
    struct Wanted {
        int segment;   // group, -1 for the rows of an ungrouped grid
        int block;
        bool operator==(const Wanted &o) const { return segment == o.segment && block == o.block; }
    };
    struct Place {
        int segment = -1;
        qint64 row = -1;   // within the segment; -1 for group rows and footers
        int group = -1;
        DisplayRowKind kind = DisplayRowKind::Data;
    };

    using Handler = std::function<void(const StatementWorker::Result &)>;
    void submit(const ServerModeSql::Statement &statement, Handler handler, bool describe = false,
                StatementWorker *worker = nullptr);
    // What stores a block when its rows arrive.
    Handler blockArrival(int segmentId, int block, bool backwards);
    void onFinished(const StatementWorker::Result &result);
    // A failure; a `fatal` one (opening) closes the source, any other leaves it open
    // without rows until what the rows are made of changes.
    void fail(const QString &text, bool fatal);
    bool waitUntil(const std::function<bool()> &done, int timeoutMs);
    QVariant summaryValue(const DisplayRowsPlan::Summary &summary, const QVariant &raw) const;
    // Tells the views, forgets the rows, groups and summaries, and drops the statements
    // still to come (their answers are for rows no longer shown).
    void dropRows();
    void restart();
    void readCounts();
    // A group open or closed, remembered by its value across re-reads.
    void markExpanded(Group &group, bool expanded);
    void layoutGroups();
    Place placeOf(int displayRow) const;
    // The block that holds a data row's values, null until they arrived.
    const Block *blockHolding(const Place &p) const;
    Segment *segment(int id);
    const Segment *segment(int id) const;
    // The statements over the program's statement, in the engine's dialect.
    ServerModeSql statements() const;
    QList<OrderColumn> rowOrder() const;
    // A row's values of the order's columns.
    QVariantList orderValues(const QByteArray &row, const QList<OrderColumn> &order) const;
    QVariant converted(int field, const QVariant &raw) const;
    void want(int segment, int block) const;
    void schedulePump() const;
    void pump();
    void fetchBlock(int segmentId, int block);
    void readIndex(int segmentId);
    void storeBlock(int segmentId, int block, QList<QByteArray> rows, bool reversedRows);
    void evict();
    int displayRowOf(int segmentId, qint64 row) const;
    void setBusy();

    StatementWorker *m_worker;       // blocks and group rows
    StatementWorker *m_sideWorker;   // counts with the footer's summaries, and the indexes of far jumps
    QString m_connectionString;
    DbEngine m_engine = DbEngine::Sqlite;
    QString m_sql;
    QString m_keyNames;
    QList<int> m_keys;
    QList<FieldDef> m_fields;
    bool m_active = false;
    bool m_opening = false;
    QString m_error;
    DisplayRowsPlan m_plan;

    int m_generation = 0;
    QHash<quint64, Handler> m_pending;
    bool m_wasBusy = false;

    bool m_grouped = false;
    int m_groupField = -1;
    int m_groupColumn = -1;
    bool m_groupDescending = false;
    bool m_counted = false;
    bool m_groupsRead = false;
    Segment m_all;
    std::vector<Group> m_groups;
    int m_displayCount = 0;
    QSet<QString> m_expandedValues;
    QList<DisplayRowsPlan::Summary> m_footerAggregates;
    QList<DisplayRowsPlan::Summary> m_groupAggregates;
    QHash<int, QVariant> m_footer;       // by grid column

    mutable std::deque<Wanted> m_wanted;
    mutable bool m_pumpScheduled = false;
    mutable quint64 m_useCounter = 0;
    bool m_blockInFlight = false;
    mutable Wanted m_lastAsked{-2, -1};  // the block last looked at (segment -2: none), for reading ahead
};
