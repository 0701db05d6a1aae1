// A report definition made from a text report design (.rpr): the SQL line, the title and
// the columns the template's rulers mark.

#include "tool/ReportDesigner.h"

#include "files/CaseInsensitivePath.h"
#include "formml/ModalCalistir.h"
#include "rpr/RprTasarim.h"
#include "tool/ReportGuid.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// Upper case for the letters a to z only.
QString asciiUpper(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return out;
}

// Tells a title line by a word it contains, so "Stok Listesi" fits through LISTESI. The words
// stand in several spellings because asciiUpper leaves Turkish letters such as İ and ı as they
// are.
bool isCaptionLine(const QString &line)
{
    static const QStringList words = {QStringLiteral("L İ S T E S İ"), QStringLiteral("R A P O R U"),
                                      QStringLiteral("LISTESI"),       QStringLiteral("LİSTESİ"),
                                      QStringLiteral("RAPORU"),        QStringLiteral("REPORT"),
                                      QStringLiteral("LIST")};
    const QString upper = asciiUpper(line);
    return std::any_of(words.begin(), words.end(), [&](const QString &w) { return upper.contains(w); });
}

struct Run {
    qsizetype start;
    qsizetype length;
};

// The ruler split at blanks from where "--" first stands: each run starts one character
// after the end of the one before (two blanks in a row make an empty run).
QList<Run> rulerRuns(const QString &line)
{
    QList<Run> runs;
    // The line must contain "--", which the caller has checked. With two blanks before "---- ---"
    // the runs are 2 with length 4 and 7 with length 3.
    qsizetype start = line.indexOf(QLatin1String("--"));
    for (const QString &part : line.mid(start).split(QLatin1Char(' '))) {
        runs << Run{start, part.size()};
        start += part.size() + 1;
    }
    return runs;
}

// The field a marker names: what follows the marker characters, before a type suffix
// and the closing bracket. Blanks before the bracket stay.
QString markedField(QString marker)
{
    // Each character found cuts away everything up to and including it, in the order listed:
    // "[^ADI:20]" becomes "ADI:20]" here and "ADI" after the second loop.
    for (const QChar c : {u'^', u'+', u'~', u'>', u'$', u'['}) {
        const qsizetype at = marker.indexOf(c);
        if (at >= 0)
            marker = marker.mid(at + 1);
    }
    for (const QChar c : {u':', u']'}) {
        const qsizetype at = marker.indexOf(c);
        if (at >= 0)
            marker = marker.left(at);
    }
    return marker;
}

} // namespace

// Builds an unsaved definition from the design file and throws ReportError with the loader's text
// when it cannot be read. The report's id and FNew are left to the caller.
std::unique_ptr<TCvnReportDesigner> TCvnReportDesigner::ReadRprFile(const QString &AFileName)
{
    RprTasarim design;
    QString error;
    if (!RprYukle(AFileName, &design, &error))
        throw report::ReportError(error);
    QStringList lines{design.sql};
    if (design.ciktiTuru)
        lines << design.ciktiTuruSatiri;
    lines << design.sablon;

    auto d = std::make_unique<TCvnReportDesigner>();
    QString sql = lines.first();
    // asciiUpper keeps the length, so a position found in its copy is valid in the statement
    // itself. "SELECT A FROM T order by A" is cut to "SELECT A FROM T ".
    const qsizetype orderBy = asciiUpper(sql).indexOf(QLatin1String("ORDER BY"));
    if (orderBy >= 0)
        sql.truncate(orderBy);
    d->setSqlText(sql);
    d->FRprName = QFileInfo(AFileName).fileName();

    QStringList columns;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (!line.contains(QLatin1String("--"))) {
            // With several matching lines the last one gives the title.
            if (isCaptionLine(line))
                d->FReportCaption = line.trimmed();
            continue;
        }
        // The markers stand on the line below the ruler; a ruler on the last line has none.
        if (i + 1 >= lines.size())
            continue;
        for (const Run &run : rulerRuns(line)) {
            // The same run cuts the marker from the line below and the caption from the line
            // above. An empty run, or one past the end of the marker line, gives an empty name and
            // is skipped.
            const QString name = markedField(lines[i + 1].mid(run.start, run.length).trimmed());
            if (name.isEmpty())
                continue;
            columns << QLatin1Char('[') + name + QLatin1Char(']');
            // Counts the text lines so far, not the columns. Each column adds six lines, so the
            // first gets Index=1 and ID=2, the second Index=7 and ID=8.
            const qsizetype k = columns.size();
            columns << QStringLiteral("Index=%1").arg(k) << QStringLiteral("ID=%1").arg(k + 1)
                    << QStringLiteral("Caption=") + lines[i - 1].mid(run.start, run.length).trimmed()
                    << QStringLiteral("FieldName=") + name << QStringLiteral("Visible=1");
        }
    }
    // The design is written as UTF-8 with a byte order mark and CR LF line ends; without columns
    // it stays empty.
    if (!columns.isEmpty())
        d->FGridDesign = QByteArray("\xEF\xBB\xBF") + (columns.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    d->FDesigned = true;
    return d;
}

// A given file name skips the dialog. Null means that the user cancelled or chose a file with
// another suffix; a file that cannot be read throws from ReadRprFile.
std::unique_ptr<TCvnReportDesigner> TCvnReportDesigner::CreateNewReportFromRprFile(int AAktif_Modul, const QString &AFileName,
                                                                                   const QString &AMasterGuid)
{
    QString file = AFileName;
    if (file.isEmpty()) {
        QFileDialog dialog(nullptr, QString(), caseInsensitivePath(QDir::currentPath(), QStringLiteral("RPR")),
                           QStringLiteral("*.rpr"));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (ModalCalistir(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return nullptr;
        file = dialog.selectedFiles().first();
        if (QFileInfo(file).suffix().toLower() != QLatin1String("rpr"))
            return nullptr;
    }
    std::unique_ptr<TCvnReportDesigner> d = ReadRprFile(file);
    // A fresh id together with FNew makes the first SaveReport insert a row.
    d->setReportId(QUuid::createUuid());
    if (!AMasterGuid.isEmpty())
        d->FMasterGuid = ReportGuidFromText(AMasterGuid);
    d->FNew = true;
    d->FDesigned = true;
    d->Aktif_Modul = AAktif_Modul;
    return d;
}
