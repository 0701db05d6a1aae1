#pragma once

#include "FormsFixture.h"

#include "dataset/TDDSet.h"
#include "db/TDataSource.h"
#include "dbctrls/TDBEdit.h"
#include "grid/DataGrid.h"
#include "stdado/TFStdAdo.h"

#include <QMainWindow>
#include <QString>

namespace stdadotest {

// The list of table DENEME: fields with labels, a required code, a lookup of the type name
// from TUR, its own column order, and an edit of its own on the record page.
class TFDeneme : public TFStdAdo {
    Q_OBJECT
public:
    explicit TFDeneme(QWidget *parent = nullptr) : TFStdAdo(parent)
    {
        setWindowTitle(QStringLiteral("Deneme Listesi"));
        tTur = new TDDSet(this);
        tTur->eTableName = QStringLiteral("TUR");
        tDBG->eTableName = QStringLiteral("DENEME");
        tDBG->eOrder = QStringLiteral("ID");
        tDBG->AddField(QStringLiteral("ID"), TFieldType::ftInteger);
        FieldDef &kodu = tDBG->AddField(QStringLiteral("KODU"), TFieldType::ftString, 10);
        kodu.displayLabel = QStringLiteral("Kodu");
        kodu.required = true;
        tDBG->AddField(QStringLiteral("ADI"), TFieldType::ftString, 50).displayLabel = QStringLiteral("Adı");
        tDBG->AddField(QStringLiteral("ADET"), TFieldType::ftInteger).displayLabel = QStringLiteral("Adet");
        tDBG->AddField(QStringLiteral("TUTAR"), TFieldType::ftCurrency).displayLabel = QStringLiteral("Tutar");
        tDBG->AddField(QStringLiteral("TARIH"), TFieldType::ftDateTime).displayLabel = QStringLiteral("Tarih");
        tDBG->AddField(QStringLiteral("AKTIF"), TFieldType::ftBoolean);
        tDBG->AddField(QStringLiteral("GRUP"), TFieldType::ftInteger);
        tDBG->AddField(QStringLiteral("MADI1"), TFieldType::ftString, 30);
        tDBG->AddField(QStringLiteral("MADI2"), TFieldType::ftString, 30);
        tDBG->AddField(QStringLiteral("TURID"), TFieldType::ftInteger);
        tDBG->AddLookupField(QStringLiteral("TURADI"), TFieldType::ftString, 20, QStringLiteral("TURID"), tTur,
                             QStringLiteral("TURID"), QStringLiteral("TURADI"))
            .displayLabel = QStringLiteral("Tür");
        struct Kolon {
            const char *alan;
            const char *baslik;
            int genislik;
        };
        for (const Kolon &k : {Kolon{"KODU", "Kod", 60}, Kolon{"ADI", "Adı", 120}, Kolon{"ADET", "Adet", 50},
                               Kolon{"TUTAR", "Tutar", 70}, Kolon{"TARIH", "Tarih", 80}, Kolon{"GRUP", "Grup", 40},
                               Kolon{"MADI1", "1. Kişi", 80}, Kolon{"TURADI", "Tür", 60}}) {
            GridColumn c;
            c.fieldName = QLatin1String(k.alan);
            c.caption = QString::fromUtf8(k.baslik);
            c.width = k.genislik;
            DBG->addColumn(c);
        }
        EADI = new TDBEdit(Panel3);
        EADI->setObjectName(QStringLiteral("EADI"));
        EADI->setDataSource(dsDBG);
        EADI->setDataField(QStringLiteral("ADI"));
        EADI->setGeometry(20, 20, 200, 22);
    }

    TDDSet *tTur;
    TDBEdit *EADI;

protected:
    void FormCreate() override
    {
        TFStdAdo::FormCreate();
        tTur->Open();
    }
};

// The same list with the account lines of a record as its detail page.
class TFDenemeDetay : public TFDeneme {
    Q_OBJECT
public:
    explicit TFDenemeDetay(QWidget *parent = nullptr) : TFDeneme(parent)
    {
        setWindowTitle(QStringLiteral("Deneme Hareketleri"));
        tDetay = new TDDSet(this);
        tDetay->eTableName = QStringLiteral("DENEMED");
        dsDetay = new TDataSource(tDetay, this);
        DBD->setDataSource(dsDetay);
    }
    TDDSet *tDetay;
    TDataSource *dsDetay;
};

// A list without controls of its own on the record page and without a detail.
class TFYalinListe : public TFStdAdo {
    Q_OBJECT
public:
    explicit TFYalinListe(QWidget *parent = nullptr) : TFStdAdo(parent)
    {
        setWindowTitle(QStringLiteral("Yalın Liste"));
        tDBG->eTableName = QStringLiteral("TUR");
    }
};

// A list whose grid shows a dataset that belongs to someone else.
class TFPaylasilan : public TFStdAdo {
    Q_OBJECT
public:
    explicit TFPaylasilan(QWidget *parent = nullptr) : TFStdAdo(parent)
    {
        setWindowTitle(QStringLiteral("Paylaşılan Liste"));
        DBG->setDataSource(kaynak);
    }
    static TDataSource *kaynak;
};

// A list named as the generic one: its field sections follow its caption.
class TFGeneric : public TFYalinListe {
    Q_OBJECT
public:
    explicit TFGeneric(QWidget *parent = nullptr) : TFYalinListe(parent)
    {
        setWindowTitle(QStringLiteral("Müşteri Türleri"));
    }
};

} // namespace stdadotest

// A program with the tables DENEME (five rows), TUR and DENEMED, a main window for the
// open-forms tab bar, and the older list forms registered by class name.
class StdAdoProgram : public FormsProgram {
public:
    StdAdoProgram();
    ~StdAdoProgram();

    // The definition file Tnm/<name>.Tnm.
    QString tanim(const QString &name) const;
    // Opens and closes a form once, so that its definition file holds its field list and the
    // next opening reads its columns from the file.
    void ilkAcilis(const QString &className);
    // Opens a registered form class through the opener.
    int ac(const QString &className, QPointer<QWidget> &form, int mode = 0, const QString &filter = {},
           bool modal = false);
    void kapat(QPointer<QWidget> &form);

    QMainWindow main;
};

// Answers the next password dialog with the entry; the title it showed goes to `title`.
void sifreGir(const QString &entry, QString *title = nullptr);
