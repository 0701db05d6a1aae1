/*
 * Declares a SOAP client for three customer calls and hands it out by reference. The two helpers
 * build the in-out list parameters, the declaration ties them to one port and to the array types
 * they name, and the accessor passes that declaration to registeredServiceClient. The port sits in
 * the codeunit namespace, while the list and detail types sit in the two XMLport namespaces.
 */
#include "nav/NavisionHotelWebService.h"

#include "ServiceClients.h"

#include "soap/SoapDeclRules.h"

namespace services {

using namespace soap;

namespace {

// The list parameters are in-out: the service answers in the parameter it was sent, so a
// call that only sent its list would never see the customers of the reply.
ParamDecl customerList()
{
    return {"customerList", "CustomerList", Required,
            QStringLiteral("[Namespace=\"%1\", ArrayItemName=\"CustomerListItem\"]").arg(NavCustomerListNs), true};
}

// Used by GetCustomer alone; the detail of one customer still travels as an array, of Customer
// items, in the customer-detail namespace.
ParamDecl customerDetail()
{
    return {"customerDetail", "CustomerDetail", Required,
            QStringLiteral("[Namespace=\"%1\", ArrayItemName=\"Customer\"]").arg(NavCustomerDetailNs), true};
}

}  // namespace

const ClientDecl &NavisionHotelWebServiceDecl()
{
    // Built once, on the first call; later calls return the same object. The type names in the
    // parameters must match those declared here: customerList() names CustomerList with items
    // CustomerListItem, so renaming either means changing both places.
    static const ClientDecl decl{
        .unit = "NavisionHotelWebService",
        .ports = {Port("HotelWebService_Port", "{B37F7AE3-8554-46D5-A21E-F99655A27107}", NavCodeunitNs, {})
                      .withAction(SoapAction::pattern(NavCodeunitNs + ":%operationName%"))
                      .withOptions({addOption(ioDocument)})
                      .withOperations({
                          Op("GetCustomerList", {customerList()}),
                          Op("GetCustomer", {{"customerNo", "string"}, customerDetail()}),
                          Op("SearchCustomerList", {{"nameFilter", "string"}, customerList()}),
                      })},
        .types = Types({
            Class("CustomerListItem", NavCustomerListNs, {{"No", "string"}, {"Name_", "string", Required, "Name"}, {"Name2", "string"}}),
            Class("Customer", NavCustomerDetailNs,
                  {{"Name_", "string", Required, "Name"},
                   {"Name2", "string"},
                   {"Address", "string"},
                   {"Address2", "string"},
                   {"City", "string"},
                   {"County", "string"},
                   {"CountryCode", "string"},
                   {"TaxArea", "string"},
                   {"TaxRegistrationNo", "string"},
                   {"PhoneNo", "string"},
                   {"FaxNo", "string"},
                   {"EMail", "string"}}),
            ArrayOf("CustomerList", "CustomerListItem", NavCustomerListNs),
            ArrayOf("CustomerDetail", "Customer", NavCustomerDetailNs),
        }),
    };
    return decl;
}

const SoapClient &NavisionHotelWebService()
{
    return registeredServiceClient(NavisionHotelWebServiceDecl());
}

}  // namespace services
