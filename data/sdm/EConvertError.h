#pragma once

#include <QString>
#include <stdexcept>

// A text that does not convert to the number or date a routine needs. The message is the
// text the user sees.
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};
