/*
 * Describes the CRM contacts service as data and hands out the client that the SOAP runtime makes
 * from it. The declaration joins one port and its two operations to the records they exchange;
 * operations and members refer to types by text, so a renamed type has to be renamed in each place
 * that mentions it. KWXCRM() passes the declaration to the shared registration, which registers
 * the listed units before it returns this one's client.
 */
#include "crm/KWXCRM.h"

#include "ServiceClients.h"

#include "soap/SoapDeclRules.h"

namespace services {

using namespace soap;

// GETCONTACTS leads through three types: MULTIPERSONFIELDARRAY is the array, MULTIPERSONSREC its
// item, and the item adds no member of its own to the thirteen of MULTIFIELDARRAY, which is a
// record despite its name.
const ClientDecl &KWXCRMDecl()
{
    // Built at the first call, once even with concurrent callers, and kept until the program ends,
    // so the returned reference stays valid meanwhile.
    static const ClientDecl decl{
        .unit = "KWXCRM",
        .ports = {Port("CRMWS", "{A9D1BAF1-8AD0-4627-9A7F-1982B87608CA}", CrmNs, "UTF-8")
                      .withAction(SoapAction::pattern({}))
                      .withOperations({
                          Op("GETCONTACTS",
                             {{"SITE", "string"}, {"FIRSTNAME", "string"}, {"MIDDLENAME", "string"}, {"LASTNAME", "string"}},
                             "MULTIPERSONFIELDARRAY"),
                          // The field names pair with the values by position; the reply returns both lists.
                          Op("CREATECONTACT",
                             {{"SITE", "string"},
                              {"PRIMEID", "string"},
                              {"FIELDNAMES", "xsd_stringArray", Required, {}, true},
                              {"FIELDVALUES", "xsd_stringArray", Required, {}, true}},
                             "WSRETURN"),
                      })
                      .withReturnParamNames("GETCONTACTSReturn;CREATECONTACTReturn")},
        .types = Types({
            Class("MULTIFIELDARRAY", CrmNs,
                  {{"FIRSTNAME", "string"},
                   {"MIDDLENAME", "string"},
                   {"LASTNAME", "string"},
                   {"SPOUSENAME", "string"},
                   {"EMAIL", "string"},
                   {"EMAILBACKUP", "string"},
                   {"MPHONE", "string"},
                   {"BPHONE", "string"},
                   {"HPHONE", "string"},
                   {"COMPANY", "string"},
                   {"CONTACTID", "string"},
                   {"MID", "string"},
                   {"ERRORDETAIL", "string"}}),
            ArrayOf("MULTIPERSONFIELDARRAY", "MULTIPERSONSREC", CrmNs),
            Memberless("MULTIPERSONSREC", "MULTIFIELDARRAY", CrmNs),
            // Items typed "item" read as strings.
            RegisterAgain("string", CrmNs, "item"),
            ArrayOf("xsd_stringArray", "string", CrmNs),
            Class("WSRETURN", CrmNs,
                  {{"CODE", "SmallInt"},
                   {"DETAIL", "string"},
                   {"CONTACTID", "string"},
                   {"FIELDNAMES2RETURN", "xsd_stringArray"},
                   {"FIELDVALUES2RETURN", "xsd_stringArray"}}),
        }),
    };
    return decl;
}

const SoapClient &KWXCRM()
{
    return registeredServiceClient(KWXCRMDecl());
}

}  // namespace services
