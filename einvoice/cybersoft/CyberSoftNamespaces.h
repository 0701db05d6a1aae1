#pragma once

#include <QString>

// The namespaces of CyberSoft's two services. They belong to the integrator's host; these are
// placeholders on an example domain until the services' published descriptions are at hand.
namespace einvoice::ns {

inline const QString CyberSoftConnector = QStringLiteral("http://connector.cybersoft.example.com/");
inline const QString CyberSoftEArchive = QStringLiteral("http://earsiv.cybersoft.example.com/");

}  // namespace einvoice::ns
