/*
 * Keeps the page setup of a printed grid, turns it into a QPageLayout and stores it in a
 * QDataStream. Header and footer texts hold placeholders in brackets, which resolved() fills in
 * for a given page and print time, so the stored texts depend on neither. setPaperByName() and
 * read() take custom sizes unchecked; pageLayout() is where an unusable size or paper code gives
 * way to A4.
 */
#include "grid/GridPageSettings.h"

#include "text/Formats.h"

#include <QDataStream>
#include <QPageSize>
#include <QSizeF>

namespace {

constexpr quint32 kMagic = 0x47505331;   // "GPS1"
// read() accepts just this number, so a change to the fields or their order in the stream needs a
// new one.
constexpr qint32 kVersion = 1;

} // namespace

GridPageSettings GridPageSettings::listDefaults(bool turkish)
{
    GridPageSettings s;
    if (turkish) {
        s.footerTexts[1] = QStringLiteral("[Sayfa #] / [Toplam Sayfalar]");
        s.headerTexts[0] = QStringLiteral("[Tarih Yazdırma]");
    } else {
        s.footerTexts[1] = QStringLiteral("[Page #] / [Total Pages]");
        s.headerTexts[0] = QStringLiteral("[Date Printed]");
    }
    // resolved() knows the time placeholder in this one spelling, so both languages use it.
    s.headerTexts[2] = QStringLiteral("[Saat Yazdırma]");
    return s;
}

bool GridPageSettings::setPaperByName(const QString &name, int width, int height)
{
    // Case and outer spaces don't matter: " a4 " selects A4. The width and height count for CUSTOM
    // alone, and an unknown name changes nothing.
    const QString n = name.trimmed().toUpper();
    if (n == QLatin1String("A4"))
        paper = A4;
    else if (n == QLatin1String("A5"))
        paper = A5;
    else if (n == QLatin1String("LETTER"))
        paper = Letter;
    else if (n == QLatin1String("CUSTOM")) {
        paper = Custom;
        customWidth = width;
        customHeight = height;
    } else
        return false;
    return true;
}

QPageLayout GridPageSettings::pageLayout(QString *message) const
{
    // A default QPageSize is invalid. Branches that find no usable size leave it so, and the check
    // after the switch makes it A4.
    QPageSize size;
    switch (paper) {
    case A4:
        size = QPageSize(QPageSize::A4);
        break;
    case A5:
        size = QPageSize(QPageSize::A5);
        break;
    case Letter:
        size = QPageSize(QPageSize::Letter);
        break;
    case Custom:
        // Custom sizes are in thousandths of a millimetre: 210000 x 297000 means 210 x 297 mm.
        // ExactMatch keeps a size close to a standard one from being taken for it.
        if (customWidth > 0 && customHeight > 0)
            size = QPageSize(QSizeF(customWidth / 1000.0, customHeight / 1000.0), QPageSize::Millimeter,
                             QString(), QPageSize::ExactMatch);
        else if (message)
            *message = QStringLiteral("Kağıt boyutu geçersiz (%1 x %2); A4 kullanılıyor.")
                           .arg(customWidth / 1000.0)
                           .arg(customHeight / 1000.0);
        break;
    default:
        if (message)
            *message = QStringLiteral("Kağıt kodu %1 tanınmıyor; A4 kullanılıyor.").arg(paper);
        break;
    }
    if (!size.isValid())
        size = QPageSize(QPageSize::A4);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(marginLeft, marginTop, marginRight, marginBottom), QPageLayout::Millimeter);
}

QString GridPageSettings::resolved(const QString &text, int page, int pages, const QDateTime &printed)
{
    if (!text.contains(QLatin1Char('[')))
        return text;
    QString out = text;
    const QString pageText = QString::number(page);
    const QString pagesText = QString::number(pages);
    const QString date = KisaTarihMetni(printed.date());
    const QString time = UzunSaatMetni(printed.time());
    // Both languages are replaced, so texts stored under one still work under the other: "[Page #]
    // / [Total Pages]" on page 2 of 5 gives "2 / 5". Other text in brackets stays.
    out.replace(QStringLiteral("[Sayfa #]"), pageText).replace(QStringLiteral("[Page #]"), pageText);
    out.replace(QStringLiteral("[Toplam Sayfalar]"), pagesText).replace(QStringLiteral("[Total Pages]"), pagesText);
    out.replace(QStringLiteral("[Tarih Yazdırma]"), date).replace(QStringLiteral("[Date Printed]"), date);
    out.replace(QStringLiteral("[Saat Yazdırma]"), time);
    return out;
}

void GridPageSettings::write(QDataStream &out) const
{
    // The order must match read(). The qint32 casts fix the stored size of these numbers. The
    // QDataStream version is left to the caller and has to be the same for reading.
    out << kMagic << kVersion << qint32(paper) << qint32(customWidth) << qint32(customHeight) << landscape
        << marginLeft << marginTop << marginRight << marginBottom << headerMargin << footerMargin << fitToWidth
        << shading << title << titleFont;
    for (const QString &t : headerTexts)
        out << t;
    for (const QString &t : footerTexts)
        out << t;
}

bool GridPageSettings::read(QDataStream &in)
{
    quint32 magic = 0;
    qint32 version = 0;
    in >> magic >> version;
    if (in.status() != QDataStream::Ok || magic != kMagic || version != kVersion)
        return false;
    // Filled apart from this object, so that a stream that ends early leaves the current settings
    // untouched.
    GridPageSettings s;
    qint32 p = 0, w = 0, h = 0;
    in >> p >> w >> h >> s.landscape >> s.marginLeft >> s.marginTop >> s.marginRight >> s.marginBottom >>
        s.headerMargin >> s.footerMargin >> s.fitToWidth >> s.shading >> s.title >> s.titleFont;
    for (QString &t : s.headerTexts)
        in >> t;
    for (QString &t : s.footerTexts)
        in >> t;
    if (in.status() != QDataStream::Ok)
        return false;
    s.paper = p;
    s.customWidth = w;
    s.customHeight = h;
    *this = s;
    return true;
}
