/*
 * Shows LANGDICT of the setup database in an editable grid and exchanges translations with a
 * second LANGDICT reached through dbCORVANA and with XML files. The exchange handlers collect
 * bookmarks of the chosen rows, move tDBG to each, reopen tServer on the same TR text and let
 * bosCevirileriDoldur fill gaps in one direction or the other. The XML import borrows tDBG's
 * filter to find each target row and puts it back afterwards. Handlers that change the table by
 * direct SQL close and reopen tDBG, because the dataset does not see those writes by itself.
 */
#include "lang/TFLangDict.h"

#include "db/DbError.h"
#include "db/TCorvanaDB.h"
#include "export/ExportTable.h"
#include "export/RecordsetXml.h"
#include "formdlg/LoadingForm.h"
#include "grid/DataGrid.h"
#include "lang/LangDict.h"
#include "lang/TranslateText.h"
#include "opener/FormSekmeleri.h"
#include "sdm/Globals.h"
#include "sdm/Messages.h"
#include "sdm/QueryHelpers.h"
#include "sdm/SchemaHelpers.h"
#include "sdm/TFSDM.h"
#include "sdm/Utilities.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSqlRecord>

namespace {

// Describes one dataset field: boy is the text length, 0 for the numeric types, and an empty
// etiket makes the grid use the field name as its caption.
struct Alan {
    const char *ad;
    TFieldType tur;
    int boy;
    const char *etiket;
};

// The fields of LANGDICT in the list, in the dataset's order.
const Alan kAlanlar[] = {
    {"ID", TFieldType::ftAutoInc, 0, ""},       {"APPNAME", TFieldType::ftWideString, 20, "App"},
    {"TYPE", TFieldType::ftSmallint, 0, "Type"}, {"TR", TFieldType::ftWideString, 500, "Turkish"},
    {"EN", TFieldType::ftWideString, 500, "English"}, {"NOTE", TFieldType::ftWideString, 50, "Notes"},
    {"DE", TFieldType::ftWideString, 500, "German"},  {"NL", TFieldType::ftWideString, 500, "Dutch"},
    {"FR", TFieldType::ftWideString, 500, "French"},  {"RU", TFieldType::ftWideString, 500, "Russian"},
    {"IT", TFieldType::ftWideString, 500, "Italian"}, {"AR", TFieldType::ftWideString, 500, "Arabic"},
    {"FA", TFieldType::ftWideString, 500, "Persian"},
};

// Places one grid column and ties it to a field by name. The name in alan must also occur in
// kAlanlar, because the constructor uses the field it finds without testing for null.
struct Kolon {
    const char *alan;
    bool gorunur;
    int genislik;
};

// The list's columns by position.
const Kolon kKolonlar[] = {{"ID", false, 250},  {"APPNAME", false, 250}, {"TYPE", false, 250}, {"TR", true, 250},
                           {"EN", true, 250},   {"FR", true, 250},       {"DE", false, 250},   {"NOTE", false, 250},
                           {"NL", false, 250},  {"RU", false, 250},      {"IT", false, 250},   {"AR", false, 250},
                           {"FA", false, 120}};

// Gives both datasets their fields. With merkez set, FA is left out and TR is 300 long instead of
// 500; the copying between the datasets is unaffected, as FA is not among AktarilanDiller.
void alanlariEkle(TDDSet &d, bool merkez)
{
    for (const Alan &a : kAlanlar) {
        const QString ad = QString::fromLatin1(a.ad);
        if (merkez && ad == QLatin1String("FA"))
            continue;
        FieldDef &f = d.AddField(ad, a.tur, merkez && ad == QLatin1String("TR") ? 300 : a.boy);
        f.displayLabel = QString::fromLatin1(a.etiket);
        // The database assigns the auto-increment ID, so it is not open to editing.
        f.readOnly = a.tur == TFieldType::ftAutoInc;
    }
}

// The menu is the action's parent and deletes it, so the pointers kept by the form need no
// clean-up.
QAction *menuOgesi(QWidget *menu, const char *name, const QString &caption)
{
    auto *a = new QAction(caption, menu);
    a->setObjectName(QString::fromLatin1(name));
    menu->addAction(a);
    return a;
}

// Null and empty text count as the same, but a number 0 reads as "0" and is a value. TYPE 0, the
// caption kind, therefore still takes part in the import's condition.
bool bos(const QVariant &v)
{
    return v.isNull() || v.toString().isEmpty();
}

// ENGCAPITAL as created on SQL Server: the key folding of the dictionary without the trimming.
const QString kEngCapital = QStringLiteral(
    "(@TEXT NVARCHAR(1000))\r\nRETURNS NVARCHAR(1000)\r\nAS\r\nBEGIN\r\n"
    "  SET @TEXT = REPLACE(@TEXT, N'Ç', N'C')\r\n  SET @TEXT = REPLACE(@TEXT, N'Ş', N'S')\r\n"
    "  SET @TEXT = REPLACE(@TEXT, N'Ğ', N'G')\r\n  SET @TEXT = REPLACE(@TEXT, N'Ö', N'O')\r\n"
    "  SET @TEXT = REPLACE(@TEXT, N'Ü', N'U')\r\n  SET @TEXT = REPLACE(@TEXT, N'İ', N'I')\r\n"
    "  SET @TEXT = REPLACE(@TEXT, N'ç', N'C')\r\n  SET @TEXT = REPLACE(@TEXT, N'ş', N'S')\r\n"
    "  SET @TEXT = REPLACE(@TEXT, N'ğ', N'G')\r\n  SET @TEXT = REPLACE(@TEXT, N'ö', N'O')\r\n"
    "  SET @TEXT = REPLACE(@TEXT, N'ü', N'U')\r\n  SET @TEXT = REPLACE(@TEXT, N'ı', N'I')\r\n"
    "  SET @TEXT = REPLACE(@TEXT, N'i', N'I')\r\n  SET @TEXT = REPLACE(@TEXT, N'&', N'')\r\n"
    "  RETURN UPPER(@TEXT)\r\nEND");

// The statements of the merge: the rows copied aside and deleted, then one row per group of
// application, folded key and kind with the largest non-empty value of every other column.
QStringList birlestirmeKomutlari(TCorvanaDB &db)
{
    const SqlDialect &d = db.dialect();
    const QString gecici = QStringLiteral("LANGDICT_FIX");
    // The columns are read from the table itself, because SozluguYukle can add a language column
    // that kAlanlar does not list; a fixed list would lose its translations in the merge.
    const QSqlRecord alanlar = db.Execute(QStringLiteral("SELECT * FROM LANGDICT WHERE 1 = 0")).record();
    QString sutunlar = QStringLiteral("APPNAME, TYPE, TR");
    // Rows fold together by this expression: "Çıkış" and "&CIKIS" both become CIKIS and end as one
    // row. The GROUP BY below must use the same expression.
    QString degerler = QStringLiteral("APPNAME, TYPE, dbo.ENGCAPITAL(TR)");
    for (int i = 0; i < alanlar.count(); ++i) {
        const QString ad = alanlar.fieldName(i);
        // ID is left for the database to assign anew, and the other three are already in the lists
        // as the grouping columns.
        if (QStringList{QStringLiteral("ID"), QStringLiteral("APPNAME"), QStringLiteral("TYPE"), QStringLiteral("TR")}
                .contains(ad, Qt::CaseInsensitive))
            continue;
        const QString sutun = SqlDialect::quoteIdentifier(ad);
        sutunlar += QStringLiteral(", ") + sutun;
        // NULLIF turns '' into NULL and MAX skips nulls, so '' and 'Room' give 'Room'. Two
        // different texts give the one that sorts last, and a group without any gives NULL.
        degerler += QStringLiteral(", MAX(NULLIF(") + sutun + QStringLiteral(", ''))");
    }
    // The order is binding: after the DELETE the temporary copy is the only source of the rows,
    // and it is dropped only once the INSERT has read it. Null APPNAMEs form one group, separate
    // from empty ones.
    return {d.copyIntoTempTableSql(QStringLiteral("LANGDICT"), gecici), QStringLiteral("DELETE FROM LANGDICT"),
            QStringLiteral("INSERT INTO LANGDICT (") + sutunlar + QStringLiteral(") SELECT ") + degerler +
                QStringLiteral(" FROM ") + d.tempTableName(gecici) +
                QStringLiteral(" GROUP BY APPNAME, dbo.ENGCAPITAL(TR), TYPE"),
            QStringLiteral("DROP TABLE ") + d.tempTableName(gecici)};
}

} // namespace

// The languages copied between the two tables. Each must be a field of both datasets, since
// bosCevirileriDoldur fetches them by name; NL and FA are shown in the list but not exchanged.
const QStringList &TFLangDict::AktarilanDiller()
{
    static const QStringList diller = {QStringLiteral("EN"), QStringLiteral("FR"), QStringLiteral("DE"),
                                       QStringLiteral("RU"), QStringLiteral("AR"), QStringLiteral("IT")};
    return diller;
}

TFLangDict::TFLangDict(QWidget *parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FLangDict"));
    setWindowTitle(QStringLiteral("Langauge Dictionary"));

    tDBG->eTableName = QStringLiteral("LANGDICT");
    // Without a data module the form is still built, only with no connection set on its datasets.
    if (FSDM)
        tDBG->setConnection(FSDM->DBSetup);
    alanlariEkle(*tDBG, false);
    for (const Kolon &k : kKolonlar) {
        const FieldDef *f = nullptr;
        // Looks up the field definition by name, because the grid's column order differs from the
        // field order: FR, for example, is the sixth column but the ninth field.
        for (const FieldDef &d : tDBG->designFields())
            if (d.name == QLatin1String(k.alan))
                f = &d;
        GridColumn c;
        c.fieldName = f->name;
        c.caption = f->displayLabel.isEmpty() ? f->name : f->displayLabel;
        c.visible = k.gorunur;
        c.width = k.genislik;
        c.editor = GridColumn::defaultEditor(*f);
        DBG->addColumn(c);
    }
    DBG->setEditing(true, true, true);

    tServer = new TDDSet(this);
    tServer->setObjectName(QStringLiteral("tServer"));
    tServer->eTableName = QStringLiteral("LANGDICT");
    tServer->CommandTimeout = 300;
    if (FSDM)
        tServer->setConnection(FSDM->dbCORVANA);
    alanlariEkle(*tServer, true);

    FormdakiKelimeleriEkle1 = menuOgesi(StdMenu, "FormdakiKelimeleriEkle1", QStringLiteral("Formdaki Kelimeleri Ekle"));
    SunucudanCevir1 = menuOgesi(StdMenu, "SunucudanCevir1", QStringLiteral("Sunucudan Çevir"));
    Diger1 = StdMenu->addMenu(QStringLiteral("Diğer"));
    Diger1->setObjectName(QStringLiteral("Diger1"));
    AnaFormdakiKelimeleriEkle1 =
        menuOgesi(Diger1, "AnaFormdakiKelimeleriEkle1", QStringLiteral("Ana Formdaki Kelimeleri Ekle"));
    DataModuldekiKelimeleriEkle1 =
        menuOgesi(Diger1, "DataModuldekiKelimeleriEkle1", QStringLiteral("Data Modüldeki Kelimeleri Ekle"));
    XMLOlarakSakla1 = menuOgesi(Diger1, "XMLOlarakSakla1", QStringLiteral("XML Olarak Sakla"));
    XMLdenGuncelle1 = menuOgesi(Diger1, "XMLdenGuncelle1", QStringLiteral("XML den Güncelle"));
    FixDictonary1 = menuOgesi(Diger1, "FixDictonary1", QStringLiteral("Fix Dictonary "));
    SeciliOlanlariCevir1 = menuOgesi(Diger1, "SeciliOlanlariCevir1", QStringLiteral("Seçili Olanları Google'dan Çevir"));
    // Created and connected like the others but hidden, so the menu does not offer it.
    SeciliOlanlariCevir1->setVisible(false);
    SecillikelimelerisunucudaGuncelle1 =
        menuOgesi(Diger1, "SecillikelimelerisunucudaGuncelle1", QStringLiteral("Seçilli kelimeleri sunucuda güncelle"));

    connect(FormdakiKelimeleriEkle1, &QAction::triggered, this, &TFLangDict::FormdakiKelimeleriEkle1Click);
    connect(SunucudanCevir1, &QAction::triggered, this, &TFLangDict::SunucudanCevir1Click);
    connect(AnaFormdakiKelimeleriEkle1, &QAction::triggered, this, &TFLangDict::AnaFormdakiKelimeleriEkle1Click);
    connect(DataModuldekiKelimeleriEkle1, &QAction::triggered, this, &TFLangDict::DataModuldekiKelimeleriEkle1Click);
    connect(XMLOlarakSakla1, &QAction::triggered, this, &TFLangDict::XMLOlarakSakla1Click);
    connect(XMLdenGuncelle1, &QAction::triggered, this, &TFLangDict::XMLdenGuncelle1Click);
    connect(FixDictonary1, &QAction::triggered, this, &TFLangDict::FixDictonary1Click);
    connect(SeciliOlanlariCevir1, &QAction::triggered, this, &TFLangDict::SeciliOlanlariCevir1Click);
    connect(SecillikelimelerisunucudaGuncelle1, &QAction::triggered, this,
            &TFLangDict::SecillikelimelerisunucudaGuncelle1Click);
}

// Guards the three word-collecting handlers. They check no result, so only an exception from
// HataVer can keep them from going on.
void TFLangDict::yabanciDilGerekli()
{
    if (!YabanciArayuz)
        HataVer(QStringLiteral("Türkçe olduğu için çevrilmez."));
}

// Common ending of the word-collecting handlers. The new words reach LANGDICT by SQL outside tDBG,
// so the dataset is reopened to show them.
void TFLangDict::kelimeEklemeBitti()
{
    activateWindow();
    tDBG->Close();
    tDBG->Open();
    BekleFormuKapat();
}

void TFLangDict::FormdakiKelimeleriEkle1Click()
{
    yabanciDilGerekli();
    // The source form may have been closed since the editor was opened, in which case the pointer
    // is null and nothing is collected.
    if (QWidget *kaynak = SozlukKaynakFormu())
        FormKelimeleriniEkle(kaynak);
    kelimeEklemeBitti();
}

void TFLangDict::AnaFormdakiKelimeleriEkle1Click()
{
    yabanciDilGerekli();
    // The main form is translated, not just scanned; captions that SozluktenCevir does not know
    // are added to LANGDICT on the way.
    if (QWidget *ana = KabukFormu())
        FormuCevir(ana);
    // The shell form of the suite's other programs does not exist in this one.
    kelimeEklemeBitti();
}

void TFLangDict::DataModuldekiKelimeleriEkle1Click()
{
    yabanciDilGerekli();
    if (FSDM)
        FormKelimeleriniEkle(FSDM);
    // This program has no second data module.
    kelimeEklemeBitti();
}

// Returns the selected rows, or the current row if none is selected, or nothing if the dataset is
// closed or empty. Bookmarks are taken up front because the callers move the current record while
// they loop.
QList<TBookmark> TFLangDict::seciliSatirlar() const
{
    QList<int> rows = DBG->selectedDataRows();
    // RecNo counts from one and data rows from zero, so record 5 is row 4.
    if (rows.isEmpty() && tDBG->Active() && !tDBG->IsEmpty())
        rows << tDBG->RecNo() - 1;
    QList<TBookmark> marks;
    for (int row : rows)
        marks << tDBG->bookmarkAt(row);
    return marks;
}

// Reopens tServer on the rows with this text; a changed filter takes effect through the Close and
// Open. Only TR is compared, not APPNAME or TYPE, so several rows can match and the callers work
// on the one it opens on.
void TFLangDict::merkezdekiSatirlar(const QString &tr)
{
    tServer->eFilter = QStringLiteral("TR=") + TirnakEkle(tr);
    tServer->Close();
    tServer->Open();
}

// Copies each exchanged translation of the current row of `from` into the current row of
// `to` where `from` has one and `to` has none.
void TFLangDict::bosCevirileriDoldur(DataSet &from, DataSet &to)
{
    // The caller must already have put `to` into edit or insert state and must post it afterwards.
    // With EN 'Room' in `from`, an empty EN in `to` becomes 'Room', while an existing 'Chamber'
    // stays.
    for (const QString &dil : AktarilanDiller()) {
        const QVariant v = from.FieldByName(dil).Value();
        if (!bos(v) && bos(to.FieldByName(dil).Value()))
            to.FieldByName(dil).setValue(v);
    }
}

void TFLangDict::SunucudanCevir1Click()
{
    for (TBookmark mark : seciliSatirlar()) {
        // A row that can no longer be found is passed over and the rest still go on.
        if (!tDBG->GotoBookmark(mark))
            continue;
        const QString tr = tDBG->FieldByName(QStringLiteral("TR")).AsString();
        BekleFormuGoster(tr + QStringLiteral(" is translating..."));
        merkezdekiSatirlar(tr);
        // A text the server does not have leaves the local row unedited.
        if (!tServer->IsEmpty()) {
            tDBG->Edit();
            bosCevirileriDoldur(*tServer, *tDBG);
            tDBG->Post();
        }
        tServer->Close();
        BekleFormuKapat();
    }
}

void TFLangDict::SecillikelimelerisunucudaGuncelle1Click()
{
    for (TBookmark mark : seciliSatirlar()) {
        if (!tDBG->GotoBookmark(mark))
            continue;
        const QString tr = tDBG->FieldByName(QStringLiteral("TR")).AsString();
        BekleFormuGoster(tr + QStringLiteral(" is updated..."));
        merkezdekiSatirlar(tr);
        // A text new to the server gets a row of its own; an existing row is edited and only its
        // empty translations are filled.
        if (tServer->IsEmpty())
            tServer->Append();
        else
            tServer->Edit();
        // An appended row needs its key; an existing one takes over the local spelling.
        tServer->FieldByName(QStringLiteral("TR")).setValue(tr);
        bosCevirileriDoldur(*tDBG, *tServer);
        tServer->Post();
        tServer->Close();
        BekleFormuKapat();
    }
}

void TFLangDict::XMLOlarakSakla1Click()
{
    const QString file = DosyaKaydetmeDiyalogu(QStringLiteral("XML Data (*.xml)|*.xml"), QStringLiteral("XML Dosyası Oluştur"));
    if (!file.isEmpty())
        XMLOlarakSakla(file);
}

void TFLangDict::XMLOlarakSakla(const QString &fileName)
{
    QString error;
    if (!writeRecordsetXml(fileName, tableFromDataSet(*tDBG, false), &error))
        HataVerFmt(QStringLiteral("XML dosyası yazılamadı: %s"), {fileName + QStringLiteral(": ") + error});
}

void TFLangDict::XMLdenGuncelle1Click()
{
    const QString file = DosyaAcmaDiyalogu(QStringLiteral("XML Data (*.xml)|*.xml"), QStringLiteral("XML Dosyası Aç"));
    if (!file.isEmpty())
        XMLdenGuncelle(file);
}

// Merges a file into the table row by row: the target is found through tDBG's filter, edited if
// present and appended if not. Non-empty file values overwrite local ones, and empty values erase
// nothing.
void TFLangDict::XMLdenGuncelle(const QString &fileName)
{
    ExportTable dosya;
    QString error;
    if (!readRecordsetXml(fileName, &dosya, &error))
        HataVerFmt(QStringLiteral("XML dosyası okunamadı: %s"), {error});
    // Minus one marks a column the file lacks. Only TR is required; a missing APPNAME is treated
    // as empty and a missing TYPE leaves the kind out of the match.
    int trSutunu = -1, uygulamaSutunu = -1, turSutunu = -1;
    for (int c = 0; c < dosya.columns.size(); ++c) {
        const QString &ad = dosya.columns.at(c).name;
        if (ad.compare(QLatin1String("TR"), Qt::CaseInsensitive) == 0)
            trSutunu = c;
        else if (ad.compare(QLatin1String("APPNAME"), Qt::CaseInsensitive) == 0)
            uygulamaSutunu = c;
        else if (ad.compare(QLatin1String("TYPE"), Qt::CaseInsensitive) == 0)
            turSutunu = c;
    }
    // Checked before the wait state and the disabled controls begin, so this exit has nothing to
    // restore.
    if (trSutunu < 0)
        HataVerFmt(QStringLiteral("XML dosyası okunamadı: %s"), {fileName + QStringLiteral(": TR alanı yok")});

    BeklemeBaslat();
    TFLoadingForm::ShowWait(MetniCevir(QStringLiteral("Dil dosyası aktarımı başlıyor")), true);
    const QString filtre = tDBG->eFilter;
    tDBG->DisableControls();
    // Runs after success and failure alike. A pending edit is cancelled before the dataset closes,
    // and reopening comes last, so even if Open throws, the controls are enabled and the wait
    // state has ended.
    const auto geriYukle = [&] {
        if (tDBG->State() != TDataSetState::dsBrowse && tDBG->State() != TDataSetState::dsInactive)
            tDBG->Cancel();
        tDBG->eFilter = filtre;
        tDBG->Close();
        tDBG->EnableControls();
        BeklemeBitir();
        tDBG->Open();
    };
    try {
        const int toplam = int(dosya.rows.size());
        for (int r = 0; r < toplam; ++r) {
            const QVariantList &satir = dosya.rows.at(r);
            TFLoadingForm::ShowWait(MetniCevirFmt(QStringLiteral("Dil dosyası aktarılıyor...(%d / %d)"),
                                                  {QString::number(toplam), QString::number(r + 1)}),
                                    false);
            // A file row without an application matches the local rows whose application is
            // empty or null alike; a row of the other kind with the same key is never taken.
            const QString uygulama = uygulamaSutunu < 0 ? QString() : satir.value(uygulamaSutunu).toString();
            // A row with TR ODA, no application and TYPE 0 looks for TR equal to ODA, APPNAME
            // empty or null, and TYPE = 0. A row shorter than the column list yields null values,
            // which count as empty.
            QString kosul = QStringLiteral("TR = ") + TirnakEkle(satir.value(trSutunu).toString()) +
                            (uygulama.isEmpty() ? QStringLiteral(" AND (APPNAME = '' OR APPNAME IS NULL)")
                                                : QStringLiteral(" AND APPNAME = ") + TirnakEkle(uygulama));
            if (turSutunu >= 0 && !bos(satir.value(turSutunu)))
                kosul += QStringLiteral(" AND TYPE = ") + QString::number(satir.value(turSutunu).toInt());
            tDBG->eFilter = kosul;
            tDBG->Close();
            tDBG->Open();
            // If several local rows match, only the one the dataset opens on is changed.
            if (tDBG->IsEmpty())
                tDBG->Append();
            else
                tDBG->Edit();
            for (int c = 0; c < dosya.columns.size(); ++c) {
                const QString &ad = dosya.columns.at(c).name;
                // Skipping empty cells keeps local translations the file lacks. The file's ID is
                // skipped because the local table numbers its own rows.
                if (bos(satir.value(c)) || ad.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
                    continue;
                // A file column that the dataset does not have is ignored, so files with other
                // language columns can still be read.
                Field f = tDBG->FindField(ad);
                if (f.isValid())
                    f.setValue(satir.value(c));
            }
            tDBG->Post();
        }
    } catch (...) {
        // The dataset is put back in order first, then the error goes on to the caller.
        geriYukle();
        throw;
    }
    geriYukle();
}

// Merges entries whose keys fold to the same text. It needs FSDM and its DBSetup connection, which
// are used without a test.
void TFLangDict::FixDictonary1Click()
{
    TCorvanaDB &db = *FSDM->DBSetup;
    // The function must exist before the merge runs, since its INSERT calls dbo.ENGCAPITAL.
    SQLFonksiyonYarat(QStringLiteral("1"), QStringLiteral("ENGCAPITAL"), kEngCapital, false, true, &db);
    const QStringList komutlar = birlestirmeKomutlari(db);
    // The DELETE empties the table before the INSERT refills it, so both share one transaction; a
    // failure between them rolls back and brings the old rows back.
    db.BeginTrans();
    try {
        for (const QString &komut : komutlar)
            db.Execute(komut);
        db.CommitTrans();
    } catch (...) {
        db.RollbackTrans();
        throw;
    }
    tDBG->Close();
    tDBG->Open();
    MesajVer(QStringLiteral("Dictonary is fixed !"));
}

void TFLangDict::SeciliOlanlariCevir1Click()
{
    // The code serves as the field name too, hence the same trimming and upper case as for the
    // table's column.
    const QString dil = DilKodu.trimmed().toUpper();
    if (dil.isEmpty() || dil == QLatin1String("TR"))
        HataVer(QStringLiteral("Login olurken lütfen yabancı bir dil seçiniz"));
    for (TBookmark mark : seciliSatirlar()) {
        if (!tDBG->GotoBookmark(mark))
            continue;
        Field sutun = tDBG->FindField(dil);
        // Skips a language that has no field in this dataset and a row that already has a
        // translation, so existing work is not overwritten.
        if (!sutun.isValid() || !bos(sutun.Value()))
            continue;
        const QString ceviri =
            TranslateText(QStringLiteral("TR"), DilKodu.trimmed(), tDBG->FieldByName(QStringLiteral("TR")).AsString());
        // The text is fetched before Edit, so an empty answer leaves the row untouched and out of
        // edit state.
        if (ceviri.isEmpty())
            continue;
        tDBG->Edit();
        tDBG->FieldByName(dil).setValue(ceviri);
        tDBG->Post();
    }
}
