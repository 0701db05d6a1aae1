#pragma once

#include "soap/SoapSchema.h"
#include "soap/XmlTree.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace soap {

class SoapObject;
class SoapValue;
class TSOAPHeader;

// Reads a reply envelope into the operation's result (and its in-out parameters), or raises
// the SOAP fault it carries. An element that carries xsi:nil="true" reads as unset; an element
// whose xsi:type names a registered subtype of the declared type is read as that subtype, any
// other named type as the declared type.
class SoapReader {
public:
    SoapReader(const SoapClient &client, const PortInfo &port);

    SoapValue readResponse(const OperationInfo &operation, const QByteArray &reply, std::vector<SoapValue> &args);
    // Headers of the reply that the port registers for responses.
    std::vector<std::unique_ptr<TSOAPHeader>> takeHeaders() { return std::move(headers_); }
    // The texts read into Secret members so far, for masking the reply where it is observed.
    const QStringList &secrets() const { return secrets_; }

    // Throws ERemotableException when the document is a SOAP fault envelope.
    void raiseFault(const XmlNode &envelope) const;
    // True when the bytes hold a SOAP envelope whose body is a fault.
    static bool isFault(const QByteArray &reply);

    // Building blocks, also used by hand-written headers.
    const SoapClient &client() const { return client_; }
    void readMembers(const XmlNode &element, SoapObject &object) const;
    SoapValue readValue(const XmlNode &element, const TypeInfo &declared) const;

private:
    const XmlNode &dereference(const XmlNode &element) const;
    const TypeInfo &actualType(const XmlNode &element, const TypeInfo &declared) const;
    std::unique_ptr<SoapObject> readObject(const XmlNode &element, const TypeInfo &type) const;
    SoapValue readItems(const std::vector<XmlNode *> &elements, const TypeInfo &item) const;
    SoapValue readScalar(const XmlNode &element, const TypeInfo &type) const;
    // In-out parameters found in the response element replace the caller's arguments.
    void readInOutParameters(const OperationInfo &operation, const XmlNode &response, std::vector<SoapValue> &args) const;
    void readHeaders(const XmlNode &envelope);
    // The namespace the writer puts a member's element in (document style).
    QString memberNamespace(const MemberInfo &m, const MemberWire &wire) const;

    const SoapClient &client_;
    const PortInfo &port_;
    const XmlNode *body_ = nullptr;
    // The body's children that carry an id, by id (the first of each): the targets of
    // multi-references.
    QHash<QString, const XmlNode *> references_;
    std::vector<std::unique_ptr<TSOAPHeader>> headers_;
    mutable QStringList secrets_;
};

}  // namespace soap
