// Opens the list printout host's preview of a text list design, as the list output's
// "Ekran II" does, over a small stock table in a temporary program folder: the window to
// look at until the report pickers lead to it in the program.
//   xvfb-run -a ./corvana_listeraporu_onizleme

#include "TestProgram.h"

#include "dataset/TDDSet.h"
#include "db/TCorvanaDB.h"
#include "hosts/RaporServisleriKur.h"
#include "sdm/ListeCiktisi.h"
#include "sdm/StartupValues.h"
#include "sdm/TFSDM.h"
#include "sdm/TasarimMetni.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestProgram program;
    program.start();
    RaporHostlariniKur();
    program.fsdm().User = QStringLiteral("AHMET");
    program.db().Execute(QStringLiteral("DELETE FROM OTEL"));
    program.db().Execute(QStringLiteral("INSERT INTO OTEL (OTEL) VALUES ('Deniz Otel')"));
    program.db().Execute(QStringLiteral("CREATE TABLE STOK (ID INTEGER PRIMARY KEY, GRUP NVARCHAR(10), ADI NVARCHAR(30), "
                                        "FIYAT FLOAT, ADET INT, TARIH DATETIME)"));
    program.db().Execute(QStringLiteral(
        "INSERT INTO STOK VALUES (1, 'İçecek', 'Çay', 12.5, 3, '2024-03-01'), (2, 'İçecek', 'Kahve', 40, 2, '2024-03-02'), "
        "(3, 'Yiyecek', 'Simit', 7.25, 10, '2024-03-03'), (4, 'Yiyecek', 'Poğaça', 9, 4, '2024-03-04'), "
        "(5, 'İçecek', 'Su', 5, 20, '2024-03-05')"));
    TDDSet stok;
    stok.setConnection(&program.db());
    stok.setCommandText(QStringLiteral("SELECT * FROM STOK ORDER BY GRUP, ID"));
    stok.Open();
    QString error;
    TasarimSatirlariniYaz(TsrDosyasi(QStringLiteral("FSTOK.LST")),
                          {QString(), QStringLiteral(" STOK LİSTESİ"), QString(),
                           QStringLiteral(" Grup        Adı           Fiyatı      Adet    Tarih"), QString(),
                           QStringLiteral("{[^GRUP    ] [ADI        ] [$FIYAT   ] [+ADET] [TARIH    ]}")},
                          &error);
    CiktiTuru = 1;
    ListeCiktisiAl(QStringLiteral("FSTOK.LST"), &stok, &stok);
    return 0;
}
