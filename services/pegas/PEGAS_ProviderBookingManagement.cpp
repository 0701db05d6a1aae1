/*
 * Declares a WCF client from tables. operationRows() holds one row per operation, and both the
 * port and the generated parameter, result and error classes are built from it, so an operation is
 * added in one place. classes() puts the base contracts beside the generated messages, enums()
 * lists the enumerations, and unitTypes() takes both. The provider-user unit copies several of
 * these enumerations and contracts by name, so a change here can reach that unit as well.
 */
#include "pegas/PEGAS_ProviderBookingManagement.h"

#include "ServiceClients.h"
#include "pegas/PegasContracts.h"

#include "soap/SoapDeclRules.h"

namespace services {

using namespace soap;
using namespace pegas;

namespace {

// The fixed part of the names the service's schema gives its generic result bases.
const QString GenericSuffix = QStringLiteral("l7g2yQMl");

// The operations in declaration order; the first five read, the other seven change one hotel
// service of one booking. Own fields of the parameters, the result and the error, in turn.
const std::vector<OperationRow> &operationRows()
{
    // Fields are written as name and type, split by commas, with brackets around a list's item
    // type. Adjacent literals join into one string, so a piece that is continued must end in a
    // comma and a space: without them, "ReturnBookingPersons boolean" would run into
    // "SearchParametersSets". Within each string the fields stand in alphabetical order, which is
    // the order WCF's data-contract serializer uses by default for the members of one class; a new
    // field belongs in its alphabetical place, not at the end.
    static const std::vector<OperationRow> rows = {
        {"GetBookingList", "GetProviderBookingList", OperationKind::ProviderAuthorized,
         "ReturnBookingMessages boolean, ReturnBookingPersons boolean, "
         "SearchParametersSets [ProviderBookingListSearchParametersSet]?, SkipResults int?, "
         "SortField ProviderBookingListSortField, SortOrder SortOrder, TakeResults int?",
         "Items [ProviderBookingListItem]?, SortField ProviderBookingListSortField, SortOrder SortOrder, "
         "TotalItemsFound int",
         ""},
        {"GetBookings", "GetProviderBookings", OperationKind::ProviderAuthorized,
         "BookingIds [int]?",
         "Bookings [ProviderBooking]?",
         ""},
        {"GetHotelServiceListOptions", "GetProviderBookingHotelServiceListOptions", OperationKind::ProviderAuthorized,
         "",
         "Options ProviderBookingHotelServiceListOptions?",
         "ViewHotelServiceOperationNotAllowed boolean"},
        {"GetHotelServiceList", "GetProviderBookingHotelServiceList", OperationKind::ProviderAuthorized,
         "ReturnServiceMessages boolean, ReturnServicePersons boolean, "
         "SearchParametersSets [ProviderBookingHotelServiceListSearchParametersSet]?, SkipResults int?, "
         "SortField ProviderBookingHotelServiceListSortField, SortOrder SortOrder, TakeResults int?",
         "Items [ProviderBookingHotelServiceListItem]?, SortField ProviderBookingHotelServiceListSortField, "
         "SortOrder SortOrder, TotalItemsFound int",
         "ViewHotelServiceOperationNotAllowed boolean"},
        {"GetHotelService", "GetProviderBookingHotelService", OperationKind::ProviderAuthorized,
         "BookingId int, ServiceGuid guid",
         "ArrivalRelatedFlights [ProviderBookingHotelServiceRelatedFlight]?, BookingId int, "
         "DepartureRelatedFlights [ProviderBookingHotelServiceRelatedFlight]?, "
         "HotelService ProviderBookingHotelService?, Persons [ProviderBookingPerson]?, "
         "RelatedHotelServices [ProviderBookingHotelServiceListItem]?",
         "ServiceNotFound boolean, ViewHotelServiceOperationNotAllowed boolean"},
        {"ConfirmHotelService", "ConfirmProviderBookingHotelService", OperationKind::Modification,
         "ConfirmationNumber string?, ExpectedVersion DateTimeOffset",
         "",
         "ConfirmHotelServiceOperationNotAllowed boolean, HotelServiceNotFound boolean, "
         "HotelServiceNotOnRequest boolean, VersionConflict boolean"},
        {"ConfirmHotelServiceCancellationRequest", "ConfirmProviderBookingHotelServiceCancellationRequest",
         OperationKind::Modification,
         "ExpectedVersion DateTimeOffset",
         "",
         "ConfirmCancellationRequestHotelServiceOperationNotAllowed boolean, HotelServiceNotCancelled boolean, "
         "HotelServiceNotFound boolean, VersionConflict boolean"},
        {"RejectHotelService", "RejectProviderBookingHotelService", OperationKind::Modification,
         "ExpectedVersion DateTimeOffset",
         "",
         "HotelServiceNotFound boolean, HotelServiceNotOnRequest boolean, "
         "RejectHotelServiceOperationNotAllowed boolean, VersionConflict boolean"},
        {"AddHotelServiceMessage", "AddProviderBookingHotelServiceMessage", OperationKind::Modification,
         "ExpectedVersion DateTimeOffset, Message string?",
         "",
         "AddHotelServiceMessageOperationNotAllowed boolean, HotelServiceNotFound boolean"},
        {"MarkHotelServiceMessageAsRead", "MarkProviderBookingHotelServiceMessageAsRead", OperationKind::Modification,
         "MessageGuid guid",
         "",
         "HotelServiceNotFound boolean, MarkHotelServiceMessageAsReadOperationNotAllowed boolean, "
         "MessageNotFound boolean"},
        {"UpdateHotelServiceConfirmationNumber", "UpdateProviderBookingHotelServiceConfirmationNumber",
         OperationKind::Modification,
         "ConfirmationNumber string?, ExpectedLastConfirmationNumber string?",
         "",
         "HotelServiceNotFound boolean, HotelServiceOnRequest boolean, VersionConflict boolean"},
        {"ClearHotelServiceAttentionFlag", "ClearProviderBookingHotelServiceAttentionFlag", OperationKind::Modification,
         "",
         "",
         "ClearHotelServiceAttentionFlagOperationNotAllowed boolean, HotelServiceNotFound boolean"},
    };
    // The table is static, so the reference stays valid, and the port and the messages are built
    // from the same rows.
    return rows;
}

std::vector<TypeDecl> enums()
{
    // Each entry gives the name, its namespace and its values separated by spaces, so a value
    // cannot itself contain a space. PEGAS_ProviderUser copies FlightClassType,
    // PackageStructureType, RequestCouldNotBeProcessedReason and ProviderAccessDeniedReason from
    // here by name; renaming one of them means renaming it there too.
    return enumerations({
        {"FlightClassType", Ns::Service, "First Business Economy"},
        {"PackageStructureType", Ns::Service, "Fixed Dynamic"},
        {"ProviderBookingServiceStatus", Ns::Booking,
         "NewRequest ChangeRequest Confirmed Rejected CancellationRequest ConfirmedCancellation"},
        {"Sex", Ns::Service, "None Male Female"},
        {"MessageDirection", Ns::Service, "FromTourOperator ToTourOperator"},
        {"ProviderBookingHotelServiceContractAdditionType", Ns::Booking,
         "PromotionReduction Spo EarlyBookingReduction Kickback CatalogContributionReduction StayPayReduction "
         "BonusPromotion"},
        {"ProviderBookingStatus", Ns::Booking, "Request Confirmed Rejected Cancelled"},
        {"FlightSpecialServiceRequestConfirmationStatus", Ns::Service, "None Confirmed Request Rejected"},
        {"RequestCouldNotBeProcessedReason", Ns::Service,
         "None RequestFailedUnexpectedly ApiUserNotFound ApiUserNotActive IpAddressNotAllowed ParametersNotProvided "
         "OperationAccessDenied"},
        {"ProviderAccessDeniedReason", Ns::Service,
         "None ProviderNotFound ProviderNotActive ProviderUserNotFound ProviderUserNotActive ProviderUserSessionNotFound "
         "SessionlessProviderUserAuthorizationNotAllowed"},
        {"SortOrder", Ns::Service, "None Ascending Descending"},
        {"ProviderBookingListSortField", Ns::Booking, "None Id BookingDateTime"},
        {"ProviderBookingHotelServiceListSortField", Ns::Booking, "None BookingDateTime"},
    });
}

// Joins the shared contract groups, the base classes written here and the messages generated from
// the operation table into one list. Each group of bases stands before the generated messages of
// the same kind: parameters, results, then errors.
std::vector<TypeDecl> classes()
{
    // Generates the messages in one go; the list below then places them group by group. The rows
    // and the namespace must be the ones given to port() in the declaration, so that the
    // operations and their messages agree.
    const OperationMessages messages = operationMessages(operationRows(), Ns::Booking, GenericSuffix);
    // A data contract carries its base's members first, so a request grows down the chain.
    // ConfirmHotelService carries ApiUserKey and PreferredLanguageCode, then ProviderUserId and
    // ProviderUserSessionId, then BookingId and ReturnLastSavedBooking, then HotelServiceGuid and
    // ReturnHotelServiceAdditionalInformation, and last its own ConfirmationNumber and
    // ExpectedVersion: ten members, two from each of four bases and two from the row. Moving a
    // field to another base changes its place in the messages built on it.
    return Types({
        dateTimeOffset(),
        referenceDataContracts(),
        hotelServiceContracts(),
        bookingContracts(),
        listContracts(),
        // What every request carries: the API user, the provider-user session and, for a
        // modification, the booking and the hotel service it changes.
        contracts({
            {"OperationParametersBase", Ns::Service, nullptr, "ApiUserKey string?, PreferredLanguageCode string?"},
            {"ProviderAuthorizedOperationParametersBase", Ns::Service, "OperationParametersBase",
             "ProviderUserId any?, ProviderUserSessionId guid?"},
            {"ProviderBookingModificationParametersBase", Ns::Booking, "ProviderAuthorizedOperationParametersBase",
             "BookingId int, ReturnLastSavedBooking boolean"},
            {"ProviderBookingHotelServiceModificationParametersBase", Ns::Booking,
             "ProviderBookingModificationParametersBase",
             "HotelServiceGuid guid, ReturnHotelServiceAdditionalInformation boolean"},
        }),
        messages.parameters,
        contracts({
            {"OperationResultBase", Ns::Service, nullptr, "IsSucceeded boolean, ReferenceDescription ReferenceDescription?"},
        }),
        messages.resultBases,
        messages.results,
        contracts({
            {"ErrorBase", Ns::Service, nullptr,
             "ErrorDescription string?, InvalidParameters boolean, InvalidParametersReason string?, "
             "RequestCouldNotBeProcessed boolean, RequestCouldNotBeProcessedReason RequestCouldNotBeProcessedReason"},
            {"ProviderAuthorizedOperationErrorBase", Ns::Service, "ErrorBase",
             "ProviderAccessDenied boolean, ProviderAccessDeniedReason ProviderAccessDeniedReason"},
        }),
        messages.errors,
    });
}

}  // namespace

const ClientDecl &PEGAS_ProviderBookingManagementDecl()
{
    // Built on the first call and then reused. PEGAS_ProviderUserDecl() reads this object while
    // building its own, so nothing called from here may ask for that unit's declaration:
    // re-entering the initialisation of a local static is undefined behaviour.
    static const ClientDecl decl{
        .unit = "PEGAS_ProviderBookingManagement",
        .ports = {port("IProviderBookingManagementService", "{5C0E8B61-3F47-4D2A-9E15-7A2B6C9D4E01}", operationRows(),
                       Ns::Booking)},
        .types = unitTypes(enums(), classes()),
    };
    return decl;
}

// The first use also builds the declaration, with its messages, if nothing has asked for it yet.
const SoapClient &PEGAS_ProviderBookingManagement()
{
    return registeredServiceClient(PEGAS_ProviderBookingManagementDecl());
}

}  // namespace services
