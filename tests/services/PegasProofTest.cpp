/*
 * Checks that the declaration tables of two clients and the types resolved from them agree with
 * each other and with fixed counts. Most tests collect declarations with contractsOf, look the
 * same names up in the client and compare names, namespaces, bases and members. Lists of strings
 * are compared instead of flags, so a mismatch prints the names involved. Resolved types are
 * compared by address, because each client keeps its own objects even for types that share a name.
 * The last test registers all clients before it asks the global registry, where the order of
 * registration decides the answer.
 */
#include "SoapProofKit.h"

#include "ServiceClients.h"
#include "pegas/PEGAS_ProviderBookingManagement.h"
#include "pegas/PEGAS_ProviderUser.h"
#include "pegas/PegasContracts.h"

#include "soap/SoapDeclRules.h"

#include <gtest/gtest.h>

#include <set>

using namespace soap;
using namespace services;
using namespace services::pegas;

namespace {

// The unit's contracts: its classes without their element classes.
std::vector<const TypeDecl *> contractsOf(const ClientDecl &decl)
{
    // Holds pointers into decl.types, so the declaration must outlive the result and its list must
    // not change meanwhile.
    std::vector<const TypeDecl *> result;
    // Element classes are told apart by their name alone, so a contract whose own name ended in
    // Element would drop out of each test built on this.
    for (const TypeDecl &type : decl.types)
        if (type.form == TypeForm::Class && !type.name.endsWith(QLatin1String("Element")))
            result.push_back(&type);
    return result;
}

QStringList wireNames(const TypeInfo &type)
{
    QStringList names;
    // members covers the inherited fields too, bases first, in contrast to ownMembers. The result
    // is the order in which the fields travel.
    for (const MemberInfo *m : type.members)
        names << type.wire(*m).name;
    return names;
}

QString memberText(const MemberDecl &m)
{
    // One string holds everything that is compared about a member, so a change of type shows up as
    // one text removed and another added. With no ext the text ends in a space, and the expected
    // differences below include that space.
    return QStringLiteral("%1 %2 %3 %4").arg(m.name, m.type).arg(m.kind).arg(m.ext);
}

}  // namespace

// The counts hang together: 186 contracts with their element classes make 372 classes, 94 and 2
// arrays make 96, and 128 and 5 names make 133. For the provider user, 22 and 59 contracts make
// 81, doubled 162. Adding one contract therefore moves more than one number.
TEST(PegasClients, EachUnitMatchesItsCensusResolvesAndRoundTripsEveryType)
{
    // Booking management: 186 contracts, each with its element class; 94 arrays of contracts
    // and enumerations plus ArrayOfint and ArrayOfguid; guid and duration; 128 array fields
    // with their item names and five renamed fields (Name twice, Index, Type, Message).
    proveUnit(PEGAS_ProviderBookingManagementDecl(), PEGAS_ProviderBookingManagement(),
              {.ports = 1, .operations = 12, .classes = 372, .arrays = 96, .enumerations = 13, .enumerationValues = 53,
               .aliases = 2, .externalNames = 133});
    // Provider user: 22 contracts of its own and 59 copies, each with its element class.
    proveUnit(PEGAS_ProviderUserDecl(), PEGAS_ProviderUser(),
              {.ports = 1, .operations = 4, .classes = 162, .arrays = 51, .enumerations = 4, .enumerationValues = 19,
               .aliases = 2, .externalNames = 56});
}

TEST(PegasClients, ContractsBySubjectMatchTheirTables)
{
    // The four tables hold 55, 11, 18 and 20 contracts, 104 together; DateTimeOffset and the 81
    // message types bring the total to 186, half of the 372 classes counted above.
    EXPECT_EQ(referenceDataContracts().size(), 55u);
    EXPECT_EQ(hotelServiceContracts().size(), 11u);
    EXPECT_EQ(bookingContracts().size(), 18u);
    EXPECT_EQ(listContracts().size(), 20u);
    // With DateTimeOffset, the rest are the 81 types of the operations' messages.
    EXPECT_EQ(contractsOf(PEGAS_ProviderBookingManagementDecl()).size(), 1u + 55 + 11 + 18 + 20 + 81);

    std::set<QString> booking;
    // Collects names alone, so the count below says which contracts are shared but not whether
    // their members agree.
    for (const TypeDecl *type : contractsOf(PEGAS_ProviderBookingManagementDecl()))
        booking.insert(type->name);
    int own = 0;
    for (const TypeDecl *type : contractsOf(PEGAS_ProviderUserDecl()))
        own += booking.count(type->name) ? 0 : 1;
    EXPECT_EQ(own, 22);
    EXPECT_EQ(contractsOf(PEGAS_ProviderUserDecl()).size(), 22u + 59);
}

// The data contract serializer expects the members of each level in ordinal order and can silently
// miss one that comes out of turn, so a misplaced field would be lost without an error.
TEST(PegasClients, FieldsAreInCodePointOrderAtEveryLevel)
{
    // Comparing with an empty list makes a failure print the members that are out of place.
    EXPECT_EQ(membersOutOfCodePointOrder(PEGAS_ProviderBookingManagementDecl()), QStringList());
    EXPECT_EQ(membersOutOfCodePointOrder(PEGAS_ProviderUserDecl()), QStringList());

    // The currencies catalogue: Latin between Countries and Excursions here, Cyrillic and last there.
    const QStringList latin = wireNames(PEGAS_ProviderBookingManagement().type("ReferenceDescription"));
    // This also proves that the field exists: a missing one gives -1, while the right side is
    // never below 0.
    EXPECT_EQ(latin.indexOf("Currencies"), latin.indexOf("Countries") + 1);
    const QStringList cyrillic = wireNames(PEGAS_ProviderUser().type("ReferenceDescription"));
    // U+0421 lies beyond all the Latin letters, so code point order puts this field last although
    // it looks as if it began with C.
    EXPECT_EQ(cyrillic.last(), QStringLiteral("\u0421urrencies"));
    EXPECT_FALSE(cyrillic.contains("Currencies"));
    EXPECT_EQ(cyrillic.size(), 44);
}

TEST(PegasClients, ChainRuleGeneratesEveryGenericResultBase)
{
    // The generated names of each client share one ending, so counting by suffix finds a base that
    // is missing or was generated twice.
    const auto count = [](const ClientDecl &decl, const char *suffix) {
        int n = 0;
        for (const TypeDecl *type : contractsOf(decl))
            n += type->name.endsWith(QLatin1String(suffix)) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(count(PEGAS_ProviderBookingManagementDecl(), "l7g2yQMl"), 38);
    EXPECT_EQ(count(PEGAS_ProviderUserDecl(), "31M9iNCP"), 5);

    // A modification's chain, top down, with the namespace of each level.
    struct Level {
        const char *name;
        // Refers to the namespace constants, so the check compares against the same values the
        // clients are registered with.
        const QString &ns;
    };
    // The namespace changes from the service's to the booking one at the fourth level. IsSucceeded
    // and Error therefore arrive in one namespace and LastSavedBooking in the other, within the
    // same result element.
    const Level chain[] = {
        {"OperationResultBase", PegasServiceNs},
        {"OperationResultBaseOfConfirmProviderBookingHotelServiceErrorl7g2yQMl", PegasServiceNs},
        {"ProviderAuthorizedOperationResultBaseOfConfirmProviderBookingHotelServiceErrorl7g2yQMl", PegasServiceNs},
        {"ProviderBookingModificationResultBaseOfConfirmProviderBookingHotelServiceErrorl7g2yQMl", PegasBookingNs},
        {"ProviderBookingHotelServiceModificationResultBaseOfConfirmProviderBookingHotelServiceErrorl7g2yQMl", PegasBookingNs},
        {"ConfirmProviderBookingHotelServiceResult", PegasBookingNs},
    };
    const SoapClient &booking = PEGAS_ProviderBookingManagement();
    const TypeInfo *level = &booking.type("ConfirmProviderBookingHotelServiceResult");
    // The table reads from the root down but base pointers lead up, so it is walked backwards, in
    // step with level.
    for (auto it = std::rbegin(chain); it != std::rend(chain); ++it, level = level->base) {
        // Stops the test when the chain is shorter than the table, as the next lines would
        // dereference a null pointer.
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->name, QString::fromLatin1(it->name));
        // The namespace is kept in the client's registration, not in the type itself.
        EXPECT_EQ(booking.registrationOf(*level).ns, it->ns) << it->name;
    }

    // What each result exposes through its bases, by kind of operation.
    for (const OperationInfo &op : booking.port("IProviderBookingManagementService").operations) {
        const QStringList fields = wireNames(*op.result);
        // The operation's number stands for its kind, so a query numbered 5 or higher would be
        // held to the modification's fields.
        const bool modification = op.index >= 5;
        EXPECT_EQ(fields.mid(0, 3), QStringList({"IsSucceeded", "ReferenceDescription", "Error"})) << op.name.toStdString();
        // The rest of the list is compared in full, so a modification has exactly five fields; for
        // a query just the absence of the saved booking is checked.
        if (modification)
            EXPECT_EQ(fields.mid(3), QStringList({"LastSavedBooking", "HotelServiceAdditionalInformation"})) << op.name.toStdString();
        else
            EXPECT_FALSE(fields.contains("LastSavedBooking")) << op.name.toStdString();
        // Cutting the six letters of Result leaves the stem:
        // ConfirmProviderBookingHotelServiceResult must pair with
        // ConfirmProviderBookingHotelServiceError.
        EXPECT_EQ(op.result->member("Error")->type->name, op.result->name.chopped(6) + "Error") << op.name.toStdString();
    }
    const SoapClient &user = PEGAS_ProviderUser();
    EXPECT_EQ(wireNames(user.type("ChangeProviderUserPasswordResult")), QStringList({"IsSucceeded", "ReferenceDescription", "Error"}));
    EXPECT_EQ(user.type("ChangeProviderUserPasswordResult").base->name,
              QStringLiteral("ProviderAuthorizedOperationResultBaseOfChangeProviderUserPasswordError31M9iNCP"));
    // Two steps up already reach the root, so a single generic level lies between them.
    EXPECT_EQ(user.type("CloseProviderUserSessionResult").base->base->name, QStringLiteral("OperationResultBase"));
}

TEST(PegasClients, ProviderUserCopiesDifferOnlyWhereItsSchemaDoes)
{
    const ClientDecl &booking = PEGAS_ProviderBookingManagementDecl();
    QStringList differences;
    for (const TypeDecl *copy : contractsOf(PEGAS_ProviderUserDecl())) {
        const auto source = std::find_if(booking.types.begin(), booking.types.end(),
                                         [&](const TypeDecl &t) { return t.name == copy->name; });
        // The provider user's own contracts have no counterpart and are passed over.
        if (source == booking.types.end())
            continue;
        // Namespace, base and XML name must agree for each shared contract; differences are
        // collected for members alone.
        EXPECT_EQ(copy->ns, source->ns) << copy->name.toStdString();
        EXPECT_EQ(copy->base, source->base) << copy->name.toStdString();
        EXPECT_EQ(copy->xmlName, source->xmlName) << copy->name.toStdString();
        QStringList theirs, ours;
        for (const MemberDecl &m : source->members)
            theirs << memberText(m);
        for (const MemberDecl &m : copy->members)
            ours << memberText(m);
        // Membership is compared in both directions without regard to position; the order of
        // fields is covered by the code point test.
        for (const QString &m : theirs)
            if (!ours.contains(m))
                differences << copy->name + " - " + m;
        for (const QString &m : ours)
            if (!theirs.contains(m))
                differences << copy->name + " + " + m;
    }
    // The entries follow the order of the provider-user declarations, removals before additions
    // within a type, so moving a contract there changes this list as well. ProviderUserId appears
    // twice because its type went from Variant to int.
    EXPECT_EQ(differences, QStringList({
                               "ReferenceDescription - Currencies ArrayOfCurrency 5 [ArrayItemName=\"Currency\"]",
                               "ReferenceDescription + \u0421urrencies ArrayOfCurrency 5 [ArrayItemName=\"Currency\"]",
                               "DescriptionBase - OptionalLanguageNames ArrayOfLocalizedString 5 [ArrayItemName=\"LocalizedString\"]",
                               "Location - Code string 5 ",
                               "InsuranceRiskOption - CurrencyId int 1 ",
                               "ProviderAuthorizedOperationParametersBase - ProviderUserId Variant 5 ",
                               "ProviderAuthorizedOperationParametersBase + ProviderUserId int 5 ",
                           }));

    // Each unit reads and writes through its own copy, registered under the same name.
    const TypeInfo &ours = PEGAS_ProviderUser().type("ReferenceDescription");
    const TypeInfo &theirs = PEGAS_ProviderBookingManagement().type("ReferenceDescription");
    // Two distinct objects under one name and namespace: a type taken from one client does not
    // stand in for the other's.
    EXPECT_NE(&ours, &theirs);
    EXPECT_EQ(PEGAS_ProviderUser().typeForXmlName(PegasServiceNs, "ReferenceDescription"), &ours);
    EXPECT_EQ(PEGAS_ProviderBookingManagement().typeForXmlName(PegasServiceNs, "ReferenceDescription"), &theirs);
    EXPECT_EQ(PEGAS_ProviderUser().ownType("LocalizedString"), nullptr) << "a copy of a type the unit lacks";
}

TEST(PegasClients, EveryContractHasAnUnusedElementClassRegisteredAfterIt)
{
    // The pairs hold references, so the addresses compared below are those of the clients' own
    // types.
    const std::pair<const ClientDecl &, const SoapClient &> units[] = {
        {PEGAS_ProviderBookingManagementDecl(), PEGAS_ProviderBookingManagement()},
        {PEGAS_ProviderUserDecl(), PEGAS_ProviderUser()},
    };
    for (const auto &[decl, client] : units) {
        for (const TypeDecl *contract : contractsOf(decl)) {
            const TypeInfo &type = client.type(contract->name);
            const TypeRegistration reg = client.registrationOf(type);
            // The element class is found through the registered XML name, not the class name:
            // Package_ is registered as Package, so its partner is PackageElement.
            const TypeInfo *element = client.findType(reg.name + "Element");
            ASSERT_NE(element, nullptr) << contract->name.toStdString();
            EXPECT_EQ(element->base, &type);
            // It adds no fields, so it writes the same content as the contract it derives from.
            EXPECT_TRUE(element->ownMembers.empty());
            EXPECT_EQ(client.registrationOf(*element).name, reg.name);
            EXPECT_EQ(client.registrationOf(*element).ns, reg.ns);
            // The type class answers lookups by the shared XML name.
            EXPECT_EQ(client.typeForXmlName(reg.ns, reg.name), &type) << contract->name.toStdString();
        }
    }
    // Package keeps its element name: the class is Package_.
    const SoapClient &booking = PEGAS_ProviderBookingManagement();
    EXPECT_EQ(booking.registrationOf(booking.type("Package_")).name, QStringLiteral("Package"));
    // An array is declared with the element name of its items, which must still resolve to the
    // class with the underscore.
    EXPECT_EQ(booking.type("ArrayOfPackage").itemType(), &booking.type("Package_"));
}

TEST(PegasClients, PortsAreRegisteredAsTheServiceDescribesThem)
{
    struct Row {
        const PortInfo &port;
        // The namespace of the parameters and result elements, which differs between the services
        // although both ports are in the service namespace.
        const QString &messagesNs;
        int operations;
    };
    const Row rows[] = {
        {PEGAS_ProviderBookingManagement().port("IProviderBookingManagementService"), PegasBookingNs, 12},
        {PEGAS_ProviderUser().port("IProviderUserService"), PegasUserNs, 4},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(row.port.ns, PegasServiceNs);
        EXPECT_EQ(row.port.style(), WireStyle::DocumentWrapped);
        EXPECT_EQ(row.port.encoding, QStringLiteral("utf-8"));
        // A hard stop, as checking the operations one by one says little when their number is
        // wrong.
        ASSERT_EQ(int(row.port.operations.size()), row.operations);
        for (const OperationInfo &op : row.port.operations) {
            // The action joins namespace, port and operation with slashes; a service of this kind
            // picks the operation by it.
            EXPECT_EQ(row.port.soapAction(op), PegasServiceNs + "/" + row.port.name + "/" + op.name);
            EXPECT_EQ(op.returnName, op.name + "Result");
            // The result may be missing or nil. The parameter below is nillable but not optional,
            // which is why a request without any fields still carries an empty parameters element.
            EXPECT_EQ(op.resultKind, unsigned(Optional | Nillable));
            EXPECT_EQ(op.resultNs, row.messagesNs);
            ASSERT_EQ(op.params.size(), 1u);
            EXPECT_EQ(op.params[0].name, QStringLiteral("parameters"));
            EXPECT_EQ(op.params[0].kind, unsigned(Nillable));
            EXPECT_EQ(op.params[0].ns, row.messagesNs);
            // Removing the ten letters of Parameters and the six of Result must leave the same
            // stem, for example GetProviderBookings, so an operation cannot be paired with another
            // one's result.
            EXPECT_EQ(op.params[0].type->name.chopped(10), op.result->name.chopped(6)) << op.name.toStdString();
        }
    }
    // The booking-management unit registers first: its contract answers a lookup from outside both units.
    registerServiceClients();
    // The null argument means that no client is asking, so neither copy has precedence by
    // ownership and the one registered first wins.
    EXPECT_EQ(SoapRegistry::instance().typeForXmlName(PegasServiceNs, "ReferenceDescription", nullptr),
              &PEGAS_ProviderBookingManagement().type("ReferenceDescription"));
}
