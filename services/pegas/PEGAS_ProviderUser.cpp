/*
 * Declares the client in the same table-driven way as the booking-management unit: the operation
 * rows yield the port and the messages. The contracts both services share are not written out
 * again but copied from the other unit's declaration, with a short list of member changes, while
 * the ProviderUser contracts are written here. The dependency runs one way: building this
 * declaration first builds the booking-management one, if that has not happened yet.
 */
#include "pegas/PEGAS_ProviderUser.h"

#include "ServiceClients.h"
#include "pegas/PEGAS_ProviderBookingManagement.h"
#include "pegas/PegasContracts.h"

#include "soap/SoapDeclRules.h"

#include <map>

namespace services {

using namespace soap;
using namespace pegas;

namespace {

// The fixed part of the names the service's schema gives its generic result bases.
const QString GenericSuffix = QStringLiteral("31M9iNCP");

// Checking the password, opening and closing a session need no session; changing the
// password is done for a logged-in user.
const std::vector<OperationRow> &operationRows()
{
    // The kind settles what a request carries besides its own fields. ChangeProviderUserPassword
    // is ProviderAuthorized, so the user and session ids come from the base and the row lists only
    // Password; the Plain operations name the Username or SessionId they need themselves.
    static const std::vector<OperationRow> rows = {
        {"CheckProviderUserPassword", "CheckProviderUserPassword", OperationKind::Plain,
         "Password string?, Username string?",
         "User ProviderUser?",
         "InvalidPassword boolean, ProviderUserNotFound boolean"},
        {"ChangeProviderUserPassword", "ChangeProviderUserPassword", OperationKind::ProviderAuthorized,
         "Password string?",
         "",
         "InvalidPassword boolean, ProviderUserNotFound boolean, SamePasswordRewriteAttempt boolean"},
        {"CreateProviderUserSession", "CreateProviderUserSession", OperationKind::Plain,
         "Password string?, Username string?",
         "SessionId guid, User ProviderUser?",
         "InvalidUsernameOrPassword boolean"},
        {"CloseProviderUserSession", "CloseProviderUserSession", OperationKind::Plain,
         "SessionId guid",
         "",
         "SessionNotFound boolean"},
    };
    return rows;
}

// The contracts this unit shares with the booking-management service, copied from that
// unit's declaration: the reference data (without the names in further languages) and the
// bases of parameters, results and errors. Where this service's schema differs, so does the copy.
std::vector<TypeDecl> sharedContracts()
{
    // Keyed by contract name. An entry is looked up only for the names collected below, so one for
    // a contract that is not copied has no effect. Members are dropped by name, so renaming one in
    // the booking-management unit means changing it here too.
    const std::map<QString, MemberChanges> changes = {
        {"DescriptionBase", {.drop = {"OptionalLanguageNames"}}},
        {"Location", {.drop = {"Code"}}},
        {"InsuranceRiskOption", {.drop = {"CurrencyId"}}},
        {"ProviderAuthorizedOperationParametersBase", {.replace = {field("ProviderUserId int?")}}},
        // The currencies catalogue is "Сurrencies" here, its first letter the Cyrillic capital Es
        // (U+0421); in code-point order it comes last.
        {"ReferenceDescription", {.drop = {"Currencies"}, .append = {field(QStringLiteral("\u0421urrencies [Currency]?"))}}},
    };
    // The reference contracts come from the same function the other unit uses, so one added there
    // is copied here as well. LocalizedString is left out, in step with dropping
    // OptionalLanguageNames from DescriptionBase.
    QStringList names;
    for (const TypeDecl &type : referenceDataContracts())
        if (type.name != QLatin1String("LocalizedString"))
            names << type.name;
    names << "OperationParametersBase" << "ProviderAuthorizedOperationParametersBase" << "OperationResultBase"
          << "ErrorBase" << "ProviderAuthorizedOperationErrorBase";

    const ClientDecl &booking = PEGAS_ProviderBookingManagementDecl();
    std::vector<TypeDecl> copies;
    // A name without an entry gets empty changes and is copied as it stands: ErrorBase stays the
    // same, while Location loses Code.
    for (const QString &name : names) {
        const auto change = changes.find(name);
        copies.push_back(CopyOf(DeclaredType(booking, name), name, change == changes.end() ? MemberChanges() : change->second));
    }
    return copies;
}

std::vector<TypeDecl> enums()
{
    // The names are separated by spaces and refer to the booking-management declaration. The
    // copied error bases depend on the first two: ErrorBase has a RequestCouldNotBeProcessedReason
    // field and ProviderAuthorizedOperationErrorBase a ProviderAccessDeniedReason field.
    return DeclaredTypes(PEGAS_ProviderBookingManagementDecl(),
                         "RequestCouldNotBeProcessedReason ProviderAccessDeniedReason PackageStructureType FlightClassType");
}

std::vector<TypeDecl> classes()
{
    // The messages are generated in Ns::User, the namespace the port also gets, whereas the
    // ProviderUser contracts below are in Ns::Service.
    const OperationMessages messages = operationMessages(operationRows(), Ns::User, GenericSuffix);
    return Types({
        sharedContracts(),
        messages.parameters,
        messages.resultBases,
        messages.results,
        messages.errors,
        contracts({
            {"ProviderUser", Ns::Service, nullptr,
             "AccessRights ProviderUserAccessRights?, FirstName string?, FormatOptions ProviderUserFormatOptions?, "
             "Id int, IsActive boolean, LastName string?, ProviderActualAddress string?, ProviderBrandName string?, "
             "ProviderCountryIsoCode string?, ProviderId int, ProviderInternationalName string?, "
             "ProviderLegalAddress string?, ProviderLegalName string?, ProviderTimeZoneOffset duration, Username string?"},
            {"ProviderUserAccessRights", Ns::Service, nullptr,
             "AllowClearHotelServiceAttentionFlag boolean, AllowConfirmCancellationRequest boolean, "
             "AllowConfirmHotelServices boolean, AllowMarkHotelServiceMessagesAsRead boolean, "
             "AllowRejectHotelServices boolean, AllowSendHotelServiceMessages boolean, "
             "AllowViewHotelServiceCostCalculationDetails boolean, AllowViewHotelServiceMessages boolean, "
             "AllowViewHotelServices boolean"},
            {"ProviderUserFormatOptions", Ns::Service, nullptr,
             "DateTimeFormat ProviderUserDateTimeFormatOption?, NumberFormat ProviderUserNumberFormatOption?"},
            {"ProviderUserDateTimeFormatOption", Ns::Service, nullptr,
             "ShortDateFormat string?, ShortDateTimeFormat string?, TimeFormat string?"},
            {"ProviderUserNumberFormatOption", Ns::Service, nullptr, "DecimalSeparator string?"},
        }),
    });
}

}  // namespace

const ClientDecl &PEGAS_ProviderUserDecl()
{
    static const ClientDecl decl{
        .unit = "PEGAS_ProviderUser",
        .ports = {port("IProviderUserService", "{A7D3F2C4-81B6-4E59-B0C8-3D6E9F1A2B47}", operationRows(), Ns::User)},
        .types = unitTypes(enums(), classes()),
    };
    return decl;
}

const SoapClient &PEGAS_ProviderUser()
{
    return registeredServiceClient(PEGAS_ProviderUserDecl());
}

}  // namespace services
