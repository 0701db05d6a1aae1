#pragma once

#include "soap/SoapDecl.h"

#include <QStringList>

#include <initializer_list>
#include <vector>

// Rules that many client declarations share, so that a unit states each of its types once.
//
//   .types = Types({
//       Enumeration("Sky", ns, {{"Clear"}, {"Rain"}}),
//       Pair(Class("Forecast2", ns, {{"city", "string", Optional}})),   // Forecast2 and Forecast
//       Memberless("CodeType NameType", "TextType", ns),                 // two empty subclasses
//       CopyOf(day, "Night", {.drop = {"sun"}}),                         // a copy with changes
//   }),
namespace soap {

// One entry of a type list: a single declaration or a group that a rule produced.
struct TypeGroup {
    TypeGroup(TypeDecl decl) { decls.push_back(std::move(decl)); }
    TypeGroup(std::vector<TypeDecl> group) : decls(std::move(group)) {}
    std::vector<TypeDecl> decls;
};

// The declarations of the groups, in order.
std::vector<TypeDecl> Types(std::initializer_list<TypeGroup> groups);

// How the pair of a complex type and its global element is registered.
enum class PairStyle {
    // X2 under the XML name "X2" with the external name "X", then X under "X".
    ExternalName,
    // X2 under the XML name "X", then X under "X" as well.
    SameXmlName,
    // As SameXmlName, and X2 is a literal parameter: registered with xoLiteralParam, which a
    // class's constructor sets on every instance as well (the document/literal wrapper pairs).
    Literal,
};

// A complex type that the schema also names as a global element: `complexType` is the class
// X2 that declares the members (its name ends in "2"); the pair adds X, derived from it with
// nothing of its own, in the same namespace. Members, parameters, results and array items use X2.
// An array type X2 pairs with the array X of the same items (an operation's array result).
std::vector<TypeDecl> Pair(const TypeDecl &complexType, PairStyle style = PairStyle::ExternalName);

// The types with every element member written without a namespace (attributes and text content
// stay as they are), for units whose schema leaves all its elements unqualified.
std::vector<TypeDecl> ElementsUnqualified(std::vector<TypeDecl> types);

// The row of a declared type, to copy it into another unit; a name the unit does not declare is
// refused.
const TypeDecl &DeclaredType(const ClientDecl &unit, const QString &name);

// The rows of several declared types (names separated by white space), in the order named.
std::vector<TypeDecl> DeclaredTypes(const ClientDecl &unit, const QString &names);

// The types registered in namespace `from` moved to `to`; the others stay where they are (a unit
// that copies another's tables into its own port namespace).
std::vector<TypeDecl> MovedNamespace(std::vector<TypeDecl> types, const QString &from, const QString &to);

// The names of a list separated by white space.
QStringList Names(const QString &names);

// Classes without members of their own, one per name (names separated by white space), each
// derived from `base` and registered under its own name in `ns`.
std::vector<TypeDecl> Memberless(const QString &names, const QString &base, const QString &ns);

// Enumeration values from a list of names separated by white space.
std::vector<EnumValueDecl> ValueNames(const QString &names);

// Members in a compact notation, in wire order: "name type" pairs separated by commas. After the
// type, a mark for its kind: none optional (with a presence flag), "?" nillable (no presence
// flag), "!" required; then "*" for a repeated member (an inline list; on a single value, written
// once when set) and "=item" for the item name of a wrapped array. A name ending in "_" (a
// keyword clash) is written without it: "Kodu int!, Tutar decimal?, Not_ string, Satir Satir!*,
// Ekler ArrayOfEk=Ek" gives Kodu required, Tutar nillable, Not_ optional written as "Not", Satir
// required and repeated, Ekler optional with items named "Ek". A malformed entry is refused.
std::vector<MemberDecl> Members(const QString &notation);

// The types with an item name registered on every member that holds a wrapped array of the list:
// the XML name of the array's item type (a type of the list by its registered name, any other by
// its own name, as the XML Schema types are named).
std::vector<TypeDecl> WithArrayItemNames(std::vector<TypeDecl> types);

// A member inserted after the member named `after`.
struct MemberInsertion {
    QString after;
    MemberDecl member;
};

// Changes to the members of a copied type: members dropped, members replaced in place (by
// name), members added after the others and members inserted after a named one, applied in
// that order (an insertion may follow a member inserted before it).
struct MemberChanges {
    QStringList drop = {};
    std::vector<MemberDecl> replace = {};
    std::vector<MemberDecl> append = {};
    std::vector<MemberInsertion> insert = {};
};

// A copy of a declared type with its members changed. Under another name the copy is
// registered under that name (the source's XML and external names stay with the source);
// under the same name it keeps them, as a unit that declares its own copy of another's type.
TypeDecl CopyOf(const TypeDecl &source, const QString &name, const MemberChanges &changes = {});

// A member's name on the wire: its external name, else its own.
QString MemberWireName(const MemberDecl &member);

// The type with its members in the code-point order of their wire names ("Z" before "a"), for
// services whose every level is ordered that way.
TypeDecl InCodePointOrder(const TypeDecl &type);

}  // namespace soap
