/*
 * Lets the user choose the database the program works on, from SQLite files on one page or a
 * server's databases on the other, or create a new one. RServerClick lists the server's databases
 * over DBC, a connection apart from the main one, and m_listOpen records whether that succeeded;
 * creating a database or selecting one on the server page needs it. Both ways write the settings
 * first, then open FSDM->DB, close the dialog and call recheckUser. VeritabaniSecimDiyalogunuKur
 * registers the dialog for use before the main connection is up.
 */
#include "login/TFDYSec.h"

#include "db/ConnectionString.h"
#include "db/DbError.h"
#include "db/TCorvanaDB.h"
#include "formml/ModalCalistir.h"
#include "login/LoginRules.h"
#include "login/TFLogin2.h"
#include "messages/MessageSink.h"
#include "opener/FormAc.h"
#include "sdm/Connections.h"
#include "sdm/FileLogs.h"
#include "sdm/FormYetkileri.h"
#include "sdm/Globals.h"
#include "sdm/LanguageTables.h"
#include "sdm/Messages.h"
#include "sdm/ProgramKlasoru.h"
#include "sdm/QueryHelpers.h"
#include "sdm/Settings.h"
#include "sdm/SiblingDatabases.h"
#include "sdm/SystemLanguage.h"
#include "sdm/TFSDM.h"
#include "text/Sifre.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QString message(const char *turkish, const char *english)
{
    return SistemDiliTurkceMi() ? QString::fromUtf8(turkish) : QString::fromUtf8(english);
}

// The table a database of this program kind holds; databases without it are not listed.
QString kindTable()
{
    switch (ProgramTuru) {
    case ProgramTuruOtel: return QStringLiteral("RES");
    case ProgramTuruPos: return QStringLiteral("FISARSIV");
    case ProgramTuruPersonel: return QStringLiteral("PSICIL");
    // No table is known for the other kinds; the callers then leave the test out and take every
    // database.
    default: return {};
    }
}

// Continues a WHERE clause: for ProgramTuruOtel it adds AND Object_id(NAME+'.DBO.RES', 'U')>0,
// which keeps a database only when it has a user table RES. Without a kind table nothing is added.
QString kindCondition()
{
    const QString table = kindTable();
    return table.isEmpty() ? QString()
                           : QStringLiteral("AND Object_id(NAME+'.DBO.") + table + QStringLiteral("', 'U')>0");
}

QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

// Captions are set in English here and replaced in FormCreate on a Turkish system. DBC belongs to
// the dialog, so listing a server's databases leaves the main connection alone.
TFDYSec::TFDYSec(QWidget *parent) : TFormML(parent), DBC(new TCorvanaDB(QStringLiteral("DBC"), this))
{
    setObjectName(QStringLiteral("FDYSec"));
    setWindowTitle(QStringLiteral("Database Operations"));
    DBC->LoginPrompt = false;

    PC = new QTabWidget(this);
    PC->setObjectName(QStringLiteral("PC"));
    auto *filePage = new QWidget;
    FLB = new QListWidget(filePage);
    FLB->setObjectName(QStringLiteral("FLB"));
    (new QVBoxLayout(filePage))->addWidget(FLB);
    PC->addTab(filePage, QStringLiteral("SQLite Database Files"));

    auto *serverPage = new QWidget;
    grpServer = new QGroupBox(QStringLiteral("MS SQL Server Params"), serverPage);
    lblServer = new QLabel(QStringLiteral("SQL &Server Name"), grpServer);
    lblUser = new QLabel(QStringLiteral("SQL &User Name"), grpServer);
    lblPsd = new QLabel(QStringLiteral("SQL User Pass&word"), grpServer);
    ESQLServerName = new QLineEdit(grpServer);
    ESQLServerName->setObjectName(QStringLiteral("ESQLServerName"));
    ESQLServerUser = new QLineEdit(grpServer);
    ESQLServerUser->setObjectName(QStringLiteral("ESQLServerUser"));
    ESQLServerPsd = new QLineEdit(grpServer);
    ESQLServerPsd->setObjectName(QStringLiteral("ESQLServerPsd"));
    ESQLServerPsd->setEchoMode(QLineEdit::Password);
    RServer = button(grpServer, "RServer", QStringLiteral("Show &DBs "));
    auto *params = new QFormLayout(grpServer);
    params->addRow(lblServer, ESQLServerName);
    params->addRow(lblUser, ESQLServerUser);
    params->addRow(lblPsd, ESQLServerPsd);
    params->addRow(QString(), RServer);
    lblServer->setBuddy(ESQLServerName);
    lblUser->setBuddy(ESQLServerUser);
    lblPsd->setBuddy(ESQLServerPsd);

    grpYeni = new QGroupBox(QStringLiteral("Create A New Database"), serverPage);
    lblYeniDBAdi = new QLabel(QStringLiteral("Na&me"), grpYeni);
    lblYeniDBAdi->setObjectName(QStringLiteral("lblYeniDBAdi"));
    EDBName = new QLineEdit(grpYeni);
    EDBName->setObjectName(QStringLiteral("EDBName"));
    lblYeniDBAdi->setBuddy(EDBName);
    // A label has no click signal, so eventFilter watches it for the mouse.
    lblYeniDBAdi->installEventFilter(this);
    YSKur = button(grpYeni, "YSKur", QStringLiteral("&Create"));
    PB = new QProgressBar(grpYeni);
    PB->setObjectName(QStringLiteral("PB"));
    PB->setRange(0, 2);
    PB->setValue(0);
    auto *create = new QHBoxLayout(grpYeni);
    create->addWidget(lblYeniDBAdi);
    create->addWidget(EDBName);
    create->addWidget(YSKur);
    create->addWidget(PB);

    dbg = new QListWidget(serverPage);
    dbg->setObjectName(QStringLiteral("dbg"));
    auto *serverLayout = new QVBoxLayout(serverPage);
    serverLayout->addWidget(grpServer);
    serverLayout->addWidget(grpYeni);
    serverLayout->addWidget(dbg);
    PC->addTab(serverPage, QStringLiteral("MS SQL Server"));

    BtnPost = button(this, "BtnPost", QStringLiteral("&Select"));
    BtnVazgec = button(this, "BtnVazgec", QStringLiteral("&Cancel"));
    IptalDugmesi = BtnVazgec;
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnPost);
    buttons->addWidget(BtnVazgec);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(PC);
    outer->addLayout(buttons);
    resize(520, 460);

    ESQLServerName->installEventFilter(this);
    connect(RServer, &QPushButton::clicked, this, [this] { RServerClick(); });
    // Connected after both pages were added, so adding them does not read the folder.
    connect(PC, &QTabWidget::currentChanged, this, [this] { RGDBClick(); });
    connect(BtnPost, &QPushButton::clicked, this, [this] { BtnPostClick(); });
    connect(YSKur, &QPushButton::clicked, this, [this] { YSKurClick(); });
    connect(BtnVazgec, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

TFDYSec::~TFDYSec() = default;

void TFDYSec::FormCreate()
{
    TFormML::FormCreate();
    if (!SistemDiliTurkceMi())
        return;
    setWindowTitle(QStringLiteral("Veritabanı İşlemleri"));
    PC->setTabText(0, QStringLiteral("SQLite Veritabanı Dosyaları"));
    grpServer->setTitle(QStringLiteral("MS SQL Server Parametreleri"));
    lblServer->setText(QStringLiteral("SQL &Server Adı"));
    lblUser->setText(QStringLiteral("SQL &Kullanıcı Adı"));
    lblPsd->setText(QStringLiteral("SQL Kullanıcı Şi&fresi"));
    RServer->setText(QStringLiteral("Göster"));
    grpYeni->setTitle(QStringLiteral("Yeni bir veritabanı yarat"));
    lblYeniDBAdi->setText(QStringLiteral("A&dı"));
    YSKur->setText(QStringLiteral("&Oluştur"));
    BtnPost->setText(QStringLiteral("&Seç"));
    BtnVazgec->setText(QStringLiteral("&Vazgeç"));
}

void TFDYSec::FormShow()
{
    TFormML::FormShow();
    // The setting holds the page number as text: "0" for the file page, "1" for the server page,
    // which is also the default.
    const QString mode = DBIniOku(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("1"));
    if (mode == QLatin1String("0"))
        fillFileList();
    ESQLServerName->setText(SunucuAdi);
    ESQLServerUser->setText(VeritabaniKullanicisi);
    // The stored password is not put into the dialog; an empty box keeps it.
    ESQLServerPsd->clear();
    ESQLServerPsd->setPlaceholderText(VeritabaniSifresi.isEmpty() ? QString() : QStringLiteral("••••••"));
    bool ok = false;
    const int page = mode.toInt(&ok);
    // Text that is not a number, or a number other than 0 and 1, opens the server page.
    PC->setCurrentIndex(ok && (page == 0 || page == 1) ? page : 1);
    // The list can be searched only after listDatabases has filled it. The match is on the whole
    // name without regard to case, so "server" finds SERVER.
    if (PC->currentIndex() == 1 && m_listOpen) {
        const QString current =
            DBIniOku(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"), QStringLiteral("SERVER"));
        const auto found = dbg->findItems(current, Qt::MatchFixedString);
        if (!found.isEmpty())
            dbg->setCurrentItem(found.first());
    }
    if (ESQLServerName->text().isEmpty())
        ESQLServerName->setFocus();
}

// Gives the label a left click and the server name box the Enter keys. Returning true ends the
// event there, so Enter does not travel on to act on the dialog as well.
bool TFDYSec::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblYeniDBAdi && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        lblYeniDBAdiClick();
        return true;
    }
    if (watched == ESQLServerName && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            RServerClick();
            return true;
        }
    }
    return TFormML::eventFilter(watched, event);
}

// Clears before filling, as it can run at opening and again at each change of page. The first file
// becomes current, so BtnPostClick has a choice at once.
void TFDYSec::fillFileList()
{
    FLB->clear();
    for (const QFileInfo &file : sqliteDatabaseFiles(ProgramKlasoru() + QStringLiteral("DB/")))
        FLB->addItem(file.fileName());
    if (FLB->count() > 0)
        FLB->setCurrentRow(0);
}

void TFDYSec::RGDBClick()
{
    fillFileList();
}

// An empty box stands for the stored password. Connecting, checking and saving all ask here, so
// the three work with the same value.
QString TFDYSec::password() const
{
    return ESQLServerPsd->text().isEmpty() ? VeritabaniSifresi : ESQLServerPsd->text();
}

// Names master as the catalog because the list of databases is read before one is chosen.
QString TFDYSec::connectionString() const
{
    const QString pwd = password();
    // The configured provider is kept only when it means SQLite; any other is replaced by
    // SQLOLEDB. With SQLite the server name box gives the folder that listDatabases reads.
    const QString provider = ConnectionString(QStringLiteral("Provider=") + SaglayiciAdi).engine() == DbEngine::Sqlite
                                 ? SaglayiciAdi
                                 : QStringLiteral("SQLOLEDB");
    return QStringLiteral("Provider=") + adoValue(provider) + QStringLiteral(";User ID=") + adoValue(ESQLServerUser->text()) +
           (pwd.isEmpty() ? QStringLiteral(";Persist Security Info=False;")
                          : QStringLiteral(";Password=") + adoValue(pwd) + QStringLiteral(";Persist Security Info=True;")) +
           QStringLiteral("Initial Catalog=master;") + QStringLiteral("Data Source=") + adoValue(ESQLServerName->text());
}

void TFDYSec::RServerClick()
{
    if (ESQLServerName->text().isEmpty()) {
        ESQLServerName->setFocus();
        MesajVer(message("Lütfen SQL Server Adını veya IP Adresini Giriniz", "Please Enter Server Name or IP Address"));
    }
    if (ESQLServerUser->text().isEmpty()) {
        ESQLServerUser->setFocus();
        HataVer(message("Lütfen SQL Server Kullanıcı Kodunu ve Şifresini Giriniz.", "Please Enter SQL User Name and Password"));
    }
    DBC->setConnectionString(connectionString());
    // Set back before the attempt and set again only after a complete listing, so a failed attempt
    // cannot leave an earlier success standing for the other buttons.
    m_listOpen = false;
    dbg->clear();
    try {
        listDatabases();
        m_listOpen = true;
        dbg->setFocus();
    } catch (const EDatabaseError &e) {
        // The error ends here: YSKurClick learns of it through m_listOpen, which is still false,
        // and DBC is closed for the next attempt.
        DBC->Close();
        messageSink().showMessage(e.message());
    }
}

void TFDYSec::listDatabases()
{
    const ConnectionString cs(DBC->ConnectionString());
    if (cs.engine() == DbEngine::Sqlite) {
        // The databases of the folder that the server name gives, each checked for the
        // program kind's table.
        const QFileInfo folder(sqliteDatabaseFolder(DBC->ConnectionString()));
        if (!folder.isDir())
            throw EDatabaseError(QStringLiteral("Veritabanı klasörü bulunamadı : ") + folder.filePath());
        const QString table = kindTable();
        for (const QFileInfo &file : sqliteDatabaseFiles(folder.filePath())) {
            if (dbg->count() >= 1000)
                break;
            if (!table.isEmpty() && databaseFileKind(file.filePath(), table) != DatabaseFileKind::Holds)
                continue;
            // Only the last extension goes: "OTEL.2023.db" is listed as "OTEL.2023".
            dbg->addItem(file.completeBaseName());
        }
        return;
    }
    // The first four ids are the server's own databases master, tempdb, model and msdb.
    QSqlQuery q = DBC->Execute(QStringLiteral("SELECT TOP 1000 name FROM sysdatabases WHERE dbid>4 ") + kindCondition());
    while (q.next())
        dbg->addItem(q.value(0).toString());
}

// Lets BtnPostClick go on only with a file that suits the program; both refusals leave through
// HataVer, before any setting is written.
void TFDYSec::requireCompanyFile(const QString &name)
{
    const QString shown = QStringLiteral("DB/") + name;
    const QString table = kindTable();
    switch (databaseFileKind(ProgramKlasoru() + shown, table)) {
    case DatabaseFileKind::NotADatabase:
        HataVer(message("%1 bir SQLite veritabanı dosyası değil.", "%1 is not a SQLite database file.").arg(shown));
        break;
    case DatabaseFileKind::OtherDatabase:
        // Without a table to look for, a database of any content is accepted.
        if (!table.isEmpty())
            HataVer(message("%1 bu programın şirket veritabanı değil: %2 tablosu yok.",
                            "%1 is not a company database of this program: it has no table %2.")
                        .arg(shown, table));
        break;
    case DatabaseFileKind::Holds:
        break;
    }
}

// Asks for a password in its stored form and shows it decoded. Text that SifreyiCoz cannot read
// ends with a message instead.
void TFDYSec::lblYeniDBAdiClick()
{
    QString typed;
    if (!GirdiSor(this, QStringLiteral("Decode Edilecek"), QStringLiteral("Sifre"), typed))
        return;
    QString decoded;
    try {
        decoded = SifreyiCoz(typed);
    } catch (const PasswordEncodingError &) {
        HataVer(message("Girilen metin şifrelenmiş bir şifre değil: her karakter üç rakamla yazılır.",
                        "The text typed is not an encoded password: each character is written as three digits."));
    }
    // Shown as it is: a password is not looked up in the dictionary.
    messageSink().showMessage(decoded);
}

// Must run before writeServerParams, which encodes the password: a character the stored form
// cannot hold is then refused while no setting has been changed. It tests the password in force,
// so also the stored one when the box is empty.
void TFDYSec::requireStorablePassword()
{
    const QString unstorable = unstorablePasswordMessage(password());
    if (!unstorable.isEmpty()) {
        ESQLServerPsd->setFocus();
        HataVer(unstorable);
    }
}

// Saves the password encoded. With an empty box the stored password is encoded and written again,
// so it survives a change of server or user name.
void TFDYSec::writeServerParams()
{
    DBIniYaz(QStringLiteral("SQL Server Params"), QStringLiteral("Server Name"), ESQLServerName->text());
    DBIniYaz(QStringLiteral("SQL Server Params"), QStringLiteral("Pswd Encrypted"), Sifrele(password()));
    DBIniYaz(QStringLiteral("SQL Server Params"), QStringLiteral("Login Name"), ESQLServerUser->text());
}

// Everything that can refuse or be cancelled comes first; settings and the main connection change
// only after the question is answered yes.
void TFDYSec::BtnPostClick()
{
    const int page = PC->currentIndex();
    if (page == 1) {
        if (ESQLServerName->text().isEmpty())
            HataVer(MetniCevir(QStringLiteral("Önce Server Adını Yazınız")));
        if (ESQLServerUser->text().isEmpty())
            HataVer(MetniCevir(QStringLiteral("Önce User Adını Yazınız")));
        if (!m_listOpen)
            HataVer(MetniCevir(QStringLiteral("Önce Databaseleri Seçiniz")));
        requireStorablePassword();
    }
    QListWidgetItem *chosen = page == 1 ? dbg->currentItem() : FLB->currentItem();
    if (!chosen)
        return;
    const QString name = chosen->text();
    if (page == 0)
        requireCompanyFile(name);
    if (!SoruSor(MetniCevir(QStringLiteral("Açılıştaki Varsayılan Olarak Seçilen Şirket : ")) + name + QLatin1Char('\r') +
                 MetniCevir(QStringLiteral("Tüm Kullanıcılar Sisteme Tekrar Girdiğinde Bu Şirkette Çalışacaklar ! Emin misiniz ?"))))
        return;

    // Closed while the settings change and opened again below, so the code between must not count
    // on an open main connection.
    FSDM->DB->Close();
    DBIniYaz(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QString::number(page));
    SQLServerModu = page == 1;
    SeciliVeritabaniAdi.clear();
    if (page == 1) {
        writeServerParams();
        DBIniYaz(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"), name);
        SQLServerModu = true;
        DosyaLogYaz(QStringLiteral("Sistem.Act"), FSDM->User + QStringLiteral(" Db:") + name + QStringLiteral(" Degistirdi."));
    } else {
        QDir::setCurrent(ProgramKlasoru());
        // A file called OTEL.db is stored as DB\OTEL.db, relative to the program folder.
        DBIniYaz(ProgramAdi, QStringLiteral("Veri Tabanı Dosyası"), QStringLiteral("DB\\") + name);
        SQLServerModu = false;
    }
    // The order matters: the settings are written above, values kept from the former database are
    // cleared, the connection details are read again, and only then is the main connection opened.
    ParamHafizasiniTemizle();
    SirketBaglantiCumlesi.clear();
    SeciliVeritabaniAdi.clear();
    BaglantiBilgileriniOku();
    FSDM->DB->Open();
    YetkiKontroluAktif = true;
    OturumBilgisiniGoster();
    done(mrOk);
    // done does not end the method: the dialog is closed first, and then the user is checked
    // against the database just opened.
    recheckUser();
}

void TFDYSec::YSKurClick()
{
    // Reads the list afresh, both to prove that the server can be reached with these details and
    // to have names to compare the new one with.
    RServerClick();
    if (!m_listOpen)
        return;
    requireStorablePassword();
    const QString name = EDBName->text();
    if (name.isEmpty()) {
        EDBName->setFocus();
        HataVer(QStringLiteral("Please Enter New Database Name"));
    }
    // Case is ignored, so "otel" is refused when OTEL is listed.
    for (int i = 0; i < dbg->count(); ++i)
        if (dbg->item(i)->text().compare(name, Qt::CaseInsensitive) == 0) {
            EDBName->clear();
            EDBName->setFocus();
            HataVer(QStringLiteral("Please Enter A Different Database Name"));
        }
    const int page = PC->currentIndex();
    DBIniYaz(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QString::number(page));
    SQLServerModu = page == 1;
    SeciliVeritabaniAdi.clear();
    writeServerParams();
    SQLServerModu = true;
    ParamHafizasiniTemizle();
    PB->setValue(PB->value() + 1);

    SeciliVeritabaniAdi = name;
    FSDM->DMDatabaseYarat(name, QStringLiteral("null"), QString::number(ProgramTuru));

    FSDM->DB->Open();
    DilTablolariniHazirla();
    YetkiKontroluAktif = true;
    OturumBilgisiniGoster();
    done(mrOk);
    FSDM->DatabaseGenelBakimYapilmali = true;
    recheckUser();
}

// A user who passes in the new database goes on without being asked; otherwise the login dialog
// opens, as the code or password of the old database may not hold there.
void TFDYSec::recheckUser()
{
    // Nobody has logged in yet when the dialog opens while the program starts: the
    // program's own login follows.
    if (FSDM->User.isEmpty() || KullaniciyiYenidenDenetle())
        return;
    QPointer<TFLogin2> login;
    FormAc(login, 0, {}, true, this);
}

void VeritabaniSecimDiyalogunuKur()
{
    VeritabaniSecimDiyaloguAyarla([] {
        // The main connection is not up yet: the rights table cannot be read, and the data
        // module switches the rights test on once it has started.
        const bool rights = YetkiKontroluAktif;
        // The former value is kept in rights and put back on both ways out, over the true that
        // BtnPostClick and YSKurClick set when they succeed.
        YetkiKontroluAktif = false;
        QPointer<TFDYSec> form;
        try {
            FormAc(form, 0, {}, true, nullptr);
        } catch (...) {
            // An exception passes on to the caller, but not with the rights test left off.
            YetkiKontroluAktif = rights;
            throw;
        }
        YetkiKontroluAktif = rights;
    });
}
