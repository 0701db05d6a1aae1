#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// The program's display and conversion formats (Turkish by default): the short date,
// the long time and the number separators that conversions and literals use.
struct ProgramFormatlari {
    QString kisaTarih = QStringLiteral("dd.MM.yyyy");
    QString uzunSaat = QStringLiteral("HH:mm:ss");
    QChar ondalikAyirac = QLatin1Char(',');
    QChar binlikAyirac = QLatin1Char('.');
    // Month and day names of date-time texts.
    QLocale adlar = QLocale(QLocale::Turkish, QLocale::Turkey);
};

ProgramFormatlari &Formatlar();

QString KisaTarihMetni(const QDate &d);
// The separator of the short date ('.' in "dd.MM.yyyy"); '/' when the format has none.
QChar TarihAyiraci();
QString UzunSaatMetni(const QTime &t);
// The program's date-time text: short date, a blank, long time.
QString TarihSaatMetni(const QDateTime &dt);
// Text to number with the program's decimal separator; false when it does not convert.
bool MetniSayiyaCevir(const QString &text, double *out);
// Number with thousands separators and `digits` decimals in the program's format.
QString SayiBicimle(double x, int digits);
