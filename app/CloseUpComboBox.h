#pragma once

#include <QComboBox>

// A drop-down list that reports when its list closes, whether or not the choice changed;
// the signal comes once the choice of that close is in effect. Only a list that was open
// closes: hiding the control itself (its page or window going away) reports nothing.
class CloseUpComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;

signals:
    void closedUp();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_list = nullptr;
};
