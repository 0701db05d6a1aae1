#pragma once

#include "engine/ReportError.h"

#include "files/StagedFiles.h"

namespace report {

// What the exports say when a file cannot be written: the file and the reason.
ReportError cannotWrite(const QString &path, const QString &reason);

// A temporary file staged for the target; throws cannotWrite when it cannot be made.
QString stageFile(StagedFiles &files, const QString &target);
// Puts the staged files in place; throws cannotWrite naming the one that failed.
void commitFiles(StagedFiles &files);

} // namespace report
