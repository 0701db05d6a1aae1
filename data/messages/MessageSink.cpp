/*
 * Routes the program's messages to an installed sink, or to plain Qt message boxes while none is
 * installed. The default dispatch picks the box by message kind and uses just the shown text and
 * the Cancel flag. Confirmations pass the user's answer back; the other kinds answer Evet once
 * their box is closed.
 */
#include "messages/MessageSink.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QWidget *activeParent()
{
    // Null when no window of the program is active; the box then opens without a parent.
    return QApplication::activeWindow();
}

class PlainMessageSink : public MessageSink {
public:
    void showError(const QString &text) override
    {
        QMessageBox::critical(activeParent(), QApplication::applicationDisplayName(), text);
    }
    void showMessage(const QString &text) override
    {
        QMessageBox::information(activeParent(), QApplication::applicationDisplayName(), text);
    }
    void showWarning(const QString &text) override
    {
        QMessageBox::warning(activeParent(), QApplication::applicationDisplayName(), text);
    }
    OnayCevabi confirm(const QString &text, bool withCancel) override
    {
        return ask(text, withCancel);
    }
    OnayCevabi question(const QString &text) override { return ask(text, true); }

private:
    static OnayCevabi ask(const QString &text, bool withCancel)
    {
        // Yes and No map to their own answers and any other result counts as Iptal.
        QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
        if (withCancel)
            buttons |= QMessageBox::Cancel;
        const auto answer =
            QMessageBox::question(activeParent(), QApplication::applicationDisplayName(), text, buttons);
        if (answer == QMessageBox::Yes)
            return OnayCevabi::Evet;
        return answer == QMessageBox::No ? OnayCevabi::Hayir : OnayCevabi::Iptal;
    }
};

PlainMessageSink plainSink;
MessageSink *installed = nullptr;

} // namespace

OnayCevabi MessageSink::show(const Mesaj &m)
{
    switch (m.tur) {
    case MesajTuru::Hata:
        showError(m.metin);
        break;
    case MesajTuru::Bilgi:
        showMessage(m.metin);
        break;
    case MesajTuru::Uyari:
        showWarning(m.metin);
        break;
    case MesajTuru::Onay:
        // Returns directly, as this is the one kind whose answer comes from the user.
        return confirm(m.metin, m.iptalli);
    }
    return OnayCevabi::Evet;
}

MessageSink &messageSink()
{
    // Looked up on each call, so a reference kept from earlier does not follow a later change of
    // sink.
    return installed ? *installed : plainSink;
}

MessageSink *setMessageSink(MessageSink *sink)
{
    // Null when the plain sink was in use. Passing the result back later restores either state.
    MessageSink *previous = installed;
    installed = sink;
    return previous;
}
