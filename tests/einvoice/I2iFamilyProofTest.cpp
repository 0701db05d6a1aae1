/*
 * Checks three client units that share XML names and port GUIDs with the Izibiz units, all of them
 * held in one SoapRegistry. The first test compares each unit's declarations with fixed counts and
 * makes sure its type names resolve inside it. The second asks each unit for an XML name that
 * several of its types may carry and checks which type answers. The third goes the other way: it
 * walks Izibiz's own declarations and ports and checks that the units registered later have not
 * taken over their lookups.
 */
#include "I2iProof.h"

#include "EInvoiceClients.h"
#include "EInvoiceNamespaces.h"
#include "edm/WSDLEDM.h"
#include "izibiz/WSDLIziBizArsiv.h"
#include "izibiz/WSDLIzibiz.h"
#include "turkbelge/WSDLTurkBelge.h"
#include "turkbelge/WSDLTurkBelgeArsiv.h"

#include <gtest/gtest.h>

using namespace soap;
using namespace einvoice;

// The units that copy the Izibiz tables, each proved with the Izibiz units registered before it.
TEST(I2iFamilyClients, EachUnitMatchesItsCensusResolvesWithinItselfAndRoundTripsEveryType)
{
    registerEInvoiceClients();
    // The last number of a row counts the types whose ctorOptions hold xoLiteralParam. It cannot
    // be derived from the operation count: 42 is twice the 21 operations of the first two units,
    // but the third has 35 for 20 operations. That third row names no aliases, so the field keeps
    // its default.
    i2i::proveUnits({
        {WSDLTurkBelgeDecl, WSDLTurkBelge,
         {.ports = 1, .operations = 21, .classes = 119, .arrays = 11, .enumerations = 6, .enumerationValues = 23, .aliases = 2,
          .externalNames = 15},
         42},
        {WSDLTurkBelgeArsivDecl, WSDLTurkBelgeArsiv,
         {.ports = 1, .operations = 21, .classes = 117, .arrays = 16, .enumerations = 5, .enumerationValues = 15, .aliases = 1,
          .externalNames = 4},
         42},
        {WSDLEDMDecl, WSDLEDM,
         {.ports = 1, .operations = 20, .classes = 104, .arrays = 16, .enumerations = 6, .enumerationValues = 184,
          .externalNames = 24},
         35},
    });
}

TEST(I2iFamilyClients, TwinsSharingAnXmlNameAnswerLookupsInRegistrationOrderWithinTheirUnit)
{
    const SoapClient &turkBelge = WSDLTurkBelge();
    const SoapClient &archive = WSDLTurkBelgeArsiv();
    const SoapClient &edm = WSDLEDM();
    // A row reads: unit, namespace, XML name, the type a lookup must find, and the other types
    // registered under that name. The type found need not bear the XML name itself:
    // "GetInvoiceResponse" finds the type GetInvoiceResponse2, and the type GetInvoiceResponse is
    // then the twin. An empty twin list checks the lookup alone. A lookup that finds nothing ends
    // the helper, so the rows after it are not checked.
    i2i::expectTwinLookups({
        {turkBelge, ns::I2iWsdl, "HEADER", "HEADER", {"HEADER2"}},
        {turkBelge, ns::I2iWsdl, "ENVELOPE", "ENVELOPE", {"ENVELOPE2", "ENVELOPE3"}},
        {turkBelge, ns::I2iWsdl, "MARK", "MARK", {"MARK2"}},
        {turkBelge, ns::I2iWsdl, "INVOICE_STATUS", "INVOICE_STATUS", {"INVOICE_STATUS2"}},
        {turkBelge, ns::I2iWsdl, "INVOICE_SEARCH_KEY", "INVOICE_SEARCH_KEY", {"INVOICE_SEARCH_KEY2"}},
        {turkBelge, ns::I2iWsdl, "Array_Of_ENVELOPE", "Array_Of_ENVELOPE", {"Array_Of_ENVELOPE2", "Array_Of_ENVELOPE3"}},
        {turkBelge, ns::I2iWsdl, "GetInvoiceResponse", "GetInvoiceResponse2", {"GetInvoiceResponse"}},
        {turkBelge, ns::I2iWsdl, "RequestFault", "RequestFault", {}},
        {turkBelge, ns::I2iEntity, "REQUEST_HEADERType", "REQUEST_HEADERType", {}},
        {turkBelge, ns::I2iCommon, "FLAG_VALUE", "FLAG_VALUE", {}},
        {turkBelge, ns::XmlMime, "Array_Of_base64Binary", "Array_Of_base64Binary", {}},
        {archive, ns::I2iArchive, "HEADER", "HEADER", {"HEADER2", "HEADER3"}},
        {archive, ns::I2iArchive, "MARK", "MARK", {}},
        {archive, ns::I2iArchive, "EArchiveInvoiceCountRequest", "EArchiveInvoiceCountRequest2", {"EArchiveInvoiceCountRequest"}},
        {archive, ns::I2iArchive, "RequestFault", "RequestFault", {}},
        {archive, ns::I2iEntity, "REQUEST_ERRORType", "REQUEST_ERRORType", {}},
        {archive, ns::I2iEntity, "REQUEST_HEADERType", "REQUEST_HEADERType", {}},
        {edm, ns::DotNetDefault, "HEADER", "HEADER", {"HEADER2"}},
        {edm, ns::DotNetDefault, "MARK", "MARK", {"MARK2"}},
        {edm, ns::DotNetDefault, "ENVELOPE", "ENVELOPE", {"ENVELOPE2", "ENVELOPE3"}},
        {edm, ns::DotNetDefault, "SENDER", "SENDER", {"SENDER2"}},
        {edm, ns::DotNetDefault, "RECEIVER", "RECEIVER", {"RECEIVER2"}},
        {edm, ns::DotNetDefault, "Array_Of_ENVELOPE", "Array_Of_ENVELOPE", {"Array_Of_ENVELOPE2"}},
        {edm, ns::DotNetDefault, "LoginResponse", "LoginResponse2", {"LoginResponse"}},
        {edm, ns::DotNetDefault, "REQUEST_HEADERType", "REQUEST_HEADERType", {}},
        {edm, ns::DotNetDefault, "RequestFault", "RequestFault", {}},
        {edm, ns::I2iCommon, "ATTRIBUTESTYPE", "ATTRIBUTESTYPE", {}},
        {edm, ns::XmlMime, "base64Binary", "base64Binary", {}},
        {edm, ns::UneceUnqualifiedDataTypes, "AmountType", "AmountType", {}},
        {edm, ns::UneceCurrencyCodes, "CurrencyCodeContentType", "CurrencyCodeContentType", {}},
    });
}

// The later units register Izibiz's XML names and reuse its port identities; every lookup that
// Izibiz's own registrations answered before answers the same after them.
TEST(I2iFamilyClients, IzibizRegistrationsLookupsAndIdentitiesMeanWhatTheyMeantBefore)
{
    registerEInvoiceClients();
    for (const SoapClient *izibiz : {&WSDLIzibiz(), &WSDLIziBizArsiv()}) {
        // The unit is recognised by the address of its client object, so the declarations walked
        // belong to the client being asked.
        const ClientDecl &decl = izibiz == &WSDLIzibiz() ? WSDLIzibizDecl() : WSDLIziBizArsivDecl();
        // Counts pairs of a type and a later unit, so one type adds up to three.
        int shared = 0;
        for (const TypeDecl &type : decl.types) {
            const TypeInfo &own = izibiz->type(type.name);
            const TypeRegistration reg = izibiz->registrationOf(own);
            for (const SoapClient *later : {&WSDLEDM(), &WSDLTurkBelge(), &WSDLTurkBelgeArsiv()})
                shared += later->ownTypeForXmlName(reg.ns, reg.name) != nullptr;
            // Asked through Izibiz's client, the name must be answered by that client. The type
            // found is not compared with `own`, because a twin registered earlier under the same
            // name may rightly answer.
            const TypeInfo *first = izibiz->typeForXmlName(reg.ns, reg.name);
            ASSERT_NE(first, nullptr) << type.name.toStdString();
            EXPECT_EQ(first->client, izibiz) << type.name.toStdString() << " is looked up in " << first->client->unit().toStdString();
            // With nullptr no unit is given as the one asking. The answer may then come from any
            // unit but the three later ones.
            const SoapClient *anywhere = SoapRegistry::instance().typeForXmlName(reg.ns, reg.name, nullptr)->client;
            for (const SoapClient *later : {&WSDLEDM(), &WSDLTurkBelge(), &WSDLTurkBelgeArsiv()})
                EXPECT_NE(anywhere, later) << "a lookup from elsewhere now finds " << later->unit().toStdString() << "'s "
                                           << type.name.toStdString();
        }
        // Without shared names the lookups above could not go wrong and would prove nothing, so a
        // minimum overlap is demanded.
        EXPECT_GT(shared, 50) << izibiz->unit().toStdString() << ": the later units were expected to share its names";
    }

    // The identities answer with Izibiz's ports and their shorter operation tables; TurkBelge's
    // ports, reached through their own units, have all of theirs.
    struct Identity {
        const char *guid;
        // References, not copies: the lookup by GUID below is compared by address with the port
        // inside the client.
        const PortInfo &izibiz;
        const PortInfo &turkBelge;
        size_t izibizOperations;
    };
    const Identity identities[] = {
        {"{78A5D2BC-2D11-6A64-DB25-37E881787C35}", WSDLIzibiz().port("EFaturaOIBPort"), WSDLTurkBelge().port("EFaturaOIBPort"), 18},
        {"{48D0245B-E692-36B1-5365-B9259A528CAA}", WSDLIziBizArsiv().port("EFaturaArchivePort"),
         WSDLTurkBelgeArsiv().port("EFaturaArchivePort"), 16},
    };
    for (const Identity &identity : identities) {
        // Both ports of a row carry this GUID, so the address returned tells which registration
        // answers for it.
        const PortInfo *found = SoapRegistry::instance().findPortByGuid(identity.guid);
        EXPECT_EQ(found, &identity.izibiz);
        EXPECT_EQ(identity.izibiz.operations.size(), identity.izibizOperations);
        EXPECT_EQ(identity.turkBelge.operations.size(), 21u);
        // The operation tables differ in length (18 and 16 against 21), but the fields compared
        // here must agree between two ports that share an identity.
        EXPECT_EQ(identity.turkBelge.guid, identity.izibiz.guid);
        EXPECT_EQ(identity.turkBelge.ns, identity.izibiz.ns);
        EXPECT_EQ(identity.turkBelge.options, identity.izibiz.options);
        EXPECT_EQ(identity.turkBelge.encoding, identity.izibiz.encoding);
    }
}
