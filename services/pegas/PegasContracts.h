#pragma once

#include "pegas/PegasDeclarations.h"

#include <vector>

// The data contracts of the booking-management service, by subject, in the notation of
// PegasDeclarations.h. The provider-user unit copies what it shares with them.
namespace services::pegas {

// The reference catalogues every result carries: ReferenceDescription, the chain
// IdNamePairOfint - IdNamePair - DescriptionBase of the catalogue entries, the entries, and the
// parts of the flight and insurance catalogues.
std::vector<soap::TypeDecl> referenceDataContracts();

// A booking's persons and a hotel service with its stay structure, cancelled periods,
// supplements, contract-addition comments and messages.
std::vector<soap::TypeDecl> hotelServiceContracts();

// A whole booking and its flight, transfer, insurance, visa, excursion and additional services.
std::vector<soap::TypeDecl> bookingContracts();

// The search sets, items and options of the booking list and the hotel-service list.
std::vector<soap::TypeDecl> listContracts();

}  // namespace services::pegas
