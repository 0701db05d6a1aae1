/*
 * Declares, as plain text rows, the reference data types of the Pegas SOAP service: the catalogues
 * that accompany results and the records inside them. One row names a type, its namespace mark,
 * its base type or nullptr, and its own fields in a small notation. ReferenceDescription is the
 * root, and the other rows describe what its arrays hold or what those entries build on. Rows
 * refer to one another by type name in quotes, so a renamed type has to be renamed wherever a base
 * or a field mentions it; the C++ compiler does not check these names.
 */
#include "pegas/PegasContracts.h"

namespace services::pegas {

using namespace soap;

// Builds the declarations afresh on each call and returns them by value; the function takes no
// input and keeps no state. In the field notation a name is followed by its type, [T] is an array
// of T, and a closing ? marks a value that may be left out. "CategoryId int, LocationAreaId int?"
// in Hotel therefore gives a number that has to be there and one that may be missing. Fields are
// separated by commas, and a long list is written as adjacent literals that the compiler joins, so
// each piece but the last must end with its comma and space.
std::vector<TypeDecl> referenceDataContracts()
{
    // Base types form a chain: Airline extends DescriptionBase, which extends IdNamePair, which
    // extends IdNamePairOfint, so an airline carries Id, Name, OptionalLanguageNames, Code and
    // Prefix. A row with an empty field list adds nothing to its base but is still needed, because
    // ReferenceDescription names the type. Rows with nullptr start from nothing, which is why
    // Provider and FlightLeg list an Id themselves. Entries mostly point at each other by id: an
    // Airport has a LocationId, a Location a RegionId, a Region a CountryId. Within each row the
    // fields stand in ordinal name order, capitals before small letters, so HotelSupplementTypes
    // comes before Hotels.
    return contracts({
        // The catalogues that every result carries, one array per catalogue.
        {"ReferenceDescription", Ns::Service, nullptr,
         "AdditionalServices [AdditionalService]?, Aircrafts [Aircraft]?, Airlines [Airline]?, "
         "AirportTerminals [AirportTerminal]?, Airports [Airport]?, Citizenships [Citizenship]?, "
         "Countries [Country]?, Currencies [Currency]?, Excursions [Excursion]?, "
         "FlightClasses [FlightClass]?, FlightLegs [FlightLeg]?, FlightSegments [FlightSegment]?, "
         "FlightSpecialServiceRequestGroups [FlightSpecialServiceRequestGroup]?, "
         "FlightSpecialServiceRequests [FlightSpecialServiceRequest]?, "
         "FlightSupplementTypes [FlightSupplementType]?, FlightTypes [FlightType]?, "
         "HotelAttributes [HotelAttribute]?, HotelCategories [HotelCategory]?, "
         "HotelCategoryGroups [HotelCategoryGroup]?, "
         "HotelPromotionReductionTypes [HotelPromotionReductionType]?, "
         "HotelSpecialServiceRequests [HotelSpecialServiceRequest]?, "
         "HotelSupplementTypes [HotelSupplementType]?, Hotels [Hotel]?, "
         "InsuranceRiskFareModificatorOptionTypes [InsuranceRiskFareModificatorOptionType]?, "
         "InsuranceRiskFareModificatorTypes [InsuranceRiskFareModificatorType]?, "
         "InsuranceRiskTypes [InsuranceRiskType]?, "
         "InsuranceTourCancellationRiskOptionTypes [InsuranceTourCancellationRiskOptionType]?, "
         "Insurances [Insurance]?, LocationAreas [LocationArea]?, Locations [Location]?, Markets [Market]?, "
         "MealGroups [MealGroup]?, Meals [Meal]?, PackageTypes [PackageType]?, Packages [Package]?, "
         "PersonAttributes [PersonAttribute]?, Providers [Provider]?, Regions [Region]?, "
         "RoomCategories [RoomCategory]?, SystemUsers [SystemUser]?, TransferTypes [TransferType]?, "
         "TravelDocumentTypes [TravelDocumentType]?, VisaIssuingOrganizations [VisaIssuingOrganization]?, "
         "Visas [Visa]?"},
        // Every catalogue entry has an id and a name, and may have its name in further languages.
        {"IdNamePairOfint", Ns::Shared, nullptr, "Id int, Name string?"},
        {"IdNamePair", Ns::Shared, "IdNamePairOfint", ""},
        {"DescriptionBase", Ns::Service, "IdNamePair", "OptionalLanguageNames [LocalizedString]?"},
        {"LocalizedString", Ns::Service, nullptr, "LanguageCode string?, Value string?"},
        // The catalogue entries.
        {"AdditionalService", Ns::Service, "DescriptionBase", "CountryId int"},
        {"Aircraft", Ns::Service, "DescriptionBase", "Code string?"},
        {"Airline", Ns::Service, "DescriptionBase", "Code string?, Prefix string?"},
        {"Airport", Ns::Service, "DescriptionBase", "Code string?, LocationId int"},
        {"AirportTerminal", Ns::Service, "DescriptionBase", "AirportId int, Code string?"},
        {"Citizenship", Ns::Service, "DescriptionBase", "Code string?"},
        {"Country", Ns::Service, "DescriptionBase", "ISO string?, TimeZone double?"},
        {"Currency", Ns::Service, "DescriptionBase", "Code string?, Symbol string?"},
        {"Excursion", Ns::Service, "DescriptionBase",
         "EndCountryId int?, EndLocationAreaId int?, EndLocationId int?, StartCountryId int?, "
         "StartLocationAreaId int?, StartLocationId int?, StayNights unsignedByte"},
        {"FlightClass", Ns::Service, "DescriptionBase", "Code string?, Type FlightClassType"},
        {"FlightSpecialServiceRequest", Ns::Service, "DescriptionBase", "Code string?, GroupId int"},
        {"FlightSpecialServiceRequestGroup", Ns::Service, "DescriptionBase",
         "Code string?, OnlySingleRequestCanBeSelected boolean"},
        {"FlightSupplementType", Ns::Service, "DescriptionBase", ""},
        {"FlightType", Ns::Service, "DescriptionBase", "Code string?"},
        {"Hotel", Ns::Service, "DescriptionBase",
         "AttributeIds [int]?, CategoryId int, LocationAreaId int?, LocationId int"},
        {"HotelAttribute", Ns::Service, "DescriptionBase", "Code string?"},
        {"HotelCategory", Ns::Service, "DescriptionBase", "GroupId int, Rating unsignedByte"},
        {"HotelCategoryGroup", Ns::Service, "DescriptionBase", "Code string?"},
        {"HotelPromotionReductionType", Ns::Service, "DescriptionBase", "Code string?"},
        {"HotelSpecialServiceRequest", Ns::Service, "DescriptionBase", "Code string?"},
        {"HotelSupplementType", Ns::Service, "DescriptionBase", ""},
        {"Insurance", Ns::Service, "DescriptionBase",
         "CurrencyId int, DestinationCountryId int, IncludedRisks [InsuranceRisk]?, OptionalRisks [InsuranceRisk]?, "
         "TourCancellationRiskMandatory boolean, TourCancellationRiskOptions [InsuranceTourCancellationRiskOption]?"},
        {"InsuranceRiskFareModificatorOptionType", Ns::Service, "DescriptionBase", ""},
        {"InsuranceRiskFareModificatorType", Ns::Service, "DescriptionBase", ""},
        {"InsuranceRiskType", Ns::Service, "DescriptionBase", ""},
        {"InsuranceTourCancellationRiskOptionType", Ns::Service, "DescriptionBase",
         "Code string?, CoversGeneralConditions boolean, CoversVisaDenial boolean"},
        {"Location", Ns::Service, "DescriptionBase", "Code string?, RegionId int"},
        {"LocationArea", Ns::Service, "DescriptionBase", "LocationId int"},
        {"Market", Ns::Service, "DescriptionBase", ""},
        {"Meal", Ns::Service, "DescriptionBase", "Code string?, GroupId int?, Rating unsignedByte"},
        {"MealGroup", Ns::Service, "DescriptionBase", "Code string?"},
        {"Package", Ns::Service, "DescriptionBase", "StructureType PackageStructureType, TypeId int"},
        {"PackageType", Ns::Service, "DescriptionBase", "Code string?"},
        {"PersonAttribute", Ns::Service, "DescriptionBase", "Code string?"},
        {"Region", Ns::Service, "DescriptionBase", "CountryId int, TimeZone double?"},
        {"RoomCategory", Ns::Service, "DescriptionBase", "Code string?"},
        {"TransferType", Ns::Service, "DescriptionBase", "Individual boolean"},
        {"TravelDocumentType", Ns::Service, "DescriptionBase", ""},
        {"Visa", Ns::Service, "DescriptionBase", "CountryId int, VisaIssuingOrganizationId int"},
        {"VisaIssuingOrganization", Ns::Service, "DescriptionBase", ""},
        // Further catalogue types and the parts of the flight and insurance catalogues.
        {"SystemUser", Ns::Service, nullptr, "FirstName string?, Id int, LastName string?"},
        {"FlightLegLuggageRule", Ns::Service, nullptr, "ClassId int, MaxNumberOfBags unsignedByte, MaxWeightKg int"},
        {"FlightSegment", Ns::Service, nullptr, "Id int, LegIds [int]?"},
        {"InsuranceRisk", Ns::Service, nullptr,
         "FareModificators [InsuranceRiskFareModificator]?, Options [InsuranceRiskOption]?, TypeId int"},
        {"InsuranceRiskFareModificator", Ns::Service, nullptr,
         "Options [InsuranceFareModificatorOption]?, TypeId int"},
        {"InsuranceFareModificatorOption", Ns::Service, nullptr, "Id int, TypeId int"},
        {"InsuranceTourCancellationRiskOption", Ns::Service, nullptr, "Id int, TypeId int"},
        {"Provider", Ns::Service, nullptr,
         "Email string?, Fax string?, Id int, InternationalActualAddress string?, InternationalLegalAddress string?, "
         "InternationalLegalName string?, InternationalMailingAddress string?, InternationalName string?, "
         "LocalActualAddress string?, LocalLegalAddress string?, LocalLegalName string?, LocalMailingAddress string?, "
         "LocalName string?, LocationId int, Name string?, Phone string?, Website string?"},
        {"FlightLeg", Ns::Service, nullptr,
         "AircraftId int?, AirlineId int, ArrivalAirportId int, ArrivalAirportTerminalCode string?, "
         "ArrivalDate dateTime, ArrivalTime duration, DepartureAirportId int, DepartureAirportTerminalCode string?, "
         "DepartureDate dateTime, DepartureTime duration, FlightNumber string?, FlightTypeId int, Id int, "
         "LuggageRules [FlightLegLuggageRule]?"},
        {"InsuranceRiskOption", Ns::Service, nullptr,
         "Code string?, Coverage double, CurrencyId int, FixedFranchise double, Id int, IsDefault boolean, "
         "PercentFranchise double"},
    });
}

}  // namespace services::pegas
