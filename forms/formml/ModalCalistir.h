#pragma once

#include <functional>

class QDialog;
class QString;
class QWidget;

// Modal results, numbered as the suite's dialogs report them.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrAbort = 3;
inline constexpr int mrRetry = 4;
inline constexpr int mrIgnore = 5;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;

// Shows the dialog modally and returns its result. Every modal window of the program goes
// through here, so that a test can answer it: an answer queued with SonrakiModaliCevapla
// runs on the dialog once its modal loop is running.
int ModalCalistir(QDialog &dialog);

// Queues the answer for the next modal window: the function gets the shown dialog and
// ends it (clicks a button, calls done()). A dialog that the answer leaves open is
// rejected, so that nothing waits for a user who is not there.
void SonrakiModaliCevapla(std::function<void(QDialog &)> answer);
// Drops answers that no dialog took; true when there were any.
bool BekleyenModalCevaplariniTemizle();

// The input box: one line of text under a caption and a prompt, preset with `value`.
// True with the typed text in `value` when confirmed.
bool GirdiSor(QWidget *parent, const QString &caption, const QString &prompt, QString &value);
// The same for a secret (an access code): typed masked, as a password is.
bool GizliGirdiSor(QWidget *parent, const QString &caption, const QString &prompt, QString &value);
