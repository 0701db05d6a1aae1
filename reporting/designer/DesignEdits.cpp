/*
 * Carries out the design editor's changes as free functions that share no state. A copied report
 * gets its design by a save and a load, and then the host's bindings one by one. A new band finds
 * its place by comparing its print rank with those of the bands already on the page, sorted by
 * position, and the bands after it are pushed down. A new object goes to the right of what the
 * band holds. The other functions judge a name or a script, or give the text the editor shows for
 * a node.
 */
#include "designer/DesignEdits.h"

#include "engine/Band.h"
#include "engine/Report.h"
#include "engine/ReportObjects.h"
#include "engine/ReportPage.h"
#include "engine/Units.h"

#include <QRegularExpression>
#include <QSizeF>

#include <algorithm>

namespace report {
namespace {

// Space left between bands placed one below the other.
constexpr double kBandGap = 20;
constexpr double kBandHeight = 22.68;  // 6 mm

// Where a kind prints among the bands of a page, top to bottom.
int printRank(Kind kind)
{
    switch (kind) {
    case Kind::ReportTitle: return 0;
    case Kind::PageHeader: return 1;
    case Kind::ColumnHeader: return 2;
    case Kind::GroupHeader: return 3;
    case Kind::MasterData: return 4;
    case Kind::DetailData: return 5;
    case Kind::GroupFooter: return 6;
    case Kind::Footer: return 7;
    case Kind::ReportSummary: return 8;
    case Kind::PageFooter: return 9;
    // A kind not listed ranks with the master data, so a new band of it goes below the last master
    // data band and above the group footers.
    default: return 4;
    }
}

// A new band of the kind goes below the last band whose rank is at most this: a new group
// header becomes the innermost group (below the other group headers), its footer the
// innermost footer (right below the data), a new master data band runs after the others
// with their footers.
int placeAfterRank(Kind kind)
{
    switch (kind) {
    // No rank is as low as -1, so addBand finds no band to go below and the title takes the top of
    // the page's first band.
    case Kind::ReportTitle: return -1;
    case Kind::MasterData: return 7;
    case Kind::GroupFooter: return 5;
    default: return printRank(kind);
    }
}

QSizeF defaultSize(Kind kind)
{
    switch (kind) {
    // Zero height makes the line horizontal, and addObject then has no need to grow the band for
    // it.
    case Kind::Line: return {millimetresToUnits(25), 0};
    case Kind::Picture: return {millimetresToUnits(20), millimetresToUnits(20)};
    default: return {millimetresToUnits(25), millimetresToUnits(5)};
    }
}

} // namespace

std::unique_ptr<Report> copyReport(const Report &source)
{
    auto copy = std::make_unique<Report>();
    copyDesignInto(source, *copy);
    for (const DataSetLink *link : source.links())
        copy->bindDataSet(link->userName(), link->dataSet(), link->opensDataSet());
    // Needs its own pass: a master may come later in the list than the link that follows it. The
    // findLink results are used unchecked because the first pass has bound these names in the
    // copy. Looking the master up by name ties the new link to the copy's own master, not to the
    // source's.
    for (const DataSetLink *link : source.links())
        if (link->master())
            copy->findLink(link->userName())
                ->follow(copy->findLink(link->master()->userName()), link->masterFields(), link->detailFields());
    copy->functions() = source.functions();
    copy->valueRequest = source.valueRequest;
    copy->setDatabase(source.database());
    return copy;
}

void copyDesignInto(const Report &from, Report &to)
{
    to.load(from.save());
    to.setFileName(from.fileName());
}

QList<Band *> bandsInPrintOrder(const ReportPage &page)
{
    QList<Band *> bands = page.bands();
    // Stable, so bands with the same top keep the order in which the page lists them. The sort
    // works on a local list.
    std::stable_sort(bands.begin(), bands.end(), [](const Band *a, const Band *b) { return a->top() < b->top(); });
    return bands;
}

Band *addBand(ReportPage &page, Kind kind)
{
    const QList<Band *> bands = bandsInPrintOrder(page);
    qsizetype at = 0;
    // The search goes on past higher ranks, so the last fitting band counts even when bands lie
    // out of rank order. With a page header, master data and a page footer (ranks 1, 4 and 9), a
    // new group footer has the limit 5 and gets at = 2, between the data and the page footer.
    for (qsizetype i = 0; i < bands.size(); ++i)
        if (printRank(bands[i]->kind()) <= placeAfterRank(kind))
            at = i + 1;
    double top = 0;
    if (at > 0)
        top = bands[at - 1]->top() + bands[at - 1]->height() + kBandGap;
    else if (!bands.isEmpty())
        top = bands.front()->top();

    Band *band = page.addBand(kind);
    band->setTop(top);
    band->setWidth(page.printableWidth());
    band->setHeight(kBandHeight);
    // The list was taken before the new band was added, so that band is not moved itself. The step
    // is 22.68 + 20 = 42.68: with data from 0 to 22.68 and a footer starting at 22.68, the new
    // band goes to 42.68 and the footer to 65.36, exactly the new band's bottom edge.
    for (qsizetype i = at; i < bands.size(); ++i)
        bands[i]->setTop(bands[i]->top() + kBandHeight + kBandGap);
    return band;
}

ReportObject *addObject(Band &band, Kind kind)
{
    const QSizeF size = defaultSize(kind);
    double left = 0;
    // The object that reaches furthest right decides, whatever the order in the list.
    for (const ReportObject *o : band.objects())
        left = std::max(left, o->left() + o->width());
    // In a band 700 wide whose objects reach 650, a 25 mm text (94.5 at the 3.78 units per
    // millimetre of kBandHeight) would end at 744.5, so it starts at the left edge instead.
    if (left + size.width() > band.width())
        left = 0;
    ReportObject *object = band.addObject(kind);
    object->setGeometry(left, 0, size.width(), size.height());
    if (band.height() < size.height())
        band.setHeight(size.height());
    return object;
}

QString nameRefusal(const ReportNode &node, const QString &name)
{
    // Letters and digits of any script count: "Şube1" passes, while "1Şube" and "Alt Toplam" are
    // refused.
    static const QRegularExpression identifier(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_]*$"));
    if (name.isEmpty())
        return QStringLiteral("Ad boş olamaz.");
    if (!identifier.match(name).hasMatch())
        return QStringLiteral("\"%1\" geçerli bir ad değil: harf ya da alt çizgiyle başlamalı, yalnızca harf, rakam "
                              "ve alt çizgi içermeli.").arg(name);
    const Report *report = node.report();
    const ReportNode *holder = report ? report->findObject(name) : nullptr;
    // Finding the node itself is no clash, so a node may keep its name. A node outside a report is
    // not checked for duplicates.
    if (holder && holder != &node)
        return QStringLiteral("\"%1\" adı zaten kullanılıyor.").arg(name);
    return {};
}

QString elementName(const ReportNode &node)
{
    // Takes the first tag's name up to a space, a slash or the closing bracket.
    static const QRegularExpression tag(QStringLiteral("<\\s*([^\\s/>]+)"));
    const QRegularExpressionMatch m = tag.match(node.keptXml());
    return m.hasMatch() ? m.captured(1) : QStringLiteral("?");
}

QString kindCaption(Kind kind)
{
    switch (kind) {
    case Kind::Unknown: return QStringLiteral("Bilinmeyen öğe (salt okunur)");
    case Kind::Report: return QStringLiteral("Rapor");
    case Kind::DataSet: return QStringLiteral("Veri Kümesi");
    case Kind::Variable: return QStringLiteral("Değişken");
    case Kind::Style: return QStringLiteral("Stil");
    case Kind::DataPage: return QStringLiteral("Veri Sayfası");
    case Kind::ReportPage: return QStringLiteral("Sayfa");
    case Kind::DotMatrixPage: return QStringLiteral("Nokta Vuruşlu Sayfa");
    case Kind::ReportTitle: return QStringLiteral("Rapor Başlığı");
    case Kind::PageHeader: return QStringLiteral("Sayfa Başlığı");
    case Kind::ColumnHeader: return QStringLiteral("Sütun Başlığı");
    case Kind::MasterData: return QStringLiteral("Ana Veri");
    case Kind::DetailData: return QStringLiteral("Alt Veri");
    case Kind::Footer: return QStringLiteral("Veri Altlığı");
    case Kind::GroupHeader: return QStringLiteral("Grup Başlığı");
    case Kind::GroupFooter: return QStringLiteral("Grup Altlığı");
    case Kind::ReportSummary: return QStringLiteral("Rapor Özeti");
    case Kind::PageFooter: return QStringLiteral("Sayfa Altlığı");
    case Kind::Text: return QStringLiteral("Metin");
    case Kind::DotMatrixText: return QStringLiteral("Nokta Vuruşlu Metin");
    case Kind::Picture: return QStringLiteral("Resim");
    case Kind::Line: return QStringLiteral("Çizgi");
    case Kind::Shape: return QStringLiteral("Şekil");
    case Kind::CheckBox: return QStringLiteral("Onay Kutusu");
    case Kind::Query: return QStringLiteral("Sorgu");
    case Kind::Chart: return QStringLiteral("Grafik");
    case Kind::BarCode: return QStringLiteral("Barkod");
    case Kind::RichText: return QStringLiteral("Zengin Metin");
    case Kind::CrossTable: return QStringLiteral("Çapraz Tablo");
    case Kind::OleObject: return QStringLiteral("OLE Nesnesi");
    case Kind::Gradient: return QStringLiteral("Renk Geçişi");
    case Kind::Count: break;
    }
    // Reached by a kind that has no caption above: it shows its element name from the vocabulary.
    return QString::fromLatin1(vocabulary::kindInfo(kind).element);
}

bool holdsScriptCode(const QString &script)
{
    QString bare = script;
    // With all white space gone, an empty block is the same text however it is laid out: "Begin",
    // a blank line and "END." become "BeginEND.", which matches without regard to case. A script
    // holding just a comment still counts as code.
    bare.remove(QRegularExpression(QStringLiteral("\\s+")));
    return !bare.isEmpty() && bare.compare(QLatin1String("beginend."), Qt::CaseInsensitive) != 0;
}

} // namespace report
