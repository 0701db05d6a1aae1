#pragma once

#include "engine/ReportNode.h"

namespace report {

class DataSetLink;
class ReportObject;

// A band of a page: report title, page header, column header, master and detail data,
// footer, group header and footer, report summary, page footer. Its objects are its
// children.
class Band : public ReportNode {
public:
    using ReportNode::ReportNode;

    // Master and detail data bands run once per row of their dataset.
    bool isDataBand() const { return kind() == Kind::MasterData || kind() == Kind::DetailData; }

    double left() const { return number(Prop::Left); }
    double top() const { return number(Prop::Top); }
    double width() const { return number(Prop::Width); }
    double height() const { return number(Prop::Height); }
    void setTop(double v) { setValue(Prop::Top, v); }
    void setWidth(double v) { setValue(Prop::Width, v); }
    void setHeight(double v) { setValue(Prop::Height, v); }
    bool stretch() const { return flag(Prop::Stretch); }
    void setStretch(bool on) { setValue(Prop::Stretch, on); }
    bool visible() const { return flag(Prop::Visible); }
    void setVisible(bool on) { setValue(Prop::Visible, on); }
    bool printOnFirstPage() const { return flag(Prop::PrintOnFirstPage); }
    void setPrintOnFirstPage(bool on) { setValue(Prop::PrintOnFirstPage, on); }
    bool startNewPage() const { return flag(Prop::StartNewPage); }
    void setStartNewPage(bool on) { setValue(Prop::StartNewPage, on); }
    // Column headers: printed again at the top of each page their data continues on.
    bool reprintOnNewPage() const { return flag(Prop::ReprintOnNewPage); }
    void setReprintOnNewPage(bool on) { setValue(Prop::ReprintOnNewPage, on); }

    // Data bands: the user name of their dataset.
    QString dataSetName() const { return string(Prop::DataSet); }
    void setDataSetName(const QString &name) { setValue(Prop::DataSet, name); }
    // The report's link of that name, or null.
    DataSetLink *dataSetLink() const;
    // Group headers: the expression whose change starts a new group.
    QString condition() const { return string(Prop::Condition); }
    void setCondition(const QString &expression) { setValue(Prop::Condition, expression); }

    QList<ReportObject *> objects() const;
    // A new object of the kind with a name unique in the report ("Memo1"), at the end.
    ReportObject *addObject(Kind kind);
    template <class T>
    T *add(Kind kind) { return static_cast<T *>(addObject(kind)); }
};

} // namespace report
