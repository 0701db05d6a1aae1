#pragma once

#include "dbctrls/FieldLink.h"
#include "grid/DataAware.h"

#include <QCheckBox>
#include <QString>

// A check box over a field. A Boolean field is checked when true; any other field when
// its text equals ValueChecked (case ignored). Toggling writes at once: true or false to
// a Boolean field, ValueChecked or ValueUnchecked to any other.
class TDBCheckBox : public QCheckBox, public DataAware, public DataControl {
    Q_OBJECT
public:
    explicit TDBCheckBox(QWidget *parent = nullptr);

    QString ValueChecked = QStringLiteral("True");
    QString ValueUnchecked = QStringLiteral("False");

protected:
    void nextCheckState() override;

private:
    void goster();
};
