#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// The files of one output (a page image each, a document and its pictures) written under
// temporary names beside their targets and put in place together once every one of them is
// complete, so a failure part way leaves no half-written file under a target's name. The
// temporary files are readable by their owner only (outputs hold guest data); those of a
// set that is not committed are removed when it goes.
class StagedFiles {
public:
    StagedFiles() = default;
    ~StagedFiles();
    StagedFiles(const StagedFiles &) = delete;
    StagedFiles &operator=(const StagedFiles &) = delete;

    // A new empty temporary file to write in place of `target`; empty, with the reason in
    // `error`, when it cannot be made.
    QString stage(const QString &target, QString *error);
    // Renames every temporary file onto its target, in the order they were staged. False
    // with the reason and the target at the first one that cannot be renamed; the temporary
    // files not renamed are removed.
    bool commit(QString *error, QString *failedTarget = nullptr);
    // The targets, in order.
    QStringList targets() const;

private:
    QList<std::pair<QString, QString>> m_files;   // temporary, target
};
