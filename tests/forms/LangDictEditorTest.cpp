#include "FormsFixture.h"
#include "LoginFixture.h"

#include "FormlariHazirla.h"

#include "LocalHttpServer.h"
#include "TestTls.h"
#include "db/TCorvanaDB.h"
#include "export/ExportTable.h"
#include "export/RecordsetXml.h"
#include "formdlg/LoadingForm.h"
#include "grid/DataGrid.h"
#include "grid/GridModel.h"
#include "grid/GridTableView.h"
#include "ini/IniFile.h"
#include "lang/LangDict.h"
#include "lang/TFLangDict.h"
#include "lang/TranslateText.h"
#include "messages/MessageSink.h"
#include "messages/SilentAbort.h"
#include "opener/FormAc.h"
#include "sdm/FormYetkileri.h"
#include "sdm/Globals.h"
#include "sdm/Messages.h"
#include "sdm/Settings.h"
#include "sdm/TFSDM.h"

#include <QApplication>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

const char *const kLangDict =
    "CREATE TABLE LANGDICT (ID INTEGER PRIMARY KEY AUTOINCREMENT, APPNAME VARCHAR(20) COLLATE TURKISH_CI_AS, "
    "TYPE SMALLINT, TR VARCHAR(500) COLLATE TURKISH_CI_AS, EN NVARCHAR(500), NOTE VARCHAR(50), DE NVARCHAR(500), "
    "NL NVARCHAR(500), FR NVARCHAR(500), RU NVARCHAR(500), IT NVARCHAR(500), AR NVARCHAR(500), FA NVARCHAR(500))";

// The rows of LANGDICT as "APPNAME|TYPE|TR|EN|FR|DE|RU|AR|IT" ("-" for null), ordered by key.
QStringList satirlar(TCorvanaDB &db)
{
    QStringList out;
    QSqlQuery q = db.Execute(QStringLiteral("SELECT APPNAME, TYPE, TR, EN, FR, DE, RU, AR, IT FROM LANGDICT ORDER BY TR, TYPE, APPNAME"));
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < 9; ++i)
            row << (q.value(i).isNull() ? QStringLiteral("-") : q.value(i).toString());
        out << row.join(QLatin1Char('|'));
    }
    return out;
}

// A forms program whose setup database has the whole LANGDICT, a central copy of it in the
// file DB/MERKEZ.sqlite reached through dbCORVANA, and the dictionary editor over it.
class DictionaryEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        setup().Execute(QStringLiteral("DROP TABLE LANGDICT"));
        setup().Execute(QString::fromLatin1(kLangDict));
        setup().Execute(QStringLiteral("CREATE UNIQUE INDEX LANGDICT_IDX ON LANGDICT (APPNAME, TYPE, TR)"));
        IniFile ini(p.path(QStringLiteral("Kurulum.Ini")));
        ini.writeString(QStringLiteral("Merkez Sunucu"), QStringLiteral("Baglanti Cumlesi"),
                        QStringLiteral("Provider=SQLite;Data Source=DB;Initial Catalog=MERKEZ"));
        ASSERT_TRUE(ini.flush());
        FormSinifiKaydet<TFLangDict>();
        BeklemePenceresiKapatmaAyarla(&TFLoadingForm::CloseWait);
        merkez().CreateIfMissing = true;
        merkez().Execute(QString::fromLatin1(kLangDict).replace(QStringLiteral(", FA NVARCHAR(500)"), QString()));
    }
    void TearDown() override
    {
        FormuSerbestBirak(f);
        merkez().Close();
        while (TFLoadingForm::isShowing())
            TFLoadingForm::CloseWait();
        BeklemePenceresiKapatmaAyarla(nullptr);
    }

    TCorvanaDB &setup() { return p.setup(); }
    TCorvanaDB &merkez() { return *p.fsdm().dbCORVANA; }
    void yerel(const QString &values)
    {
        setup().Execute(QStringLiteral("INSERT INTO LANGDICT (APPNAME, TYPE, TR, EN, FR, DE) VALUES ") + values);
    }
    TFLangDict &editor()
    {
        f = new TFLangDict;
        f->Hazirla();
        f->show();
        return *f;
    }
    // Selects the list rows whose TR is one of the keys.
    void sec(const QStringList &keys)
    {
        DataGrid *g = f->DBG;
        g->clearSelection();
        const int tr = g->columnOfField(QStringLiteral("TR"));
        for (int r = 0; r < g->model()->rowCount(); ++r)
            if (keys.contains(g->model()->index(r, tr).data().toString()))
                g->view()->selectionModel()->select(g->model()->index(r, 0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    void yabanci()
    {
        DilKodu = QStringLiteral("en");
        YabanciArayuz = true;
    }

    FormsProgram p;
    QPointer<TFLangDict> f;
};

} // namespace

TEST_F(DictionaryEditor, ItListsTheSetupTablesRowsWithTheTranslationColumnsAndItsMenu)
{
    yerel(QStringLiteral("('CORVANAV4', 0, 'KAYDET', 'Save', NULL, NULL)"));
    auto &e = editor();
    EXPECT_EQ(e.windowTitle(), QStringLiteral("Langauge Dictionary"));
    EXPECT_EQ(e.tDBG->RecordCount(), 1);
    QStringList visible;
    for (int c = 0; c < e.DBG->columnCount(); ++c)
        if (e.DBG->column(c).visible)
            visible << e.DBG->column(c).caption + QLatin1Char(':') + QString::number(e.DBG->column(c).width);
    EXPECT_EQ(visible, (QStringList{"Turkish:250", "English:250", "French:250"}));
    EXPECT_FALSE(e.SeciliOlanlariCevir1->isVisible()) << "the online translation is a hidden entry";
    EXPECT_EQ(e.Diger1->title(), QStringLiteral("Diğer"));
    EXPECT_EQ(e.tServer->Connection(), p.fsdm().dbCORVANA);
}

TEST_F(DictionaryEditor, TheCentralCopyFillsOnlyEmptyLocalCellsAndTheUploadOnlyEmptyCentralOnes)
{
    yerel(QStringLiteral("('CORVANAV4', 0, 'KAYDET', 'Save here', NULL, NULL), ('CORVANAV4', 0, 'IPTAL', NULL, '', NULL), "
                         "('CORVANAV4', 0, 'YENI', 'New', NULL, 'Neu'), ('CORVANAV4', 0, 'SEÇİLMEDİ', NULL, NULL, NULL)"));
    merkez().Execute(QStringLiteral(
        "INSERT INTO LANGDICT (APPNAME, TYPE, TR, EN, FR, DE, RU) VALUES ('CORVANAV4', 0, 'KAYDET', 'Save there', "
        "'Enregistrer', '', NULL), ('CORVANAV4', 0, 'IPTAL', 'Cancel', 'Annuler', 'Abbrechen', 'Otmena'), "
        "('CORVANAV4', 0, 'SEÇİLMEDİ', 'Not chosen', NULL, NULL, NULL)"));
    auto &e = editor();
    sec({QStringLiteral("KAYDET"), QStringLiteral("IPTAL"), QStringLiteral("YENI")});

    e.SunucudanCevir1->trigger();
    EXPECT_EQ(satirlar(setup()), (QStringList{
                                     "CORVANAV4|0|IPTAL|Cancel|Annuler|Abbrechen|Otmena|-|-",
                                     "CORVANAV4|0|KAYDET|Save here|Enregistrer|-|-|-|-",
                                     "CORVANAV4|0|SEÇİLMEDİ|-|-|-|-|-|-",
                                     "CORVANAV4|0|YENI|New|-|Neu|-|-|-",
                                 }))
        << "a local translation is never overwritten; a row without a central one and an unselected row stay";

    setup().Execute(QStringLiteral("UPDATE LANGDICT SET AR = 'Ilgha' WHERE TR = 'IPTAL'"));
    e.tDBG->Close();
    e.tDBG->Open();
    sec({QStringLiteral("KAYDET"), QStringLiteral("IPTAL"), QStringLiteral("YENI")});
    e.SecillikelimelerisunucudaGuncelle1->trigger();
    EXPECT_EQ(satirlar(merkez()), (QStringList{
                                      "CORVANAV4|0|IPTAL|Cancel|Annuler|Abbrechen|Otmena|Ilgha|-",
                                      "CORVANAV4|0|KAYDET|Save there|Enregistrer|-|-|-|-",
                                      "CORVANAV4|0|SEÇİLMEDİ|Not chosen|-|-|-|-|-",
                                      "-|0|YENI|New|-|Neu|-|-|-",
                                  }))
        << "a central translation is never overwritten; a missing row is inserted with its key and translations "
           "(the dataset stores a missing kind as 0)";
    EXPECT_FALSE(TFLoadingForm::isShowing());
}

TEST_F(DictionaryEditor, SavingThenLoadingIntoAnEmptiedTableGivesTheSameRows)
{
    yerel(QStringLiteral("('CORVANAV4', 0, 'KAYDET', 'Save', 'Enregistrer', NULL), "
                         "(NULL, 1, 'KAYIT SILINSIN MI?', 'Delete \"it\" <now> & then?', NULL, 'Löschen?\nJa'), "
                         "('POS', 0, 'ÇIKIŞ', NULL, 'Sortie', 'Ausgang')"));
    const QStringList before = satirlar(setup());
    auto &e = editor();
    const QString file = p.path(QStringLiteral("sozluk.xml"));
    e.XMLOlarakSakla(file);
    ExportTable saved;
    QString error;
    ASSERT_TRUE(readRecordsetXml(file, &saved, &error)) << error.toStdString();
    EXPECT_EQ(saved.rows.size(), 3);
    EXPECT_EQ(saved.columns.size(), 13);

    setup().Execute(QStringLiteral("DELETE FROM LANGDICT"));
    e.XMLdenGuncelle(file);
    EXPECT_EQ(satirlar(setup()), before);
    EXPECT_EQ(e.tDBG->RecordCount(), 3) << "the list is read again without the import's filter";
    EXPECT_TRUE(e.tDBG->eFilter.isEmpty());
}

TEST_F(DictionaryEditor, LoadingUpdatesMatchingRowsNullApplicationsIncludedAndNeverClearsAValue)
{
    yerel(QStringLiteral("('CORVANAV4', 0, 'KAYDET', 'Save', NULL, 'Speichern'), "
                         "(NULL, 1, 'KAYIT SILINSIN MI?', 'Delete?', NULL, NULL), "
                         "('', 0, 'ORTAK', 'Shared', NULL, NULL), "
                         "(NULL, 0, 'KAYIT SILINSIN MI?', 'Caption', NULL, NULL)"));
    ExportTable file;
    using Kind = ExportColumn::Kind;
    file.columns = {{"ID", "ID", Kind::Integer}, {"APPNAME", "App", Kind::Text}, {"TYPE", "Type", Kind::Integer},
                    {"TR", "Turkish", Kind::Text}, {"EN", "English", Kind::Text},       {"FR", "French", Kind::Text},
                    {"DE", "German", Kind::Text},  {"XX", "Unknown", Kind::Text}};
    file.rows = {
        {900, "CORVANAV4", 0, "KAYDET", "", "Enregistrer", QVariant(), "?"},
        {901, QVariant(), 1, "KAYIT SILINSIN MI?", QVariant(), "Supprimer ?", QVariant(), QVariant()},
        {902, QVariant(), 0, "ORTAK", QVariant(), "Commun", QVariant(), QVariant()},
        {903, "CORVANAV4", 0, "YENI", "New", QVariant(), QVariant(), QVariant()},
    };
    const QString path = p.path(QStringLiteral("gelen.xml"));
    QString error;
    ASSERT_TRUE(writeRecordsetXml(path, file, &error));

    auto &e = editor();
    e.ListeFiltresiYaz(QStringLiteral("TYPE = 0"));
    e.tDBG->Close();
    e.tDBG->Open();
    QStringList waitTexts;
    QObject::connect(e.tDBG, &DataSet::stateChanged, [&] {
        if (e.tDBG->State() == TDataSetState::dsEdit || e.tDBG->State() == TDataSetState::dsInsert)
            waitTexts << TFLoadingForm::Current()->lblMessage->text();
    });
    e.XMLdenGuncelle(path);

    EXPECT_EQ(satirlar(setup()), (QStringList{
                                     "CORVANAV4|0|KAYDET|Save|Enregistrer|Speichern|-|-|-",
                                     "-|0|KAYIT SILINSIN MI?|Caption|-|-|-|-|-",
                                     "-|1|KAYIT SILINSIN MI?|Delete?|Supprimer ?|-|-|-|-",
                                     "-|0|ORTAK|Shared|Commun|-|-|-|-",
                                     "CORVANAV4|0|YENI|New|-|-|-|-|-",
                                 }))
        << "a null application matches null and empty ones (the dataset posts an empty text as null), the kind is "
           "kept apart, empty values clear nothing";
    EXPECT_EQ(waitTexts, (QStringList{"Dil dosyası aktarılıyor...(4 / 1)", "Dil dosyası aktarılıyor...(4 / 2)",
                                      "Dil dosyası aktarılıyor...(4 / 3)", "Dil dosyası aktarılıyor...(4 / 4)"}));
    EXPECT_FALSE(TFLoadingForm::isShowing());
    EXPECT_EQ(e.tDBG->eFilter, QStringLiteral("TYPE = 0")) << "the list's filter is put back";
    EXPECT_EQ(e.tDBG->RecordCount(), 4);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(DictionaryEditor, AFileNotInTheFormatOrAFailingRowLeavesTheListAsItWas)
{
    yerel(QStringLiteral("('CORVANAV4', 0, 'KAYDET', 'Save', NULL, NULL)"));
    auto &e = editor();
    e.ListeFiltresiYaz(QStringLiteral("TYPE = 0"));
    const QString bad = p.path(QStringLiteral("bozuk.xml"));
    QFile out(bad);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("TR;EN\r\nIPTAL;Cancel\r\n");
    out.close();
    EXPECT_THROW(e.XMLdenGuncelle(bad), SilentAbort);
    ASSERT_EQ(p.sink().errors().size(), 1);
    EXPECT_TRUE(p.sink().errors().first().startsWith(QStringLiteral("XML dosyası okunamadı: ") + bad))
        << p.sink().errors().first().toStdString();

    ExportTable file;
    file.columns = {{"TR", "TR", ExportColumn::Kind::Text}, {"EN", "EN", ExportColumn::Kind::Text}};
    file.rows = {{"IPTAL", "Cancel"}, {"BOZUK", "Broken"}, {"YENI", "New"}};
    const QString path = p.path(QStringLiteral("yarim.xml"));
    QString error;
    ASSERT_TRUE(writeRecordsetXml(path, file, &error));
    setup().Execute(QStringLiteral("CREATE TRIGGER BOZUK BEFORE INSERT ON LANGDICT WHEN NEW.TR = 'BOZUK' "
                                   "BEGIN SELECT RAISE(ABORT, 'bozuk satir'); END"));
    EXPECT_ANY_THROW(e.XMLdenGuncelle(path));
    EXPECT_EQ(satirlar(setup()), (QStringList{"-|0|IPTAL|Cancel|-|-|-|-|-", "CORVANAV4|0|KAYDET|Save|-|-|-|-|-"}))
        << "rows posted before the failure stay";
    EXPECT_FALSE(TFLoadingForm::isShowing());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(e.tDBG->eFilter, QStringLiteral("TYPE = 0"));
    EXPECT_EQ(e.tDBG->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(e.tDBG->RecordCount(), 2) << "the filter of the kind again";
}

TEST_F(DictionaryEditor, FixingMergesKeysThatFoldAlikeIntoOneRowWithEveryTranslation)
{
    yerel(QStringLiteral("('CORVANAV4', 0, 'Kaydet', 'Save', NULL, NULL), ('CORVANAV4', 0, '&kaydet', 'Save all', 'Enregistrer', ''), "
                         "('CORVANAV4', 0, 'kay&det', NULL, NULL, 'Speichern'), ('CORVANAV4', 0, 'Çıkış', 'Exit', NULL, NULL), "
                         "('CORVANAV4', 0, 'CIKIS', '', 'Sortie', NULL), (NULL, 1, 'Kaydet', 'Saved.', NULL, NULL), "
                         "('POS', 0, 'kaydet', 'Store', NULL, NULL)"));
    auto &e = editor();
    e.FixDictonary1->trigger();
    EXPECT_EQ(satirlar(setup()), (QStringList{
                                     "CORVANAV4|0|CIKIS|Exit|Sortie|-|-|-|-",
                                     "CORVANAV4|0|KAYDET|Save all|Enregistrer|Speichern|-|-|-",
                                     "POS|0|KAYDET|Store|-|-|-|-|-",
                                     "-|1|KAYDET|Saved.|-|-|-|-|-",
                                 }))
        << "the largest non-empty value of each column; other applications and kinds stay apart";
    EXPECT_EQ(p.sink().messages(), QStringList{QStringLiteral("Dictonary is fixed !")});
    EXPECT_EQ(e.tDBG->RecordCount(), 4);
    EXPECT_EQ(ParamOku(QStringLiteral("Guncelleme"), QStringLiteral("ENGCAPITAL 1 Olusturuldu"), QStringLiteral("0")),
              QStringLiteral("1"))
        << "the function is made once for its version";

    e.FixDictonary1->trigger();
    EXPECT_EQ(satirlar(setup()).size(), 4) << "a second run finds nothing more to merge";
}

TEST_F(DictionaryEditor, AFailingMergeStepRollsBackAndKeepsTheRows)
{
    yerel(QStringLiteral("('CORVANAV4', 0, 'Kaydet', 'Save', NULL, NULL), ('CORVANAV4', 0, '&kaydet', NULL, 'Enregistrer', NULL)"));
    const QStringList before = satirlar(setup());
    setup().Execute(QStringLiteral("CREATE TRIGGER BOZUK BEFORE INSERT ON LANGDICT BEGIN SELECT RAISE(ABORT, 'yazilamaz'); END"));
    auto &e = editor();
    EXPECT_ANY_THROW(e.FixDictonary1Click());
    EXPECT_EQ(satirlar(setup()), before);
    EXPECT_FALSE(setup().InTransaction());
    EXPECT_TRUE(p.sink().messages().isEmpty());
}

TEST_F(DictionaryEditor, AddingTextsNeedsAForeignLanguageAndASourceForm)
{
    auto &e = editor();
    for (void (TFLangDict::*command)() : {&TFLangDict::FormdakiKelimeleriEkle1Click, &TFLangDict::AnaFormdakiKelimeleriEkle1Click,
                                          &TFLangDict::DataModuldekiKelimeleriEkle1Click})
        EXPECT_THROW((e.*command)(), SilentAbort);
    EXPECT_EQ(p.sink().errors(), QStringList(3, QStringLiteral("Türkçe olduğu için çevrilmez.")));

    yabanci();
    e.FormdakiKelimeleriEkle1Click();
    EXPECT_EQ(p.sozlukSatirSayisi(), 0) << "an editor opened without a source form adds nothing";

    QWidget source;
    source.setObjectName(QStringLiteral("FKaynak"));
    auto *label = new QLabel(QStringLiteral("Müşteri Adı"), &source);
    label->setObjectName(QStringLiteral("Label1"));
    SozlukEditorunuAc(&source);
    TFLangDict *opened = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<TFLangDict *>(w); d && d != f)
            opened = d;
    ASSERT_NE(opened, nullptr) << "the shortcut's routine opens the editor through the opener";
    opened->FormdakiKelimeleriEkle1->trigger();
    EXPECT_EQ(p.sozlukSatirSayisi(QStringLiteral("TR = 'MUSTERI ADI' AND TYPE = 0")), 1);
    EXPECT_TRUE(opened->tDBG->Locate(QStringLiteral("TR"), QStringLiteral("MUSTERI ADI"))) << "the list is read again";
    EXPECT_FALSE(TFLoadingForm::isShowing());
    FormuSerbestBirak(opened);
}

TEST_F(DictionaryEditor, OnlineTranslationFillsOnlyEmptyCellsOfTheInterfaceLanguage)
{
    yerel(QStringLiteral("('CORVANAV4', 0, 'KAYDET', NULL, 'Enregistrer', NULL), ('CORVANAV4', 0, 'IPTAL', 'Cancel', NULL, NULL), "
                         "('CORVANAV4', 0, 'HATALI', NULL, NULL, NULL), ('CORVANAV4', 0, 'SEÇİLMEDİ', NULL, NULL, NULL)"));
    LocalHttpServer server;
    server.setHandler([](const LocalHttpServer::Request &r) {
        LocalHttpServer::Response answer;
        answer.contentType = "application/json";
        if (r.path.contains("q=HATALI")) {
            answer.status = 403;
            answer.body = R"({"error":{"code":403,"message":"denied"}})";
        } else {
            answer.body = R"({"data":{"translations":[{"translatedText":"Save \"now\""}]}})";
        }
        return answer;
    });
    ParamYaz(QStringLiteral("Language"), QStringLiteral("Translate API Url"), server.url(QString()));
    ParamYaz(QStringLiteral("Language"), QStringLiteral("Translate API Key"), QStringLiteral("AIzaSyTESTKEY000000000000000000000000000"));
    auto &e = editor();
    sec({QStringLiteral("KAYDET"), QStringLiteral("IPTAL"), QStringLiteral("HATALI")});

    EXPECT_THROW(e.SeciliOlanlariCevir1Click(), SilentAbort);
    EXPECT_EQ(p.sink().errors(), QStringList{QStringLiteral("Login olurken lütfen yabancı bir dil seçiniz")});
    EXPECT_TRUE(server.requests().isEmpty());

    yabanci();
    e.SeciliOlanlariCevir1->trigger();
    EXPECT_EQ(satirlar(setup()), (QStringList{
                                     "CORVANAV4|0|HATALI|-|-|-|-|-|-",
                                     "CORVANAV4|0|IPTAL|Cancel|-|-|-|-|-",
                                     "CORVANAV4|0|KAYDET|Save \"now\"|Enregistrer|-|-|-|-",
                                     "CORVANAV4|0|SEÇİLMEDİ|-|-|-|-|-|-",
                                 }));
    ASSERT_EQ(server.requests().size(), 2) << "a filled cell asks nothing";
    EXPECT_TRUE(server.requests().first().path.endsWith("&source=TR&target=en&q=KAYDET"));
}

// The online translation client against a real HTTP server.
class OnlineTranslation : public ::testing::Test {
protected:
    void SetUp() override
    {
        ParamYaz(QStringLiteral("Language"), QStringLiteral("Translate API Url"), server.url(QString()));
        ParamYaz(QStringLiteral("Language"), QStringLiteral("Translate API Key"), kKey);
        server.setHandler([this](const LocalHttpServer::Request &) { return answer; });
        answer.contentType = "application/json; charset=UTF-8";
    }
    const QString kKey = QStringLiteral("AIzaSyA1b2C3d4E5f6G7h8I9j0KlMnOpQrStUvW");
    FormsProgram p;
    LocalHttpServer server;
    LocalHttpServer::Response answer;
};

TEST_F(OnlineTranslation, TheTextTravelsPercentEncodedWithoutItsPercentSignsAndTheTraceHidesTheKey)
{
    QWidget main;
    main.setObjectName(QStringLiteral("FMain"));
    auto *memo = new QPlainTextEdit(&main);
    memo->setObjectName(QStringLiteral("mmoSQL"));
    main.show();
    TakipAktif = true;
    answer.body = R"({"data":{"translations":[{"translatedText":"Exit"}]}})";
    const QString result = TranslateText(QStringLiteral("TR"), QStringLiteral("en"), QStringLiteral("a%20b Şş ıİ-._~/&?"));
    TakipAktif = false;

    EXPECT_EQ(result, QStringLiteral("Exit"));
    ASSERT_EQ(server.requests().size(), 1);
    const QByteArray path = server.requests().first().path;
    EXPECT_EQ(path, "/language/translate/v2?format=text&key=" + kKey.toLatin1() +
                        "&source=TR&target=en&q=a20b%20%C5%9E%C5%9F%20%C4%B1%C4%B0-._~%2F%26%3F");
    EXPECT_EQ(server.requests().first().method, "GET");
    const QString trace = memo->toPlainText();
    EXPECT_TRUE(trace.contains(QStringLiteral("key=") + QString(kKey.size(), QLatin1Char('*')) + QStringLiteral("&source=TR")))
        << trace.toStdString();
    EXPECT_FALSE(trace.contains(kKey));
}

TEST_F(OnlineTranslation, RepliesAreReadAsJsonAndEveryFailureGivesAnEmptyText)
{
    const struct {
        const char *fault;
        int status;
        QByteArray body;
        QString expected;
    } cases[] = {
        {"an escaped quote, line break and letter are decoded", 200,
         R"({"data":{"translations":[{"translatedText":"He said \"hi\"\nand \u00e7ay","detectedSourceLanguage":"tr"}]}})",
         QStringLiteral("He said \"hi\"\nand çay")},
        {"only the first translation counts", 200,
         R"({"data":{"translations":[{"translatedText":"one"},{"translatedText":"two"}]}})", QStringLiteral("one")},
        {"an error status gives empty", 400, R"({"data":{"translations":[{"translatedText":"x"}]}})", QString()},
        {"a reply that is no JSON gives empty", 200, "<html>translatedText\": \"x\"</html>", QString()},
        {"a reply without a translation gives empty", 200, R"({"data":{"translations":[]}})", QString()},
    };
    for (const auto &c : cases) {
        answer.status = c.status;
        answer.body = c.body;
        EXPECT_EQ(TranslateText(QStringLiteral("TR"), QStringLiteral("EN"), QStringLiteral("metin")), c.expected) << c.fault;
    }
}

TEST_F(OnlineTranslation, NothingIsAskedForAnEmptyCodeOrTextAndASilentServiceTimesOut)
{
    EXPECT_TRUE(TranslateText(QString(), QStringLiteral("EN"), QStringLiteral("metin")).isEmpty());
    EXPECT_TRUE(TranslateText(QStringLiteral("TR"), QString(), QStringLiteral("metin")).isEmpty());
    EXPECT_TRUE(TranslateText(QStringLiteral("TR"), QStringLiteral("EN"), QStringLiteral("   ")).isEmpty());
    EXPECT_TRUE(server.requests().isEmpty());

    answer.silent = true;
    EXPECT_TRUE(TranslateText(QStringLiteral("TR"), QStringLiteral("EN"), QStringLiteral("metin"), 300).isEmpty());
    EXPECT_EQ(server.requests().size(), 1);
}

TEST(DictionaryEditorInTheProgram, CtrlAltLOnTheLoginDialogOpensTheEditorWhereTheOpenRightAllows)
{
    LoginProgram p;
    FormlariHazirla();
    setMessageSink(&p.sink());
    MetinCevirmeniAyarla(nullptr);
    p.setup().Execute(QStringLiteral("INSERT INTO LANGDICT (APPNAME, TYPE, TR, EN) VALUES ('CORVANAV4', 0, 'KAYDET', 'Save')"));
    LoginDialog d;
    const auto editors = [] {
        QList<TFLangDict *> found;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *e = qobject_cast<TFLangDict *>(w))
                found << e;
        return found;
    };
    QApplication::setActiveWindow(d.get());

    // Nobody is logged in yet: user level 0 has no default rights, so the opener refuses
    // the editor as any other form.
    QTest::keyClick(d->focusWidget(), Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(editors().isEmpty());
    EXPECT_EQ(p.sink().messages(), QStringList{QStringLiteral(" Kodlu Grup veya Kullanıcının Langauge Dictionary Formunu "
                                                            "Açma Yetkisi Yok")});

    KullaniciSeviyesi = 4;
    YetkiHafizasiniTemizle();
    QTest::keyClick(d->focusWidget(), Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
    KullaniciSeviyesi = 0;
    ASSERT_EQ(editors().size(), 1) << "the opener knows the editor by its class name";
    TFLangDict *e = editors().first();
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->tDBG->RecordCount(), 1);
    EXPECT_EQ(SozlukKaynakFormu(), d.get()) << "the login dialog is the source of its texts";
    EXPECT_EQ(p.sink().messages().size(), 1);
    EXPECT_TRUE(p.sink().errors().isEmpty());
    FormuSerbestBirak(e);
    YetkiHafizasiniTemizle();
    EXPECT_TRUE(d.acik());
}

namespace {

// A TLS server on 127.0.0.1 that counts the request bytes it could read.
class TlsListener : public QTcpServer {
public:
    explicit TlsListener(const QSslConfiguration &tls) : m_tls(tls) { listen(QHostAddress::LocalHost); }
    qint64 received = 0;

protected:
    void incomingConnection(qintptr handle) override
    {
        QTcpSocket *s = acceptLocalConnection(handle, m_tls, this);
        connect(s, &QTcpSocket::readyRead, this, [this, s] { received += s->readAll().size(); });
    }

private:
    QSslConfiguration m_tls;
};

} // namespace

TEST_F(OnlineTranslation, AServiceWhoseCertificateIsNotTrustedIsNeverAsked)
{
    TestCertificateAuthority stranger(QStringLiteral("Stranger CA"));
    ASSERT_TRUE(stranger.error().isEmpty()) << stranger.error().toStdString();
    TlsListener service(stranger.issue({QStringLiteral("IP:127.0.0.1")}).serverConfiguration());
    ParamYaz(QStringLiteral("Language"), QStringLiteral("Translate API Url"),
             QStringLiteral("https://127.0.0.1:%1").arg(service.serverPort()));
    EXPECT_TRUE(TranslateText(QStringLiteral("TR"), QStringLiteral("EN"), QStringLiteral("metin"), 5000).isEmpty());
    EXPECT_EQ(service.received, 0) << "the request, key and all, never left the client";
}
