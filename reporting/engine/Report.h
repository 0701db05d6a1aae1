#pragma once

#include "engine/DataSetLink.h"
#include "engine/DesignText.h"
#include "engine/FunctionTable.h"
#include "engine/ReportNode.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class DataSet;
class TCorvanaDB;

namespace report {

class Band;
class ReportObject;
class ReportPage;
class Style;
class Variable;

// A report design: its pages (the data page with the design's queries, printed pages with
// their bands and objects), the datasets it uses by user name, its variables, styles,
// script text (kept, never run) and preview buttons. It reads and writes its stored form
// without losing what it does not understand. Beside the design it holds what a host
// gives it for a run: dataset links, the function table and the value-request callback.
class Report : public ReportNode {
public:
    Report();
    ~Report() override;

    // The stored form. Loading replaces the design only when the whole stream was read; on
    // any failure (malformed XML with its line and column, an encrypted stream) it throws
    // ReportError and the report keeps the design it had. Saving writes an unchanged design
    // as the bytes it was read from.
    void load(const QByteArray &bytes);
    QByteArray save() const;
    void loadFromFile(const QString &path);
    void saveToFile(const QString &path) const;
    // Whether the stored form is compressed (as it was read; a new design is not).
    bool isCompressed() const { return m_document.compressed; }
    void setCompressed(bool on) { m_document.compressed = on; }
    // An empty design (no pages, no variables), stored uncompressed.
    void clear();

    // The file the design was loaded from or is known by; not part of the design.
    QString fileName() const { return m_fileName; }
    void setFileName(const QString &name) { m_fileName = name; }

    QString description() const { return string(Prop::Description); }
    void setDescription(const QString &text) { setValue(Prop::Description, text); }
    QString scriptText() const { return string(Prop::Script); }
    void setScriptText(const QString &text) { setValue(Prop::Script, text); }
    int previewButtons() const { return integer(Prop::PreviewButtons); }
    void setPreviewButtons(int buttons) { setValue(Prop::PreviewButtons, buttons); }

    QList<ReportPage *> pages() const;
    // A new page of the kind (a printed page by default) with a unique name, at the end.
    ReportPage *addPage(Kind kind = Kind::ReportPage);
    // The first data page, or null.
    ReportPage *dataPage() const;

    // The user names of the datasets the design uses.
    QStringList dataSetNames() const;
    void addDataSetName(const QString &userName);

    QList<Variable *> variables() const;
    Variable *findVariable(const QString &name) const;
    // Sets the variable's expression, adding the variable when there is none.
    Variable *setVariable(const QString &name, const QString &expression);
    // The variable's text: the text of a single quoted literal without its quotes, any
    // other expression as it is written; empty when there is no such variable.
    QString variableText(const QString &name) const;

    QList<Style *> styles() const;
    Style *findStyle(const QString &name) const;
    Style *addStyle(const QString &name);

    // A page, band or object by name (letters compared without regard to case), or null.
    ReportNode *findObject(const QString &name) const;
    template <class T>
    T *find(const QString &name) const { return dynamic_cast<T *>(findObject(name)); }
    // The kind's name base followed by the smallest number no page, band or object uses.
    QString uniqueName(Kind kind) const;

    // Binds a dataset under a user name (rebinding the link of that name when there is
    // one). A link opens a closed dataset when a run needs it unless `opensDataSet` is false.
    DataSetLink *bindDataSet(const QString &userName, DataSet *dataSet, bool opensDataSet = true);
    DataSetLink *findLink(const QString &userName) const;
    QList<DataSetLink *> links() const;
    // Drops every link: only datasets bound afterwards are visible to the design.
    void unbindAll();

    // The connection the design's own queries run on (the program's main connection).
    TCorvanaDB *database() const { return m_database; }
    void setDatabase(TCorvanaDB *database) { m_database = database; }

    // The functions the design's expressions can call: the engine's own, and those a host adds.
    FunctionTable &functions() { return m_functions; }
    const FunctionTable &functions() const { return m_functions; }

    // Answers names the report does not know (a host's "USER"): true with the value, or false.
    using ValueRequest = std::function<bool(const QString &name, QVariant *value)>;
    ValueRequest valueRequest;

private:
    void adopt(Report &other);
    ReportNode *addNamed(Kind kind, const QString &name);

    StoredDocument m_document;
    QString m_fileName;
    std::vector<std::unique_ptr<DataSetLink>> m_links;
    TCorvanaDB *m_database = nullptr;
    FunctionTable m_functions;
};

} // namespace report
