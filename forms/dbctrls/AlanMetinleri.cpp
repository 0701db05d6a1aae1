#include "dbctrls/AlanMetinleri.h"

#include "db/DataSet.h"
#include "db/FieldType.h"
#include "sdm/Formats.h"

#include <QLocale>

#include <cmath>

namespace {

QString sayiMetni(double d)
{
    QString text = QLocale::c().toString(d, 'f', QLocale::FloatingPointShortest);
    text.replace(QLatin1Char('.'), Formatlar().ondalikAyirac);
    return text;
}

QString gruplandir(const QString &digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += Formatlar().binlikAyirac;
        out += digits[i];
    }
    return out;
}

bool tarihOku(const QString &text, bool withTime, QDateTime *out)
{
    const ProgramFormatlari &f = Formatlar();
    const QString t = text.trimmed();
    if (withTime) {
        const QDateTime dt = QDateTime::fromString(t, f.kisaTarih + QLatin1Char(' ') + f.uzunSaat);
        if (dt.isValid()) {
            *out = dt;
            return true;
        }
    }
    const QDate d = QDate::fromString(t, f.kisaTarih);
    if (!d.isValid())
        return false;
    *out = QDateTime(d, QTime(0, 0));
    return true;
}

} // namespace

QString DuzenlemeMetni(const FieldDef &def, const QVariant &value)
{
    if (value.isNull())
        return {};
    if (isFloatField(def.dataType) || def.dataType == TFieldType::ftBCD || def.dataType == TFieldType::ftFMTBcd ||
        value.typeId() == QMetaType::Double)
        return sayiMetni(value.toDouble());
    return fieldValueText(def, value);
}

QString SayiyiBicimle(const QString &format, double value)
{
    const QString pattern = format.section(QLatin1Char(';'), 0, 0);
    for (const QChar c : pattern)
        if (c != QLatin1Char('#') && c != QLatin1Char('0') && c != QLatin1Char(',') && c != QLatin1Char('.'))
            return sayiMetni(value);
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? pattern : pattern.left(point);
    const QString fraction = point < 0 ? QString() : pattern.mid(point + 1).remove(QLatin1Char(','));
    const int minWhole = int(whole.count(QLatin1Char('0')));
    const int minFraction = int(fraction.count(QLatin1Char('0')));
    const int maxFraction = int(fraction.size());

    QString digits = QString::number(std::fabs(value), 'f', maxFraction);
    QString intPart = digits.section(QLatin1Char('.'), 0, 0);
    QString fracPart = digits.section(QLatin1Char('.'), 1, 1);
    while (fracPart.size() > minFraction && fracPart.endsWith(QLatin1Char('0')))
        fracPart.chop(1);
    while (intPart.size() > minWhole && intPart.startsWith(QLatin1Char('0')))
        intPart.remove(0, 1);
    if (whole.contains(QLatin1Char(',')))
        intPart = gruplandir(intPart);
    QString out = intPart;
    if (!fracPart.isEmpty())
        out += Formatlar().ondalikAyirac + fracPart;
    if (value < 0 && std::round(std::fabs(value) * std::pow(10.0, maxFraction)) != 0)
        out.prepend(QLatin1Char('-'));
    return out;
}

QString GosterimMetni(const FieldDef &def, const QVariant &value)
{
    if (!value.isNull() && !def.displayFormat.isEmpty() &&
        (isFloatField(def.dataType) || isIntegerField(def.dataType) || def.dataType == TFieldType::ftBCD ||
         def.dataType == TFieldType::ftFMTBcd))
        return SayiyiBicimle(def.displayFormat, value.toDouble());
    return DuzenlemeMetni(def, value);
}

bool MetniDegereCevir(const FieldDef &def, const QString &text, QVariant *value, QString *error)
{
    const QString t = text.trimmed();
    if (text.isEmpty() || (t.isEmpty() && !isTextField(def.dataType) && !isMemoField(def.dataType))) {
        *value = QVariant();
        return true;
    }
    const auto refuse = [&](const char *what) {
        if (error)
            *error = QLatin1Char('\'') + text + QStringLiteral("' ") + QString::fromUtf8(what);
        return false;
    };
    if (isIntegerField(def.dataType)) {
        bool ok = false;
        const qlonglong n = t.toLongLong(&ok);
        if (!ok)
            return refuse("geçerli bir tam sayı değil.");
        *value = n;
        return true;
    }
    if (isFloatField(def.dataType) || def.dataType == TFieldType::ftBCD || def.dataType == TFieldType::ftFMTBcd) {
        double d = 0;
        if (!MetniSayiyaCevir(t, &d))
            return refuse("geçerli bir sayı değil.");
        *value = d;
        return true;
    }
    if (isDateTimeField(def.dataType)) {
        QDateTime dt;
        if (!tarihOku(t, def.dataType != TFieldType::ftDate, &dt))
            return refuse("geçerli bir tarih değil.");
        *value = dt;
        return true;
    }
    if (def.dataType == TFieldType::ftBoolean) {
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1")) {
            *value = true;
            return true;
        }
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0")) {
            *value = false;
            return true;
        }
        return refuse("geçerli bir mantıksal değer değil.");
    }
    *value = text;
    return true;
}
