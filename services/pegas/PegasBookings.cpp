/*
 * Builds the type declarations for bookings, from a single person up to search results, as three
 * tables of text rows that contracts() parses into TypeDecl values. Each function makes a new list
 * on every call and keeps no state of its own. The lists refer to one another by type name only: a
 * booking holds persons and hotel services from the hotel table, and the hotel-service list reuses
 * that table's contract-addition comments. unitTypes() resolves the item names of array fields, so
 * a unit has to hand it the lists that belong together, along with the enumerations they mention.
 */
#include "pegas/PegasContracts.h"

#include "soap/SoapDeclRules.h"

#include <algorithm>

namespace services::pegas {

using namespace soap;

// The other two lists lean on this one. bookingContracts() uses ProviderBookingPerson and
// ProviderBookingHotelService as array items, and listContracts() uses
// ProviderBookingHotelServiceContractAdditionComment as an array item and Accommodation as a plain
// field type. If an array item is renamed or dropped here, unitTypes() throws for a unit that
// still refers to it. A plain field type is not looked up there, so after a change to
// Accommodation its uses have to be checked by hand.
std::vector<TypeDecl> hotelServiceContracts()
{
    // Adjacent literals join into one text before it is parsed, so a continued line must end in a
    // comma. Without the one after "LastUpdateDateTime DateTimeOffset", the piece would run on
    // into "Status ProviderBookingServiceStatus", four words instead of two, and field() would
    // throw. Fields stand in alphabetical order within a row, which is how WCF's data contract
    // serializer orders members by default; insert a new field at its alphabetical place, not at
    // the end. As an example of the notation, "AttributeIds [int]?" becomes an optional, nillable
    // member of type ArrayOfint with the item name "int".
    return contracts({
        {"ProviderBookingPerson", Ns::Booking, nullptr,
         "Address string?, AttributeIds [int]?, Cancelled boolean, Cellphone string?, CitizenshipId int?, "
         "DateOfBirth dateTime, Email string?, FirstName string?, Guid guid, LastName string?, Phone string?, "
         "Sex Sex, TravelDocumentExpirationDate dateTime?, TravelDocumentIssueDate dateTime?, "
         "TravelDocumentIssuer string?, TravelDocumentNotProvided boolean, TravelDocumentNumber string?, "
         "TravelDocumentTypeId int?"},
        {"ProviderBookingServiceBase", Ns::Booking, nullptr,
         "BookingDateTime DateTimeOffset, Guid guid, LastUpdateDateTime DateTimeOffset, "
         "Status ProviderBookingServiceStatus, StatusLastUpdateDateTime DateTimeOffset"},
        {"ProviderBookingHotelService", Ns::Booking, "ProviderBookingServiceBase",
         "Accommodation Accommodation, CancelledPeriods [ProviderBookingHotelServiceCancelledPeriod]?, "
         "CheckInDate dateTime, ConfirmationNumber string?, "
         "ContractAdditionComments [ProviderBookingHotelServiceContractAdditionComment]?, HotelId int, "
         "HotelSpecialServiceRequestIds [int]?, "
         "LastConfirmHotelServiceStructure ProviderBookingHotelServiceStructure?, MarketId int, MealId int, "
         "Messages [ProviderBookingHotelServiceMessage]?, PackageId int, "
         "Persons [ProviderBookingHotelServicePerson]?, ProviderId int?, PublicCostCalculationComment string?, "
         "RequiresProviderAttention boolean, RoomCategoryId int, RoomsCount int, StayNights int, "
         "Supplements [ProviderBookingHotelServiceSupplement]?, Version DateTimeOffset"},
        {"Accommodation", Ns::Booking, nullptr, "Adults int, ChildAges [int]?"},
        {"ProviderBookingHotelServicePerson", Ns::Booking, nullptr, "PersonGuid guid, RoomIndex int"},
        {"ProviderBookingHotelServiceStructurePerson", Ns::Booking, nullptr,
         "CitizenshipId int?, DateOfBirth dateTime, FirstName string?, LastName string?, PersonGuid guid, "
         "RoomIndex int"},
        {"ProviderBookingHotelServiceStructure", Ns::Booking, nullptr,
         "Accommodation Accommodation, CheckInDate dateTime, LastConfirmDateTime DateTimeOffset, MealId int, "
         "Persons [ProviderBookingHotelServiceStructurePerson]?, RoomCategoryId int, RoomsCount int, StayNights int, "
         "SupplementsCount int?"},
        {"ProviderBookingHotelServiceCancelledPeriod", Ns::Booking, nullptr,
         "Accommodation Accommodation, CheckInDate dateTime, MealId int, RoomCategoryId int, RoomsCount int, "
         "StayNights int"},
        {"ProviderBookingHotelServiceSupplement", Ns::Booking, nullptr,
         "EndDate dateTime, Guid guid, IsMandatory boolean, PersonGuids [guid]?, StartDate dateTime, TypeId int"},
        {"ProviderBookingHotelServiceContractAdditionComment", Ns::Booking, nullptr,
         "Comment string?, ContractAdditionType ProviderBookingHotelServiceContractAdditionType, MaxDate dateTime, "
         "MinDate dateTime, PromotionReductionTypeId int?"},
        {"ProviderBookingHotelServiceMessage", Ns::Booking, nullptr,
         "Body string?, DateTime DateTimeOffset, Direction MessageDirection, Guid guid, IsRead boolean, "
         "Subject string?"},
    });
}

// Returns the table below plus one type that has no row of its own, the open-jaw flight service,
// which is copied from the round trip. ProviderBooking names that type as an array item, so
// without the copy unitTypes() would throw for ProviderBooking.OpenJawFlightServices. The list is
// not complete by itself: the booking's Persons and HotelServices fields need the contracts of
// hotelServiceContracts() in the same unit.
std::vector<TypeDecl> bookingContracts()
{
    // The list is kept in a local, non-const variable because a type is inserted further down.
    // Transfers, excursions and additional services name their travellers in "[guid]" fields,
    // which become ArrayOfguid and need no item contract; insurance and visa services have person
    // contracts of their own, because "[X]" must name a declared type. Row order matters beyond
    // reading: unitTypes() registers array types in order of first use, so with ProviderBooking in
    // front, the arrays of this list start with ArrayOfProviderBookingAdditionalService, then the
    // excursion, hotel and insurance services. Moving a row can therefore change the registration
    // order.
    std::vector<TypeDecl> types = contracts({
        {"ProviderBooking", Ns::Booking, nullptr,
         "AdditionalServices [ProviderBookingAdditionalService]?, BookingDateTime DateTimeOffset, EndDate dateTime, "
         "ExcursionServices [ProviderBookingExcursionService]?, HotelServices [ProviderBookingHotelService]?, Id int, "
         "InsuranceServices [ProviderBookingInsuranceService]?, LastCompleteConfirmationDateTime DateTimeOffset?, "
         "LastUpdateDateTime DateTimeOffset, OneWayFlightServices [ProviderBookingOneWayFlightService]?, "
         "OpenJawFlightServices [ProviderBookingOpenJawFlightService]?, Persons [ProviderBookingPerson]?, "
         "RoundTripFlightServices [ProviderBookingRoundTripFlightService]?, StartDate dateTime, "
         "Status ProviderBookingStatus, TransferServices [ProviderBookingTransferService]?, "
         "VisaServices [ProviderBookingVisaService]?"},
        {"ProviderBookingOneWayFlightService", Ns::Booking, nullptr,
         "ClassId int, Persons [ProviderBookingOneWayFlightServicePerson]?, SegmentId int, "
         "Status ProviderBookingServiceStatus, Supplements [ProviderBookingFlightServiceSupplement]?"},
        {"ProviderBookingRoundTripFlightService", Ns::Booking, nullptr,
         "OutgoingClassId int, OutgoingSegmentId int, OutgoingServiceGuid guid, "
         "OutgoingStatus ProviderBookingServiceStatus, Persons [ProviderBookingTwoWayFlightServicePerson]?, "
         "ReturnClassId int, ReturnSegmentId int, ReturnServiceGuid guid, ReturnStatus ProviderBookingServiceStatus, "
         "Supplements [ProviderBookingFlightServiceSupplement]?"},
        {"ProviderBookingFlightServicePerson", Ns::Booking, nullptr,
         "PersonGuid guid, ResponsiblePersonGuid guid?, Seats int"},
        {"ProviderBookingOneWayFlightServicePerson", Ns::Booking, "ProviderBookingFlightServicePerson",
         "SpecialServiceRequests [ProviderBookingFlightSpecialServiceRequest]?"},
        {"ProviderBookingTwoWayFlightServicePerson", Ns::Booking, nullptr,
         "OutgoingSegmentFlightSpecialServiceRequests [ProviderBookingFlightSpecialServiceRequest]?, "
         "ReturnSegmentFlightSpecialServiceRequests [ProviderBookingFlightSpecialServiceRequest]?"},
        {"ProviderBookingFlightServiceSupplement", Ns::Booking, nullptr, "Guid guid, PersonGuid guid, TypeId int"},
        {"ProviderBookingFlightSpecialServiceRequest", Ns::Booking, nullptr,
         "ConfirmationStatus FlightSpecialServiceRequestConfirmationStatus, RequestId int"},
        {"ProviderBookingTransferService", Ns::Booking, nullptr,
         "ArrivalAirportId int?, ArrivalHotelId int?, ArrivalLocationAreaId int?, ArrivalLocationId int?, "
         "ArrivalServiceGuids [guid]?, DepartureAirportId int?, DepartureHotelId int?, DepartureLocationAreaId int?, "
         "DepartureLocationId int?, DepartureServiceGuids [guid]?, EndDate dateTime?, PersonGuids [guid]?, "
         "StartDate dateTime?, Status ProviderBookingServiceStatus, TransferTypeId int"},
        {"ProviderBookingInsuranceService", Ns::Booking, nullptr,
         "EndDate dateTime, InsuranceId int, Persons [ProviderBookingInsuranceServicePerson]?, StartDate dateTime, "
         "Status ProviderBookingServiceStatus"},
        {"ProviderBookingInsuranceServicePerson", Ns::Booking, nullptr,
         "PersonGuid guid, Risks [ProviderBookingInsuranceServicePersonRisk]?, TourCancellationRiskOptionId int?"},
        {"ProviderBookingInsuranceServicePersonRisk", Ns::Booking, nullptr,
         "FareModificators [ProviderBookingInsuranceServicePersonRiskFareModificator]?, OptionId int, TypeId int"},
        {"ProviderBookingInsuranceServicePersonRiskFareModificator", Ns::Booking, nullptr,
         "OptionId int, TypeId int"},
        {"ProviderBookingVisaService", Ns::Booking, nullptr,
         "Cancelled boolean, CountryId int, EndDate dateTime, IsOwnVisa boolean, "
         "Persons [ProviderBookingVisaServicePerson]?, StartDate dateTime, VisaId int?"},
        {"ProviderBookingVisaServicePerson", Ns::Booking, nullptr, "PersonGuid guid"},
        {"ProviderBookingExcursionService", Ns::Booking, nullptr,
         "ExcursionId int, PersonGuids [guid]?, StartDate dateTime, Status ProviderBookingServiceStatus"},
        {"ProviderBookingAdditionalService", Ns::Booking, nullptr,
         "AdditionalServiceId int, PersonGuids [guid]?, StartDate dateTime, Status ProviderBookingServiceStatus"},
    });
    // An open-jaw flight travels in the round trip's layout.
    const auto roundTrip = std::find_if(types.begin(), types.end(), [](const TypeDecl &type) {
        // Compares the declared name, which equals the wire name here because identifier() changes
        // only its listed keywords. The result is used without a test against end(), so this text
        // and the row's name in the table above must be changed together.
        return type.name == QLatin1String("ProviderBookingRoundTripFlightService");
    });
    // The copy is a complete temporary before insert() starts to move elements, so it does not
    // matter that *roundTrip lies in the same vector. Inserting at roundTrip + 1 puts the open-jaw
    // type directly behind the round trip and ahead of ProviderBookingFlightServicePerson. The
    // insertion may reallocate, so roundTrip must not be used after this line. A field added to
    // the round trip's row reaches the open-jaw type as well; if the two ever differ, the open-jaw
    // type needs its own row.
    types.insert(roundTrip + 1, CopyOf(*roundTrip, "ProviderBookingOpenJawFlightService"));
    // The local is returned by name, so the list is moved or built in place, not copied, and the
    // caller owns it.
    return types;
}

// Declares two separate families: the booking list, whose items group their services by kind, and
// the hotel-service list, whose items are single hotel services with their related flights. Array
// items from elsewhere are ProviderBookingHotelServiceContractAdditionComment from
// hotelServiceContracts() and the enumerations ProviderBookingStatus and
// ProviderBookingServiceStatus. A unit that uses this list must declare them too, or unitTypes()
// throws.
std::vector<TypeDecl> listContracts()
{
    // The service contracts named in ProviderBookingListItemServices derive from
    // ProviderBookingListItemServiceBase, so a field common to them belongs in the base row only.
    // That base has the one renamed field of this table: "Index int" becomes the member Index_
    // with the wire name Index. The two person rows look alike but must stay apart: DateOfBirth
    // and Sex are nillable in ProviderBookingListItemPerson and not in
    // ProviderBookingHotelServiceListItemPerson. FlightTime uses duration, which unitTypes()
    // registers as an alias of string, so its value is handled as text.
    return contracts({
        {"ProviderBookingListSearchParametersSet", Ns::Booking, nullptr,
         "BookingIds [int]?, BookingStatuses [ProviderBookingStatus]?, MaxBookingDateTime DateTimeOffset?, "
         "MaxBookingEndDate dateTime?, MaxBookingStartDate dateTime?, MinBookingDateTime DateTimeOffset?, "
         "MinBookingEndDate dateTime?, MinBookingStartDate dateTime?, PackageName string?, PersonFirstName string?, "
         "PersonLastName string?, PersonTravelDocumentNumber string?, ProviderIds [int]?"},
        {"ProviderBookingListItem", Ns::Booking, nullptr,
         "BookingDateTime DateTimeOffset, EndDate dateTime, Id int, LastCompleteConfirmationDateTime DateTimeOffset?, "
         "LastUpdateDateTime DateTimeOffset, PackageId int, PackageSpoId int?, "
         "Persons [ProviderBookingListItemPerson]?, Services ProviderBookingListItemServices?, StartDate dateTime, "
         "Status ProviderBookingStatus"},
        {"ProviderBookingListItemPerson", Ns::Booking, nullptr,
         "Cancelled boolean, CitizenshipId int?, DateOfBirth dateTime?, FirstName string?, Guid guid, "
         "LastName string?, Sex Sex?, TravelDocumentNumber string?"},
        {"ProviderBookingListItemServices", Ns::Booking, nullptr,
         "AdditionalServices [ProviderBookingListItemAdditionalService]?, "
         "ExcursionServices [ProviderBookingListItemExcursionService]?, "
         "FlightServices [ProviderBookingListItemFlightService]?, "
         "HotelServices [ProviderBookingListItemHotelService]?, "
         "InsuranceServices [ProviderBookingListItemInsuranceService]?, "
         "TransferServices [ProviderBookingListItemTransferService]?, "
         "VisaServices [ProviderBookingListItemVisaService]?"},
        {"ProviderBookingListItemServiceBase", Ns::Booking, nullptr,
         "DurationInNights int, EndDate dateTime, Guid guid, Index int, PersonsCount int, StartDate dateTime, "
         "Status ProviderBookingServiceStatus"},
        {"ProviderBookingListItemHotelService", Ns::Booking, "ProviderBookingListItemServiceBase",
         "Accommodation Accommodation, Adults int, Children int, HotelId int, Infants int, MealId int, "
         "RoomCategoryId int, RoomsCount int"},
        {"ProviderBookingListItemFlightService", Ns::Booking, "ProviderBookingListItemServiceBase",
         "Adults int, Children int, ClassId int, Infants int, SegmentId int"},
        {"ProviderBookingListItemTransferService", Ns::Booking, "ProviderBookingListItemServiceBase",
         "ArrivalAirportId int?, ArrivalHotelId int?, ArrivalLocationAreaId int?, ArrivalLocationId int?, "
         "DepartureAirportId int?, DepartureHotelId int?, DepartureLocationAreaId int?, DepartureLocationId int?, "
         "TransferTypeId int"},
        {"ProviderBookingListItemInsuranceService", Ns::Booking, "ProviderBookingListItemServiceBase",
         "InsuranceId int"},
        {"ProviderBookingListItemVisaService", Ns::Booking, "ProviderBookingListItemServiceBase",
         "CountryId int, IsOwnVisa boolean, VisaId int?"},
        {"ProviderBookingListItemExcursionService", Ns::Booking, "ProviderBookingListItemServiceBase",
         "ExcursionId int"},
        {"ProviderBookingListItemAdditionalService", Ns::Booking, "ProviderBookingListItemServiceBase",
         "AdditionalServiceId int"},
        {"ProviderBookingHotelServiceListSearchParametersSet", Ns::Booking, nullptr,
         "Adults int?, BookingIds [int]?, Children int?, ConfirmationNumber string?, HasUnreadMessages boolean, "
         "HotelIds [int]?, MarketIds [int]?, MaxCheckInDate dateTime?, MaxCheckOutDate dateTime?, "
         "MaxStayDate dateTime?, MinCheckInDate dateTime?, MinCheckOutDate dateTime?, MinStayDate dateTime?, "
         "PersonFirstName string?, PersonLastName string?, PersonTravelDocumentNumber string?, ProviderIds [int]?, "
         "RequiresProviderAttention boolean, ServiceStatuses [ProviderBookingServiceStatus]?"},
        {"ProviderBookingHotelServiceListItem", Ns::Booking, nullptr,
         "Accommodation Accommodation, ArrivalRelatedFlight ProviderBookingHotelServiceRelatedFlight?, "
         "BookingDateTime DateTimeOffset, BookingId int, CheckInDate dateTime, "
         "ContractAdditionComments [ProviderBookingHotelServiceContractAdditionComment]?, "
         "DepartureRelatedFlight ProviderBookingHotelServiceRelatedFlight?, Guid guid, HasUnreadMessages boolean, "
         "HotelId int, HotelSpecialServiceRequestIds [int]?, LastUpdateDateTime DateTimeOffset, MarketId int, "
         "MealId int, Messages [ProviderBookingHotelServiceListItemMessage]?, PackageId int, "
         "Persons [ProviderBookingHotelServiceListItemPerson]?, PublicCostCalculationComment string?, "
         "RequiresProviderAttention boolean, RoomCategoryId int, RoomsCount int, Status ProviderBookingServiceStatus, "
         "StatusLastUpdateDateTime DateTimeOffset, StayNights int, Version DateTimeOffset"},
        {"ProviderBookingHotelServiceListItemPerson", Ns::Booking, nullptr,
         "Cancelled boolean, CitizenshipId int?, DateOfBirth dateTime, FirstName string?, Guid guid, "
         "LastName string?, Sex Sex, TravelDocumentNumber string?"},
        {"ProviderBookingHotelServiceListItemMessage", Ns::Booking, nullptr,
         "BodyCropped boolean, BodyPreview string?, DateTime DateTimeOffset, Direction MessageDirection, Guid guid, "
         "IsRead boolean, Subject string?"},
        {"ProviderBookingHotelServiceRelatedFlight", Ns::Booking, nullptr,
         "AirlineId int, ArrivalAirportId int, ArrivalTerminalId int?, DepartureAirportId int, "
         "DepartureTerminalId int?, FlightDate dateTime, FlightNumber string?, FlightTime duration, "
         "PersonGuids [guid]?"},
        {"ProviderBookingHotelServiceAdditionalInformation", Ns::Booking, nullptr,
         "ArrivalRelatedFlights [ProviderBookingHotelServiceRelatedFlight]?, "
         "DepartureRelatedFlights [ProviderBookingHotelServiceRelatedFlight]?, "
         "RelatedHotelServices [ProviderBookingHotelServiceListItem]?"},
        {"ProviderBookingHotelServiceListOptions", Ns::Booking, nullptr,
         "HotelOptions [ProviderBookingHotelServiceListHotelOption]?, MarketIds [int]?"},
        {"ProviderBookingHotelServiceListHotelOption", Ns::Booking, nullptr, "HasBookings boolean, HotelId int"},
    });
}

}  // namespace services::pegas
