/*
 * Shows a GridFilter as a tree of editor widgets and reads the tree back into a filter. A tree
 * item stores just its kind; the field, operator and value live in the widgets placed on its
 * columns, so those widgets are the state being edited. setFilter keeps the given filter in m_base
 * and fills the tree from its root group. readFilter starts from a copy of m_base and replaces
 * only the root, so settings the tree does not show survive an edit. Both apply and accept go
 * through that reading, and the applied signal goes out only when it succeeds.
 */
#include "grid/FilterBuilderDialog.h"

#include "grid/FilterValues.h"
#include "grid/GridModel.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

enum ItemKind { GroupItem = 1, ConditionItem = 2 };
constexpr int kKindRole = Qt::UserRole + 1;

// The operator box lists these in this order. Its selection is looked up by the operator stored
// with each entry and not by position, so the order can change freely, but an operator left out
// could not be picked or shown.
const FilterOperator kAllOperators[] = {
    FilterOperator::Equal,       FilterOperator::NotEqual,   FilterOperator::Less,     FilterOperator::LessEqual,
    FilterOperator::Greater,     FilterOperator::GreaterEqual, FilterOperator::Like,   FilterOperator::NotLike,
    FilterOperator::Between,     FilterOperator::NotBetween, FilterOperator::InList,   FilterOperator::NotInList,
    FilterOperator::Blank,       FilterOperator::NonBlank,   FilterOperator::Contains, FilterOperator::BeginsWith,
    FilterOperator::EndsWith};

int kindOf(const QTreeWidgetItem *item)
{
    return item->data(0, kKindRole).toInt();
}

} // namespace

FilterBuilderDialog::FilterBuilderDialog(const GridModel *model, QWidget *parent) : QDialog(parent), m_model(model)
{
    setObjectName(QStringLiteral("filterBuilder"));
    setWindowTitle(QStringLiteral("Filtre Oluşturucu"));
    resize(640, 380);
    auto *layout = new QVBoxLayout(this);
    m_tree = new QTreeWidget(this);
    m_tree->setColumnCount(3);
    m_tree->setHeaderLabels({QStringLiteral("Sütun / Grup"), QStringLiteral("İşlem"), QStringLiteral("Değer")});
    m_tree->header()->setSectionResizeMode(QHeaderView::Stretch);
    layout->addWidget(m_tree, 1);

    auto *buttons = new QHBoxLayout;
    auto *conditionButton = new QPushButton(QStringLiteral("Koşul Ekle"), this);
    auto *groupButton = new QPushButton(QStringLiteral("Grup Ekle"), this);
    auto *removeButton = new QPushButton(QStringLiteral("Sil"), this);
    buttons->addWidget(conditionButton);
    buttons->addWidget(groupButton);
    buttons->addWidget(removeButton);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("filterBuilderError"));
    m_error->setStyleSheet(QStringLiteral("color: #a00000"));
    m_error->setWordWrap(true);
    layout->addWidget(m_error);
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    box->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Vazgeç"));
    box->button(QDialogButtonBox::Apply)->setText(QStringLiteral("Uygula"));
    layout->addWidget(box);

    connect(conditionButton, &QPushButton::clicked, this, [this] { addCondition(m_tree->currentItem()); });
    connect(groupButton, &QPushButton::clicked, this, [this] { addGroup(m_tree->currentItem()); });
    connect(removeButton, &QPushButton::clicked, this, [this] { removeItem(m_tree->currentItem()); });
    connect(box, &QDialogButtonBox::accepted, this, &FilterBuilderDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &FilterBuilderDialog::reject);
    connect(box->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, &FilterBuilderDialog::apply);

    // m_root is still null during this call, which is what makes addGroup create a top-level item.
    // It needs m_tree to exist already.
    m_root = addGroup(nullptr);
}

// A group item stands for itself and a condition for the group around it. Conditions get no
// children, so a condition's parent is a group.
QTreeWidgetItem *FilterBuilderDialog::groupFor(QTreeWidgetItem *at) const
{
    if (!at)
        return m_root;
    return kindOf(at) == GroupItem ? at : at->parent();
}

QTreeWidgetItem *FilterBuilderDialog::addGroup(QTreeWidgetItem *at, FilterGroupOperator op)
{
    auto *item = new QTreeWidgetItem;
    item->setData(0, kKindRole, int(GroupItem));
    // Only the constructor's call, with neither a position nor a root, takes the other branch;
    // later groups land inside an existing one.
    if (at || m_root) {
        QTreeWidgetItem *parent = groupFor(at);
        parent->addChild(item);
    } else {
        m_tree->addTopLevelItem(item);
    }
    auto *ops = new QComboBox;
    for (FilterGroupOperator o : {FilterGroupOperator::And, FilterGroupOperator::Or, FilterGroupOperator::NotAnd,
                                  FilterGroupOperator::NotOr})
        ops->addItem(filterGroupCaption(o), int(o));
    // The operator's numeric value serves as the index here and in fillGroup, so the list above
    // must keep the order of the enum's values, counted from 0.
    ops->setCurrentIndex(int(op));
    // The item has to be in the tree before a widget can be set on it. The tree then owns the
    // widget.
    m_tree->setItemWidget(item, 0, ops);
    item->setExpanded(true);
    return item;
}

QTreeWidgetItem *FilterBuilderDialog::addCondition(QTreeWidgetItem *at, const FilterCondition &condition)
{
    auto *item = new QTreeWidgetItem;
    item->setData(0, kKindRole, int(ConditionItem));
    groupFor(at)->addChild(item);
    auto *fields = new QComboBox;
    for (int c = 0; c < m_model->gridColumnCount(); ++c)
        fields->addItem(m_model->headerData(c, Qt::Horizontal).toString(), m_model->column(c).fieldName);
    // MatchFixedString compares without regard to case. When no column has the name, the box stays
    // on its first column.
    const int field = fields->findData(condition.fieldName, Qt::UserRole, Qt::MatchFixedString);
    if (field >= 0)
        fields->setCurrentIndex(field);
    auto *ops = new QComboBox;
    for (FilterOperator o : kAllOperators)
        ops->addItem(filterOperatorCaption(o), int(o));
    ops->setCurrentIndex(ops->findData(int(condition.op)));
    auto *value = new QLineEdit;
    // Two values 10 and 20 become "10; 20", the form that readCondition splits at the semicolon
    // and trims again.
    QStringList texts;
    for (const QVariant &v : condition.values)
        texts << filterValueEditText(v);
    value->setText(texts.join(QStringLiteral("; ")));
    // An operator that takes no value only disables the edit; the text stays and is there again
    // when the user switches back.
    const auto enable = [ops, value] {
        value->setEnabled(filterValueForm(FilterOperator(ops->currentData().toInt())) != FilterValueForm::None);
    };
    // The line edit is the context object, so the connection ends with it. The direct call below
    // sets the first state, since the signal reports later changes only.
    connect(ops, &QComboBox::currentIndexChanged, value, enable);
    enable();
    m_tree->setItemWidget(item, 0, fields);
    m_tree->setItemWidget(item, 1, ops);
    m_tree->setItemWidget(item, 2, value);
    item->parent()->setExpanded(true);
    return item;
}

void FilterBuilderDialog::removeItem(QTreeWidgetItem *item)
{
    // The root must stay, because filling and reading both start from it.
    if (!item || item == m_root)
        return;
    // Deleting an item takes it out of its parent and deletes its children too, so a removed group
    // goes with everything in it.
    delete item;
}

void FilterBuilderDialog::fillGroup(QTreeWidgetItem *item, const FilterGroup &group)
{
    // For the root this is where the filter's operator reaches the box; nested groups already got
    // theirs from addGroup. The item must be a group, as the cast relies on it.
    static_cast<QComboBox *>(m_tree->itemWidget(item, 0))->setCurrentIndex(int(group.op));
    for (const FilterNode &n : group.items) {
        if (n.isGroup())
            fillGroup(addGroup(item, n.group().op), n.group());
        else
            addCondition(item, n.condition());
    }
}

void FilterBuilderDialog::setFilter(const GridFilter &filter)
{
    m_base = filter;
    // Only the children go. The root item and its operator box are reused, so m_root stays valid.
    while (m_root->childCount() > 0)
        delete m_root->child(0);
    fillGroup(m_root, filter.root);
    m_error->clear();
}

bool FilterBuilderDialog::readCondition(const QTreeWidgetItem *item, FilterCondition *out, QString *reason) const
{
    // The casts depend on the columns addCondition uses: field in 0, operator in 1, value in 2.
    // Callers must pass a condition item.
    auto *fields = static_cast<QComboBox *>(m_tree->itemWidget(const_cast<QTreeWidgetItem *>(item), 0));
    auto *ops = static_cast<QComboBox *>(m_tree->itemWidget(const_cast<QTreeWidgetItem *>(item), 1));
    auto *value = static_cast<QLineEdit *>(m_tree->itemWidget(const_cast<QTreeWidgetItem *>(item), 2));
    out->fieldName = fields->currentData().toString();
    out->op = FilterOperator(ops->currentData().toInt());
    out->form = filterValueForm(out->op);
    out->values.clear();
    out->displayTexts.clear();
    // Text left in the disabled edit is ignored, and the condition gets no values.
    if (out->form == FilterValueForm::None)
        return true;
    const int column = m_model->columnOfField(out->fieldName);
    // These operators match pieces of text, so their value stays as typed: a fragment such as "12"
    // need not read as a full date.
    const bool textual = out->op == FilterOperator::Like || out->op == FilterOperator::NotLike ||
                         out->op == FilterOperator::Contains || out->op == FilterOperator::BeginsWith ||
                         out->op == FilterOperator::EndsWith;
    // A single value keeps its semicolons, so "a;b" is one text; the other forms turn "10; 20"
    // into "10" and "20".
    QStringList parts = out->form == FilterValueForm::Single ? QStringList{value->text()}
                                                             : value->text().split(QLatin1Char(';'));
    for (QString &p : parts)
        p = p.trimmed();
    // A range needs exactly two parts: both "10" and "1;2;3" are refused.
    if (out->form == FilterValueForm::Pair && parts.size() != 2) {
        *reason = QStringLiteral("%1: iki değer gerekir (ilk; son).").arg(fields->currentText());
        return false;
    }
    for (const QString &p : parts) {
        // The value starts as the typed text and stays so for pattern operators and for a field
        // the model has no column for.
        QVariant v = p;
        if (!textual && column >= 0 && !readFilterValue(m_model->column(column), m_model->fieldOf(column), p, &v, reason))
            return false;
        out->values << v;
        // One empty display text per value keeps the two lists the same length.
        out->displayTexts << QString();
    }
    return true;
}

// Reads depth first and stops at the first value that fails, whose reason is passed up. The output
// may then be partly filled, which is why readFilter works on a local copy.
bool FilterBuilderDialog::readGroup(const QTreeWidgetItem *item, FilterGroup *out, QString *reason) const
{
    auto *ops = static_cast<QComboBox *>(m_tree->itemWidget(const_cast<QTreeWidgetItem *>(item), 0));
    out->op = FilterGroupOperator(ops->currentData().toInt());
    out->items.clear();
    for (int i = 0; i < item->childCount(); ++i) {
        const QTreeWidgetItem *child = item->child(i);
        if (kindOf(child) == GroupItem) {
            FilterGroup g;
            if (!readGroup(child, &g, reason))
                return false;
            out->items.emplace_back(std::move(g));
        } else {
            FilterCondition c;
            if (!readCondition(child, &c, reason))
                return false;
            out->items.emplace_back(std::move(c));
        }
    }
    return true;
}

bool FilterBuilderDialog::readFilter(GridFilter *out, QString *reason) const
{
    GridFilter f = m_base;
    if (!readGroup(m_root, &f.root, reason))
        return false;
    *out = std::move(f);
    return true;
}

QString FilterBuilderDialog::errorText() const
{
    return m_error->text();
}

bool FilterBuilderDialog::apply()
{
    GridFilter f;
    QString reason;
    if (!readFilter(&f, &reason)) {
        m_error->setText(reason);
        return false;
    }
    // Removes the message of an earlier failed attempt before the filter is handed on.
    m_error->clear();
    emit applied(f);
    return true;
}

void FilterBuilderDialog::accept()
{
    if (apply())
        QDialog::accept();
}
