#include "SoapProofKit.h"
#include "SoapTestHelpers.h"

#include "soap/SoapErrors.h"

#include <gtest/gtest.h>

#include <set>

using namespace soap;

namespace {

const QString Ns = QStringLiteral("urn:proofkit");

// A unit with one fault of each kind the kit must catch, beside types without any.
const ClientDecl &faultyDecl()
{
    static const ClientDecl decl{
        .unit = "ProofKitFaulty",
        .ports = {Port("FaultyPort", "{6C0F3E5A-1D7B-4C39-9E55-0A2B7D9C4E11}", Ns, "utf-8")
                      .withAction(SoapAction::pattern(Ns + "%operationName%"))
                      .withOptions({addOption(ioDocument)})
                      .withOperations({Op("Send", {{"item", "Sample"}, {"lost", "Nowhere"}}, "Gone")})},
        .types = {
            Enumeration("Twice", Ns, {{"First", "same"}, {"Second", "same"}}),
            Class("Clash", Ns, {{"Name_", "string", Required, "Name"}, {"Name", "string"}}),
            Class("Sample", Ns, {{"ad", "string"}, {"Kod", "Integer"}, {"ghost", "Phantom", Optional}}),
            Class("Tree", Ns, {{"children", "ArrayOfTree", Optional}, {"label", "string", Optional | Nillable}}),
            ArrayOf("ArrayOfTree", "Tree", Ns),
            Class("Bag", Ns, {{"words", "ArrayOfString"}}),
            ArrayOf("ArrayOfString", "string", Ns),
            Class("Level1", Ns, {{"name", "string"}, {"next", "Level2"}}),
            Class("Level2", Ns, {{"name", "string"}, {"next", "Level3"}}),
            Class("Level3", Ns, {{"name", "string"}, {"next", "Level4"}}),
            Class("Level4", Ns, {{"name", "string"}}),
        },
    };
    return decl;
}

const SoapClient &faulty()
{
    return SoapRegistry::instance().registerClient(faultyDecl());
}

// The part of each fault before its reason: the type and the fill or value.
std::set<QString> faultSubjects(const QStringList &faults)
{
    std::set<QString> subjects;
    for (const QString &fault : faults)
        subjects.insert(fault.left(fault.indexOf(QStringLiteral(": "))));
    return subjects;
}

}  // namespace

TEST(ProofKit, CensusCountsWhatTheDeclarationHolds)
{
    EXPECT_EQ(censusOf(faultyDecl()), (UnitCensus{.ports = 1, .operations = 1, .classes = 8, .arrays = 2, .enumerations = 1,
                                                 .enumerationValues = 2, .externalNames = 1}));
}

TEST(ProofKit, NamesThatResolveNowhereAreListedWithTheirPlace)
{
    EXPECT_EQ(unresolvedTypeNames(faultyDecl(), faulty()),
              (QStringList{"Sample.ghost: Phantom", "FaultyPort.Send.lost: Nowhere", "FaultyPort.Send result: Gone"}));
}

TEST(ProofKit, MembersOutOfCodePointOrderAreListed)
{
    // Capitals come before small letters; a repeated wire name is out of order too.
    EXPECT_EQ(membersOutOfCodePointOrder(faultyDecl()), (QStringList{"Clash: Name after Name", "Sample: Kod after ad"}));
}

TEST(ProofKit, RoundTripListsEveryFaultyTypeWithItsReasonAndPassesTheRest)
{
    const QStringList faults = roundTripFaults(faultyDecl(), faulty());
    EXPECT_EQ(faultSubjects(faults), (std::set<QString>{"Twice value Second", "Clash (populated)", "Clash (nillable nil)",
                                                        "Clash (required only)", "Sample (populated)", "Sample (nillable nil)",
                                                        "Sample (required only)"}))
        << faults.join('\n').toStdString();
    EXPECT_TRUE(faults.filter("Sample (populated)").front().endsWith("Remotable Type Phantom not registered"));
    EXPECT_TRUE(faults.filter("Twice value Second").front().endsWith("read back as \"First\""));
    // Both members are written under one name, so reading fills both from the first.
    EXPECT_TRUE(faults.filter("Clash (populated)").front().contains("read Clash{Name_=\"Çağrı Şölen İĞÜ öç <&> \"' Name_\", "
                                                                    "Name=\"Çağrı Şölen İĞÜ öç <&> \"' Name_\"}"));
}

TEST(ProofKit, SamplesNestToDepthThreeStopAtRecursionAndHoldTwoItems)
{
    const auto chain = sampleObject(faulty().type("Level1"));
    const SoapObject *third = chain->object("next")->object("next");
    ASSERT_NE(third, nullptr);
    EXPECT_FALSE(third->isSpecified("next")) << "a fourth level must not be filled";
    EXPECT_TRUE(third->isSpecified("name"));

    // A tree's children are trees again: the list stays empty rather than nesting forever.
    const auto tree = sampleObject(faulty().type("Tree"));
    EXPECT_EQ(describe(*tree), QStringLiteral("Tree{children=[], label=\"Çağrı Şölen İĞÜ öç <&> \"' label\"}"));
    EXPECT_EQ(describe(*sampleObject(faulty().type("Tree"), SampleFill::NillableNil)), QStringLiteral("Tree{children=[], label=nil}"));
    EXPECT_EQ(describe(*sampleObject(faulty().type("Tree"), SampleFill::RequiredOnly)), QStringLiteral("Tree{}"));

    EXPECT_EQ(describe(*sampleObject(faulty().type("Bag"))),
              QStringLiteral("Bag{words=[\"Çağrı Şölen İĞÜ öç <&> \"' words[0]\", \"Çağrı Şölen İĞÜ öç <&> \"' words[1]\"]}"));
}

TEST(ProofKit, RecursiveTypesNestInsideThemselvesAsOftenAsAskedAndRoundTripSo)
{
    // Asked once: a tree holds trees whose own children stay empty.
    const auto tree = sampleObject(faulty().type("Tree"), SampleFill::All, 1);
    ASSERT_EQ(tree->items("children").size(), 2u);
    const SoapObject *child = tree->items("children").back().object();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(describe(*child), QStringLiteral("Tree{children=[], label=\"Çağrı Şölen İĞÜ öç <&> \"' label\"}"));
    // Depth three still ends a chain that recursion lets go on.
    const auto chain = sampleObject(faulty().type("Level1"), SampleFill::All, 5);
    EXPECT_FALSE(chain->object("next")->object("next")->isSpecified("next"));

    // The nested trees are written and read back like the rest; the faults stay those of the faulty types.
    EXPECT_EQ(faultSubjects(roundTripFaults(faultyDecl(), faulty(), {}, 1)), faultSubjects(roundTripFaults(faultyDecl(), faulty())));
}

namespace {

// Operations with one fault each that only a call shows, beside operations without any.
const SoapClient &operationsUnit()
{
    static const ClientDecl decl{
        .unit = "ProofKitOperations",
        .ports = {Port("CallPort", "{6C0F3E5A-1D7B-4C39-9E55-0A2B7D9C4E12}", Ns, "utf-8")
                      .withAction(SoapAction::pattern({}))
                      .withOptions({addOption(ioDocument)})
                      .withOperations({
                          Op("Clean", {{"item", "Item"}, {"codes", "Codes", Unbounded}}, "Item"),
                          Op("Held", {{"item", "Held"}}, "Held"),
                          Op("Clash", {{"a", "string"}, {"b", "string", Required, "a"}}, "string"),
                          Op("Lost", {{"x", "Nowhere"}}),
                          Op("Gone", {}, "Phantom"),
                      })},
        .types = {
            Class("Item", Ns, {{"name", "string"}, {"count", "Integer", Optional}}),
            Class("Held", Ns, {{"name", "string"}}).withOptions(xoHolderClass),
            ArrayOf("Codes", "string", Ns),
        },
    };
    return SoapRegistry::instance().registerClient(decl);
}

}  // namespace

TEST(ProofKit, OperationRoundTripListsTheCallsThatDoNotComeBackAsSent)
{
    const QStringList faults = operationRoundTripFaults(operationsUnit(), "CallPort");
    EXPECT_EQ(faultSubjects(faults), (std::set<QString>{"Clash request", "Lost request", "Gone reply"}))
        << faults.join('\n').toStdString();
    EXPECT_TRUE(faults.filter("Lost request").front().endsWith("Remotable Type Nowhere not registered"));
    // Both parameters are written under one name, so reading fills the second from the first.
    EXPECT_TRUE(faults.filter("Clash request").front().contains("b wrote \"Çağrı Şölen İĞÜ öç <&> \"' b\""))
        << faults.join('\n').toStdString();
}
