#pragma once

#include <QString>
#include <QUuid>

// Report GUIDs as RT_REPORTS stores them: braced, upper case, 38 characters.

QString ReportGuidText(const QUuid &guid);
// The braced text form, as the platform reads it. Empty text gives the all-zero GUID;
// anything else that is not a braced GUID throws EConvertError naming the text.
QUuid ReportGuidFromText(const QString &text);
