/*
 * Converts report GUIDs to and from their stored text.
 */
#include "tool/ReportGuid.h"

#include "sdm/EConvertError.h"

#include <QRegularExpression>

QString ReportGuidText(const QUuid &guid)
{
    return guid.toString(QUuid::WithBraces).toUpper();
}

QUuid ReportGuidFromText(const QString &text)
{
    if (text.isEmpty())
        return {};
    // QUuid::fromString also takes text without braces and gives a null GUID for bad text instead
    // of failing, so the form is checked first.
    static const QRegularExpression braced(QStringLiteral(
        "^\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}$"));
    if (!braced.match(text).hasMatch())
        throw EConvertError(QStringLiteral("'%1' is not a valid GUID value").arg(text));
    return QUuid::fromString(text);
}
