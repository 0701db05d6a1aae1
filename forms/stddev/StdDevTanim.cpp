// The generic list form's creation and its FORMLAR definition.
#include "stddev/TFStdDev.h"

#include "dataset/TDDSet.h"
#include "db/TDataSource.h"
#include "grid/DataGrid.h"
#include "lang/LangDict.h"
#include "messages/MessageSink.h"
#include "opener/FormSekmeleri.h"
#include "sdm/Messages.h"
#include "sdm/ProgramKlasoru.h"
#include "sdm/QueryHelpers.h"
#include "sdm/QueryRunners.h"
#include "sdm/Settings.h"
#include "sdm/SqlLiterals.h"
#include "sdm/StartupValues.h"
#include "sdm/TFSDM.h"
#include "text/Formats.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

namespace {

// Programs whose executable name holds this text place their list forms over the main form.
const QLatin1String kYerlesimiKendindeProgram("ZOQ");

// A column the row does not have reads as empty text, so ReadFormValues can ask for it without a
// check of its own.
QString metin(DataSet &d, const char *field)
{
    const Field f = d.FindField(QString::fromLatin1(field));
    return f.isValid() ? f.AsString() : QString();
}

// A missing column and a NULL both read as 0. For the window size 0 means "keep the current one",
// and the switches compare with 1, so 0 leaves them off.
int sayi(DataSet &d, const char *field)
{
    const Field f = d.FindField(QString::fromLatin1(field));
    return f.isValid() && !f.IsNull() ? f.AsInteger() : 0;
}

} // namespace

// The steps depend on each other: the object name is settled, the data sets are picked up, FORMLAR
// is read, and the detail link and group tabs are then made from what was read. The base class's
// FormCreate comes after them.
void TFStdDev::FormCreate()
{
    TRecDDSET = tDBG;
    PC->setCurrentWidget(TSG);
    TakipYaz(QStringLiteral("FormCreate_1 "));
    // A form still bearing the constructor's name, in any letter case, goes on with an empty one.
    // This has to come before the name is used for the .tnm files and as the FORMADI key.
    if (objectName().toUpper() == QLatin1String("FSTDDEV"))
        setObjectName(QString());
    TakipYaz(QStringLiteral("FormCreate_2 "));
    TakipYaz(QStringLiteral("FormCreate_3 "));

    for (QDateEdit *edit : {SDTP1, SDTP2})
        edit->setDisplayFormat(Formatlar().kisaTarih);
    // First pass, with the design Tag of SDTP1; ReadFormValues calls it again once TARIHARALIGI is
    // known.
    SetTarihAralik();
    tGrid = nullptr;
    SettRec(nullptr);
    tDetay = nullptr;
    tGrid = DBG->dataSet();
    if (tGrid)
        tGrid->setConnection(tDBG->Connection());
    if (RDBD && RDBD->dataSource())
        SettRec(RDBD->dataSet());
    if (DBD && DBD->dataSource())
        tDetay = DBD->dataSet();
    // Null and already watched sets are skipped, so tDBG, watched since tasarimiKur, is not
    // connected twice.
    veriKumesiniIzle(tGrid);
    veriKumesiniIzle(tDetay);
    const bool kullaniciyaGore = ParamGetir(QStringLiteral("Formlar"),
                                            QStringLiteral("Kolon Dizaynlari Kullaniciya Gore Degissin"),
                                            QStringLiteral("1")) == QLatin1String("1");
    // With the setting at its default of 1, user U1 and form FX give Tnm/U1/FX.tnm and
    // Tnm/U1/FX2.tnm. With another value, or without FSDM, the user folder is left out.
    QString klasor = ProgramKlasoru() + QStringLiteral("Tnm/");
    if (kullaniciyaGore && FSDM) {
        klasor += FSDM->User + QLatin1Char('/');
        QDir().mkpath(klasor);
    }
    TnmFile2 = klasor + objectName() + QStringLiteral("2.tnm");
    TnmFile = klasor + objectName() + QStringLiteral(".tnm");
    TabFilitresi.clear();
    TarihFilitresi.clear();
    TakipYaz(QStringLiteral("FormCreate_4 "));

    try {
        ReadFormValues();
    } catch (const SilentAbort &) {
        // The definition could not be read: the form works with its design values.
    }
    TakipYaz(QStringLiteral("FormCreate_5 "));

    // DETAYTABLO comes from the form's row. The detail set is closed before its table, source and
    // filter change.
    if (!DETAYTABLO.isEmpty()) {
        TDBD->Close();
        TDBD->eTableName = DETAYTABLO;
        TDBD->setDataSource(dsDBG);
        // DETAYKEY "FISNO" and MASTERKEY "ID" give "FISNO=:ID", a parameter named after the master
        // key; the set's data source is the list's dsDBG.
        TDBD->eFilter = DETAYKEY + QStringLiteral("=:") + MASTERKEY;
        TakipYaz(QStringLiteral("FormCreate_6 "));
        if (DBD) {
            DBD->setDataSource(dsDBD);
            tDetay = TDBD;
        }
        dsDBD->setDataSet(TDBD);
        TakipYaz(QStringLiteral("FormCreate_7 "));
    }
    // Needs the tab fields, so it has to follow ReadFormValues.
    grupSekmeleriniKur();
    TakipYaz(QStringLiteral("FormCreate_8 "));

    TFormML::FormCreate();
    for (QAction *button : {AEkle, AYenile, AYazdir, ASil, ASec, ACogalt, ADetay, AKaydet, btnVazgec})
        KisayolAyarla(button);
    const bool renkAyrimi = ParamGetir(QStringLiteral("Genel"),
                                       QStringLiteral("Ayni Anda Acilan Programlarda Renk Ayrimi Kullaniliyor"),
                                       QStringLiteral("0")) == QLatin1String("1");
    // The colour is written in both cases: without the setting the bars take the form's own window
    // colour again.
    for (QToolBar *bar : {BMBarSmlStd, BMBarCaption}) {
        bar->setAutoFillBackground(renkAyrimi);
        QPalette p = bar->palette();
        p.setColor(QPalette::Window, renkAyrimi ? ProgramBarRengi() : palette().color(QPalette::Window));
        bar->setPalette(p);
    }
}

// Loads the form's FORMLAR row into the fields. When the first read gives none, a row is inserted
// from the design values and read back, so both cases go through the same assignments below.
void TFStdDev::ReadFormValues()
{
    const QString name = TirnakEkle(objectName().toUpper());
    if (!qForm) {
        qForm = new TDDSet(this);
        qForm->setObjectName(QStringLiteral("qForm"));
    }
    if (!DataSetAc(qForm, QStringLiteral("SELECT * FROM FORMLAR WITH(NOLOCK) WHERE FORMADI=") + name)) {
        if (StdKayitFormCaption.isEmpty())
            StdKayitFormCaption = windowTitle();
        if (StdDetayFormCaption.isEmpty())
            StdDetayFormCaption = windowTitle();
        auto *grid = qobject_cast<TDDSet *>(tGrid);
        // Cuts before quoting, so the closing quote is kept: a table name of 60 characters is
        // stored as its first 50. A list that is not a TDDSet gives empty text.
        const auto kesit = [grid](QString TDDSet::*property, int length) {
            return TirnakEkle(grid ? (grid->*property).left(length) : QString());
        };
        // The order must match the column list of the INSERT below, 18 values for 18 columns.
        // WSTATE 2 is what pencereyiUygula tests for; TARIHALANI is taken from the title of PStdT,
        // which cubuklariKur leaves empty.
        const QStringList values = {
            name,
            QStringLiteral("1"),
            TirnakEkle(windowTitle()),
            windowState().testFlag(Qt::WindowMaximized) ? QStringLiteral("2") : QStringLiteral("0"),
            QString::number(StandartKayitSayisi),
            TirnakEkle(windowTitle()),
            TirnakEkle(StdKayitFormCaption),
            TirnakEkle(StdDetayFormCaption),
            DBG->options().editing ? QStringLiteral("1") : QStringLiteral("0"),
            DBD && DBD->options().editing ? QStringLiteral("1") : QStringLiteral("0"),
            kesit(&TDDSet::eTableName, 50),
            kesit(&TDDSet::eFilter, 150),
            kesit(&TDDSet::eColumns, 100),
            kesit(&TDDSet::eOrder, 15),
            SQLSayi(width()),
            SQLSayi(height()),
            TirnakEkle(PStdT->windowTitle()),
            QString::number(sdtp1Tag()),
        };
        QCalistir(QStringLiteral("INSERT INTO FORMLAR (FORMADI, TASARIMAKTIF,CAPTION, WSTATE, MAXKAYIT, LBASLIK, "
                                 "KBASLIK, DBASLIK, LGIRIS, DGIRIS, ETABLENAME, EFILTER, ECOLUMNS, "
                                 "EORDER,WIDTH,HEIGHT,TARIHALANI,TARIHARALIGI )VALUES (") +
                  values.join(QLatin1Char(',')) + QLatin1Char(')'));
        // If the new row cannot be read back, the form keeps its design values.
        if (!DataSetAc(qForm, QStringLiteral("SELECT  * FROM FORMLAR WITH(NOLOCK) WHERE FORMADI=") + name))
            return;
    }
    DataSet &q = *qForm;
    KayitSayfasiAktif = sayi(q, "KAYITSAYFASIAKTIF") == 1;
    DETAYTABLO = metin(q, "DETAYTABLO");
    DETAYKEY = metin(q, "DETAYKEY");
    MASTERKEY = metin(q, "MASTERKEY");

    pencereyiUygula(sayi(q, "WSTATE"), sayi(q, "WIDTH"), sayi(q, "HEIGHT"));

    const QString liste = metin(q, "LBASLIK");
    const QString kayit = metin(q, "KBASLIK");
    const QString detay = metin(q, "DBASLIK");
    CTSG = MetniCevir(liste);
    // A caption equal to the list's reuses its translation instead of asking for it again.
    CTSR = kayit != liste ? MetniCevir(kayit) : CTSG;
    CTSD = detay != liste ? MetniCevir(detay) : CTSG;

    FormMaxKayitSayisi = metin(q, "MAXKAYIT");
    const bool listeGirisi = sayi(q, "LGIRIS") == 1;
    DBG->setEditing(listeGirisi, listeGirisi, listeGirisi);
    const bool detayGirisi = sayi(q, "DGIRIS") == 1;
    if (DBD)
        DBD->setEditing(detayGirisi, detayGirisi, detayGirisi);

    TarihFilitrelemeAlani = metin(q, "TARIHALANI");
    TarihFiltresiAktif = !TarihFilitrelemeAlani.isEmpty();
    // The stored range number replaces the design Tag before the range is set again.
    SDTP1->setProperty("Tag", sayi(q, "TARIHARALIGI"));
    SetTarihAralik();
    PStdT->setVisible(TarihFiltresiAktif);

    FilitrelemeAlani = metin(q, "TABALAN");
    TabGenisligi = sayi(q, "TABGENISLIK");
    TabSql = metin(q, "TABSQL");
    Tabs = metin(q, "TABS");
    ZorunluAlan = metin(q, "ZORUNLUALAN");
    zorunluAlanlariIsaretle();
    etiketleriUygula(metin(q, "ETIKETLER"));
}

// Each field listed in ZorunluAlan ("ADI,SOYADI,") is required, compared by its whole name.
void TFStdDev::zorunluAlanlariIsaretle()
{
    // Nothing is marked while the list is closed; the names stay in ZorunluAlan.
    if (!tGrid || !tGrid->Active())
        return;
    QStringList names;
    for (const QString &n : ZorunluAlan.split(QLatin1Char(',')))
        if (!n.trimmed().isEmpty())
            names << n.trimmed();
    for (int i = 0; i < tGrid->FieldCount(); ++i) {
        Field f = tGrid->Fields(i);
        // Written for unlisted fields too, so a field taken off the list stops being required.
        f.setRequired(names.contains(f.FieldName(), Qt::CaseInsensitive));
    }
}

// "Label1=Adı;Label9=Yok;": the caption of each named control of the form.
void TFStdDev::etiketleriUygula(const QString &etiketler)
{
    // A piece counts once its semicolon is found: in "Label1=Adı;Label9=Yok" just Label1 is
    // changed.
    qsizetype start = 0;
    for (qsizetype end = etiketler.indexOf(QLatin1Char(';')); end >= 0;
         start = end + 1, end = etiketler.indexOf(QLatin1Char(';'), start)) {
        const QString piece = etiketler.mid(start, end - start);
        // The first equals sign divides, so "Label1=A=B;" gives the caption "A=B".
        const qsizetype eq = piece.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString control = piece.left(eq).trimmed();
        // An empty name could make findChild pick some unnamed object.
        if (control.isEmpty())
            continue;
        if (QObject *o = findChild<QObject *>(control)) {
            const QString caption = piece.mid(eq + 1);
            BaslikYaz(o, caption, caption);
        }
    }
}

void TFStdDev::pencereyiUygula(int wstate, int width, int height)
{
    // A maximized form gets neither the stored size nor a position.
    if (wstate == 2) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
    // Sizes up to 100 are ignored: 1024 by 0 sets the width to 1024 and keeps the current height.
    resize(width > 100 ? width : this->width(), height > 100 ? height : this->height());
    if (yerlesimiKendindeProgram())
        return;
    QWidget *ana = AnaForm();
    if (ana && ana->findChild<QWidget *>(QStringLiteral("MainImage")) &&
        ParamGetir(QStringLiteral("Sistem"), QStringLiteral("Ana Ekranda Formlar ToolBar Altinda Kalsın"),
                   QStringLiteral("1")) == QLatin1String("1"))
        move(50, 150);
}

// The group tabs: "&0 HEPSI" and one tab per row of TabSql ("&n " + its first column), or
// one per line of Tabs.
void TFStdDev::grupSekmeleriniKur()
{
    if (FilitrelemeAlani.isEmpty())
        return;
    QStringList captions;
    // TabSql goes before Tabs. If its query fails or has no rows, Tabs is not tried and TabG stays
    // as it was.
    if (!TabSql.isEmpty()) {
        DataSet *query = nullptr;
        if (DataSetAc(query, TabSql)) {
            int n = 0;
            for (query->First(); !query->Eof(); query->Next())
                captions << QLatin1Char('&') + QString::number(++n) + QLatin1Char(' ') + query->Fields(0).AsString();
        }
        // Deleted whether or not the query opened; deleting a null pointer does nothing.
        delete query;
    } else if (!Tabs.isEmpty()) {
        for (const QString &line : Tabs.split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))))
            if (!line.isEmpty())
                captions << line;
    }
    if (captions.isEmpty())
        return;
    captions.prepend(QStringLiteral("&0 HEPSI"));
    // Removing and adding tabs changes the current one, which would otherwise call TabGChange
    // while the bar is half built.
    const QSignalBlocker quiet(TabG);
    while (TabG->count() > 0)
        TabG->removeTab(0);
    for (const QString &caption : captions)
        TabG->addTab(caption);
    if (TabGenisligi > 0)
        TabG->setStyleSheet(QStringLiteral("QTabBar::tab { width: %1px; }").arg(TabGenisligi));
    TabG->setFixedHeight(24);
    TabG->show();
}

bool TFStdDev::yerlesimiKendindeProgram()
{
    // Looks at the file name without its folder, and letter case counts.
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName().contains(kYerlesimiKendindeProgram);
}

int TFStdDev::sdtp1Tag() const
{
    return SDTP1->property("Tag").toInt();
}
