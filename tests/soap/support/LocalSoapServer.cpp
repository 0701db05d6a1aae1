/*
 * Installs a handler that removes one queued response per request.
 */
#include "LocalSoapServer.h"

LocalSoapServer::LocalSoapServer()
{
    setHandler([this](const Request &) {
        return queue_.isEmpty() ? Response{404, "not found", "text/plain", false} : queue_.takeFirst();
    });
}
