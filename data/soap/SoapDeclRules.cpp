/*
 * Rules that compute declaration rows from other rows. Each takes its input by value or const
 * reference and leaves the caller's rows unchanged, so calls can be nested while a ClientDecl is
 * being built. Names splits the white-space lists for the functions that accept one, and Members
 * uses it on each entry as well. Input that breaks a rule ends in badDeclaration. Vector order is
 * kept because it is registration or wire order; only InCodePointOrder sorts.
 */
#include "soap/SoapDeclRules.h"

#include "soap/InfoString.h"

#include <QHash>

#include <algorithm>
#include <stdexcept>

namespace soap {

namespace {

// Throws, so a refused row stops the whole rule and the caller gets no partial list.
[[noreturn]] void badDeclaration(const QString &text)
{
    throw std::invalid_argument(text.toStdString());
}

}  // namespace

QStringList Names(const QString &names)
{
    // Split by hand: the units' name lists are read at start-up, where a pattern costs
    // more than all the rest of their registration.
    QStringList out;
    // Index of the current word's first character, or -1 between words; runs of blanks therefore
    // yield no empty names.
    qsizetype start = -1;
    // Runs one step past the end so that a word touching the end is still stored. The size test
    // must come before at(i), which has no character there.
    for (qsizetype i = 0; i <= names.size(); ++i) {
        const bool blank = i == names.size() || names.at(i).isSpace();
        if (blank && start >= 0) {
            out << names.mid(start, i - start);
            start = -1;
        } else if (!blank && start < 0) {
            start = i;
        }
    }
    return out;
}

std::vector<TypeDecl> Types(std::initializer_list<TypeGroup> groups)
{
    std::vector<TypeDecl> result;
    for (const TypeGroup &group : groups)
        result.insert(result.end(), group.decls.begin(), group.decls.end());
    return result;
}

std::vector<TypeDecl> Pair(const TypeDecl &complexType, PairStyle style)
{
    const bool isClass = complexType.form == TypeForm::Class;
    if ((!isClass && complexType.form != TypeForm::Array) || !complexType.name.endsWith(QLatin1Char('2')))
        badDeclaration(QStringLiteral("%1: the class of a pair is named after its element with the suffix 2")
                           .arg(complexType.name));
    const QString element = complexType.name.chopped(1);
    // Both names are set in either style, overriding what the caller gave. "Forecast2" goes out as
    // "Forecast" through the external name in the first style, and through the registered XML name
    // in the others.
    TypeDecl type = style == PairStyle::ExternalName ? complexType.xml({}).external(element)
                                                     : complexType.xml(element).external({});
    if (style == PairStyle::Literal) {
        // The options already on the type are passed along, so xoLiteralParam joins them.
        type = type.withOptions(type.options | xoLiteralParam);
        if (isClass)
            type = type.constructorOptions(type.ctorOptions | xoLiteralParam);
    }
    // An array's base holds its item type, so the second array repeats the items where a class
    // derives from X2.
    TypeDecl elementType = isClass ? Class(element, complexType.ns).derivesFrom(complexType.name)
                                   : ArrayOf(element, complexType.base, complexType.ns);
    // X2 stays first: when both share the XML name "X", the first registration answers lookups by
    // it.
    return {std::move(type), std::move(elementType)};
}

std::vector<TypeDecl> ElementsUnqualified(std::vector<TypeDecl> types)
{
    for (TypeDecl &type : types)
        for (MemberDecl &member : type.members)
            if (!(member.kind & (Attribute | Text)))
                member.kind |= Unqualified;
    return types;
}

const TypeDecl &DeclaredType(const ClientDecl &unit, const QString &name)
{
    // Registration rows are passed over, as they only name an existing type again. The result
    // refers into unit.types and lives no longer than that vector.
    const auto it = std::find_if(unit.types.begin(), unit.types.end(), [&](const TypeDecl &type) {
        return type.name == name && type.form != TypeForm::Registration;
    });
    if (it == unit.types.end())
        badDeclaration(QStringLiteral("%1 declares no type %2").arg(unit.unit, name));
    return *it;
}

std::vector<TypeDecl> DeclaredTypes(const ClientDecl &unit, const QString &names)
{
    std::vector<TypeDecl> result;
    for (const QString &name : Names(names))
        result.push_back(DeclaredType(unit, name));
    return result;
}

std::vector<TypeDecl> MovedNamespace(std::vector<TypeDecl> types, const QString &from, const QString &to)
{
    // Only the type's own namespace is compared, and exactly; a Namespace inside a member's info
    // string stays.
    for (TypeDecl &type : types)
        if (type.ns == from)
            type.ns = to;
    return types;
}

std::vector<TypeDecl> Memberless(const QString &names, const QString &base, const QString &ns)
{
    std::vector<TypeDecl> result;
    for (const QString &name : Names(names))
        result.push_back(Class(name, ns).derivesFrom(base));
    return result;
}

std::vector<EnumValueDecl> ValueNames(const QString &names)
{
    std::vector<EnumValueDecl> result;
    for (const QString &name : Names(names))
        result.emplace_back(name);
    return result;
}

std::vector<MemberDecl> Members(const QString &notation)
{
    std::vector<MemberDecl> result;
    for (const QString &entry : notation.split(QLatin1Char(','))) {
        const QStringList parts = Names(entry);
        // An empty entry, as after a trailing comma, is skipped.
        if (parts.isEmpty())
            continue;
        if (parts.size() != 2)
            badDeclaration(QStringLiteral("'%1' is no member: a name and a type").arg(entry.trimmed()));
        const QString &name = parts[0];
        QString type = parts[1];
        QString itemName;
        // The suffixes are taken off from the back, so their order is fixed: "=item", then "*",
        // then "?" or "!". "Satir!*" loses "*", then "!", leaving type "Satir" with Required and
        // Unbounded.
        if (const qsizetype eq = type.indexOf(QLatin1Char('=')); eq >= 0) {
            itemName = type.mid(eq + 1);
            type.truncate(eq);
        }
        const bool repeated = type.endsWith(QLatin1Char('*'));
        if (repeated)
            type.chop(1);
        unsigned kind = Optional;
        if (type.endsWith(QLatin1Char('?')))
            kind = Nillable;
        else if (type.endsWith(QLatin1Char('!')))
            kind = Required;
        if (kind != Optional)
            type.chop(1);
        // Refuses an entry with nothing left before its marks, such as "a ?", and one with "=" but
        // no item name.
        if (type.isEmpty() || (itemName.isEmpty() && parts[1].contains(QLatin1Char('='))))
            badDeclaration(QStringLiteral("'%1' is no member: a name and a type").arg(entry.trimmed()));
        if (repeated)
            kind |= Unbounded;
        const bool keyword = name.endsWith(QLatin1Char('_'));
        if (keyword && !itemName.isEmpty())
            badDeclaration(QStringLiteral("'%1' names both a wire name and an item name").arg(entry.trimmed()));
        const QString ext = keyword ? name.chopped(1)
                            : itemName.isEmpty() ? QString()
                                                 : QStringLiteral("[ArrayItemName=\"%1\"]").arg(itemName);
        result.emplace_back(name, type, kind, ext);
    }
    return result;
}

// The first pass maps each wrapped array to its item name, the second writes that name into the
// members. An array outside the list gets no entry, so its members stay unchanged.
std::vector<TypeDecl> WithArrayItemNames(std::vector<TypeDecl> types)
{
    QHash<QString, QString> itemNames;  // array type -> the XML name of its items
    for (const TypeDecl &array : types) {
        if (array.form != TypeForm::Array || (array.options & xoInlineArrays))
            continue;  // inline items carry the member's name
        QString itemName = array.base;
        // With a default pair, an array of "Day2" gets items named "Day", from the external name.
        // An item type outside the list, such as "string", keeps its own name.
        for (const TypeDecl &item : types)
            if (item.name == array.base && item.form != TypeForm::Registration)
                itemName = !item.extName.isEmpty() ? item.extName : !item.xmlName.isEmpty() ? item.xmlName : item.name;
        itemNames.insert(array.name, itemName);
    }
    for (TypeDecl &type : types) {
        for (MemberDecl &m : type.members) {
            const auto found = itemNames.constFind(m.type);
            if (found == itemNames.cend() || (m.kind & Unbounded))
                continue;
            const QString item = QStringLiteral("ArrayItemName=\"%1\"").arg(*found);
            // A plain name "Tage" becomes [ExtName="Tage", ArrayItemName="Day"]; an info string
            // gets the entry before its last bracket, unless it names its items already.
            if (m.ext.isEmpty())
                m.ext = QLatin1Char('[') + item + QLatin1Char(']');
            else if (!m.ext.startsWith(QLatin1Char('[')))
                m.ext = QStringLiteral("[ExtName=\"%1\", %2]").arg(m.ext, item);
            else if (InfoString::parse(m.ext).arrayItemName.isEmpty())
                m.ext.insert(m.ext.lastIndexOf(QLatin1Char(']')), QStringLiteral(", ") + item);
        }
    }
    return types;
}

TypeDecl CopyOf(const TypeDecl &source, const QString &name, const MemberChanges &changes)
{
    TypeDecl copy = source;
    if (name != source.name) {
        copy.name = name;
        copy.xmlName.clear();
        copy.extName.clear();
    }
    // Searches the copy as changed so far, so a dropped member can't be replaced. Each change
    // looks its position up anew because erasing and inserting invalidate iterators.
    const auto position = [&](const QString &member) {
        const auto it = std::find_if(copy.members.begin(), copy.members.end(),
                                     [&](const MemberDecl &m) { return m.name == member; });
        if (it == copy.members.end())
            badDeclaration(QStringLiteral("%1 copied from %2: %2 has no member %3").arg(name, source.name, member));
        return it;
    };
    for (const QString &member : changes.drop)
        copy.members.erase(position(member));
    for (const MemberDecl &member : changes.replace)
        *position(member.name) = member;
    copy.members.insert(copy.members.end(), changes.append.begin(), changes.append.end());
    // Two insertions after the same member end up reversed: B after A, then C after A, gives A, C,
    // B.
    for (const MemberInsertion &insertion : changes.insert)
        copy.members.insert(position(insertion.after) + 1, insertion.member);
    return copy;
}

QString MemberWireName(const MemberDecl &member)
{
    const QString ext = InfoString::parse(member.ext).extName;
    return ext.isEmpty() ? member.name : ext;
}

// Compares character codes without regard to locale; members with equal wire names keep their
// declared order. Inherited members belong to the base's row and are not sorted in.
TypeDecl InCodePointOrder(const TypeDecl &type)
{
    TypeDecl sorted = type;
    std::stable_sort(sorted.members.begin(), sorted.members.end(),
                     [](const MemberDecl &a, const MemberDecl &b) { return MemberWireName(a) < MemberWireName(b); });
    return sorted;
}

}  // namespace soap
