/*
 * Pins down the helper functions that service declarations are built with: pairing types, copying
 * and moving them, ordering members, and parsing the short member notation. Some tests inspect the
 * returned declarations directly; the pairing ones register them through rulesClient and ask the
 * client, because names and inheritance are settled there. Mistakes in a declaration are expected
 * to throw std::invalid_argument. Most tables carry a fault text that explains a failing row.
 */
#include "soap/SoapDeclRules.h"
#include "soap/SoapObject.h"
#include "soap/SoapSchema.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace soap;

namespace {

const QString Ns = QStringLiteral("urn:declrules");

QStringList memberNames(const TypeDecl &type)
{
    QStringList names;
    for (const MemberDecl &m : type.members)
        names << m.name;
    return names;
}

// Source for the copy tests. Its XML name and external name both differ from its type name, so a
// copy that wrongly keeps or loses either can be noticed.
const TypeDecl &request()
{
    static const TypeDecl type =
        Class("Request2", Ns, {{"A", "string", Optional}, {"B", "Integer"}, {"C", "string", Optional | Nillable}}).xml("Req").external("R");
    return type;
}

const SoapClient &rulesClient()
{
    // Holds one example of each pairing style plus three types without members. Outer2 comes
    // before the types that derive from it.
    static const ClientDecl decl{
        .unit = "DeclRulesUnit",
        .ports = {},
        .types = Types({
            Pair(Class("Outer2", Ns, {{"code", "string", Optional}})),
            Pair(Class("Inner2", Ns, {{"code", "string", Optional}}), PairStyle::SameXmlName),
            Memberless("BaseA BaseB\n  BaseC", "Outer2", Ns),
            Pair(Class("Wrap2", Ns, {{"code", "string", Optional}}).derivesFrom("Outer2"), PairStyle::Literal),
            Pair(ArrayOf("List2", "string", Ns), PairStyle::Literal),
        }),
    };
    // Repeated calls must yield the same client, since tests compare addresses of types obtained
    // from separate calls.
    return SoapRegistry::instance().registerClient(decl);
}

}  // namespace

TEST(DeclarationRules, PairRegistersTheComplexTypeAndItsElementInEitherStyle)
{
    const SoapClient &c = rulesClient();
    const TypeInfo &outer2 = c.type("Outer2");
    const TypeInfo &outer = c.type("Outer");
    // Registered as "Outer2" with the external name "Outer": written as "Outer", found by both names.
    EXPECT_EQ(c.registrationOf(outer2).name, QStringLiteral("Outer2"));
    EXPECT_EQ(c.registrationOf(outer2).wireName(), QStringLiteral("Outer"));
    // Both Outer2 and Outer are written as Outer, so the lookup has to choose, and the type ending
    // in 2 wins.
    EXPECT_EQ(c.typeForXmlName(Ns, "Outer"), &outer2) << "the complex type answers lookups by the element's name";
    EXPECT_EQ(c.typeForXmlName(Ns, "Outer2"), &outer2);
    EXPECT_EQ(c.registrationOf(outer).wireName(), QStringLiteral("Outer"));
    EXPECT_TRUE(outer.derivesFrom(outer2));
    // The single member is code, inherited from Outer2: members includes those of the base.
    EXPECT_EQ(outer.members.size(), 1u) << "the element class adds nothing of its own";

    // Registered under the element's name itself.
    const TypeInfo &inner2 = c.type("Inner2");
    EXPECT_EQ(c.registrationOf(inner2).name, QStringLiteral("Inner"));
    // No external name is needed here, because the registered name already is the one written.
    EXPECT_TRUE(c.registrationOf(inner2).extName.isEmpty());
    EXPECT_EQ(c.typeForXmlName(Ns, "Inner"), &inner2);
    // Inner2 is still the name to pass to type(), but it is unknown as an XML name. This differs
    // from Outer2, which answers to both.
    EXPECT_EQ(c.typeForXmlName(Ns, "Inner2"), nullptr);
    EXPECT_TRUE(c.type("Inner").derivesFrom(inner2));

    EXPECT_THROW(Pair(Class("Outer", Ns)), std::invalid_argument) << "a pair's class carries the suffix 2";
    // Kind2 does have the suffix, so it is the enumeration itself that is refused.
    EXPECT_THROW(Pair(Enumeration("Kind2", Ns, ValueNames("A B"))), std::invalid_argument) << "only classes and arrays pair";
}

TEST(DeclarationRules, LiteralPairIsOneXmlNameWhoseFirstTypeIsTheLiteralParameter)
{
    const SoapClient &c = rulesClient();
    const TypeInfo &wrap2 = c.type("Wrap2");
    const TypeInfo &wrap = c.type("Wrap");
    EXPECT_EQ(c.registrationOf(wrap2).wireName(), QStringLiteral("Wrap"));
    EXPECT_EQ(c.registrationOf(wrap).wireName(), QStringLiteral("Wrap"));
    // As with Outer2, the shared XML name leads to the type ending in 2; here both types are also
    // registered under that one name.
    EXPECT_EQ(c.typeForXmlName(Ns, "Wrap"), &wrap2) << "the wrapper class registers first";
    EXPECT_EQ(wrap2.options, unsigned(xoLiteralParam));
    EXPECT_EQ(wrap.options, 0u) << "only the wrapper class is registered with the option";
    // The option has to be asked of the object, not of the type: Wrap's own type information says
    // 0, yet a created Wrap carries the option.
    EXPECT_EQ(c.create("Wrap")->options(), unsigned(xoLiteralParam)) << "the element inherits the wrapper's constructor";
    EXPECT_EQ(c.create("Wrap2")->options(), unsigned(xoLiteralParam));
    // Counts code twice, once from Outer2 and once from Wrap2's own declaration. A wrapper that
    // lost its base would show one.
    EXPECT_EQ(wrap.members.size(), 2u) << "the wrapper keeps its own base";

    const TypeInfo &list2 = c.type("List2");
    const TypeInfo &list = c.type("List");
    EXPECT_EQ(list2.form, TypeForm::Array);
    EXPECT_EQ(list.form, TypeForm::Array);
    EXPECT_EQ(list.itemType(), list2.itemType());
    EXPECT_EQ(list2.options, unsigned(xoLiteralParam));
    // Arrays follow the same rule as classes: the option stays with the type ending in 2.
    EXPECT_EQ(list.options, 0u);
    EXPECT_EQ(c.typeForXmlName(Ns, "List"), &list2);
    EXPECT_EQ(c.typeForXmlName(Ns, "List2"), nullptr);
}

TEST(DeclarationRules, ElementsUnqualifiedLeavesAttributesTextAndOtherFlagsAlone)
{
    // The members cover the cases in turn: text content, an attribute, a plain element, an element
    // with other flags, and one that is already unqualified.
    const std::vector<TypeDecl> types = ElementsUnqualified(
        {Class("Doc", Ns,
               {{"Text", "TByteDynArray", Text},
                {"id", "string", Optional | Attribute},
                {"code", "string"},
                {"lines", "ArrayOfLine", Optional | Unbounded | Secret},
                {"note", "string", Unqualified}}),
         ArrayOf("ArrayOfLine", "string", Ns)});
    // The array type has no members to mark and must still come through in the result.
    ASSERT_EQ(types.size(), 2u);
    // Unqualified is added to the flags a member has, so lines keeps Optional, Unbounded and
    // Secret. Text and attributes are not elements and stay as they were.
    const std::vector<unsigned> kinds{Text, Optional | Attribute, Unqualified, Optional | Unbounded | Secret | Unqualified,
                                      Unqualified};
    for (size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(types[0].members[i].kind, kinds[i]) << types[0].members[i].name.toStdString();
}

TEST(DeclarationRules, DeclaredTypeFindsAnotherUnitsRowToCopy)
{
    // TXMLData is registered again rather than declared, which makes it the case that the lookup
    // below must refuse.
    static const ClientDecl unit{
        .unit = "DeclaredTypeUnit",
        .ports = {},
        .types = {RegisterAgain("TXMLData", Ns, "raw"), Class("Header", Ns, {{"id", "string"}}), ArrayOf("Lines", "string", Ns)},
    };
    EXPECT_EQ(DeclaredType(unit, "Header").members.size(), 1u);
    EXPECT_EQ(DeclaredType(unit, "Lines").base, QStringLiteral("string"));
    // One member from Header plus the appended no makes two.
    EXPECT_EQ(CopyOf(DeclaredType(unit, "Header"), "Header2", {.append = {{"no", "Integer"}}}).members.size(), 2u);
    EXPECT_THROW(DeclaredType(unit, "header"), std::invalid_argument) << "names are matched exactly";
    EXPECT_THROW(DeclaredType(unit, "TXMLData"), std::invalid_argument) << "a type the unit only registers again is not its row";
}

TEST(DeclarationRules, MemberlessTypesComeFromANameListInOrder)
{
    // The extra blanks and the line break check that runs of whitespace separate names without
    // producing empty ones.
    const std::vector<TypeDecl> types = Memberless(" BaseA BaseB\n  BaseC ", "Outer2", Ns);
    ASSERT_EQ(types.size(), 3u);
    EXPECT_EQ(types[2].name, QStringLiteral("BaseC"));
    const TypeInfo &c = rulesClient().type("BaseC");
    // The base is the very type object of Outer2 in the same client, not a copy of it.
    EXPECT_EQ(c.base, &rulesClient().type("Outer2"));
    // members counts the inherited code, while ownMembers holds just what the type adds, which is
    // nothing.
    EXPECT_EQ(c.members.size(), 1u);
    EXPECT_TRUE(c.ownMembers.empty());

    // Names are split at whitespace alone, so underscores and accented letters stay inside a
    // value, and a tab separates as well as a blank.
    const std::vector<EnumValueDecl> values = ValueNames("TANIMSIZ CÔTE_DIVOIRE_Ivory_Coast\tRÉUNION");
    ASSERT_EQ(values.size(), 3u);
    // With no separate wire text given, a value is written under its own name.
    EXPECT_EQ(values[1].wireValue(), QStringLiteral("CÔTE_DIVOIRE_Ivory_Coast"));
}

TEST(DeclarationRules, CopyAppliesItsNamedChangesAndRefusesUnknownMembers)
{
    struct Row {
        const char *fault;
        QString name;
        MemberChanges changes;
        QStringList members;
    };
    // The rows also fix the order in which changes apply. Dropping A and appending A leaves the
    // new one at the end, so drops come before appends. E can follow the appended D, so insertions
    // come after appends, and B2 can follow B1, so they run one by one in the order listed.
    const Row rows[] = {
        {"copy without changes lost or reordered members", "Copy2", {}, {"A", "B", "C"}},
        {"dropped member kept", "Copy2", {.drop = {"B"}}, {"A", "C"}},
        {"replaced member moved to the end", "Copy2", {.replace = {{"B", "Int64", Optional}}}, {"A", "B", "C"}},
        {"member added in front of the others", "Copy2", {.drop = {"A"}, .append = {{"A", "string"}}}, {"B", "C", "A"}},
        {"inserted member not placed after its anchor", "Copy2", {.insert = {{"A", {"A1", "string"}}}}, {"A", "A1", "B", "C"}},
        {"insertions after one anchor reversed", "Copy2",
         {.insert = {{"B", {"B1", "string"}}, {"B1", {"B2", "string"}}}}, {"A", "B", "B1", "B2", "C"}},
        {"insertion after an appended member not possible", "Copy2",
         {.drop = {"C"}, .append = {{"D", "string"}}, .insert = {{"D", {"E", "string"}}}}, {"A", "B", "D", "E"}},
    };
    for (const Row &row : rows) {
        const TypeDecl copy = CopyOf(request(), row.name, row.changes);
        EXPECT_EQ(memberNames(copy), row.members) << row.fault;
    }
    const TypeDecl replaced = CopyOf(request(), "Copy2", {.replace = {{"B", "Int64", Optional}}});
    // The table compares names alone, so the new type and flags of a replaced member are checked
    // here.
    EXPECT_EQ(replaced.members[1].type, QStringLiteral("Int64"));
    EXPECT_EQ(replaced.members[1].kind, unsigned(Optional));

    // Under another name the copy registers under that name; under the same name it keeps the source's.
    EXPECT_EQ(CopyOf(request(), "Copy2").name, QStringLiteral("Copy2"));
    // A copy under a new name that kept Req would still be written as the source type.
    EXPECT_TRUE(CopyOf(request(), "Copy2").xmlName.isEmpty());
    EXPECT_TRUE(CopyOf(request(), "Copy2").extName.isEmpty());
    EXPECT_EQ(CopyOf(request(), "Request2").xmlName, QStringLiteral("Req"));
    EXPECT_EQ(CopyOf(request(), "Request2").extName, QStringLiteral("R"));

    // A change that names no member of the source is a slip in the declaration, never ignored.
    EXPECT_THROW(CopyOf(request(), "Copy2", {.drop = {"D"}}), std::invalid_argument);
    // Names are matched with their case: the source has B, not b.
    EXPECT_THROW(CopyOf(request(), "Copy2", {.replace = {{"b", "string"}}}), std::invalid_argument);
    // An insertion names an anchor, and Z is neither in the source nor added by another change.
    EXPECT_THROW(CopyOf(request(), "Copy2", {.insert = {{"Z", {"Y", "string"}}}}), std::invalid_argument);
}

TEST(DeclarationRules, DeclaredTypesCopyANameListInItsOrderAndMoveOnlyTheNamedNamespace)
{
    static const QString other = QStringLiteral("urn:declrules:other");
    // The unit mixes a class, an array and an enumeration, and gives the array another namespace
    // for the move below.
    static const ClientDecl unit{
        .unit = "DeclaredTypesUnit",
        .ports = {},
        .types = {Class("Header", Ns, {{"id", "string"}}), ArrayOf("Lines", "string", other), Enumeration("Kind", Ns, ValueNames("A B"))},
    };
    // The list asks for Kind before Header, the reverse of the unit's order, so the result shows
    // that the list decides.
    const std::vector<TypeDecl> copies = DeclaredTypes(unit, " Kind\n Header ");
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0].name, QStringLiteral("Kind"));
    EXPECT_EQ(copies[1].name, QStringLiteral("Header"));
    // One unknown name refuses the whole list; Header alone is not returned.
    EXPECT_THROW(DeclaredTypes(unit, "Header Footer"), std::invalid_argument) << "an unknown name among known ones";

    // The second argument is the namespace to replace. Lines belongs to another one and has to
    // stay there.
    const std::vector<TypeDecl> moved = MovedNamespace(DeclaredTypes(unit, "Header Lines Kind"), Ns, "urn:declrules:moved");
    EXPECT_EQ(moved[0].ns, QStringLiteral("urn:declrules:moved"));
    EXPECT_EQ(moved[1].ns, other) << "a type of another namespace moved along";
    EXPECT_EQ(moved[2].ns, QStringLiteral("urn:declrules:moved"));
    // The move works on copies, so the declaration that other units may copy from keeps its
    // namespace.
    EXPECT_EQ(DeclaredType(unit, "Header").ns, Ns) << "the source unit's row changed";
}

TEST(DeclarationRules, CodePointOrderSortsByWireName)
{
    // Capitals before small letters, a renamed member by the name it is written under, and a
    // Cyrillic capital after every Latin letter.
    const TypeDecl sorted = InCodePointOrder(Class("Unsorted", Ns,
                                                   {{"sonuc", "string"},
                                                    {"\u0421urrencies", "string"},
                                                    {"Zone", "string"},
                                                    {"Name_", "string", Required, "Name"},
                                                    {"ADI", "string"}}));
    EXPECT_EQ(memberNames(sorted), (QStringList{"ADI", "Name_", "Zone", "sonuc", "\u0421urrencies"}));
    // Name_ is the member's name in code; the name it is written and sorted under is Name.
    EXPECT_EQ(MemberWireName(sorted.members[1]), QStringLiteral("Name"));
}

TEST(DeclarationRules, MemberNotationGivesNamesTypesKindsAndKeywordWireNames)
{
    // A mark after the type sets the presence: ! makes the member required, ? nillable, and no
    // mark optional. The list also has a line break between entries and a comma at the end, both
    // of which are accepted.
    const std::vector<MemberDecl> members = Members(" Kodu int!, Tutar decimal?,\n Not_ string, Liste ArrayOfString ,");
    const struct {
        const char *fault;
        QString name;
        QString type;
        unsigned kind;
        QString wire;
    } rows[] = {
        {"required member given a presence flag", "Kodu", "int", Required, "Kodu"},
        {"nillable member given a presence flag, or its mark kept in the type", "Tutar", "decimal", Nillable, "Tutar"},
        {"keyword clash written with its underscore", "Not_", "string", Optional, "Not"},
        {"plain member not optional", "Liste", "ArrayOfString", Optional, "Liste"},
    };
    // Checked before the loop because the rows are indexed by member; the comma at the end must
    // not add a fifth.
    ASSERT_EQ(members.size(), std::size(rows)) << "an empty entry made a member";
    for (size_t i = 0; i < members.size(); ++i) {
        EXPECT_EQ(members[i].name, rows[i].name) << rows[i].fault;
        EXPECT_EQ(members[i].type, rows[i].type) << rows[i].fault;
        EXPECT_EQ(members[i].kind, rows[i].kind) << rows[i].fault;
        EXPECT_EQ(MemberWireName(members[i]), rows[i].wire) << rows[i].fault;
    }
    // An empty list is a valid one, for a type without members.
    EXPECT_TRUE(Members("").empty());
    // Refused are a name without a type and two members with no comma between them. The last text
    // has a doubled comma and also ends in a name without a type.
    for (const char *bad : {"Kodu", "Kodu int Tutar decimal", "Kodu int,, Tutar"})
        EXPECT_THROW(Members(bad), std::invalid_argument) << bad;
}

TEST(DeclarationRules, MemberNotationMarksRepeatedMembersAndItemNames)
{
    // Adds * for a repeated member and =name for the item name of a wrapped array. Marks combine
    // in the order shown: Satir!* is required and repeated, and Parametreler!=entry is required
    // with the items named entry. The type is what remains before the first mark.
    const std::vector<MemberDecl> members =
        Members("Satir Satir!*, Etiket string*, Ekler ArrayOfEk=Ek, Parametre Parametreler!=entry, Liste Metinler*=Oge");
    const struct {
        const char *fault;
        QString type;
        unsigned kind;
        QString ext;
    } rows[] = {
        {"required repeated member lost a flag, or kept its marks in the type", "Satir", Required | Unbounded, {}},
        {"optional repeated member lost its presence flag", "string", Optional | Unbounded, {}},
        {"item name not registered", "ArrayOfEk", Optional, QStringLiteral("[ArrayItemName=\"Ek\"]")},
        {"item name after the required mark lost", "Parametreler", Required, QStringLiteral("[ArrayItemName=\"entry\"]")},
        {"repeated member with an item name lost either", "Metinler", Optional | Unbounded,
         QStringLiteral("[ArrayItemName=\"Oge\"]")},
    };
    ASSERT_EQ(members.size(), std::size(rows));
    for (size_t i = 0; i < members.size(); ++i) {
        EXPECT_EQ(members[i].type, rows[i].type) << rows[i].fault;
        EXPECT_EQ(members[i].kind, rows[i].kind) << rows[i].fault;
        EXPECT_EQ(members[i].ext, rows[i].ext) << rows[i].fault;
    }
    // An item name must not be empty, and a mark cannot stand in for the type. The last text is
    // complete but still refused: a member with a trailing underscore already has its own wire
    // name, and the notation does not take an item name beside it.
    for (const char *bad : {"Ekler ArrayOfEk=", "Ekler =Ek", "Ekler *", "Not_ ArrayOfNot=Not"})
        EXPECT_THROW(Members(bad), std::invalid_argument) << bad;
}

TEST(DeclarationRules, WrappedArrayMembersGetTheirItemTypesXmlNameAsItemName)
{
    // Line2 and Note2 use different pairing styles, so the item name has to be right for a type
    // registered as Line and for one registered as Note2 with the external name Note.
    const std::vector<TypeDecl> types = WithArrayItemNames(Types({
        Pair(Class("Line2", Ns, {{"no", "Integer"}}), PairStyle::SameXmlName),
        Pair(Class("Note2", Ns, {{"text", "string"}})),
        ArrayOf("ArrayOfLine", "Line2", Ns),
        ArrayOf("ArrayOfNote", "Note2", Ns),
        ArrayOf("ArrayOfstring", "string", Ns),
        ArrayOf("InlineLines", "Line2", Ns).withOptions(xoInlineArrays),
        Class("Doc", Ns,
              {{"lines", "ArrayOfLine", Optional},
               {"notes", "ArrayOfNote", Optional},
               {"Type_", "ArrayOfstring", Optional, "Type"},
               {"tags", "ArrayOfstring", Optional, "[Namespace=\"urn:tags\"]"},
               {"repeated", "ArrayOfLine", Optional | Unbounded},
               {"inline", "InlineLines", Optional},
               {"named", "ArrayOfLine", Optional, "[ArrayItemName=\"Row\"]"},
               {"title", "string", Optional}}),
    }));
    // Doc is declared last and the order is kept, so it is the last type in the result.
    const TypeDecl &doc = types.back();
    // The rows follow Doc's members in order. A bare external name such as Type has to be
    // rewritten as ExtName="Type" before an item name can stand beside it, whereas a bracketed
    // text is extended. An item name already present wins over the derived one.
    const struct {
        const char *fault;
        QString ext;
    } rows[] = {
        {"item named after the class instead of its XML name", "[ArrayItemName=\"Line\"]"},
        {"item named by the registered name instead of the external one", "[ArrayItemName=\"Note\"]"},
        {"a member's wire name lost", "[ExtName=\"Type\", ArrayItemName=\"string\"]"},
        {"a member's namespace lost", "[Namespace=\"urn:tags\", ArrayItemName=\"string\"]"},
        {"repeated elements given an item name", ""},
        {"inline array type given an item name", ""},
        {"an item name given by hand replaced", "[ArrayItemName=\"Row\"]"},
        {"a member that holds no array given an item name", ""},
    };
    // The loop below pairs members and rows by index, so differing lengths have to stop the test
    // here.
    ASSERT_EQ(doc.members.size(), std::size(rows));
    for (size_t i = 0; i < doc.members.size(); ++i)
        EXPECT_EQ(doc.members[i].ext, rows[i].ext) << rows[i].fault;
    // Reads the extended text back, which shows that it still parses and that the namespace
    // survives beside the added item name.
    EXPECT_EQ(InfoString::parse(doc.members[3].ext).ns, QStringLiteral("urn:tags"));
}
