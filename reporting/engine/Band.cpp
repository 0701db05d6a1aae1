/*
 * Lets a band reach its data set link and its child objects; the link is null without a report or
 * outside data bands.
 */
#include "engine/Band.h"

#include "engine/Report.h"
#include "engine/ReportObjects.h"

namespace report {

DataSetLink *Band::dataSetLink() const
{
    const Report *r = report();
    return r && isDataBand() ? r->findLink(dataSetName()) : nullptr;
}

QList<ReportObject *> Band::objects() const
{
    return childrenIn<ReportObject>(KindGroup::Object);
}

ReportObject *Band::addObject(Kind kind)
{
    return static_cast<ReportObject *>(addChild(kind));
}

} // namespace report
