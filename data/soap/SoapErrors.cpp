/*
 * Builds the error for an unregistered type name and the exception that carries a SOAP fault's
 * parts.
 */
#include "soap/SoapErrors.h"

#include "soap/SoapObject.h"
#include "soap/SoapSchema.h"

namespace soap {

SoapConversionError typeNotRegistered(const QString &typeName)
{
    return SoapConversionError(QStringLiteral("Remotable Type %1 not registered").arg(typeName));
}

ERemotableException::ERemotableException(QString faultString, QString faultCode, QString faultActor, QString detailXml,
                                         std::shared_ptr<SoapObject> fault)
    : SoapError(std::move(faultString)),
      faultCode_(std::move(faultCode)),
      faultActor_(std::move(faultActor)),
      detailXml_(std::move(detailXml)),
      fault_(std::move(fault))
{
}

// Without a typed fault object the general class name is returned, so callers get a usable name
// for either kind of fault.
QString ERemotableException::faultTypeName() const
{
    return fault_ ? fault_->type().name : QStringLiteral("ERemotableException");
}

}  // namespace soap
