#pragma once

#include <QString>

namespace soap {

// Namespaces of SOAP 1.1 and XML Schema that every envelope uses.
inline const QString SoapEnvelopeNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
inline const QString SoapEncodingNs = QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");
inline const QString XmlSchemaNs = QStringLiteral("http://www.w3.org/2001/XMLSchema");
inline const QString XmlSchemaInstanceNs = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

// Member kinds, as bit flags on a member, a parameter or a result.
enum MemberKind : unsigned {
    Required = 0,
    Optional = 1,        // written only while the member is specified
    Unbounded = 2,       // repeated element: one sibling per item, no wrapper
    Nillable = 4,        // the service declares the element nillable
    Unqualified = 8,     // written without a namespace
    Attribute = 16,      // an attribute of the owning element
    Text = 32,           // the text content of the owning element
    Any = 64,            // unused
    Reference = 128,     // document style: written in the namespace of the member type's registration
    Qualified = 256,     // an attribute written with a namespace prefix
    Secret = 0x10000,    // our own mark: the value is masked wherever a message is logged
    OffWire = 0x20000,   // our own mark: kept by the object only, never written or read (a read hook may fill it)
};

// Serialization options of a type (and of an instance).
enum SerializationOption : unsigned {
    xoHolderClass = 1,   // the object's own element is not written; its members go into the enclosing element
    xoInlineArrays = 4,  // an array type written as repeated elements without a wrapper
    xoLiteralParam = 8,  // the global element of a document/literal operation
    // Our own mark: a member is read only from an element in the namespace it is written in;
    // an element of its name in another namespace is skipped (data-contract services).
    xoExactNamespaces = 0x10000,
};

// Invoke options of a port (bit number = the option's ordinal).
enum TIntfInvokeOption : unsigned {
    ioDefault = 0,
    ioDocument = 1,
    ioLiteral = 2,
    ioHasDefaultSOAPAction = 3,
    ioHasReturnParamNames = 4,
    ioHasNamespace = 5,
    ioIsAppServerSOAP = 6,
    ioHasUDDIInfo = 7,
    ioHasAllSOAPActions = 8,
    ioSOAP12 = 9,
};

constexpr unsigned invokeOptionBit(TIntfInvokeOption option) { return 1u << option; }

// Direction of a header registration.
enum class HeaderDirection { Input, Output, All };

// Options of a call binding.
enum SoapOption : unsigned {
    soDontSendEmptyNodes = 1,  // an unassigned object is left out instead of being written nil
};

}  // namespace soap
