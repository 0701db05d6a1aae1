#pragma once

#include <QString>

#include <memory>
#include <utility>

namespace soap {

class SoapObject;
class SoapReader;
class SoapWriter;
class XmlNode;

// A SOAP header attached to a call. The generic header (SoapObjectHeader) writes a message
// object of a registered header type; hand-written headers override write() and read().
class TSOAPHeader {
public:
    virtual ~TSOAPHeader() = default;

    bool mustUnderstand = false;
    QString actor;

    // Adds the header's element(s) under the envelope's Header element.
    virtual void write(SoapWriter &writer, XmlNode &headerElement) = 0;
    // Reads the header from an element of a reply's Header.
    virtual void read(SoapReader &reader, const XmlNode &element);

protected:
    // mustUnderstand ("1") and actor in the envelope namespace, as every header writes them.
    void writeHeaderAttributes(XmlNode &element) const;
    void readHeaderAttributes(const XmlNode &element);
};

// A header whose content is a message object of a type derived from TSOAPHeader. It is written
// under the name and namespace of the port's header registration for its type, or else under
// the type's own registration.
class SoapObjectHeader : public TSOAPHeader {
public:
    explicit SoapObjectHeader(std::unique_ptr<SoapObject> object);
    ~SoapObjectHeader() override;

    SoapObject &object() { return *object_; }
    const SoapObject &object() const { return *object_; }

    void write(SoapWriter &writer, XmlNode &headerElement) override;
    void read(SoapReader &reader, const XmlNode &element) override;

protected:
    // The element's name and namespace: the port's header registration for the object's type
    // where it gives them, else the type's own registration.
    std::pair<QString, QString> registeredElement(const SoapWriter &writer) const;

private:
    std::unique_ptr<SoapObject> object_;
};

}  // namespace soap
