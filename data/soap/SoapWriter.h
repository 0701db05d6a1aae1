#pragma once

#include "soap/SoapSchema.h"
#include "soap/XmlTree.h"

#include <QStringList>

namespace soap {

class SoapObject;
class SoapValue;
class TSOAPHeader;

// Writes the request envelope of one call in the port's wire style:
//   RPC/encoded       Body (with encodingStyle) > operation element > parameters typed with xsi:type;
//   document/wrapped  Body > operation element > one element per parameter;
//   document/literal  Body > each parameter as the global element of its type.
// Values of members marked Secret are collected for masking; raw XML that is not well-formed
// is refused before anything is written.
class SoapWriter {
public:
    SoapWriter(const SoapClient &client, const PortInfo &port, unsigned soapOptions = 0);

    QByteArray writeRequest(const OperationInfo &operation, const std::vector<SoapValue> &args,
                            const std::vector<std::unique_ptr<TSOAPHeader>> &headers);

    // Building blocks, also used by hand-written headers.
    const SoapClient &client() const { return client_; }
    const PortInfo &port() const { return port_; }
    XmlNode &envelope() { return *envelope_; }
    bool encoded() const { return encoded_; }
    TypeRegistration registrationOf(const TypeInfo &type) const;
    // The members of an object: attributes, text content and child elements, in member order.
    // A child namespace, when given, replaces the declaring type's namespace for the object's
    // own qualified elements (hand-written headers fix it).
    void writeMembers(XmlNode &element, const SoapObject &object, const QString &childNs = {});
    // One value under a parent, as a member of this name, namespace, type and kind is written
    // (an object of a holder class puts its members straight into the parent).
    void writeValue(XmlNode &parent, const QString &ns, const QString &name, const TypeInfo &type,
                    const SoapValue &value, unsigned kind = Required);
    void addSecret(const QString &value);
    const QStringList &secrets() const { return secrets_; }

private:
    struct Slot {
        QString ns;
        QString name;
        const TypeInfo *type = nullptr;
        QString typeName;
        unsigned kind = Required;
        QString itemName;
        QString itemNs;
        bool inlineArray = false;
    };

    void writeSlot(XmlNode &parent, const Slot &slot, const SoapValue &value);
    void writeArray(XmlNode &parent, const Slot &slot, const SoapValue &value);
    void writeNil(XmlNode &parent, const Slot &slot);
    // Raw XML that is not well-formed where it would stand is refused, naming the member or parameter.
    void refuseMalformedXml(const TypeInfo &type, const SoapValue &value, const QString &name) const;
    void writeTypeAttribute(XmlNode &element, const TypeInfo &type);
    QString scalarText(const TypeInfo &type, const SoapValue &value, unsigned kind);
    void writeParameters(XmlNode &body, const OperationInfo &operation, const std::vector<SoapValue> &args);

    const SoapClient &client_;
    const PortInfo &port_;
    unsigned soapOptions_;
    bool encoded_;
    std::unique_ptr<XmlNode> envelope_;
    QStringList secrets_;
};

}  // namespace soap
