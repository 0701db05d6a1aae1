#include "formml/ModalCalistir.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QTimer>

namespace {

QList<std::function<void(QDialog &)>> &answers()
{
    static QList<std::function<void(QDialog &)>> a;
    return a;
}

} // namespace

int ModalCalistir(QDialog &dialog)
{
    if (!answers().isEmpty()) {
        auto answer = answers().takeFirst();
        QPointer<QDialog> d(&dialog);
        QTimer::singleShot(0, &dialog, [d, answer] {
            answer(*d);
            if (d && d->isVisible())
                d->reject();
        });
    }
    return dialog.exec();
}

void SonrakiModaliCevapla(std::function<void(QDialog &)> answer)
{
    answers().append(std::move(answer));
}

bool BekleyenModalCevaplariniTemizle()
{
    const bool any = !answers().isEmpty();
    answers().clear();
    return any;
}
