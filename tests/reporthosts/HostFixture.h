#pragma once

#include "ArgumentRecorder.h"
#include "TestProgram.h"

#include "dataset/TDDSet.h"
#include "db/TCorvanaDB.h"
#include "engine/PreparedReport.h"
#include "engine/Report.h"
#include "formml/ModalCalistir.h"
#include "ini/IniFile.h"
#include "hosts/RaporServisleriKur.h"
#include "preview/ReportPreview.h"
#include "preview/ReportPreviewWindow.h"
#include "sdm/FormKancalari.h"
#include "sdm/Globals.h"
#include "sdm/RaporBaglami.h"
#include "sdm/RaporServisleri.h"
#include "sdm/StartupValues.h"
#include "sdm/TFSDM.h"
#include "sdm/TasarimMetni.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

// The texts of the prepared pages, in the order they were placed.
inline QStringList sayfaMetinleri(const report::PreparedReport &pages)
{
    QStringList out;
    for (const report::PreparedPage &page : pages.pages)
        for (const report::PageItem &item : page.items)
            if (item.kind == report::ItemKind::Text)
                out << item.text;
    return out;
}

// What a preview window showed: it is answered once prepared and closed.
struct OnizlemeKaydi {
    int acilan = 0;
    std::shared_ptr<const report::PreparedReport> sayfalar;
    bool duzenlenebilir = false;
};

// A started program with the report hosts installed, the hotel "Deniz Otel", the branch
// and rights tables and the table STOK: five goods in two groups, with prices, counts, entry dates and
// times.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        p.start();
        RaporHostlariniKur();
        KullaniciSeviyesi = 0;
        p.fsdm().User = QStringLiteral("AHMET");
        p.fsdm().UserName = QStringLiteral("Ahmet Yılmaz");
        p.db().Execute(QStringLiteral("DELETE FROM OTEL"));
        p.db().Execute(QStringLiteral("INSERT INTO OTEL (OTEL) VALUES ('Deniz Otel')"));
        p.db().Execute(QStringLiteral("CREATE TABLE SUBELER (SUBEID INT, SUBEKODU NVARCHAR(10), SUBEADI NVARCHAR(50))"));
        p.db().Execute(QStringLiteral("CREATE TABLE USERD (KODU VARCHAR(15), FORM VARCHAR(50), LISTE BIT, EKLE BIT, "
                                      "YENILE BIT, SIL BIT, SEC BIT, COGALT BIT, YAZDIR BIT, RAPOR BIT, DETAY BIT, GORUNTULE BIT)"));
        p.db().Execute(QStringLiteral("CREATE TABLE STOK (ID INTEGER PRIMARY KEY, ADI NVARCHAR(30), GRUP NVARCHAR(10), "
                                      "FIYAT FLOAT, ADET INT, TARIH DATETIME, GIRISSAAT DATETIME, EMAIL NVARCHAR(60))"));
        p.db().Execute(QStringLiteral(
            "INSERT INTO STOK VALUES (1, 'Çay', 'İçecek', 12.5, 3, '2024-03-01', '2024-03-01 08:15:00', 'cay@example.com'), "
            "(2, 'Kahve', 'İçecek', 40, 2, '2024-03-02', '2024-03-02 09:30:00', NULL), "
            "(3, 'Simit', 'Yiyecek', 7.25, 10, '2024-03-03', '2024-03-03 10:45:00', NULL), "
            "(4, 'Poğaça', 'Yiyecek', 9, 4, '2024-03-04', '2024-03-04 11:00:00', NULL), "
            "(5, 'Su', 'İçecek', 5, 20, '2024-03-05', '2024-03-05 12:05:00', NULL)"));
        stok = std::make_unique<TDDSet>();
        stok->setConnection(&p.db());
        stok->setCommandText(QStringLiteral("SELECT * FROM STOK ORDER BY GRUP, ID"));
        stok->Open();
    }

    void TearDown() override
    {
        EXPECT_FALSE(BekleyenModalCevaplariniTemizle()) << "a window that was expected did not open";
        if (HasFailure())
            for (const auto &e : p.sink().entries())
                std::fprintf(stderr, "  shown: %s\n", qPrintable(e.text));
        RaporServisleriniKaydet({});
        formKancalari() = {};
        KullaniciSeviyesi = 0;
        CiktiTuru = 0;
        RaporYazicisi.clear();
        RaporKosullari.clear();
        RaporBasligi.clear();
        AktifRaporAdi.clear();
    }

    // Writes a text list design into Tsr.
    void tsr(const QString &name, const QStringList &lines)
    {
        QString error;
        ASSERT_TRUE(TasarimSatirlariniYaz(TsrDosyasi(name), lines, &error)) << error.toStdString();
    }

    // Answers the next preview window: waits for its pages, keeps them and closes it.
    void onizlemeyiCevapla(OnizlemeKaydi &kayit)
    {
        SonrakiModaliCevapla([&kayit](QDialog &d) {
            auto *window = dynamic_cast<report::ReportPreviewWindow *>(&d);
            ASSERT_NE(window, nullptr) << "not the preview: " << d.metaObject()->className();
            ++kayit.acilan;
            EXPECT_TRUE(QTest::qWaitFor([window] { return !window->preview()->isBusy(); }, 20000));
            kayit.sayfalar = window->preview()->preparedReport();
            kayit.duzenlenebilir = window->editAction()->isVisible();
            window->close();
        });
    }

    // The user's mail program is a stand-in that records its arguments into the file returned
    // and ends with the exit code.
    QString mailProgrami(int exitCode = 0)
    {
        QDir().mkpath(p.path(QStringLiteral("bin")));
        const QString out = p.path(QStringLiteral("mail.out"));
        QFile::remove(out);
        ArgumentRecorderYaz(p.path(QStringLiteral("bin/mail")), out, exitCode);
        IniFile ini(p.path(QStringLiteral("Kurulum.Ini")));
        ini.writeString(QStringLiteral("Masaustu"), QStringLiteral("Mail Programi"), p.path(QStringLiteral("bin/mail")));
        EXPECT_TRUE(ini.flush());
        return out;
    }

    QString fr3(const QString &name) const { return p.path(QStringLiteral("FR3/") + name); }

    TestProgram p;
    std::unique_ptr<TDDSet> stok;
};
