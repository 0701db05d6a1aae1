#pragma once

#include <QDate>
#include <QLineEdit>

// A date box that shows and takes dates as text in the solar or the Gregorian calendar
// ("1402/07/15"; the divider chosen for the box, "/", "." and "-" all read). The base form
// puts one beside each date edit while the solar calendar is on.
class TSolarDatePicker : public QLineEdit {
    Q_OBJECT
public:
    enum TDateKind { dkSolar, dkGregorian };

    explicit TSolarDatePicker(QWidget *parent = nullptr);

    TDateKind DateKind = dkSolar;
    QChar Divider = QLatin1Char('.');
    // Free text the base form keeps on the picker: the bound field's name, or the name of
    // the date edit it stands in for.
    QString cxTextHint;

    // The date the box holds, in the Gregorian calendar; invalid when the text is no date.
    QDate GregorianDate() const;
    // Shows the date in the box's calendar with its divider.
    void setGregorianDate(const QDate &date);
    // The box's text with "/" between the parts (how a Gregorian box hands its date over).
    QString SlashText() const;
};
