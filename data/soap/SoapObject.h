#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace soap {

struct TypeInfo;
class SoapObject;

// One value of a member, a parameter, a result or an array item: unset, nil, or set to a
// scalar, an object (owned) or a list of items (owned).
//
// Scalars are kept as the caller gives them: text for strings, enumeration value names and
// the lexical forms of dateTime, date, time, decimal and guid; qint64 for the integer types;
// bool; double; QByteArray for base64Binary; any QVariant for Variant; an XML fragment's text
// for TXMLData.
class SoapValue {
public:
    enum class State { Unset, Nil, Set };

    SoapValue() = default;
    SoapValue(const QString &text);
    SoapValue(const char *text);
    SoapValue(int number);
    SoapValue(qint64 number);
    SoapValue(bool flag);
    SoapValue(double number);
    SoapValue(const QByteArray &bytes);
    SoapValue(std::unique_ptr<SoapObject> object);
    SoapValue(SoapValue &&) noexcept;
    SoapValue &operator=(SoapValue &&) noexcept;
    ~SoapValue();

    static SoapValue nil();
    static SoapValue variant(const QVariant &value);
    static SoapValue array(std::vector<SoapValue> items = {});

    SoapValue clone() const;

    State state() const { return state_; }
    bool isUnset() const { return state_ == State::Unset; }
    bool isNil() const { return state_ == State::Nil; }
    bool isSet() const { return state_ == State::Set; }
    bool isArray() const { return isArray_; }

    const QVariant &scalar() const { return scalar_; }
    QString toText() const { return scalar_.toString(); }
    qint64 toInteger() const { return scalar_.toLongLong(); }
    bool toBool() const { return scalar_.toBool(); }
    double toDouble() const { return scalar_.toDouble(); }
    QByteArray toBytes() const { return scalar_.toByteArray(); }

    SoapObject *object() const { return object_.get(); }
    std::unique_ptr<SoapObject> takeObject();

    std::vector<SoapValue> &items() { return items_; }
    const std::vector<SoapValue> &items() const { return items_; }

private:
    State state_ = State::Unset;
    QVariant scalar_;
    std::unique_ptr<SoapObject> object_;
    std::vector<SoapValue> items_;
    bool isArray_ = false;
};

// The generic message object: one value per member of its type (inherited members first), each
// unset, nil or set. An optional member counts as present ("specified") once it is set or nil.
// The object owns its nested objects and array items; freeing it frees them exactly once.
class SoapObject {
public:
    explicit SoapObject(const TypeInfo &type);
    ~SoapObject();
    SoapObject(const SoapObject &) = delete;
    SoapObject &operator=(const SoapObject &) = delete;

    const TypeInfo &type() const { return type_; }
    // Serialization options of this instance (set by the type's constructor options).
    unsigned options() const { return options_; }
    void setOptions(unsigned options) { options_ = options; }

    // Member access by member name; an unknown name is a programming error (std::invalid_argument).
    SoapValue &value(const QString &member);
    const SoapValue &value(const QString &member) const;
    SoapValue &valueAt(size_t index) { return values_[index]; }
    const SoapValue &valueAt(size_t index) const { return values_[index]; }
    void set(const QString &member, SoapValue value);
    bool isSpecified(const QString &member) const { return !value(member).isUnset(); }
    void setNil(const QString &member) { set(member, SoapValue::nil()); }
    void clear(const QString &member) { set(member, SoapValue()); }

    QString text(const QString &member) const { return value(member).toText(); }
    qint64 integer(const QString &member) const { return value(member).toInteger(); }
    bool boolean(const QString &member) const { return value(member).toBool(); }
    double number(const QString &member) const { return value(member).toDouble(); }
    QByteArray bytes(const QString &member) const { return value(member).toBytes(); }
    SoapObject *object(const QString &member) const { return value(member).object(); }
    const std::vector<SoapValue> &items(const QString &member) const { return value(member).items(); }

    void setText(const QString &member, const QString &text) { set(member, SoapValue(text)); }
    void setInteger(const QString &member, qint64 number) { set(member, SoapValue(number)); }
    void setBoolean(const QString &member, bool flag) { set(member, SoapValue(flag)); }
    void setNumber(const QString &member, double number) { set(member, SoapValue(number)); }
    void setBytes(const QString &member, const QByteArray &bytes) { set(member, SoapValue(bytes)); }
    // Creates an object of the member's declared type (or of a named subtype) and sets it.
    SoapObject &create(const QString &member, const QString &typeName = {});
    // Sets the member to an empty list (when it is not a list yet) and appends an item.
    SoapValue &append(const QString &member, SoapValue item);
    // Appends a new object of the array's item type.
    SoapObject &appendObject(const QString &member);

    std::unique_ptr<SoapObject> clone() const;

    // Objects alive in the process (to check that freeing a tree frees every node once).
    static int liveCount();

private:
    const TypeInfo &type_;
    std::vector<SoapValue> values_;
    unsigned options_;
};

// The argument list of a call: soapArgs(std::move(request), "text", 3).
template <typename... Values>
std::vector<SoapValue> soapArgs(Values &&...values)
{
    std::vector<SoapValue> args;
    args.reserve(sizeof...(values));
    (args.emplace_back(std::forward<Values>(values)), ...);
    return args;
}

// Base of typed accessors: a thin view over a generic object.
class SoapView {
public:
    explicit SoapView(SoapObject &object) : object_(&object) {}
    SoapObject &object() const { return *object_; }

protected:
    SoapObject *object_;
};

}  // namespace soap
