#pragma once

#include "formml/FormMLU.h"

#include <QList>
#include <QStringList>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// The check-list picker: the user ticks items of CLB and transfers them with "Seçili
// Olanları &Aktar" (OK); "&Kapat" and Esc cancel. "Ara" selects the first item holding
// the search text in upper case (items are compared as they are written), "Temizle"
// empties the search text, "&Tümünü Seç" ticks or unticks every item.
class TFLCSecim : public TFormML {
    Q_OBJECT
public:
    explicit TFLCSecim(QWidget *parent = nullptr);

    QGroupBox *GroupBox1;
    QListWidget *CLB;
    QGroupBox *GBArama;
    QLineEdit *beArama;
    QPushButton *btnTemizle;
    QPushButton *btnAra;
    QPushButton *SB1;
    QPushButton *BtnPost;
    QCheckBox *CBTumu;

    // Fills CLB with checkable items, ticked as `checked` says.
    void Doldur(const QStringList &items, const QList<bool> &checked);
    // Whether each item of CLB is ticked, in list order.
    QList<bool> Isaretler() const;

    void AraClick();
    void CBTumuClick();
};
