/*
 * Runs the login dialog from building its controls to handing a signed-in user to the rest of the
 * program. Showing it first brings the USER table up to date, then clears the global session
 * values on FSDM. The OK button drives the check: an optional web-service login, the user's row,
 * the password, then language, group level and branch, each step filling globals that later ones
 * read. Errors leave by exception, so a refused login keeps the dialog open. The flag
 * m_girisYapildi links the two ends: closing without it set ends the program.
 */
#include "login/TFLogin.h"

#include "db/DataSet.h"
#include "db/DbError.h"
#include "db/TCorvanaDB.h"
#include "formml/ModalCalistir.h"
#include "lang/LangDict.h"
#include "login/LoginRules.h"
#include "login/TFSifreD.h"
#include "messages/MessageSink.h"
#include "opener/FormAc.h"
#include "opener/FormSekmeleri.h"
#include "sdm/AccessRecord.h"
#include "sdm/BranchFilters.h"
#include "sdm/FileLogs.h"
#include "sdm/FormYetkileri.h"
#include "sdm/Globals.h"
#include "sdm/LanguageTables.h"
#include "sdm/Messages.h"
#include "sdm/QueryHelpers.h"
#include "sdm/QueryRunners.h"
#include "sdm/SchemaHelpers.h"
#include "sdm/SessionValues.h"
#include "sdm/Settings.h"
#include "sdm/StartupValues.h"
#include "sdm/SystemLanguage.h"
#include "sdm/TFSDM.h"
#include "sdm/Termination.h"
#include "sdm/Utilities.h"
#include "sdm/WebServisGiris.h"
#include "text/Sifre.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>
#include <QTime>
#include <QTimer>

namespace {

// Settings are stored as text and only the exact text "1" means on; an empty value, "0" or "true"
// all count as off.
bool isOne(const QString &v)
{
    return v == QLatin1String("1");
}

// Gives null when there is no main form yet or it has no timer of that name, so callers test the
// result before use.
QTimer *idleTimer()
{
    QWidget *main = AnaForm();
    return main ? main->findChild<QTimer *>(QStringLiteral("TimerIdle")) : nullptr;
}

// Reads a column that an older database may lack: a missing column gives an empty string instead
// of an error.
QString field(DataSet &ds, const QString &name)
{
    const Field f = ds.FindField(name);
    return f.isValid() ? f.AsString() : QString();
}

} // namespace

// Builds the controls without captions, because FormCreate sets the texts once the system language
// is known. All widgets have the dialog as parent and are deleted with it, which is why the
// destructor has nothing to do.
TFLogin::TFLogin(QWidget *parent) : TFormML(parent)
{
    setObjectName(QStringLiteral("FLogin"));
    // CustomizeWindowHint with only the title hint leaves a title bar without a close button, so
    // the user leaves through the two buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    lblKodu = new QLabel(this);
    lblKodu->setObjectName(QStringLiteral("lblKodu"));
    lblPwd = new QLabel(this);
    lblPwd->setObjectName(QStringLiteral("lblPwd"));
    lblDil = new QLabel(this);
    lblDil->setObjectName(QStringLiteral("lblDil"));
    EUserKodu = new QLineEdit(this);
    EUserKodu->setObjectName(QStringLiteral("EUserKodu"));
    ESifre = new QLineEdit(this);
    ESifre->setObjectName(QStringLiteral("ESifre"));
    ESifre->setEchoMode(QLineEdit::Password);
    DBLLang = new QComboBox(this);
    DBLLang->setObjectName(QStringLiteral("DBLLang"));
    BtnOk = new QPushButton(this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setDefault(true);
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    IptalDugmesi = btnCancel;

    Izgara = new QGridLayout;
    Izgara->addWidget(lblKodu, 0, 0);
    Izgara->addWidget(EUserKodu, 0, 1);
    Izgara->addWidget(lblPwd, 1, 0);
    Izgara->addWidget(ESifre, 1, 1);
    Izgara->addWidget(lblDil, 2, 0);
    Izgara->addWidget(DBLLang, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(btnCancel);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(Izgara);
    outer->addLayout(buttons);
    resize(320, 170);

    // textEdited fires for typing but not for setText, so the code that FormShow puts in the box
    // is not converted here. The lambda reads m_buyukHarf at each edit, so switching the
    // web-service login on later takes effect without reconnecting.
    for (QLineEdit *edit : {EUserKodu, ESifre})
        connect(edit, &QLineEdit::textEdited, this, [this, edit] {
            if (m_buyukHarf)
                BuyukHarfeCevir(edit);
        });
    EUserKodu->installEventFilter(this);
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(DBLLang, &QComboBox::currentIndexChanged, this, [this] { DBLLangPropertiesChange(); });
}

TFLogin::~TFLogin() = default;

// Prepares what must exist before the dialog is shown: columns of USER, an ended previous session,
// captions, and the web-service mode with the letter case that depends on it.
void TFLogin::FormCreate()
{
    TFormML::FormCreate();
    AlanYoksaEkle(QStringLiteral("USER"), QStringLiteral("DEPARTID"), QStringLiteral("INT"));
    AlanYoksaEkle(QStringLiteral("USER"), QStringLiteral("MUHONAY"), QStringLiteral("INT"));
    AlanYoksaEkle(QStringLiteral("USER"), QStringLiteral("USERGRUPID"), QStringLiteral("INT"));
    AlanYoksaEkle(QStringLiteral("USER"), QStringLiteral("COKLUCALISMA"), QStringLiteral("TINYINT"));
    // Runs once per database: the setting turns to "1" after the update. The column itself must
    // already have been added above, or the UPDATE would name an unknown column.
    if (ParamGetir(QStringLiteral("Guncelleme"), QStringLiteral("User Tablosu CokluCalisma"), QStringLiteral("0")) ==
        QLatin1String("0")) {
        QCalistir(QStringLiteral("UPDATE [USER] SET COKLUCALISMA=1 WHERE COKLUCALISMA IS NULL"));
        ParamYaz(QStringLiteral("Guncelleme"), QStringLiteral("User Tablosu CokluCalisma"), QStringLiteral("1"));
    }
    // WebServisGirisAktif still holds the value of the previous login here, as it is read again
    // further down. The logout has to come before User is cleared, since it needs that code.
    if (WebServisGirisAktif && !FSDM->User.isEmpty())
        WebServisCikis(FSDM->User);
    FSDM->User.clear();
    FSDM->UserG.clear();

    const bool turkish = SistemDiliTurkceMi();
    lblKodu->setText(turkish ? QStringLiteral("Kodu") : QStringLiteral("User"));
    lblPwd->setText(turkish ? QStringLiteral("Şifre") : QStringLiteral("Password"));
    lblDil->setText(turkish ? QStringLiteral("Dil") : QStringLiteral("Lang"));
    BtnOk->setText(turkish ? QStringLiteral("&Tamam") : QStringLiteral("&Ok"));
    btnCancel->setText(turkish ? QStringLiteral("&Vazgeç") : QStringLiteral("&Cancel"));

    WebServisGirisAktif = isOne(
        ParamGetir(QStringLiteral("Login"), QStringLiteral("Sisteme Giris Web Servis Kullan Aktif"), QStringLiteral("0")));
    UserKoduSifreCharCaseAyarla();
}

// Upper case is forced only without the web service; with it, code and password go to the service
// exactly as typed. Text already in the boxes is converted too, because the textEdited handler
// sees only later typing.
void TFLogin::UserKoduSifreCharCaseAyarla()
{
    m_buyukHarf = !WebServisGirisAktif;
    if (m_buyukHarf)
        for (QLineEdit *edit : {EUserKodu, ESifre})
            BuyukHarfeCevir(edit);
}

// Resets everything that belongs to the previous user, so a second login in the same run starts
// like the first.
void TFLogin::FormShow()
{
    setWindowTitle(QApplication::applicationDisplayName() + QLatin1Char(' ') + VersiyonMetni + QStringLiteral(" Login"));
    // The idle timer can bring this dialog up, so it rests while the dialog is open; FormClose
    // starts it again if the setting asks for it.
    if (QTimer *timer = idleTimer())
        timer->stop();
    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The order matters: the upgrade adds USERID, and the encoding step below addresses rows by
    // USERID.
    userTableUpToDate();
    encodeStoredPasswords();
    OturumBilgisiniGoster();

    // The last user of this run comes first. Only when there is none, as after a program start, is
    // the code read that afterLogin stored under the Windows user name.
    EUserKodu->setText(SonKullaniciKodu);
    ESifre->clear();
    if (EUserKodu->text().isEmpty())
        EUserKodu->setText(
            ParamGetir(QStringLiteral("Login"), WindowsKullaniciAdi + QStringLiteral(" Son Kullanici"), QString()));

    ErisimKaydet(QStringLiteral("P"));
    EUserKodu->setFocus();
    KullaniciSeviyesi = 0;
    FSDM->User.clear();
    FSDM->UserG.clear();
    FSDM->UserName.clear();
    m_girisYapildi = false;

    // The language list is offered on a server only. Otherwise the box stays empty, so
    // applyLanguage finds no choice and falls back to "tr" unless the default program language is
    // EN.
    if (SQLServerModu) {
        try {
            tlangCodeAc();
        } catch (const EDatabaseError &) {
            // A failed read is taken as a missing language table: the tables are prepared and the
            // read is tried once more. A second failure goes on to the caller.
            DilTablolariniHazirla();
            tlangCodeAc();
        }
    } else {
        lblDil->hide();
        DBLLang->hide();
    }
    TFormML::FormShow();
}

// Shows LANGNAME and keeps LANGCODE as the item data, which is what the other methods read through
// currentData.
void TFLogin::tlangCodeAc()
{
    QSqlQuery q = FSDM->DBSetup->Execute(QStringLiteral("SELECT LANGCODE, LANGNAME FROM LANGCODE"));
    // Without the blocker, filling the list would run DBLLangPropertiesChange and alter DilKodu
    // before anyone has chosen a language.
    const QSignalBlocker block(DBLLang);
    DBLLang->clear();
    while (q.next())
        DBLLang->addItem(q.value(1).toString(), q.value(0).toString());
    // A combo box selects its first item by itself when it is filled; -1 undoes that, so "nothing
    // chosen" stays distinguishable.
    DBLLang->setCurrentIndex(-1);
}

// One-time upgrade of USER, guarded by a setting. The setting is written at the end whether or not
// single statements succeeded, so a column that already exists does not make the upgrade run at
// each show.
void TFLogin::userTableUpToDate()
{
    if (ParamGetir(QStringLiteral("Guncelleme"), QStringLiteral("User Tablosu 6Guncellendi"), QStringLiteral("0")) !=
        QLatin1String("0"))
        return;
    // The two databases spell an automatic number differently: IDENTITY on the server, COUNTER in
    // the file database.
    if (SQLServerModu) {
        QSessizCalistir(QStringLiteral("ALTER TABLE [USER] ADD USERID int NOT NULL IDENTITY (1, 1)"));
        QSessizCalistir(QStringLiteral("ALTER TABLE [USER] ADD KPZ tinyint"));
    } else {
        QSessizCalistir(QStringLiteral("ALTER TABLE [USER] ADD COLUMN MUHONAY INT "));
        QSessizCalistir(QStringLiteral("ALTER TABLE [USER] ADD COLUMN USERID COUNTER "));
        QSessizCalistir(QStringLiteral("ALTER TABLE [USER] ADD COLUMN KPZ SMALLINT "));
    }
    try {
        EksikAlanlariEkle(*FSDM->tUser);
        FSDM->tUser->Close();
    } catch (const EDatabaseError &) {
        // Every statement of this upgrade leaves its own error behind.
    }
    // Rows that predate a column hold NULL in it; they are given 1, while rows with a value of
    // their own keep it.
    for (const char *sql : {"UPDATE [USER] SET KPZ=1 WHERE KPZ IS NULL ", "UPDATE [USER] SET ONBURO=1 WHERE ONBURO IS NULL ",
                            "UPDATE [USER] SET PERSONEL=1 WHERE PERSONEL IS NULL ",
                            "UPDATE [USER] SET MUHASEBE=1 WHERE MUHASEBE IS NULL ",
                            "ALTER TABLE [USER] ADD ESIFRESI NVARCHAR(50)"})
        QSessizCalistir(QString::fromLatin1(sql));
    ParamYaz(QStringLiteral("Guncelleme"), QStringLiteral("User Tablosu 6Guncellendi"), QStringLiteral("1"));
}

// Converts plain stored passwords to the encoded form, once. A missing setting reads as "1" and
// means nothing to do; only an explicit "0" starts the conversion.
void TFLogin::encodeStoredPasswords()
{
    if (!KullaniciSifreleriSifreli ||
        ParamGetir(QStringLiteral("Sistem"), QStringLiteral("User Sifreler Guncellendi"), QStringLiteral("1")) !=
            QLatin1String("0"))
        return;
    auto rows = SQLAc(QStringLiteral("SELECT USERID,KODU,SIFRESI,SIFRESIFRELI FROM [USER] WHERE ISNULL(SIFRESI,'')<>'' AND "
                                     "ISNULL(SIFRESIFRELI,0)=0"));
    QStringList unstorable;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const QString password = rows->FieldByName(QStringLiteral("SIFRESI")).AsString();
        // A password the stored form cannot hold stays as it is rather than losing characters.
        if (!unstorablePasswordCharacters(password).isEmpty()) {
            unstorable << rows->FieldByName(QStringLiteral("KODU")).AsString();
            continue;
        }
        // Password and flag change in one statement. If the run breaks off, the setting is still
        // "0", and the next run skips flagged rows instead of encoding them a second time.
        FSDM->DB->Execute(QStringLiteral("UPDATE [USER] SET SIFRESI=?, SIFRESIFRELI=1 WHERE USERID=?"),
                          {Sifrele(password), rows->FieldByName(QStringLiteral("USERID")).Value()});
    }
    // Written even when some passwords were left out, so those users are reported once and keep
    // their plain value until they are given a new password.
    ParamYaz(QStringLiteral("Sistem"), QStringLiteral("User Sifreler Guncellendi"), QStringLiteral("1"));
    if (!unstorable.isEmpty())
        MesajVer(QStringLiteral("Şu kullanıcıların şifresi saklanamayan karakter içerdiği için şifrelenmedi; şifrelerini "
                                "yeniden veriniz: ") +
                 unstorable.join(QStringLiteral(", ")));
}

// Watches only the user code box, turning its focus changes into EUserKoduEnter and EUserKoduExit.
bool TFLogin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EUserKodu) {
        if (event->type() == QEvent::FocusIn)
            EUserKoduEnter();
        else if (event->type() == QEvent::FocusOut)
            EUserKoduExit();
        else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                ESifre->setFocus();
                // The key must stop here. Passed on, it would reach keyPressEvent with the focus
                // already on ESifre, and Enter would move one control too far.
                return true;
            }
        }
    }
    return TFormML::eventFilter(watched, event);
}

// Going back to the code box may mean another user, so a web-service session already opened is
// ended first.
void TFLogin::EUserKoduEnter()
{
    if (WebServisGirisAktif && WebServisGirisYapildi)
        webServistenCik();
}

// Logs out the code in the box and also the signed-in user when that is someone else: with VELI in
// the box and ALI in FSDM->User, both are logged out; with the same code in both, it happens once.
void TFLogin::webServistenCik()
{
    const QString code = EUserKodu->text();
    WebServisCikis(code);
    if (!FSDM->User.isEmpty() && FSDM->User != code)
        WebServisCikis(FSDM->User);
}

// Preselects the language stored for the typed user, so that messages and the interface follow it
// before the password is checked.
void TFLogin::EUserKoduExit()
{
    const QString language =
        SQLLookup(QStringLiteral("SELECT DIL FROM [USER] WHERE KODU=N") + TirnakEkle(EUserKodu->text()));
    // The match ignores case, so a stored "tr" finds "TR". No match gives -1 and clears the
    // choice. A changed index runs DBLLangPropertiesChange.
    DBLLang->setCurrentIndex(DBLLang->findData(language, Qt::UserRole, Qt::MatchFixedString));
    // Typed as the user code, the maintenance word switches the web-service login on.
    if (EUserKodu->text().toUpper() == QLatin1String(WebGirisAcKelimesi)) {
        WebServisGirisAktif = true;
        EUserKodu->clear();
        ESifre->clear();
        UserKoduSifreCharCaseAyarla();
        EUserKodu->setFocus();
        return;
    }
    if (!EUserKodu->text().isEmpty())
        ESifre->setFocus();
}

// Keeps DilKodu and YabanciArayuz in step with the box while the dialog is open. A cleared choice
// leaves the earlier DilKodu as it is; applyLanguage settles the final value at login.
void TFLogin::DBLLangPropertiesChange()
{
    const QString code = DBLLang->currentData().toString();
    if (!code.isEmpty())
        DilKodu = code;
    if (DilKodu.isEmpty() || DilKodu.compare(QLatin1String("TURKISH"), Qt::CaseInsensitive) == 0)
        DilKodu = QStringLiteral("tr");
    YabanciArayuz = DilKodu.compare(QLatin1String("tr"), Qt::CaseInsensitive) != 0;
}

// Makes Enter work like Tab in the fields. It returns before the base class sees the key, so Enter
// in a field does not press the default button.
void TFLogin::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F4 && (event->modifiers() & Qt::AltModifier))
        return;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QWidget *focus = focusWidget();
        if (auto *button = qobject_cast<QPushButton *>(focus)) {
            button->click();
            return;
        }
        auto *combo = qobject_cast<QComboBox *>(focus);
        // While the list of the combo box is open, Enter belongs to it and goes on to the base
        // class; with the list closed it moves to the next control.
        if (!(combo && combo->view() && combo->view()->isVisible())) {
            focusNextChild();
            return;
        }
    }
    TFormML::keyPressEvent(event);
}

// Returns whether the service let the user in. This does not replace the local check: BtnOkClick
// still compares the typed password with the user's row, which is why a user unknown here is first
// added to USER.
bool TFLogin::WebServisGirisiYap()
{
    const QString code = EUserKodu->text();
    const QString password = ESifre->text();
    if (WebServisGirisYapildi)
        webServistenCik();
    // A user with a local row needs only the service's answer. Without a row the code goes on to
    // create one after the service has agreed.
    if (SQLLookupInt(QStringLiteral("select Count( * )\r\n  from [USER]\r\n where KODU = ") + TirnakEkle(code)) != 0)
        return WebServisGiris(code, password);
    if (!WebServisGiris(code, password))
        HataVer(code + QStringLiteral(" Kodlu Kullanıcıya WEB Servisden Programa Giriş İzni Alınamadı!"));
    // Checked before the insert, because the same password must later come back unchanged from
    // SIFRESI for the comparison in BtnOkClick. YGRUBU is written as 0, which the user query there
    // requires.
    SaklanabilirSifreDenetle(password);
    try {
        // The password is bound, never written into the statement that traces and logs show.
        FSDM->DB->Execute(
            QStringLiteral("INSERT INTO [USER] (KODU,SIFRESI,ADI,DIL,GRUBU,YETKISI,SUBEID,ONBURO,KPZ,PERSONEL,YGRUBU,"
                           "MUHONAY) VALUES (?,?,?,'TR','GENEL',0,1,1,1,1,0,0)"),
            {code, SaklanacakSifre(password), code});
    } catch (const EDatabaseError &) {
        // A failed insert counts as a failed login: BtnOkClick then clears both boxes and shows
        // its message.
        return false;
    }
    return true;
}

// Called when USER has no rows. It adds GENEL as a group (YGRUBU 1) and S as a user of that group
// (YGRUBU 0). BtnOkClick looks only for rows with YGRUBU 0 or NULL, so S can sign in and GENEL
// cannot.
void TFLogin::addFirstUsers()
{
    const bool turkish = SistemDiliTurkceMi();
    const QString language = turkish ? QStringLiteral("TR") : QStringLiteral("EN");
    if (SQLLookupInt(QStringLiteral("SELECT COUNT(*) FROM [USER] WHERE KODU='GENEL'")) == 0)
        FSDM->DB->Execute(QStringLiteral(
            "INSERT INTO [USER] (KODU,ADI,YETKISI,YGRUBU,SUBEID,ONBURO,STOK,SANTRAL,POS,MUHASEBE,KPZ,PERSONEL,RAPORLAR,"
            "SATINALMA,MERVOL,TAVIRA) VALUES ('GENEL','GENEL',7,1,1,1,1,1,1,1,1,1,1,1,1,1)"));
    if (SQLLookupInt(QStringLiteral("SELECT COUNT(*) FROM [USER] WHERE KODU='S'")) == 0)
        FSDM->DB->Execute(QStringLiteral("INSERT INTO [USER] (KODU,ADI,DIL,GRUBU,YETKISI,SUBEID,ONBURO,KPZ,PERSONEL,YGRUBU,"
                                         "MUHONAY) VALUES ('S','Supervisor',") +
                          TirnakEkle(language) + QStringLiteral(",'GENEL',7,1,1,1,1,0,7)"));
    // An information message returns, unlike an error, so the login goes on with the code already
    // typed; anything but S then ends as a wrong user code.
    girisMesaji(MesajTuru::Bilgi, QStringLiteral("İlk Kullanıcı Kodu S Olarak Eklenmiştir !"),
                QStringLiteral("As the first User Code \"S\" Added!"));
    DilKodu = language;
}

// Fixes the language of the session from the box and loads the dictionary for it. DilKodu must be
// final before SozluguYukle and before afterLogin translates the forms.
void TFLogin::applyLanguage()
{
    DilKodu = DBLLang->currentData().toString();
    if (DilKodu.isEmpty())
        DilKodu = QStringLiteral("tr");
    // Both spellings of Turkish become lower-case "tr", because the test for a foreign interface
    // below is case-sensitive and would take "TR" as foreign.
    if (DilKodu.compare(QLatin1String("TURKISH"), Qt::CaseInsensitive) == 0 ||
        DilKodu.compare(QLatin1String("TR"), Qt::CaseInsensitive) == 0)
        DilKodu = QStringLiteral("tr");
    // Cuts longer codes to two letters, for example "ENGLISH" to "EN".
    DilKodu = DilKodu.left(2);
    YabanciArayuz = DilKodu != QLatin1String("tr");
    // A default program language of EN overrides the user's own choice, Turkish included.
    if (ParamGetir(QStringLiteral("Sistem"), QStringLiteral("Varsayilan Program Dili"), QStringLiteral("TR")) ==
        QLatin1String("EN")) {
        YabanciArayuz = true;
        DilKodu = QStringLiteral("EN");
    }
    FSDM->DB->eUserLang = DilKodu;
    SozluguYukle();

    // Turkish uses the plain folder names, other languages a suffix: "EN" gives RPR_en, FR3_en and
    // FRF_en.
    const QString suffix = YabanciArayuz ? QLatin1Char('_') + DilKodu.toLower() : QString();
    RaporKlasoruAdi = QStringLiteral("RPR") + suffix;
    FR3KlasoruAdi = QStringLiteral("FR3") + suffix;
    FRFKlasoruAdi = QStringLiteral("FRF") + suffix;
    for (const QString &folder : {RaporKlasoruAdi, FR3KlasoruAdi, FRFKlasoruAdi})
        AltKlasorGetir(folder);
}

// Sets the branch globals and the SQL condition SubeKosulu from the user's row. Everything is
// reset first, so a user without a branch does not inherit that of the previous login. FSDM->User
// must already be set, as the UPDATE below uses it.
void TFLogin::setBranch(DataSet &user)
{
    KullaniciSubeKodlari = field(user, QStringLiteral("SKODU"));
    FSDM->DB->eSUBEID.clear();
    SubeKosulu = QStringLiteral("1=1");
    KullaniciSubeID.clear();
    KullaniciSubeKodu.clear();
    if (TabloVarmi(QStringLiteral("SUBELER"))) {
        bool ok = false;
        const qlonglong subeId = field(user, QStringLiteral("SUBEID")).toLongLong(&ok);
        // The leading 0 keeps the statement valid without a number: branch 5 gives SUBEID=05,
        // which equals 5, and an empty or non-numeric value gives SUBEID=0.
        auto branch = SQLAc(QStringLiteral("SELECT * FROM SUBELER WHERE  SUBEID=0") +
                            (ok ? QString::number(subeId) : QString()));
        if (!branch->IsEmpty()) {
            KullaniciSubeID = branch->FieldByName(QStringLiteral("SUBEID")).AsString();
            FSDM->DB->eSUBEID = KullaniciSubeID;
            KullaniciSubeKodu = branch->FieldByName(QStringLiteral("SUBEKODU")).AsString();
        } else if (!field(user, QStringLiteral("SUBEID")).isEmpty()) {
            // The user points to a branch that does not exist, so the reference is removed from
            // the row.
            FSDM->DB->Execute(QStringLiteral("UPDATE [USER] SET SUBEID=NULL WHERE KODU=?"), {FSDM->User});
        }
    }
    if (ProgramTuru == ProgramTuruKpz) {
        if (KullaniciSubeID.isEmpty() && SQLLookupInt(QStringLiteral("SELECT COUNT(*) FROM SUBELER")) > 1)
            MesajVer(QStringLiteral("Kullanıcının Varsayılan Şubesi Tanımlı Değil\rLütfen Kullanıcı Tanımlarından "
                                    "Kullanıcıya Varsayılan Şube Tanımı Yapınız"));
        // Rows without a branch stay visible to all: for branch 3 the condition reads (SUBEID=03
        // OR SUBEID IS NULL OR SUBEID=0). A user without a branch is not limited.
        SubeKosulu = KullaniciSubeID.isEmpty()
                         ? QStringLiteral(" (1=1) ")
                         : QStringLiteral(" (SUBEID=0") + KullaniciSubeID + QStringLiteral(" OR SUBEID IS NULL OR SUBEID=0) ");
        if (!KullaniciSubeKodlari.isEmpty())
            FSDM->tSube->setCommandText(QStringLiteral("SELECT  * FROM [SUBELER] WITH(NOLOCK) WHERE ") +
                                        SubeFiltresi(KullaniciSubeKodlari));
        // The data set is closed and opened so that it uses the new statement; a failure goes to
        // the status bar and does not stop the login.
        try {
            FSDM->tSube->Close();
            FSDM->tSube->Open();
        } catch (const EDatabaseError &e) {
            DurumCubuguYaz(e.message(), 0);
        }
        FSDM->DBEnt->Close();
        FSDM->DBEnt->setConnectionString({});
    }
}

// Checks the login from the cheapest test to the last, and changes the session globals only after
// the password has matched. KullaniciSeviyesi starts at 0, so an attempt that stops halfway leaves
// no level from an earlier user.
void TFLogin::BtnOkClick()
{
    KullaniciSeviyesi = 0;
    if (WebServisGirisAktif && !WebServisGirisiYap()) {
        EUserKodu->clear();
        ESifre->clear();
        EUserKodu->setFocus();
        HataVer(MetniCevir(QStringLiteral("Kullanıcı WEB Servis Login olamadı")));
    }
    if (EUserKodu->text().isEmpty()) {
        EUserKodu->setFocus();
        HataVer(MetniCevir(QStringLiteral("Kullanıcı Kodunu Giriniz")));
    }
    // Added before the user row is read, so that SELECT * already returns these columns.
    AlanYoksaEkle(QStringLiteral("USER"), QStringLiteral("MASRAFMERKEZLERI"), QStringLiteral("NVARCHAR(500)"));
    AlanYoksaEkle(QStringLiteral("USER"), QStringLiteral("OZELKODLAR"), QStringLiteral("NVARCHAR(500)"));
    if (SQLLookupInt(QStringLiteral("SELECT COUNT(*) FROM [USER]")) == 0)
        addFirstUsers();

    // Ownership leaves m_user while DataSetAc works with the raw pointer, and reset takes back
    // whatever the pointer holds afterwards.
    DataSet *user = m_user.release();
    const bool found = DataSetAc(user,
                                 QStringLiteral("SELECT * FROM [USER] WHERE ((YGRUBU IS NULL) OR (YGRUBU=0)) AND KODU=N") +
                                     TirnakEkle(EUserKodu->text()));
    m_user.reset(user);
    // girisMesaji throws for an error, so the code below runs only with a row found.
    if (!found) {
        EUserKodu->setFocus();
        girisMesaji(MesajTuru::Hata, QStringLiteral("Kullanıcı Kodu Hatalı !"), QStringLiteral("Wrong User Code !"));
    }
    DataSet &row = *m_user;
    const Field pasif = row.FindField(QStringLiteral("PASIF"));
    if (pasif.isValid() && pasif.AsBoolean())
        HataVer(QStringLiteral("Kullanıcının Sisteme Girişi Kapatılmış"));

    // SIFRESI may hold the stored form of the password, so the typed text is compared with what
    // BeklenenSifre makes of it, not with the column itself.
    const QString expected = BeklenenSifre(field(row, QStringLiteral("SIFRESI")));
    if (ESifre->text() != expected) {
        ESifre->setFocus();
        ESifre->selectAll();
        // A message appears only if something was typed and a password is expected. With an empty
        // box the focus just goes to the password field, and the login stops silently.
        if (!ESifre->text().isEmpty() && !expected.isEmpty())
            girisMesaji(MesajTuru::Hata, QStringLiteral("Kullanıcı Şifresi Hatalı !"),
                        QStringLiteral("Wrong User Password !"));
        throw SilentAbort();
    }

    applyLanguage();

    FSDM->User = field(row, QStringLiteral("KODU"));
    if (row.FindField(QStringLiteral("USERID")).isValid())
        FSDM->UserID = field(row, QStringLiteral("USERID"));
    SonKullaniciKodu = FSDM->User;
    KullaniciKlasoruHazirla();
    LogKullanicisiniAyarla();
    // Rights come from the group's row. A user without a group is their own group, so the query
    // below then reads the user's own row; user S, for example, is judged by the row GENEL.
    FSDM->UserG = field(row, QStringLiteral("GRUBU"));
    if (FSDM->UserG.isEmpty())
        FSDM->UserG = FSDM->User;
    FSDM->UserSifre = field(row, QStringLiteral("SIFRESI"));

    auto group = SQLAc(QStringLiteral("SELECT * FROM [USER] WHERE KODU=N") + TirnakEkle(FSDM->UserG));
    ModulGirisYetkisiniDenetle(*group);
    KullaniciSeviyesi = KullaniciSeviyesiniBul(*group);

    setBranch(row);

    FSDM->UserName = field(row, QStringLiteral("ADI"));
    FSDM->UserID = field(row, QStringLiteral("USERID"));
    FSDM->UserMuhOnay = row.FindField(QStringLiteral("MUHONAY")).isValid() ? row.FieldByName(QStringLiteral("MUHONAY")).AsInteger() : 0;
    // An empty or non-numeric USERID becomes 0.
    AktifKullaniciID = FSDM->UserID.toInt();
    if (!FSDM->User.isEmpty())
        PCParamYaz(QStringLiteral("Login"), QStringLiteral("Son Kullanici"), FSDM->User);
    // Must be set before afterLogin closes the dialog, since FormClose ends the program while it
    // is false.
    m_girisYapildi = true;
    afterLogin();
}

// Finishes an accepted login: notices, labels on the main form, closing the dialog, then
// translation and settings for the new user. It relies on the language and user globals that
// BtnOkClick has filled.
void TFLogin::afterLogin()
{
    if (isOne(ParamGetir(QStringLiteral("Mesaj"), QStringLiteral("Login Yaptığında Mesajları Kontrol Et"),
                         QStringLiteral("0")))) {
        const int unread = SQLLookupInt(QStringLiteral("SELECT COUNT(*) FROM MESAJ WHERE ALAN=N") +
                                        TirnakEkle(FSDM->User) + QStringLiteral(" AND OKUNDU = 0 "));
        IpucuGoster(-1, -1, QStringLiteral("Mesaj Sistemi"),
                    QString::number(unread) + QLatin1Char(' ') + MetniCevir(QStringLiteral("Adet Okunmamış Mesajınız Var")),
                    {}, 10, 200);
    }
    ErisimKaydet(QStringLiteral("A"));
    OturumBilgisiniGoster();
    if (QWidget *main = AnaForm()) {
        if (auto *user = main->findChild<QLabel *>(QStringLiteral("LBLGirisKullanici")))
            user->setText(QStringLiteral("Kullanıcı : ") + FSDM->User);
        if (auto *time = main->findChild<QLabel *>(QStringLiteral("LBLLoginSaati")))
            time->setText(QStringLiteral("Login Saati : ") + QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    }
    // Copied before the dialog closes, for the comparison with the temporary password further
    // down.
    const QString typed = ESifre->text();
    // done only sets the result and hides the dialog; the statements after it still run. Under the
    // other object name the form stays open.
    if (objectName() != QLatin1String("FKPZELPOS1"))
        done(mrOk);

    // A user who signed in with the temporary password gets the password form at once, as a modal
    // form, before the interface is translated.
    if (!typed.isEmpty() && typed == GeciciSifre()) {
        MesajVer(QStringLiteral("Geçiçi olarak verilmiş şifreyi değiştirmek zorundasınız."));
        FSDM->isSifreDegissin = true;
        QPointer<TFSifreD> form;
        ModalFormAc(form);
    }

    if (QWidget *main = KabukFormu())
        FormuCevir(main);
    FormuCevir(FSDM);
    // The platform texts of the controls are Turkish while the interface is.
    FSDM->cxLocalizer1.Active = !YabanciArayuz;
    FSDM->cxLocalizer1.Locale = 1055;
    YetkiHafizasiniTemizle();
    // FormShow reads this value back as the proposed user code after the next program start.
    ParamYaz(QStringLiteral("Login"), WindowsKullaniciAdi + QStringLiteral(" Son Kullanici"), FSDM->User);
    SemsiTakvimAktif =
        isOne(ParamGetir(QStringLiteral("Sistem"), QStringLiteral("Semsi Takvim Aktif"), QStringLiteral("0")));
}

// Decides the language of the dialog's own messages: the choice in the box, or the system language
// while nothing is chosen.
bool TFLogin::girisTurkce() const
{
    const QString chosen = DBLLang->currentData().toString();
    if (chosen.isEmpty())
        return SistemDiliTurkceMi();
    return chosen.compare(QLatin1String("TR"), Qt::CaseInsensitive) == 0 ||
           chosen.compare(QLatin1String("TURKISH"), Qt::CaseInsensitive) == 0;
}

// Shows one of two ready texts instead of using the dictionary, which is loaded for the user's
// language only after the password check.
OnayCevabi TFLogin::girisMesaji(MesajTuru tur, const QString &turkce, const QString &ingilizce)
{
    const bool turkish = girisTurkce();
    Mesaj m;
    m.tur = tur;
    m.metin = turkish ? turkce : ingilizce;
    m.orijinal = turkce;
    m.yabanci = !turkish;
    const OnayCevabi answer = messageSink().show(m);
    // An error does not return to the caller, so lines after such a call need no return of their
    // own; other kinds give back the user's answer.
    if (tur == MesajTuru::Hata)
        throw SilentAbort();
    return answer;
}

// Asks before ending the program, except for program kind 4, where the dialog closes without a
// question. Any answer but yes leaves the dialog open.
void TFLogin::btnCancelClick()
{
    KullaniciSeviyesi = 0;
    if (ProgramTuru == 4) {
        done(mrCancel);
        return;
    }
    if (girisMesaji(MesajTuru::Onay, QStringLiteral("Program Kapanacaktır ; Emin misiniz ?"),
                    QStringLiteral("The program will close; are you sure?")) != OnayCevabi::Evet)
        return;
    // The service logout needs the code still in the box and comes before the program is told to
    // end.
    if (WebServisGirisAktif)
        webServistenCik();
    ProgramiSonlandir();
    done(mrCancel);
}

// Without a completed login there is no user to work with, so closing ends the program. After a
// login it only releases the user row and lets the idle timer run again.
void TFLogin::FormClose(TCloseAction &action)
{
    if (!m_girisYapildi)
        ProgramiSonlandir();
    m_user.reset();
    // FormShow stopped the timer; it starts again only when the setting for returning to the login
    // after idle time is "1".
    if (QTimer *timer = idleTimer())
        if (isOne(ParamGetir(QStringLiteral("Login"), QStringLiteral("Uzun Sure Kullanilmadiginda LOGIN ekrani gelsin"),
                             QStringLiteral("0"))))
            timer->start();
    TFormML::FormClose(action);
}
