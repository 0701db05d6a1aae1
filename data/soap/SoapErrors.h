#pragma once

#include <QByteArray>
#include <QString>

#include <exception>
#include <memory>

namespace soap {

class SoapObject;

// Base of every error the SOAP runtime raises; the message is the text the user sees.
class SoapError : public std::exception {
public:
    explicit SoapError(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
    const char *what() const noexcept override { return utf8_.constData(); }
    const QString &message() const { return message_; }

private:
    QString message_;
    QByteArray utf8_;
};

// A value that cannot be converted to or from its wire form, or a type that is not registered.
class SoapConversionError : public SoapError {
public:
    using SoapError::SoapError;
};

// The error for a type name that names no registered type.
SoapConversionError typeNotRegistered(const QString &typeName);

// No connection, a time-out, an HTTP error status without a SOAP fault, an unreadable reply.
class SoapTransportError : public SoapError {
public:
    SoapTransportError(QString message, int httpStatus = 0) : SoapError(std::move(message)), httpStatus_(httpStatus) {}
    int httpStatus() const { return httpStatus_; }

private:
    int httpStatus_;
};

// A SOAP fault. When the fault's detail names a registered fault type, `fault()` holds the
// detail read into an object of that type; otherwise it is empty and the fault string is all.
class ERemotableException : public SoapError {
public:
    ERemotableException(QString faultString, QString faultCode = {}, QString faultActor = {}, QString detailXml = {},
                        std::shared_ptr<SoapObject> fault = {});
    const QString &faultCode() const { return faultCode_; }
    const QString &faultString() const { return message(); }
    const QString &faultActor() const { return faultActor_; }
    const QString &detailXml() const { return detailXml_; }
    const SoapObject *fault() const { return fault_.get(); }
    QString faultTypeName() const;

private:
    QString faultCode_;
    QString faultActor_;
    QString detailXml_;
    std::shared_ptr<SoapObject> fault_;
};

}  // namespace soap
