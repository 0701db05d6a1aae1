/*
 * Declares TurkKEP's e-invoice port from compact text tables instead of another provider's
 * declaration. types() turns rows of names into records, enumerations and arrays, and operations()
 * turns operationRows into operation declarations, looking up the finished types to describe list
 * results. declaration() runs the two in that order and joins them with the port's settings.
 * WSDLTurkKEPDecl() keeps the outcome for the life of the program, and WSDLTurkKEP() gives it to
 * the client registry. Operations that take a token depend on an earlier OturumAc call, which
 * returns one.
 */
#include "turkkep/WSDLTurkKEP.h"

#include "EInvoiceClients.h"
#include "EInvoiceNamespaces.h"

#include "soap/SoapDeclRules.h"

#include <algorithm>

namespace einvoice {

using namespace soap;

namespace {

// Serves as the namespace of every type here and also as the front part of each SOAP action, so
// changing it alters both.
const QString &port = ns::DotNetDefault;

// Members are given as "name type" entries split by commas. Numbers, dates, booleans and
// enumerations carry a "!" or "?" after the type in these rows, while strings, binary data, arrays
// and nested records carry neither; a new row should follow the same pattern.
TypeDecl record(const char *name, const char *members)
{
    return Class(QLatin1String(name), port, Members(QLatin1String(members)));
}

// Values whose name ends in "_" (a keyword clash) are written without it.
TypeDecl enumeration(const char *name, const char *values)
{
    // The list is a local copy that the loop edits before it moves into the declaration.
    std::vector<EnumValueDecl> list = ValueNames(QLatin1String(values));
    // Only a final underscore counts. Set_ and Byte_ in QuantityType are written as "Set" and
    // "Byte", while Withholding_601 has its underscore inside the name and is left alone.
    for (EnumValueDecl &value : list)
        if (value.name.endsWith(QLatin1Char('_')))
            value.ext = value.name.chopped(1);
    return Enumeration(QLatin1String(name), port, std::move(list));
}

// The item is named by its type, which may be a record of this table, as in ArrayOfInvoice, or a
// built-in type, as in ArrayOfString. operations() later reads that item name back from the
// declaration's base.
TypeDecl list(const char *name, const char *item)
{
    return ArrayOf(QLatin1String(name), QLatin1String(item), port);
}

// Arrays come first although they name records declared further down, which works because
// references are by name and not by position. A record may even name itself, as Party does for
// AgentParty.
std::vector<TypeDecl> types()
{
    // WithArrayItemNames() takes the complete list, so an array added outside this call would miss
    // its treatment. Spellings such as SUCCESFULL, Extention and AllowanceChagreMultiplierFactor
    // are the names that go into the XML, so correcting one changes the message. A type with
    // derivesFrom() lists just what it adds: InvoiceReturnType has Invoice here and gets
    // StatusCode, StatusMessage and ServiceResult from ReturnType. A service that returns such a
    // type therefore reports its outcome in those inherited members.
    return WithArrayItemNames(Types({
        list("ArrayOfInvoice", "Invoice"),
        list("ArrayOfInvoiceLine", "InvoiceLine"),
        list("ArrayOfTaxSubtotal", "TaxSubtotal"),
        list("ArrayOfDespatchNote", "DespatchNote"),
        list("ArrayOfDocument", "Document"),
        list("ArrayOfAdditionalInfo", "AdditionalInfo"),
        list("ArrayOfExtraIdentity", "ExtraIdentity"),
        list("ArrayOfKontorList", "KontorList"),
        list("ArrayOfEFaturaMukellef", "EFaturaMukellef"),
        list("ArrayOfCrmInvoice", "CrmInvoice"),
        list("ArrayOfString", "string"),
        enumeration("ServiceResult", "NONE SUCCESFULL ERROR"),
        enumeration("Profile", "None TEMELFATURA TICARIFATURA IHRACAT EARSIVFATURA"),
        enumeration("InvoiceType", "None SATIS IADE ISTISNA TEVKIFAT IHRACKAYITLI OZELMATRAH"),
        enumeration("DurationMeasure", "None Yillik Aylik Gunluk Saatlik Haftalik"),
        enumeration("CurrencyType",
                    "None Afghani Euro Lek AlgerianDinar USDollar Kwanza EastCaribbeanDollar ArgentinePeso ArmenianDram "
                    "ArubanFlorin AustralianDollar AzerbaijanianManat BahamianDollar BahrainiDinar Taka BarbadosDollar "
                    "BelarussianRuble BelizeDollar CFAFrancBCEAO BermudianDollar Ngultrum IndianRupee Boliviano Mvdol "
                    "ConvertibleMark Pula NorwegianKrone BrazilianReal BruneiDollar BulgarianLev BurundiFranc Riel "
                    "CFAFrancBEAC CanadianDollar CaboVerdeEscudo CaymanIslandsDollar UnidaddeFomento ChileanPeso "
                    "YuanRenminbi ColombianPeso UnidaddeValorReal ComoroFranc CongoleseFranc NewZealandDollar "
                    "CostaRicanColon CroatianKuna PesoConvertible CubanPeso NetherlandsAntilleanGuilder CzechKoruna "
                    "DanishKrone DjiboutiFranc DominicanPeso EgyptianPound ElSalvadorColon Nakfa EthiopianBirr "
                    "FalklandIslandsPound FijiDollar CFPFranc Dalasi Lari GhanaCedi GibraltarPound Quetzal PoundSterling "
                    "GuineaFranc GuyanaDollar Gourde Lempira HongKongDollar Forint IcelandKrona Rupiah SpecialDrawingRight "
                    "IranianRial IraqiDinar NewIsraeliSheqel JamaicanDollar Yen JordanianDinar Tenge KenyanShilling "
                    "NorthKoreanWon Won KuwaitiDinar Som Kip LebanesePound Loti Rand LiberianDollar LibyanDinar SwissFranc "
                    "Pataca Denar MalagasyAriary Kwacha MalaysianRinggit Rufiyaa Ouguiya MauritiusRupee ADBUnitofAccount "
                    "MexicanPeso MexicanUnidaddeInversion MoldovanLeu Tugrik MoroccanDirham MozambiqueMetical Kyat "
                    "NamibiaDollar NepaleseRupee CordobaOro Naira RialOmani PakistanRupee Balboa Kina Guarani NuevoSol "
                    "PhilippinePeso Zloty QatariRial NewRomanianLeu RussianRuble RwandaFranc SaintHelenaPound Tala Dobra "
                    "SaudiRiyal SerbianDinar SeychellesRupee Leone SingaporeDollar Sucre SolomonIslandsDollar "
                    "SomaliShilling SouthSudanesePound SriLankaRupee SudanesePound SurinamDollar Lilangeni SwedishKrona "
                    "WIREuro WIRFranc SyrianPound NewTaiwanDollar Somoni TanzanianShilling Baht Paanga "
                    "TrinidadandTobagoDollar TunisianDinar TurkishLira TurkmenistanNewManat UgandaShilling Hryvnia "
                    "UAEDirham USDollarNextday UruguayPesoenUnidadesIndexadas PesoUruguayo UzbekistanSum Vatu Bolivar Dong "
                    "YemeniRial ZambianKwacha ZimbabweDollar BondMarketsUnitEuropeanCompositeUnit "
                    "BondMarketsUnitEuropeanMonetaryUnit BondMarketsUnitEuropeanUnitofAccount9 "
                    "BondMarketsUnitEuropeanUnitofAccount17 Codesspecificallyreservedfortestingpurposes NoCurrency Gold "
                    "Palladium Platinum Silver"),
        enumeration("QuantityType",
                    "None Yil Kutu CL CM3 CM Gun GR Saat KG kJ KM KWH Litre Dakika ML MM Ay M2 M3 M Adet NetTon Paket Rulo "
                    "Saniye Set_ Ton Byte_ BinAdet MetricCarat"),
        enumeration("TaxType",
                    "None STOPAJ KDVGercek KKDFKesinti OTV1Liste OTV3Liste OTV4Liste OTV3AListe OTV3BListe OTV3CLISTE DV "
                    "DV5035SK OIV OIV5035SK KDVTEVKIFAT BANKASMV4961SK OTV2LISTE BORSATESCILUCRETI ENERJIFONU ELKVEHVGTUKVER "
                    "TRTPAYI ELKTUKVER TELSIZKULLANIM TELSIZRUHSAT CEVTEMVER Withholding_601 Withholding_602 "
                    "Withholding_603 Withholding_604 Withholding_605 Withholding_606 Withholding_607 Withholding_608 "
                    "Withholding_609 Withholding_610 Withholding_611 Withholding_612 Withholding_613 Withholding_614 "
                    "Withholding_615 Withholding_616 Withholding_617 Withholding_618 Withholding_619 Withholding_620 "
                    "Withholding_621 Withholding_622 Withholding_623 Withholding_650"),
        enumeration("PartyType", "None Ozel Kamu"),
        enumeration("ExtraIdentityType",
                    "None HIZMETNO MUSTERINO TESISATNO TELEFONNO DISTRIBUTORNO TICARETSICILNO TAPDKNO BAYINO ABONENO "
                    "SAYACNO URETICINO CIFTCINO IMALATCINO DOSYANO HASTANO BARCODENO SIGORTANO PERSICILNO DEPARTMAN"),
        enumeration("ReceiptType",
                    "None AVANS YEMEK_FIS EFATURA EFATURA_IRSALIYE EARSIV EARSIV_IRSALIYE FATURA OTOPARK FATURA_TAHSILAT "
                    "FATURA_TAHSILAT_KOMISYONLU"),
        enumeration("TransportMode",
                    "TransportModeNotSpecified MaritimeTransport RailTransport RoadTransport AirTransport Mail "
                    "MultimodalTransport FixedtransportInstallations InlandWaterTransport TransportModeNotApplicable"),
        enumeration("DeliveryTerms", "CFR CIF CIP CPT DAF DDP DDU DEQ DES EXW FAS FCA FOB"),
        record("Invoice",
               "InvoiceId long!, NoteList ArrayOfString, Lines ArrayOfInvoiceLine, TaxSubtotals ArrayOfTaxSubtotal, "
               "DespatchNotes ArrayOfDespatchNote, Attachments ArrayOfDocument, InvoiceReference string, "
               "CopyIndicator boolean!, IssueDate dateTime!, IssueTime dateTime?, UUID string, InvoiceType InvoiceType!, "
               "Profile Profile!, DocumentCurrency CurrencyType!, PricingExchangeRate decimal?, TotalTaxAmount decimal!, "
               "WitholdingTotalTaxAmount decimal?, PeriodStartDate dateTime?, PeriodEndDate dateTime?, "
               "PeriodDurationMeasure DurationMeasure?, PeriodDuration long!, OrderId string, OrderDate dateTime?, "
               "ReceiptId string, ReceiptDate dateTime?, CustomerParty Party, PaymentTermsNote string, "
               "PenaltySurchargePercent decimal?, PenaltyAmount decimal!, AllowanceChargeIndicator boolean!, "
               "AllowanceChargeReason string, AllowanceChargeMultiplierFactor decimal!, TotalAllowanceChargeAmount decimal!, "
               "AllowanceChargeBaseAmount decimal!, TotalLineExtensionAmount decimal!, TotalTaxExlusiveAmount decimal!, "
               "TotalTaxInclusiveAmount decimal!, AllowanceTotalAmount decimal!, ChargeTotalAmount decimal!, "
               "TotalPayableRoundingAmount decimal!, TotalPayableAmount decimal!, ResponseStatusCode string, "
               "ResponseDescription string, ApplicationResponseDescription string, SenderAlias string, PostboxAlias string, "
               "XSLTName string, ERPInvoiceNo string, Archived boolean!, ExemptionReason string, ExemptionReasonCode string, "
               "Status long!, XMLContent string, DeliveryType string, SendMethod string, InternetDetail InternetDetail, "
               "AdditionalInfo ArrayOfAdditionalInfo, EnvelopeDate dateTime!, EnvelopeReference string, SupplierParty Party, "
               "OkcReceipt OkcReceipt"),
        record("InvoiceLine",
               "LineOrderNo long!, Note string, QuantityType QuantityType!, InvoicedQuantity decimal!, "
               "AllowanceChargeIndicator string, AllowanceChargeReason string, AllowanceChagreMultiplierFactor decimal!, "
               "AllowanceChargeAmount decimal!, ItemName string, ItemDescription string, ItemBrandName string, "
               "ItemModelName string, BuyersItemId string, SellersItemId string, ManufacturersItemId string, "
               "CommodityClassification string, ItemPrice decimal!, TaxSubtotals ArrayOfTaxSubtotal, "
               "WitholdingTaxSubtotal TaxSubtotal, ItemCurrency CurrencyType!, ExportLine ExportLine"),
        record("TaxSubtotal",
               "TaxType TaxType!, TaxableAmount decimal!, TaxAmount decimal!, CalculationSequenceNo long!, "
               "TaxPercent decimal!, BaseUnitMeasure string, PerUnitMeasure string, TaxExemptionReason string"),
        record("ExportLine",
               "PackagingTypeCode string, PackagingNumber string, PackagingQuantity decimal!, TransportMode TransportMode!, "
               "GTipNo string, DeliveryTerms DeliveryTerms!, GlobalCityName string, CitySubDivision string, Street string, "
               "BuildingName string, BuildingNo string, ZipCode string, Country long!"),
        record("Party",
               "Name_ string, IsPerson boolean!, PartyType PartyType!, TaxOrIdNo string, CompanyName string, "
               "TradeRegistrationNo string, MERSISNo string, PersonName string, PersonSurname string, "
               "PersonMiddleName string, PersonTitle string, PersonNameSuffix string, TaxOffice string, Email string, "
               "FaxNumber string, MobileNumber string, PhoneNumber string, WebSite string, City string, "
               "CitySubDivision string, Street string, BuildingName string, BuildingNo string, RoomNo string, "
               "ZipCode string, Region string, Country string, TaxRecordCode string, ExtraIdentities ArrayOfExtraIdentity, "
               "AgentParty Party"),
        record("ExtraIdentity", "Value string, Type_ ExtraIdentityType!"),
        record("InternetDetail",
               "WebAdress string, PaymentMethod long!, OtherPaymentDescription string, PaymentSupplierName string, "
               "PaymentDate dateTime!, SendDate dateTime?, DeliveryName string, DeliveryTaxNo long?"),
        record("DespatchNote", "DespatchNumber string, DespatchDate dateTime!"),
        record("Document", "Data base64Binary, Name_ string, Extention string"),
        record("AdditionalInfo", "ID string, IssueDate dateTime!, DocumentType string, DocumentTypeCode string"),
        record("OkcReceipt",
               "ReceiptNumber string, ReceiptDate dateTime!, ReceiptType ReceiptType!, ZReportNumber string, "
               "OkcSerialNumber string"),
        record("ReturnType", "StatusCode int!, StatusMessage string, ServiceResult ServiceResult!"),
        record("InvoiceReturnType", "Invoice Invoice").derivesFrom("ReturnType"),
        record("CreditReturnType", "KontorList ArrayOfKontorList").derivesFrom("ReturnType"),
        record("KontorList",
               "CustomerName string, VknTckn string, TotalCredit long!, UsedCredit long!, RemainingCredit long!, "
               "deliveryType string"),
        record("pdfReturnType", "PdfByte base64Binary").derivesFrom("ReturnType"),
        record("EFaturaMukellef",
               "KimlikNo string, Etiket string, Unvan string, Tip string, IlkOlusturulmaZamani dateTime!, "
               "EtiketOlusturulmaZamani dateTime!, Rol string"),
        record("CrmInvoice",
               "No long!, Organization long!, CustomerName string, Vkn string, StartDate dateTime!, "
               "EInvoiceIncomingCount long!, EInvoiceOutgoingCount long!, EArchiveInvoiceCount long!, "
               "TotalInvoiceCredit long!, TotalEArchiveCredit long!"),
    }));
}

// One operation: its parameters in the member notation (a name ending in "_" is written without
// it) and its result type, empty for none.
struct OperationRow {
    // Used three ways: as the operation's name, as the end of its SOAP action, and with "Result"
    // added as the name of the return element. Its letter case matters in each, as in
    // eAarsivRaporHazirla with its small first letter.
    const char *name;
    // Unlike the record rows, these carry no "!" or "?" marks, because parameters() sets the flags
    // itself and does not read the member's kind.
    const char *params;
    // Must be a built-in type or a name declared in types(). An array name is also looked up there
    // for its item type.
    const char *result;
};

// Rows become operations in this order. Similar names can differ in what they give back:
// UBLFaturaGonder returns a long, UBLFaturaGonder2 takes the same parameters but returns an
// InvoiceReturnType, and UBLFaturaGonder3 adds xsltName to that. A new operation needs just a row
// here, plus its types if they are new, and an entry in the secrets list if it brings a
// confidential parameter under a new name.
const OperationRow operationRows[] = {
    {"eAarsivRaporHazirla", "token string, StartDate dateTime, EndDate dateTime", "string"},
    {"OturumAc", "kullaniciAdi string, kullaniciSifresi string", "string"},
    {"KayitliMukellefListele", "token string", "ArrayOfEFaturaMukellef"},
    {"EtiketGetir", "token string, kimlikNo string", "ArrayOfString"},
    {"SendMail", "userName string, password string, to_ string, subject string, body string", "boolean"},
    {"GetCreditInvoiceTotal", "username string, password string, taxIdNo string", "ArrayOfCrmInvoice"},
    {"EArsivKalanKontorSorgula", "token string", "long"},
    {"EFaturaKalanKontorSorgula", "token string", "long"},
    {"BayiKontorSorgula", "token string", "CreditReturnType"},
    {"FaturaGonder", "token string, invoice Invoice, isDraft boolean", "long"},
    {"UBLFaturaGonder",
     "token string, ublFatura string, receiverAlias string, isDraft boolean, isEArchiveInvoice boolean, "
     "eArchiveSendMethod long",
     "long"},
    {"UBLFaturaGonder2",
     "token string, ublFatura string, receiverAlias string, isDraft boolean, isEArchiveInvoice boolean, "
     "eArchiveSendMethod long",
     "InvoiceReturnType"},
    {"GidenFaturaDurumSorgula", "token string, faturaNo long", "Invoice"},
    {"GidenFaturaDurumSorgula2", "token string, faturaNo long", "InvoiceReturnType"},
    {"GidenFaturaOku", "token string, faturaNo long", "Invoice"},
    {"GidenFaturaOkuByUUID", "token string, uuid string", "Invoice"},
    {"GidenFaturaOkuNoContent", "token string, faturaNo long", "Invoice"},
    {"GidenFaturaOkuByUUIDNoContent", "token string, uuid string", "Invoice"},
    {"GidenFaturaUblGetirByUUID", "token string, uuid string", "string"},
    {"GidenFaturaAra", "token string, baslangicNo int, kimlikNo string, baslangicTarihi dateTime, bitisTarihi dateTime",
     "ArrayOfInvoice"},
    {"TaslakFaturaAra", "token string", "ArrayOfInvoice"},
    {"TaslakFaturaOnayla", "token string, faturaNo long", ""},
    {"GidenFaturaPdfAl", "token string, faturaNo long", "base64Binary"},
    {"GidenFaturaHtmlAl", "token string, faturaNo long", "string"},
    {"GidenFaturaTumZarflar", "token string, invuuid string", "ArrayOfString"},
    {"EarsivImzaliPdfAl", "token string, faturaNo long", "base64Binary"},
    {"EarsivImzaliPdfAlByUUID", "token string, uuid string", "base64Binary"},
    {"EarsivFaturaIptalEt", "token string, faturaNo long", ""},
    {"EarsivFaturaIptalEtByUUID", "token string, uuid string", ""},
    {"TaslakFaturaIptalEt", "token string, faturaNo long", ""},
    {"YeniGelenFaturaYanitlariListele", "token string", "ArrayOfInvoice"},
    {"YeniGelenFaturaYanitlariAlindiByUUID", "token string, uuid string", ""},
    {"GidenFaturaOkuByInvoiceRef", "token string, invoiceRef string", "Invoice"},
    {"GidenFaturaOkuByErpRef", "token string, erpRef string", "Invoice"},
    {"GidenFaturaPdfAlByErpRefInvoiceRef", "token string, erpRef string, invoiceRef string, vknOrTckn string",
     "pdfReturnType"},
    {"GidenFaturaArsiveGonder", "token string, uuid string", ""},
    {"GidenFaturaArsivdenGeriAl", "token string, uuid string", ""},
    {"TaslakFaturaOnaylaByUUID", "token string, uuid string", "InvoiceReturnType"},
    {"TaslakFaturaIptalEtByUUID", "token string, uuid string", "InvoiceReturnType"},
    {"UBLFaturaGonder3",
     "token string, ublFatura string, receiverAlias string, isDraft boolean, isEArchiveInvoice boolean, "
     "eArchiveSendMethod long, xsltName string",
     "InvoiceReturnType"},
    {"OnayBekleyenGelenFaturaListele", "token string", "ArrayOfInvoice"},
    {"onayBekleyenGelenFaturaListeleByTarih", "token string, baslangicTarihi dateTime, bitisTarihi dateTime",
     "ArrayOfInvoice"},
    {"GelenFaturaOku", "token string, faturaNo long", "Invoice"},
    {"GelenFaturaUblGetirByUUID", "token string, uuid string", "string"},
    {"GelenFaturaOkuByUUID", "token string, uuid string", "Invoice"},
    {"GelenFaturaYanitla", "token string, faturaNo long, faturaYaniti string, yanitAciklamasi string", ""},
    {"GelenFaturaAra", "token string, baslangicNo int, kimlikNo string, baslangicTarihi dateTime, bitisTarihi dateTime",
     "ArrayOfInvoice"},
    {"GelenFaturaAra2", "token string, baslangicNo int, kimlikNo string, baslangicTarihi dateTime, bitisTarihi dateTime",
     "ArrayOfInvoice"},
    {"GelenFaturaPdfAl", "token string, faturaNo long", "base64Binary"},
    {"GelenFaturaHtmlAl", "token string, faturaNo long", "string"},
    {"GelenFaturaTumZarflar", "token string, invuuid string", "ArrayOfString"},
    {"YeniGelenFaturalariListele", "token string", "ArrayOfInvoice"},
    {"YeniGelenFaturaAlindiByUUID", "token string, uuid string", ""},
    {"YeniGelenFaturaAlindiByFaturaNoVkn", "token string, faturaNo string, kimlikNo string", ""},
    {"GelenFaturaArsiveGonder", "token string, uuid string", ""},
    {"GelenFaturaArsivdenGeriAl", "token string, uuid string", ""},
    {"EBaseGetCreditInvoiceTotal", "username string, password string, taxIdNo string", "ArrayOfCrmInvoice"},
    {"GelenFaturaAraByIssueDate", "token string, baslangicNo int, kimlikNo string, baslangicTarihi dateTime, bitisTarihi dateTime",
     "ArrayOfInvoice"},
};

// The login token and the passwords are secrets (the token also where the login returns it).
std::vector<ParamDecl> parameters(const char *notation)
{
    // Names are compared whole and with letter case, so "Token" or "password2" would not match. A
    // row that spells a confidential parameter differently has to be added here, or it is declared
    // as an ordinary one.
    static const QStringList secrets{QStringLiteral("token"), QStringLiteral("kullaniciSifresi"), QStringLiteral("password")};
    std::vector<ParamDecl> result;
    // Reuses the record notation, then keeps name, type and written name. For SendMail, to_
    // carries "to" as its written name, password is given Secret, and userName, subject and body
    // are given Required. A secret parameter gets Secret in place of Required, not in addition to
    // it.
    for (const MemberDecl &m : Members(QLatin1String(notation)))
        result.emplace_back(m.name, m.type, secrets.contains(m.name) ? unsigned(Secret) : unsigned(Required), m.ext);
    return result;
}

// A result comes back in "<operation>Result": required for a boolean or a long, optional for the
// rest; the items of a list are named after their type.
std::vector<OperationDecl> operations(const std::vector<TypeDecl> &types)
{
    // Rows are handled one by one; the types are only read, so the caller can still move them
    // afterwards.
    std::vector<OperationDecl> result;
    for (const OperationRow &row : operationRows) {
        const QString name = QLatin1String(row.name);
        const QString type = QLatin1String(row.result);
        // At this point the operation has its parameters and result type. The name of the return
        // element, its flags and the item name are added below where they apply.
        OperationDecl op = Op(name, parameters(row.params), type);
        // An operation without a result type has no return element to name, so it skips this step.
        if (!type.isEmpty()) {
            // No row returns another plain value type such as int or dateTime. One that did would
            // be declared optional unless it were added to this test. FaturaGonder returns a long
            // and so has a required FaturaGonderResult; GidenFaturaOku returns an Invoice and has
            // an optional one.
            const bool required = type == QLatin1String("boolean") || type == QLatin1String("long");
            // OturumAc returns the token that other operations take as a secret parameter, so its
            // result needs the same mark. The test is on the operation's name because its type is
            // a plain string like that of GidenFaturaHtmlAl, which is not secret.
            const unsigned secret = name == QLatin1String("OturumAc") ? unsigned(Secret) : 0u;
            // The result of returnName() is assigned back to op, and withResultInfo() below is
            // used in the same way; dropping the assignment would discard what the call returns.
            // The flags combine, so OturumAcResult is both optional and secret.
            op = op.returnName(name + QStringLiteral("Result"), (required ? Required : Optional) | secret);
        }
        // The form is checked along with the name, so a record such as Invoice or
        // InvoiceReturnType finds no match and gets no item name. The search runs through the
        // whole list for each row, which matters little as the table is built once.
        const auto array = std::find_if(types.begin(), types.end(), [&](const TypeDecl &t) {
            return t.form == TypeForm::Array && t.name == type;
        });
        // The iterator may be read only after this test, since a result that is no array leaves it
        // at the end. For ArrayOfCrmInvoice the base is CrmInvoice, which gives
        // [ArrayItemName="CrmInvoice"]; for ArrayOfString it gives [ArrayItemName="string"].
        if (array != types.end())
            op = op.withResultInfo(QStringLiteral("[ArrayItemName=\"%1\"]").arg(array->base));
        // op is made anew for each row, so moving it out is the last use of it.
        result.push_back(std::move(op));
    }
    return result;
}

// Kept as a function of its own so that both lists can be prepared in local variables before the
// declaration takes them over.
ClientDecl declaration()
{
    // Built first and held in a variable because it is needed twice: the operations look up array
    // types in it, and the declaration then takes it.
    std::vector<TypeDecl> typeList = types();
    // Must come before typeList is moved into the result. On a list already moved from, the search
    // could no longer be relied on to find the arrays, and list results would lose their item
    // names without any error.
    std::vector<OperationDecl> ops = operations(typeList);
    // The SOAP action is a pattern filled in per operation: the namespace followed by the
    // operation's name, so OturumAc's action is the namespace with "OturumAc" at its end. No
    // separator is added between them, so the namespace must already end in the one it needs. Both
    // lists are moved in and must not be used after this.
    return {
        .unit = "WSDLTurkKEP",
        .ports =
            {
                Port("EFaturaEntegrasyon2Soap", "{63E6AA6E-D11C-75BF-C46C-5F21C5F41498}", port, "utf-8")
                    .withAction(SoapAction::pattern(port + QStringLiteral("%operationName%")))
                    .withOptions({addOption(ioDocument)})
                    .withOperations(std::move(ops)),
            },
        .types = std::move(typeList),
    };
}

}  // namespace

// Callers share one declaration and get it by const reference, so they cannot alter it.
const ClientDecl &WSDLTurkKEPDecl()
{
    // Runs declaration() on the first call and not at program start. Threads that arrive together
    // wait for that one build, and if it throws, the next call tries again.
    static const ClientDecl decl = declaration();
    return decl;
}

const SoapClient &WSDLTurkKEP()
{
    // Getting the client also builds the declaration if nothing has asked for it yet, so no
    // separate setup call is needed before this one.
    return registeredEInvoiceClient(WSDLTurkKEPDecl());
}

}  // namespace einvoice
