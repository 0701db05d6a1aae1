/*
 * Parses the table-list reply once in the constructor and reads rows from the kept document on
 * demand. Callers take rowLimit first and then ask for row 0, 1 and so on until the limit or an
 * empty result. Numbers may arrive as JSON numbers or as text, and a bad one raises TableListError
 * naming the member.
 */
#include "webedition/TableListReply.h"

#include "webedition/WebMessages.h"

#include <QJsonArray>
#include <QJsonObject>

#include <limits>

namespace {

QString path(int i, const char *member)
{
    return QStringLiteral("ResultSets[0][%1].%2").arg(i).arg(QLatin1String(member));
}

} // namespace

TableListReply::TableListReply(const QString &apiResponse)
{
    QJsonParseError error;
    m_doc = QJsonDocument::fromJson(apiResponse.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !m_doc.isObject())
        throw TableListError(QStringLiteral("Tablo listesi okunamadı: ") + error.errorString());
}

int TableListReply::rowLimit() const
{
    // Only an explicit null gives 100. A missing member is undefined, not null: its text is empty,
    // the conversion fails and the call throws.
    const QJsonValue total = m_doc.object().value(QLatin1String("TotalCount"));
    if (total.isNull())
        return 100;
    bool ok = false;
    qint64 n = 0;
    if (total.isDouble()) {
        const std::optional<qint64> whole = jsonWholeNumber(total);
        ok = whole.has_value();
        n = whole.value_or(0);
    } else {
        n = jsonValueText(total).trimmed().toLongLong(&ok);
    }
    if (!ok || n > std::numeric_limits<int>::max())
        throw TableListError(QStringLiteral("TotalCount tam sayı değil: ") + jsonValueText(total));
    // A negative count becomes 0, so no row is read.
    return int(qMax<qint64>(0, n));
}

std::optional<TabloSatiri> TableListReply::row(int i) const
{
    // Each step of this chain yields an empty value when the shape is wrong, so an index past the
    // last row also ends in nullopt instead of an error.
    const QJsonValue rows = m_doc.object().value(QLatin1String("ResultSets")).toArray().at(0);
    const QJsonObject o = rows.toArray().at(i).toObject();
    const QJsonValue name = o.value(QLatin1String("TABLOADI"));
    if (name.isUndefined() || name.isNull() || jsonValueText(name) == QLatin1String("null"))
        return std::nullopt;

    // A member that is present but null passes as empty text; for SIRA that empty text then fails
    // the number check.
    auto member = [&](const char *key) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            throw TableListError(path(i, key) + QStringLiteral(" bulunamadı."));
        return jsonValueText(v);
    };
    TabloSatiri r;
    r.TabloAdi = jsonValueText(name);
    r.PrimaryKey = member("PRIMARYKEY");
    r.SpName = member("SPNAME");
    r.Name = member("NAME");
    const QString sira = member("SIRA").trimmed();
    bool ok = false;
    const int s = sira.toInt(&ok);
    // SIRA must fit 16 bits although the field is an int: 32767 passes, 32768 throws.
    if (!ok || s < std::numeric_limits<qint16>::min() || s > std::numeric_limits<qint16>::max())
        throw TableListError(path(i, "SIRA") + QStringLiteral(" tam sayı değil: ") + sira);
    r.Sira = s;
    r.WhereCond = member("WHERECOND");
    r.WEBTABLENAME = member("WEBTABLENAME");
    r.WEBFIELD = member("WEBFIELD");
    return r;
}
