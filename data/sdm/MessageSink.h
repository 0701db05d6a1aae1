#pragma once

#include <QString>

#include <exception>

// The silent abort: ends the current user action without a further message. Thrown by
// the error box and by a confirmation cancelled through its Cancel button; caught at the
// event-dispatch boundary (CorvanaApplication::notify) and by loops that must go on.
class SilentAbort : public std::exception {
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

enum class OnayCevabi { Evet, Hayir, Iptal };

// Where every message of the program goes. The program installs the message dialog;
// tests install a scripted sink that records texts and answers confirmations.
// Texts arrive already translated.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void showError(const QString &text) = 0;
    virtual void showMessage(const QString &text) = 0;
    virtual void showWarning(const QString &text) = 0;
    // Yes/No, or Yes/No/Cancel when withCancel.
    virtual OnayCevabi confirm(const QString &text, bool withCancel) = 0;
    // The platform's plain Yes/No/Cancel question box, captioned with the application title.
    virtual OnayCevabi question(const QString &text) = 0;
};

// The installed sink; a plain message-box sink until another is installed.
MessageSink &messageSink();
// Installs a sink (not owned); nullptr restores the plain one. Returns the previous one.
MessageSink *setMessageSink(MessageSink *sink);
