/*
 * Finds the "[...]" placeholders of a design line, puts values in their place and converts the
 * texts, numbers and times these values need. Callers loop: ilkYerTutucu finds the leftmost
 * placeholder, degeriYerlestir overwrites it, and the search starts over until none is left. The
 * line keeps its length throughout, so its columns stay aligned.
 */
#include "sdm/ListeYerTutucu.h"

#include "db/DataSet.h"
#include "db/FieldType.h"
#include "sdm/AlanGosterimi.h"
#include "sdm/DelphiDateFormat.h"
#include "sdm/EConvertError.h"
#include "text/Formats.h"

#include <cmath>

void YerTutucu::milyonIsaretleriniAl(bool *carp, bool *bol)
{
    const auto al = [this](QLatin1String mark) {
        const qsizetype at = t.indexOf(mark);
        if (at < 0)
            return false;
        // Two blanks for two characters, so the positions of the other marks do not move.
        t.replace(at, 2, QStringLiteral("  "));
        return true;
    };
    *carp = al(QLatin1String("*M"));
    *bol = al(QLatin1String("/M"));
}

YerTutucu ilkYerTutucu(const QString &line)
{
    YerTutucu y;
    const qsizetype p = line.indexOf(QLatin1Char('['));
    if (p < 0)
        return y;
    const qsizetype q = line.indexOf(QLatin1Char(']'), p);
    if (q < 0)
        return y;
    // "AB [KODU] X" gives p 3, w 6 and t " KODU ". The width includes the brackets, so a value may
    // fill their places too.
    y.p = int(p);
    y.w = int(q - p + 1);
    y.t = line.mid(p, y.w);
    y.t[0] = QLatin1Char(' ');
    y.t[y.w - 1] = QLatin1Char(' ');
    return y;
}

int yerTutucuSayisi(QString line)
{
    int n = 0;
    for (YerTutucu y = ilkYerTutucu(line); y.bulundu(); y = ilkYerTutucu(line)) {
        degeriYerlestir(line, y, QString(), Hizalama::Sol);
        ++n;
    }
    return n;
}

void degeriYerlestir(QString &line, const YerTutucu &y, const QString &value, Hizalama hizalama)
{
    // A value longer than the placeholder loses its right end, numbers included. Centring puts the
    // odd blank in front: 5 characters in a width of 10 get 3 blanks before and 2 after.
    QString v = value.left(y.w);
    const int L = int(v.size());
    if (hizalama == Hizalama::Sag)
        v = v.rightJustified(y.w, QLatin1Char(' '));
    else if (hizalama == Hizalama::Orta)
        v.prepend(QString((y.w - L + 1) / 2, QLatin1Char(' ')));
    v = v.leftJustified(y.w, QLatin1Char(' '));
    // A bracket inside the value would be found as a placeholder again, and the callers' loops
    // might not end.
    v.replace(QLatin1Char('['), QLatin1Char(' ')).replace(QLatin1Char(']'), QLatin1Char(' '));
    line.replace(y.p, y.w, v);
}

double sayiyaOku(const QString &text)
{
    double x = 0;
    if (!MetniSayiyaCevir(text, &x))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return x;
}

double sayiyaOkuVarsayilan(const QString &text)
{
    double x = 0;
    return MetniSayiyaCevir(text, &x) ? x : 0;
}

QString duzSayiMetni(double x)
{
    // Fifteen digits drop the noise of binary fractions, so 0.1 + 0.2 gives 0.3. The program's
    // decimal separator is put in because sutunDegeri reads the text back with sayiyaOku.
    QString text = QString::number(x, 'g', 15);
    text.replace(QLatin1Char('.'), Formatlar().ondalikAyirac);
    return text;
}

QString milyonUygula(const QString &value, bool carp, bool bol)
{
    // A text that is no number counts as 0 here, where sayiyaOku would throw.
    double x = sayiyaOkuVarsayilan(value);
    if (carp)
        x *= 1000000.0;
    if (bol)
        x /= 1000000.0;
    return duzSayiMetni(x);
}

QDateTime tarihSaatOku(const QString &text)
{
    const ProgramFormatlari &f = Formatlar();
    const QString t = text.trimmed();
    for (const QString &format : {f.kisaTarih + QLatin1Char(' ') + f.uzunSaat, f.kisaTarih + QStringLiteral(" HH:mm"),
                                  f.kisaTarih}) {
        const QDateTime dt = QDateTime::fromString(t, format);
        if (dt.isValid())
            return dt;
    }
    // A time without a date is put on day zero of Delphi's date values. A text that fits none of
    // the formats gives an invalid QDateTime.
    for (const QString &format : {f.uzunSaat, QStringLiteral("HH:mm")}) {
        const QTime time = QTime::fromString(t, format);
        if (time.isValid())
            return QDateTime(QDate(1899, 12, 30), time);
    }
    return {};
}

bool saatAdi(const QString &name)
{
    const QString u = name.toUpper();
    return u.contains(QLatin1String("SAAT")) || u.contains(QLatin1String("TIME"));
}

QString alanMetni(const Field &field)
{
    const FieldDef &def = field.def();
    const QVariant v = field.Value();
    if (!v.isNull() && !def.displayFormat.isEmpty() && isDateTimeField(def.dataType))
        return formatDelphiDateTime(def.displayFormat, field.AsDateTime());
    return GosterimMetni(def, v);
}

bool baslikSayiAlani(const Field &field)
{
    return isDecimalField(field.DataType());
}

// Decides which detail columns alanDegeri adds to the sums.
bool detaySayiAlani(const Field &field)
{
    return isNumberField(field.DataType());
}
