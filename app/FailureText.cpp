/*
 * Turns a caught exception into readable text: three known types supply their own, and the rest
 * give what() read as UTF-8.
 */
#include "FailureText.h"

#include "db/DbError.h"
#include "migration/PageXml.h"
#include "webedition/JsonPost.h"

QString failureText(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const EDatabaseError *>(&e))
        return db->message();
    if (const auto *web = dynamic_cast<const EWebIstekHatasi *>(&e))
        return web->text();
    if (const auto *page = dynamic_cast<const PageXmlError *>(&e))
        return page->text();
    return QString::fromUtf8(e.what());
}
