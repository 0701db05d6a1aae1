/*
 * Edits the access rights stored in USERD for one form caption, a row per group or user code and a
 * Boolean column per right. The constructor builds dataset fields, grid columns and check boxes
 * from one table of rights; FormCreate then fixes the caption, on which the title, new rows and
 * bulk inserts depend. Menu commands take two paths: granting or taking rights edits the current
 * row through the dataset, while adding groups or users runs SQL directly and has to reopen the
 * dataset afterwards.
 */
#include "yetki/TFYetkiTDev.h"

#include "dataset/TDDSet.h"
#include "db/TDataSource.h"
#include "dbctrls/TDBCheckBox.h"
#include "grid/DataGrid.h"
#include "opener/FormAc.h"
#include "sdm/FormYetkileri.h"
#include "sdm/Messages.h"
#include "sdm/QueryHelpers.h"
#include "sdm/QueryRunners.h"
#include "sdm/TFSDM.h"
#include "stddev/KayitAlani.h"

#include <QAction>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>

namespace {

// One right. The table of these drives the dataset fields, the grid captions and the check boxes,
// so an entry added there shows up in all three; kTumYetkiler and the two INSERT texts keep their
// own lists and need the new column separately.
struct Hak {
    // Column name in plain ASCII, read with fromLatin1; it also ends the check box's object name,
    // as in "DBCSIL".
    const char *alan;
    // UTF-8 text, which must be read with fromUtf8: as Latin-1, "Çoğalt" would come out garbled.
    const char *etiket;
};

// The rights columns of USERD with their labels, in the list's order.
const Hak kHaklar[] = {{"LISTE", "Liste"},   {"EKLE", "Ekle"},     {"YENILE", "Yenile"},
                       {"SIL", "Sil"},       {"SEC", "Seç"},       {"COGALT", "Çoğalt"},
                       {"YAZDIR", "Yazdır"}, {"DETAY", "Detay"},   {"RAPOR", "Listele"},
                       {"GORUNTULE", "Göster"}};

// The rights that granting and taking all set: every right but GORUNTULE.
const char *const kTumYetkiler[] = {"LISTE", "EKLE", "YENILE", "SIL", "SEC", "COGALT", "YAZDIR", "DETAY", "RAPOR"};

// The menu bar owns the action; the returned pointer is for the member that connects to it later.
QAction *menuOgesi(QMenuBar *menu, const char *name, const QString &caption, bool visible)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    a->setVisible(visible);
    return a;
}

} // namespace

TFYetkiTDev::TFYetkiTDev(QWidget *parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FYetkiTDev"));
    setWindowTitle(QStringLiteral("Yetki Tanımlama"));

    tUSER = new TDDSet(this);
    tUSER->setObjectName(QStringLiteral("tUSER"));
    tUSER->eTableName = QStringLiteral("USER");
    tUSER->eOrder = QStringLiteral("ADI");
    // FSDM can be null, and then no connection is set here.
    if (FSDM)
        tUSER->setConnection(FSDM->DB);
    // USER is a reserved word in SQL, hence the brackets around the table name.
    tUSER->setCommandText(QStringLiteral("SELECT  * FROM [USER] ORDER BY ADI "));
    tUSER->eNotClrCT = true;

    tDBG->eTableName = QStringLiteral("USERD");
    tDBG->eOrder = QStringLiteral("KODU");
    tDBG->AddField(QStringLiteral("USERDID"), TFieldType::ftAutoInc).readOnly = true;
    tDBG->AddField(QStringLiteral("USERID"), TFieldType::ftInteger);
    tDBG->AddField(QStringLiteral("FGRUBU"), TFieldType::ftWideString, 15);
    tDBG->AddField(QStringLiteral("KODU"), TFieldType::ftWideString, 15).displayLabel = QStringLiteral("Grup Kodu");
    // The name is not a column written to USERD: it is found by matching the row's KODU with KODU
    // in tUSER, so names need tUSER to be open.
    tDBG->AddLookupField(QStringLiteral("ADI"), TFieldType::ftWideString, 50, QStringLiteral("KODU"), tUSER,
                         QStringLiteral("KODU"), QStringLiteral("ADI"))
        .displayLabel = QStringLiteral("Grup Adı");
    tDBG->AddField(QStringLiteral("FORM"), TFieldType::ftWideString, 50).displayLabel = QStringLiteral("Form Adı");
    for (const Hak &h : kHaklar)
        tDBG->AddField(QString::fromLatin1(h.alan), TFieldType::ftBoolean).displayLabel = QString::fromUtf8(h.etiket);

    // Columns are derived from the field definitions and follow their order, so this loop has to
    // come after the last AddField.
    for (const FieldDef &f : tDBG->designFields()) {
        GridColumn c;
        c.fieldName = f.name;
        c.caption = f.displayLabel.isEmpty() ? f.name : f.displayLabel;
        // The two ids and FGRUBU still get a column, but a hidden one.
        c.visible = f.name != QLatin1String("USERDID") && f.name != QLatin1String("USERID") &&
                    f.name != QLatin1String("FGRUBU");
        c.editor = GridColumn::defaultEditor(f);
        // Check columns take 55, KODU 90 and the rest 170, so FORM and ADI have room for long
        // names.
        c.width = f.dataType == TFieldType::ftBoolean ? 55 : (f.name == QLatin1String("KODU") ? 90 : 170);
        DBG->addColumn(c);
    }
    DBG->setEditing(true, true, true);

    Panel1->show();
    LC->show();
    auto *fields = new QGridLayout(LC);
    kayitAlaniEkle(fields, LC, dsDBG, QStringLiteral("KODU"), QStringLiteral("Grup Kodu"), 0, 0, 4);
    kayitAlaniEkle(fields, LC, dsDBG, QStringLiteral("FORM"), QStringLiteral("Form Adı"), 1, 0, 4);
    int i = 0;
    for (const Hak &h : kHaklar) {
        auto *box = new TDBCheckBox(LC);
        box->setObjectName(QStringLiteral("DBC") + QString::fromLatin1(h.alan));
        box->setText(QString::fromUtf8(h.etiket));
        box->setDataSource(dsDBG);
        box->setDataField(QString::fromLatin1(h.alan));
        // Five boxes to a row, starting at row 2 below KODU and FORM: DETAY has i = 7, which gives
        // row 2 + 1 = 3 and column 2.
        fields->addWidget(box, 2 + i / 5, i % 5);
        ++i;
    }
    // Ten boxes fill rows 2 and 3, so the empty row 4 takes the spare height. An eleventh right
    // would land in row 4, and the stretch would have to move down.
    fields->setRowStretch(4, 1);

    KullanclarEkle1 = menuOgesi(StdMenu, "KullanclarEkle1", QStringLiteral("Kullanıcıları Ekle"), false);
    GruplarEkle1 = menuOgesi(StdMenu, "GruplarEkle1", QStringLiteral("Grupları Ekle"), true);
    HepsiniVer1 = menuOgesi(StdMenu, "HepsiniVer1", QStringLiteral("Kullanıcıya Tüm Yetkileri Ver"), true);
    mYetkileriAl1 = menuOgesi(StdMenu, "mYetkileriAl1", QStringLiteral("Kullanıcıdan Tüm Yetkileri Al"), true);
    KullancTanmlarFormu1 = menuOgesi(StdMenu, "KullancTanmlarFormu1", QStringLiteral("Kullanıcı Tanımları Formu"), false);
    connect(KullanclarEkle1, &QAction::triggered, this, &TFYetkiTDev::KullanclarEkle1Click);
    connect(GruplarEkle1, &QAction::triggered, this, &TFYetkiTDev::GruplarEkle1Click);
    connect(HepsiniVer1, &QAction::triggered, this, &TFYetkiTDev::HepsiniVer1Click);
    connect(mYetkileriAl1, &QAction::triggered, this, &TFYetkiTDev::mYetkileriAl1Click);
}

void TFYetkiTDev::FormCreate()
{
    // Taken before the inherited FormCreate runs, so that whatever it sets off already finds the
    // caption.
    DuzenlenenForm = YetkiFormBasligi;
    try {
        tUSER->Open();
    } catch (const std::exception &e) {
        // A user list that fails to open is reported, and the form is still created.
        MesajVer(QString::fromUtf8(e.what()));
    }
    TFStdDev::FormCreate();
}

void TFYetkiTDev::FormShow()
{
    TFStdDev::FormShow();
    // Set after the inherited FormShow so that this text is the one that stays. With the caption
    // "Stok" and the word left as it is, the panel reads "Stok Yetkileri".
    Panel1->setText(DuzenlenenForm + QLatin1Char(' ') + MetniCevir(QStringLiteral("Yetkileri")));
}

void TFYetkiTDev::tDBGNewRecord(DataSet &d)
{
    TFStdDev::tDBGNewRecord(d);
    // A row added by hand belongs to the form itself; a row for its menu needs " Menu" after the
    // caption.
    d.FieldByName(QStringLiteral("FORM")).setValue(DuzenlenenForm);
}

void TFYetkiTDev::HepsiniVer1Click()
{
    tumYetkiler(true, QStringLiteral("Önce Grup ve Kullanıcıları Ekleyiniz..."));
}

void TFYetkiTDev::mYetkileriAl1Click()
{
    tumYetkiler(false, QStringLiteral("Önce Grup ve Kullaıcıları Ekleyiniz..."));
}

// Sets every right but GORUNTULE of the current row, posts it and moves to the next row,
// so that repeated use walks down the list.
void TFYetkiTDev::tumYetkiler(bool ver, const QString &bosListeMesaji)
{
    // Without a current row there is nothing to edit, and the lines below count on HataVer not
    // returning.
    if (!tDBG->Active() || tDBG->IsEmpty())
        HataVer(bosListeMesaji);
    // A row already being edited or inserted is left in that state, so the user's pending input is
    // posted together with the rights.
    if (tDBG->State() == TDataSetState::dsBrowse)
        tDBG->Edit();
    for (const char *alan : kTumYetkiler)
        tDBG->FieldByName(QString::fromLatin1(alan)).setValue(ver);
    tDBG->Post();
    tDBG->Next();
}

QString TFYetkiTDev::GruplariEkleSQL(const QString &C)
{
    // Groups are the USER rows with a nonzero YGRUBU, and YETKISI decides four steps of rights.
    // YETKISI = 2 gives LISTE and EKLE 1, YENILE, SIL and COGALT 0; SEC, YAZDIR, DETAY and RAPOR
    // are 1 at any level. A null YETKISI fails each comparison and counts as 0. The SELECT list
    // must keep the order of the column list.
    return QStringLiteral("INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,DETAY,RAPOR)  "
                          "SELECT KODU,") +
           TirnakEkle(C) +
           QStringLiteral(",CASE WHEN YETKISI>=1 THEN 1 ELSE 0 END, CASE WHEN YETKISI>=2 THEN 1 ELSE 0 END, CASE "
                          "WHEN YETKISI>=3 THEN 1 ELSE 0 END, CASE WHEN YETKISI>=4 THEN 1 ELSE 0 END,1,CASE WHEN "
                          "YETKISI>=3 THEN 1 ELSE 0 END,1,1,1 FROM [USER] WHERE ISNULL(YGRUBU,0)<>0 AND  KODU NOT IN "
                          "(SELECT KODU FROM USERD WHERE FORM=") +
           TirnakEkle(C) + QLatin1Char(')');
}

QString TFYetkiTDev::KullanicilariEkleSQL(const QString &C)
{
    // Takes the USER rows the group command leaves out, those with YGRUBU 0 or null, and gives
    // them all nine listed rights whatever their YETKISI. FormAlanAdi has to name the column
    // filled from C, or existing rows would not be recognized.
    return QStringLiteral("INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,DETAY,RAPOR)  "
                          "SELECT KODU,") +
           TirnakEkle(C) +
           QStringLiteral(",1,1,1,1,1,1,1,1,1 FROM [USER] WHERE (YGRUBU=0 OR YGRUBU IS NULL ) AND  KODU NOT IN "
                          "(SELECT KODU FROM USERD WHERE ") +
           FormAlanAdi + QLatin1Char('=') + TirnakEkle(C) + QLatin1Char(')');
}

void TFYetkiTDev::GruplarEkle1Click()
{
    satirlariEkle(QStringLiteral("Listede Olmayan Gruplar Eklenecektir; Emin misiniz ?"), &GruplariEkleSQL);
}

void TFYetkiTDev::KullanclarEkle1Click()
{
    satirlariEkle(QStringLiteral("Listede Olmayan Kullanıcılar Eklenecektir; Emin misiniz ?"), &KullanicilariEkleSQL);
}

void TFYetkiTDev::satirlariEkle(const QString &soru, QString (*sql)(const QString &))
{
    if (!OnayAl(soru))
        return;
    // Form and menu have separate rows: for "Stok" the command runs once with "Stok" and once with
    // "Stok Menu".
    for (const QString &C : {DuzenlenenForm, DuzenlenenForm + QStringLiteral(" Menu")})
        QCalistir(sql(C));
    // The rows were inserted past the dataset, which shows them only after it is opened again.
    tDBG->Close();
    tDBG->Open();
    RecordNoShow();
}
