#include "SoapTestHelpers.h"

#include "soap/SoapObject.h"
#include "soap/SoapSchema.h"

#include <gtest/gtest.h>

using namespace soap;

namespace {

const QString ListNs = QStringLiteral("urn:fixture:literal-lists");

// A document/literal service whose parameters are lists and whose answers are held to their
// namespace.
const PortInfo &listPort()
{
    static const ClientDecl decl{
        .unit = "LiteralListsUnit",
        .ports = {Port("ListsPort", "{0B7F0C9E-5C1A-4E0B-9F0D-2C8E6A1B3D41}", ListNs, "UTF-8")
                      .withAction(SoapAction::pattern(QStringLiteral("%operationName%")))
                      .withOptions({addOption(ioDocument), addOption(ioLiteral)})
                      .withOperations({
                          Op("query", {{"parameter", "queryRequest", Required, "[ArrayItemName=\"Key\"]"}}, "queryResponse"),
                          Op("send", {{"parameter", "sendRequest"}}, "sendResponse"),
                      })},
        .types = {
            Class("KeyType", ListNs, {{"ID", "string"}}),
            Class("Entry", ListNs, {{"Code", "string"}}).xml("Row"),
            ArrayOf("queryRequest", "KeyType", ListNs).withOptions(xoLiteralParam),
            ArrayOf("sendRequest", "Entry", ListNs),
            Class("queryResponse", ListNs, {{"Count", "Integer"}}).withOptions(xoLiteralParam | xoExactNamespaces),
            Class("sendResponse", ListNs, {{"Count", "Integer"}}).withOptions(xoLiteralParam),
        },
    };
    return SoapRegistry::instance().registerClient(decl).port(QStringLiteral("ListsPort"));
}

SoapValue twoItems(const char *type, const char *member)
{
    const SoapClient &client = *listPort().client;
    std::vector<SoapValue> items;
    for (const char *value : {"A-1", "B-2"}) {
        auto item = client.create(QLatin1String(type));
        item->setText(QLatin1String(member), QLatin1String(value));
        items.emplace_back(std::move(item));
    }
    return SoapValue::array(std::move(items));
}

}  // namespace

// A list passed as a literal parameter is the service's global element of its type, like an
// object: its items stand in that element, not in one named after the parameter.
TEST(DocumentLiteral, ListParameterIsTheGlobalElementOfItsTypeHoldingItsItems)
{
    struct Row {
        const char *fault;
        const char *operation;
        SoapValue argument;
        QString body;
    };
    Row rows[] = {
        {"list written under the parameter's name, or its item name lost", "query", twoItems("KeyType", "ID"),
         "<NS1:queryRequest xmlns:NS1=\"urn:fixture:literal-lists\"><NS1:Key><NS1:ID>A-1</NS1:ID></NS1:Key>"
         "<NS1:Key><NS1:ID>B-2</NS1:ID></NS1:Key></NS1:queryRequest>"},
        {"items without an item name not named by their type's XML name", "send", twoItems("Entry", "Code"),
         "<NS1:sendRequest xmlns:NS1=\"urn:fixture:literal-lists\"><NS1:Row><NS1:Code>A-1</NS1:Code></NS1:Row>"
         "<NS1:Row><NS1:Code>B-2</NS1:Code></NS1:Row></NS1:sendRequest>"},
    };
    for (Row &row : rows) {
        std::vector<SoapValue> args;
        args.push_back(std::move(row.argument));
        EXPECT_EQ(writeRequest(listPort(), row.operation, args), requestEnvelope(row.body, {}, "UTF-8")) << row.fault;
    }
}

// An answer whose type is held to its namespace is taken only from an element of that namespace;
// other types keep taking the body's element whatever its namespace.
TEST(DocumentLiteral, AnswerHeldToItsNamespaceIsNotTakenFromAnotherNamespace)
{
    const auto answer = [](const char *operation, const QString &ns) {
        const QString element = QLatin1String(operation) + QStringLiteral("Response");
        return describe(readReply(listPort(), operation,
                                  replyEnvelope(QStringLiteral("<r:%1 xmlns:r=\"%2\"><r:Count>3</r:Count></r:%1>").arg(element, ns))));
    };
    EXPECT_EQ(answer("query", ListNs), QStringLiteral("queryResponse{Count=3}"));
    EXPECT_EQ(answer("query", QStringLiteral("urn:fixture:literal-lists/")), QStringLiteral("<unset>"))
        << "an answer of another namespace read";
    EXPECT_EQ(answer("send", QStringLiteral("urn:fixture:other")), QStringLiteral("sendResponse{Count=3}"))
        << "a type read by name refused an answer";
}
