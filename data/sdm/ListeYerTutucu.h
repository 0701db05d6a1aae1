#pragma once

#include <QDateTime>
#include <QString>

class Field;

// The pieces of text list designs that header and detail lines share: finding a
// placeholder, fitting a value into it and the number texts of values.

// One placeholder of a line: the first "[" and the first "]" after it.
struct YerTutucu {
    int p = -1;   // column of "["
    int w = 0;    // width, both brackets included
    QString t;    // its text with the brackets turned into blanks

    bool bulundu() const { return p >= 0; }
    // Character n of the text, counting "[" as character 1; a blank past its end.
    QChar karakter(int n) const { return n >= 1 && n <= t.size() ? t[n - 1] : QLatin1Char(' '); }
    void bosalt(int n)
    {
        if (n >= 1 && n <= t.size())
            t[n - 1] = QLatin1Char(' ');
    }
    // Takes "*M" and "/M" out of the text; true for each that was there.
    void milyonIsaretleriniAl(bool *carp, bool *bol);
};

YerTutucu ilkYerTutucu(const QString &line);
// How many placeholders the line holds.
int yerTutucuSayisi(QString line);

enum class Hizalama { Sol, Sag, Orta };
// Puts the value, cut or padded to the placeholder's width, in place of the placeholder.
void degeriYerlestir(QString &line, const YerTutucu &y, const QString &value, Hizalama hizalama);

// The text read as a number in the program's format; EConvertError when it is none.
double sayiyaOku(const QString &text);
// The text read as a number, 0 when it is none.
double sayiyaOkuVarsayilan(const QString &text);
// A number in the general form ("1234,5"), in the program's decimal separator.
QString duzSayiMetni(double x);
// A number text multiplied or divided by a million (both flags may be set).
QString milyonUygula(const QString &value, bool carp, bool bol);

// A date, a date and time or a time in the program's formats; invalid when the text is none.
QDateTime tarihSaatOku(const QString &text);

// A placeholder name that asks for a time: it holds "SAAT" or "TIME" in any case.
bool saatAdi(const QString &name);

// The text a field shows in a design: its display text; a date-time field with a display
// format shows through it.
QString alanMetni(const Field &field);
// A field whose values are numbers for header lines (float and currency kinds, exact
// decimals) and for detail lines (integers too).
bool baslikSayiAlani(const Field &field);
bool detaySayiAlani(const Field &field);
