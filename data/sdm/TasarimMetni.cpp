/*
 * Converts design files between bytes and lists of lines; the writer tests its bytes with the same
 * decoder the reader uses, so the text survives the round trip.
 */
#include "sdm/TasarimMetni.h"

#include "export/CsvFile.h"
#include "sdm/ProgramKlasoru.h"
#include "sdm/StartupValues.h"
#include "text/CodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool TasarimSatirlariniOku(const QString &path, QStringList *lines)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    QString text = decodeLegacyText(file.readAll()).text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // CR LF pairs are already reduced, so only lone CRs remain; in the opposite order each pair
    // would turn into two line breaks.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Only one final break is dropped: "a\n\n" gives the line "a" and one empty line.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    *lines = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    return true;
}

QByteArray TasarimMetniBaytlari(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    QByteArray bytes;
    // Windows-1254 bytes that happen to be valid UTF-8 would be read back as UTF-8.
    if (encodeWindows1254(text, &bytes) && decodeLegacyText(bytes).text == text)
        return bytes;
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

bool TasarimSatirlariniYaz(const QString &path, const QStringList &lines, QString *error)
{
    return writeWholeFile(path, TasarimMetniBaytlari(lines), error);
}

QString TsrDosyasi(const QString &fileName)
{
    if (!QFileInfo(ProgramYolu(QStringLiteral("TSR"))).isDir())
        TSRKlasoruGetir();
    return ProgramYolu(QStringLiteral("TSR/") + fileName);
}
