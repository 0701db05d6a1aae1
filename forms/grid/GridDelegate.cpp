/*
 * Draws data cells, opens an editor widget for a cell and moves values between that widget and the
 * model. Check boxes and wrapped memos are painted through the widget's style, while other cells
 * are filled and drawn by hand. Editing runs createEditor, setEditorData and then setModelData;
 * the last two pick their branch by the widget's class, so a new editor kind has to fit all three.
 * Check boxes get no widget: editorEvent flips them through toggle. Column settings come from the
 * GridModel given to the constructor, while rowColour and wrapMemo change how cells look.
 */
#include "grid/GridDelegate.h"

#include "db/DataSet.h"
#include "grid/GridModel.h"
#include "text/Formats.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>

namespace {

constexpr int kCellMargin = 4;

QString qtDateFormat(int dateKind)
{
    return dateKind == 1 ? Formatlar().kisaTarih + QStringLiteral(" HH:mm") : Formatlar().kisaTarih;
}

// Two numbers compare as doubles, so an integer 1 matches 1.0. Any other pair compares as text
// without regard to case, so the string "1" also matches the integer 1. Both check boxes and combo
// entries are matched this way.
bool sameChoice(const QVariant &a, const QVariant &b)
{
    if (isNumberValue(a) && isNumberValue(b))
        return a.toDouble() == b.toDouble();
    return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
}

// The centred indicator square. paint draws the box here and editorEvent tests clicks against the
// same rectangle, so both must keep using this function or clicks would miss the drawn box.
QRect checkRect(const QStyleOptionViewItem &option)
{
    const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, option.widget);
    const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, &option, option.widget);
    return QRect(option.rect.center().x() - w / 2, option.rect.center().y() - h / 2, w, h);
}

} // namespace

// Only the first and third ';' parts are used: the mask and its blank character. With '.' as the
// date separator, "!99/99/0000;1;_" becomes "00.00.9999;_".
QString qtInputMask(const QString &editMask)
{
    const QStringList parts = editMask.split(QLatin1Char(';'));
    const QString mask = parts.value(0);
    QString out;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        switch (c.unicode()) {
        // A '!' in a Qt mask switches case conversion off, which is not its meaning here, so it is
        // dropped.
        case '!':
            break;
        // An escaped character is copied with its backslash and stepped over, so it is not
        // translated as a mask letter. A lone backslash at the end adds nothing.
        case '\\':
            if (i + 1 < mask.size())
                out += QLatin1Char('\\') + mask[++i];
            break;
        // "<>" ends case conversion, which Qt writes as '!'. A single '<' means lower case in both
        // notations.
        case '<':
            if (i + 1 < mask.size() && mask[i + 1] == QLatin1Char('>')) {
                out += QLatin1Char('!');
                ++i;
            } else {
                out += c;
            }
            break;
        case '>':
            out += c;
            break;
        case 'L': out += QLatin1Char('A'); break;
        case 'l': out += QLatin1Char('a'); break;
        case 'A': out += QLatin1Char('N'); break;
        case 'a': out += QLatin1Char('n'); break;
        case 'C': out += QLatin1Char('X'); break;
        case 'c': out += QLatin1Char('x'); break;
        // The digits swap roles: '0' is a required digit here and '9' an optional one, while Qt
        // has it the other way round.
        case '0': out += QLatin1Char('9'); break;
        case '9': out += QLatin1Char('0'); break;
        case '#': out += QLatin1Char('#'); break;
        case '/': out += TarihAyiraci(); break;
        default:
            // These characters are literals in the source mask but have a meaning in Qt's, so they
            // need a backslash to stay literal.
            if (QStringLiteral("DdHhBbNnXx[]{}").contains(c))
                out += QLatin1Char('\\');
            out += c;
            break;
        }
    }
    const QString blank = parts.value(2);
    if (!blank.isEmpty())
        out += QLatin1Char(';') + blank.left(1);
    return out;
}

// The model pointer is kept and used by painting and editing alike, so the model must outlive the
// delegate's use.
GridDelegate::GridDelegate(GridModel *model, QObject *parent) : QStyledItemDelegate(parent), m_model(model) {}

bool GridDelegate::isChecked(const QModelIndex &index) const
{
    const QVariant v = index.data(Qt::EditRole);
    // A null is unchecked even if the column's checked value is an empty text, which sameChoice
    // would otherwise find equal.
    return !v.isNull() && sameChoice(v, m_model->column(index.column()).editor.checkedValue);
}

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.data(GridModel::RowKindRole).toInt() != int(DisplayRowKind::Data))
        return;   // the view paints group rows and footers across the row
    // This test comes before any value is read, so a row still to be loaded gets neither row
    // colours nor text. For a cell 90 wide and 20 high the bar is 56 by 6 pixels.
    if (index.data(GridModel::PlaceholderRole).toBool()) {
        // A row that has not arrived yet: a grey bar where its text will be.
        const QRect bar = option.rect.adjusted(4, option.rect.height() / 2 - 3, -qMax(4, option.rect.width() / 3),
                                               -(option.rect.height() / 2 - 3));
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(222, 226, 230));
        // A narrow column can leave no width: at 8 pixels, 4 go on each side and nothing is drawn.
        if (bar.width() > 0 && bar.height() > 0)
            painter->drawRoundedRect(bar, 3, 3);
        painter->restore();
        return;
    }
    const GridColumn &column = m_model->column(index.column());
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    // The column's colours are the starting point; the row callback may replace either one, and an
    // invalid colour from it keeps the column's.
    QColor background = column.contentColour;
    QColor text = column.contentTextColour;
    if (rowColour) {
        const QAbstractItemView *view = qobject_cast<const QAbstractItemView *>(option.widget);
        GridRowPaint info;
        // The callback counts records from 1, while the model's data row counts from 0.
        info.recordNumber = index.data(GridModel::DataRowRole).toInt() + 1;
        info.column = index.column();
        info.selected = selected;
        info.focused = view && view->currentIndex().row() == index.row();
        // Asks about the view's current row, which may differ from the row being painted.
        info.focusedRowSelected =
            view && view->selectionModel() && view->currentIndex().isValid() &&
            view->selectionModel()->isRowSelected(view->currentIndex().row(), view->currentIndex().parent());
        if (const auto colours = rowColour(info)) {
            if (colours->zemin.isValid())
                background = colours->zemin;
            if (colours->yazi.isValid())
                text = colours->yazi;
        }
    }
    // A memo without wrapMemo falls through to the plain drawing below and is cut with an
    // ellipsis.
    const bool wrapped = column.editor.kind == GridEditorKind::Memo && wrapMemo;
    if (column.editor.kind == GridEditorKind::CheckBox || wrapped) {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        if (background.isValid())
            opt.backgroundBrush = background;
        if (text.isValid())
            opt.palette.setColor(QPalette::Text, text);
        const QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
        if (wrapped) {
            opt.features |= QStyleOptionViewItem::WrapText;
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
            return;
        }
        const QVariant value = index.data(Qt::EditRole);
        // Clearing the text makes the style draw just the background, selection and focus; the
        // indicator goes on top afterwards.
        opt.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        // A null shows an empty cell instead of an unchecked box, so it can be told apart from the
        // unchecked value.
        if (value.isNull())
            return;
        QStyleOptionViewItem check = opt;
        check.rect = checkRect(opt);
        // The focus flag is removed because the item drawing above has already handled focus for
        // the whole cell.
        check.state = (opt.state & ~QStyle::State_HasFocus) | (isChecked(index) ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, opt.widget);
        return;
    }
    // A plain cell is drawn here: the style's item drawing lays every text out anew, which a
    // page of a large grid cannot afford.
    const QPalette::ColorGroup group = !option.state.testFlag(QStyle::State_Enabled) ? QPalette::Disabled
                                       : option.state.testFlag(QStyle::State_Active) ? QPalette::Normal
                                                                                      : QPalette::Inactive;
    // Selection wins over both the column's and the row's background, and the pen below follows
    // the same order so the text stays readable.
    if (selected)
        painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
    else if (background.isValid())
        painter->fillRect(option.rect, background);
    // The background is filled before this point, so empty cells still carry their colour.
    const QString shown = index.data(Qt::DisplayRole).toString();
    if (shown.isEmpty())
        return;
    const QRect area = option.rect.adjusted(kCellMargin, 0, -kCellMargin, 0);
    painter->save();
    painter->setFont(option.font);
    painter->setPen(selected ? option.palette.color(group, QPalette::HighlightedText)
                             : text.isValid() ? text : option.palette.color(group, QPalette::Text));
    painter->drawText(area, index.data(Qt::TextAlignmentRole).toInt(),
                      option.fontMetrics.elidedText(shown, Qt::ElideRight, area.width()));
    painter->restore();
}

QSize GridDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    // Uses the same condition as paint, so the row height allows for the lines that will be drawn.
    if (wrapMemo && m_model->column(index.column()).editor.kind == GridEditorKind::Memo)
        opt.features |= QStyleOptionViewItem::WrapText;
    return QStyledItemDelegate::sizeHint(opt, index);
}

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const GridColumn &column = m_model->column(index.column());
    const FieldDef *field = m_model->fieldOf(index.column());
    switch (column.editor.kind) {
    case GridEditorKind::CheckBox:
        return nullptr;   // toggled in place
    case GridEditorKind::Memo:
        return new QPlainTextEdit(parent);
    case GridEditorKind::Date: {
        auto *edit = new QDateTimeEdit(parent);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(qtDateFormat(column.editor.dateKind));
        return edit;
    }
    case GridEditorKind::PictureCombo:
    case GridEditorKind::LookupCombo: {
        auto *box = new QComboBox(parent);
        if (column.editor.kind == GridEditorKind::PictureCombo) {
            for (const PictureItem &item : column.editor.items)
                box->addItem(item.text, item.value);
            return box;
        }
        // Without a list source, or when either field is not found, the combo holds just its blank
        // entry.
        DataSet *list = column.editor.listSource;
        const bool lookupField = field && field->fieldKind == TFieldKind::fkLookup;
        const int key = list ? list->fieldIndex(column.editor.keyFieldNames.trimmed()) : -1;
        // For "KOD;AD" the entries show KOD, the first list field.
        const int shown = list ? list->fieldIndex(column.editor.listFieldNames.section(QLatin1Char(';'), 0, 0).trimmed()) : -1;
        // The blank entry carries a null value, so choosing it clears the field.
        box->addItem(QString(), QVariant());
        for (int r = 0; key >= 0 && shown >= 0 && r < list->RecordCount(); ++r) {
            const QVariant text = list->value(r, shown);
            // For a lookup field the entry's value is the shown text, otherwise the row's key.
            // setEditorData matches this value against the cell and setModelData writes it back,
            // so it has to be what the field itself holds.
            box->addItem(text.toString(), lookupField ? text : list->value(r, key));
        }
        return box;
    }
    case GridEditorKind::Number:
    case GridEditorKind::Currency: {
        auto *line = new QLineEdit(parent);
        line->setFrame(false);
        // The validator just limits the characters typed; "1.2.3" passes here, and setModelData
        // decides whether the text is a number.
        line->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9.,]*")), line));
        return line;
    }
    case GridEditorKind::Text:
        break;
    }
    auto *line = new QLineEdit(parent);
    line->setFrame(false);
    if (!column.editor.editMask.isEmpty())
        line->setInputMask(qtInputMask(column.editor.editMask));
    // The field size caps the typing in text fields. With an input mask, QLineEdit takes the
    // length from the mask instead.
    if (field && isTextField(field->dataType) && field->size > 0)
        line->setMaxLength(field->size);
    return line;
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QVariant value = index.data(Qt::EditRole);
    if (auto *date = qobject_cast<QDateTimeEdit *>(editor)) {
        const QDateTime dt = value.typeId() == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0)) : value.toDateTime();
        // A null or invalid date opens on today at midnight, because the widget cannot show an
        // empty date.
        date->setDateTime(dt.isValid() ? dt : QDateTime(QDate::currentDate(), QTime(0, 0)));
    } else if (auto *box = qobject_cast<QComboBox *>(editor)) {
        // Compares entry values, not texts. The loop runs to the end, so the last of several equal
        // entries is selected; a null selects nothing and leaves a lookup combo on its blank first
        // entry.
        for (int i = 0; i < box->count(); ++i)
            if (!value.isNull() && sameChoice(box->itemData(i), value))
                box->setCurrentIndex(i);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(editor)) {
        memo->setPlainText(value.toString());
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        const GridColumn &column = m_model->column(index.column());
        if (column.editor.kind == GridEditorKind::Number || column.editor.kind == GridEditorKind::Currency) {
            // Fifteen digits hide binary rounding noise, so 0.1 shows as 0.1. No thousands
            // separators are added, and the decimal point becomes the program's separator: 1234.5
            // opens as "1234,5" when that is a comma.
            QString text = value.isNull() ? QString() : QString::number(value.toDouble(), 'g', 15);
            line->setText(text.replace(QLatin1Char('.'), Formatlar().ondalikAyirac));
        } else {
            line->setText(index.data(Qt::DisplayRole).toString());
        }
    }
}

void GridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const GridColumn &column = m_model->column(index.column());
    if (auto *date = qobject_cast<QDateTimeEdit *>(editor)) {
        // A plain date column gets a QDate without the widget's time part.
        model->setData(index, column.editor.dateKind == 1 ? QVariant(date->dateTime()) : QVariant(date->date()));
    } else if (auto *box = qobject_cast<QComboBox *>(editor)) {
        model->setData(index, box->currentData());
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(editor)) {
        model->setData(index, memo->toPlainText());
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        const QString text = line->text();
        if (column.editor.kind == GridEditorKind::Number || column.editor.kind == GridEditorKind::Currency) {
            // Empty text stores null. Text that does not parse writes nothing, so the cell keeps
            // its old value.
            double d = 0;
            if (text.trimmed().isEmpty())
                model->setData(index, QVariant());
            else if (MetniSayiyaCevir(text, &d))
                model->setData(index, d);
            return;
        }
        // Leaving the editor without a change writes nothing, which keeps the record from being
        // edited and the shown text from replacing the stored value.
        if (text == index.data(Qt::DisplayRole).toString())
            return;
        model->setData(index, text.isEmpty() ? QVariant() : QVariant(text));
    }
}

void GridDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // A memo editor covers four times the cell's height: over a 20 pixel row it is 80 pixels high,
    // overlapping the rows below.
    QRect r = option.rect;
    if (qobject_cast<QPlainTextEdit *>(editor))
        r.setHeight(qMax(r.height(), r.height() * 4));
    editor->setGeometry(r);
}

// A null counts as unchecked, so the first toggle stores the checked value.
void GridDelegate::toggle(QAbstractItemModel *model, const QModelIndex &index) const
{
    const GridEditor &e = m_model->column(index.column()).editor;
    model->setData(index, isChecked(index) ? e.uncheckedValue : e.checkedValue);
}

bool GridDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                               const QModelIndex &index)
{
    // Read-only check boxes leave here, so neither mouse nor space can change them.
    if (m_model->column(index.column()).editor.kind != GridEditorKind::CheckBox ||
        !(index.flags() & Qt::ItemIsEditable))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The click area reaches 4 pixels beyond the box on each side; clicks elsewhere in the
        // cell go to the base class and do not toggle.
        if (mouse->button() == Qt::LeftButton && checkRect(option).adjusted(-4, -4, 4, 4).contains(mouse->position().toPoint())) {
            toggle(model, index);
            return true;
        }
    } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        toggle(model, index);
        return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
