/*
 * Keeps a combo box's choices in a text file with one item per line. An existing file replaces the
 * items in the box, and a missing one is written from them.
 */
#include "sdm/ComboListesi.h"

#include "sdm/Messages.h"
#include "sdm/ProgramKlasoru.h"
#include "sdm/StartupValues.h"
#include "sdm/Utilities.h"
#include "text/CodePage.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace {

QStringList satirlar(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    // A closing line break leaves one empty piece after the split: "A\r\nB\r\n" gives "A", "B" and
    // "". Only that piece is dropped, so blank lines inside the text remain items.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void ogeleriYaz(const QComboBox *combo, const QString &path)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    // QSaveFile replaces the target only on commit, so a failed write leaves no half-written list.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QByteArray bytes;
    for (const QString &item : items)
        bytes += item.toUtf8() + "\r\n";
    file.write(bytes);
    file.commit();
}

} // namespace

void ComboListesiYukle(QComboBox *combo, const QString &fileName)
{
    if (!combo)
        return;
    QString name = fileName.isEmpty() ? combo->objectName() + QStringLiteral(".txt") : fileName;
    if (!name.endsWith(QLatin1String(".txt")))
        name += QStringLiteral(".txt");
    const QString path = OPTKlasoruGetir() + name;
    const QString inProgramFolder = ProgramKlasoru() + name;
    if (!QFileInfo::exists(path) && QFileInfo(inProgramFolder).isFile())
        DosyaKopyala(inProgramFolder, path);
    // Tested again, because the copy may have had no source or may have failed.
    if (!QFileInfo::exists(path)) {
        ogeleriYaz(combo, path);
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        MesajVer(QStringLiteral("Seçenek dosyası okunamadı: ") + QDir::toNativeSeparators(path) + QStringLiteral(" (") +
                 file.errorString() + QLatin1Char(')'));
        return;
    }
    // Clearing the box loses the typed text, so an editable box gets it back even when it is not
    // among the loaded items.
    const QString current = combo->currentText();
    combo->clear();
    combo->addItems(satirlar(decodeLegacyText(file.readAll()).text));
    if (combo->isEditable())
        combo->setEditText(current);
}
