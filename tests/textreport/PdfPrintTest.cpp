/*
 * Prints a 64-line report to a PDF through a real QPrinter and reads its pages back with the
 * external pdftotext program, which must be on the PATH. The checks therefore cover what lands on
 * the page: footers, the heading repeated on page two, and no empty page at the end.
 */
#include "output/SatirlariYazdir.h"
#include "output/YaziciMetinCihazi.h"

#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The text of one page of a PDF file, as pdftotext lays it out.
QString sayfaMetni(const QString &pdf, int page)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                                          QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    // A failure to start or a run past 30 seconds gives an empty text, and the checks for text on
    // pages one and two then fail.
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(TextPagePrinting, PdfPrinterGetsFootersAndTheRepeatedHeading)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("rapor.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);

    QStringList lines{QStringLiteral("       KASA RAPORU"), QString(), QStringLiteral(" ADI        TUTAR"),
                      QStringLiteral(" ---------- -----")};
    for (int i = 0; i < 60; ++i)
        lines << QStringLiteral(" Kalem%1      %2").arg(i, 3, 10, QLatin1Char('0')).arg(i * 10);
    MetinYazdirmaAyarlari a;
    // Four heading lines and Kalem000 to Kalem035 fill the 40 lines of page one, so Kalem036, the
    // 41st line, belongs on page two.
    a.satirSayisi = QStringLiteral("40");
    a.fontAdi = QStringLiteral("DejaVu Sans Mono");
    YaziciMetinCihazi cihaz(printer);
    cihaz.sabitAralikVer(true);
    QString error;
    ASSERT_TRUE(SatirlariYazdir(cihaz, lines, a, &error)) << error.toStdString();

    // The printer object is still alive here, so this works only because the print call has
    // already finished the document.
    const QString first = sayfaMetni(pdf, 1);
    const QString second = sayfaMetni(pdf, 2);
    EXPECT_TRUE(first.contains(QStringLiteral("KASA RAPORU"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("Sayfa : 1"))) << first.toStdString();
    EXPECT_FALSE(first.contains(QStringLiteral("Kalem036")));
    EXPECT_TRUE(second.contains(QStringLiteral("Sayfa : 2"))) << second.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("ADI        TUTAR"))) << "heading not repeated";
    EXPECT_TRUE(second.contains(QStringLiteral("Kalem036")));
    EXPECT_TRUE(second.contains(QStringLiteral("Kalem059")));
    EXPECT_TRUE(sayfaMetni(pdf, 3).trimmed().isEmpty()) << "an empty page after the last";
}
