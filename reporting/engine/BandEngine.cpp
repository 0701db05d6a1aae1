/*
 * Prepares a report by walking the datasets of its pages and laying the bands they call for onto
 * prepared pages. begin() builds and compiles everything the walk needs. After that each step()
 * either advances the page phase (start, masters, summary) or moves the topmost frame of m_stack
 * through its own steps, with detail runs stacked above the run that opened them. Placing goes
 * through render(), which fills the shared m_image, and append(), which moves that image onto the
 * last page, so whatever is needed from m_image must be read before the next render. When a page
 * count is needed while evaluating, the whole walk runs twice.
 */
#include "engine/BandEngine.h"

#include "engine/Band.h"
#include "engine/DataSetLink.h"
#include "engine/DotMatrix.h"
#include "engine/Report.h"
#include "engine/ReportError.h"
#include "engine/ReportPage.h"
#include "engine/Units.h"
#include "engine/Values.h"

#include <QFileInfo>

namespace report {
namespace {

// What floating-point sums of heights may be off by.
constexpr double kTolerance = 1e-6;

} // namespace

// The evaluation context of a preparation: aggregates answer from their accumulators.
class BandEngine::Context : public EvaluationContext {
public:
    explicit Context(const AggregateSet &aggregates) : m_aggregates(aggregates) {}

    QVariant aggregateValue(const AggregateCall &call) override
    {
        // An aggregate without an accumulator gives a null value instead of failing.
        const Accumulator *a = m_aggregates.find(call);
        return a ? a->value() : QVariant();
    }

private:
    const AggregateSet &m_aggregates;
};

BandEngine::BandEngine(Report &report, std::function<QDateTime()> clock)
    : m_report(report), m_context(std::make_unique<Context>(m_aggregates)), m_out(std::make_shared<PreparedReport>())
{
    if (!clock) {
        // Without a clock the time is read once, so every date or time asked of the context during
        // the preparation is the same, even over two passes.
        const QDateTime start = QDateTime::currentDateTime();
        clock = [start] { return start; };
    }
    m_context->clock = std::move(clock);
}

BandEngine::~BandEngine()
{
    // Also puts the cursors back when begin() or step() threw and the caller never got to end().
    end();
}

void BandEngine::begin()
{
    m_out->title = m_report.description().isEmpty() ? QFileInfo(m_report.fileName()).completeBaseName() : m_report.description();
    for (ReportPage *page : m_report.pages())
        if (!page->isDataPage() && page->flag(Prop::Visible)) {
            // m_trees and m_grids grow together, so one index serves both. They must stay as they
            // are after this loop: m_links and m_conditions are keyed by the addresses of the
            // nodes and group levels inside the trees.
            m_trees.push_back(buildPageTree(*page));
            m_grids.push_back(page->isDotMatrix() ? characterGrid(*page) : CharacterGrid());
        }
    m_queries = std::make_unique<DesignQueries>(m_report);
    openLinks();
    // The printer has to exist before the trees are compiled, because compileBand() uses it.
    m_printer = std::make_unique<BandPrinter>(*m_out, m_report);
    for (const PageTree &t : m_trees)
        compileTree(t);
    startPass();
}

void BandEngine::end()
{
    m_cursors.restore();
}

DataSetLink &BandEngine::linkOf(const DataNode &node) const
{
    return *m_links.value(&node);
}

void BandEngine::openLinks()
{
    // Opens the report's own datasets first, then those named by the bands. Only when the queries
    // are open too is each band's dataset checked, so a band's dataset may be one that openAll()
    // opens.
    for (const QString &name : m_report.dataSetNames())
        if (DataSetLink *link = m_report.findLink(name))
            link->open();
    std::vector<DataSetLink *> walked;
    for (const PageTree &t : m_trees)
        for (const auto &node : t.nodes) {
            const Band *band = node->band;
            const QString name = band->dataSetName();
            if (name.isEmpty())
                throw ReportError(QStringLiteral("%1: the band has no dataset").arg(band->name()));
            DataSetLink *link = m_report.findLink(name);
            if (!link)
                throw ReportError(QStringLiteral("%1: the report has no dataset \"%2\"").arg(band->name(), name));
            link->open();
            m_links.insert(node.get(), link);
            walked.push_back(link);
        }
    m_queries->openAll();
    for (const PageTree &t : m_trees)
        for (const auto &node : t.nodes)
            if (!linkOf(*node).isActive())
                throw ReportError(QStringLiteral("%1: the dataset \"%2\" is not open").arg(node->band->name(), node->band->dataSetName()));
    // Rows are noted only after every walked dataset is known to be open. A link with a master
    // gets one index, shared by all the bands that walk it.
    for (DataSetLink *link : walked) {
        m_cursors.keep(link->dataSet());
        if (link->master() && !m_indexes.contains(link))
            m_indexes.insert(link, std::make_shared<FieldListIndex>(*link));
    }
}

void BandEngine::compileTree(const PageTree &tree)
{
    // The scope settles when a band's aggregates are reset: title and summary with the pass, page
    // header and footer with each page, data band, column header and footer with each run of their
    // node, group bands with each opening of their group.
    compileBand(tree.title, {ScopeKind::Report, nullptr});
    compileBand(tree.pageHeader, {ScopeKind::Page, nullptr});
    compileBand(tree.pageFooter, {ScopeKind::Page, nullptr});
    compileBand(tree.summary, {ScopeKind::Report, nullptr});
    for (const auto &node : tree.nodes) {
        const Scope run{ScopeKind::Run, node.get()};
        compileBand(node->band, run);
        compileBand(node->columnHeader, run);
        compileBand(node->footer, run);
        for (const GroupLevel &g : node->groups) {
            const Scope group{ScopeKind::Group, &g};
            compileBand(g.header, group);
            compileBand(g.footer, group);
            m_conditions.emplace(&g, ExpressionCompiler(m_report).compile(g.header->condition(), g.header->name()));
        }
    }
}

void BandEngine::compileBand(const Band *band, Scope scope)
{
    // Optional bands arrive here as null. Each band that is placed later must have passed through
    // here, since placing looks it up with m_bands.at(), which throws for an unknown band.
    if (!band)
        return;
    CompiledBand compiled = m_printer->compile(*band, scope);
    for (const AggregateUse &use : compiled.aggregates)
        m_aggregates.add(*use.call, scope, use.objectName, use.expression);
    // One band that needs the count in advance is enough to have the whole report walked twice.
    m_secondPassNeeded = m_secondPassNeeded || compiled.needsSecondPass;
    m_bands.emplace(band, std::move(compiled));
}

bool BandEngine::lostItsData() const
{
    // A frame still at Begin has not started its walk, so it has no data to lose yet.
    for (const Frame &f : m_stack)
        if (f.step != Step::Begin && !f.walk.isAlive())
            return true;
    return false;
}

// ---- passes and pages ------------------------------------------------------------------

void BandEngine::startPass()
{
    // Both passes start from here with nothing carried over: pages, outline and waiting texts of
    // the first pass are dropped, or the second would add to them. A report without printed pages
    // is done at once.
    m_out->pages.clear();
    m_out->outline.clear();
    m_deferred.clear();
    m_aggregates.resetAll();
    m_stack.clear();
    m_tree = 0;
    m_phase = PagePhase::Start;
    m_master = 0;
    m_done = m_trees.empty();
}

void BandEngine::finishPass()
{
    // The first pass only serves to count the pages. Its total is put in the context and the walk
    // begins again, this time with a number for the expressions that need it.
    if (m_secondPassNeeded && !m_secondPass) {
        m_secondPass = true;
        m_context->system.totalPages = pages();
        startPass();
        return;
    }
    const int total = pages();
    // The count is the separator between the pieces of a waiting text: {"Page 3 of ", ""} joined
    // with "12" gives "Page 3 of 12". On a grid the text is laid out again, as its length is known
    // only now.
    for (const auto &[page, d] : m_deferred) {
        const QString count = d.hideZeros && total == 0 ? QString() : formatDisplayValue(qint64(total), d.format);
        PreparedPage &p = m_out->pages[size_t(page)];
        if (p.grid.isSet())
            layOnGrid(p.items[d.item], d.pieces.join(count), p.grid);
        else
            p.items[d.item].text = d.pieces.join(count);
    }
    m_done = true;
}

bool BandEngine::step()
{
    if (m_done)
        return false;
    // Open runs go before the page phase, so the next master, or the summary, has to wait until
    // the current master and its details have ended.
    if (!m_stack.empty()) {
        stepFrame();
        return true;
    }
    switch (m_phase) {
    case PagePhase::Start:
        m_printedBands.clear();
        m_pageOfTree = 0;
        // The stack is empty here, so no column header of an earlier run is repeated on the first
        // page of a tree.
        startPage(true);
        m_master = 0;
        m_phase = PagePhase::Masters;
        break;
    case PagePhase::Masters:
        if (m_master < tree().masters.size()) {
            Frame f;
            f.node = tree().masters[m_master++];
            m_stack.push_back(std::move(f));
        } else {
            m_phase = PagePhase::Summary;
        }
        break;
    case PagePhase::Summary:
        if (tree().summary)
            placeContent(tree().summary);
        finishPage();
        if (++m_tree == m_trees.size())
            finishPass();
        else
            m_phase = PagePhase::Start;
        break;
    }
    return !m_done;
}

double BandEngine::footerReserve(bool firstOfTree) const
{
    // Uses the same first-page rule as finishPage(), so that space is kept exactly on pages where
    // the footer may print.
    const Band *footer = tree().pageFooter;
    if (!footer || (firstOfTree && !footer->printOnFirstPage()))
        return 0;
    const CompiledBand &band = m_bands.at(footer);
    return band.visible ? band.height : 0;
}

void BandEngine::startPage(bool firstOfTree)
{
    const ReportPage &design = *tree().page;
    PreparedPage page;
    page.widthMm = design.paperWidth();
    page.heightMm = design.paperHeight();
    page.orientation = design.orientation();
    page.grid = m_grids[m_tree];
    m_out->pages.push_back(std::move(page));
    // The new page is already in the list, so its number is simply the count of pages. Page
    // aggregates are reset only now, after the footer of the page before has been printed with
    // them.
    m_context->system.page = m_context->system.pageNumber = pages();
    m_aggregates.reset(ScopeKind::Page);
    m_y = 0;
    // With a printable height of 1000 and a footer of 40, content ends at 960; on a first page
    // without the footer it ends at 1000.
    m_bottom = printableHeight() - footerReserve(firstOfTree);
    if (firstOfTree && tree().title)
        placeFixed(tree().title);
    if (tree().pageHeader && (!firstOfTree || tree().pageHeader->printOnFirstPage()))
        placeFixed(tree().pageHeader);
    // Runs from the outermost inwards, so a master's column header stands above that of its
    // detail. Only runs that have already printed their header repeat it.
    for (const Frame &f : m_stack)
        if (f.headerPrinted && f.node->columnHeader->reprintOnNewPage())
            placeFixed(f.node->columnHeader);
    // Headers do not count as content, but a visible title does: a first data band that does not
    // fit below it may still move to a new page.
    m_pageHasContent = firstOfTree && tree().title && m_bands.at(tree().title).visible;
}

void BandEngine::finishPage()
{
    const Band *footer = tree().pageFooter;
    if (!footer || (m_pageOfTree == 0 && !footer->printOnFirstPage()))
        return;
    const CompiledBand &band = m_bands.at(footer);
    if (!band.visible)
        return;
    render(band);
    append(printableHeight() - m_image.height, false);
}

void BandEngine::newPage()
{
    // The order matters: the footer must print while the old page is the last one and its number
    // and aggregates still hold.
    finishPage();
    ++m_pageOfTree;
    startPage(false);
}

void BandEngine::render(const CompiledBand &band)
{
    const CharacterGrid &grid = m_grids[m_tree];
    m_printer->print(band, grid.isSet() ? grid.width() : tree().page->printableWidth(), *m_context, m_image);
}

// A dot-matrix page is filled down to its grid's last whole line.
double BandEngine::printableHeight() const
{
    const CharacterGrid &grid = m_grids[m_tree];
    return grid.isSet() ? grid.height() : tree().page->printableHeight();
}

// Places a band of the page's frame where the page stands. It never starts a new page, because
// startPage() calls it and would be entered again; what does not fit is cut at m_bottom.
BandEngine::Placement BandEngine::placeFixed(const Band *band)
{
    const CompiledBand &compiled = m_bands.at(band);
    if (!compiled.visible)
        return {pages() - 1, m_y};
    render(compiled);
    const bool cut = m_y + m_image.height > m_bottom + kTolerance;
    const Placement at = append(m_y, cut);
    m_y = cut ? m_bottom : m_y + m_image.height;
    return at;
}

// Places a band that may move to a new page. It moves only if the current page has content, so a
// band higher than a whole page is cut on a fresh page instead of starting pages without end. With
// m_bottom at 960, a band of 1200 at 100 is cut there and m_y becomes 960.
BandEngine::Placement BandEngine::placeContent(const Band *band)
{
    const CompiledBand &compiled = m_bands.at(band);
    if (!compiled.visible)
        return {pages() - 1, m_y};
    render(compiled);
    // A band that asks for a new page gets one from its second printing in the tree on; its first
    // stays where it falls.
    const bool startsPage = compiled.startNewPage && m_printedBands.contains(band);
    const bool overflows = m_y + m_image.height > m_bottom + kTolerance;
    if (m_pageHasContent && (startsPage || overflows)) {
        newPage();
        // Rendered again because the header and footer printed by newPage() have overwritten
        // m_image, and because the page number and page aggregates have changed.
        render(compiled);
    }
    const bool cut = m_y + m_image.height > m_bottom + kTolerance;
    const Placement at = append(m_y, cut);
    m_y = cut ? m_bottom : m_y + m_image.height;
    m_pageHasContent = true;
    m_printedBands.insert(band);
    return at;
}

BandEngine::Placement BandEngine::append(double top, bool cut)
{
    const ReportPage &design = *tree().page;
    PreparedPage &page = m_out->pages.back();
    // Item positions are in band coordinates until here; the margins and the band's top make them
    // positions on the paper.
    const QPointF offset(millimetresToUnits(design.leftMargin()), millimetresToUnits(design.topMargin()) + top);
    const QRectF cutArea(0, offset.y(), page.size().width(), m_bottom - top);
    const size_t base = page.items.size();
    if (!m_image.items.empty())
        page.bands.push_back(quint32(base));
    for (PageItem &item : m_image.items) {
        item.rect.translate(offset);
        if (!item.clip.isNull())
            item.clip.translate(offset);
        // A cut narrows a clip the item already has, such as a picture's box, and does not replace
        // it.
        if (cut)
            item.clip = item.clip.isNull() ? cutArea : item.clip.intersected(cutArea);
        page.items.push_back(std::move(item));
    }
    for (DeferredText &d : m_image.deferred) {
        // Waiting texts are numbered within the band image. Adding the items already on the page
        // makes the number one that finishPass() can use.
        d.item += base;
        m_deferred.emplace_back(pages() - 1, std::move(d));
    }
    return {pages() - 1, offset.y()};
}

// ---- data bands --------------------------------------------------------------------------

void BandEngine::useLines(const Frame &f)
{
    m_context->system.line = f.line;
    m_context->system.lineNumber = f.lineNumber;
}

void BandEngine::stepFrame()
{
    Frame &f = m_stack.back();
    // A detail run has its own line counters, so they are put back in the context each time its
    // master continues.
    useLines(f);
    switch (f.step) {
    case Step::Begin: beginRun(f); break;
    case Step::Row: printRow(f); break;
    case Step::Details: advance(f); break;
    case Step::End: endRun(f); break;
    }
}

void BandEngine::beginRun(Frame &f)
{
    const DataNode &n = *f.node;
    DataSetLink &link = linkOf(n);
    // A run below a master refreshes its queries first, so the walk begins on rows for the
    // master's current row.
    if (n.master)
        m_queries->refresh(link);
    const auto index = m_indexes.constFind(&link);
    f.walk.begin(link, index == m_indexes.constEnd() ? nullptr : index->get());
    f.hasRows = !f.walk.atEnd();
    m_aggregates.reset(ScopeKind::Run, &n);
    // A master without rows still prints its column header and footer; a detail without rows
    // prints neither. headerPrinted is set only after placing, or a page started for the header
    // itself would print it twice.
    if (n.columnHeader && (f.hasRows || !n.master)) {
        placeContent(n.columnHeader);
        f.headerPrinted = true;
    }
    if (!f.hasRows) {
        f.step = Step::End;
        return;
    }
    f.groupValues.resize(n.groups.size());
    openGroups(f, 0);
    f.step = Step::Row;
}

void BandEngine::printRow(Frame &f)
{
    const DataNode &n = *f.node;
    f.walk.sync();
    ++f.line;
    ++f.lineNumber;
    useLines(f);
    // A row counts on the page it prints on, which is known only once it is placed.
    std::vector<std::pair<Accumulator *, QVariant>> pageRows;
    for (Accumulator *a : m_aggregates.over(n.band)) {
        QVariant v = a->argument(*m_context);
        // Other aggregates take the row before it is placed, so the row can show a total that
        // includes itself. Those of the page wait: if the row moves on, the old page's footer must
        // not count it.
        if (a->scope().kind == ScopeKind::Page)
            pageRows.emplace_back(a, std::move(v));
        else
            a->add(v);
    }
    placeContent(n.band);
    for (const auto &[a, v] : pageRows)
        a->add(v);
    ++m_rows;
    f.detail = 0;
    f.step = Step::Details;
}

void BandEngine::advance(Frame &f)
{
    const DataNode &n = *f.node;
    if (f.detail < n.details.size()) {
        f.walk.sync();
        Frame detail;
        // Pushing may move the frames in memory and leave f dangling, so the detail number is
        // advanced before it and nothing touches f after it.
        detail.node = n.details[f.detail++];
        m_stack.push_back(std::move(detail));
        return;
    }
    if (!f.walk.next()) {
        f.step = Step::End;
        return;
    }
    const int level = changedGroup(f);
    // With groups on country and city, a new country gives level 0: footers city then country,
    // headers country then city. A new city alone gives level 1 and leaves the country open.
    if (level >= 0) {
        // Group footers show the last row of their group.
        f.walk.stepBack();
        closeGroups(f, level);
        f.walk.stepForward();
        openGroups(f, level);
    }
    f.step = Step::Row;
}

void BandEngine::endRun(Frame &f)
{
    const DataNode &n = *f.node;
    f.walk.sync();
    if (f.groupsOpen)
        closeGroups(f, 0);
    if (n.footer && (f.hasRows || !n.master))
        placeContent(n.footer);
    // Destroys the frame that f refers to, so it has to come last.
    m_stack.pop_back();
}

int BandEngine::changedGroup(Frame &f)
{
    const DataNode &n = *f.node;
    // Looks from the outermost group inwards, so the first difference found also covers all the
    // levels inside it.
    for (size_t i = 0; i < n.groups.size(); ++i)
        if (values::compare(m_conditions.at(&n.groups[i]).evaluate(*m_context), f.groupValues[i]) != 0)
            return int(i);
    return -1;
}

void BandEngine::openGroups(Frame &f, int from)
{
    const DataNode &n = *f.node;
    // Outline entries are nested below the groups of the enclosing runs: under a master with two
    // groups, the first group of a detail gets level 2.
    int outer = 0;
    for (size_t i = 0; i + 1 < m_stack.size(); ++i)
        outer += int(m_stack[i].node->groups.size());
    for (size_t i = size_t(from); i < n.groups.size(); ++i) {
        const GroupLevel &g = n.groups[i];
        f.groupValues[i] = m_conditions.at(&g).evaluate(*m_context);
        m_aggregates.reset(ScopeKind::Group, &g);
        const bool shown = m_bands.at(g.header).visible;
        const Placement at = placeContent(g.header);
        // m_image still holds the header's texts here, as append() moves out only its items. A
        // hidden header leaves the texts of another band there, so the group's value is used
        // instead.
        const QString text = shown ? m_image.texts.join(QLatin1Char(' ')).trimmed() : QString();
        m_out->outline.push_back({text.isEmpty() ? values::toText(f.groupValues[i]) : text, outer + int(i), at.page, at.top});
    }
    // The line count begins again with any group that opens, while lineNumber goes on through the
    // whole run.
    f.line = 0;
    f.groupsOpen = true;
}

void BandEngine::closeGroups(Frame &f, int from)
{
    const DataNode &n = *f.node;
    for (int i = int(n.groups.size()) - 1; i >= from; --i)
        if (n.groups[size_t(i)].footer)
            placeContent(n.groups[size_t(i)].footer);
    if (from == 0)
        f.groupsOpen = false;
}

} // namespace report
