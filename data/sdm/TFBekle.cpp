/*
 * Builds a window that stays on top of others and holds one centred label, whose text is changed
 * through the public Lmsg pointer.
 */
#include "sdm/TFBekle.h"

#include <QLabel>
#include <QVBoxLayout>

TFBekle::TFBekle(QWidget *parent) : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FBekle"));
    setWindowTitle(QStringLiteral("Lütfen Bekleyiniz..."));
    auto *layout = new QVBoxLayout(this);
    Lmsg = new QLabel(this);
    Lmsg->setObjectName(QStringLiteral("Lmsg"));
    Lmsg->setAlignment(Qt::AlignCenter);
    Lmsg->setMinimumWidth(300);
    layout->addWidget(Lmsg);
}
