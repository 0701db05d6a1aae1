#pragma once

#include <QComboBox>

// A drop-down list that reports when its list closes, whether or not the choice changed;
// the signal comes once the choice of that close is in effect.
class CloseUpComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void hidePopup() override;

signals:
    void closedUp();
};
