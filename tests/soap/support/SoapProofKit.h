#pragma once

#include "soap/SoapDecl.h"
#include "soap/SoapObject.h"
#include "soap/SoapSchema.h"

#include <QStringList>

#include <memory>
#include <ostream>

// The proof kit of a SOAP client unit: checks that every client's declaration gets the same
// way, whatever the service.
//
//   TEST(MyClient, Proof)
//   {
//       proveUnit(myUnitDecl(), myUnit(), {.ports = 1, .operations = 4, .classes = 7, .arrays = 2});
//   }
//
// proveUnit runs the four checks below and reports every failure with its reason; each is
// also callable on its own. A test of the unit's particular wire cases (a golden table) and of
// a call against LocalSoapServer comes beside it.

// What a unit declares, counted from its declaration.
struct UnitCensus {
    int ports = 0;
    int operations = 0;        // of all ports together
    int classes = 0;           // registered or not
    int arrays = 0;
    int enumerations = 0;
    int enumerationValues = 0;  // of all enumerations together
    int aliases = 0;
    int registrations = 0;     // further registrations of a type under another name
    int externalNames = 0;     // members with a registered external text (wire name, item name, namespace)
    bool operator==(const UnitCensus &) const = default;
};
void PrintTo(const UnitCensus &census, std::ostream *os);

UnitCensus censusOf(const soap::ClientDecl &decl);

// Every type name the declaration uses (bases, array items, aliased and re-registered types,
// members, parameters, results, headers, faults) that names no type, as "where: name".
QStringList unresolvedTypeNames(const soap::ClientDecl &decl, const soap::SoapClient &client);

// Classes whose own members are not in the code-point order of their wire names (for services
// that order every level that way).
QStringList membersOutOfCodePointOrder(const soap::ClientDecl &decl);

// How a sample instance is filled.
enum class SampleFill {
    All,           // every member
    NillableNil,   // every member, the nillable elements nil
    RequiredOnly,  // only the members that are not optional
};

// A populated instance of a class, walking its members: text with Turkish letters and <&>, an
// Int64 above 2^53, a decimal beyond a double's precision, date-times with an offset, the bytes
// 0 to 255, an XML fragment, each enumeration's last value, two items per array and nested
// objects to depth 3. A type already being filled is not nested again, unless `nestAgain` lets it
// nest inside itself that many times (so that a recursive type, such as a tree, runs its recursion).
std::unique_ptr<soap::SoapObject> sampleObject(const soap::TypeInfo &type, SampleFill fill = SampleFill::All,
                                               int nestAgain = 0);

// The every-type round trip: each class of the unit, populated in the three fills, and each
// array type, written in the wire style of the unit's first port (or `portName`), read back
// by its declared type and compared by describe(); every value of every enumeration written
// and read back. Nil elements read back unset; in the NillableNil fill the written message
// must mark each of them nil. Members kept off the wire (OffWire) are neither filled nor
// compared. Samples nest as sampleObject's with `nestAgain`. The result lists each failure with its reason.
QStringList roundTripFaults(const soap::ClientDecl &decl, const soap::SoapClient &client, const QString &portName = {},
                            int nestAgain = 0);

// The every-operation round trip of a port: each operation's arguments, sampled as above, written
// as its request and read back from it by the parameters' rules (a literal object or list from
// the body's element of its type, a holder class from the operation's element itself, an inline
// list from its repeated elements); and its result,
// sampled, written as the reply the port's style expects (the response element holding the
// return element, a holder's members or the inline items) and read back through the reader.
// The result lists each failure as "<operation> request|reply: reason".
QStringList operationRoundTripFaults(const soap::SoapClient &client, const QString &portName);

// Whether an element or attribute name names a secret: a password ("pass", "şifre", "parola"),
// a token, a session, a secret or an API key.
bool namesASecret(const QString &name);

// What observers of the exchange are shown of secrets: each operation of the port is called
// against a local service with sampled arguments (every text different), a sample of every
// header the port sends and a sampled reply; in the request and the reply that onBeforeExecute
// and onAfterExecute get, every element or attribute whose name names a secret and that carries
// a value (more than a Boolean) must read "****". A declaration that leaves such a parameter or
// member unmarked shows it. The result lists each as "<operation>: request|reply: <path> shown as
// "<value>"".
QStringList secretsShownToObservers(const soap::SoapClient &client, const QString &portName);

// Census against the expected figures, every type name resolved, every type round-tripped,
// and on every port no secret shown to observers.
void proveUnit(const soap::ClientDecl &decl, const soap::SoapClient &client, const UnitCensus &expected,
               const QString &portName = {}, int nestAgain = 0);
