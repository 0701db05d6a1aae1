#pragma once

#include "soap/SoapHeader.h"
#include "soap/SoapObject.h"
#include "soap/SoapSchema.h"

#include <functional>
#include <memory>
#include <vector>

namespace soap {

// Binds one port to an endpoint and calls its operations. The address is a URL, or a WSDL
// document whose service and port name it (fetched on the first call). A call writes the
// request, posts it, waits for the reply (at most `timeout()` milliseconds) and returns the
// result; the caller owns the result and keeps ownership of its arguments.
class THTTPRIO {
public:
    static constexpr int DefaultTimeoutMs = 120000;

    explicit THTTPRIO(const PortInfo &port);
    ~THTTPRIO();

    const PortInfo &port() const { return port_; }

    void setURL(const QString &url) { url_ = url; }
    const QString &URL() const { return url_; }
    void setWSDLLocation(const QString &location) { wsdlLocation_ = location; }
    const QString &WSDLLocation() const { return wsdlLocation_; }
    void setService(const QString &service) { service_ = service; }
    void setPort(const QString &portName) { wsdlPort_ = portName; }

    void setTimeout(int milliseconds) { timeoutMs_ = milliseconds; }
    int timeout() const { return timeoutMs_; }
    void setSoapOptions(unsigned options) { soapOptions_ = options; }

    // Outgoing headers, written with every call; the list owns them.
    void addHeader(std::unique_ptr<TSOAPHeader> header) { headers_.push_back(std::move(header)); }
    std::vector<std::unique_ptr<TSOAPHeader>> &headers() { return headers_; }
    // Headers of the last reply that the port registers for responses.
    const std::vector<std::unique_ptr<TSOAPHeader>> &responseHeaders() const { return responseHeaders_; }

    // Observers of the messages on the wire, with every secret of the request masked.
    std::function<void(const QString &operation, const QByteArray &request)> onBeforeExecute;
    std::function<void(const QString &operation, const QByteArray &response)> onAfterExecute;

    // Calls an operation; in-out arguments are replaced by the values of the reply.
    SoapValue invoke(const QString &operation, std::vector<SoapValue> &args);
    SoapValue invoke(const QString &operation, std::vector<SoapValue> &&args) { return invoke(operation, args); }

private:
    QString endpoint();

    const PortInfo &port_;
    QString url_;
    QString wsdlLocation_;
    QString service_;
    QString wsdlPort_;
    QString wsdlAddress_;
    int timeoutMs_ = DefaultTimeoutMs;
    unsigned soapOptions_ = 0;
    std::vector<std::unique_ptr<TSOAPHeader>> headers_;
    std::vector<std::unique_ptr<TSOAPHeader>> responseHeaders_;
};

}  // namespace soap
