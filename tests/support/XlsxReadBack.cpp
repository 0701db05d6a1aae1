/*
 * Loads one sheet, the sheet names and the styles in the constructor, so later look-ups do not
 * touch the file.
 */
#include "XlsxReadBack.h"

#include <QFile>

XlsxReadBack::XlsxReadBack(const QString &path, int sheetIndex)
{
    if (!QFile::exists(path)) {
        m_error = QStringLiteral("no file ") + path;
        return;
    }
    XlsxReader reader(path);
    m_sheetNames = reader.sheetNames();
    m_styles = reader.styles();
    if (reader.error().isEmpty())
        m_sheet = reader.sheet(sheetIndex);
    // Taken last, so that a failure while reading the sheet is reported too.
    m_error = reader.error();
}
