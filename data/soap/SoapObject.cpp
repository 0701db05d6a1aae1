/*
 * Stores the values of SOAP messages as trees, and copies, moves and frees them. An object has one
 * slot per member of its type, and a slot may own a further object or a list, so replacing a slot
 * frees what hung below it. Access by name goes through value(), on which set(), create() and
 * append() build. An object refers to its type description without owning it, so the description
 * has to outlive the object.
 */
#include "soap/SoapObject.h"

#include "soap/SoapErrors.h"
#include "soap/SoapSchema.h"

#include <atomic>
#include <stdexcept>

namespace soap {

namespace {
std::atomic<int> liveObjects{0};
}  // namespace

int SoapObject::liveCount()
{
    return liveObjects.load();
}

SoapValue::SoapValue(const QString &text) : state_(State::Set), scalar_(text) {}
// Without this overload a string literal would become a bool, because the built-in pointer-to-bool
// conversion is preferred to the one that constructs a QString.
SoapValue::SoapValue(const char *text) : state_(State::Set), scalar_(QString::fromUtf8(text)) {}
SoapValue::SoapValue(int number) : state_(State::Set), scalar_(qint64(number)) {}
SoapValue::SoapValue(qint64 number) : state_(State::Set), scalar_(number) {}
SoapValue::SoapValue(bool flag) : state_(State::Set), scalar_(flag) {}
SoapValue::SoapValue(double number) : state_(State::Set), scalar_(number) {}
SoapValue::SoapValue(const QByteArray &bytes) : state_(State::Set), scalar_(bytes) {}

// A null pointer makes the value nil rather than unset, so the member still counts as specified.
SoapValue::SoapValue(std::unique_ptr<SoapObject> object)
    : state_(object ? State::Set : State::Nil), object_(std::move(object))
{
}

SoapValue::SoapValue(SoapValue &&) noexcept = default;
SoapValue &SoapValue::operator=(SoapValue &&) noexcept = default;
SoapValue::~SoapValue() = default;

SoapValue SoapValue::nil()
{
    SoapValue v;
    v.state_ = State::Nil;
    return v;
}

SoapValue SoapValue::variant(const QVariant &value)
{
    SoapValue v;
    v.state_ = value.isNull() ? State::Nil : State::Set;
    v.scalar_ = value;
    return v;
}

SoapValue SoapValue::array(std::vector<SoapValue> items)
{
    SoapValue v;
    v.state_ = State::Set;
    v.isArray_ = true;
    v.items_ = std::move(items);
    return v;
}

SoapValue SoapValue::clone() const
{
    SoapValue copy;
    copy.state_ = state_;
    copy.scalar_ = scalar_;
    copy.isArray_ = isArray_;
    if (object_)
        copy.object_ = object_->clone();
    for (const auto &item : items_)
        copy.items_.push_back(item.clone());
    return copy;
}

std::unique_ptr<SoapObject> SoapValue::takeObject()
{
    // Giving the object away leaves the value unset; a value without an object keeps its state and
    // the caller gets null.
    if (object_)
        state_ = State::Unset;
    return std::move(object_);
}

SoapObject::SoapObject(const TypeInfo &type) : type_(type), values_(type.members.size()), options_(type.instanceOptions())
{
    ++liveObjects;
}

SoapObject::~SoapObject()
{
    --liveObjects;
}

SoapValue &SoapObject::value(const QString &member)
{
    const int i = type_.memberIndex(member);
    if (i < 0)
        throw std::invalid_argument(QStringLiteral("%1 has no member %2").arg(type_.name, member).toStdString());
    return values_[size_t(i)];
}

const SoapValue &SoapObject::value(const QString &member) const
{
    return const_cast<SoapObject *>(this)->value(member);
}

void SoapObject::set(const QString &member, SoapValue v)
{
    value(member) = std::move(v);
}

SoapObject &SoapObject::create(const QString &member, const QString &typeName)
{
    const MemberInfo *m = type_.member(member);
    if (!m)
        throw std::invalid_argument(QStringLiteral("%1 has no member %2").arg(type_.name, member).toStdString());
    const TypeInfo *t = typeName.isEmpty() ? m->type : type_.client->findType(typeName);
    if (!t)
        throw typeNotRegistered(typeName.isEmpty() ? m->typeName : typeName);
    auto object = std::make_unique<SoapObject>(*t);
    // Taken before the move: ownership passes to the member, but the object keeps its address.
    SoapObject &result = *object;
    set(member, SoapValue(std::move(object)));
    return result;
}

SoapValue &SoapObject::append(const QString &member, SoapValue item)
{
    SoapValue &list = value(member);
    if (!list.isArray())
        list = SoapValue::array();
    list.items().push_back(std::move(item));
    // This reference holds only until the list next grows or is replaced, since push_back may
    // relocate the items.
    return list.items().back();
}

SoapObject &SoapObject::appendObject(const QString &member)
{
    const MemberInfo *m = type_.member(member);
    const TypeInfo *item = m && m->type ? m->type->itemType() : nullptr;
    if (!item)
        throw typeNotRegistered(m ? m->typeName : member);
    // The object lives on the heap, so unlike the item reference from append() this one survives
    // later appends.
    return *append(member, SoapValue(std::make_unique<SoapObject>(*item))).object();
}

std::unique_ptr<SoapObject> SoapObject::clone() const
{
    auto copy = std::make_unique<SoapObject>(type_);
    // The constructor gave the copy its type's default options; those set on this instance through
    // setOptions() have to be carried over.
    copy->options_ = options_;
    for (size_t i = 0; i < values_.size(); ++i)
        copy->values_[i] = values_[i].clone();
    return copy;
}

}  // namespace soap
