#pragma once

#include <QStringList>
#include <QWidget>

class QFileSystemModel;
class QListView;
class QStackedWidget;
class QTreeView;
class QAbstractItemView;

// The files of one folder as the desktop's file windows show them: large icons, a list or
// a detailed table (name, size, kind, date), several items selectable, hidden files
// included. An optional mask ("DOC12*") lists only the names that match it. A double
// click hands the item to the desktop's opener.
class FileListView : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Icons, List, Details };

    explicit FileListView(QWidget *parent = nullptr);

    void setFolder(const QString &folder);
    QString folder() const { return m_folder; }
    // An empty mask lists every name.
    void setMask(const QString &mask);
    QString mask() const { return m_mask; }
    void setKind(Kind kind);
    Kind kind() const { return m_kind; }

    // Full paths of the selected items, in the list's order.
    QStringList selectedPaths() const;
    // Full paths of the listed items, in the list's order (what the model has read so far).
    QStringList listedPaths() const;
    // Selects the items with these file names (tests and keyboard-less use).
    void selectNames(const QStringList &names);

    QFileSystemModel *model() const { return m_model; }
    QAbstractItemView *currentView() const;

signals:
    // The model finished reading the folder.
    void folderLoaded();

private:
    void open(const QModelIndex &index);

    QFileSystemModel *m_model;
    QStackedWidget *m_stack;
    QListView *m_list;
    QTreeView *m_details;
    QString m_folder;
    QString m_mask;
    Kind m_kind = Kind::Details;
};
