#pragma once

#include "soap/SoapHeader.h"
#include "soap/SoapObject.h"
#include "soap/SoapSchema.h"

#include <QDateTime>
#include <QString>

#include <memory>

// WS-Security (Security with a Timestamp and a UsernameToken) and WS-Addressing 1.0 headers
// (Action, To, MessageID, ReplyTo) for the UyumSoft service. A caller adds them to a call's
// headers; no port registers them.
namespace einvoice {

// A header whose element name and namespaces the caller may fix, and which can always send
// mustUnderstand. Its content is a message object of one of the header types of this unit.
class TMndSOAPHeader : public soap::SoapObjectHeader {
public:
    using SoapObjectHeader::SoapObjectHeader;

    // A header of one of this unit's header types, as its constructor leaves it (ToHeader is
    // written as "To", eFatura_Security as "Security").
    static std::unique_ptr<TMndSOAPHeader> create(const QString &typeName);

    bool AlwaysMustUnderstand = false;  // write mustUnderstand "0" when mustUnderstand is not set
    QString SNodeName;                  // element name instead of the class name
    QString SChildNamespace;            // namespace of the child elements; taken at the first writing when empty
    QString SHeaderNamespace;           // namespace of the header element
    QString SNodeNamespace;             // the node namespace of the first writing; recorded only

    void write(soap::SoapWriter &writer, soap::XmlNode &headerElement) override;
};

// The second-precision date-time of WS-Security timestamps (Created, Expires).
class TXSDateTimeWSE {
public:
    // Formats the value as given (the caller passes UTC), without fractions, with "Z" appended.
    void SetAsDateTime(const QDateTime &value);
    QString AsXmlDateTime() const { return text_; }
    soap::SoapValue value() const { return soap::SoapValue(text_); }

private:
    QString text_ = QStringLiteral("0001-01-01T00:00:00");
};

const soap::ClientDecl &EntUyumSoftDecl();
const soap::SoapClient &EntUyumSoft();

}  // namespace einvoice
