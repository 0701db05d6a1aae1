/*
 * Builds the screen that keeps the companies and, for the current company, its rights rows, both
 * in the setup database. The constructor prepares the data sets, columns and controls; FormCreate
 * later makes the tables ready before the base class's own step. Moving to another company passes
 * through tDBGAfterScroll, which refilters the rights rows, and a new rights row takes its company
 * id from the current company. The database names offered in a rights row come from qDatabase,
 * whose statement is chosen by engine whenever it opens. The user picker reads through FSDM->DB,
 * not through the setup connection.
 */
#include "sirket/TFSIRKETLER.h"

#include "db/DbError.h"
#include "db/SqlDialect.h"
#include "db/TCorvanaDB.h"
#include "db/TDataSource.h"
#include "dbctrls/TDBImageComboBox.h"
#include "grid/DataGrid.h"
#include "login/TFLogin2.h"
#include "sdm/CokluSecim.h"
#include "sdm/Connections.h"
#include "sdm/Messages.h"
#include "sdm/QueryHelpers.h"
#include "sdm/SiblingDatabases.h"
#include "sdm/TFSDM.h"
#include "stddev/KayitAlani.h"

#include <QAction>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSqlQuery>

namespace {

// The grid columns and the record page's combo boxes share these two lists, so a stored number
// reads the same in both places: 16 in MODUL shows as "KPZv4". The numbers are what the table
// holds, so changing one orphans existing rows.
const QList<PictureItem> kSurumler = {{0, QStringLiteral("KPZ V3")}, {1, QStringLiteral("KPZ V4")}};
const QList<PictureItem> kModuller = {{1, QStringLiteral("OTEL")},
                                      {16, QStringLiteral("KPZv4")},
                                      {128, QStringLiteral("PERSONEL")},
                                      {1024, QStringLiteral("KPZ")}};

// The caption falls back to the field name when the field has no display label.
GridColumn sutun(const FieldDef &f, bool visible, int width)
{
    GridColumn c;
    c.fieldName = f.name;
    c.caption = f.displayLabel.isEmpty() ? f.name : f.displayLabel;
    c.visible = visible;
    c.editor = GridColumn::defaultEditor(f);
    c.width = width;
    return c;
}

// With a list of items the default editor of the field's type gives way to a picture combo, which
// shows the item's text for the stored number; without one the default editor stays.
void sutunEkle(DataGrid *grid, const FieldDef &f, bool visible, int width, const QList<PictureItem> &items = {})
{
    GridColumn c = sutun(f, visible, width);
    if (!items.isEmpty()) {
        c.editor.kind = GridEditorKind::PictureCombo;
        c.editor.items = items;
    }
    grid->addColumn(c);
}

TDBImageComboBox *secimKutusu(QWidget *parent, TDataSource *source, const QString &field,
                              const QList<PictureItem> &items)
{
    auto *box = new TDBImageComboBox(parent);
    box->setObjectName(QStringLiteral("IC") + field);
    for (const PictureItem &i : items)
        box->addItem(QIcon(), i.text, i.value);
    // The items are already in the box when it is bound, so the first value it receives can be
    // matched to a text.
    box->setDataSource(source);
    box->setDataField(field);
    return box;
}

} // namespace

TFSIRKETLER::TFSIRKETLER(QWidget *parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FSIRKETLER"));
    setWindowTitle(QStringLiteral("Şirket Tanımları"));
    // The constructor accepts a missing FSDM and then leaves the data sets without a connection;
    // FormCreate and the button handlers do need it.
    TCorvanaDB *setup = FSDM ? FSDM->DBSetup : nullptr;

    tDBG->setConnection(setup);
    tDBG->eTableName = QStringLiteral("SIRKETLER");
    tDBG->eOrder = QStringLiteral("SIRKETADI");
    // Each returned reference is finished with before the next AddField call, so nothing here
    // relies on it staying valid while the field list grows.
    FieldDef &id = tDBG->AddField(QStringLiteral("SIRKETID"), TFieldType::ftAutoInc);
    id.readOnly = true;
    FieldDef &ad = tDBG->AddField(QStringLiteral("SIRKETADI"), TFieldType::ftWideString, 50);
    ad.displayLabel = QStringLiteral("Şirket Adı");
    FieldDef &cs = tDBG->AddField(QStringLiteral("SIRKETCS"), TFieldType::ftWideString, 500);
    cs.displayLabel = QStringLiteral("Bağlantı Dizesi");
    FieldDef &surum = tDBG->AddField(QStringLiteral("KPZVERSION"), TFieldType::ftSmallint);
    surum.displayLabel = QStringLiteral("KPZ Versiyon");
    FieldDef &modul = tDBG->AddField(QStringLiteral("MODUL"), TFieldType::ftSmallint);
    modul.displayLabel = QStringLiteral("Modül");
    // The columns are made from the design fields, so this loop has to follow the AddField calls.
    // SIRKETID gets a column too, but a hidden one.
    for (const FieldDef &f : tDBG->designFields()) {
        if (f.name == QLatin1String("KPZVERSION"))
            sutunEkle(DBG, f, true, 90, kSurumler);
        else if (f.name == QLatin1String("MODUL"))
            sutunEkle(DBG, f, true, 90, kModuller);
        else
            sutunEkle(DBG, f, f.name != QLatin1String("SIRKETID"), f.name == QLatin1String("SIRKETCS") ? 360 : 180);
    }
    DBG->setEditing(true, true, true);

    TDBD->setConnection(setup);
    TDBD->eTableName = QStringLiteral("SIRKETLER_YETKI");
    // No company is current yet, so the rights start on company id 0; tDBGAfterScroll replaces
    // this filter.
    TDBD->eFilter = QStringLiteral("SIRKETID=0");
    TDBD->AddField(QStringLiteral("SIRKETYETKIID"), TFieldType::ftAutoInc).readOnly = true;
    TDBD->AddField(QStringLiteral("SIRKETID"), TFieldType::ftInteger);
    TDBD->AddField(QStringLiteral("DATABASE"), TFieldType::ftWideString, 50).displayLabel = QStringLiteral("Data Şirket");
    TDBD->AddField(QStringLiteral("KULLANICILAR"), TFieldType::ftWideString, 500).displayLabel =
        QStringLiteral("Kullanıcılar");
    TDBD->OnNewRecord = [this](DataSet &d) { TDBDNewRecord(d); };

    // Created before the columns of RDBD because the DATABASE column takes this pointer as its
    // lookup list.
    qDatabase = new DataSet(this);
    qDatabase->setObjectName(QStringLiteral("qDatabase"));
    qDatabase->setConnection(setup);
    qDatabase->BeforeOpen = [this](DataSet &d) { qDatabaseBeforeOpen(d); };

    RDBD->setDataSource(dsDBD);
    for (const FieldDef &f : TDBD->designFields()) {
        const bool shown = f.name == QLatin1String("DATABASE") || f.name == QLatin1String("KULLANICILAR");
        GridColumn c = sutun(f, shown, f.name == QLatin1String("KULLANICILAR") ? 360 : 180);
        if (f.name == QLatin1String("DATABASE")) {
            // The lookup's key and its shown text are the same field, so the rights row stores the
            // database name itself and not a number.
            c.editor.kind = GridEditorKind::LookupCombo;
            c.editor.keyFieldNames = QStringLiteral("name");
            c.editor.listFieldNames = QStringLiteral("name");
            c.editor.listSource = qDatabase;
        }
        RDBD->addColumn(c);
    }
    RDBD->setEditing(true, true, true);

    Panel1->show();
    LC->show();
    auto *fields = new QGridLayout(LC);
    kayitAlaniEkle(fields, LC, dsDBG, QStringLiteral("SIRKETADI"), QStringLiteral("Şirket Adı"), 0, 0, 3);
    kayitAlaniEkle(fields, LC, dsDBG, QStringLiteral("SIRKETCS"), QStringLiteral("Bağlantı Dizesi"), 1, 0, 3);
    fields->addWidget(new QLabel(QStringLiteral("KPZ Versiyon"), LC), 2, 0);
    fields->addWidget(secimKutusu(LC, dsDBG, QStringLiteral("KPZVERSION"), kSurumler), 2, 1);
    fields->addWidget(new QLabel(QStringLiteral("Modül"), LC), 2, 2);
    fields->addWidget(secimKutusu(LC, dsDBG, QStringLiteral("MODUL"), kModuller), 2, 3);
    RDBDKULLANICILAR = new QPushButton(QStringLiteral("Kullanıcılar..."), LC);
    RDBDKULLANICILAR->setObjectName(QStringLiteral("RDBDKULLANICILAR"));
    fields->addWidget(RDBDKULLANICILAR, 3, 3);
    connect(RDBDKULLANICILAR, &QPushButton::clicked, this, &TFSIRKETLER::RDBDKULLANICILARPropertiesButtonClick);
    // A braced list can hold only one pointer type, hence two loops for the four signals. Together
    // they refresh the button on a reload, a change of state, an edit of the row and a move to
    // another row.
    for (auto signal : {&DataSet::dataReset, &DataSet::stateChanged})
        connect(TDBD, signal, this, &TFSIRKETLER::kullanicilarDugmesiniGuncelle);
    for (auto signal : {&DataSet::rowChanged, &DataSet::currentRowChanged})
        connect(TDBD, signal, this, &TFSIRKETLER::kullanicilarDugmesiniGuncelle);
    // The first refresh is done by hand, and only after the button exists, because the method
    // dereferences it.
    kullanicilarDugmesiniGuncelle();

    BalantSzdizesiTanmla1 = StdMenu->addAction(QStringLiteral("Bağlantı Sözdizesi Tanımla"));
    BalantSzdizesiTanmla1->setObjectName(QStringLiteral("BalantSzdizesiTanmla1"));
    SeiliirketiEkle1 = StdMenu->addAction(QStringLiteral("Seçili Şirketi Ekle"));
    SeiliirketiEkle1->setObjectName(QStringLiteral("SeiliirketiEkle1"));
    connect(BalantSzdizesiTanmla1, &QAction::triggered, this, &TFSIRKETLER::BalantSzdizesiTanmla1Click);
    connect(SeiliirketiEkle1, &QAction::triggered, this, &TFSIRKETLER::SeiliirketiEkle1Click);
}

// Leaves out the four system databases of SQL Server and the names that begin with "Report". The
// single result column must be called name, as the lookup column of RDBD refers to it.
QString TFSIRKETLER::VeritabaniListesiSQL()
{
    return QStringLiteral("  SELECT name\r    FROM   sys.databases\r    WHERE  name NOT IN ('master', 'model', 'msdb', "
                          "'tempdb')\r    AND NAME NOT LIKE 'Report%'\r  ORDER BY name");
}

// Makes a statement out of the folder's files, so that qDatabase can open it like the server's
// list. Files Otel.db and Report1.db give SELECT name FROM (SELECT 'Otel' AS name) ORDER BY name:
// the suffix is dropped and the "Report" name is skipped whatever its case.
QString TFSIRKETLER::SqliteVeritabaniListesiSQL(const QString &folder)
{
    QStringList rows;
    for (const QFileInfo &file : sqliteDatabaseFiles(folder)) {
        const QString name = file.completeBaseName();
        if (!name.startsWith(QLatin1String("Report"), Qt::CaseInsensitive))
            rows << QStringLiteral("SELECT ") + TirnakEkle(name) + QStringLiteral(" AS name");
    }
    // A union of nothing is not valid SQL. This statement returns no rows but still has the name
    // column that the lookup needs.
    if (rows.isEmpty())
        return QStringLiteral("SELECT '' AS name WHERE 1=0");
    return QStringLiteral("SELECT name FROM (") + rows.join(QStringLiteral(" UNION ALL ")) +
           QStringLiteral(") ORDER BY name");
}

// Produces one text column, the code and the name joined by a blank, in the dialect's own way of
// joining. The empty part between the two dots leaves the schema to the server's default.
QString TFSIRKETLER::KullanicilarSQL(const QString &database, const SqlDialect &dialect)
{
    // The stored name is bracket-quoted: a blank, a hyphen or a "]" in it cannot change
    // the statement.
    return QStringLiteral("SELECT ") + dialect.concat({QStringLiteral("KODU"), QStringLiteral("' '"), QStringLiteral("ADI")}) +
           QStringLiteral(" FROM ") + SqlDialect::quoteIdentifier(database) + QStringLiteral("..[USER] ORDER BY KODU ");
}

void TFSIRKETLER::FormCreate()
{
    TCorvanaDB &db = *FSDM->DBSetup;
    // The existence query returns a row when SIRKETLER is there, and only without one is the table
    // created. SirketTablolariniHazirla runs in both cases. A database error is shown as a message
    // and the form still goes on to the base class's step.
    try {
        if (!db.Execute(db.dialect().tableExistsSql(QStringLiteral("SIRKETLER"))).next())
            SirketTablosunuYarat();
        SirketTablolariniHazirla();
    } catch (const EDatabaseError &e) {
        MesajVer(e.message());
    }
    TFStdDev::FormCreate();
}

void TFSIRKETLER::FormShow()
{
    TFStdDev::FormShow();
    // A form shown again keeps the list it has already opened. If opening fails, the message is
    // shown and the form stays up without the database list.
    if (!qDatabase->Active()) {
        try {
            qDatabase->Open();
        } catch (const EDatabaseError &e) {
            MesajVer(e.message());
        }
    }
}

// Runs on every opening, so the SQLite list is built from the files present at that moment. A data
// set without a connection gets the SQL Server text.
void TFSIRKETLER::qDatabaseBeforeOpen(DataSet &d)
{
    TCorvanaDB *db = d.Connection();
    if (db && db->engine() == DbEngine::Sqlite)
        d.setCommandText(SqliteVeritabaniListesiSQL(sqliteDatabaseFolder(db->ConnectionString())));
    else
        d.setCommandText(VeritabaniListesiSQL());
}

void TFSIRKETLER::tDBGAfterScroll(DataSet &d)
{
    TFStdDev::tDBGAfterScroll(d);
    const QString id = d.Active() && !d.IsEmpty() ? d.FieldByName(QStringLiteral("SIRKETID")).AsString() : QString();
    // The id is appended to the digit 0, which keeps the filter valid without a company: id 7
    // gives SIRKETID=07, which SQL reads as 7, and an empty id leaves SIRKETID=0.
    TDBD->eFilter = QStringLiteral("SIRKETID=0") + id;
    // The filter goes into the statement when the set opens, so it is closed and opened again to
    // fetch the new company's rows.
    TDBD->Close();
    TDBD->Open();
}

// Ties the new rights row to the current company. The SIRKETID column is hidden in the grid, so
// the user does not enter it there.
void TFSIRKETLER::TDBDNewRecord(DataSet &d)
{
    d.FieldByName(QStringLiteral("SIRKETID")).setValue(tDBG->FieldByName(QStringLiteral("SIRKETID")).AsInteger());
}

void TFSIRKETLER::kullanicilarDugmesiniGuncelle()
{
    // The users are those of the rights row's database: without a row or a database there
    // is nobody to choose.
    const bool satir = TDBD->Active() && (!TDBD->IsEmpty() || TDBD->State() == TDataSetState::dsInsert);
    // The test of satir comes first so that the field is not read while the data set is closed.
    RDBDKULLANICILAR->setEnabled(satir && !TDBD->FieldByName(QStringLiteral("DATABASE")).AsString().isEmpty());
}

// Lets the user pick several users of the row's database and writes the choice into KULLANICILAR.
// The row is left in edit state, not posted.
void TFSIRKETLER::RDBDKULLANICILARPropertiesButtonClick()
{
    if (!TDBD->Active() || (TDBD->IsEmpty() && TDBD->State() != TDataSetState::dsInsert))
        return;
    // A row being inserted or edited already accepts values; only a browsed one has to be switched
    // to editing.
    if (TDBD->State() == TDataSetState::dsBrowse)
        TDBD->Edit();
    const QString database = TDBD->FieldByName(QStringLiteral("DATABASE")).AsString();
    TCorvanaDB &db = *FSDM->DB;
    bool attached = false;
    // On SQLite the other database is a separate file, which must be attached to this connection
    // before a statement can name it.
    if (db.engine() == DbEngine::Sqlite) {
        try {
            attached = attachSiblingDatabase(db, database);
        } catch (const EDatabaseError &e) {
            HataVer(e.message());
        }
    }
    QString result;
    CokluSecim(KullanicilarSQL(database, db.dialect()), TDBD->FieldByName(QStringLiteral("KULLANICILAR")).AsString(),
               result);
    if (attached) {
        // SQLite refuses to detach a database that an open statement is still reading, so the
        // shared query is closed first.
        FSDM->q->Close();
        detachDatabase(db, database);
    }
    TDBD->FieldByName(QStringLiteral("KULLANICILAR")).setValue(result);
}

void TFSIRKETLER::BalantSzdizesiTanmla1Click()
{
    if (!tDBG->Active() || tDBG->IsEmpty())
        HataVer(QStringLiteral("Önce Şirket Kaydı Oluşturunuz"));
    const QString cs = BaglantiCumlesiSec();
    // An empty connection string or a refused confirmation leaves the record as it was.
    if (cs.isEmpty() ||
        !OnayAl(tDBG->FieldByName(QStringLiteral("SIRKETADI")).AsString() +
                QStringLiteral(" Adlı Şirketin Bağlantı Bilgisi Kaydedilsin mi ?")))
        return;
    if (tDBG->State() == TDataSetState::dsBrowse)
        tDBG->Edit();
    tDBG->FieldByName(QStringLiteral("SIRKETCS")).setValue(cs);
    // Posting saves the whole record, so other changes still pending on this company are stored
    // along with the connection string.
    tDBG->Post();
}

// Starts a new company from the database the program is working with now. The record stays in
// insert state, so the user can still correct or cancel it.
void TFSIRKETLER::SeiliirketiEkle1Click()
{
    tDBG->Insert();
    tDBG->FieldByName(QStringLiteral("SIRKETADI")).setValue(FSDM->DB->DefaultDatabase());
    tDBG->FieldByName(QStringLiteral("SIRKETCS")).setValue(FSDM->DB->ConnectionString());
}
