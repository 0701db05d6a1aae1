#include "sdm/DosOutput.h"

#include "messages/MessageSink.h"
#include "sdm/EFCreateError.h"
#include "sdm/Messages.h"
#include "sdm/PrinterCommands.h"
#include "sdm/ProgramKlasoru.h"
#include "sdm/Settings.h"
#include "sdm/TFSDM.h"
#include "sdm/TranPrn.h"
#include "text/CodePage.h"

#include <QDir>
#include <QFile>
#include <QCursor>
#include <QGuiApplication>

#include <functional>
#include <optional>

namespace {

const QChar kFormFeed(12);

QString printerSetting(const QString &key, const QString &def)
{
    return PCParamGetir(QStringLiteral("Printer"), key, def);
}

int numberSetting(const QString &text, int otherwise)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : otherwise;
}

bool isRulerLine(const QString &line)
{
    return line.contains(QLatin1String("-- --")) || line.contains(QLatin1String("--  --"));
}

// What a page break appends to the line it follows; nothing when no break falls after line j.
using BreakRule = std::function<std::optional<QString>(qsizetype j)>;

// Condensed print, page breaks with repeated headings and the closing form feed.
void addPages(QStringList &lines, QString head1, QString head2, const BreakRule &breakAfter)
{
    if (printerSetting(QStringLiteral("DOS Çıktısında Dar Yazı Komutu Gönder"), QStringLiteral("1")) == QLatin1String("1"))
        lines[0] += QChar(15);
    bool headsKnown = !head1.isEmpty();
    qsizetype brokenLine = -1;
    QString brokenLineText; // the line a break was appended to, as it was before
    for (qsizetype j = 0; j < lines.size(); ++j) {
        if (!headsKnown && j > 2 && isRulerLine(lines[j])) {
            head1 = j - 1 == brokenLine ? brokenLineText : lines[j - 1];
            head2 = lines[j];
            headsKnown = true;
        }
        const std::optional<QString> mark = breakAfter(j);
        if (!mark || j == lines.size() - 1)
            continue;
        brokenLine = j;
        brokenLineText = lines[j];
        lines[j] += *mark;
        if (!head1.isEmpty() || !head2.isEmpty()) {
            lines.insert(j + 1, head1);
            lines.insert(j + 2, head2);
        }
    }
    if (printerSetting(QStringLiteral("Sayfa Sonu Komutu Gonder"), QStringLiteral("1")) == QLatin1String("1"))
        lines << QString(kFormFeed);
}

// Opens "Dokum<n>.Txt" in the folder for the lowest n whose file can be written; a file
// that is there but cannot be written (a print job may still hold it) moves on to the next n.
QString openPrintFile(const QString &folder)
{
    if (!QDir().mkpath(folder))
        throw EFCreateError(QDir::toNativeSeparators(folder), QStringLiteral("The folder cannot be created."));
    for (int n = 0;; ++n) {
        QFile file(QDir(folder).filePath(QStringLiteral("Dokum%1.Txt").arg(n)));
        const bool existed = file.exists();
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return file.fileName();
        if (!existed)
            throw EFCreateError(QDir::toNativeSeparators(file.fileName()), file.errorString());
    }
}

// The lines in the printer's code page, each followed by CR LF.
void savePrintFile(const QString &fileName, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += encodeOem857(line) + "\r\n";
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        throw EFCreateError(QDir::toNativeSeparators(fileName), file.errorString());
}

class WaitCursor {
public:
    WaitCursor()
    {
        if (qGuiApp)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor()
    {
        if (qGuiApp)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// Sends the file through TranPrn1; a job that did not print is shown to the user.
bool sendPrintFile(const QString &fileName, const QString &printerName)
{
    TTranPrn &prn = *dataModule().TranPrn1;
    prn.FileName = fileName;
    prn.PrinterName = printerName;
    bool printed = false;
    {
        WaitCursor cursor;
        printed = prn.Print();
    }
    if (!printed) {
        QString text = prn.LastError();
        if (!prn.LastErrorDetail().isEmpty())
            text += QLatin1Char('\n') + prn.LastErrorDetail();
        messageSink().show(composeMessage(MesajTuru::Hata, text, {}, false));
    }
    return printed;
}

// The text split back into lines the way it was joined: at every CR LF, none after the last.
QStringList splitLines(const QString &text)
{
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (text.endsWith(QStringLiteral("\r\n")))
        lines.removeLast();
    return lines;
}

bool onlyLineBreaks(const QString &text)
{
    for (QChar c : text)
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            return false;
    return true;
}

} // namespace

bool DosCiktisiYazdir(QStringList &Lines, const QString &pageHead1, const QString &pageHead2, const QString &printerName)
{
    if (Lines.isEmpty())
        return true;
    const QString fileName = openPrintFile(ProgramKlasoru() + QStringLiteral("Temp"));
    const int pageLength = numberSetting(printerSetting(QStringLiteral("DOS Çıktı Satır Sayısı"), QStringLiteral("55")), 0);
    addPages(Lines, pageHead1, pageHead2, [&](qsizetype j) -> std::optional<QString> {
        if (pageLength >= 2 && j > 0 && j % (pageLength - 1) == 0)
            return QString(kFormFeed);
        return std::nullopt;
    });
    savePrintFile(fileName, Lines);
    return sendPrintFile(fileName, printerName);
}

bool UzunAdisyonYazdir(QStringList &Lines, const QString &pageHead1, const QString &pageHead2, const QString &printerName)
{
    if (Lines.isEmpty())
        return true;
    const QString fileName = openPrintFile(QDir::tempPath());
    const int firstPage = numberSetting(
        ParamGetir(QStringLiteral("Adisyon Basimi"), QStringLiteral("1.Sayfada Adisyon kalemleri sayisi"), QStringLiteral("40")),
        40);
    const int pageLength = numberSetting(printerSetting(QStringLiteral("DOS Çıktı Satır Sayısı"), QStringLiteral("55")), 0);
    // The later pages hold 15 lines fewer than the first. A page of less than one line
    // makes no further breaks.
    int offset = 0;
    addPages(Lines, pageHead1, pageHead2, [&](qsizetype j) -> std::optional<QString> {
        const int divisor = firstPage - offset;
        if (pageLength == 0 || j == 0 || divisor < 1 || (j + offset) % divisor != 0)
            return std::nullopt;
        offset = 15;
        return QString(kFormFeed) + AdisyonSayfaKomutu();
    });

    if (PCParamGetir(QStringLiteral("Adisyon"), QStringLiteral("Uzun Adisyonlari 2 sayfada bas"), QStringLiteral("1")) !=
        QLatin1String("1")) {
        savePrintFile(fileName, Lines);
        return sendPrintFile(fileName, printerName);
    }

    // One job per sheet: each part runs up to and including a form feed; what follows the
    // last form feed goes as a last part of its own.
    const QString text = Lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    QStringList parts;
    qsizetype from = 0;
    for (qsizetype ff = text.indexOf(kFormFeed); ff >= 0; ff = text.indexOf(kFormFeed, from)) {
        parts << text.mid(from, ff - from + 1);
        from = ff + 1;
    }
    if (!onlyLineBreaks(text.mid(from)))
        parts << text.mid(from);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QStringList part = splitLines(parts[i]);
        if (i > 0)
            for (int k = 0; k < 11; ++k)
                part.insert(1, QString());
        savePrintFile(fileName, part);
        if (!sendPrintFile(fileName, printerName))
            return false;
        if (i + 1 < parts.size())
            MesajVer(QStringLiteral("2. Adisyonu Taktiktan Sonra TAMAM a basiniz..."));
    }
    return true;
}
