/*
 * Builds a two-page SMS form and sends its typed message through one of four gateways. With the
 * address book open, BitBtn1Click fills the account fields, asks for credit and originators, then
 * puts the number of each selected row in txtGSMNu and calls btnSendClick for it. The fields of
 * the second page are the state these steps share, and the gateway settings read in FormCreate
 * steer both the query and the send. A failed exchange ends the whole action through HataVer or
 * adimHatasi, while a refused message is shown and the batch goes on.
 */
#include "rehber/TFSendSMS.h"

#include "formml/ModalCalistir.h"
#include "messages/MessageSink.h"
#include "sdm/DesktopHandoff.h"
#include "sdm/FileLogs.h"
#include "sdm/GizliAyarlar.h"
#include "sdm/Messages.h"
#include "sdm/ProgramKlasoru.h"
#include "sms/ttmesaj.h"
#include "soap/SoapErrors.h"
#include "soap/XmlTree.h"
#include "opener/FormAc.h"
#include "stddev/TFStdDev.h"
#include "grid/DataGrid.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kAdim283 = QStringLiteral("HTTP isteği yapılamadı. (283)");
const QString kAdim285 = QStringLiteral("Sorgu bilgisi gönderilemedi. (285)");
const QString kAdim287 = QStringLiteral("Dönüş bilgisi alınamadı. (287)");
// Steps of the credit query: 393 reports that the exchange itself failed, 397 that a reply came
// but gave no usable credit and originators.
const QString kAdim393 = QStringLiteral("Sunucudan bilgi alınamıyor. (393)");
const QString kAdim397 = QStringLiteral("Rapor bilgisi işlenemiyor. (397)");

// The platform's message box (information, OK).
void kutu(const QString &text)
{
    messageSink().showMessage(MetniCevir(text));
}

// The step that failed, with the reason the transport gave on a line of its own.
[[noreturn]] void adimHatasi(const QString &adim, const QString &neden)
{
    // Callers such as xmlHttp carry on as if the failed case were gone, so HataVer must not come
    // back here; [[noreturn]] promises that to the compiler. An empty reason leaves the step text
    // alone, without a trailing line break.
    HataVer(neden.isEmpty() ? adim : MetniCevir(adim) + QLatin1Char('\n') + neden);
}

// One exchange as an XMLHTTP request object makes it (a new object for each). An address
// that is no web address fails at the open; no answer at the send; an answer that is no
// success, or an empty one, at the read.
QString xmlHttp(const QByteArray &verb, const QString &address, const QString &body, int timeoutMs)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        adimHatasi(kAdim283, QStringLiteral("\"%1\" bir web adresi değil.").arg(address));
    Web2Istemcisi istek;
    const Web2Cevabi cevap = istek.gonder(verb, url, "text/xml; charset=utf-8", body.toUtf8(), timeoutMs);
    // The tests run from the outermost failure inwards. Without a valid status there was no answer
    // at all, so testing for success or a body first would blame the wrong step.
    if (!cevap.status.isValid())
        adimHatasi(kAdim285, cevap.hataMetni());
    if (!cevap.basarili())
        adimHatasi(kAdim287, cevap.hataMetni());
    if (cevap.body.isEmpty())
        adimHatasi(kAdim287, QStringLiteral("Sunucu boş cevap verdi."));
    return QString::fromUtf8(cevap.body);
}

QLineEdit *alan(const char *name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// The object name repeats the member's name, so the widget can be found with findChild. It is read
// as Latin-1, while the caption comes as a QString because it may hold Turkish letters.
QPushButton *dugme(const char *name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

TFSendSMS::TFSendSMS(QWidget *parent) : TFormML(parent), BeklemeSuresi(soap::THTTPRIO::DefaultTimeoutMs)
{
    setObjectName(QStringLiteral("FSendSMS"));
    setWindowTitle(QStringLiteral("Mobilus SMS"));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->tabBar()->hide();
    auto *sayfa1 = new QWidget;
    sayfa1->setObjectName(QStringLiteral("TabSheet1"));
    auto *sayfa2 = new QWidget;
    sayfa2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(sayfa1, QString());
    PageControl1->addTab(sayfa2, QString());

    auto *mesajGrubu = new QGroupBox(QStringLiteral("Mesajınız"), sayfa1);
    mesajGrubu->setObjectName(QStringLiteral("GroupBox1"));
    memMsg = new QPlainTextEdit(mesajGrubu);
    memMsg->setObjectName(QStringLiteral("memMsg"));
    (new QVBoxLayout(mesajGrubu))->addWidget(memMsg);
    BitBtn1 = dugme("BitBtn1", QStringLiteral("&Mesajı Gönder"), sayfa1);
    BitBtn1->setDefault(true);
    BtnVazgec = dugme("BtnVazgec", QStringLiteral("&Vazgeç"), sayfa1);
    btnAdiParametresiniEkle = dugme("btnAdiParametresiniEkle", QStringLiteral("Adı Parametresini Ekle"), sayfa1);
    btnAdiParametresiniEkle->hide();
    auto *dugmeler = new QHBoxLayout;
    dugmeler->addWidget(btnAdiParametresiniEkle);
    dugmeler->addStretch();
    dugmeler->addWidget(BitBtn1);
    dugmeler->addWidget(BtnVazgec);
    auto *ilk = new QVBoxLayout(sayfa1);
    ilk->addWidget(mesajGrubu, 1);
    ilk->addLayout(dugmeler);

    auto *kullanici = new QGroupBox(QStringLiteral("Kullanıcı Bilgileri"), sayfa2);
    kullanici->setObjectName(QStringLiteral("GroupBox2"));
    txtUser = alan("txtUser", kullanici);
    txtPw = alan("txtPw", kullanici);
    txtPw->setEchoMode(QLineEdit::Password);
    txtCompany = alan("txtCompany", kullanici);
    auto *kullaniciAlanlari = new QFormLayout(kullanici);
    kullaniciAlanlari->addRow(QStringLiteral("Kullanıcı"), txtUser);
    kullaniciAlanlari->addRow(QStringLiteral("Şifre"), txtPw);
    kullaniciAlanlari->addRow(QStringLiteral("Şirket"), txtCompany);
    auto *kredi = new QGroupBox(QStringLiteral("Kredi - Originator Bilgileri"), sayfa2);
    kredi->setObjectName(QStringLiteral("GroupBox3"));
    txtCredit = alan("txtCredit", kredi);
    cmbOriginator = new QComboBox(kredi);
    cmbOriginator->setObjectName(QStringLiteral("cmbOriginator"));
    btnGetCreditOriginator = dugme("btnGetCreditOriginator", QStringLiteral("Bilgileri İste"), kredi);
    auto *krediAlanlari = new QVBoxLayout(kredi);
    krediAlanlari->addWidget(txtCredit);
    krediAlanlari->addWidget(cmbOriginator);
    krediAlanlari->addWidget(btnGetCreditOriginator);
    auto *ozel = new QGroupBox(QStringLiteral("Özel Mesaj"), sayfa2);
    ozel->setObjectName(QStringLiteral("GroupBox4"));
    txtGSMNu = alan("txtGSMNu", ozel);
    btnSend = dugme("btnSend", QStringLiteral("Gönder"), ozel);
    auto *ozelAlanlar = new QFormLayout(ozel);
    ozelAlanlar->addRow(QStringLiteral("GSM Numarası"), txtGSMNu);
    ozelAlanlar->addRow(btnSend);
    auto *ikinci = new QVBoxLayout(sayfa2);
    ikinci->addWidget(kullanici);
    ikinci->addWidget(kredi);
    ikinci->addWidget(ozel);
    ikinci->addStretch();

    (new QVBoxLayout(this))->addWidget(PageControl1);
    resize(420, 300);
    IptalDugmesi = BtnVazgec;
    memMsg->setFocus();

    // These headers belong to ht and go out with the form posts of URLPostSMS. The exchanges of
    // xmlHttp use a client of their own and do not carry them.
    ht.basligiAyarla("Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    ht.basligiAyarla("User-Agent", "Mozilla/3.0 (compatible; Indy Library)");

    connect(BitBtn1, &QPushButton::clicked, this, &TFSendSMS::BitBtn1Click);
    connect(BtnVazgec, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // The two buttons of the second page run the same slots that BitBtn1Click calls directly, so a
    // change to either slot changes the batch as well.
    connect(btnGetCreditOriginator, &QPushButton::clicked, this, &TFSendSMS::btnGetCreditOriginatorClick);
    connect(btnSend, &QPushButton::clicked, this, &TFSendSMS::btnSendClick);
}

TFSendSMS::~TFSendSMS() = default;

void TFSendSMS::FormCreate()
{
    TFormML::FormCreate();
    for (QLineEdit *e : {txtUser, txtPw, txtCompany, txtCredit, txtGSMNu})
        e->clear();
    memMsg->clear();
    cmbOriginator->clear();
    // This copy serves until FormCreate runs again, so a setting changed meanwhile is not seen.
    // SmsFirmasi, by contrast, is called anew at each use.
    m_ayarlar = SmsGecitAyarlariniOku();
}

QString TFSendSMS::mesajMetni() const
{
    // QPlainTextEdit gives its line ends as a bare LF. They become CR LF for the gateways and the
    // batch log, so a break counts as two characters: "a", a break and "b" make four.
    return memMsg->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

bool TFSendSMS::sablonGecidi() const
{
    // The URL flag outranks the template flag, as in the if chains of btnSendClick and
    // btnGetCreditOriginatorClick; with both on, this gives false.
    return !m_ayarlar.urlPostAktif && m_ayarlar.xmlPostAktif;
}

void TFSendSMS::paketLogunaYaz(const QString &line) const
{
    // No name means that no batch has started, so a single message sent for one of the FOnburo
    // forms writes no line.
    if (!m_paketLogu.isEmpty())
        DosyaLogYaz(m_paketLogu, line);
}

void TFSendSMS::BitBtn1Click()
{
    // The cast gives null both when no such form is open and when the form found is no TFStdDev;
    // the click then goes on to the single send below.
    if (auto *rehber = qobject_cast<TFStdDev *>(UygulamaFormuBul(QStringLiteral("FRehber")))) {
        if (memMsg->toPlainText().isEmpty()) {
            kutu(QStringLiteral("Lütfen mesajınızı giriniz"));
            return;
        }
        if (!OnayAl(QStringLiteral("Mesaj Seçili Tüm Kişilere Gönderilecektir")))
            return;
        // The account goes into the fields because the credit query and btnSendClick read it from
        // there, not from hesap.
        const SmsHesabi hesap = SmsHesabiniOku();
        txtUser->setText(hesap.kullanici);
        txtCompany->setText(hesap.sirket);
        QString sifre = hesap.sifre;
        // The prompt appears only when no password is stored. Cancelling it ends the batch before
        // any request is made.
        if (sifre.isEmpty() && !GizliGirdiSor(this, MetniCevir(QStringLiteral("Şifre")), MetniCevir(QStringLiteral("Şifre")), sifre))
            return;
        txtPw->setText(sifre);
        // Has to run before the loop: except for the template gateway, btnSendClick refuses to
        // send while txtCredit or cmbOriginator is empty, and this call fills them. A failed query
        // raises out of here, so no number is tried and no batch log is started.
        btnGetCreditOriginatorClick();

        // Fixing the name once keeps the whole batch in one file, however long it runs. The
        // message text goes in first, followed by the lines btnSendClick adds through
        // paketLogunaYaz.
        m_paketLogu = SmsPaketLogAdi(QDateTime::currentDateTime());
        DosyaLogYaz(m_paketLogu, mesajMetni());
        QList<int> secili = rehber->DBG->selectedDataRows();
        // Rows go out in the reverse of the order the grid reports: 2, 5, 9 is sent as 9, 5, 2.
        std::reverse(secili.begin(), secili.end());
        for (const int row : secili) {
            DataSet *liste = rehber->tDBG;
            // Grid rows count from 0 and records from 1, so row 0 is record 1. The move must come
            // before FieldByName, which answers for the current record. It is the address book's
            // own data set that moves, so its position changes with the batch.
            liste->setRecNo(row + 1);
            const QString numara = liste->FieldByName(QStringLiteral("CEPTEL")).AsString();
            if (numara.isEmpty())
                continue;
            txtGSMNu->setText(numara);
            // After a refusal this returns and the next row follows. A failed exchange raises
            // through the loop instead: the remaining rows are not sent, the log is not opened and
            // the form stays open.
            btnSendClick();
        }
        NotePadAc(ProgramKlasoru() + QStringLiteral("Actions/") + m_paketLogu);
        done(mrOk);
        return;
    }
    // Without the address book one message is sent, with the fields as they stand, for the first
    // of these forms found open. The return keeps several open forms from sending it more than
    // once; with none open the click does nothing.
    for (const char *onburo : {"FOnburoR", "FOnburoI", "FOnburoO"})
        if (UygulamaFormuBul(QString::fromLatin1(onburo))) {
            btnSendClick();
            MesajVer(QStringLiteral("SMS Gönderim İsteği Operatöre Gönderildi."));
            done(mrOk);
            return;
        }
}

void TFSendSMS::btnSendClick()
{
    // The template gateway is excused from the company and credit checks. Its credit query fills
    // txtCredit alone, so demanding an entry in cmbOriginator would stop each of its messages.
    const bool sablon = sablonGecidi();
    if (txtUser->text().isEmpty() || txtPw->text().isEmpty() || (!sablon && txtCompany->text().isEmpty())) {
        kutu(QStringLiteral("Lütfen kullanıcı bilgilerinizi tam olarak giriniz"));
        return;
    }
    if (!sablon && (txtCredit->text().isEmpty() || cmbOriginator->count() == 0)) {
        kutu(MetniCevir(QStringLiteral("Lütfen \"Bilgileri İste\" butonuna basarak")) + QLatin1Char('\n') +
             MetniCevir(QStringLiteral("Kredi ve Originator bilgilerinizi ayarlayınız")));
        return;
    }
    // A batch has passed this test already in BitBtn1Click, but btnSend and the FOnburo path
    // arrive here without it.
    if (memMsg->toPlainText().isEmpty()) {
        kutu(QStringLiteral("Lütfen mesajınızı giriniz"));
        return;
    }
    const QString numara = txtGSMNu->text();
    if (numara.isEmpty()) {
        kutu(QStringLiteral("Lütfen telefon numarasını giriniz"));
        return;
    }
    const QString mesaj = mesajMetni();
    // The provider name is tested before the flags, so with TTMesaj selected the URL and template
    // flags have no say in how a message is sent.
    if (TTMesajSecili(SmsFirmasi())) {
        const SmsCevabi cevap = TTMesajSendSMS(mesaj, numara, QString());
        if (cevap.reddedildi())
            kutu(cevap.ret);
        // An accepted message is logged as number and reference: 5550001 with reference 42 gives
        // "5550001 42". A refusal gets the line RetSatiri makes from the number and the refusal
        // text.
        paketLogunaYaz(cevap.reddedildi() ? RetSatiri(numara, cevap.ret) : numara + QLatin1Char(' ') + cevap.sonuc);
    } else if (m_ayarlar.urlPostAktif) {
        // The apiNo value separates the two calls made to this address: 1 sends, 2 in
        // btnGetCreditOriginatorClick asks for the credit. The title is the combo's current entry,
        // which the credit query has set to the company code.
        URLPostSMS({{QStringLiteral("apiNo"), QStringLiteral("1")},
                    {QStringLiteral("user"), txtUser->text()},
                    {QStringLiteral("pass"), txtPw->text()},
                    {QStringLiteral("mesaj"), mesaj},
                    {QStringLiteral("numaralar"), numara},
                    {QStringLiteral("baslik"), cmbOriginator->currentText()}});
    } else if (m_ayarlar.xmlPostAktif) {
        // The values go in by position: user, password, company, message, number. The log line
        // comes after the exchange, so a number whose exchange failed is not entered.
        XMLPOST(SablonuDoldur(m_ayarlar.mesajSablonu, {txtUser->text(), txtPw->text(), txtCompany->text(), mesaj, numara}),
                m_ayarlar.urlPostAdresi);
        paketLogunaYaz(numara);
    } else {
        SmsCevabi cevap;
        // GetInfo has already reported the failed step when SilentAbort arrives, so the action is
        // ended here without a further text.
        try {
            cevap = GetInfo(MobilusGonderimGovdesi(txtUser->text(), txtCompany->text(), txtPw->text(), mesaj, numara));
        } catch (const SilentAbort &) {
            HataVer();
        }
        paketLogunaYaz(cevap.reddedildi() ? RetSatiri(numara, cevap.ret) : numara);
    }
}

void TFSendSMS::btnGetCreditOriginatorClick()
{
    if (txtUser->text().isEmpty() || txtPw->text().isEmpty() || txtCompany->text().isEmpty()) {
        MesajVer(QStringLiteral("Bağlantı parametreleri eksik.Lütfen bilgilerinizi kontrol ediniz"));
        return;
    }
    // Mobilus is the gateway left over when neither flag is on and the provider is not TTMesaj.
    if (m_ayarlar.urlPostAktif) {
        txtCredit->setText(URLPostSMS({{QStringLiteral("apiNo"), QStringLiteral("2")},
                                       {QStringLiteral("user"), txtUser->text()},
                                       {QStringLiteral("pass"), txtPw->text()}}));
        // This gateway names no originators: the company code is the title of what is sent.
        if (cmbOriginator->findText(txtCompany->text()) < 0)
            cmbOriginator->addItem(txtCompany->text());
        // The index is searched for again because the code may have been in the list before, at
        // any position, and was then not added.
        cmbOriginator->setCurrentIndex(cmbOriginator->findText(txtCompany->text()));
    } else if (m_ayarlar.xmlPostAktif) {
        // The message and number are passed empty to keep the same five positions that
        // btnSendClick fills.
        txtCredit->setText(
            XMLPOST(SablonuDoldur(m_ayarlar.krediSablonu, {txtUser->text(), txtPw->text(), txtCompany->text(), {}, {}}),
                    m_ayarlar.urlBakiyeAdresi));
    } else if (TTMesajSecili(SmsFirmasi())) {
        ttmesajKredisi();
    } else {
        mobilusKredisi();
    }
}

void TFSendSMS::krediVeOriginatorEkle(const QString &kredi, const QStringList &originatorler)
{
    txtCredit->setText(kredi);
    // New entries are appended to those already in the list, and index 0 then selects the first of
    // them all.
    cmbOriginator->addItems(originatorler);
    cmbOriginator->setCurrentIndex(0);
}

void TFSendSMS::mobilusKredisi()
{
    SmsCevabi cevap;
    // The inner failure named only the HTTP step; the catch adds step 393, which tells the user
    // that the credit query as a whole got no information.
    try {
        cevap = GetInfo(MobilusKrediGovdesi(txtUser->text(), txtCompany->text(), txtPw->text()));
    } catch (const SilentAbort &) {
        HataVer(kAdim393);
    }
    // An empty result leaves nothing to parse, so the credit and originator fields keep what they
    // held. Text that MobilusKrediCevabi cannot read is a different case and ends the action with
    // step 397.
    if (cevap.sonuc.isEmpty())
        return;
    const std::optional<KrediBilgisi> bilgi = MobilusKrediCevabi(cevap.sonuc);
    if (!bilgi)
        HataVer(kAdim397);
    krediVeOriginatorEkle(bilgi->kredi, bilgi->originatorler);
}

void TFSendSMS::ttmesajKredisi()
{
    QString kredi;
    QStringList originatorler;
    // Both questions share one try, so a fault in either is reported as step 393 and the fields
    // stay untouched. A refusal arrives as ordinary reply text, not as a fault, which is why the
    // credit text is put through TTMesajCevabi afterwards.
    try {
        const auto port = services::GetService1Soap(false, m_ayarlar.ttmesajAdresi);
        port->rio().setTimeout(BeklemeSuresi);
        kredi = port->getSMSCredit(txtUser->text(), txtPw->text());
        originatorler = port->getSmsOriginatorListbyList(txtUser->text(), txtPw->text());
    } catch (const soap::SoapError &e) {
        adimHatasi(kAdim393, e.message());
    }
    if (TTMesajCevabi(kredi).reddedildi())
        HataVer(kredi);
    if (originatorler.isEmpty())
        HataVer(kAdim397);
    krediVeOriginatorEkle(kredi, originatorler);
}

SmsCevabi TFSendSMS::GetInfo(const QString &body)
{
    // The refusal is both shown here and returned, so a caller should not show it again;
    // btnSendClick only logs it. The request is a GET that carries its content in the body.
    const SmsCevabi cevap = MobilusCevabi(xmlHttp("GET", m_ayarlar.mobilusAdresi, body, BeklemeSuresi));
    if (cevap.reddedildi())
        kutu(cevap.ret);
    return cevap;
}

QString TFSendSMS::XMLPOST(const QString &body, const QString &address)
{
    // The name is taken once, so a request and its reply land in the same file even if midnight
    // passes between them.
    const QString gunluk = SmsGunlukLogAdi(QDate::currentDate());
    QString maskeli = body;
    // The escaped form must be replaced first. With the password "x&" the body holds "x&amp;", and
    // replacing the raw form first would leave "amp;" behind the mask. The empty case is skipped
    // because QString::replace would match an empty text between all characters and fill the line
    // with masks.
    if (const QString sifre = txtPw->text(); !sifre.isEmpty())
        maskeli.replace(soap::escapeXmlText(sifre), GizliAyarMaskesi()).replace(sifre, GizliAyarMaskesi());
    DosyaLogYaz(gunluk, QStringLiteral("Gönderilen :") + maskeli);
    const QString cevap = xmlHttp("POST", address, body, BeklemeSuresi);
    // The reply is logged before it is judged, so one that is no XML can still be read in the log.
    DosyaLogYaz(gunluk, QStringLiteral("Sms Sonuç:") + cevap);
    if (!XmlBelgesiMi(cevap))
        adimHatasi(kAdim287, QStringLiteral("Cevap bir XML belgesi değil."));
    return cevap;
}

QString TFSendSMS::URLPostSMS(const QList<QPair<QString, QString>> &params)
{
    const QString adres = m_ayarlar.urlPostAdresi;
    // The member client is used for each form post, so cookies from one reach the next, unlike in
    // xmlHttp with its fresh client.
    const Web2Cevabi cevap = ht.gonder("POST", QUrl(adres), Web2FormTuru, Web2FormMetni(params), FormBeklemeSuresi);
    if (!cevap.basarili())
        HataVer(QLatin1Char('<') + adres + QStringLiteral("> Sayfa Açılamadı.") + cevap.hataMetni());
    return QString::fromUtf8(cevap.body);
}

SmsCevabi TFSendSMS::TTMesajSendSMS(const QString &message, const QString &number, const QString &id)
{
    Q_UNUSED(id);
    QString cevap;
    try {
        // False selects the direct service address, and an empty ttmesajAdresi makes
        // GetService1Soap fall back to its default. The call takes the number before the message,
        // the reverse of this method's own parameters, and sends the company text as the origin.
        const auto port = services::GetService1Soap(false, m_ayarlar.ttmesajAdresi);
        port->rio().setTimeout(BeklemeSuresi);
        cevap = port->sendSingleSMS(txtUser->text(), txtPw->text(), number, message, txtCompany->text(),
                                    QStringLiteral("0"), QStringLiteral("0"));
    } catch (const soap::SoapError &e) {
        HataVer(e.message());
    }
    return TTMesajCevabi(cevap);
}

QString TFSendSMS::TTMesajSMSDurum(const QString &reference)
{
    // HataVer does not return, so nothing needs to follow the catch. The reply is handed back as
    // it came, without a test for a refusal.
    try {
        const auto port = services::GetService1Soap(false, m_ayarlar.ttmesajAdresi);
        port->rio().setTimeout(BeklemeSuresi);
        return port->getSmsDetailFromID(txtUser->text(), txtPw->text(), reference);
    } catch (const soap::SoapError &e) {
        HataVer(e.message());
    }
}
