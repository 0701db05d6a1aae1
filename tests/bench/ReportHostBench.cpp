// The list printout host over a 10,000-row table: the list design built from a text list
// design and prepared (wanted under 1 s), then written as a PDF (wanted under 2 s).
// Run it by hand, from a release build:
//   QT_QPA_PLATFORM=offscreen ./corvana_reporthost_bench [rows]

#include "TestProgram.h"

#include "dataset/TDDSet.h"
#include "db/TCorvanaDB.h"
#include "engine/PdfOutput.h"
#include "engine/Preparation.h"
#include "hosts/TFFastReport3.h"
#include "sdm/TasarimMetni.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    // A platform chosen by the caller is kept. The default has to be in the environment before
    // QApplication is constructed, because Qt picks its platform plugin there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // An argument that is not a number gives 0, and the recursive query below then still makes one
    // row, because its first SELECT does not look at the limit.
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;

    TestProgram program;
    program.start();
    program.db().Execute(QStringLiteral("CREATE TABLE SATIS (ID INT PRIMARY KEY, BOLGE VARCHAR(20), KODU VARCHAR(20), "
                                        "ADI VARCHAR(50), TARIH DATETIME, ADET INT, FIYAT FLOAT, TUTAR FLOAT)"));
    // Row 7, for example, gets 'Bölge 2', 2024-01-08, ADET 7, FIYAT 5.25 and TUTAR 36.75. The one
    // arg() fills %1; a second arg() would take the %02 of printf for its own marker.
    program.db().Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                        "INSERT INTO SATIS SELECT i, 'Bölge ' || (i % 5), 'K' || i, 'Müşteri kaydı ' || i, "
                                        "'2024-01-' || printf('%02d', 1 + i % 28), i % 9, i * 0.75, (i % 9) * i * 0.75 FROM n")
                             .arg(rows));
    TDDSet sales;
    sales.setConnection(&program.db());
    sales.setCommandText(QStringLiteral("SELECT * FROM SATIS ORDER BY BOLGE, ID"));
    sales.Open();
    QString error;
    // Written before the timer starts, so the file write is not measured; the host below is given
    // the same name in TSRFile.
    TasarimSatirlariniYaz(TsrDosyasi(QStringLiteral("SATIS.LST")),
                          {QStringLiteral(" SATIŞ LİSTESİ"),
                           QStringLiteral(" Bölge      Kodu     Adı                  Tarih      Adet   Fiyat      Tutar"),
                           QString(),
                           QStringLiteral("{[^BOLGE   ] [KODU  ] [ADI                ] [TARIH   ] [+ADET] [$FIYAT  ] [$TUTAR   ]}")},
                          &error);

    QElapsedTimer timer;
    timer.start();
    TFFastReport3 host;
    host.setDataSet(1, &sales);
    host.TSRFile = QStringLiteral("SATIS.LST");
    host.Duzenle();
    // The timer runs on, so the preparation figure taken further down includes this one.
    const qint64 built = timer.elapsed();
    host.frBeginDoc();
    report::ReportPreparation preparation(host.fr());
    if (preparation.run() != report::PreparationOutcome::Finished) {
        std::fprintf(stderr, "preparation failed: %s\n", qPrintable(preparation.errorText()));
        return 1;
    }
    const qint64 prepared = timer.elapsed();
    QTemporaryDir dir;
    // Restarted so that the PDF figure leaves out building and preparation.
    timer.restart();
    report::writePdf(*preparation.result(), dir.filePath(QStringLiteral("liste.pdf")));
    const qint64 pdf = timer.elapsed();

    std::printf("%d rows, %zu pages\n", rows, preparation.result()->pages.size());
    std::printf("Duzenle                  %6lld ms\n", static_cast<long long>(built));
    std::printf("Duzenle + preparation    %6lld ms   (wanted < 1000)\n", static_cast<long long>(prepared));
    std::printf("PDF                      %6lld ms   (wanted < 2000)\n", static_cast<long long>(pdf));
    // Both limits are strict and do not scale with the row count. A run that is too slow returns
    // 2, a failed preparation 1.
    return prepared < 1000 && pdf < 2000 ? 0 : 2;
}
