#pragma once

#include "dbctrls/DataComboBox.h"

#include <QPointer>

class DataSet;
class TDataSource;

// A drop-down list over the rows of another dataset (ListSource): each row shows its
// ListField and stands for its KeyField, which choosing it writes into the field. The
// list follows its dataset's rows; its texts are data and are not translated.
class TDBLookupComboBox : public DataComboBox {
    Q_OBJECT
public:
    explicit TDBLookupComboBox(QWidget *parent = nullptr);

    TDataSource *ListSource() const { return m_listSource; }
    void setListSource(TDataSource *source);
    QString KeyField() const { return m_keyField; }
    void setKeyField(const QString &name);
    QString ListField() const { return m_listField; }
    void setListField(const QString &name);

private:
    void fillList();

    QPointer<TDataSource> m_listSource;
    QPointer<DataSet> m_listDataSet;
    QString m_keyField;
    QString m_listField;
};
