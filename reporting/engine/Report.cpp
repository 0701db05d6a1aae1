/*
 * Keeps a report design as a tree of nodes and reads, saves, searches and extends it. Loading
 * builds a second report from the bytes and swaps its content in, so a failed read leaves the
 * current design alone; saving compares the newly written text with the text that was read. Pages,
 * variables and styles are looked up by walking the children on each call, with names compared
 * without regard to case. Dataset links are held apart from the tree, so that replacing the design
 * leaves them bound.
 */
#include "engine/Report.h"

#include "engine/Band.h"
#include "engine/DesignXml.h"
#include "engine/ReportError.h"
#include "engine/ReportObjects.h"
#include "engine/ReportPage.h"
#include "engine/Variable.h"

#include <QFile>
#include <QSaveFile>

namespace report {
namespace {

// Searches depth first, a node before its own children, so the first match in design order wins.
// Datasets, variables and styles are passed over and may share a name with a page, band or object.
ReportNode *findIn(const ReportNode &node, const QString &name)
{
    for (const auto &c : node.children()) {
        const KindGroup g = c->group();
        if (g != KindGroup::Page && g != KindGroup::Band && g != KindGroup::Object)
            continue;
        if (c->name().compare(name, Qt::CaseInsensitive) == 0)
            return c.get();
        if (ReportNode *found = findIn(*c, name))
            return found;
    }
    return nullptr;
}

// The text of a quoted literal ('it''s' gives it's), or null when the expression is not one.
QString quotedLiteral(const QString &expression)
{
    const QString t = expression.trimmed();
    if (t.size() < 2 || !t.startsWith(QLatin1Char('\'')) || !t.endsWith(QLatin1Char('\'')))
        return {};
    QString out;
    for (qsizetype i = 1; i < t.size() - 1; ++i) {
        if (t[i] == QLatin1Char('\'')) {
            // A lone quote inside means more than one literal: 'a'+'b' stops at the quote after a,
            // because + follows it. The second test rejects 'a'' as well, where the doubled quote
            // would use up the closing one.
            if (t[i + 1] != QLatin1Char('\'') || i + 1 == t.size() - 1)
                return {};
            ++i;
        }
        out += t[i];
    }
    // Null means "not a literal" to the caller, so the empty literal '' has to come back as an
    // empty but non-null string.
    return out.isNull() ? QStringLiteral("") : out;
}

template <class T>
T *findNamed(const QList<T *> &nodes, const QString &name)
{
    for (T *n : nodes)
        if (n->name().compare(name, Qt::CaseInsensitive) == 0)
            return n;
    return nullptr;
}

} // namespace

// The class chosen here has to fit the kind's group, because childrenIn and the typed getters cast
// with static_cast on the strength of the group alone. Dataset nodes and other groups without a
// class of their own become plain nodes.
std::unique_ptr<ReportNode> ReportNode::create(Kind kind)
{
    switch (vocabulary::kindInfo(kind).group) {
    case KindGroup::Report:
        return std::make_unique<Report>();
    case KindGroup::Page:
        return std::make_unique<ReportPage>(kind);
    case KindGroup::Band:
        return std::make_unique<Band>(kind);
    case KindGroup::Variable:
        return std::make_unique<Variable>(kind);
    case KindGroup::Style:
        return std::make_unique<Style>(kind);
    case KindGroup::Object:
        switch (kind) {
        case Kind::Text:
        case Kind::DotMatrixText:
            return std::make_unique<TextObject>(kind);
        case Kind::Picture:
            return std::make_unique<PictureObject>(kind);
        case Kind::Line:
            return std::make_unique<LineObject>(kind);
        case Kind::Shape:
            return std::make_unique<ShapeObject>(kind);
        case Kind::CheckBox:
            return std::make_unique<CheckBoxObject>(kind);
        case Kind::Query:
            return std::make_unique<QueryObject>(kind);
        default:
            return std::make_unique<ReportObject>(kind);
        }
    default:
        return std::make_unique<ReportNode>(kind);
    }
}

ReportNode *ReportNode::addChild(Kind kind)
{
    auto node = create(kind);
    // The name is picked before the node joins the tree, so the search for a free name cannot meet
    // the node itself. Under a root that is no report the node stays unnamed.
    if (const Report *r = report())
        node->setName(r->uniqueName(kind));
    return insertChild(std::move(node));
}

Report::Report() : ReportNode(Kind::Report), m_functions(FunctionTable::standard()) {}

Report::~Report() = default;

ReportNode *Report::addNamed(Kind kind, const QString &name)
{
    auto node = create(kind);
    node->setName(name);
    return insertChild(std::move(node));
}

// Swaps only the design and its stored form. Links, database, functions, the value request and the
// file name stay with this report, and the old design dies with the other one.
void Report::adopt(Report &other)
{
    swapContent(other);
    std::swap(m_document, other.m_document);
}

void Report::load(const QByteArray &bytes)
{
    // Anything that throws before adopt() destroys only this temporary. After a successful load,
    // pointers to nodes of the earlier design are dangling, since those nodes go with it.
    Report fresh;
    const QString text = decodeDesign(bytes, &fresh.m_document);
    design::read(text, fresh, fresh.m_document);
    fresh.m_document.readText = text;
    fresh.m_document.readBytes = bytes;
    fresh.m_document.readCompressed = fresh.m_document.compressed;
    adopt(fresh);
}

QByteArray Report::save() const
{
    const QString text = design::write(*this, m_document);
    // Both the text and the compression must match what was read: switching compression alone
    // leaves the text equal but needs new bytes. A design that was never read has no bytes to
    // return and is always encoded.
    if (text == m_document.readText && m_document.compressed == m_document.readCompressed && !m_document.readBytes.isEmpty())
        return m_document.readBytes;
    return encodeDesign(text, m_document);
}

void Report::loadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("The design %1 cannot be read: %2").arg(path, file.errorString()));
    load(file.readAll());
    // Set only after load() succeeded, so a failed load keeps the earlier name too.
    m_fileName = path;
}

void Report::saveToFile(const QString &path) const
{
    const QByteArray bytes = save();
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a failed write
    // leaves an existing design file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ReportError(QStringLiteral("The design %1 cannot be written: %2").arg(path, file.errorString()));
}

void Report::clear()
{
    Report empty;
    adopt(empty);
}

QList<ReportPage *> Report::pages() const
{
    return childrenIn<ReportPage>(KindGroup::Page);
}

ReportPage *Report::addPage(Kind kind)
{
    // Tested before the page is added, while the name can still be free. The first data page is
    // thus called Data, and a later one keeps the numbered name from addChild. The kind must be
    // one of the page group, as the result is cast to ReportPage.
    const bool firstDataPage = kind == Kind::DataPage && !findObject(QStringLiteral("Data"));
    ReportNode *page = addChild(kind);
    if (firstDataPage)
        page->setName(QStringLiteral("Data"));
    return static_cast<ReportPage *>(page);
}

ReportPage *Report::dataPage() const
{
    for (ReportPage *p : pages())
        if (p->isDataPage())
            return p;
    return nullptr;
}

QStringList Report::dataSetNames() const
{
    QStringList names;
    for (ReportNode *n : childrenIn(KindGroup::DataSet))
        names << n->name();
    return names;
}

void Report::addDataSetName(const QString &userName)
{
    if (dataSetNames().contains(userName, Qt::CaseInsensitive))
        return;
    addNamed(Kind::DataSet, userName);
}

QList<Variable *> Report::variables() const
{
    return childrenIn<Variable>(KindGroup::Variable);
}

Variable *Report::findVariable(const QString &name) const
{
    return findNamed(variables(), name);
}

Variable *Report::setVariable(const QString &name, const QString &expression)
{
    Variable *v = findVariable(name);
    if (!v)
        v = static_cast<Variable *>(addNamed(Kind::Variable, name));
    // The expression is stored as given: a plain text must arrive already quoted, with its inner
    // quotes doubled, to be read as a literal.
    v->setExpression(expression);
    return v;
}

QString Report::variableText(const QString &name) const
{
    const Variable *v = findVariable(name);
    if (!v)
        return {};
    const QString literal = quotedLiteral(v->expression());
    return literal.isNull() ? v->expression() : literal;
}

QList<Style *> Report::styles() const
{
    return childrenIn<Style>(KindGroup::Style);
}

Style *Report::findStyle(const QString &name) const
{
    return findNamed(styles(), name);
}

Style *Report::addStyle(const QString &name)
{
    return static_cast<Style *>(addNamed(Kind::Style, name));
}

ReportNode *Report::findObject(const QString &name) const
{
    return name.isEmpty() ? nullptr : findIn(*this, name);
}

QString Report::uniqueName(Kind kind) const
{
    const QString base = QString::fromLatin1(vocabulary::kindInfo(kind).nameBase);
    // Counts up from 1 and takes the first gap: with Memo1 and Memo3 in use the result is Memo2,
    // so the name of a removed object can return.
    for (int n = 1;; ++n) {
        const QString candidate = base + QString::number(n);
        if (!findObject(candidate))
            return candidate;
    }
}

DataSetLink *Report::bindDataSet(const QString &userName, DataSet *dataSet, bool opensDataSet)
{
    if (DataSetLink *link = findLink(userName)) {
        link->setDataSet(dataSet, opensDataSet);
        return link;
    }
    // Each link is allocated on its own, so pointers handed out earlier stay valid while the
    // vector grows. They end with unbindAll() or the report.
    m_links.push_back(std::make_unique<DataSetLink>(userName, dataSet, opensDataSet));
    return m_links.back().get();
}

void Report::unbindAll()
{
    m_links.clear();
}

DataSetLink *Report::findLink(const QString &userName) const
{
    for (const auto &l : m_links)
        if (l->userName().compare(userName, Qt::CaseInsensitive) == 0)
            return l.get();
    return nullptr;
}

QList<DataSetLink *> Report::links() const
{
    QList<DataSetLink *> out;
    for (const auto &l : m_links)
        out << l.get();
    return out;
}

} // namespace report
