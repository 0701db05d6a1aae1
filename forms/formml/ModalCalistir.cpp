/*
 * Runs dialogs modally while letting a queued answer stand in for the user. Answers wait in one
 * process-wide queue, first in, first out, and a modal call takes at most one. The input boxes go
 * through the same call, so they can be answered too.
 */
#include "formml/ModalCalistir.h"

#include <QDialog>
#include <QInputDialog>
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
        // The timer is set before exec() and fires inside the dialog's event loop; as its context,
        // a destroyed dialog cancels it.
        QTimer::singleShot(0, &dialog, [d, answer] {
            answer(*d);
            // The answer may have closed or deleted the dialog, so the guarded pointer is tested
            // again.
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

namespace {

bool inputBox(QWidget *parent, const QString &caption, const QString &prompt, QString &value, QLineEdit::EchoMode echo)
{
    QInputDialog box(parent);
    box.setWindowTitle(caption);
    box.setLabelText(prompt);
    box.setTextEchoMode(echo);
    box.setTextValue(value);
    if (ModalCalistir(box) != QDialog::Accepted)
        return false;
    // A cancelled box leaves the caller's value untouched.
    value = box.textValue();
    return true;
}

} // namespace

bool GirdiSor(QWidget *parent, const QString &caption, const QString &prompt, QString &value)
{
    return inputBox(parent, caption, prompt, value, QLineEdit::Normal);
}

bool GizliGirdiSor(QWidget *parent, const QString &caption, const QString &prompt, QString &value)
{
    return inputBox(parent, caption, prompt, value, QLineEdit::Password);
}
