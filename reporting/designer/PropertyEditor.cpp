/*
 * Builds a tree of property rows for one node and keeps editors and node in step both ways. For
 * each row an editor is made together with a refresher, a function that copies the node's value
 * into that editor with its signals blocked. Text entered in an editor goes through enter, which
 * applies it, runs the refreshers and then reports a refusal or emits changed. Pictures and
 * variables change the node directly and emit changed themselves. The node must be set before
 * editors are made, and pending text has to be taken before the node is replaced.
 */
#include "designer/PropertyEditor.h"

#include "designer/PropertyRows.h"
#include "engine/Report.h"
#include "engine/ReportObjects.h"
#include "engine/Variable.h"
#include "formml/ModalCalistir.h"
#include "sdm/Messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace report {
namespace {

// Holds the variable's name on variable rows; other rows have nothing under it, which
// removeVariable relies on.
constexpr int kVariableRole = Qt::UserRole + 1;

bool isMultiLine(Prop prop)
{
    return prop == Prop::Text || prop == Prop::Sql || prop == Prop::Script || prop == Prop::Fields;
}

// Multi-line values hold their lines joined by CR LF; the editor shows them with plain line ends.
QString toEditor(const QString &stored)
{
    QString t = stored;
    return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString fromEditor(const QString &shown)
{
    // Expects plain line ends, as QPlainTextEdit gives them; a text that already had CR LF would
    // end up with a doubled CR.
    QString t = shown;
    return t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

QWidget *row(QWidget *parent, std::initializer_list<QWidget *> widgets)
{
    auto *box = new QWidget(parent);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // Adding a widget to the layout also makes it a child of the box, so it goes when the box
    // goes.
    for (QWidget *w : widgets)
        layout->addWidget(w);
    return box;
}

} // namespace

PropertyEditor::PropertyEditor(QWidget *parent) : QWidget(parent)
{
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("tvOzellikler"));
    m_tree->setColumnCount(2);
    m_tree->setHeaderLabels({QStringLiteral("Özellik"), QStringLiteral("Değer")});
    m_tree->setRootIsDecorated(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_tree->header()->setStretchLastSection(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);
}

void PropertyEditor::setNode(ReportNode *node)
{
    // Must come before m_node changes, or text typed for the old node would be entered into the
    // new one. The old node therefore has to be alive while one of its editors has the focus.
    commitPending();
    m_node = node;
    rebuild();
}

void PropertyEditor::commitPending()
{
    // Leaving a row's editor takes its text.
    if (QWidget *focused = QApplication::focusWidget(); focused && m_tree->isAncestorOf(focused))
        focused->clearFocus();
}

void PropertyEditor::rebuildLater()
{
    // Runs after the current event is handled. The add and remove buttons sit in the tree, and an
    // immediate rebuild would clear them away during their own click. With this object as the
    // context, the call is dropped if the editor is destroyed first.
    QTimer::singleShot(0, this, [this] { rebuild(); });
}

void PropertyEditor::rebuild()
{
    commitPending();
    // Editors that go now take nothing: their node may be gone.
    m_rebuilding = true;
    m_tree->clear();
    m_rebuilding = false;
    // These hold pointers to the editors just cleared, so they must be emptied before anything
    // calls refresh or looks an editor up.
    m_editors.clear();
    m_variableEditors.clear();
    m_refreshers.clear();
    if (!m_node || m_node->kind() == Kind::Unknown)
        return;
    QHash<QString, QTreeWidgetItem *> categories;
    const auto categoryItem = [&](const QString &name) {
        // A reference into the hash: a new name starts as null, and the item made below is stored
        // through it. Rows of one category thus share an item even when they aren't next to each
        // other in the list.
        QTreeWidgetItem *&item = categories[name];
        if (!item) {
            item = new QTreeWidgetItem(m_tree, {name});
            QFont bold = item->font(0);
            bold.setBold(true);
            item->setFont(0, bold);
            item->setExpanded(true);
        }
        return item;
    };
    for (const PropertyRow &r : propertyRows(m_node->kind())) {
        auto *item = new QTreeWidgetItem(categoryItem(r.category), {r.caption});
        QWidget *editor = editorFor(r.prop);
        m_editors.insert(int(r.prop), editor);
        m_tree->setItemWidget(item, 1, editor);
        // An editor of a fixed height (the text boxes) asks for no more than that.
        item->setSizeHint(1, editor->sizeHint().boundedTo(editor->maximumSize()));
    }
    if (m_node->kind() == Kind::Report)
        addVariableRows(categoryItem(QStringLiteral("Değişkenler")));
    // The property editors have been made without values; this first run of the refreshers fills
    // them.
    refresh();
}

void PropertyEditor::refresh()
{
    for (const auto &r : m_refreshers)
        r();
}

bool PropertyEditor::enter(Prop prop, const QString &text)
{
    // A value is taken once: leaving an editor for a message box that its own value brought
    // up must not take it again.
    if (!m_node || m_entering || m_rebuilding)
        return false;
    const QScopedValueRollback entering(m_entering, true);
    // Return and a later loss of focus both end an edit. The second time the text equals the shown
    // value, so the node is left alone and changed is not emitted again.
    if (text == shownValue(*m_node, prop))
        return true;
    const QString refusal = applyValue(*m_node, prop, text);
    // Runs after a refusal as well, which puts the stored value back: if "10" is stored and "abc"
    // is refused, the editor shows "10" again before the message appears.
    refresh();
    if (!refusal.isEmpty()) {
        MesajVer(refusal);
        return false;
    }
    // m_entering is still set here, so a slot that causes another entry gets false from enter.
    emit changed(m_node, prop);
    return true;
}

QWidget *PropertyEditor::variableEditor(const QString &name) const
{
    // The keys are upper-case names, which makes the lookup ignore case.
    return m_variableEditors.value(name.toUpper());
}

bool PropertyEditor::insertIntoText(const QString &text)
{
    auto *edit = qobject_cast<QPlainTextEdit *>(rowEditor(Prop::Text));
    if (!edit)
        return false;
    // Replaces the selection or inserts at the cursor. This fires textChanged, so the node takes
    // the new text through enter without a further step.
    edit->insertPlainText(text);
    edit->setFocus();
    return true;
}

QWidget *PropertyEditor::editorFor(Prop prop)
{
    // These three tests go by property and must precede the switch, which would choose an editor
    // by the form of the value alone.
    if (isMultiLine(prop))
        return textEditor(prop);
    if (prop == Prop::DataSet)
        return dataSetEditor(prop);
    if (prop == Prop::PaperSize)
        return choiceEditor(prop);
    switch (vocabulary::propertyInfo(prop).form) {
    case ValueForm::Boolean: {
        auto *box = new QCheckBox(m_tree);
        connect(box, &QCheckBox::toggled, this,
                [this, prop](bool on) { enter(prop, on ? QStringLiteral("Evet") : QStringLiteral("Hayır")); });
        // The blocker keeps a value coming from the node from being entered as if the user had
        // ticked the box.
        m_refreshers.push_back([this, box, prop] {
            const QSignalBlocker block(box);
            box->setChecked(m_node->flag(prop));
        });
        return box;
    }
    case ValueForm::Enumeration:
        return choiceEditor(prop);
    case ValueForm::FlagSet:
        // Up to four flags fit in the row as check boxes; a larger set is typed as text.
        return propertyChoices(prop).size() <= 4 ? flagEditor(prop) : lineEditor(prop);
    case ValueForm::Color:
        return colorEditor(prop);
    case ValueForm::Bytes:
        return pictureEditor(prop);
    default:
        return lineEditor(prop);
    }
}

QWidget *PropertyEditor::lineEditor(Prop prop)
{
    auto *edit = new QLineEdit(m_tree);
    connect(edit, &QLineEdit::editingFinished, this, [this, edit, prop] { enter(prop, edit->text()); });
    m_refreshers.push_back([this, edit, prop] {
        const QString shown = shownValue(*m_node, prop);
        // enter runs the refreshers after each applied value, so an unchanged text is left alone
        // to keep the cursor and the selection.
        if (edit->text() != shown) {
            const QSignalBlocker block(edit);
            edit->setText(shown);
            edit->setCursorPosition(0);  // a long value shows its start
        }
    });
    return edit;
}

QWidget *PropertyEditor::textEditor(Prop prop)
{
    auto *edit = new QPlainTextEdit(m_tree);
    edit->setTabChangesFocus(true);
    // The fixed height also limits the row, since rebuild bounds the size hint by the maximum
    // size.
    edit->setFixedHeight(prop == Prop::Script ? 90 : 64);
    connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, prop] { enter(prop, fromEditor(edit->toPlainText())); });
    m_refreshers.push_back([this, edit, prop] {
        const QString shown = toEditor(shownValue(*m_node, prop));
        // Needed while typing: each key enters the text and comes back here. Setting the same text
        // again would move the cursor to the start and drop the undo history.
        if (edit->toPlainText() != shown) {
            const QSignalBlocker block(edit);
            edit->setPlainText(shown);
        }
    });
    return edit;
}

QWidget *PropertyEditor::choiceEditor(Prop prop)
{
    auto *box = new QComboBox(m_tree);
    for (const PropertyChoice &c : propertyChoices(prop))
        box->addItem(c.caption, c.value);
    // activated comes from the user's choice and not from setCurrentIndex. The caption is entered,
    // not the item's data, because enter compares and applies shown texts.
    connect(box, &QComboBox::activated, this, [this, box, prop] { enter(prop, box->currentText()); });
    m_refreshers.push_back([this, box, prop] {
        const QSignalBlocker block(box);
        const QString shown = shownValue(*m_node, prop);
        // A value outside the known choices is added as an item of its own, so the box shows it
        // instead of standing empty.
        if (box->findText(shown) < 0)
            box->addItem(shown);
        box->setCurrentIndex(box->findText(shown));
    });
    return box;
}

QWidget *PropertyEditor::flagEditor(Prop prop)
{
    QList<QCheckBox *> boxes;
    auto *holder = row(m_tree, {});
    for (const PropertyChoice &c : propertyChoices(prop)) {
        auto *box = new QCheckBox(c.caption, holder);
        box->setProperty("flag", c.value);
        holder->layout()->addWidget(box);
        boxes << box;
    }
    static_cast<QHBoxLayout *>(holder->layout())->addStretch();
    // A second loop, because each handler captures the list by value and must get it complete. One
    // toggle enters the whole set: with the first and third of the boxes A, B and C ticked, the
    // text is "A, C"; with none ticked it is empty.
    for (QCheckBox *box : boxes)
        connect(box, &QCheckBox::toggled, this, [this, boxes, prop] {
            QStringList on;
            for (QCheckBox *b : boxes)
                if (b->isChecked())
                    on << b->text();
            enter(prop, on.join(QStringLiteral(", ")));
        });
    m_refreshers.push_back([this, boxes, prop] {
        for (QCheckBox *b : boxes) {
            // Without the blocker the first box set would enter a set in which the other boxes
            // still have their old state.
            const QSignalBlocker block(b);
            // Each box tests its own bits: a value of 5 ticks the boxes with flags 1 and 4 and
            // clears the one with 2.
            b->setChecked(m_node->integer(prop) & b->property("flag").toInt());
        }
    });
    return holder;
}

QWidget *PropertyEditor::colorEditor(Prop prop)
{
    // lineEditor has also added the refresher, so a picked colour shows in the line once enter has
    // applied it.
    auto *edit = static_cast<QLineEdit *>(lineEditor(prop));
    auto *choose = new QToolButton(m_tree);
    choose->setText(QStringLiteral("..."));
    choose->setToolTip(QStringLiteral("Renk Seç"));
    connect(choose, &QToolButton::clicked, this, [this, prop] {
        QColorDialog dialog(m_node->color(prop), this);
        dialog.setOption(QColorDialog::DontUseNativeDialog);
        // name() gives the form #rrggbb, so pure red is entered as "#ff0000", just as if it had
        // been typed.
        if (ModalCalistir(dialog) == QDialog::Accepted)
            enter(prop, dialog.selectedColor().name());
    });
    QWidget *box = row(m_tree, {edit, choose});
    box->setFocusProxy(edit);
    return box;
}

QWidget *PropertyEditor::pictureEditor(Prop prop)
{
    auto *size = new QLabel(m_tree);
    auto *load = new QToolButton(m_tree);
    load->setText(QStringLiteral("Yükle..."));
    auto *clear = new QToolButton(m_tree);
    clear->setText(QStringLiteral("Temizle"));
    connect(load, &QToolButton::clicked, this, [this, prop] {
        // Loading is a method of PictureObject, so a node of another class is left unchanged.
        auto *picture = dynamic_cast<PictureObject *>(m_node);
        if (!picture)
            return;
        QFileDialog dialog(this, QStringLiteral("Resim Yükle"), QString(),
                           QStringLiteral("Resimler (*.png *.jpg *.jpeg *.bmp *.gif);;Tüm Dosyalar (*)"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        if (ModalCalistir(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        const QString path = dialog.selectedFiles().constFirst();
        if (!picture->loadPicture(path)) {
            MesajVerFmt(QStringLiteral("\"%s\" okunamadı ya da bir resim değil; resim değiştirilmedi."), {path});
            return;
        }
        // The value is bytes and not text, so enter can't take it; its last two steps, the refresh
        // and the signal, are repeated here.
        refresh();
        emit changed(m_node, prop);
    });
    connect(clear, &QToolButton::clicked, this, [this, prop] {
        // An already empty picture counts as no change and emits nothing.
        if (m_node->value(prop).toByteArray().isEmpty())
            return;
        m_node->setValue(prop, QByteArray());
        refresh();
        emit changed(m_node, prop);
    });
    m_refreshers.push_back([this, size, prop] { size->setText(shownValue(*m_node, prop)); });
    QWidget *box = row(m_tree, {size, load, clear});
    // Position 1 lies between the size label and the buttons, which pushes the buttons to the
    // right edge.
    static_cast<QHBoxLayout *>(box->layout())->insertStretch(1);
    return box;
}

QWidget *PropertyEditor::dataSetEditor(Prop prop)
{
    auto *box = new QComboBox(m_tree);
    // Editable, so a dataset name that is not in the list can be typed; NoInsert keeps such a name
    // from being added to it.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    QStringList names;
    if (const Report *r = m_node->report()) {
        names = r->dataSetNames();
        for (const DataSetLink *link : r->links())
            if (!names.contains(link->userName(), Qt::CaseInsensitive))
                names << link->userName();
    }
    box->addItems(names);
    connect(box, &QComboBox::activated, this, [this, box, prop] { enter(prop, box->currentText()); });
    // Typed names come in here and chosen ones through activated. A chosen name may arrive both
    // ways, and enter ignores the repeat.
    connect(box->lineEdit(), &QLineEdit::editingFinished, this, [this, box, prop] { enter(prop, box->currentText()); });
    m_refreshers.push_back([this, box, prop] {
        const QSignalBlocker block(box);
        box->setEditText(shownValue(*m_node, prop));
    });
    return box;
}

void PropertyEditor::addVariableRows(QTreeWidgetItem *category)
{
    auto *add = new QToolButton(m_tree);
    add->setObjectName(QStringLiteral("btnDegiskenEkle"));
    add->setText(QStringLiteral("Ekle..."));
    auto *remove = new QToolButton(m_tree);
    remove->setObjectName(QStringLiteral("btnDegiskenSil"));
    remove->setText(QStringLiteral("Sil"));
    QWidget *buttons = row(m_tree, {add, remove});
    static_cast<QHBoxLayout *>(buttons->layout())->addStretch();
    m_tree->setItemWidget(category, 1, buttons);
    connect(add, &QToolButton::clicked, this, &PropertyEditor::addVariable);
    connect(remove, &QToolButton::clicked, this, &PropertyEditor::removeVariable);

    auto *report = static_cast<Report *>(m_node);
    for (Variable *v : report->variables()) {
        auto *item = new QTreeWidgetItem(category, {v->name()});
        item->setData(0, kVariableRole, v->name());
        auto *edit = new QLineEdit(m_tree);
        // Filled once and without a refresher, so an expression changed elsewhere shows after the
        // next rebuild.
        edit->setText(v->expression());
        m_tree->setItemWidget(item, 1, edit);
        m_variableEditors.insert(v->name().toUpper(), edit);
        const QString name = v->name();
        connect(edit, &QLineEdit::editingFinished, this, [this, report, name, edit] {
            // Looked up by name each time instead of keeping the pointer: a removed variable's row
            // stays until the delayed rebuild, and its editor may still finish an edit in between.
            Variable *variable = report->findVariable(name);
            if (!variable || variable->expression() == edit->text())
                return;
            variable->setExpression(edit->text());
            emit changed(m_node, Prop::Value);
        });
    }
}

void PropertyEditor::addVariable()
{
    auto *report = static_cast<Report *>(m_node);
    QString name;
    if (!GirdiSor(this, QStringLiteral("Değişken Ekle"), QStringLiteral("Değişkenin adı:"), name))
        return;
    // Trimmed before the tests, so a name of blanks counts as empty and "Total " clashes with an
    // existing "Total".
    name = name.trimmed();
    if (name.isEmpty())
        return;
    if (report->findVariable(name)) {
        MesajVerFmt(QStringLiteral("\"%s\" adında bir değişken zaten var."), {name});
        return;
    }
    report->setVariable(name, QString());
    emit changed(m_node, Prop::Value);
    rebuildLater();
}

void PropertyEditor::removeVariable()
{
    auto *report = static_cast<Report *>(m_node);
    const QTreeWidgetItem *item = m_tree->currentItem();
    // A property or category row gives an empty name here. addVariable accepts no empty name, so
    // such a row leads to the message below.
    Variable *variable = item ? report->findVariable(item->data(0, kVariableRole).toString()) : nullptr;
    if (!variable) {
        MesajVer(QStringLiteral("Silinecek değişkeni seçin."));
        return;
    }
    report->takeChild(variable);
    emit changed(m_node, Prop::Value);
    // Until this runs the removed variable's row is still in the tree, but its editor finds no
    // variable and does nothing.
    rebuildLater();
}

} // namespace report
