/*
 * Shows the contents of one folder through a single file model that feeds both an icon or list
 * view and a detail table, stacked so that one is visible at a time. setFolder points the model
 * and both views at the folder. The model reads it in the background, and folderLoaded tells when
 * the rows are there. The mask filters in the model, so it holds for both views. Paths are taken
 * from the shared selection or from the model's rows under m_folder.
 */
#include "documents/FileListView.h"

#include "sdm/DesktopHandoff.h"

#include <QCollator>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListView>
#include <QStackedWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The file model with the column headings in the program's language.
class DosyaModeli : public QFileSystemModel {
public:
    using QFileSystemModel::QFileSystemModel;
    // Replaces the display text of columns 0 to 3 in the horizontal header. Other roles, the
    // vertical header and further columns go to the base class.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const char *const names[] = {"Ad", "Boyut", "Tür", "Değiştirilme Tarihi"};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 4)
            return QString::fromUtf8(names[section]);
        return QFileSystemModel::headerData(section, orientation, role);
    }
};

} // namespace

FileListView::FileListView(QWidget *parent) : QWidget(parent)
{
    m_model = new DosyaModeli(this);
    // The mask applies to folders too, because QDir::AllDirs, which would exempt them, is not set.
    m_model->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    // Without this, names that do not match the mask would stay in the list greyed out.
    m_model->setNameFilterDisables(false);
    m_model->setReadOnly(true);

    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("SLVListe"));
    m_details = new QTreeView(this);
    m_details->setObjectName(QStringLiteral("SLVDetay"));
    m_details->setRootIsDecorated(false);
    m_details->setItemsExpandable(false);
    // The table sorts through the shared model, so clicking a heading reorders the list view as
    // well.
    m_details->setSortingEnabled(true);
    m_details->sortByColumn(0, Qt::AscendingOrder);
    // setModel gives each view a new selection model of its own, so the sharing below has to
    // follow this loop.
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(m_list), static_cast<QAbstractItemView *>(m_details)}) {
        view->setModel(m_model);
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        connect(view, &QAbstractItemView::doubleClicked, this, &FileListView::open);
    }
    // One selection for every view, so that switching the view keeps what is selected.
    m_details->setSelectionModel(m_list->selectionModel());

    m_stack = new QStackedWidget(this);
    m_stack->addWidget(m_list);
    m_stack->addWidget(m_details);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);

    // The signal carries the path of the directory that was read. Comparing as QDir makes "/a/b"
    // and "/a/b/" equal, so a trailing separator in m_folder does no harm.
    connect(m_model, &QFileSystemModel::directoryLoaded, this, [this](const QString &path) {
        if (QDir(path) == QDir(m_folder))
            emit folderLoaded();
    });
    setKind(Kind::Details);
}

void FileListView::setFolder(const QString &folder)
{
    m_folder = folder;
    // Returns the folder's index at once, while its rows may arrive later.
    const QModelIndex root = m_model->setRootPath(folder);
    m_list->setRootIndex(root);
    m_details->setRootIndex(root);
    m_details->setColumnWidth(0, 240);
    // Clears the selection for both views, as they share it; otherwise items of the previous
    // folder could remain selected.
    m_list->clearSelection();
}

void FileListView::setMask(const QString &mask)
{
    m_mask = mask;
    m_model->setNameFilters(mask.isEmpty() ? QStringList() : QStringList{mask});
}

void FileListView::setKind(Kind kind)
{
    m_kind = kind;
    if (kind == Kind::Details) {
        m_stack->setCurrentWidget(m_details);
        return;
    }
    m_list->setViewMode(kind == Kind::Icons ? QListView::IconMode : QListView::ListMode);
    m_list->setFlow(kind == Kind::Icons ? QListView::LeftToRight : QListView::TopToBottom);
    m_list->setWrapping(true);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setIconSize(kind == Kind::Icons ? QSize(48, 48) : QSize(16, 16));
    // An empty size removes the fixed grid left by the icon mode, so list rows take their natural
    // size again.
    m_list->setGridSize(kind == Kind::Icons ? QSize(96, 80) : QSize());
    m_stack->setCurrentWidget(m_list);
}

QAbstractItemView *FileListView::currentView() const
{
    return m_kind == Kind::Details ? static_cast<QAbstractItemView *>(m_details) : m_list;
}

QStringList FileListView::selectedPaths() const
{
    QModelIndexList rows = m_list->selectionModel()->selectedRows(0);
    // The order the views show: folders first, then names as people count ("a2" before "a10").
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(rows.begin(), rows.end(), [&](const QModelIndex &a, const QModelIndex &b) {
        const bool aDir = m_model->isDir(a);
        // Exactly one of the two is a folder here, and it goes first: folder "z" precedes file
        // "a".
        if (aDir != m_model->isDir(b))
            return aDir;
        return collator.compare(m_model->fileName(a), m_model->fileName(b)) < 0;
    });
    QStringList out;
    for (const QModelIndex &index : rows)
        out << m_model->filePath(index);
    return out;
}

// Walks the model's rows, so before folderLoaded the result can be short or empty.
QStringList FileListView::listedPaths() const
{
    QStringList out;
    const QModelIndex root = m_model->index(m_folder);
    for (int row = 0; row < m_model->rowCount(root); ++row)
        out << m_model->filePath(m_model->index(row, 0, root));
    return out;
}

// Replaces the selection. Names not among the rows read so far are skipped, and complete rows are
// selected because selectedRows reports only rows with every column selected.
void FileListView::selectNames(const QStringList &names)
{
    QItemSelectionModel *selection = m_list->selectionModel();
    selection->clearSelection();
    const QModelIndex root = m_model->index(m_folder);
    for (int row = 0; row < m_model->rowCount(root); ++row) {
        const QModelIndex index = m_model->index(row, 0, root);
        if (names.contains(m_model->fileName(index)))
            selection->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

void FileListView::open(const QModelIndex &index)
{
    if (index.isValid())
        MasaustundeAc(m_model->filePath(index));
}
