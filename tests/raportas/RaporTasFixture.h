#pragma once

#include "ArgumentRecorder.h"
#include "TestProgram.h"

#include "messages/SilentAbort.h"
#include "db/TCorvanaDB.h"
#include "formml/FormMLU.h"
#include "formml/ModalCalistir.h"
#include "ini/IniFile.h"
#include "raportas/RaporTasarimcisi.h"
#include "raportas/TFRaporTas.h"
#include "sdm/FormYetkileri.h"
#include "sdm/TFSDM.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

// A started program with the table CARI, the desktop opener an argument recorder, and the
// report designer registered:
//
//  KODU  ADI           TUTAR  ADET  TARIH
//  A     Ali Kaya      10.5   1     2024-03-01
//  B     Veli Demir    20     2     2024-03-05
//  C     Ayşe Ak       30     3     NULL
class RaporTasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        p.start();
        YetkiKontroluAktif = false;
        RaporTasarimcisiniKur();
        exec(QStringLiteral("CREATE TABLE CARI (KODU VARCHAR(10), ADI VARCHAR(40), TUTAR FLOAT, ADET INT, "
                            "TARIH DATETIME)"));
        exec(QStringLiteral("INSERT INTO CARI VALUES ('A', 'Ali Kaya', 10.5, 1, '2024-03-01 00:00:00.000'), "
                            "('B', 'Veli Demir', 20, 2, '2024-03-05 00:00:00.000'), ('C', 'Ayşe Ak', 30, 3, NULL)"));
        IniFile ini(p.path(QStringLiteral("Kurulum.Ini")));
        ini.writeString(QStringLiteral("Masaustu"), QStringLiteral("Dosya Acici"), p.path(QStringLiteral("acici.sh")));
        ASSERT_TRUE(ini.flush());
        ArgumentRecorderYaz(p.path(QStringLiteral("acici.sh")), acilanlar());
    }
    void TearDown() override
    {
        form.reset();
        BekleyenModalCevaplariniTemizle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        YetkiKontroluAktif = true;
    }

    void exec(const QString &sql) { p.db().Execute(sql); }
    QString deger(TCorvanaDB &db, const QString &sql, const QVariantList &params = {})
    {
        QSqlQuery q = db.Execute(sql, params);
        return q.next() ? q.value(0).toString() : QString();
    }
    QString acilanlar() const { return p.path(QStringLiteral("acilan.txt")); }

    // A designer, created and shown as its openers do.
    TFRaporTas &tasarimci()
    {
        form.reset(new TFRaporTas);
        form->Hazirla();
        form->show();
        return *form;
    }
    // The designer with `sql` as line 1, run.
    TFRaporTas &calistir(const QString &sql)
    {
        TFRaporTas &f = form ? *form : tasarimci();
        f.MM->setPlainText(sql);
        f.SQLCalistirClick();
        return f;
    }
    QStringList satirlar() const { return form->MM->toPlainText().split(QLatin1Char('\n')); }

    // Answers the next file dialog with `path`.
    static void dosyaSec(const QString &path)
    {
        SonrakiModaliCevapla([path](QDialog &d) {
            auto &dialog = dynamic_cast<QFileDialog &>(d);
            dialog.selectFile(path);
            d.accept();
        });
    }

    TestProgram p;
    std::unique_ptr<TFRaporTas, FormSilici> form;
};

// Answers the translation prompts of DegistirSor in turn, as a user would: an answer is
// typed and confirmed, a missing one cancels. Keeps each prompt and the proposal it showed.
class CeviriCevaplari : public QObject {
public:
    explicit CeviriCevaplari(QList<std::optional<QString>> answers) : m_answers(std::move(answers))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { cevapla(); });
        m_timer.start(5);
    }
    QStringList prompts;
    QStringList proposals;
    int kalan() const { return int(m_answers.size()); }

private:
    void cevapla()
    {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!d || d->windowTitle() != QLatin1String("EN Translation") || d->property("cevaplandi").toBool())
            return;
        d->setProperty("cevaplandi", true);
        auto *edit = d->findChild<QLineEdit *>(QStringLiteral("Edit"));
        prompts << d->findChild<QLabel *>()->text();
        proposals << edit->text();
        const std::optional<QString> answer = m_answers.isEmpty() ? std::nullopt : m_answers.takeFirst();
        if (!answer) {
            d->reject();
            return;
        }
        edit->setText(*answer);
        d->accept();
    }

    QTimer m_timer;
    QList<std::optional<QString>> m_answers;
};
