/*
 * Wraps the two steps of writing an export, staging a temporary file and committing the staged
 * ones, so that a failure of either leaves as a ReportError with path and reason.
 */
#include "engine/ExportFiles.h"

namespace report {

ReportError cannotWrite(const QString &path, const QString &reason)
{
    return ReportError(QStringLiteral("The file %1 cannot be written: %2").arg(path, reason));
}

QString stageFile(StagedFiles &files, const QString &target)
{
    QString error;
    const QString temporary = files.stage(target, &error);
    if (temporary.isEmpty())
        throw cannotWrite(target, error);
    return temporary;
}

void commitFiles(StagedFiles &files)
{
    QString error;
    QString target;
    if (!files.commit(&error, &target))
        throw cannotWrite(target, error);
}

} // namespace report
