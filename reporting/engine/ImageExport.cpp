/*
 * Renders the pages one after another and encodes each into its own staged file, so only one page
 * image is held at a time. The files are committed together after the last page. A report without
 * pages writes nothing and returns an empty list.
 */
#include "engine/ImageExport.h"

#include "engine/PageRenderer.h"
#include "engine/ExportFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

namespace report {

QString pageImagePath(const QString &path, int page, int pages)
{
    if (pages <= 1)
        return path;
    const QFileInfo info(path);
    // Only the last suffix is split off, and the page number goes before it: page 0 of several at
    // a.b.png becomes a.b_1.png. A path without a suffix gets no dot.
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    return info.dir().filePath(QStringLiteral("%1_%2%3").arg(info.completeBaseName()).arg(page + 1).arg(suffix));
}

QStringList writePageImages(const PreparedReport &report, const QString &path, const char *format,
                            const std::function<void(int done, int total)> &progress)
{
    const int pages = int(report.pages.size());
    StagedFiles files;
    QStringList written;
    for (int page = 0; page < pages; ++page) {
        const QString target = pageImagePath(path, page, pages);
        QFile file(stageFile(files, target));
        QImageWriter writer(&file, format);
        if (!file.open(QIODevice::WriteOnly) || !writer.write(renderPage(report, page)))
            throw cannotWrite(target, file.error() != QFile::NoError ? file.errorString() : writer.errorString());
        file.close();
        written << target;
        if (progress)
            progress(page + 1, pages);
    }
    commitFiles(files);
    return written;
}

} // namespace report
