#pragma once

#include "engine/Aggregates.h"
#include "engine/BandPrinter.h"
#include "engine/BandTree.h"
#include "engine/DataWalk.h"
#include "engine/Expression.h"
#include "engine/PreparedReport.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace report {

class DataSetLink;
class Report;

// The band engine: walks the datasets of a report's printed pages and fills pages with
// the bands in their order. It works a step at a time (a step prints at most one data
// row), so that a caller can share the thread with a window between steps.
class BandEngine {
public:
    BandEngine(Report &report, std::function<QDateTime()> clock);
    ~BandEngine();

    // Opens the datasets, notes their rows and compiles the design. Throws ReportError
    // (ExpressionError for expressions) naming the object, the expression and the name.
    void begin();
    // One step; false once the report is prepared. Throws like begin().
    bool step();
    // Puts the walked datasets back on their rows (also done when the engine goes).
    void end();

    // Whether a dataset the walk is on was closed or went away meanwhile.
    bool lostItsData() const;
    int rows() const { return m_rows; }
    int pages() const { return int(m_out->pages.size()); }
    std::shared_ptr<PreparedReport> result() const { return m_out; }

private:
    enum class Step { Begin, Row, Details, End };
    struct Frame {
        const DataNode *node = nullptr;
        Step step = Step::Begin;
        RowWalk walk;
        std::vector<QVariant> groupValues;
        bool groupsOpen = false;
        bool headerPrinted = false;
        bool hasRows = false;
        size_t detail = 0;
        int line = 0;
        int lineNumber = 0;
    };
    enum class PagePhase { Start, Masters, Summary };
    struct Placement {
        int page = 0;
        double top = 0;
    };
    class Context;

    void compileTree(const PageTree &tree);
    void compileBand(const Band *band, Scope scope);
    void openLinks();
    DataSetLink &linkOf(const DataNode &node) const;

    void stepFrame();
    void beginRun(Frame &f);
    void printRow(Frame &f);
    void advance(Frame &f);
    void endRun(Frame &f);
    int changedGroup(Frame &f);
    void openGroups(Frame &f, int from);
    void closeGroups(Frame &f, int from);
    void useLines(const Frame &f);

    void startPass();
    void finishPass();
    void startPage(bool firstOfTree);
    void finishPage();
    void newPage();
    Placement placeContent(const Band *band);
    Placement placeFixed(const Band *band);
    void render(const CompiledBand &band);
    Placement append(double top, bool cut);
    double footerReserve(bool firstOfTree) const;
    double printableHeight() const;
    const PageTree &tree() const { return m_trees[m_tree]; }

    Report &m_report;
    std::unique_ptr<Context> m_context;
    std::shared_ptr<PreparedReport> m_out;
    std::unique_ptr<DesignQueries> m_queries;
    CursorKeeper m_cursors;
    std::vector<PageTree> m_trees;
    std::vector<CharacterGrid> m_grids;  // of each tree's page; not set for other pages
    QHash<const DataNode *, DataSetLink *> m_links;
    QHash<const DataSetLink *, std::shared_ptr<FieldListIndex>> m_indexes;
    std::unordered_map<const Band *, CompiledBand> m_bands;
    std::unordered_map<const GroupLevel *, CompiledExpression> m_conditions;
    AggregateSet m_aggregates;
    std::unique_ptr<BandPrinter> m_printer;
    BandImage m_image;

    bool m_secondPassNeeded = false;
    bool m_secondPass = false;
    bool m_done = false;
    size_t m_tree = 0;
    PagePhase m_phase = PagePhase::Start;
    size_t m_master = 0;
    std::vector<Frame> m_stack;
    QSet<const Band *> m_printedBands;
    std::vector<std::pair<int, DeferredText>> m_deferred;  // page, text
    int m_rows = 0;

    // The page being filled: y runs from the printable area's top, in report units.
    int m_pageOfTree = 0;
    double m_y = 0;
    double m_bottom = 0;
    bool m_pageHasContent = false;
};

} // namespace report
