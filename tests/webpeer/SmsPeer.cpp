/*
 * Plays two SMS gateways behind one answer() call, which picks the gateway by the start of the
 * path. Each one flattens the request's XML into a map from element name to text, checks the
 * account first and then the action, and returns the reply together with a line for the log. The
 * only state is the reference counter, which both gateways draw from; the class has no lock of its
 * own, so calls from several threads must be serialized by the owner.
 */
#include "SmsPeer.h"

#include <QHash>
#include <QStringList>
#include <QXmlStreamReader>

namespace {

// TTMesaj expects the user alone, Mobilus the user and the company joined by a hyphen:
// "CORVANA-DM0001".
const QString kUser = QStringLiteral("CORVANA");
const QString kCompany = QStringLiteral("DM0001");
const QString kPassword = QStringLiteral("secret");
const char *const kTTMesajNs = "http://tempuri.org/";

// The text of every element of a document by its local name (the last one of a name wins);
// empty when the document does not parse.
QHash<QString, QString> elements(const QByteArray &xml)
{
    QHash<QString, QString> out;
    // The names of the elements now open, innermost last, so that text is added to the element it
    // stands in.
    QStringList open;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            open << reader.name().toString();
            // Stores an empty text at once: an element without text still gets its entry, and a
            // repeated name starts afresh instead of adding to the earlier one.
            out.insert(open.last(), QString());
            break;
        case QXmlStreamReader::EndElement:
            open.removeLast();
            break;
        case QXmlStreamReader::Characters:
            if (!open.isEmpty())
                out[open.last()] += reader.text();
            break;
        default:
            break;
        }
    }
    // An error anywhere drops what was read before it, so callers never act on half a document.
    return reader.hasError() ? QHash<QString, QString>() : out;
}

// The ampersand goes first; the other way round, the '&' of a fresh "&lt;" would be escaped once
// more.
QString xmlText(const QString &text)
{
    return QString(text).replace(QLatin1Char('&'), QLatin1String("&amp;")).replace(QLatin1Char('<'), QLatin1String("&lt;"));
}

// A document/literal reply of the service: the operation's response holding its result.
QByteArray soapReply(const QString &operation, const QString &resultXml)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                          "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><%1Response xmlns=\"%3\">"
                          "<%1Result>%2</%1Result></%1Response></soap:Body></soap:Envelope>")
        .arg(operation, resultXml, QString::fromLatin1(kTTMesajNs))
        .toUtf8();
}

// Puts the text on one line of at most 40 characters: a longer one keeps 37 and gets three dots.
QString shortened(QString text)
{
    text = text.simplified();
    return text.size() > 40 ? text.left(37) + QStringLiteral("...") : text;
}

} // namespace

std::optional<SmsPeer::Answer> SmsPeer::answer(const HttpRequest &request)
{
    if (request.path.startsWith("/com.mobilus"))
        return mobilus(request.body);
    if (request.path.startsWith("/service1.asmx"))
        return ttmesaj(request);
    return std::nullopt;
}

// Counts up before it returns, so the start value 100000 gives 100001 first.
QString SmsPeer::nextReference()
{
    return QString::number(++m_reference);
}

// Every outcome is sent with status 200; the client tells success from refusal by the text alone.
// A document that cannot be read gives an empty map and is answered before the account is looked
// at.
SmsPeer::Answer SmsPeer::mobilus(const QByteArray &body)
{
    const auto plain = [](const QString &text, const QString &what) {
        return Answer{200, "text/plain; charset=utf-8", text.toUtf8(), QStringLiteral("Mobilus ") + what};
    };
    const QHash<QString, QString> e = elements(body);
    if (e.isEmpty())
        return plain(QStringLiteral("05"), QStringLiteral("(unreadable) -> 05"));
    if (e.value(QStringLiteral("UserName")) != kUser + QLatin1Char('-') + kCompany ||
        e.value(QStringLiteral("PassWord")) != kPassword)
        return plain(QStringLiteral("01"), QStringLiteral("wrong account -> 01"));
    const QString action = e.value(QStringLiteral("Action"));
    if (action == QLatin1String("4"))
        return plain(QStringLiteral("5000\nDEMO OTEL\nCORVANA\n"), QStringLiteral("credit -> 5000"));
    if (action != QLatin1String("0"))
        return plain(QStringLiteral("03"), QStringLiteral("action ") + action + QStringLiteral(" -> 03"));
    const QString number = e.value(QStringLiteral("Numbers"));
    if (number.isEmpty())
        return plain(QStringLiteral("05"), QStringLiteral("no number -> 05"));
    // Taken only after all checks have passed, so a refused message uses up no reference.
    const QString reference = nextReference();
    return plain(reference, number + QStringLiteral(" \"") + shortened(e.value(QStringLiteral("Mesgbody"))) +
                                QStringLiteral("\" -> ") + reference);
}

SmsPeer::Answer SmsPeer::ttmesaj(const HttpRequest &request)
{
    const auto xml = [](const QString &operation, const QString &result, const QString &what) {
        return Answer{200, "text/xml; charset=utf-8", soapReply(operation, result), QStringLiteral("TTMesaj ") + what};
    };
    QByteArray action = request.headers.value("soapaction");
    action = action.mid(action.lastIndexOf('/') + 1).replace('"', QByteArray());
    const QString operation = QString::fromLatin1(action);
    const QHash<QString, QString> e = elements(request.body);
    // A body that does not parse gives an empty map and so ends here as a wrong account, whatever
    // the operation.
    if (e.value(QStringLiteral("username")) != kUser || e.value(QStringLiteral("password")) != kPassword)
        return xml(operation, QStringLiteral("WP: Kullanıcı adı veya şifre hatalı"), operation + QStringLiteral(" wrong account"));
    if (operation == QLatin1String("getSMSCredit"))
        return xml(operation, QStringLiteral("5000"), QStringLiteral("credit -> 5000"));
    if (operation == QLatin1String("getSmsOriginatorListbyList"))
        return xml(operation, QStringLiteral("<string>DEMO OTEL</string><string>CORVANA</string>"), QStringLiteral("originators"));
    if (operation == QLatin1String("sendSingleSMS")) {
        const QString number = e.value(QStringLiteral("numbers"));
        const QString reference = nextReference();
        return xml(operation, QStringLiteral("*OK*") + reference,
                   number + QStringLiteral(" \"") + shortened(e.value(QStringLiteral("message"))) + QStringLiteral("\" -> ") +
                       reference);
    }
    if (operation == QLatin1String("getSmsDetailFromID"))
        return xml(operation, QStringLiteral("İletildi"), e.value(QStringLiteral("msgid")) + QStringLiteral(" status"));
    // An operation not handled above gets a SOAP fault with status 500; its name comes from the
    // request's header and is therefore escaped.
    return {500, "text/xml; charset=utf-8",
            QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                           "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault><faultcode>"
                           "soap:Client</faultcode><faultstring>%1 bu demoda yok</faultstring></soap:Fault></soap:Body>"
                           "</soap:Envelope>")
                .arg(xmlText(operation))
                .toUtf8(),
            QStringLiteral("TTMesaj ") + operation + QStringLiteral(" -> fault")};
}
