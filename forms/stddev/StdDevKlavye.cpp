// The generic list form's keyboard: the keys the form sees before its controls, the keys of
// the list's editors, and the mouse wheel turned into arrow keys.
#include "stddev/TFStdDev.h"

#include "dbctrls/DataComboBox.h"
#include "dbctrls/TDBComboBox.h"
#include "grid/DataGrid.h"
#include "grid/FilterValues.h"
#include "grid/GridHeader.h"
#include "grid/GridModel.h"
#include "grid/GridTableView.h"
#include "sdm/Messages.h"
#include "sdm/TFSDM.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QWheelEvent>

namespace {

// Forms whose record page keeps Ctrl+Insert to itself.
const QStringList kCtrlInsertKullanmayanFormlar = {
    QStringLiteral("FAdisyon"), QStringLiteral("FMuhFisi"), QStringLiteral("FStokFis"),
    QStringLiteral("FFaturaT"), QStringLiteral("FSiparis"), QStringLiteral("FUretimTalep")};

bool enterTusu(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

template <typename T>
bool icinde(QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (qobject_cast<T *>(w))
            return true;
    return false;
}

// Inside a grid (the list grid or any item view) or a memo, Enter belongs to the control.
bool enterKontrolunde(QWidget *w)
{
    return icinde<DataGrid>(w) || icinde<QAbstractItemView>(w) || icinde<QTextEdit>(w) || icinde<QPlainTextEdit>(w);
}

int sonGorunurSutun(const DataGrid *view)
{
    for (int c = view->columnCount() - 1; c >= 0; --c)
        if (view->column(c).visible)
            return c;
    return -1;
}

// While a list form exists, every mouse-wheel turn of the application becomes an arrow key
// for the control that has the focus: away from the user Up, towards the user Down.
class TekerlekKancasi : public QObject {
public:
    static void kaydol()
    {
        if (sayi()++ == 0)
            qApp->installEventFilter(ornek() = new TekerlekKancasi);
    }
    static void birak()
    {
        if (--sayi() == 0) {
            delete ornek();
            ornek() = nullptr;
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
        if (delta == 0)
            return false;
        QWidget *target = QApplication::focusWidget();
        if (!target)
            target = qobject_cast<QWidget *>(watched);
        if (!target)
            return false;
        QKeyEvent key(QEvent::KeyPress, static_cast<qint16>(delta) > 0 ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &key);
        return true;
    }

private:
    static int &sayi()
    {
        static int n = 0;
        return n;
    }
    static TekerlekKancasi *&ornek()
    {
        static TekerlekKancasi *hook = nullptr;
        return hook;
    }
};

} // namespace

// The form's key preview: the application's key presses for the control of this form that
// has the focus.
class TusOnizleme : public QObject {
public:
    explicit TusOnizleme(TFStdDev *form) : QObject(form), m_form(form)
    {
        qApp->installEventFilter(this);
        TekerlekKancasi::kaydol();
    }
    ~TusOnizleme() override { TekerlekKancasi::birak(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return event->type() == QEvent::KeyPress && m_form->tusOnizleme(watched, static_cast<QKeyEvent *>(event));
    }

private:
    TFStdDev *m_form;
};

void TFStdDev::tusOnizlemeyiKur()
{
    new TusOnizleme(this);
    connect(DBG->view(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (DBG->rows().dataRow(index.row()) >= 0)
            AYenileExecute();
    });
}

bool TFStdDev::tusOnizleme(QObject *receiver, QKeyEvent *event)
{
    auto *w = qobject_cast<QWidget *>(receiver);
    if (!w || w->window() != this)
        return false;
    // Only where the key first arrives: a key that a control passes on to its parent has
    // been seen already.
    QWidget *focus = focusWidget();
    if (focus ? w != focus : w != this)
        return false;
    int key = event->key();
    const Qt::KeyboardModifiers shift = event->modifiers() & ~Qt::KeypadModifier;
    FormKeyDown(key, shift);
    // The list's editors: the filter row's, and a cell's (a child of the view's viewport).
    if (key != 0 && focus && (DBG->header()->filterEditor() == focus || DBG->view()->viewport()->isAncestorOf(focus)))
        DBGEditKeyDown(key, shift);
    return key == 0;
}

void TFStdDev::FormKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    QWidget *focus = focusWidget();
    DurumCubuguYaz(focus ? focus->objectName() : QString(), 0);
    const bool ctrl = shift.testFlag(Qt::ControlModifier);
    const bool ctrlShift = shift == (Qt::ControlModifier | Qt::ShiftModifier);

    // Both keys are taken here: a form opened meanwhile would otherwise let the same key
    // reach this preview once more when it closes.
    if (ctrlShift && key == Qt::Key_F12) {
        key = 0;
        HesapMakinesi1Click();
    }
    if (ctrlShift && key == Qt::Key_F11) {
        key = 0;
        elefonRehberi1Click();
    }

    const int page = AktifSayfa();
    if (page == 0 || page == 2) {
        DataGrid *view = page == 0 ? DBG : DBD.data();
        DataSet *d = page == 0 ? tGrid : tDetay;
        if (view && enterTusu(key) && !view->selectedDataRows().isEmpty() && FSDM && FSDM->GridEnterIleYenile &&
            DBG->focusedRow() >= 0 && DBG->rows().dataRow(DBG->focusedRow()) >= 0)
            AYenileExecute();
        if (d && d->Active() && key == Qt::Key_End)
            d->Last();
        if (d && d->Active() && key == Qt::Key_Home)
            d->First();
    }

    if (key == Qt::Key_Delete && ctrl) {
        key = 0;
        return;
    }
    if (key == Qt::Key_Insert && ctrl && page == 1 &&
        !kCtrlInsertKullanmayanFormlar.contains(objectName(), Qt::CaseInsensitive) && tGrid && tGrid->Active()) {
        tGrid->Edit();
        tGrid->Post();
        tGrid->Insert();
    }

    // Data-aware combo boxes clear their field on Delete themselves; the arrows open them.
    auto *combo = qobject_cast<QComboBox *>(focus);
    if (combo && (qobject_cast<DataComboBox *>(combo) || qobject_cast<TDBComboBox *>(combo)) &&
        (key == Qt::Key_Up || key == Qt::Key_Down) && shift == Qt::NoModifier && !combo->view()->isVisible()) {
        combo->showPopup();
        key = 0;
        return;
    }
    if (key == Qt::Key_Delete && !shift.testFlag(Qt::ShiftModifier) && focus) {
        izgaraTusu(key, focus);
        if (key == 0)
            return;
    }

    if (enterTusu(key) && !ctrl) {
        if (enterKontrolunde(focus)) {
            if (page == 0)
                RecordNoShow();
            return;
        }
        focusNextPrevChild(!shift.testFlag(Qt::ShiftModifier));
        key = 0;
    }
}

// Delete on a lookup column of a data grid (not while a cell is edited) empties the field:
// for a lookup field the key fields it looks up by.
void TFStdDev::izgaraTusu(int &key, QWidget *focus)
{
    DataGrid *grid = nullptr;
    for (QWidget *w = focus; w && !grid; w = w->parentWidget())
        grid = qobject_cast<DataGrid *>(w);
    if (!grid || focus != grid->view())
        return;
    DataSet *d = grid->dataSet();
    const QModelIndex current = grid->view()->currentIndex();
    if (!d || !d->Active() || d->IsEmpty() || !current.isValid() || grid->rows().dataRow(current.row()) < 0)
        return;
    const GridColumn &column = grid->column(current.column());
    const int index = d->fieldIndex(column.fieldName);
    if (index < 0)
        return;
    const FieldDef def = d->fieldDefs().at(index);
    const bool lookup = def.fieldKind == TFieldKind::fkLookup || column.editor.kind == GridEditorKind::LookupCombo;
    if (!lookup || d->Fields(index).IsNull() || d->LockType() == TLockType::ltReadOnly)
        return;
    if (d->State() == TDataSetState::dsBrowse)
        d->Edit();
    if (def.fieldKind == TFieldKind::fkLookup) {
        for (const QString &name : def.keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            d->FieldByName(name.trimmed()).Clear();
    } else {
        d->Fields(index).Clear();
    }
    key = 0;
}

void TFStdDev::DBGEditKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    GridHeader *header = DBG->header();
    auto *filter = qobject_cast<QLineEdit *>(header->filterEditor());
    const int filterColumn = filter ? header->filterEditorColumn() : -1;
    if (filter && filterColumn >= 0 && (key == Qt::Key_Down || key == Qt::Key_Up) && shift == Qt::NoModifier) {
        const GridColumn &column = DBG->column(filterColumn);
        const FieldDef *field = DBG->model()->fieldOf(filterColumn);
        if (field && (field->dataType == TFieldType::ftDate || field->dataType == TFieldType::ftDateTime)) {
            QDate date = QDate::currentDate();
            QVariant value;
            QString reason;
            if (!filter->text().trimmed().isEmpty() && readFilterValue(column, field, filter->text(), &value, &reason))
                date = value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
            filter->setText(filterValueEditText(date.addDays(key == Qt::Key_Down ? 1 : -1)));
            header->commitFilterEditor();
            key = 0;
            return;
        }
    }
    if (filter && enterTusu(key) && filter->text() != filter->property("startText").toString()) {
        header->commitFilterEditor();
        key = 0;
        return;
    }
    if (!enterTusu(key))
        return;
    const int column = filter ? filterColumn : DBG->view()->currentIndex().column();
    if (column >= 0 && column == sonGorunurSutun(DBG))
        // After the editor has taken its Enter (a cell's value is written first).
        QTimer::singleShot(0, this, [this] { AEkleExecute(); });
}
