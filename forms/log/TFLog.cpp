/*
 * Sets up a read-only list of change-log rows with a record page, and offers two actions on the
 * current row. The constructor builds the grid columns, edits and memo, which are fed from tDBG
 * through dsDBG, so moving in the list changes what the page shows. SpeedButton1Click rebuilds a
 * deleted record from the dump in ICERIK1 with SilinenKaydiGeriAlSQL and runs the INSERT on the
 * main connection; RaporTasarmaGnder1Click passes on a logged SQL text. Both read the kind of row
 * from ISLEM and work on one kind only.
 */
#include "log/TFLog.h"

#include "dbctrls/TDBEdit.h"
#include "dbctrls/TDBMemo.h"
#include "db/DbError.h"
#include "db/SqlDialect.h"
#include "db/TDataSource.h"
#include "grid/DataGrid.h"
#include "log/SilinenKayit.h"
#include "opener/SifreSor.h"
#include "sdm/EConvertError.h"
#include "sdm/Messages.h"
#include "sdm/QueryRunners.h"
#include "sdm/TFSDM.h"
#include "stddev/KayitAlani.h"
#include "stddev/TasarimciyaGonder.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// One field of the list: its name, its caption in UTF-8 and whether the grid shows it.
struct Sutun {
    const char *alan;
    const char *etiket;
    bool gorunur;
};

// The order here is the order of the grid columns. ICERIK1 has no caption and stays hidden in the
// grid, but it must be in the list because DBMemo1 reads it.
const Sutun kSutunlar[] = {{"LOGID", "Log No", false},     {"TARIH", "Tarih", true},
                           {"SAAT", "Saat", true},         {"KULLANICI", "Kullanıcı", true},
                           {"ISLEM", "İşlem", true},       {"TABLOADI", "Table", true},
                           {"KAYITNO", "Kayıt No", true},  {"DEGISIKLIK", "Değişiklik", true},
                           {"ICERIK1", "", false}};

} // namespace

TFLog::TFLog(QWidget *parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FLog"));
    setWindowTitle(QStringLiteral("Log Listesi"));

    tDBG->eTableName = QStringLiteral("LOGLISTESI");
    tDBG->eOrder = QStringLiteral("TARIH DESC,SAAT DESC");
    // The change log is only read here.
    tDBG->eAllowedUpdateKinds = {};
    for (const Sutun &s : kSutunlar) {
        const QString name = QString::fromLatin1(s.alan);
        const TFieldType type = name == QLatin1String("LOGID")   ? TFieldType::ftInteger
                                : name == QLatin1String("TARIH") ? TFieldType::ftDateTime
                                : name == QLatin1String("ICERIK1") ? TFieldType::ftWideMemo
                                                                   : TFieldType::ftWideString;
        FieldDef &f = tDBG->AddField(name, type, type == TFieldType::ftWideString ? 100 : 0);
        f.displayLabel = QString::fromUtf8(s.etiket);
        GridColumn c;
        c.fieldName = name;
        c.caption = f.displayLabel.isEmpty() ? name : f.displayLabel;
        c.visible = s.gorunur;
        c.editor = GridColumn::defaultEditor(f);
        c.width = name == QLatin1String("DEGISIKLIK") ? 300 : 100;
        DBG->addColumn(c);
    }
    // Editing is shut off in the grid, in the data source and, by the empty update kinds above, in
    // the data set.
    DBG->setEditing(false, false, false);
    dsDBG->AutoEdit = false;
    BESubelerItem->setVisible(false);

    Panel1->show();
    LC->show();
    auto *sayfa = new QVBoxLayout(LC);
    auto *ust = new QGridLayout;
    const auto edit = [this, ust](const char *field, const QString &label, int row, int col) {
        kayitAlaniEkle(ust, LC, dsDBG, QString::fromLatin1(field), label, row, col)->setReadOnly(true);
    };
    edit("TARIH", QStringLiteral("Tarih"), 0, 0);
    edit("SAAT", QStringLiteral("Saat"), 0, 2);
    edit("TABLOADI", QStringLiteral("Dosya"), 1, 0);
    edit("KULLANICI", QStringLiteral("Kullanıcı"), 1, 2);
    edit("DEGISIKLIK", QStringLiteral("DEGISIKLIK"), 2, 0);
    SpeedButton1 = new QPushButton(QStringLiteral("Silinen Kayıdı Geri Al"), LC);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    ust->addWidget(SpeedButton1, 2, 3);
    sayfa->addLayout(ust);
    DBMemo1 = new TDBMemo(LC);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setDataSource(dsDBG);
    DBMemo1->setDataField(QStringLiteral("ICERIK1"));
    DBMemo1->setReadOnly(true);
    DBMemo1->setFont(QFont(QStringLiteral("Courier New"), 10));
    DBMemo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    sayfa->addWidget(DBMemo1, 1);
    connect(SpeedButton1, &QPushButton::clicked, this, &TFLog::SpeedButton1Click);

    RaporTasarmaGnder1 = StdMenu->addAction(QStringLiteral("SQL Rapor Tasarıma Gönder"));
    RaporTasarmaGnder1->setObjectName(QStringLiteral("RaporTasarmaGnder1"));
    connect(RaporTasarmaGnder1, &QAction::triggered, this, &TFLog::RaporTasarmaGnder1Click);
}

void TFLog::FormShow()
{
    // The base class runs first, so that the actions end up off whatever state it leaves them in.
    TFStdDev::FormShow();
    for (QAction *a : {AEkle, ASil, ACogalt})
        a->setEnabled(false);
}

void TFLog::SelectRecClick()
{
    // Choosing a row only turns to the record page; EditRecClick does the same, as there is
    // nothing to edit.
    PC->setCurrentWidget(TSR);
}

void TFLog::EditRecClick()
{
    PC->setCurrentWidget(TSR);
}

void TFLog::RaporTasarmaGnder1Click()
{
    if (!tDBG->Active() || tDBG->IsEmpty() ||
        tDBG->FieldByName(QStringLiteral("ISLEM")).AsString() != QLatin1String("SQL"))
        return;
    QString sql = tDBG->FieldByName(QStringLiteral("ICERIK1")).AsString();
    // Double quotes become single ones: WHERE KODU="A" is handed over as WHERE KODU='A'.
    sql.replace(QLatin1Char('"'), QLatin1Char('\''));
    RaporTasarimcisinaGonder(sql);
}

void TFLog::SpeedButton1Click()
{
    if (!SistemSifresiSor())
        return;
    // HataVer does not return, so below this point the current row is a delete row.
    if (!tDBG->Active() || tDBG->IsEmpty() ||
        tDBG->FieldByName(QStringLiteral("ISLEM")).AsString() != QLatin1String("SIL"))
        HataVer(QStringLiteral("Sadece Silinen LOG kayıtları için kullanılabilir."));
    const QString table = tDBG->FieldByName(QStringLiteral("TABLOADI")).AsString();
    DataSet *yapi = nullptr;
    // TOP 0 brings no rows, only the column definitions, which decide how each dumped value is
    // written.
    DataSetAc(yapi, QStringLiteral("SELECT TOP 0 * FROM ") + SqlDialect::quoteIdentifier(table), FSDM->DB);
    // Takes over the set that DataSetAc handed out, so each way out of the method frees it.
    const std::unique_ptr<DataSet> sahip(yapi);
    if (!yapi || !yapi->Active())
        return;
    // Building the text comes first: a date that does not read throws EConvertError before the
    // INSERT has been sent to the database.
    try {
        const QString sql =
            SilinenKaydiGeriAlSQL(table, tDBG->FieldByName(QStringLiteral("ICERIK1")).AsString(), yapi->fieldDefs());
        FSDM->DB->Execute(sql);
        MesajVer(QStringLiteral("Silinen kayıt tabloya tekrar eklendi."));
    } catch (const EDatabaseError &e) {
        MesajVer(QStringLiteral("Silinen kayıt tabloya tekrar eklenemedi. Nedeni : ") + e.message());
    } catch (const EConvertError &e) {
        MesajVer(QStringLiteral("Silinen kayıt tabloya tekrar eklenemedi. Nedeni : ") + e.message());
    }
}
