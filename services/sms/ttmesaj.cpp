/*
 * Declares the TTMesaj SOAP service as data and gives callers a small typed port for four of its
 * operations. ttmesajDecl describes the operations and types, ttmesaj registers that description
 * as a client, and GetService1Soap ties a transport object to the port and its address. Each port
 * method then packs its arguments in declared order, has the transport invoke the operation by
 * name and turns the result into text or a list of texts.
 */
#include "sms/ttmesaj.h"

#include "ServiceClients.h"

#include "soap/SoapDeclRules.h"

namespace services {

using namespace soap;

namespace {

// Every operation's result is its name followed by "Result", optional; an array result
// names its items.
OperationDecl operation(const char *name, std::vector<ParamDecl> params, const char *result = nullptr,
                        const char *items = nullptr)
{
    // Without a result type the operation is declared as returning nothing and is finished here,
    // as for sendSMSbyInteractive.
    OperationDecl op = Op(name, std::move(params), result ? QString::fromLatin1(result) : QString());
    if (!result)
        return op;
    // The result name is derived, not listed: getSMSCredit answers in getSMSCreditResult. For an
    // array the item name is added as well, so getSmsDetailFromIDList gets [ArrayItemName="Sms"].
    op = op.returnName(QString::fromLatin1(name) + QStringLiteral("Result"), Optional);
    if (items)
        op = op.withResultInfo(QStringLiteral("[ArrayItemName=\"%1\"]").arg(QString::fromLatin1(items)));
    return op;
}

// The account's user name and password, then the operation's own string parameters (a
// name with a trailing "_" goes out without it).
std::vector<ParamDecl> account(std::initializer_list<ParamDecl> more = {})
{
    // The order is part of the declaration: user name and password come first, and soapArgs in the
    // port methods must pass values in the same order. The password is the one parameter marked
    // Secret, so a new operation should take its account from here and not list the two by hand.
    std::vector<ParamDecl> params{{"username", "string"}, {"password", "string", Secret}};
    for (const ParamDecl &p : more)
        params.push_back(p);
    return params;
}

ParamDecl text(const char *name)
{
    // Only a trailing underscore is dropped: "message_" goes out as "message", while "_mesajXML"
    // keeps its leading one and gets no separate outside name.
    const QString n = QString::fromLatin1(name);
    return {n, "string", Required, n.endsWith(QLatin1Char('_')) ? n.chopped(1) : QString()};
}

ParamDecl number(const char *name)
{
    return {name, "Integer"};
}

std::vector<ParamDecl> sending()
{
    // Shared by sendSingleSMS, sendSingleSMSEndDate and sendSingleSMSobj, so a change here alters
    // all three. With the account it makes seven parameters, the number
    // Service1Soap::sendSingleSMS passes.
    return account({text("numbers"), text("message_"), text("origin"), text("sd"), text("ed")});
}

std::vector<ParamDecl> manyToMany()
{
    // Shared by the three sendNtoN operations; the numbers and messages have no parameters of
    // their own here, just the single xmData text.
    return account({text("xmData"), text("origin"), text("sd"), text("ed")});
}

}  // namespace

const ClientDecl &ttmesajDecl()
{
    // Has to stand before decl, whose initializer uses it for the port, the action pattern and the
    // types.
    static const QString ns = TTMesajNs;
    // Built once, at the first call, and kept for the life of the program, so references to it
    // stay valid. Operation names are more than labels: they form the SOAP action, the namespace
    // followed by the name, and the result name. Even an odd spelling such as getBalckList must
    // therefore stay as it is, and so must member names with Turkish letters, which a change of
    // the file's encoding would alter. Types refer to each other by name, so renaming
    // ArrayOfOriginn, for example, means changing Kisi too.
    static const ClientDecl decl{
        .unit = "ttmesaj",
        .ports = {Port("Service1Soap", "{5A0D1C54-7E3B-4F7E-9C2B-1D6A2E8F4B31}", ns, "utf-8")
                      .withAction(SoapAction::pattern(ns + "%operationName%"))
                      .withOptions({addOption(ioDocument)})
                      .withOperations({
                          operation("reportSmsSummary", account({text("startdate"), text("enddate")}),
                                    "reportSmsSummaryResult"),
                          operation("getSmsDetailFromIDList", account({text("msgid")}), "ArrayOfSms", "Sms"),
                          operation("getSmsDetailFromIDListbyStatus", account({text("msgid"), number("BekleyenleriGetir")}),
                                    "ArrayOfSms", "Sms"),
                          operation("reportSmsSummaryList", account({text("startdate"), text("enddate")}), "ArrayOfSmsPaket",
                                    "SmsPaket"),
                          operation("getSmsOriginatorListbyList", account(), "ArrayOfString_", "string"),
                          operation("getSmsDetailFromID", account({text("msgid")}), "string"),
                          operation("getSmsOriginatorList", account(), "string"),
                          operation("getSMSCredit", account(), "string"),
                          operation("getTTKontor", account(), "TTQuota"),
                          operation("getBalckList", account({text("date")}), "BlackListResult"),
                          operation("sendSingleSMS", sending(), "string"),
                          operation("sendSingleSMSEndDate", sending(), "string"),
                          operation("sendSingleSMSXML", account({text("XML")}), "string"),
                          operation("sendNtoNSMS", manyToMany(), "string"),
                          operation("DLL_ALICI_EKLE",
                                    account({text("xmData"), text("_mesajXML"), text("_MsgTime"), text("_startDateXML"),
                                             text("origin"), number("msgcount"), number("SPCallNumber")}),
                                    "string"),
                          operation("sendSMSbyInteractive",
                                    {text("ACODE"), text("UCODE"), text("Message_"), text("senderGSM")}),
                          operation("sendSingleSMSobj", sending(), "SmsSonuc"),
                          operation("sendNtoNSMSobjobjeski", manyToMany(), "SmsSonuc"),
                          operation("sendNtoNSMSobj", manyToMany(), "SmsSonuc"),
                          operation("GetUserInfo", account(), "Kisi"),
                          operation("GetSubUserList", account(), "ArrayOfKisiAlt", "KisiAlt"),
                          operation("getGroupList", account(), "ArrayOfGroup", "Group"),
                          operation("SendGroupMessage",
                                    account({text("Message_"), text("xml"), text("SendDate"), text("EndDate"),
                                             text("Origin")}),
                                    "string"),
                          operation("getCreditMobile", account(), "string"),
                      })},
        .types = Types({
            ArrayOf("ArrayOfUser", "User", ns),
            ArrayOf("ArrayOfSms", "Sms", ns),
            ArrayOf("ArrayOfSmsPaket", "SmsPaket", ns),
            ArrayOf("ArrayOfString_", "string", ns),
            ArrayOf("ArrayOfGroup", "Group", ns),
            ArrayOf("ArrayOfOriginn", "Originn", ns),
            ArrayOf("ArrayOfKisiAlt", "KisiAlt", ns),
            Class("Sms", ns,
                  Members("ServisHata int!, Id string, PaketId string, GonderimTarih string, UlasimTarih string, "
                          "Origin string, Alici string, MesajUzunluğu int!, GonderimDurum int!, "
                          "GonderimDurumAciklama string, Icerik string")),
            Class("BlackListResult", ns,
                  {{"ServisHata", "string", Optional}, {"UserList", "ArrayOfUser", Optional, "[ArrayItemName=\"User\"]"}}),
            Class("TTQuota", ns,
                  Members("ServisHata string, Amount int!, ExtID int!, ExpireTime string, InitialAmount int!")),
            Class("SmsPaket", ns,
                  Members("ServisHata int!, PaketId string, Icerik string, Origin string, MesajUzunluğu int!, "
                          "MesajAdeti int!, GonderimTarih string, İletilen int!, Bekleyen int!, Hatali int!, "
                          "ZamanAsimi int!")),
            Class("User", ns, Members("GSM string, Date string")),
            Class("KisiAlt", ns, Members("ServisHata int!, KullaniciAdi string, Unvan string")),
            Class("Group", ns, Members("Name_ string, ID int!, Adet int!")),
            Class("reportSmsSummaryResult", ns, {{"schema", "TXMLData", Reference}}),
            Class("SmsSonuc", ns, Members("Sonuc string, Kontor string")),
            Class("Kisi", ns,
                  {{"ServisHata", "Integer"},
                   {"Unvan", "string", Optional},
                   {"Kontor", "string", Optional},
                   {"SMSTip", "string", Optional},
                   {"OriginList", "ArrayOfOriginn", Optional, "[ArrayItemName=\"Originn\"]"},
                   {"url", "string", Optional}}),
            Class("Originn", ns, Members("OriginName string, ID int!")),
        }),
    };
    return decl;
}

const SoapClient &ttmesaj()
{
    // Passes the one static declaration each time. GetService1Soap compares ports by address, so
    // it depends on getting the same client object back.
    return registeredServiceClient(ttmesajDecl());
}

QString Service1Soap::text(const QString &operation, std::vector<SoapValue> args) const
{
    // Serves the operations declared with a "string" result; one with an array result has to go
    // through items(), as getSmsOriginatorListbyList does.
    return m_rio->invoke(operation, args).toText();
}

QString Service1Soap::sendSingleSMS(const QString &username, const QString &password, const QString &numbers,
                                    const QString &message, const QString &origin, const QString &sd,
                                    const QString &ed) const
{
    // Inside the class, text means the member function above; it hides the parameter helper of the
    // same name in the unnamed namespace. The seven values are matched to the declaration by
    // position, so swapping two would compile, as all are strings, and send them under the wrong
    // names.
    return text(QStringLiteral("sendSingleSMS"), soapArgs(username, password, numbers, message, origin, sd, ed));
}

QString Service1Soap::getSmsDetailFromID(const QString &username, const QString &password, const QString &msgid) const
{
    return text(QStringLiteral("getSmsDetailFromID"), soapArgs(username, password, msgid));
}

QString Service1Soap::getSMSCredit(const QString &username, const QString &password) const
{
    return text(QStringLiteral("getSMSCredit"), soapArgs(username, password));
}

QStringList Service1Soap::getSmsOriginatorListbyList(const QString &username, const QString &password) const
{
    std::vector<SoapValue> args = soapArgs(username, password);
    const SoapValue result = m_rio->invoke(QStringLiteral("getSmsOriginatorListbyList"), args);
    QStringList names;
    // A result without items gives an empty list and no error; the SMS form's credit query treats
    // that as a reply it cannot use.
    for (const SoapValue &item : result.items())
        names << item.toText();
    return names;
}

std::unique_ptr<Service1Soap> GetService1Soap(bool useWSDL, const QString &addr, std::shared_ptr<THTTPRIO> rio)
{
    const PortInfo &port = ttmesaj().port(QStringLiteral("Service1Soap"));
    // A transport made for another port is turned down with nullptr, so a caller that passes its
    // own rio must test the result. Ports are compared by address, not by name. Without a rio the
    // test is skipped and a new one is made below.
    if (rio && &rio->port() != &port)
        return nullptr;
    if (!rio)
        rio = std::make_shared<THTTPRIO>(port);
    // A given address wins in both modes. With an empty one, useWSDL decides: true takes
    // TTMesajWsdlAdresi, false TTMesajServisAdresi.
    const QString address = !addr.isEmpty() ? addr : useWSDL ? TTMesajWsdlAdresi : TTMesajServisAdresi;
    // In WSDL mode the address is just where the description lies, so service and port must be
    // named as well; otherwise it is the endpoint itself. A rio passed in by the caller is changed
    // here, which anyone else holding it will notice.
    if (useWSDL) {
        rio->setWSDLLocation(address);
        rio->setService(QStringLiteral("Service1"));
        rio->setPort(QStringLiteral("Service1Soap"));
    } else {
        rio->setURL(address);
    }
    // The port shares ownership of the transport, so a new rio lives as long as the port; it has
    // been moved from and must not be used after this.
    return std::make_unique<Service1Soap>(std::move(rio));
}

}  // namespace services
