#pragma once

#include "formml/FormMLU.h"
#include "rehber/SmsAyarlari.h"
#include "rehber/SmsMetinleri.h"
#include "sdm/Web2.h"

#include <QList>
#include <QPair>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// Sends one typed message to the mobile numbers of the rows selected in the address book,
// one number at a time, through the gateway the settings choose: the TTMesaj service, the
// URL-form gateway, the template gateway or the Mobilus gateway. Before the first number it
// asks the gateway for the account's credit and originators. Every batch is logged to a
// file of Actions/ that is opened in the text editor at the end; the template gateway's
// requests (password masked) and replies go to a daily log.
//
// Only the first page shows; the second carries the batch's state (account, credit,
// originators, the number being sent).
class TFSendSMS : public TFormML {
    Q_OBJECT
public:
    explicit TFSendSMS(QWidget *parent = nullptr);
    ~TFSendSMS() override;

    QTabWidget *PageControl1;
    QPlainTextEdit *memMsg;
    QPushButton *BitBtn1;        // "&Mesajı Gönder"
    QPushButton *BtnVazgec;      // "&Vazgeç"
    QPushButton *btnAdiParametresiniEkle;   // hidden, no action
    QLineEdit *txtUser, *txtPw, *txtCompany, *txtCredit, *txtGSMNu;
    QComboBox *cmbOriginator;
    QPushButton *btnGetCreditOriginator;    // "Bilgileri İste"
    QPushButton *btnSend;                   // "Gönder"
    // The form's HTTP client: cookies kept, the browser-like headers, form fields encoded.
    Web2Istemcisi ht;

    // How long an exchange waits for its answer: the SOAP runtime's default for the XML
    // gateways and the service, 5 seconds for the form post.
    int BeklemeSuresi;
    int FormBeklemeSuresi = 5000;

    // "&Mesajı Gönder": the batch to the address book's selected rows.
    void BitBtn1Click();
    // "Gönder": the message to the number in txtGSMNu.
    void btnSendClick();
    // "Bilgileri İste": credit and originators of the account in the fields.
    void btnGetCreditOriginatorClick();

    // One exchange with the Mobilus gateway. A reply that is one of its codes is shown and
    // gives the refusal; a failure is reported with the step that failed and ends the action.
    SmsCevabi GetInfo(const QString &body);
    // One exchange with the template gateway, logged (the password masked) in the daily log.
    // A failure, or a reply that is no XML, is reported and ends the action.
    QString XMLPOST(const QString &body, const QString &address);
    // One form post to the URL-form gateway; a failure is reported and ends the action.
    QString URLPostSMS(const QList<QPair<QString, QString>> &params);
    // One message through the TTMesaj service: its reference, or the service's refusal. The
    // id is not sent. A failure of the service is reported and ends the action.
    SmsCevabi TTMesajSendSMS(const QString &message, const QString &number, const QString &id);
    // The status text of a message the service sent for the account in the fields.
    QString TTMesajSMSDurum(const QString &reference);

protected:
    void FormCreate() override;

private:
    QString mesajMetni() const;
    bool sablonGecidi() const;
    void paketLogunaYaz(const QString &line) const;
    void krediVeOriginatorEkle(const QString &kredi, const QStringList &originatorler);
    void mobilusKredisi();
    void ttmesajKredisi();

    SmsGecitAyarlari m_ayarlar;
    QString m_paketLogu;   // the batch log's name, fixed when a batch starts
};
