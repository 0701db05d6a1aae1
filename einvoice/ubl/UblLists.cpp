/*
 * Holds the invoice vocabulary as text and hands it out through small accessor functions, so
 * changing the model means editing a string here and not a class. The lists build on each other: a
 * basic name gets a type from its data-type group, then a global element, and only then can an
 * aggregate or the invoice list it as a bare member. Aggregates refer to one another by type name
 * after a colon, and the invoice list pulls in the global elements of both kinds. Nothing is
 * parsed or checked here, and the data is constant, so the functions can be called in any order.
 */
#include "ubl/UblLists.h"

// The UBL 2.1 invoice model of the Turkish customisation as name lists; UblModel.cpp expands
// them into declarations. A member list holds the members of one type in wire order:
//   Name                 a basic element of that name (a reference to the global element)
//   "Name" (Name_)       the same, held in a member whose identifier differs from the name
//   Name: SomeType       a local element of the type's own namespace, typed SomeType
//   ... (repeated)       a repeated element: an array member written without a wrapper
namespace einvoice::ubl {

namespace {

// The basic component types by the data type they derive from; each name N stands for the
// type "NType" of the basic components namespace.
const NameList basicTypes[] = {
    {"CodeType2",
     "AccountFormatCode AccountTypeCode AccountingCostCode ActionCode ActivityTypeCode AddressFormatCode "
     "AddressTypeCode AdjustmentReasonCode AdmissionCode AllowanceChargeReasonCode ApplicationStatusCode "
     "AvailabilityStatusCode AwardingCriterionTypeCode AwardingMethodTypeCode CalculationExpressionCode "
     "CalculationMethodCode CapabilityTypeCode CardChipCode CardTypeCode CargoTypeCode "
     "CertificateTypeCode ChannelCode CharacterSetCode CollaborationPriorityCode CommodityCode "
     "CompanyLegalFormCode CompanyLiquidationStatusCode ComparisonDataCode ComparisonDataSourceCode "
     "ConditionCode ConstitutionCode ConsumerIncentiveTacticTypeCode ConsumersEnergyLevelCode "
     "ConsumptionLevelCode ConsumptionTypeCode ContractTypeCode ContractingSystemCode "
     "CoordinateSystemCode CorporateRegistrationTypeCode CorrectionTypeCode CountrySubentityCode "
     "CreditNoteTypeCode CurrencyCode CurrentChargeTypeCode CustomsStatusCode DataSourceCode "
     "DeclarationTypeCode DescriptionCode DespatchAdviceTypeCode DirectionCode DisplayTacticTypeCode "
     "DispositionCode DocumentCurrencyCode DocumentStatusCode DocumentStatusReasonCode DocumentTypeCode "
     "DutyCode EmergencyProceduresCode EncodingCode EnvironmentalEmissionTypeCode "
     "EvaluationCriterionTypeCode EvidenceTypeCode ExceptionResolutionCode ExceptionStatusCode "
     "ExecutionRequirementCode ExemptionReasonCode ExpenseCode ExpressionCode FeatureTacticTypeCode "
     "FinancingInstrumentCode ForecastPurposeCode ForecastTypeCode FormatCode FreightRateClassCode "
     "FullnessIndicationCode FundingProgramCode GenderCode GuaranteeTypeCode HandlingCode "
     "HazardousCategoryCode HazardousRegulationCode HeatingTypeCode IdentificationCode ImportanceCode "
     "IndustryClassificationCode InhalationToxicityZoneCode InspectionMethodCode InvoiceTypeCode "
     "ItemClassificationCode LatestMeterReadingMethodCode LatitudeDirectionCode LifeCycleStatusCode "
     "LineStatusCode LocaleCode LocationTypeCode LongitudeDirectionCode LossRiskResponsibilityCode "
     "MandateTypeCode MathematicOperatorCode MedicalFirstAidGuideCode MeterConstantCode "
     "MeterReadingTypeCode MimeCode MiscellaneousEventTypeCode NameCode NatureCode NotificationTypeCode "
     "OneTimeChargeTypeCode OrderResponseCode OrderTypeCode OwnerTypeCode PackLevelCode PackageLevelCode "
     "PackagingTypeCode PackingCriteriaCode ParentDocumentTypeCode PartPresentationCode PartyTypeCode "
     "PaymentAlternativeCurrencyCode PaymentChannelCode PaymentCurrencyCode PaymentFrequencyCode "
     "PaymentMeansCode PaymentPurposeCode PerformanceMetricTypeCode PositionCode PreferenceCriterionCode "
     "PreviousCancellationReasonCode PreviousMeterReadingMethodCode PriceEvaluationCode PriceTypeCode "
     "PricingCurrencyCode PrivacyCode ProcedureCode ProcessReasonCode ProcurementSubTypeCode "
     "ProcurementTypeCode ProfileStatusCode PromotionalEventTypeCode ProviderTypeCode PurposeCode "
     "QualityControlCode QuantityDiscrepancyCode ReceiptAdviceTypeCode ReferenceEventCode "
     "RejectActionCode RejectReasonCode ReminderTypeCode RequestedInvoiceCurrencyCode ResidenceTypeCode "
     "ResolutionCode ResponseCode RetailEventStatusCode RevisionStatusCode RoleCode SealIssuerTypeCode "
     "SealStatusCode SecurityClassificationCode ServiceInformationPreferenceCode ServiceTypeCode "
     "ShippingPriorityLevelCode ShortageActionCode SizeTypeCode SourceCurrencyCode SpecificationTypeCode "
     "StatementTypeCode StatusCode StatusReasonCode SubcontractingConditionsCode SubmissionMethodCode "
     "SubscriberTypeCode SubstitutionStatusCode SupplyChainActivityTypeCode TargetCurrencyCode "
     "TariffClassCode TariffCode TaxCurrencyCode TaxExemptionReasonCode TaxLevelCode TaxTypeCode "
     "TelecommunicationsServiceCallCode TelecommunicationsServiceCategoryCode "
     "TelecommunicationsSupplyTypeCode TenderEnvelopeTypeCode TenderResultCode TenderTypeCode "
     "TendererRequirementTypeCode TendererRoleCode ThresholdValueComparisonCode TimeFrequencyCode "
     "TimingComplaintCode TrackingDeviceCode TradeItemPackingLabelingTypeCode TradeServiceCode "
     "TransitDirectionCode TransportAuthorizationCode TransportEmergencyCardCode "
     "TransportEquipmentTypeCode TransportEventTypeCode TransportExecutionStatusCode "
     "TransportHandlingUnitTypeCode TransportMeansTypeCode TransportModeCode TransportServiceCode "
     "TransportationStatusTypeCode TypeCode UNDGCode UrgencyCode UtilityStatementTypeCode "
     "ValidationResultCode WeekDayCode WeightingAlgorithmCode WorkPhaseCode"},
    {"TextType2",
     "AcceptedVariantsDescription AccountingCost ActivityType AdditionalConditions AdditionalInformation "
     "AgencyName AllowanceChargeReason ApprovalStatus AwardingCriterionDescription BackorderReason "
     "BirthplaceName BuildingNumber BuyerReference CalculationExpression CancellationNote "
     "CandidateStatement CanonicalizationMethod CarrierServiceInstructions CertificateType "
     "ChangeConditions Channel Characteristics CodeValue Comment CompanyLegalForm Condition "
     "ConditionsDescription Conditions ConsumersEnergyLevel ConsumptionLevel ConsumptionType Content "
     "ContractName ContractSubdivision ContractType CorrectionType CountrySubentity CurrentChargeType "
     "CustomerReference CustomsClearanceServiceInstructions DamageRemarks DataSendingCapability "
     "DeliveryInstructions DemurrageInstructions Department Description District DocumentDescription "
     "DocumentHash DocumentStatusReasonDescription DocumentType Duty ElectronicDeviceDescription "
     "ElectronicMail ExclusionReason ExemptionReason Expression Extension FeeDescription Floor "
     "ForwarderServiceInstructions Frequency FundingProgram HandlingInstructions HashAlgorithmMethod "
     "HaulageInstructions HeatingType Information InhouseMail InstructionNote Instructions "
     "InvoicingPartyReference JobTitle JustificationDescription Justification Keyword "
     "LatestMeterReadingMethod LegalReference LimitationDescription Line ListValue Location Login "
     "LossRisk LowTendersDescription MarkAttention MarkCare MaximumValue MeterConstant MeterName "
     "MeterNumber MeterReadingComments MeterReadingType MinimumImprovementBid MinimumValue MonetaryScope "
     "MovieTitle NameSuffix NegotiationDescription Note OneTimeChargeType OptionsDescription "
     "OrderableUnit OrganizationDepartment OtherInstruction OutstandingReason PackingMaterial PartyType "
     "Password PayPerView PayerReference PaymentDescription PaymentNote PaymentOrderReference "
     "PersonalSituation PhoneNumber PlacardEndorsement PlacardNotation PlotIdentification PostalZone "
     "Postbox PreviousMeterReadingMethod PriceChangeReason PriceRevisionFormulaDescription PriceType "
     "PrintQualifier Priority PrizeDescription ProcessDescription ProcessReason Purpose Rank Reference "
     "Region RegistrationNationality RegulatoryDomain RejectReason RejectionNote Remarks "
     "ReplenishmentOwnerDescription ResidenceType Resolution RoleDescription Room SealingPartyType "
     "ServiceNumberCalled ServiceType ShippingMarks ShipsRequirements SignatureMethod "
     "SpecialInstructions SpecialServiceInstructions SpecialTerms SpecialTransportRequirements "
     "StatusReason SubscriberType SummaryDescription TariffDescription TaxExemptionReason "
     "TechnicalCommitteeDescription TelecommunicationsServiceCall TelecommunicationsServiceCategory "
     "TelecommunicationsSupplyType Telefax Telephone TestMethod Text TierRange TimeAmount TimezoneOffset "
     "TimingComplaint Title TradingRestrictions TransportServiceProviderRemarks "
     "TransportServiceProviderSpecialTerms TransportUserRemarks TransportUserSpecialTerms "
     "TransportationServiceDescription ValidateProcess ValidateTool ValidateToolVersion ValueQualifier "
     "Value WarrantyInformation Weight WorkPhase XPath"},
    {"IdentifierType2",
     "AccountID AdditionalAccountID AgencyID AircraftID AttributeID AuctionURI AwardingCriterionID "
     "BarcodeSymbologyID BrokerAssignedID BusinessClassificationEvidenceID BusinessIdentityEvidenceID "
     "BuyerEventID BuyerProfileURI CV2ID CarrierAssignedID ChipApplicationID CompanyID "
     "ConsigneeAssignedID ConsignorAssignedID ConsumptionID ConsumptionReportID ContractFolderID "
     "ContractedCarrierAssignedID CustomerAssignedAccountID CustomizationID DocumentID "
     "EconomicOperatorRegistryURI EndpointID ExchangeMarketID ExtendedID FreightForwarderAssignedID "
     "HazardClassID ID IdentificationID ImmobilizationCertificateID InformationURI InstructionID "
     "IssueNumberID IssuerID JourneyID LanguageID LicensePlateID LineID LoadingSequenceID LocationID "
     "LogoReferenceID LotNumberID LowerOrangeHazardPlacardID MarkingID NationalityID NetworkID "
     "OntologyURI OpenTenderID OriginalContractingSystemID OriginalJobID ParentDocumentID "
     "ParentDocumentLineReferenceID ParentDocumentVersionID PaymentID PaymentMeansID "
     "PaymentTermsDetailsURI PerformingCarrierAssignedID PrepaidPaymentReferenceID PreviousJobID "
     "PreviousVersionID PrimaryAccountNumberID ProductTraceID ProfileExecutionID ProfileID "
     "RadioCallSignID RailCarID ReferenceID ReferencedConsignmentID RegistrationID "
     "RegistrationNationalityID ReleaseID RequestForQuotationLineID RequiredCustomsID "
     "RevisedForecastLineID SalesOrderID SalesOrderLineID SchemeURI SecurityID SellerEventID SequenceID "
     "SequenceNumberID SerialID ShippingOrderID SignatureID SpecificationID SubscriberID "
     "SuccessiveSequenceID SupplierAssignedAccountID TenderEnvelopeID TraceID TrackingID TrainID "
     "TransportExecutionPlanReferenceID TransportationServiceDetailsURI UBLVersionID URI UUID "
     "UpperOrangeHazardPlacardID ValidatorID VariantID VersionID VesselID WebsiteURI"},
    {"AmountType2",
     "AdvertisementAmount AllowanceTotalAmount Amount AnnualAverageAmount AverageAmount "
     "AverageSubsequentContractAmount BalanceAmount BaseAmount CallBaseAmount CallExtensionAmount "
     "ChargeTotalAmount CorporateStockAmount CorrectionAmount CorrectionUnitAmount CreditLineAmount "
     "DebitLineAmount DeclaredCarriageValueAmount DeclaredCustomsValueAmount "
     "DeclaredForCarriageValueAmount DeclaredStatisticsValueAmount DocumentationFeeAmount "
     "EstimatedAmount EstimatedOverallContractAmount FaceValueAmount FeeAmount FreeOnBoardValueAmount "
     "HigherTenderAmount InsurancePremiumAmount InsuranceValueAmount InventoryValueAmount "
     "LiabilityAmount LineExtensionAmount LowerTenderAmount MarketValueAmount MaximumAdvertisementAmount "
     "MaximumAmount MaximumPaidAmount MinimumAmount PaidAmount PartyCapacityAmount "
     "PayableAlternativeAmount PayableAmount PayableRoundingAmount PenaltyAmount PerUnitAmount "
     "PrepaidAmount PriceAmount RequiredFeeAmount RoundingAmount SettlementDiscountAmount TaxAmount "
     "TaxEnergyAmount TaxEnergyBalanceAmount TaxEnergyOnAccountAmount TaxExclusiveAmount "
     "TaxInclusiveAmount TaxableAmount ThresholdAmount TotalAmount TotalBalanceAmount TotalCreditAmount "
     "TotalDebitAmount TotalInvoiceAmount TotalPaymentAmount TotalTaskAmount TotalTaxAmount "
     "TransactionCurrencyTaxAmount ValueAmount"},
    {"QuantityType2",
     "ActualTemperatureReductionQuantity BackorderQuantity BaseQuantity BasicConsumedQuantity "
     "BatchQuantity ChargeableQuantity ChildConsignmentQuantity ConsignmentQuantity ConsumerUnitQuantity "
     "ConsumptionEnergyQuantity ConsumptionWaterQuantity ContentUnitQuantity CreditedQuantity "
     "CrewQuantity CustomsTariffQuantity DebitedQuantity DeliveredQuantity "
     "DifferenceTemperatureReductionQuantity EmployeeQuantity EstimatedConsumedQuantity "
     "EstimatedOverallContractQuantity ExpectedOperatorQuantity ExpectedQuantity GasPressureQuantity "
     "InvoicedQuantity LatestMeterQuantity MaximumBackorderQuantity MaximumOperatorQuantity "
     "MaximumOrderQuantity MaximumQuantity MaximumVariantQuantity MinimumBackorderQuantity "
     "MinimumInventoryQuantity MinimumOrderQuantity MinimumQuantity MultipleOrderQuantity "
     "NormalTemperatureReductionQuantity OperatingYearsQuantity OutstandingQuantity OversupplyQuantity "
     "PackQuantity PassengerQuantity PerformanceValueQuantity PreviousMeterQuantity Quantity "
     "ReceivedElectronicTenderQuantity ReceivedForeignTenderQuantity ReceivedQuantity "
     "ReceivedTenderQuantity RejectedQuantity ReturnableQuantity SharesNumberQuantity ShortQuantity "
     "TargetInventoryQuantity ThresholdQuantity TimeDeltaDaysQuantity TotalConsumedQuantity "
     "TotalDeliveredQuantity TotalGoodsItemQuantity TotalMeteredQuantity TotalPackageQuantity "
     "TotalPackagesQuantity TotalTransportHandlingUnitQuantity ValueQuantity VarianceQuantity"},
    {"IndicatorType",
     "AcceptedIndicator AdValoremIndicator AnimalFoodApprovedIndicator AnimalFoodIndicator "
     "AuctionConstraintIndicator BackOrderAllowedIndicator BalanceBroughtForwardIndicator "
     "BasedOnConsensusIndicator BindingOnBuyerIndicator BulkCargoIndicator "
     "CandidateReductionConstraintIndicator CatalogueIndicator ChargeIndicator CompletionIndicator "
     "ConsolidatableIndicator ContainerizedIndicator CopyIndicator CustomsImportClassifiedIndicator "
     "DangerousGoodsApprovedIndicator FollowupContractIndicator FreeOfChargeIndicator "
     "FrozenDocumentIndicator FullyPaidSharesIndicator GeneralCargoIndicator "
     "GovernmentAgreementConstraintIndicator HazardousRiskIndicator HumanFoodApprovedIndicator "
     "HumanFoodIndicator IndicationIndicator ItemUpdateRequestIndicator LegalStatusIndicator "
     "LivestockIndicator MarkAttentionIndicator MarkCareIndicator OnCarriageIndicator "
     "OptionalLineItemIndicator OrderableIndicator OtherConditionsIndicator PartialDeliveryIndicator "
     "PowerIndicator PreCarriageIndicator PrepaidIndicator PricingUpdateRequestIndicator PrizeIndicator "
     "PublishAwardIndicator RefrigeratedIndicator RefrigerationOnIndicator RequiredCurriculaIndicator "
     "ReturnabilityIndicator ReturnableMaterialIndicator SoleProprietorshipIndicator "
     "SpecialSecurityIndicator SplitConsignmentIndicator StatusAvailableIndicator TaxEvidenceIndicator "
     "TaxIncludedIndicator ThirdPartyPayerIndicator ToOrderIndicator UnknownPriceIndicator "
     "VariantConstraintIndicator"},
    {"DateType",
     "ActualDeliveryDate ActualDespatchDate ActualPickupDate ApprovalDate AvailabilityDate AwardDate "
     "BestBeforeDate BirthDate CallDate ComparisonForecastIssueDate Date DueDate EarliestPickupDate "
     "EffectiveDate EndDate EstimatedDeliveryDate EstimatedDespatchDate ExpiryDate "
     "FirstShipmentAvailibilityDate GuaranteedDespatchDate InstallmentDueDate IssueDate LastRevisionDate "
     "LatestDeliveryDate LatestMeterReadingDate LatestPickupDate LatestProposalAcceptanceDate "
     "LatestSecurityClearanceDate ManufactureDate NominationDate OccurrenceDate PaidDate PaymentDueDate "
     "PlannedDate PreviousMeterReadingDate ReceivedDate ReferenceDate RegisteredDate RegistrationDate "
     "RegistrationExpirationDate RequestedDeliveryDate RequestedDespatchDate RequestedPublicationDate "
     "RequiredDeliveryDate ResolutionDate ResponseDate RevisionDate SourceForecastIssueDate StartDate "
     "SubmissionDate SubmissionDueDate TaxPointDate ValidationDate ValidityStartDate"},
    {"TimeType",
     "ActualDeliveryTime ActualDespatchTime ActualPickupTime AwardTime CallTime "
     "ComparisonForecastIssueTime EarliestPickupTime EffectiveTime EndTime EstimatedDeliveryTime "
     "EstimatedDespatchTime ExpiryTime GuaranteedDespatchTime IssueTime LastRevisionTime "
     "LatestDeliveryTime LatestPickupTime ManufactureTime NominationTime OccurrenceTime PaidTime "
     "ReferenceTime RegisteredTime RequestedDespatchTime RequiredDeliveryTime ResolutionTime "
     "ResponseTime RevisionTime SourceForecastIssueTime StartTime ValidationTime"},
    {"MeasureType2",
     "AltitudeMeasure BaseUnitMeasure ChargeableWeightMeasure ComparedValueMeasure DurationMeasure "
     "GrossTonnageMeasure GrossVolumeMeasure GrossWeightMeasure LatitudeDegreesMeasure "
     "LatitudeMinutesMeasure LeadTimeMeasure LoadingLengthMeasure LongitudeDegreesMeasure "
     "LongitudeMinutesMeasure MaximumMeasure Measure MinimumMeasure NetNetWeightMeasure "
     "NetTonnageMeasure NetVolumeMeasure NetWeightMeasure PostEventNotificationDurationMeasure "
     "PreEventNotificationDurationMeasure SourceValueMeasure TareWeightMeasure ValueMeasure"},
    {"NameType",
     "AdditionalStreetName AliasName BlockName BrandName BuildingName CategoryName CityName "
     "CitySubdivisionName FamilyName FileName FirstName HolderName MiddleName ModelName Name OtherName "
     "RegistrationName RetailEventName RoamingPartnerName ServiceName StreetName TechnicalName VesselName"},
    {"NumericType2",
     "BudgetYearNumeric CalculationSequenceNumeric FrozenPeriodDaysNumeric LineCountNumeric "
     "LineNumberNumeric MaximumCopiesNumeric MaximumNumberNumeric MaximumPaymentInstructionsNumeric "
     "MinimumNumberNumeric MultiplierFactorNumeric OrderIntervalDaysNumeric "
     "OrderQuantityIncrementNumeric PackSizeNumeric ReminderSequenceNumeric ResidentOccupantsNumeric "
     "SequenceNumeric WeightNumeric"},
    {"PercentType",
     "AirFlowPercent HumidityPercent MaximumPercent MinimumPercent PartecipationPercent "
     "ParticipationPercent PaymentPercent PenaltySurchargePercent Percent ProgressPercent "
     "ReliabilityPercent SettlementDiscountPercent TargetServicePercent TierRatePercent"},
    {"RateType",
     "AmountRate CalculationRate OrderableUnitFactorRate Rate SourceCurrencyBaseRate "
     "TargetCurrencyBaseRate"},
    {"BinaryObjectType2",
     "EmbeddedDocumentBinaryObject"},
};

// The aggregate types and their members.
const NameList aggregateTypes[] = {
    {"FinancialAccountType",
     "ID, CurrencyCode, PaymentNote, FinancialInstitutionBranch: BranchType"},
    {"BranchType",
     R"("Name" (Name_), FinancialInstitution: FinancialInstitutionType)"},
    {"CommunicationType",
     "ChannelCode, Channel, Value"},
    {"TaxSchemeType",
     R"("Name" (Name_), TaxTypeCode)"},
    {"AllowanceChargeType",
     "ChargeIndicator, AllowanceChargeReason, MultiplierFactorNumeric, SequenceNumeric, Amount, "
     "BaseAmount, PerUnitAmount"},
    {"SignatureType",
     "ID, SignatoryParty: PartyType, DigitalSignatureAttachment: AttachmentType"},
    {"FinancialInstitutionType",
     R"("Name" (Name_))"},
    {"CountryType",
     R"(IdentificationCode, "Name" (Name_))"},
    {"PartyIdentificationType",
     "ID"},
    {"PartyNameType",
     R"("Name" (Name_))"},
    {"ExternalReferenceType",
     "URI"},
    {"AttachmentType",
     "EmbeddedDocumentBinaryObject, ExternalReference: ExternalReferenceType"},
    {"PersonType",
     "FirstName, FamilyName, Title, MiddleName, NameSuffix, NationalityID, "
     "FinancialAccount: FinancialAccountType, IdentityDocumentReference: DocumentReferenceType"},
    {"PartyLegalEntityType",
     "RegistrationName, CompanyID, RegistrationDate, SoleProprietorshipIndicator, CorporateStockAmount, "
     "FullyPaidSharesIndicator, CorporateRegistrationScheme: CorporateRegistrationSchemeType, "
     "HeadOfficeParty: PartyType"},
    {"AddressType",
     "ID, Postbox, Room, StreetName, BlockName, BuildingName, BuildingNumber, CitySubdivisionName, "
     "CityName, PostalZone, Region, District, Country: CountryType"},
    {"PartyTaxSchemeType",
     "TaxScheme: TaxSchemeType"},
    {"SupplierPartyType",
     "Party: PartyType"},
    {"CustomsDeclarationType",
     "ID, IssuerParty: PartyType"},
    {"ItemIdentificationType",
     "ID"},
    {"CommodityClassificationType",
     "ItemClassificationCode"},
    {"HazardousGoodsTransitType",
     "TransportEmergencyCardCode, PackingCriteriaCode, HazardousRegulationCode, "
     "InhalationToxicityZoneCode, TransportAuthorizationCode, MaximumTemperature: TemperatureType, "
     "MinimumTemperature: TemperatureType"},
    {"DespatchType",
     "ID, ActualDespatchDate, ActualDespatchTime, Instructions, DespatchAddress: AddressType, "
     "DespatchParty: PartyType, Contact: ContactType, EstimatedDespatchPeriod: PeriodType"},
    {"DeliveryTermsType",
     "ID, SpecialTerms, Amount"},
    {"LocationType",
     "ID, Address: AddressType"},
    {"CustomerPartyType",
     "Party: PartyType"},
    {"TransportEquipmentType",
     "ID, TransportEquipmentTypeCode, Description"},
    {"OrderReferenceType",
     "ID, SalesOrderID, IssueDate, OrderTypeCode, DocumentReference: DocumentReferenceType"},
    {"PeriodType",
     "StartDate, StartTime, EndDate, EndTime, DurationMeasure, Description"},
    {"DeliveryType",
     "ID, Quantity, ActualDeliveryDate, ActualDeliveryTime, LatestDeliveryDate, LatestDeliveryTime, "
     "TrackingID, DeliveryAddress: AddressType, AlternativeDeliveryLocation: LocationType, "
     "EstimatedDeliveryPeriod: PeriodType, CarrierParty: PartyType, DeliveryParty: PartyType, "
     "Despatch: DespatchType, DeliveryTerms: DeliveryTermsType (repeated), Shipment: ShipmentType"},
    {"ShipmentType",
     "ID, HandlingCode, HandlingInstructions, GrossWeightMeasure, NetWeightMeasure, GrossVolumeMeasure, "
     "NetVolumeMeasure, TotalGoodsItemQuantity, TotalTransportHandlingUnitQuantity, "
     "InsuranceValueAmount, DeclaredCustomsValueAmount, DeclaredForCarriageValueAmount, "
     "DeclaredStatisticsValueAmount, FreeOnBoardValueAmount, SpecialInstructions (repeated), "
     "TransportHandlingUnit: TransportHandlingUnitType (repeated), ReturnAddress: AddressType, "
     "FirstArrivalPortLocation: LocationType, LastExitPortLocation: LocationType"},
    {"BillingReferenceLineType",
     "ID, Amount, AllowanceCharge: AllowanceChargeType (repeated)"},
    {"DocumentReferenceType",
     "ID, IssueDate, DocumentTypeCode, DocumentType, DocumentDescription (repeated), "
     "Attachment: AttachmentType, ValidityPeriod: PeriodType, IssuerParty: PartyType"},
    {"CorporateRegistrationSchemeType",
     R"(ID, "Name" (Name_), CorporateRegistrationTypeCode, )"
     R"(JurisdictionRegionAddress: AddressType (repeated))"},
    {"BillingReferenceType",
     "InvoiceDocumentReference: DocumentReferenceType, "
     "SelfBilledInvoiceDocumentReference: DocumentReferenceType, "
     "CreditNoteDocumentReference: DocumentReferenceType, "
     "SelfBilledCreditNoteDocumentReference: DocumentReferenceType, "
     "DebitNoteDocumentReference: DocumentReferenceType, "
     "ReminderDocumentReference: DocumentReferenceType, "
     "AdditionalDocumentReference: DocumentReferenceType, "
     "BillingReferenceLine: BillingReferenceLineType (repeated)"},
    {"ContactType",
     "Telephone, Telefax, ElectronicMail, Note, OtherCommunication: CommunicationType (repeated)"},
    {"PartyType",
     "WebsiteURI, IndustryClassificationCode, PartyIdentification: PartyIdentificationType (repeated), "
     "PartyName: PartyNameType, PostalAddress: AddressType, PartyTaxScheme: PartyTaxSchemeType, "
     "PartyLegalEntity: PartyLegalEntityType (repeated), Contact: ContactType, Person: PersonType, "
     "AgentParty: PartyType"},
    {"TransportHandlingUnitType",
     "ID, TransportHandlingUnitTypeCode, HandlingCode, HandlingInstructions, HazardousRiskIndicator, "
     "TotalGoodsItemQuantity, TotalPackageQuantity, DamageRemarks (repeated), TraceID, "
     "ActualPackage: PackageType (repeated), TransportEquipment: TransportEquipmentType (repeated), "
     "TransportMeans: TransportMeansType (repeated), "
     "HazardousGoodsTransit: HazardousGoodsTransitType (repeated), "
     "MeasurementDimension: DimensionType (repeated), MinimumTemperature: TemperatureType, "
     "MaximumTemperature: TemperatureType, FloorSpaceMeasurementDimension: DimensionType, "
     "PalletSpaceMeasurementDimension: DimensionType, "
     "ShipmentDocumentReference: DocumentReferenceType (repeated), "
     "CustomsDeclaration: CustomsDeclarationType (repeated)"},
    {"ItemPropertyType",
     R"(ID, "Name" (Name_), NameCode, TestMethod, Value, ValueQuantity, ValueQualifier (repeated), )"
     R"(ImportanceCode, ListValue (repeated), UsabilityPeriod: PeriodType, )"
     R"(ItemPropertyGroup: ItemPropertyGroupType (repeated), RangeDimension: DimensionType, )"
     R"(ItemPropertyRange: ItemPropertyRangeType)"},
    {"TemperatureType",
     "AttributeID, Measure, Description (repeated)"},
    {"DimensionType",
     "AttributeID, Measure, Description (repeated), MinimumMeasure, MaximumMeasure"},
    {"TransportMeansType",
     "JourneyID, RegistrationNationalityID, RegistrationNationality (repeated), DirectionCode, "
     "TransportMeansTypeCode, TradeServiceCode, Stowage: StowageType, AirTransport: AirTransportType, "
     "RoadTransport: RoadTransportType, RailTransport: RailTransportType, "
     "MaritimeTransport: MaritimeTransportType, OwnerParty: PartyType, "
     "MeasurementDimension: DimensionType (repeated)"},
    {"PackageType",
     "ID, Quantity, ReturnableMaterialIndicator, PackageLevelCode, PackagingTypeCode, "
     "PackingMaterial (repeated), ContainedPackage: PackageType (repeated), "
     "GoodsItem: GoodsItemType (repeated), MeasurementDimension: DimensionType (repeated)"},
    {"ItemInstanceType",
     "ProductTraceID, ManufactureDate, ManufactureTime, BestBeforeDate, RegistrationID, SerialID, "
     "AdditionalItemProperty: ItemPropertyType (repeated), LotIdentification: LotIdentificationType"},
    {"LotIdentificationType",
     "LotNumberID, ExpiryDate, AdditionalItemProperty: ItemPropertyType (repeated)"},
    {"GoodsItemType",
     "ID, Description (repeated), HazardousRiskIndicator, DeclaredCustomsValueAmount, "
     "DeclaredForCarriageValueAmount, DeclaredStatisticsValueAmount, FreeOnBoardValueAmount, "
     "InsuranceValueAmount, ValueAmount, GrossWeightMeasure, NetWeightMeasure, ChargeableWeightMeasure, "
     "GrossVolumeMeasure, NetVolumeMeasure, Quantity, RequiredCustomsID, CustomsStatusCode, "
     "CustomsTariffQuantity, CustomsImportClassifiedIndicator, ChargeableQuantity, ReturnableQuantity, "
     "TraceID, Item: ItemType (repeated), FreightAllowanceCharge: AllowanceChargeType (repeated), "
     "Temperature: TemperatureType (repeated), OriginAddress: AddressType, "
     "MeasurementDimension: DimensionType (repeated)"},
    {"ItemType",
     R"(Description, "Name" (Name_), Keyword, BrandName, ModelName, )"
     R"(BuyersItemIdentification: ItemIdentificationType, )"
     R"(SellersItemIdentification: ItemIdentificationType, )"
     R"(ManufacturersItemIdentification: ItemIdentificationType, )"
     R"(AdditionalItemIdentification: ItemIdentificationType (repeated), )"
     R"(CommodityClassification: CommodityClassificationType (repeated), )"
     R"(ItemInstance: ItemInstanceType (repeated))"},
    {"OrderLineReferenceType",
     "LineID, SalesOrderLineID, UUID, LineStatusCode, OrderReference: OrderReferenceType"},
    {"MonetaryTotalType",
     "LineExtensionAmount, TaxExclusiveAmount, TaxInclusiveAmount, AllowanceTotalAmount, "
     "ChargeTotalAmount, PayableRoundingAmount, PayableAmount"},
    {"TaxSubtotalType",
     "TaxableAmount, TaxAmount, CalculationSequenceNumeric, TransactionCurrencyTaxAmount, Percent, "
     "BaseUnitMeasure, PerUnitAmount, TaxCategory: TaxCategoryType"},
    {"TaxCategoryType",
     R"("Name" (Name_), TaxExemptionReasonCode, TaxExemptionReason, TaxScheme: TaxSchemeType)"},
    {"InvoiceLineType",
     "ID, Note (repeated), InvoicedQuantity, LineExtensionAmount, "
     "OrderLineReference: OrderLineReferenceType (repeated), "
     "DespatchLineReference: LineReferenceType (repeated), "
     "ReceiptLineReference: LineReferenceType (repeated), Delivery: DeliveryType (repeated), "
     "AllowanceCharge: AllowanceChargeType (repeated), TaxTotal: TaxTotalType, "
     "WithholdingTaxTotal: TaxTotalType (repeated), Item: ItemType, Price: PriceType, "
     "SubInvoiceLine: InvoiceLineType (repeated)"},
    {"LineReferenceType",
     "LineID, LineStatusCode, DocumentReference: DocumentReferenceType"},
    {"PriceType",
     "PriceAmount"},
    {"TaxTotalType",
     "TaxAmount, TaxSubtotal: TaxSubtotalType (repeated)"},
    {"AirTransportType",
     "AircraftID"},
    {"RoadTransportType",
     "LicensePlateID"},
    {"StowageType",
     "LocationID, Location (repeated), MeasurementDimension: DimensionType (repeated)"},
    {"ItemPropertyGroupType",
     R"(ID, "Name" (Name_), ImportanceCode)"},
    {"ItemPropertyRangeType",
     "MinimumValue, MaximumValue"},
    {"PaymentTermsType",
     "Note, PenaltySurchargePercent, Amount, PenaltyAmount, PaymentDueDate, SettlementPeriod: PeriodType"},
    {"ExchangeRateType",
     "SourceCurrencyCode, TargetCurrencyCode, CalculationRate, Date"},
    {"PaymentMeansType",
     "PaymentMeansCode, PaymentDueDate, PaymentChannelCode, InstructionNote, "
     "PayerFinancialAccount: FinancialAccountType, PayeeFinancialAccount: FinancialAccountType"},
    {"RailTransportType",
     "TrainID, RailCarID"},
    {"MaritimeTransportType",
     "VesselID, VesselName, RadioCallSignID, ShipsRequirements (repeated), GrossTonnageMeasure, "
     "NetTonnageMeasure, RegistryCertificateDocumentReference: DocumentReferenceType, "
     "RegistryPortLocation: LocationType"},
};

}  // namespace

// Hands out fourteen groups, each pairing a parent data type with one string of names separated by
// spaces, unlike the member lists, which use commas. To trace one name: TaxAmount stands in the
// AmountType2 group, so it yields the type TaxAmountType derived from AmountType2. A name belongs
// in one group only, because a second entry would define the same type twice with different
// parents. Many names here, such as WeekDayCode, have a type but no entry in basicElements, so
// being listed here is not enough to make a name usable as a member.
std::span<const NameList> basicTypeLists()
{
    // The span takes its length from the array, so a new group is picked up without a count to
    // maintain, and it stays valid for the whole run because the array has static storage. Inside
    // a group the adjacent literals are joined with nothing between them, which is why every line
    // but the last ends in a space: without it AddressFormatCode and AddressTypeCode would fuse
    // into one unknown name. The spelling is part of the XML type name, so PartecipationPercent
    // and ParticipationPercent are two distinct types and neither may be corrected into the other.
    return basicTypes;
}

// Basic component types whose XML name the data types or the aggregates also use.
const char *basicTypeClasses()
{
    // Each pair gives the XML type name first and then the class name that stands in for it, and a
    // comma separates the pairs. The basic name Date, for example, makes the type DateType, but
    // DateType is also the parent of its group, so the class becomes DateType2 while the XML name
    // stays DateType. Measure, Amount, Quantity and Text go on to 3 because MeasureType2,
    // AmountType2, QuantityType2 and TextType2 already name parent types. LocationType2 keeps the
    // basic Location apart from the aggregate LocationType. A new basic name whose type clashes in
    // this way needs a pair here.
    return "DateType DateType2, RateType RateType2, PercentType PercentType2, NameType NameType2, "
           "MeasureType MeasureType3, AmountType AmountType3, QuantityType QuantityType3, TextType TextType3, "
           "ValueType ValueType2, LocationType LocationType2, SignatureMethodType SignatureMethodType2";
}

// Lists the basic names that exist as global elements, a much smaller set than the types in
// basicTypes. A bare name in an aggregate or in the invoice is a reference to one of these, so a
// basic member added there must also be present here, and its type must come from a group in
// basicTypes. PriceAmount shows the whole chain: it is typed through the AmountType2 group,
// declared here, and used by PriceType. One entry serves every user, so ID appears once although
// many aggregates and the invoice contain it.
const char *basicElements()
{
    // The names are sorted by character code, capitals before small letters, which is why
    // ChargeTotalAmount precedes ChargeableQuantity and TaxTypeCode precedes TaxableAmount. This
    // order says nothing about the wire; the member lists decide that. Repetition is not marked
    // here either, since it belongs to the place of use: Description is single in ItemType but
    // repeated in TemperatureType. Raw literals let "Name" keep its quotes without escapes. A
    // closing parenthesis directly followed by a quote ends such a literal, so that pair of
    // characters must not occur inside the text.
    return R"(AccountingCost, ActualDeliveryDate, ActualDeliveryTime, ActualDespatchDate, )"
           R"(ActualDespatchTime, AircraftID, AllowanceChargeReason, AllowanceTotalAmount, Amount, )"
           R"(AttributeID, BaseAmount, BaseUnitMeasure, BestBeforeDate, BlockName, BrandName, )"
           R"(BuildingName, BuildingNumber, CalculationRate, CalculationSequenceNumeric, Channel, )"
           R"(ChannelCode, ChargeIndicator, ChargeTotalAmount, ChargeableQuantity, )"
           R"(ChargeableWeightMeasure, CityName, CitySubdivisionName, CompanyID, CopyIndicator, )"
           R"(CorporateRegistrationTypeCode, CorporateStockAmount, CurrencyCode, CustomizationID, )"
           R"(CustomsImportClassifiedIndicator, CustomsStatusCode, CustomsTariffQuantity, DamageRemarks, )"
           R"(Date, DeclaredCustomsValueAmount, DeclaredForCarriageValueAmount, )"
           R"(DeclaredStatisticsValueAmount, Description, DirectionCode, District, DocumentCurrencyCode, )"
           R"(DocumentDescription, DocumentType, DocumentTypeCode, DurationMeasure, ElectronicMail, )"
           R"(EmbeddedDocumentBinaryObject, EndDate, EndTime, ExpiryDate, FamilyName, FirstName, )"
           R"(FreeOnBoardValueAmount, FullyPaidSharesIndicator, GrossTonnageMeasure, GrossVolumeMeasure, )"
           R"(GrossWeightMeasure, HandlingCode, HandlingInstructions, HazardousRegulationCode, )"
           R"(HazardousRiskIndicator, ID, IdentificationCode, ImportanceCode, IndustryClassificationCode, )"
           R"(InhalationToxicityZoneCode, InstructionNote, Instructions, InsuranceValueAmount, )"
           R"(InvoiceTypeCode, InvoicedQuantity, IssueDate, IssueTime, ItemClassificationCode, JourneyID, )"
           R"(Keyword, LatestDeliveryDate, LatestDeliveryTime, LicensePlateID, LineCountNumeric, )"
           R"(LineExtensionAmount, LineID, LineStatusCode, ListValue, Location, LocationID, LotNumberID, )"
           R"(ManufactureDate, ManufactureTime, MaximumMeasure, MaximumValue, Measure, MiddleName, )"
           R"(MinimumMeasure, MinimumValue, ModelName, MultiplierFactorNumeric, "Name" (Name_), NameCode, )"
           R"(NameSuffix, NationalityID, NetTonnageMeasure, NetVolumeMeasure, NetWeightMeasure, Note, )"
           R"(OrderTypeCode, PackageLevelCode, PackagingTypeCode, PackingCriteriaCode, PackingMaterial, )"
           R"(PayableAmount, PayableRoundingAmount, PaymentAlternativeCurrencyCode, PaymentChannelCode, )"
           R"(PaymentCurrencyCode, PaymentDueDate, PaymentMeansCode, PaymentNote, PenaltyAmount, )"
           R"(PenaltySurchargePercent, PerUnitAmount, Percent, PostalZone, Postbox, PriceAmount, )"
           R"(PricingCurrencyCode, ProductTraceID, ProfileID, Quantity, RadioCallSignID, RailCarID, )"
           R"(Region, RegistrationDate, RegistrationID, RegistrationName, RegistrationNationality, )"
           R"(RegistrationNationalityID, RequiredCustomsID, ReturnableMaterialIndicator, )"
           R"(ReturnableQuantity, Room, SalesOrderID, SalesOrderLineID, SequenceNumeric, SerialID, )"
           R"(ShipsRequirements, SoleProprietorshipIndicator, SourceCurrencyCode, SpecialInstructions, )"
           R"(SpecialTerms, StartDate, StartTime, StreetName, TargetCurrencyCode, TaxAmount, )"
           R"(TaxCurrencyCode, TaxExclusiveAmount, TaxExemptionReason, TaxExemptionReasonCode, )"
           R"(TaxInclusiveAmount, TaxTypeCode, TaxableAmount, Telefax, Telephone, TestMethod, Title, )"
           R"(TotalGoodsItemQuantity, TotalPackageQuantity, TotalTransportHandlingUnitQuantity, TraceID, )"
           R"(TrackingID, TradeServiceCode, TrainID, TransactionCurrencyTaxAmount, )"
           R"(TransportAuthorizationCode, TransportEmergencyCardCode, TransportEquipmentTypeCode, )"
           R"(TransportHandlingUnitTypeCode, TransportMeansTypeCode, UBLVersionID, URI, UUID, Value, )"
           R"(ValueAmount, ValueQualifier, ValueQuantity, VesselID, VesselName, WebsiteURI)";
}

// Declares the global elements that have an aggregate type, which are exactly the aggregate
// children of the invoice itself. Aggregates nested deeper do not go through this list:
// InvoiceLineType writes its own Delivery and AllowanceCharge with a colon and a type, which makes
// them local elements. A new aggregate child of the invoice therefore needs an entry both here and
// in invoiceMembers, while a new child of an invoice line needs only the member entry in
// aggregateTypes. The type after each colon must have its own entry in aggregateTypes.
const char *aggregateElements()
{
    // Several elements share one type and differ only in name: the despatch, receipt, additional,
    // originator and contract references are all DocumentReferenceType, so a member added to that
    // type appears in all five, and also in the local references inside other aggregates. The
    // quoted "Signature" is the name on the wire and Signature2 the identifier used in code;
    // renaming the identifier leaves the XML unchanged, renaming the quoted part does not. No
    // entry is marked as repeated, even for InvoiceLine, because the invoice's member list states
    // that.
    return R"(BillingReference: BillingReferenceType, DespatchDocumentReference: DocumentReferenceType, )"
           R"(OrderReference: OrderReferenceType, InvoicePeriod: PeriodType, )"
           R"(ReceiptDocumentReference: DocumentReferenceType, PricingExchangeRate: ExchangeRateType, )"
           R"(PaymentExchangeRate: ExchangeRateType, TaxExchangeRate: ExchangeRateType, )"
           R"(PaymentTerms: PaymentTermsType, AllowanceCharge: AllowanceChargeType, )"
           R"(LegalMonetaryTotal: MonetaryTotalType, InvoiceLine: InvoiceLineType, )"
           R"(WithholdingTaxTotal: TaxTotalType, PaymentAlternativeExchangeRate: ExchangeRateType, )"
           R"(TaxTotal: TaxTotalType, PaymentMeans: PaymentMeansType, )"
           R"("Signature" (Signature2): SignatureType, AccountingSupplierParty: SupplierPartyType, )"
           R"(AdditionalDocumentReference: DocumentReferenceType, )"
           R"(OriginatorDocumentReference: DocumentReferenceType, )"
           R"(ContractDocumentReference: DocumentReferenceType, TaxRepresentativeParty: PartyType, )"
           R"(Delivery: DeliveryType, SellerSupplierParty: SupplierPartyType, )"
           R"(AccountingCustomerParty: CustomerPartyType, BuyerCustomerParty: CustomerPartyType)";
}

// Hands out one entry per aggregate type, with its members as a list separated by commas. The
// entries refer to each other freely and in both directions: FinancialAccountType names BranchType
// before that type has its entry, PartyType contains an AgentParty of its own type, and PartyType
// reaches PersonType, then DocumentReferenceType, then PartyType again. No ordering could put
// every type ahead of its users, so whoever expands the lists has to know all type names before
// resolving members, and cannot hold such a member by value inside its own type.
std::span<const NameList> aggregateMemberLists()
{
    // Within an entry the sequence is significant and must not be tidied or copied from a similar
    // type: HazardousGoodsTransitType has MaximumTemperature before MinimumTemperature, while
    // TransportHandlingUnitType has them the other way round. A colon also changes the meaning of
    // a member. The bare Location in StowageType is the basic element, held as LocationType2,
    // whereas the port locations in ShipmentType are the aggregate LocationType with an ID and an
    // Address. The comma and space at the end of each continued literal keep the last member of
    // one line apart from the first of the next.
    return aggregateTypes;
}

// The invoice is kept apart from aggregateTypes because its members follow another rule: here even
// aggregate members such as InvoicePeriod are bare names, resolved through aggregateElements,
// where an aggregate would write a colon and a type. UBLExtensions is the one member with no entry
// in basicElements or aggregateElements, so a check that matches this list against those two must
// allow for it. Signature is written by its XML name alone, since its identifier Signature2 is
// already given with the element.
const char *invoiceMembers()
{
    // UBL defines the invoice as a fixed sequence, so a new member goes at its place in the schema
    // and not at the end; a document with its elements out of order fails validation. Repetition
    // is decided here separately from the lines: TaxTotal is an array on the invoice but a single
    // member in InvoiceLineType, so code that handles one cannot be reused unchanged for the
    // other. An invoice with three lines writes LegalMonetaryTotal once and then three sibling
    // InvoiceLine elements, and an array with no items has no element of its own to show that it
    // is empty.
    return "UBLExtensions, UBLVersionID, CustomizationID, ProfileID, ID, CopyIndicator, UUID, IssueDate, "
           "IssueTime, InvoiceTypeCode, Note (repeated), DocumentCurrencyCode, TaxCurrencyCode, "
           "PricingCurrencyCode, PaymentCurrencyCode, PaymentAlternativeCurrencyCode, AccountingCost, "
           "LineCountNumeric, InvoicePeriod, OrderReference, BillingReference (repeated), "
           "DespatchDocumentReference (repeated), ReceiptDocumentReference (repeated), "
           "OriginatorDocumentReference (repeated), ContractDocumentReference (repeated), "
           "AdditionalDocumentReference (repeated), Signature (repeated), AccountingSupplierParty, "
           "AccountingCustomerParty, BuyerCustomerParty, SellerSupplierParty, TaxRepresentativeParty, "
           "Delivery (repeated), PaymentMeans (repeated), PaymentTerms, AllowanceCharge (repeated), "
           "TaxExchangeRate, PricingExchangeRate, PaymentExchangeRate, PaymentAlternativeExchangeRate, "
           "TaxTotal (repeated), WithholdingTaxTotal (repeated), LegalMonetaryTotal, "
           "InvoiceLine (repeated)";
}

}  // namespace einvoice::ubl
