#pragma once

#include <QDateEdit>
#include <QString>

// A date edit bound to a field of its form's record dataset (TFormML::TRecDDSET).
class TDBDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit TDBDateEdit(QWidget *parent = nullptr) : QDateEdit(parent) {}
    QString DataField;
};
