#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;

// A captioned group of radio buttons in one or more columns, chosen by index (-1: none).
class RadyoGrubu : public QGroupBox {
    Q_OBJECT
public:
    RadyoGrubu(const QString &caption, const QStringList &items, int columns, QWidget *parent = nullptr);

    int ItemIndex() const;
    void setItemIndex(int index);
    int count() const;
    QString itemText(int index) const;

private:
    QButtonGroup *m_group;
};
