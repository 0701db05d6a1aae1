#pragma once

#include "ServiceNamespaces.h"

#include "soap/SoapDecl.h"

#include <QString>

#include <initializer_list>
#include <vector>

// What the tour operator's two WCF clients (booking management and provider user) declare
// alike: their namespaces, the table notation of their data contracts, the chain of generic
// result bases, the messages of an operation, and how a unit's type list is put together.
namespace services::pegas {

// The tour operator's namespace root (scheme and host). The operator's own value is not ours
// to publish; this placeholder on a reserved example domain stands for it in both services and
// in their SOAP actions.
inline const QString PegasRoot = QStringLiteral("http://pegas.example.com");

// The port, its operations and the contracts that both services share.
inline const QString PegasServiceNs = PegasRoot + QStringLiteral("/pegasys/api");
// IdNamePairOfint and IdNamePair.
inline const QString PegasSharedNs = PegasRoot + QStringLiteral("/shared");
// Bookings, hotel services, lists and the booking-management operations' messages.
inline const QString PegasBookingNs = ns::dataContract(QStringLiteral("Pegas.Pegasys.API.Contracts.ProviderBookingManagement"));
// The provider-user operations' messages.
inline const QString PegasUserNs = ns::dataContract(QStringLiteral("Pegas.Pegasys.API.Contracts.ProviderUser"));
// DateTimeOffset.
inline const QString PegasSystemNs = ns::dataContract(QStringLiteral("System"));

enum class Ns { Service, Shared, Booking, User, System };
QString namespaceOf(Ns ns);

// A data contract as one row: its name, namespace, base (or none) and its fields in wire order,
// separated by commas. A field is its element name and its type, "?" after the type marking it
// nillable: "Code string?, Rating unsignedByte, LegIds [int]?". Types are the XML Schema names
// (int, string, boolean, double, unsignedByte, short, dateTime), guid and duration, "any" for
// an untyped value, "[X]" for an array of X, else a contract or enumeration of the unit.
//
// Every field is optional. Names that clash with the original client's keywords (Name, Index,
// Type, Message, the type Package, the value Dynamic) are declared with a trailing underscore
// and registered under the wire name. The credentials and tokens (ApiUserKey, Password,
// SessionId, ProviderUserSessionId) are secrets.
struct TypeRow {
    const char *name;
    Ns ns;
    const char *base;
    const char *fields;
};

struct EnumRow {
    const char *name;
    Ns ns;
    const char *values;  // separated by white space, in declaration order
};

std::vector<soap::TypeDecl> contracts(std::initializer_list<TypeRow> rows);
std::vector<soap::TypeDecl> enumerations(std::initializer_list<EnumRow> rows);

// The field of a row, as a member (for a copy that replaces or adds one).
soap::MemberDecl field(const QString &notation);

// A point in time with its offset from UTC; its two members are always written.
soap::TypeDecl dateTimeOffset();

// What an operation's result carries between OperationResultBase and the result itself.
enum class OperationKind {
    Plain,               // the error record: OperationResultBaseOf<error><suffix>
    ProviderAuthorized,  // ... then ProviderAuthorizedOperationResultBaseOf<error><suffix>
    Modification,        // ... then the saved booking and the hotel service's additional information
};

// The chain of generic result bases of one operation, top down, each derived from the one before
// and the first from OperationResultBase. The bases are named after the service's generic types:
// base name, "Of", the error type and the service's suffix.
std::vector<soap::TypeDecl> resultBases(const QString &errorType, OperationKind kind, const QString &suffix);

// One operation and the stem of its message types: "GetBookingList" with "GetProviderBookingList"
// has GetProviderBookingListParameters, ...Result and ...Error. The own fields of the three types
// are in the row notation; their bases follow from the kind.
struct OperationRow {
    const char *operation;
    const char *stem;
    OperationKind kind;
    const char *parameterFields;
    const char *resultFields;
    const char *errorFields;
};

// The message types of a port's operations, in the order a unit registers them.
struct OperationMessages {
    std::vector<soap::TypeDecl> parameters;
    std::vector<soap::TypeDecl> resultBases;
    std::vector<soap::TypeDecl> results;
    std::vector<soap::TypeDecl> errors;
};
OperationMessages operationMessages(const std::vector<OperationRow> &rows, Ns messagesNs, const QString &suffix);

// A port of the tour operator: registered in the service namespace with "utf-8", document
// style, the SOAP action namespace + "/" + port + "/" + operation. Each operation takes one
// nillable "parameters" element and returns the element "<operation>Result" (optional and
// nillable), both in the messages' namespace.
soap::PortDecl port(const QString &name, const QString &guid, const std::vector<OperationRow> &rows, Ns messagesNs);

// A unit's type list in registration order: its array types (one per array field, named
// ArrayOf + the item's XML name, in the item's namespace) and enumerations; the type class of
// every contract; the element class of every contract (an unused twin, same XML name and
// namespace, named after it with "Element"); then guid and duration in the Serialization
// namespace and ArrayOfint and ArrayOfguid, where used, in the Serialization Arrays namespace.
std::vector<soap::TypeDecl> unitTypes(const std::vector<soap::TypeDecl> &enums,
                                      const std::vector<soap::TypeDecl> &classes);

}  // namespace services::pegas
