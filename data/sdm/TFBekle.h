#pragma once

#include <QWidget>

class QLabel;

// The please-wait form: a caption and one message label. It has no behaviour of its own;
// the data module's wait services create, update and free it.
class TFBekle : public QWidget {
    Q_OBJECT
public:
    explicit TFBekle(QWidget *parent = nullptr);
    QLabel *Lmsg;
};
