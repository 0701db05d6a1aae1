#pragma once

#include <span>

// The name lists of the UBL invoice model (see UblLists.cpp for their notation).
namespace einvoice::ubl {

// A name and the list that belongs to it.
struct NameList {
    const char *name;
    const char *list;
};

// Per base class, the names N of the basic component types "NType" derived from it.
std::span<const NameList> basicTypeLists();
// Pairs "XmlName ClassName", separated by commas: the basic component types whose class
// carries a suffix because another namespace of the model uses the same XML name.
const char *basicTypeClasses();
// The basic elements that the model refers to, each with an element class.
const char *basicElements();
// The aggregate elements that the invoice refers to, each "Element: Type".
const char *aggregateElements();
// Per aggregate type, its members.
std::span<const NameList> aggregateMemberLists();
// The invoice's elements after its schemaLocation attribute.
const char *invoiceMembers();

}  // namespace einvoice::ubl
